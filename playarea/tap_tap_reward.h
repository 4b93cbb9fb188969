// The tap-tap runner: every so often a little fellow with a bunch of balloons walks across the
// table and back. Each tap (on him or on one of his balloons) slows him down by half, and he
// picks up speed again by 5 % a frame; the last of his taps offers a rewarded video, and watched
// to the end it throws a large shower of coins (500 highest push values) where the last tap
// landed. Untapped, he leaves after the walk back. He holds still while an advertisement covers
// the game. He is built fresh each time (not pooled) and destroys himself when done.
#pragma once

#include "core/big_number.h"
#include "core/i_tap_tap.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/routine.h"
#include "platform/engine/world_value.h"
#include "platform/events/event.h"
#include "platform/pool/pool.h"

#include <memory>
#include <string>

class Text;
class Transform;

class TapTapReward : public Behaviour, public ITapTap {
public:
    /// A runner threw its reward (its video was watched to the end).
    static inline WorldEvent<> OnTapTapRewardThrown;

    /// The walking rate: each leg lasts 1/moveSpeed seconds at full speed.
    float moveSpeed = 5.0f;
    /// The full speed, taken at Init.
    float maxSpeed = 5.0f;
    /// Payout in highest push values.
    float highestPushValueMultiplier = 500.0f;
    int tapsToOpen = 5;
    int tapsLeft = 0;
    /// The labels: the payout, and the taps still wanted.
    Text* rewardDisplay = nullptr;
    Text* remainingDisplay = nullptr;
    /// The "taps to claim" phrase and its looked-up text ("null" until looked up).
    std::string tapsToClaimPhrase = "taps_to_claim";
    std::string tapsToClaimStr = "null";
    /// The labels' canvas (kept facing the camera).
    Transform* worldCanvasTransform = nullptr;
    /// Burst at the runner on each tap (back to the pool 1.5 s later); none when not set.
    ObjectTemplate hitEffect;
    BigNumber reward;
    RoutineHandle moveRoutine;
    bool looted = false;
    /// Where the reward coins appear: the part last tapped.
    Transform* coinSpawnPos = nullptr;

    /// Ready to walk: taps, speed, reward and labels, and the walk starts.
    void Init();
    /// One tap on `tapped`: slower, one tap fewer; the last asks for the video (again, for a
    /// tap after the last).
    void TapTap(Transform* tapped) override;
    /// The video's reward: the coins at the last tapped part, and the runner goes.
    void ThrowReward();
    int TapsLeft() const { return tapsLeft; }

    void OnDestroy() override;

    /// The rewarded-video placement of this runner ("taptap-" and its object's name).
    std::string Placement() const;

private:
    Routine Move();
    void AskForVideo();
    void UpdateLabels();
    void StopMoving();

    Behaviour* moveHost = nullptr;
    /// Alive as long as the runner: a video's reward for a destroyed runner pays nothing.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

/// A tappable part of the runner (a balloon): a tap on it counts as a tap on the runner, once;
/// then the part goes.
class TapTapRewardChild : public Behaviour, public ITapTap {
public:
    TapTapReward* parentTapTap = nullptr;
    /// Where the part's burst appears, and the burst (none when not set).
    Transform* hitEffectSpawnPoint = nullptr;
    ObjectTemplate hitEffect;
    /// Played at volume 0.2 on the tap (a clip name; none when empty).
    std::string hitSound;

    void TapTap();
    void TapTap(Transform*) override { TapTap(); }
};
