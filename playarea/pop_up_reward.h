// What the diamond and the special chest share: dropped from the pipe on a lucky push (or by a
// reward), the pickup grows to its full size, waits to be tapped (10 s at most, then it opens by
// itself), bursts into coins worth its multiplier in push values and shrinks away. The routine
// runs on the level manager's object, so a trip to a bonus area and back does not stop it.
#pragma once

#include "core/i_lootable.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/routine.h"
#include "platform/pool/pool.h"
#include "progression/i_push_reward.h"

#include <glm/vec3.hpp>

#include <memory>
#include <string>

class PopUpReward : public Behaviour, public ILootable, public IPushReward {
public:
    /// Seconds after the spawn at which an untapped pickup opens by itself.
    static constexpr float kAutoLootSeconds = 10.0f;

    /// Growth and shrink rate: each takes 1/scaleSpeed seconds.
    float scaleSpeed = 2.5f;
    /// Played at volume 0.3 when looted (a clip name; none when empty).
    std::string audioFX;
    /// An effect for the loot (the pickup's burst of coins says it all; not used).
    ObjectTemplate lootEffect;
    /// The running grow, wait and shrink routine.
    RoutineHandle logic;
    /// Between the end of the growth and the loot.
    bool canBeLooted = false;
    /// Payout in push values.
    float multiplier = 0.0f;
    /// The full size, taken at Initialize.
    glm::vec3 originalScale{1.0f};

    /// Stores the payout, takes the full size, starts from nothing and grows.
    void Initialize(float buttonValueMultiplier) override;
    /// Pays out (only once grown and not yet looted): coins from the pickup, a haptic pulse, the
    /// sound and the collected notice.
    void Loot() override;
    /// The tap that never came: loots if still lootable.
    void AutoLoot() override;
    /// Schedules the automatic loot.
    void OnSpawn() override;
    /// Stops the routine and puts the full size back for the next run.
    void OnDespawn() override;
    void OnDestroy() override;

protected:
    /// The error lines of a broken growth and of a broken shrink.
    virtual const char* GrowthNaNLine() const = 0;
    virtual const char* ShrinkNaNLine() const = 0;
    /// Before the coins (the chest opens its lid).
    virtual void Open() {}
    /// The collected notice of the kind.
    virtual void RaiseCollected() = 0;

private:
    Routine Logic();
    /// Scales from `from` to `to` in 1/scaleSpeed seconds; a NaN scale logs `nanLine` and snaps
    /// to `to`.
    Routine Scale(glm::vec3 from, glm::vec3 to, const char* nanLine);

    Behaviour* logicHost = nullptr;
    /// Counts the runs, so that a delayed loot of an earlier run (or of a destroyed pickup, whose
    /// counter is gone) does nothing.
    std::shared_ptr<int> run = std::make_shared<int>(0);
};
