// The developer's console: commands registered by name (hide the interface for a clean
// recording, add money, level the button up), run from the in-game console line or from the
// command line. A name matches whatever its case and spaces ("Toggle UI", "toggleui"). The
// commands belong to the running world, so every test starts without any.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class DebugConsole {
public:
    using Command = std::function<void()>;

    /// Registers `command` under `name` for `owner` (replacing a command of the same name).
    static void Register(const void* owner, std::string name, Command command);
    /// Removes every command of `owner`.
    static void UnregisterAll(const void* owner);
    /// Runs the command `line` names; false, and nothing runs, when none does.
    static bool Run(std::string_view line);
    static bool Has(std::string_view line);
    /// The registered names, in the order they were registered.
    static std::vector<std::string> Names();
    /// The form names are matched in: lower case, without spaces.
    static std::string Normalised(std::string_view name);
};
