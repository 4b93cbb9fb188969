/*
 * Connects the achievements to the statistics that drive them and to the rows, badge and claim
 * button that show them. Start resolves each achievement's upgrade or companion, loads its
 * progress, subscribes it to its source and sorts it into its category's chain with one row slot
 * per link. From then on the statistics push values into the achievements, whose events come back
 * here to refresh the display. The chains and the followed list hold plain pointers into the owned
 * achievements, which must therefore be in place before Start and stay until OnDestroy has
 * unsubscribed them. Rewards are paid by a routine spread over frames.
 */
#include "goals/achievement_manager.h"

#include "core/button_anim_manager.h"
#include "core/game_events_manager.h"
#include "core/spawn_manager.h"
#include "goals/achievements_window.h"
#include "goals/collection_manager.h"
#include "goals/stat_manager.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/log/log.h"
#include "platform/render/animator.h"
#include "platform/ui/button.h"
#include "progression/upgrade_manager.h"
#include "ui/gui_manager.h"

#include <algorithm>
#include <set>

namespace {

using TotalNotice = WorldEvent<int>;
using MoneyNotice = WorldEvent<BigNumber>;

/// The statistics' notice a total achievement follows; nullptr for the level types.
TotalNotice* CountNotice(AchievementType type) {
    switch (type) {
        case AchievementType::ButtonTaps:
            return &StatManager::OnTotalPushButtonTapsUpdated;
        case AchievementType::PigsBowled:
            return &StatManager::OnTotalPigsBowledUpdated;
        case AchievementType::PerfectPigsBowled:
            return &StatManager::OnTotalPerfectPigsBowledUpdated;
        case AchievementType::BonusLevelsPlayed:
            return &StatManager::OnTotalBonusLevelsPlayedUpdated;
        case AchievementType::PerfectBonusLevelsPlayed:
            return &StatManager::OnTotalPerfectBonusLevelsPlayedUpdated;
        case AchievementType::TotalRewardAdsWatched:
            return &StatManager::OnTotalAdsWatchedUpdated;
        case AchievementType::TotalMissionsCompleted:
            return &StatManager::OnTotalMissionsCompletedUpdated;
        case AchievementType::TotalSpecialMissionsCompleted:
            return &StatManager::OnTotalSpecialMissionsCompletedUpdated;
        case AchievementType::TotalCollectiblesCollected:
            return &StatManager::OnTotalCollectiblesLootedUpdated;
        case AchievementType::TotalCollectiblesCompleted:
            return &StatManager::OnTotalCollectiblesCompletedUpdated;
        case AchievementType::TotalChestsCollected:
            return &StatManager::OnTotalChestsLootedUpdated;
        case AchievementType::TotalDiamondsCollected:
            return &StatManager::OnTotalDiamondsLootedUpdated;
        // The two money types end up here as well: their totals are BigNumber values, and
        // AmountNotice finds the notice for them.
        default:
            return nullptr;
    }
}

MoneyNotice* AmountNotice(AchievementType type) {
    // FollowSource asks here only after CountNotice has found nothing, so between them the two
    // functions must cover every type that follows a total.
    switch (type) {
        case AchievementType::TotalMoneyCollected:
            return &StatManager::OnTotalMoneyCollectedUpdated;
        case AchievementType::TotalMoneySpent:
            return &StatManager::OnTotalMoneySpentUpdated;
        default:
            return nullptr;
    }
}

// OnProgressToTarget has an int and a BigNumber overload, so its plain address would be ambiguous;
// the cast picks the one that fits the notice's argument.
constexpr auto kCountStep =
    static_cast<void (Achievement::*)(int)>(&Achievement::OnProgressToTarget);
constexpr auto kAmountStep =
    static_cast<void (Achievement::*)(const BigNumber&)>(&Achievement::OnProgressToTarget);

/// The pipe's mouth, where rewards come out.
glm::vec3 PipeMouth() {
    // Without an active spawner or a spawn target the rewards come out at the world's origin.
    const SpawnManager* spawner = SpawnManager::Active();
    const Transform* target = spawner != nullptr ? spawner->GetSpawnTarget() : nullptr;
    return target != nullptr ? target->Position() : glm::vec3(0.0f);
}

}  // namespace

std::vector<std::unique_ptr<Achievement>> AchievementManager::FromData(
    const AchievementsData& data) {
    // The related pointers stay null and the store is not read here; Start does both. The list
    // keeps the order of the data, which later decides between links with equal targets.
    std::vector<std::unique_ptr<Achievement>> made;
    for (const AchievementDefinition& link : data.achievements) {
        auto achi = std::make_unique<Achievement>();
        achi->phrase = link.phrase;
        achi->type = link.type;
        achi->category = link.category;
        achi->relatedUpgradeName = link.relatedUpgrade;
        achi->relatedCompanionName = link.relatedCompanion;
        achi->target = link.target;
        achi->rewardMultiplier = link.reward;
        made.push_back(std::move(achi));
    }
    return made;
}

void AchievementManager::Awake() {
    Singleton<AchievementManager>::Register(this, SingletonPolicy::KeepFirst);
    // Progress and claims are not drawn while the window is closed, so opening it has to bring all
    // rows up to date.
    if (GameEventsManager* hub = GameEventsManager::Instance())
        hub->OnAchievementsWindowOpened.Subscribe(this, &AchievementManager::UpdateUIs);
}

void AchievementManager::Start() {
    if (notifAnim != nullptr) {
        const ButtonAnimManager* animations = ButtonAnimManager::Instance();
        const KeyAnimPair* style = animations != nullptr ? animations->ActivePair() : nullptr;
        if (style != nullptr) notifAnim->SetController(style->anim);
    }
    // A chain whose upgrade or companion is missing is reported once, not link by link.
    std::set<AchievementCategory> unrelated;
    for (const std::unique_ptr<Achievement>& owned : achievements) {
        Achievement* achi = owned.get();
        // Valid types run from 0 to 15. An unknown one ends the whole loop: the achievements
        // before it stay connected, and those after it get neither progress nor a row.
        if (static_cast<int>(achi->type) < 0 ||
            static_cast<int>(achi->type) >= kAchievementTypeCount) {
            Log::Error(
                "AchievementManager: achievement \"{}\" has the unknown type {}; the "
                "achievements stop here",
                achi->phrase, static_cast<int>(achi->type));
            break;
        }
        // This must come before Load, because the store keys contain the English name of the
        // related upgrade or companion.
        if (!FindRelated(*achi, unrelated)) continue;
        achi->Load();
        categorizedAchievements[achi->category].push_back(achi);
        // The manager listens, and the progress is loaded, before the achievement is tied to its
        // source. A notice that arrives right away thus finds the stored value and a listener for
        // what follows.
        achi->OnAchievementProgress.Subscribe(this, &AchievementManager::OnAchievementProgress);
        achi->OnAchievementCompleted.Subscribe(this, &AchievementManager::OnAchievementCompleted);
        achi->OnAchievementRewardClaimed.Subscribe(this,
                                                   &AchievementManager::OnAchievementRewardClaimed);
        FollowSource(achi, true);
        // Holds exactly the achievements that were subscribed, so OnDestroy does not touch those
        // skipped above.
        followed.push_back(achi);
    }

    AchievementsWindow* window =
        achievementsWindow != nullptr ? achievementsWindow : AchievementsWindow::Instance();
    for (auto& [category, chain] : categorizedAchievements) {
        // Ascending targets let the first unclaimed link be the next goal of the chain. The stable
        // sort keeps links with equal targets in data order.
        std::stable_sort(chain.begin(), chain.end(), AchievementComparer{});
        std::vector<AchievementUI*>& rows = categorizedAchievementUIs[category];
        rows.clear();
        // Row i belongs to link i of the sorted chain. Without a window a null is stored instead,
        // which keeps the two lists the same length.
        for (Achievement* achi : chain)
            rows.push_back(window != nullptr ? window->AddAchievementUI(achi) : nullptr);
        UpdateUI(category);
    }
    UpdateUIs();
    if (claimAllButton != nullptr) claimAllButton->interactable = ClaimableCount() > 0;
}

void AchievementManager::OnDestroy() {
    if (GameEventsManager* hub = GameEventsManager::Instance())
        hub->OnAchievementsWindowOpened.Unsubscribe(this, &AchievementManager::UpdateUIs);
    for (Achievement* achi : followed) {
        // Writes the progress once more while the achievement is still connected, then takes down
        // the subscriptions made in Start.
        achi->Save();
        achi->OnAchievementProgress.Unsubscribe(this, &AchievementManager::OnAchievementProgress);
        achi->OnAchievementCompleted.Unsubscribe(this, &AchievementManager::OnAchievementCompleted);
        achi->OnAchievementRewardClaimed.Unsubscribe(
            this, &AchievementManager::OnAchievementRewardClaimed);
        FollowSource(achi, false);
    }
    followed.clear();
}

bool AchievementManager::FindRelated(Achievement& achi, std::set<AchievementCategory>& reported) {
    StatManager* stats = StatManager::Instance();
    // A record that was already assigned is kept and not looked up by name again.
    if (achi.type == AchievementType::UpgradeLevel && achi.relatedUpgrade == nullptr) {
        if (stats != nullptr) achi.relatedUpgrade = stats->RelayedUpgrade(achi.relatedUpgradeName);
        if (achi.relatedUpgrade == nullptr) {
            // The insert succeeds only once per category. If five hammer links name a missing
            // upgrade, the first logs the error and the other four are left out silently.
            if (!reported.insert(achi.category).second) return false;
            Log::Error(
                "achievements.json: relatedUpgrade \"{}\" is not an upgrade whose levels "
                "count; the {} links left out",
                achi.relatedUpgradeName, ToString(achi.category));
            return false;
        }
    }
    if (achi.type == AchievementType::CompanionLevel && achi.relatedCompanion == nullptr) {
        if (stats != nullptr)
            achi.relatedCompanion = stats->RelayedCompanion(achi.relatedCompanionName);
        if (achi.relatedCompanion == nullptr) {
            if (!reported.insert(achi.category).second) return false;
            Log::Error(
                "achievements.json: relatedCompanion \"{}\" is not a companion; the {} "
                "links left out",
                achi.relatedCompanionName, ToString(achi.category));
            return false;
        }
    }
    return true;
}

void AchievementManager::FollowSource(Achievement* achi, bool follow) {
    if (!follow) {
        // Unfollowing does not depend on the type, and the call needs no StatManager instance,
        // which may already be gone at shutdown.
        StatManager::UnsubscribeAll(achi);
        return;
    }
    // Only the level types need the instance. The totals use static notices and can be followed
    // without it.
    StatManager* stats = StatManager::Instance();
    if (achi->type == AchievementType::UpgradeLevel) {
        if (stats != nullptr) stats->SubscribeToUpgradeLevelUpCallback(achi);
    } else if (achi->type == AchievementType::CompanionLevel) {
        if (stats != nullptr) stats->SubscribeToCompanionLevelUpCallback(achi);
    } else if (TotalNotice* count = CountNotice(achi->type)) {
        count->Subscribe(achi, kCountStep);
    } else if (MoneyNotice* amount = AmountNotice(achi->type)) {
        amount->Subscribe(achi, kAmountStep);
    }
}

//-------------------------------------------------------------------------------------------------
// Rows
//-------------------------------------------------------------------------------------------------

bool AchievementManager::ShouldShow(const std::vector<Achievement*>& chain, size_t index) {
    Achievement* achi = chain[index];
    // A link that is completed and claimed makes room for the next one, except the last of the
    // chain, which stays so that a finished chain still has a row.
    return !(achi->IsCompleted() && achi->IsClaimed()) || index + 1 == chain.size();
}

void AchievementManager::UpdateUI(AchievementCategory category) {
    const auto chain = categorizedAchievements.find(category);
    const auto rows = categorizedAchievementUIs.find(category);
    // Looked up with find, since the index operator would add an empty chain for an unknown
    // category.
    if (chain == categorizedAchievements.end() || rows == categorizedAchievementUIs.end()) return;
    bool shown = false;
    for (size_t i = 0; i < chain->second.size() && i < rows->second.size(); ++i) {
        // Only the first link that qualifies is shown. With targets 10, 50 and 100 and the first
        // one claimed, both 50 and 100 qualify, but 100 stays hidden behind 50.
        const bool show = !shown && ShouldShow(chain->second, i);
        shown = shown || show;
        if (AchievementUI* row = rows->second[i]) row->gameObject()->SetActive(show);
    }
}

void AchievementManager::UpdateUI(Achievement* achi) {
    if (achi == nullptr) return;
    const auto chain = categorizedAchievements.find(achi->category);
    const auto rows = categorizedAchievementUIs.find(achi->category);
    if (chain == categorizedAchievements.end() || rows == categorizedAchievementUIs.end()) return;
    const auto at = std::find(chain->second.begin(), chain->second.end(), achi);
    const auto index = static_cast<size_t>(at - chain->second.begin());
    if (at == chain->second.end() || index >= rows->second.size()) return;
    // This judges the link alone, without regard to earlier ones, so it can switch on a row
    // further down the chain. The handlers call UpdateUIs right after it, which brings the chain
    // back to a single row.
    if (AchievementUI* row = rows->second[index])
        row->gameObject()->SetActive(ShouldShow(chain->second, index));
}

void AchievementManager::UpdateUIs() {
    for (const auto& entry : categorizedAchievements)
        UpdateUI(entry.first);
    // Counted over all chains, hidden rows included, so the badge also stands for completed links
    // waiting behind an unclaimed one.
    const bool claimable = ClaimableCount() > 0;
    if (notifAnim != nullptr) notifAnim->SetBool(GUIManager::Wiggle, claimable);
    if (notifMarker != nullptr) notifMarker->SetActive(claimable);
}

int AchievementManager::ClaimableCount() {
    int claimable = 0;
    for (const auto& entry : categorizedAchievements) {
        for (Achievement* achi : entry.second) {
            // The cheap comparison comes first: IsClaimed builds a key and asks the store, which
            // is needed only for completed goals.
            if (achi->IsCompleted() && !achi->IsClaimed()) ++claimable;
        }
    }
    return claimable;
}

bool AchievementManager::WindowOpen() const {
    const GUIManager* gui = Singleton<GUIManager>::Get();
    return gui != nullptr && gui->IsOpen(GuiWindow::Achievements);
}

void AchievementManager::OnAchievementProgress(Achievement* achi) {
    // Progress short of the target changes nothing that can be claimed, so with the window closed
    // there is nothing to refresh until it opens.
    if (!WindowOpen()) return;
    UpdateUI(achi);
    UpdateUIs();
}

void AchievementManager::OnAchievementCompleted(Achievement* achi) {
    // Unlike the other two handlers this one also runs with the window closed, because the badge
    // and its animation have to announce the new claim.
    if (GameEventsManager* hub = GameEventsManager::Instance()) hub->OnAchievementCompleted.Raise();
    if (claimAllButton != nullptr) claimAllButton->interactable = true;
    UpdateUI(achi);
    UpdateUIs();
}

void AchievementManager::OnAchievementRewardClaimed(Achievement* achi) {
    // With the window closed the rows and the badge wait for the next full refresh, at the latest
    // when the window opens.
    if (!WindowOpen()) return;
    UpdateUI(achi);
    UpdateUIs();
}

//-------------------------------------------------------------------------------------------------
// Claims
//-------------------------------------------------------------------------------------------------

void AchievementManager::ClaimAll() {
    // Switched off before the event goes out, so a second tap cannot start another round, while a
    // completion set off by the claims can still switch it on again. The claiming itself is left
    // to the listeners of OnClaimAll.
    if (claimAllButton != nullptr) claimAllButton->interactable = false;
    OnClaimAll.Raise();
}

void AchievementManager::GiveAchievementReward(double reward) {
    StartRoutine(GiveAchievementRewardAsync(reward));
}

Routine AchievementManager::GiveAchievementRewardAsync(double reward) {
    // i counts the units of the reward already dealt with. A reward of 0 never enters the loop and
    // pays nothing.
    for (double i = 0; i < reward;) {
        // Looked up anew on each pass, as the collection may become complete or go away while the
        // routine waits between frames.
        const CollectionManager* collection = CollectionManager::Instance();
        if (collection != nullptr && !collection->IsComplete()) {
            if (SpawnManager* spawner = SpawnManager::Active()) {
                spawner->SpawnObjectFromPipe(collection->GetRandomCollectibleNoChance(),
                                             PipeMouth(), RandomRotation());
            }
            // One collectible per frame spreads a large reward out: 1000 of them take 1000 frames
            // instead of flooding a single one.
            co_await NextFrame();
            i += 1;
            continue;
        }
        // No collection left to fill (a complete one, or none in this game): the rest in gold.
        const double worth = collection != nullptr
                                 ? static_cast<double>(collection->CollectionToMoneyMultiplier())
                                 : collectibleValueInPushValues;
        const UpgradeManager* upgrades = UpgradeManager::Active();
        SpawnManager* spawner = SpawnManager::Active();
        if (upgrades != nullptr && spawner != nullptr) {
            // Pays only what is left. If the collection becomes complete after 300 of 1000
            // collectibles and each is worth 10, the gold is 700 * 10 = 7000 times the highest
            // push value.
            spawner->SpawnLootSpecificRawAmount(upgrades->GetHighestPushValue() *
                                                ((reward - i) * worth));
        }
        // The gold covers the whole rest in one go, so the routine ends here and does not count
        // further.
        co_return;
    }
}
