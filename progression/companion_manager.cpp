/*
 * Holds the companions of the current world, shows the bought ones and tells the player when one
 * is affordable. Awake loads the levels and builds the pointer list that the other methods walk;
 * Start then works out the first price and subscribes. From there on, each gold change and each
 * level-up leads to RecalculateLowestCost, which sets the button's wiggle. A level-up may also use
 * up the free offer, and a new one is drawn after a delay.
 */
#include "progression/companion_manager.h"

#include "core/button_anim_manager.h"
#include "core/game_events_manager.h"
#include "core/onboarding_steps.h"
#include "core/player_currency.h"
#include "platform/engine/object.h"
#include "platform/random/random.h"
#include "platform/render/animator.h"
#include "progression/progression_data.h"
#include "progression/world_manager.h"

namespace {

constexpr int kWiggle = Animator::StringToHash("wiggle");

BigNumber GoldBalance() {
    const PlayerCurrency* currency = PlayerCurrency::Active();
    return currency != nullptr ? currency->TotalCoinRawValueBalance() : BigNumber::Zero();
}

}  // namespace

CompanionManager::CompanionManager() {
    for (const CompanionData& data : ProgressionData::Companions())
        allCompanions.push_back({data, nullptr});
}

void CompanionManager::Awake() {
    if (!Singleton<CompanionManager>::Register(this, SingletonPolicy::KeepFirst)) return;
    // The list points into the entries of allCompanions, so those must stay where they are from
    // here on: adding or removing entries could leave the pointers dangling.
    allCompanionData.clear();
    for (CompanionEntry& entry : allCompanions)
        allCompanionData.push_back(&entry.data);
    // Levels and visibility are settled at creation, so that a companion's own first frame
    // already sees the level of this world (and a companion not bought yet never starts).
    for (CompanionEntry& entry : allCompanions) {
        entry.data.Load(CurrentWorldId());
        if (entry.relatedObject != nullptr) entry.relatedObject->SetActive(entry.data.level > 0);
    }
}

void CompanionManager::Start() {
    // A second manager was turned away in Awake and stops here too. Its subscribed flag stays
    // false, so its OnDestroy does not touch the subscriptions.
    if (Singleton<CompanionManager>::Get() != this) return;
    const ButtonAnimManager* animations = ButtonAnimManager::Instance();
    const KeyAnimPair* style = animations != nullptr ? animations->ActivePair() : nullptr;
    // The controller is chosen before the recalculation below, so that the wiggle flag is set on
    // the controller in use.
    if (companionButtonAnim != nullptr && style != nullptr)
        companionButtonAnim->SetController(style->anim);
    for (CompanionEntry& entry : allCompanions) {
        entry.data.Load(CurrentWorldId());
        if (entry.relatedObject != nullptr) entry.relatedObject->SetActive(entry.data.level > 0);
    }
    RecalculateLowestCost();
    freeBuyCompanion = PickFreeBuyCompanion();
    PlayerCurrency::OnPlayerGoldBalanceChanged.Subscribe(this,
                                                         &CompanionManager::RecalculateLowestCost);
    if (GameEventsManager* hub = GameEventsManager::Instance())
        hub->OnCompanionLevelUp.Subscribe(this, &CompanionManager::OnCompanionUpgrade);
    subscribed = true;
}

void CompanionManager::OnDestroy() {
    if (subscribed) {
        PlayerCurrency::OnPlayerGoldBalanceChanged.Unsubscribe(
            this, &CompanionManager::RecalculateLowestCost);
        if (GameEventsManager* hub = GameEventsManager::Instance())
            hub->OnCompanionLevelUp.Unsubscribe(this, &CompanionManager::OnCompanionUpgrade);
    }
    Singleton<CompanionManager>::Unregister(this);
}

void CompanionManager::OnCompanionUpgrade(CompanionData* companion) {
    // Levelling a companion other than the one on offer leaves the offer standing. With no offer
    // open, any level-up schedules a new draw.
    if (freeBuyCompanion == nullptr || freeBuyCompanion == companion) {
        freeBuyCompanion = nullptr;
        Invoke([this] { RollNextFreeCompanion(); }, freeUpgradeDelay);
    }
    // The level has already risen when this runs, so a first purchase arrives as level 1, and its
    // object, hidden since Awake, is shown.
    if (companion != nullptr && companion->level <= 1) {
        if (Object* embodiment = ObjectOf(companion)) embodiment->SetActive(true);
    }
    // The purchase's spending was looked at before the level rose: look again at the new price.
    RecalculateLowestCost();
}

void CompanionManager::RollNextFreeCompanion() {
    freeBuyCompanion = PickFreeBuyCompanion();
}

CompanionData* CompanionManager::PickFreeBuyCompanion() const {
    if (!OnboardingSteps::CompanionsCompleted()) return nullptr;
    std::vector<CompanionData*> candidates;
    for (CompanionData* companion : allCompanionData) {
        if (companion->level > 0 && !companion->IsMax()) candidates.push_back(companion);
    }
    // An offer needs a choice of at least two: with levels 3 and 0 only the first companion
    // qualifies, and nothing is offered.
    if (candidates.size() < 2) return nullptr;
    return candidates[static_cast<size_t>(Random::Range(0, static_cast<int>(candidates.size())))];
}

void CompanionManager::RecalculateLowestCost() {
    lowestCost = BigNumber::Zero();
    size_t maxed = 0;
    for (const CompanionData* companion : allCompanionData) {
        if (companion->IsMax()) {
            ++maxed;
            continue;
        }
        const BigNumber cost = companion->GetCostWithButtonValue();
        // Zero means no price found yet: with prices 300 and 120, lowestCost goes from 0 to 300 to
        // 120.
        if (lowestCost.IsZero() || cost < lowestCost) lowestCost = cost;
    }
    // The count is needed because lowestCost stays zero when all are at the maximum, and no
    // balance is below that. An empty list also ends here, as 0 equals 0. A balance equal to the
    // price counts as enough.
    if (maxed == allCompanionData.size() || GoldBalance() < lowestCost) {
        SetWiggle(false);
        return;
    }
    // This is raised on each recalculation that finds a companion affordable, not just on the
    // first, so listeners must cope with repeats.
    if (GameEventsManager* hub = GameEventsManager::Instance()) hub->OnCompanionAvailable.Raise();
    SetWiggle(true);
}

CompanionData* CompanionManager::Find(CompanionType type) {
    for (CompanionData* companion : allCompanionData) {
        if (companion->Type == type) return companion;
    }
    return nullptr;
}

void CompanionManager::SetWiggle(bool on) {
    wiggle = on;
    if (companionButtonAnim != nullptr) companionButtonAnim->SetBool(kWiggle, on);
}

Object* CompanionManager::ObjectOf(const CompanionData* companion) const {
    for (const CompanionEntry& entry : allCompanions) {
        // Entries are matched by address, so the pointer must come from this manager; a copy of
        // the record finds nothing.
        if (&entry.data == companion) return entry.relatedObject;
    }
    return nullptr;
}
