/*
 * Drives a MissionManager through the game's event hub and checks how its missions count,
 * complete, pay, renew and survive on disk. A test starts the manager with one step, usually swaps
 * the drawn list for missions built by hand, raises hub events, and reads back the missions, the
 * counts or the saved files. The data folder is fresh and the clock is held at noon, so whether a
 * start keeps the stored list depends on the logout date stored before it. To play a second run, a
 * test destroys the manager, steps, and starts another on the same folder.
 */
#include "goals/mission_manager.h"

#include <gtest/gtest.h>

#include "core/ppfs.h"
#include "goals/mission_file.h"
#include "platform/engine/clock.h"
#include "platform/log/log.h"
#include "platform/render/animator.h"
#include "platform/store/atomic_file.h"
#include "platform/store/data_folder.h"
#include "progression/upgrade_scene.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace {

constexpr DateTime kNoon{2024, 5, 14, 12, 0, 0};

/// The hub, the upgrades (two of them buyable) and the missions on a fresh data folder, at noon.
class MissionsTest : public UpgradeScene {
protected:
    void SetUp() override {
        previousFolder = DataFolder::Current();
        DataFolder::SetCurrent(folder.Path());
        Clock::SetOverride(kNoon);
        manager->allUpgrades = {&manager->hammer_upgrade, &manager->diamond_upgrade};
    }
    void TearDown() override {
        // The scene goes first, while the temporary folder and the fixed clock still hold, so
        // anything it does on its way out stays away from the real ones.
        UpgradeScene::TearDown();
        Clock::SetOverride(std::nullopt);
        DataFolder::SetCurrent(previousFolder);
    }

    /// The last logout today (the list is kept at start) or yesterday (drawn again).
    static void LastLogout(bool today) {
        // Has to run before StartMissions, because the manager decides at its start whether to
        // keep the stored list.
        PPFS::SetDateTime("LAST_LOGIN_DATE", today ? kNoon : kNoon - std::chrono::hours(24));
    }

    MissionManager* StartMissions() {
        missions = Object::Create("Missions")->AddComponent<MissionManager>();
        Step();
        return missions;
    }

    /// Replaces the list by one mission of `type` with `target` (counting).
    MissionData& Only(MissionType type, int target) {
        // Clearing the list destroys the missions in it, so references from earlier calls of Only
        // or Add must not be used afterwards.
        missions->activeMissions.clear();
        return Add(type, target);
    }
    MissionData& Add(MissionType type, int target) {
        auto mission = std::make_unique<Mission>();
        MissionData& d = mission->missionData;
        d.missionType = type;
        d.missionRewardMultiplier = 10.0f;
        // Every kind of target gets the same number, so a test need not know which field its type
        // reads.
        d.timesToPress = d.levelsToUpgrade = d.chestsToCollect = d.diamondsToCollect =
            d.adsToWatch = target;
        d.amountToCollect = d.spendAmount = BigNumber(target);
        // Naming the hammer leaves the diamond upgrade as the one whose level-ups must be ignored.
        if (type == MissionType::UpgradeAmount) d.upgradeTarget = manager->hammer_upgrade.name;
        // A mission built by hand is hooked to the hub here, once its type and targets are filled
        // in; without this, raised events would not move its count.
        d.AttachCounter();
        missions->activeMissions.push_back(std::move(mission));
        return missions->activeMissions.back()->missionData;
    }

    /// One of each counted happening, and a level-up of an upgrade no mission targets.
    void RaiseEveryEvent() {
        hub->OnButtonPressed.Raise();
        hub->OnAmountReceived.Raise(BigNumber(1));
        hub->OnUpgradeLevelUp.Raise(&manager->hammer_upgrade);
        hub->OnUpgradeLevelUp.Raise(&manager->diamond_upgrade);
        hub->OnAmountSpent.Raise(BigNumber(1));
        hub->OnChestCollected.Raise();
        hub->OnDiamondCollected.Raise();
        hub->OnRewardAdWatched.Raise();
    }

    std::vector<MissionData> FileList(const std::filesystem::path& path) {
        std::string why;
        auto read = MissionFile::Read(ReadFile(path).value_or(""), why);
        EXPECT_TRUE(read) << why;
        return read.value_or(std::vector<MissionData>{});
    }

    TempDir folder;
    std::filesystem::path previousFolder;
    MissionManager* missions = nullptr;
};

}  // namespace

// Every event is raised once against a target of 4. The matching one gives 1 / 4 = 0.25, and a
// type that also listened to a second event would show 0.5. For the upgrade type that second event
// would be the diamond's level-up.
TEST_F(MissionsTest, EachTypeCountsOnlyItsOwnEvent) {
    StartMissions();
    for (int type = 0; type < kMissionTypeCount; ++type) {
        MissionData& mission = Only(static_cast<MissionType>(type), 4);
        RaiseEveryEvent();
        EXPECT_FLOAT_EQ(mission.ProgressFraction(), 0.25f) << "type " << type;
        EXPECT_FALSE(mission.isCompleted);
    }
}

TEST_F(MissionsTest, CompletesAtItsTargetOnceAndCountsNothingAfter) {
    StartMissions();
    int completions = 0;
    hub->OnMissionCompleted.Subscribe(this, [&completions](MissionData*) { ++completions; });
    MissionData& push = Only(MissionType::ButtonPresses, 50);
    for (int i = 0; i < 49; ++i)
        hub->OnButtonPressed.Raise();
    EXPECT_FALSE(push.isCompleted);
    hub->OnButtonPressed.Raise();
    EXPECT_TRUE(push.isCompleted);
    for (int i = 0; i < 5; ++i)
        hub->OnButtonPressed.Raise();
    EXPECT_EQ(push.pressTimes, 50);
    EXPECT_EQ(completions, 1);

    // One large loot completes a collect mission at once.
    MissionData& collect = Only(MissionType::CollectAmount, 1000);
    // BigNumber(5.0, 1) is 5.0 x 1000 = 5000, five times the target, yet the fraction must read 1
    // and not 5.
    hub->OnAmountReceived.Raise(BigNumber(5.0, 1));
    EXPECT_TRUE(collect.isCompleted);
    EXPECT_FLOAT_EQ(collect.ProgressFraction(), 1.0f);
    EXPECT_EQ(completions, 2);
    // Two missions have completed, but Only dropped the push mission, so one is left to claim.
    EXPECT_EQ(missions->GetUnclaimedMissionsCount(), 1);
    // The callback holds a reference to a local, so it has to leave the hub before the test
    // returns.
    hub->OnMissionCompleted.UnsubscribeAll(this);
}

// The missions button wiggles exactly while a reward waits.
TEST_F(MissionsTest, ClaimPaysPushValuesOnceAndKeepsTheMissionChecked) {
    StartMissions();
    auto controller = std::make_shared<AnimatorController>("Marker");
    controller->AddParameter("wiggle", AnimatorParameterType::Bool);
    missions->anim = Object::Create("Missions Button")->AddComponent<Animator>();
    missions->anim->SetController(controller);
    MissionData& done = Only(MissionType::ChestCount, 1);
    Add(MissionType::DiamondCount, 3);
    EXPECT_FALSE(missions->anim->GetBool("wiggle"));
    hub->OnChestCollected.Raise();
    EXPECT_TRUE(missions->anim->GetBool("wiggle"));
    Mission& mission = *missions->activeMissions.front();

    const BigNumber reward = missions->ClaimMission(mission);
    EXPECT_EQ(reward, manager->GetCurrentPushValue() * 10.0);
    EXPECT_TRUE(done.isClaimed);
    // The claimed mission stays in the list. The three counts split the two missions between them:
    // one claimed, none waiting, one still running.
    EXPECT_EQ(missions->ActiveMissions().size(), 2u);
    EXPECT_EQ(missions->GetClaimedMissionsCount(), 1);
    EXPECT_EQ(missions->GetUnclaimedMissionsCount(), 0);
    EXPECT_EQ(missions->GetActiveMissionsCount(), 1);
    EXPECT_FALSE(missions->anim->GetBool("wiggle"));

    // Starts after the good claim, so it counts the two refusals alone: the first mission is
    // already claimed and the last is unfinished. Each pays zero and logs one error.
    LogCapture log;
    EXPECT_TRUE(missions->ClaimMission(mission).IsZero());
    EXPECT_TRUE(missions->ClaimMission(*missions->activeMissions.back()).IsZero());
    EXPECT_EQ(log.ErrorCount(), 2);
}

TEST_F(MissionsTest, TheAdMissionPaysAndStartsOver) {
    StartMissions();
    int special = 0;
    hub->OnSpecialMissionCompleted.Subscribe(this, [&special] { ++special; });
    // The ad mission lives outside the active list and reports through its own notice. This
    // reference is read again after the claim, so the claim has to reset the mission in place.
    MissionData& ad = missions->AdMission().missionData;
    ad.adsToWatch = 2;
    ad.missionRewardMultiplier = 25.0f;
    hub->OnRewardAdWatched.Raise();
    EXPECT_FALSE(ad.isCompleted);
    hub->OnRewardAdWatched.Raise();
    EXPECT_TRUE(ad.isCompleted);
    EXPECT_EQ(special, 1);

    EXPECT_EQ(missions->ClaimMission(missions->AdMission()), manager->GetCurrentPushValue() * 25.0);
    EXPECT_FALSE(ad.isCompleted);
    EXPECT_FALSE(ad.isClaimed);
    EXPECT_EQ(ad.adsWatched, 0);
    hub->OnRewardAdWatched.Raise();
    EXPECT_EQ(ad.adsWatched, 1);
    // No step has run since the event, so a watched ad is on disk at once, where the money
    // counters wait.
    EXPECT_EQ(FileList(MissionManager::MissionSave::AdMissionsPath()).front().adsWatched, 1);
    hub->OnSpecialMissionCompleted.UnsubscribeAll(this);
}

// The refresh (and every renewal) keeps completed, unclaimed missions first, then draws new ones
// up to missionCount, never past twice that in all.
TEST_F(MissionsTest, RenewalKeepsUnclaimedMissionsAndDrawsUpToTheCount) {
    StartMissions();
    // Pairs of kept missions and expected list size, with missionCount at 3. Two kept and three
    // new make 5. Five kept leave room for just one more under the limit of 6. Seven are already
    // past it, so nothing is drawn, but nothing is thrown away either.
    const std::pair<int, size_t> cases[] = {{0, 3}, {1, 4}, {2, 5}, {5, 6}, {7, 7}};
    for (const auto& [kept, expected] : cases) {
        missions->activeMissions.clear();
        for (int i = 0; i < kept; ++i)
            Add(MissionType::ChestCount, 1).isCompleted = true;
        // An unfinished and a claimed mission, both of which the renewal must drop; neither is
        // part of the expected sizes.
        Add(MissionType::ButtonPresses, 5);
        Add(MissionType::DiamondCount, 1).isClaimed = true;
        // Compared by address below: a kept mission must stay the same object, as the rows of the
        // missions window point at it.
        const MissionData* first =
            kept > 0 ? &missions->activeMissions.front()->missionData : nullptr;

        missions->RefreshWithAd();
        ASSERT_EQ(missions->ActiveMissions().size(), expected) << kept << " kept";
        if (first != nullptr) {
            EXPECT_EQ(&missions->activeMissions.front()->missionData, first);
        }
        EXPECT_EQ(missions->GetUnclaimedMissionsCount(), kept);
        EXPECT_EQ(missions->GetActiveMissionsCount(), static_cast<int>(expected) - kept);
        for (const auto& mission : missions->ActiveMissions()) {
            EXPECT_NE(mission->missionData.missionType, MissionType::WatchAds);
            EXPECT_GE(mission->missionData.missionRewardMultiplier, 5.0f);
            EXPECT_LE(mission->missionData.missionRewardMultiplier, 15.0f);
        }
        EXPECT_EQ(FileList(MissionManager::MissionSave::MissionsPath()).size(), expected);
    }
}

TEST_F(MissionsTest, DailyResetRenewsTheListAndOldMissionsStopCounting) {
    StartMissions();
    MissionData& kept = Only(MissionType::ChestCount, 1);
    kept.isCompleted = true;
    Add(MissionType::ButtonPresses, 10);
    // Counted while the old push mission listens, less that one, which leaves the listeners that
    // have nothing to do with the list.
    const int othersListening = hub->OnButtonPressed.ListenerCount() - 1;
    hub->OnDailyReset.Raise();
    ASSERT_EQ(missions->ActiveMissions().size(), 4u);
    EXPECT_EQ(&missions->activeMissions.front()->missionData, &kept);
    EXPECT_EQ(missions->GetActiveMissionsCount(), 3);
    // The old push mission no longer listens; only new push missions do.
    int newPushMissions = 0;
    // The new types are drawn at random, so the new push missions have to be counted before the
    // number of listeners can be checked.
    for (const auto& mission : missions->ActiveMissions())
        newPushMissions += mission->missionData.missionType == MissionType::ButtonPresses &&
                           !mission->missionData.isCompleted;
    EXPECT_EQ(hub->OnButtonPressed.ListenerCount(), othersListening + newPushMissions);
}

// At start the stored list is kept when the player last left today, and drawn again otherwise.
TEST_F(MissionsTest, StartKeepsTodaysListAndRenewsAnOldOne) {
    MissionData stored;
    stored.missionType = MissionType::ButtonPresses;
    stored.timesToPress = 20;
    stored.pressTimes = 3;
    // Too low for a reward, to show that loading replaces it while the count of 3 is kept.
    stored.missionRewardMultiplier = 0.0f;
    for (const bool today : {true, false}) {
        ASSERT_TRUE(WriteFileAtomically(MissionManager::MissionSave::MissionsPath(),
                                        MissionFile::Write({&stored})));
        LastLogout(today);
        StartMissions();
        if (today) {
            ASSERT_EQ(missions->ActiveMissions().size(), 1u);
            MissionData& loaded = missions->activeMissions.front()->missionData;
            EXPECT_EQ(loaded.pressTimes, 3);
            EXPECT_GE(loaded.missionRewardMultiplier, 5.0f) << "a multiplier below 1 is redrawn";
            hub->OnButtonPressed.Raise();
            EXPECT_EQ(loaded.pressTimes, 4);
        } else {
            EXPECT_EQ(missions->ActiveMissions().size(), 3u);
            EXPECT_EQ(missions->GetActiveMissionsCount(), 3);
        }
        // The next round writes its own file and starts another manager, so this one has to be
        // gone first.
        Object::Destroy(missions->gameObject());
        Step();
    }
}

TEST_F(MissionsTest, ANextRunReadsBackEveryMission) {
    // Without today's date the second start would renew the list and drop the unfinished mission.
    LastLogout(true);
    StartMissions();
    MissionData& collect = Only(MissionType::CollectAmount, 1);
    // Far past the range of a float, to show that the file keeps such numbers exactly. The amount
    // received is 3.25 x 1000^39, or 0.00325 x 1000^40, well below the target, so the mission
    // stays open.
    collect.amountToCollect = BigNumber(12.5, 40);
    hub->OnAmountReceived.Raise(BigNumber(3.25, 39));
    missions->AdMission().missionData.adsWatched = 2;
    MissionManager::MissionSave::SaveProgress();
    Object::Destroy(missions->gameObject());
    Step();

    StartMissions();
    ASSERT_EQ(missions->ActiveMissions().size(), 1u);
    const MissionData& read = missions->activeMissions.front()->missionData;
    EXPECT_EQ(read.missionType, MissionType::CollectAmount);
    EXPECT_EQ(read.amountToCollect, BigNumber(12.5, 40));
    EXPECT_EQ(read.currentCollected, BigNumber(3.25, 39));
    EXPECT_EQ(missions->AdMission().missionData.adsWatched, 2);
    EXPECT_TRUE(missions->AdMission().missionData.CounterAttached());
}

// Gold counters save two seconds after the last coin; a pause writes a pending save at once.
TEST_F(MissionsTest, MoneyCountersSaveLateAndAPauseWritesAtOnce) {
    LastLogout(true);
    StartMissions();
    Only(MissionType::SpendAmount, 100);
    // Puts the list on disk with nothing spent, so the checks below have a first entry to read.
    MissionManager::MissionSave::SaveProgress();
    const auto spent = [this] {
        return FileList(MissionManager::MissionSave::MissionsPath()).front().currSpent;
    };
    // The second coin restarts the wait. After 1.0 + 1.5 seconds the first is 2.5 seconds old but
    // the second only 1.5, so the file still says 0; one second later both are in it, 20 in all.
    hub->OnAmountSpent.Raise(BigNumber(10));
    StepSeconds(1.0);
    hub->OnAmountSpent.Raise(BigNumber(10));
    StepSeconds(1.5);
    EXPECT_TRUE(spent().IsZero());
    StepSeconds(1.0);
    EXPECT_EQ(spent(), BigNumber(20));

    hub->OnAmountSpent.Raise(BigNumber(5));
    missions->OnApplicationPause(true);
    EXPECT_EQ(spent(), BigNumber(25));
}

// A file that is not a mission file is moved aside with one error line; the other is still read.
TEST_F(MissionsTest, ADamagedFileIsMovedAsideAndTheMissionsStartFresh) {
    MissionData ad;
    ad.missionType = MissionType::WatchAds;
    ad.adsToWatch = 9;
    MissionData push;
    push.missionType = MissionType::ButtonPresses;
    push.timesToPress = 30;
    push.missionRewardMultiplier = 8.0f;
    const std::filesystem::path adPath = MissionManager::MissionSave::AdMissionsPath();
    const std::filesystem::path listPath = MissionManager::MissionSave::MissionsPath();
    for (const bool damageAdFile : {true, false}) {
        // Empties the folder, so that the file moved aside in the first round is not counted in
        // the second.
        std::filesystem::remove_all(folder.Path());
        ASSERT_TRUE(
            WriteFileAtomically(adPath, damageAdFile ? "garbage" : MissionFile::Write({&ad})));
        // The length is given because the text starts with a zero byte, which would otherwise end
        // it at once.
        ASSERT_TRUE(WriteFileAtomically(
            listPath, damageAdFile ? MissionFile::Write({&push}) : std::string("\x00\x01", 2)));
        LastLogout(true);
        LogCapture log;
        StartMissions();
        EXPECT_EQ(log.Count(LogLevel::Error, "Could not read save file!"), 1);
        EXPECT_EQ(log.ErrorCount(), 1);
        int aside = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            aside += entry.path().filename().string().find(".damaged-") != std::string::npos;
        EXPECT_EQ(aside, 1);
        // Each file stands on its own. A bad ad file brings back the scene's target of 3 while the
        // list is read as stored; a bad list is drawn again, even though the player left today.
        if (damageAdFile) {
            EXPECT_EQ(missions->AdMission().missionData.adsToWatch, 3) << "the scene's ad mission";
            ASSERT_EQ(missions->ActiveMissions().size(), 1u);
            EXPECT_EQ(missions->activeMissions.front()->missionData.timesToPress, 30);
        } else {
            EXPECT_EQ(missions->AdMission().missionData.adsToWatch, 9);
            EXPECT_EQ(missions->ActiveMissions().size(), 3u) << "fresh missions";
        }
        Object::Destroy(missions->gameObject());
        Step();
    }
}

TEST_F(MissionsTest, ClearingTheSaveStartsFreshWithTheScenesAdMission) {
    LastLogout(true);
    StartMissions();
    missions->AdMission().missionData.adsWatched = 2;
    MissionManager::MissionSave::SaveProgress();
    Object::Destroy(missions->gameObject());
    Step();
    // Called with no manager alive, so none can write the old progress back before the files are
    // checked.
    MissionManager::MissionSave::ClearSave();
    EXPECT_FALSE(std::filesystem::exists(MissionManager::MissionSave::MissionsPath()));
    EXPECT_FALSE(std::filesystem::exists(MissionManager::MissionSave::AdMissionsPath()));

    StartMissions();
    EXPECT_EQ(missions->ActiveMissions().size(), 3u);
    EXPECT_EQ(missions->AdMission().missionData.adsWatched, 0);
}

TEST_F(MissionsTest, RewardMultiplierRoundsHalvesToEven) {
    StartMissions();
    const std::pair<float, float> cases[] = {
        {2.5f, 2.0f}, {3.5f, 4.0f}, {7.4f, 7.0f}, {7.6f, 8.0f}};
    // Without an offset the draw can only give the centre, which leaves just the rounding to test.
    // The 2.5 case decides it: rounding halves up would give 3, while 3.5 becomes 4 either way.
    missions->randomOffset = 0.0f;
    for (const auto& [centre, expected] : cases) {
        missions->buttonValueMultiplier = centre;
        EXPECT_EQ(missions->GetRandomMissionRewardMultiplier(), expected) << centre;
    }
}
