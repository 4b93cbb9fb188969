// The tap-tap runner that walks across the table and must be tapped several times for a burst
// of coins, and its tappable parts. The runner is built with the play-area events; until then a
// tap on it does nothing.
#pragma once

#include "core/i_tap_tap.h"
#include "platform/engine/behaviour.h"

class Transform;

class TapTapReward : public Behaviour, public ITapTap {
public:
    /// One tap; the reward coins appear at `coinSpawnPos` after the last one.
    void TapTap(Transform* coinSpawnPos) override { (void)coinSpawnPos; }
};

/// A tappable part of the runner: a tap on it counts as a tap on the runner.
class TapTapRewardChild : public Behaviour, public ITapTap {
public:
    void TapTap() {}
    void TapTap(Transform*) override { TapTap(); }
};
