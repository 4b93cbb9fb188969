// The game scene's decorations and presentation effects: the sparkle shower from the pipe when a
// reward is claimed (the window manager's reward claimed effect), the shine that sweeps the task
// panel's bar, and the shop button's icon and frame that tint together when pressed.
#pragma once

struct GameSceneParts;

class EffectsSetup {
public:
    /// Pool template of the reward claimed effect.
    static constexpr const char* kRewardClaimedEffect = "Reward Claimed Effect";

    /// Wires the effects into a built game scene (the windows and the main screen first).
    static void Build(GameSceneParts& parts);
};
