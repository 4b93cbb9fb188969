/*
 * Carries the daily mission list through its whole life. At start-up it notes whether the day has
 * changed, waits for the upgrades, loads both save files and then either keeps the stored list or
 * draws a new one. From then on hub events drive it: a completion saves and updates the marker, a
 * timer tick rewrites the countdown, and a daily reset draws the list again. Two flags tie the
 * steps together: one holds back work until loading is done, the other carries the wish for a new
 * list from wherever it arose to the next set-up. Saves encode both files and skip one whose bytes
 * have not changed.
 */
#include "goals/mission_manager.h"

#include "core/button_anim_manager.h"
#include "core/fair_clock.h"
#include "core/game_events_manager.h"
#include "core/ppfs.h"
#include "goals/i_mission_onboarding.h"
#include "goals/mission_file.h"
#include "goals/mission_settings.h"
#include "goals/missions_ui.h"
#include "platform/engine/hook.h"
#include "platform/log/log.h"
#include "platform/random/random.h"
#include "platform/render/animator.h"
#include "platform/store/atomic_file.h"
#include "platform/store/data_folder.h"
#include "platform/ui/text.h"
#include "progression/upgrade_manager.h"
#include "ui/gui_manager.h"
#include "ui/ui_phrases.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <system_error>

namespace {

/// The last time the player left, as the clock stores it (the clock replaces it with the
/// current time at every daily reset).
constexpr std::string_view kLastLogoutKey = "LAST_LOGIN_DATE";
/// A mission file larger than this is not one of ours (a few hundred bytes per mission).
constexpr std::uintmax_t kMaxFileBytes = 1 << 20;

DateTime UtcNow() {
    return FairClock::UtcNow();
}

/// Reads one mission file: nothing when it is missing; nothing, after one error line and with
/// the file moved aside, when it is not a mission file.
std::optional<std::vector<MissionData>> ReadMissionFile(const std::filesystem::path& path) {
    // With an error_code these filesystem calls report failure instead of throwing. A path whose
    // existence cannot be determined comes back as false and is treated like a missing file.
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return std::nullopt;
    std::string why;
    std::optional<std::vector<MissionData>> missions;
    // The size is checked before reading, so an oversized file is never loaded into memory.
    // Exactly 1,048,576 bytes still passes; one byte more is refused.
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) {
        why = error.message();
    } else if (size > kMaxFileBytes) {
        why = fmt::format("{} bytes, far more than a mission file holds", size);
    } else if (std::optional<std::string> bytes = ReadFile(path)) {
        missions = MissionFile::Read(*bytes, why);
        // An empty result falls through to the move below, with `why` filled in by the reader.
        if (missions) return missions;
    } else {
        // Unlike the other failures, this one leaves the file in place: its bytes were never seen,
        // so nothing shows that they are bad.
        Log::Error("Could not read save file! {} cannot be opened; skipped", path.string());
        return std::nullopt;
    }
    std::string reason;
    if (std::optional<std::filesystem::path> aside = MoveFileAside(path, reason)) {
        Log::Error("Could not read save file! {} ({}); moved aside to {}", path.string(), why,
                   aside->filename().string());
    } else {
        Log::Error("Could not read save file! {} ({}); it could not be moved aside ({})",
                   path.string(), why, reason);
    }
    return std::nullopt;
}

}  // namespace

MissionManager::MissionManager() {
    const MissionSettings& data = MissionSettings::Get();
    TakeSettings(data);
    // The ad mission runs on: the store's copy of it, once there is one, keeps its own target.
    MissionData& ad = adMission.missionData;
    ad.missionType = MissionType::WatchAds;
    ad.adsToWatch = data.adMissionAdsToWatch;
    ad.missionRewardMultiplier = data.adMissionRewardMultiplier;
}

// Copies values and touches no existing mission. A new missionCount does not resize a kept list
// either: three missions stay three after a change to five, until the list is next drawn again.
void MissionManager::TakeSettings(const MissionSettings& data) {
    missionCount = data.missionCount;
    buttonPressMissionDescription_Phrase = data.buttonPressPhrase;
    upgradeMissionDescription_Phrase = data.upgradePhrase;
    collectMissionDescription_Phrase = data.collectPhrase;
    spendMissionDescription_Phrase = data.spendPhrase;
    ChestMissionDescription_Phrase = data.chestPhrase;
    DiamondMissionDescription_Phrase = data.diamondPhrase;
    AdsToWatchMissionDescription_Phrase = data.adsPhrase;
    resetInX_phrase = data.resetInXPhrase;
    buttonPressesMinMax = data.buttonPressesMinMax;
    upgradeMissionMinMax = data.upgradeMissionMinMax;
    chestMissionMinMax = data.chestMissionMinMax;
    diamondMissionMinMax = data.diamondMissionMinMax;
    collectMissionMultiplierMinMax = data.collectMissionMultiplierMinMax;
    spendMissionMultiplierMinMax = data.spendMissionMultiplierMinMax;
    buttonValueMultiplier = data.buttonValueMultiplier;
    randomOffset = data.randomOffset;
}

void MissionManager::Awake() {
    Singleton<MissionManager>::Register(this, SingletonPolicy::KeepFirst);
    // Read now: the clock's first frame may already store today as the last logout.
    renewAtSetUp = PPFS::GetDateTime(kLastLogoutKey).day != UtcNow().day;
}

void MissionManager::Start() {
    // The mission save works on the active manager, so a second manager going on from here would
    // load the files into the first one's list and append every stored mission again.
    if (Active() != this) return;
    if (const ButtonAnimManager* animations = ButtonAnimManager::Instance()) {
        const KeyAnimPair* style = animations->ActivePair();
        if (anim != nullptr && style != nullptr) anim->SetController(style->anim);
    }
    // Subscribed before the wait for the upgrades, so that a reset arriving meanwhile is not lost;
    // it sets renewAtSetUp, which Init reads later.
    if (GameEventsManager* hub = GameEventsManager::Instance()) {
        hub->OnDailyReset.Subscribe(this, &MissionManager::OnDailyReset);
    }
    StartRoutine(SetUpWhenUpgradesReady());
}

Routine MissionManager::SetUpWhenUpgradesReady() {
    // A scene without an upgrade manager ends the wait at once, and the draws then fall back to a
    // value of 1. A manager whose list is still empty keeps the routine waiting.
    co_await WaitUntil([] {
        const UpgradeManager* upgrades = UpgradeManager::Active();
        return upgrades == nullptr || !upgrades->allUpgrades.empty();
    });
    SetUp();
}

void MissionManager::SetUp() {
    // Loading must come before Init. With the order reversed, Init would find an empty list, draw
    // new missions and save them over the stored ones.
    MissionSave::LoadMission();
    Init();
    // Set after loading, because a stored ad mission replaces the whole record, description
    // included.
    adMission.missionData.missionDescription = AdsToWatchMissionDescription();
    if (GameEventsManager* hub = GameEventsManager::Instance()) {
        // These handlers join once the list is complete; a completion handled earlier could save a
        // half-loaded list over the files.
        hub->OnMissionCompleted.Subscribe(this, &MissionManager::OnMissionCompleted);
        hub->OnDailyTimerTick.Subscribe(this, &MissionManager::OnDailyTimerTick);
        hub->OnMissionsWindowOpened.Subscribe(this, &MissionManager::UpdateMissionNotification);
    }
    setUp = true;
    RedrawWindow();
}

void MissionManager::OnDestroy() {
    if (Active() != this) return;
    // The flush saves through Active(), so it has to run while this manager is still the
    // registered one.
    FlushPendingSave();
    if (GameEventsManager* hub = GameEventsManager::Instance()) {
        hub->OnDailyReset.Unsubscribe(this, &MissionManager::OnDailyReset);
        hub->OnMissionCompleted.Unsubscribe(this, &MissionManager::OnMissionCompleted);
        hub->OnDailyTimerTick.Unsubscribe(this, &MissionManager::OnDailyTimerTick);
        hub->OnMissionsWindowOpened.Unsubscribe(this, &MissionManager::UpdateMissionNotification);
    }
}

void MissionManager::OnApplicationPause(bool paused) {
    // Before set-up the list in memory does not yet reflect the files, so it must drive neither a
    // save nor the marker.
    if (Active() != this || !setUp) return;
    if (paused) {
        FlushPendingSave();
    } else {
        UpdateMissionNotification();
    }
}

void MissionManager::OnApplicationQuit() {
    if (Active() == this) FlushPendingSave();
}

void MissionManager::OnMissionCompleted(MissionData*) {
    // Uses the default durability, so a completion goes to the disk at once instead of waiting for
    // a delayed save.
    MissionSave::SaveProgress();
    UpdateMissionNotification();
}

void MissionManager::OnDailyTimerTick(DateTime timer) {
    if (timeDisplay == nullptr) return;
    const std::string time =
        fmt::format("{:02}:{:02}:{:02}", timer.hour, timer.minute, timer.second);
    timeDisplay->text = FormatPhrase(resetInX(), time);
}

void MissionManager::OnDailyReset() {
    // A new day renews the list while the game runs, as it does at a start on a later day.
    renewAtSetUp = true;
    // Before set-up the flag alone is enough: SetUp will call Init, which then draws a new list
    // instead of keeping the loaded one.
    if (!setUp) return;
    // With the flag set, Init takes the redraw branch, which attaches counters to newly created
    // list missions only. Completed missions that stay for claiming therefore remain detached,
    // having nothing left to count.
    for (const std::unique_ptr<Mission>& mission : activeMissions) {
        if (!mission->missionData.isClaimed) mission->missionData.DetachCounter();
    }
    Init();
    RedrawWindow();
}

void MissionManager::RedrawWindow() {
    if (MissionsUI* window = MissionsUI::Active()) window->RefreshAllMissionUIs();
}

//-------------------------------------------------------------------------------------------------
// [SECTION] Counts
//-------------------------------------------------------------------------------------------------

int MissionManager::GetActiveMissionsCount() const {
    // The three counts sort missions by two flags. One marked claimed but not completed would
    // appear in none of them, which is why ClaimMission sets both.
    return static_cast<int>(std::count_if(
        activeMissions.begin(), activeMissions.end(), [](const std::unique_ptr<Mission>& m) {
            return !m->missionData.isCompleted && !m->missionData.isClaimed;
        }));
}

int MissionManager::GetUnclaimedMissionsCount() const {
    return static_cast<int>(std::count_if(
        activeMissions.begin(), activeMissions.end(), [](const std::unique_ptr<Mission>& m) {
            return m->missionData.isCompleted && !m->missionData.isClaimed;
        }));
}

int MissionManager::GetClaimedMissionsCount() const {
    return static_cast<int>(std::count_if(
        activeMissions.begin(), activeMissions.end(), [](const std::unique_ptr<Mission>& m) {
            return m->missionData.isCompleted && m->missionData.isClaimed;
        }));
}

//-------------------------------------------------------------------------------------------------
// [SECTION] Claims
//-------------------------------------------------------------------------------------------------

BigNumber MissionManager::ClaimMission(Mission& mission) {
    MissionData& data = mission.missionData;
    // The first claim leaves a state that fails this test, claimed for a list mission and not
    // completed for the ad mission, so a repeated call pays zero.
    if (!data.isCompleted || data.isClaimed) {
        Log::Error("A mission that is not ready to claim was claimed; nothing paid");
        return BigNumber::Zero();
    }
    if (IMissionOnboarding* onboarding = Hook<IMissionOnboarding>::Get())
        onboarding->MissionsDone();
    if (GameEventsManager* hub = GameEventsManager::Instance()) hub->OnMissionClaimed.Raise();
    // The ad mission is recognised by its address, so callers must pass the manager's own object;
    // a copy would be handled as a list mission. Its target and multiplier survive the restart,
    // and the flags are reset before saving so that the file holds the new round.
    if (&mission == &adMission) {
        data.isClaimed = false;
        data.isCompleted = false;
        data.adsWatched = 0;
        MissionSave::SaveProgress();
        UpdateMissionNotification();
    } else {
        data.isClaimed = true;
        data.isCompleted = true;
        MissionSave::SaveProgress();
        UpdateMissionNotification();
        // Raised although the mission remains in activeMissions; the object is erased at the next
        // redraw. Saving comes first, so listeners run after the claim is stored.
        if (GameEventsManager* hub = GameEventsManager::Instance()) hub->OnMissionRemoved.Raise();
    }
    // The reward is only returned, and the caller has to credit it. A push value of 50 with a
    // multiplier of 12 gives 600. `data` is still read here, so handlers of the events above must
    // not destroy the mission.
    const UpgradeManager* upgrades = UpgradeManager::Active();
    const BigNumber pushValue =
        upgrades != nullptr ? upgrades->GetCurrentPushValue() : BigNumber(1);
    return pushValue * static_cast<double>(data.missionRewardMultiplier);
}

void MissionManager::RefreshWithAd() {
    // The redraw saves the files but updates neither marker nor window, hence the two calls after
    // it.
    ClearButKeepUnclaimed();
    UpdateMissionNotification();
    RedrawWindow();
}

Mission* MissionManager::FindMission(const MissionData* data) {
    // Matches by address, not by content: two missions with equal targets stay distinct, and a
    // copy of the data finds nothing.
    if (data == &adMission.missionData) return &adMission;
    for (const std::unique_ptr<Mission>& mission : activeMissions) {
        if (&mission->missionData == data) return mission.get();
    }
    return nullptr;
}

// Suits callers that remember a mission across a redraw, when a stored pointer could refer to an
// erased one.
Mission* MissionManager::FindMission(uint64_t serial) {
    if (adMission.Serial() == serial) return &adMission;
    for (const std::unique_ptr<Mission>& mission : activeMissions) {
        if (mission->Serial() == serial) return mission.get();
    }
    return nullptr;
}

//-------------------------------------------------------------------------------------------------
// [SECTION] Renewal
//-------------------------------------------------------------------------------------------------

void MissionManager::Init() {
    // The ad mission counts every day, whether or not the list is kept.
    adMission.missionData.AttachCounter();
    // An empty list is drawn again even on the same day, which also covers a list file that was
    // missing or refused.
    if (!renewAtSetUp && !activeMissions.empty()) {
        for (const std::unique_ptr<Mission>& mission : activeMissions) {
            MissionData& data = mission->missionData;
            if (data.isClaimed) continue;
            // A stored multiplier below 1 counts as unset; at 0 the claim would pay nothing. The
            // kept branch does not save, so the new value reaches the file with the next save.
            if (data.missionRewardMultiplier < 1.0f)
                data.missionRewardMultiplier = GetRandomMissionRewardMultiplier();
            data.AttachCounter();
        }
    } else {
        ClearButKeepUnclaimed();
    }
    // Cleared once used, so that another Init on the same day keeps the list.
    renewAtSetUp = false;
    UpdateMissionNotification();
}

void MissionManager::ClearButKeepUnclaimed() {
    std::erase_if(activeMissions, [](const std::unique_ptr<Mission>& m) {
        return !m->missionData.isCompleted || m->missionData.isClaimed;
    });
    for (const std::unique_ptr<Mission>& kept : activeMissions) {
        if (kept->missionData.missionRewardMultiplier < 1.0f)
            kept->missionData.missionRewardMultiplier = GetRandomMissionRewardMultiplier();
    }
    // At least one mission is drawn even if the setting is zero or negative. Without the clamp, a
    // negative count would turn into a huge unsigned number.
    const size_t count = static_cast<size_t>(std::max(missionCount, 1));
    // With a count of 3: none kept gives 3 new; 2 kept gives 5 in all; 5 kept leaves room for one,
    // reaching the limit of 6; 6 kept adds none.
    for (size_t i = 0; i < count && activeMissions.size() < 2 * count; ++i)
        CreateMission();
    while (activeMissions.size() < count)
        CreateMission();
    // One save covers the removals and all the draws, as CreateMission does not save by itself.
    MissionSave::SaveProgress();
}

void MissionManager::CreateMission() {
    auto mission = std::make_unique<Mission>();
    MissionData& data = mission->missionData;
    auto type = static_cast<MissionType>(Random::Range(0, kMissionTypeCount));
    // A drawn WatchAds becomes DiamondCount instead of being drawn again, so diamond missions take
    // over its share of the draws.
    if (type == MissionType::WatchAds) type = MissionType::DiamondCount;
    data.missionType = type;

    const UpgradeManager* upgrades = UpgradeManager::Active();
    const BigNumber buttonReward =
        upgrades != nullptr ? upgrades->GetCurrentButtonValueReward() : BigNumber(1);
    // Scales a gold target with the player's progress: a button reward of 100 and a drawn factor
    // of 35.5 give 3550. The target is fixed at creation and does not follow later rewards.
    const auto goldTarget = [&buttonReward](glm::vec2 range) {
        return BigNumber(
            (buttonReward * static_cast<double>(Random::Range(range.x, range.y))).ToDouble());
    };
    switch (type) {
        case MissionType::ButtonPresses:
            data.timesToPress = Random::Range(buttonPressesMinMax.x, buttonPressesMinMax.y);
            data.missionDescription = buttonPressMissionDescription();
            break;
        case MissionType::CollectAmount:
            data.amountToCollect = goldTarget(collectMissionMultiplierMinMax);
            data.missionDescription = collectMissionDescription();
            break;
        case MissionType::UpgradeAmount:
            // Without upgrades there is no target, and the mission is still created with its name
            // left at the default.
            if (const Upgrade* target = DrawTargetUpgrade()) data.upgradeTarget = target->name;
            data.levelsToUpgrade = Random::Range(upgradeMissionMinMax.x, upgradeMissionMinMax.y);
            data.missionDescription = upgradeMissionDescription();
            break;
        case MissionType::SpendAmount:
            data.spendAmount = goldTarget(spendMissionMultiplierMinMax);
            data.missionDescription = spendMissionDescription();
            break;
        case MissionType::ChestCount:
            data.chestsToCollect = Random::Range(chestMissionMinMax.x, chestMissionMinMax.y);
            data.missionDescription = ChestMissionDescription();
            break;
        // WatchAds was replaced above, so its label here only completes the switch.
        case MissionType::DiamondCount:
        case MissionType::WatchAds:
            data.diamondsToCollect = Random::Range(diamondMissionMinMax.x, diamondMissionMinMax.y);
            data.missionDescription = DiamondMissionDescription();
            break;
    }
    data.missionRewardMultiplier = GetRandomMissionRewardMultiplier();
    // The mission lives on the heap, so moving its pointer into the vector, or the vector growing
    // later, leaves the address of `data` unchanged. FindMission relies on that.
    data.AttachCounter();
    activeMissions.push_back(std::move(mission));
}

Upgrade* MissionManager::DrawTargetUpgrade() {
    const UpgradeManager* upgrades = UpgradeManager::Active();
    // Returning here keeps the fallback below from drawing an index out of an empty list. With a
    // single candidate the range is 0 to 1 with 1 excluded, so index 0 is taken.
    if (upgrades == nullptr || upgrades->allUpgrades.empty()) return nullptr;
    std::vector<Upgrade*> candidates;
    for (Upgrade* upgrade : upgrades->allUpgrades) {
        if (upgrade->GetUpgradeStatus() == UpgradeStatus::Available) candidates.push_back(upgrade);
    }
    if (candidates.empty()) candidates = upgrades->AllUpgrades();
    return candidates[Random::Range(0, static_cast<int>(candidates.size()))];
}

float MissionManager::GetRandomMissionRewardMultiplier() const {
    // With the defaults 10 and 5 the draw lies between 5 and 15: 7.4 becomes 7, 6.5 becomes 6 and
    // 7.5 becomes 8. The end values are rarer, as only half a unit rounds to each. Settings should
    // keep the result at 1 or more, because smaller multipliers are treated as unset and drawn
    // again.
    const float drawn =
        Random::Range(buttonValueMultiplier - randomOffset, buttonValueMultiplier + randomOffset);
    return std::nearbyint(drawn);
}

void MissionManager::UpdateMissionNotification() {
    if (refreshButtonAnim != nullptr) refreshButtonAnim->SetBool(GUIManager::Wiggle, false);
    // The ad mission is tested separately because the count covers the list alone. Its completed
    // flag suffices, since a claim clears it at once.
    SetMissionReady(adMission.missionData.isCompleted || GetUnclaimedMissionsCount() > 0);
}

void MissionManager::SetMissionReady(bool status) {
    if (anim != nullptr) anim->SetBool(GUIManager::Wiggle, status);
}

// Each getter pairs a phrase with a cache of its own; two phrases sharing one cache could show
// each other's text.
const std::string& MissionManager::buttonPressMissionDescription() {
    return CachedPhrase(buttonPressDescription, buttonPressMissionDescription_Phrase);
}
const std::string& MissionManager::upgradeMissionDescription() {
    return CachedPhrase(upgradeDescription, upgradeMissionDescription_Phrase);
}
const std::string& MissionManager::collectMissionDescription() {
    return CachedPhrase(collectDescription, collectMissionDescription_Phrase);
}
const std::string& MissionManager::spendMissionDescription() {
    return CachedPhrase(spendDescription, spendMissionDescription_Phrase);
}
const std::string& MissionManager::ChestMissionDescription() {
    return CachedPhrase(chestDescription, ChestMissionDescription_Phrase);
}
const std::string& MissionManager::DiamondMissionDescription() {
    return CachedPhrase(diamondDescription, DiamondMissionDescription_Phrase);
}
const std::string& MissionManager::AdsToWatchMissionDescription() {
    return CachedPhrase(adsDescription, AdsToWatchMissionDescription_Phrase);
}
const std::string& MissionManager::resetInX() {
    return CachedPhrase(resetInXText, resetInX_phrase);
}

//-------------------------------------------------------------------------------------------------
// [SECTION] Saving
//-------------------------------------------------------------------------------------------------

std::filesystem::path MissionManager::MissionSave::MissionsPath() {
    return DataFolder::Current() / "missions.save";
}

std::filesystem::path MissionManager::MissionSave::AdMissionsPath() {
    return DataFolder::Current() / "ad_missions.save";
}

void MissionManager::MissionSave::SaveProgress(FileDurability durability) {
    MissionManager* manager = Active();
    if (manager == nullptr) return;
    // Only a save meant for the disk settles a pending one. After a `System` save the flag stays
    // set, so a pause or quit still flushes.
    if (durability == FileDurability::OnDisk) manager->savePending = false;
    std::vector<const MissionData*> list;
    list.reserve(manager->activeMissions.size());
    for (const std::unique_ptr<Mission>& mission : manager->activeMissions)
        list.push_back(&mission->missionData);
    WriteIfChanged(MissionsPath(), MissionFile::Write(list), durability, manager->writtenMissions);
    WriteIfChanged(AdMissionsPath(), MissionFile::Write({&manager->adMission.missionData}),
                   durability, manager->writtenAdMission);
}

void MissionManager::MissionSave::LoadMission() {
    MissionManager* manager = Active();
    if (manager == nullptr) return;
    if (std::optional<std::vector<MissionData>> ad = ReadMissionFile(AdMissionsPath())) {
        if (ad->empty()) {
            // An empty list leaves the scene's ad mission in place.
        } else if (ad->front().missionType != MissionType::WatchAds) {
            Log::Error("Could not read save file! {} holds no ad mission; skipped",
                       AdMissionsPath().string());
        } else {
            // The assignment overwrites the record in place, so its counter is detached first;
            // Init attaches it again after loading.
            manager->adMission.missionData.DetachCounter();
            manager->adMission.missionData = ad->front();
        }
    }
    if (std::optional<std::vector<MissionData>> list = ReadMissionFile(MissionsPath())) {
        // The list is not cleared beforehand, so a second load would duplicate it. The missions do
        // not count yet; Init attaches the unclaimed ones if the list is kept.
        for (MissionData& data : *list) {
            auto mission = std::make_unique<Mission>();
            mission->missionData = std::move(data);
            manager->activeMissions.push_back(std::move(mission));
        }
    }
}

void MissionManager::MissionSave::ClearSave() {
    std::error_code error;
    for (const std::filesystem::path& path : {MissionsPath(), AdMissionsPath()}) {
        // Removing a file that does not exist sets no error, so an absent save logs nothing.
        std::filesystem::remove(path, error);
        if (error) Log::Error("Cannot delete {} ({})", path.string(), error.message());
    }
    if (MissionManager* manager = Active()) {
        // Forgetting the written bytes matters: otherwise a later save with the same content would
        // be skipped and the deleted file would not come back. The missions in memory are left as
        // they are.
        manager->writtenMissions = {};
        manager->writtenAdMission = {};
    }
}

void MissionManager::WriteIfChanged(const std::filesystem::path& path, std::string bytes,
                                    FileDurability durability, WrittenFile& last) {
    const bool onDisk = durability == FileDurability::OnDisk;
    // Equal bytes are skipped unless the disk is asked for and the last write did not go that far;
    // then the same content is written again. After a load the record is still empty, so the first
    // save writes.
    if (bytes == last.bytes && (last.onDisk || !onDisk)) return;
    // The record changes only on success, so new content whose write failed is tried again at the
    // next save.
    if (WriteFileAtomically(path, bytes, durability)) last = {std::move(bytes), onDisk};
}

void MissionManager::SaveAfter(float seconds) {
    // Each call restarts the delay: calls with 2 seconds at times 0 and 1 lead to a single save at
    // time 3.
    StopRoutine(saveRoutine);
    savePending = true;
    saveRoutine = StartRoutine(DelayedSave(seconds));
}

Routine MissionManager::DelayedSave(float seconds) {
    co_await WaitForSeconds(seconds);
    MissionSave::SaveProgress();
}

void MissionManager::FlushPendingSave() {
    // Also catches `System` saves that never set the pending flag, through onDisk being false.
    // That field starts as true, so a manager closed before set-up, with no save pending, leaves
    // the stored files alone.
    if (!savePending && writtenMissions.onDisk && writtenAdMission.onDisk) return;
    StopRoutine(saveRoutine);
    MissionSave::SaveProgress();
}
