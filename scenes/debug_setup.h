// The developer's tools in the game scene: the debug utilities with their console commands, the
// whole interface under their hiding, the console line the backquote opens and the designer's
// data reload. Commands given on the command line (--debug) run once the game scene has settled.
#pragma once

#include <string>
#include <vector>

class Object;
class World;

class DebugSetup {
public:
    /// The tools on `managers`, the interface of `canvas` under the hiding, the console on it.
    static void Build(Object* managers, Object* canvas);
    /// Whether `command` names one of the debug commands.
    static bool Known(const std::string& command);
    /// The known commands, for a message: "Toggle UI, AddCurrentX5000, ...".
    static std::string KnownList();
    /// Runs `commands` in order once the game scene of `world` has settled.
    static void RunAtStart(World& world, std::vector<std::string> commands);
};
