// The companions of the current world: it loads their levels for the world, shows each
// companion on the table from its first purchase on, tracks the cheapest next level (the
// companions button wiggles while it is affordable) and, after the companion lesson, offers a
// random companion's next level for free after a rewarded ad.
#pragma once

#include "core/big_number.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/singleton.h"
#include "progression/companion_data.h"

#include <vector>

class Animator;
class Object;

/// A companion and the scene object that embodies it (the pusher's hand, the collector).
struct CompanionEntry {
    CompanionData data;
    Object* relatedObject = nullptr;
};

class CompanionManager : public Behaviour {
public:
    static CompanionManager* Instance() { return Singleton<CompanionManager>::Get(); }

    /// Takes fresh copies of the game data's companion records.
    CompanionManager();

    /// The companions; fixed once the manager wakes (set them before: build the object
    /// inactive), so pointers to their data stay valid for the scene.
    std::vector<CompanionEntry> allCompanions;
    /// Seconds between a purchase of the free companion and the next free-level roll.
    float freeUpgradeDelay = 15.0f;
    /// The companions button, with the bool parameter "wiggle".
    Animator* companionButtonAnim = nullptr;

    void Awake() override;
    /// Loads every companion for the current world, shows the bought ones, finds the cheapest
    /// level, rolls the free companion and follows the balance and the level-ups.
    void Start() override;
    void OnDestroy() override;

    /// Hub listener of OnCompanionLevelUp: a new free roll after a purchase of the free
    /// companion (or any purchase while none is offered); the first level shows the companion.
    void OnCompanionUpgrade(CompanionData* companion);
    void RollNextFreeCompanion();
    /// A companion above level 0 and below its maximum, chosen at random, once the companion
    /// lesson is done; none with fewer than two to choose from.
    CompanionData* PickFreeBuyCompanion() const;
    /// Finds the cheapest next level and sets the wiggle; raises OnCompanionAvailable while it
    /// is affordable.
    void RecalculateLowestCost();

    /// Price of the cheapest next level (zero when every companion is at its maximum).
    const BigNumber& LowestCost() const { return lowestCost; }
    /// The records, in the order of allCompanions.
    const std::vector<CompanionData*>& AllCompanionData() const { return allCompanionData; }
    /// The companion whose next level is offered for free (nullptr: none).
    CompanionData* FreeBuyCompanion() const { return freeBuyCompanion; }
    /// Whether the companions button is wiggling.
    bool Wiggling() const { return wiggle; }
    /// The first companion of that kind (nullptr when there is none).
    CompanionData* Find(CompanionType type);

private:
    void SetWiggle(bool on);
    Object* ObjectOf(const CompanionData* companion) const;

    std::vector<CompanionData*> allCompanionData;
    BigNumber lowestCost;
    CompanionData* freeBuyCompanion = nullptr;
    bool wiggle = false;
    bool subscribed = false;
};
