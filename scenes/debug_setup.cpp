/*
 * Attaches the debug tools to the scene's objects and answers questions about their commands.
 * Known and KnownList draw on one joined name list, so a check and the message listing the choices
 * agree. RunAtStart does not consult that list: it hands each command to the console once the
 * scene has settled and logs the result.
 */
#include "scenes/debug_setup.h"

#include "liveops/debug_console_line.h"
#include "liveops/debug_utilities.h"
#include "platform/engine/debug_console.h"
#include "platform/engine/object.h"
#include "platform/log/log.h"
#include "scenes/designer_data_reload.h"
#include "scenes/show_targets.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>

void DebugSetup::Build(Object* managers, Object* canvas) {
    managers->AddComponent<DebugUtilities>();
    canvas->AddComponent<DebugCanvasGroup>();
    DebugConsoleLine::Build(canvas);
    DesignerDataReload::Build(managers, canvas);
}

namespace {

/// The developer's tools and the designer's data reload.
std::vector<std::string> CommandNames() {
    std::vector<std::string> names = DebugUtilities::CommandNames();
    names.emplace_back(DesignerDataReload::kCommand);
    return names;
}

}  // namespace

bool DebugSetup::Known(const std::string& command) {
    const std::vector<std::string> names = CommandNames();
    // Both sides are normalised, so differences in spelling that the console ignores are ignored
    // here too.
    const std::string key = DebugConsole::Normalised(command);
    return std::any_of(names.begin(), names.end(), [&key](const std::string& name) {
        return DebugConsole::Normalised(name) == key;
    });
}

std::string DebugSetup::KnownList() {
    return fmt::format("{}", fmt::join(CommandNames(), ", "));
}

void DebugSetup::RunAtStart(World& world, std::vector<std::string> commands) {
    // The closure owns the commands, since it may run after this call has returned.
    ShowTargets::WhenSettled(world, [commands = std::move(commands)] {
        for (const std::string& command : commands) {
            if (DebugConsole::Run(command)) {
                Log::Info("--debug {}: done", command);
            } else {
                // A command that is not found is logged and the ones after it still run.
                Log::Error("--debug {}: no such command here", command);
            }
        }
    });
}
