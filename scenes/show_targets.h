// What `--show NAME` can open once the game is up: the windows and the play areas, by a short
// name, so that designers and screenshots go straight to them. Each name is one line of the
// table in show_targets.cpp.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class World;

class ShowTargets {
public:
    /// Seconds the game scene is left to settle before the target opens.
    static constexpr double kSettleSeconds = 0.5;

    /// Every name, in the table's order.
    static std::vector<std::string> Names();
    static bool Has(std::string_view name);
    /// Opens `name` in the running game scene; false when it is unknown.
    static bool Open(std::string_view name);
    /// Opens `name` once, as soon as the game scene of `world` has settled.
    static void Attach(World& world, std::string name);
    /// Runs `action` once, as soon as the game scene of `world` has settled (after what was
    /// attached before it).
    static void WhenSettled(World& world, std::function<void()> action);
};
