// The progress reset: the wipe leaves only the two switches, the ad removal, the store's file,
// the folder's lock and whatever in the folder is not the game's; and from the settings window's
// "yes" the game comes back as on its first launch, with the sound still off.
#include "liveops/reset_progress.h"

#include "core/button_manager.h"
#include "core/player_currency.h"
#include "core/sessions.h"
#include "goals/mission_manager.h"
#include "liveops/game_notification_manager.h"
#include "monetisation/ads_manager.h"
#include "platform/audio/audio.h"
#include "platform/store/data_folder.h"
#include "platform/store/folder_lock.h"
#include "scenes/game_fixture.h"
#include "support/temp_dir.h"
#include "support/world_fixture.h"
#include "ui/gui_manager.h"
#include "ui/settings_manager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Lists the names directly inside the folder, subfolders included but not entered. A `backups`
// folder left behind therefore shows up as one extra name and fails an exact comparison.
std::set<std::string> FilesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Gives each test a real preferences store on disk in a temporary folder, with the folder's lock
// held, so the wipe runs against open files as it would in a running game.
class Wipe : public WorldFixture {
protected:
    void SetUp() override {
        // WipeProgress takes no path, so the current data folder has to point at the temporary one
        // before a test calls it.
        DataFolder::SetCurrent(folder.Path());
        ASSERT_TRUE(Prefs::Open(folder.Path()));
        std::string why;
        lock = FolderLock::Acquire(folder.Path(), why);
    }
    void TearDown() override {
        // The store moves off the folder while the folder still exists: the members below are
        // destroyed only after TearDown has returned.
        Prefs::OpenInMemory();
        WorldFixture::TearDown();
    }

    TempDir folder;
    // Declared after `folder`, so it is destroyed first and the lock is released before the
    // temporary folder goes.
    std::optional<FolderLock> lock;
};

// The cases share one store and one folder, so each starts from what the previous wipe left and
// writes its own values over it.
TEST_F(Wipe, OnlyTheSwitchesTheAdRemovalTheStoreAndTheLockAreLeft) {
    struct Case {
        int haptics, volume, adsRemoved;
        // The whole content expected in the store after the wipe, not just a part of it.
        std::map<std::string, int> kept;
    };
    const Case cases[] = {
        {1, 0, 1, {{"ADS_REMOVED", 1}, {"HAPTICS_STATUS", 1}, {"VOLUME_STATUS", 0}}},
        {0, 1, 0, {{"ADS_REMOVED", 0}, {"HAPTICS_STATUS", 0}, {"VOLUME_STATUS", 1}}},
        // Anything but 1 is written back as 0.
        {7, -1, 2, {{"ADS_REMOVED", 0}, {"HAPTICS_STATUS", 0}, {"VOLUME_STATUS", 0}}},
    };
    for (const Case& c : cases) {
        Prefs::SetInt("HAPTICS_STATUS", c.haptics);
        Prefs::SetInt("VOLUME_STATUS", c.volume);
        Prefs::SetInt("ADS_REMOVED", c.adsRemoved);
        // This entry and the timer below stand for progress. Neither is in `kept`, so both must be
        // gone afterwards.
        Prefs::SetString("PLAYER_GOLD_BALANCE_coeff", "12");
        Prefs::SetFloat("SOME_TIMER", 3.5f);
        Prefs::Save();
        // Each temporary stream closes at the end of its statement, so the file is complete on
        // disk before the wipe runs.
        std::ofstream(MissionManager::MissionSave::MissionsPath()) << "x";
        std::ofstream(MissionManager::MissionSave::AdMissionsPath()) << "x";
        std::ofstream(folder / "analytics.jsonl") << "{}\n";
        std::filesystem::create_directories(folder / "backups" / "backup-000001");
        std::ofstream(folder / "backups" / "backup-000001" / "prefs.db") << "x";

        ResetProgress::WipeProgress();

        std::map<std::string, int> stored;
        // The fallback of -100 cannot pass for a kept 0 or 1, and comparing whole maps catches a
        // surplus key as well as a lost one.
        for (const PrefsEntry& entry : Prefs::Entries())
            stored[entry.key] = Prefs::GetInt(entry.key, -100);
        EXPECT_EQ(stored, c.kept);
        std::set<std::string> files = FilesIn(folder.Path());
        // SQLite keeps these two files beside an open database and may or may not have them at
        // this moment. Erasing a name that is not in the set does nothing.
        files.erase("prefs.db-wal");
        files.erase("prefs.db-shm");
        EXPECT_EQ(files, (std::set<std::string>{".lock", "prefs.db"}));
        // And so it is on disk: the next launch reads the same.
        Prefs::Open(folder.Path());
        EXPECT_EQ(Prefs::Entries().size(), 3u);
    }
}

// The data folder may be one of the player's own (--data-dir ~/Documents): the wipe takes what
// the game wrote there, and nothing else.
TEST_F(Wipe, EveryFileTheGameWroteGoesAndThePlayersOwnStay) {
    // Covers the forms a game file can take: the plain name, a temporary with two numbers, a
    // damaged copy with its time stamp, and files inside numbered or unfinished backups.
    const std::vector<std::string> games = {
        "missions.save",
        "ad_missions.save",
        "missions.save.tmp-41-0",  // a write cut short
        "missions.save.damaged-20261224-101010",
        "prefs.db.damaged-20261224-101010",
        "prefs.db.damaged-20261224-101010-wal",
        "analytics.jsonl",
        "attribution.jsonl",
        "quibbet-save.json",
        "quibbet-save.json.tmp-41-3",
        "import-pending.json",
        "backups/backup-000001/prefs.db",
        "backups/backup-000001/manifest.json",
        "backups/backup-000002/missions.save",
        "backups/.unfinished-000003/prefs.db",
    };
    // Near misses of the names above: a game name with a foreign ending, the right name in the
    // wrong folder, or an entry in `backups` that is not a numbered backup folder. A looser match
    // in the wipe would delete one of these.
    const std::vector<std::string> players = {
        "notes.txt",
        "missions.save.old",
        "prefs.db.txt",
        "photos/missions.save",
        "photos/backups/backup-000001/a.jpg",
        "backups/my-backup/a.txt",
        "backups/backup-1.zip",
        "quibbet-save.json.bak",
    };
    for (const std::string& name : games) {
        // An output stream does not create missing folders. For a name without a folder the parent
        // is the data folder itself, and the call changes nothing.
        std::filesystem::create_directories((folder / name).parent_path());
        std::ofstream(folder / name) << "x";
    }
    for (const std::string& name : players) {
        std::filesystem::create_directories((folder / name).parent_path());
        std::ofstream(folder / name) << "mine";
    }
    std::filesystem::create_directories(folder / "analytics.jsonl.tmp-9-9");  // a folder: mine

    ResetProgress::WipeProgress();

    for (const std::string& name : games)
        EXPECT_FALSE(std::filesystem::exists(folder / name)) << name;
    for (const std::string& name : players)
        EXPECT_TRUE(std::filesystem::exists(folder / name)) << name;
    EXPECT_TRUE(std::filesystem::is_directory(folder / "analytics.jsonl.tmp-9-9"));
    // The list above never writes this file; it is the store that SetUp opened, and it must
    // outlive the wipe.
    EXPECT_TRUE(std::filesystem::exists(folder / "prefs.db"));
    EXPECT_TRUE(std::filesystem::exists(folder / ".lock"));

    // With nothing of the player's in it, the backups folder goes too.
    std::filesystem::remove_all(folder / "backups");
    // The first wipe had to leave `backups` because the player's entries were in it. Now it holds
    // one numbered backup only, so the wipe can empty it and remove it.
    std::filesystem::create_directories(folder / "backups" / "backup-000004");
    ResetProgress::WipeProgress();
    EXPECT_FALSE(std::filesystem::exists(folder / "backups"));
}

// Runs the reset in the whole game, through its scenes and windows.
class ResetFromSettings : public GameFixture {
protected:
    void TearDown() override {
        GameFixture::TearDown();
        // The mixer is reached through a static accessor and outlives the test, which turns the
        // sound off. Restoring the volume keeps that from leaking into later tests.
        Audio::Mixer().SetFloat(SettingsManager::kMasterVolume, SettingsManager::kVolumeOn);
    }
};

TEST_F(ResetFromSettings, TheGameStartsAsNewWithTheSoundStillOff) {
    Boot();
    PlayerCurrency::Active()->AddMoney(BigNumber(5.0, 2), true);
    // Raises the upgrade level that is compared with 0 after the reset.
    for (int i = 0; i < 3; ++i)
        ButtonManager::Instance()->FreeLevelUp();
    AdsManager::SetAdsRemoved(true);
    Prefs::SetInt(Sessions::SESSION_COUNT, 4);
    std::ofstream(data / "stray.txt") << "x";
    GameNotificationManager::Active()->ScheduleWheelNotificator(4);
    // The identifier is taken before the reset so that the very same reminder can be looked up
    // afterwards.
    const int reminder = std::stoi(GameNotificationManager::Active()->Identifier(Reminder::Wheel));
    ASSERT_EQ(Services::Notifications().CheckScheduleStatus(reminder),
              NotificationStatus::Scheduled);
    StepSeconds(1.0);
    // Without this check the level of 0 expected later would also pass if the upgrades had never
    // taken effect.
    ASSERT_GT(UpgradeManager::Active()->ButtonValueUpgrade()->level(), 0);

    GUIManager::Active()->ToggleSettingsWindow();
    SettingsManager* settings = SettingsManager::Active();
    ASSERT_TRUE(settings->Press("sound"));
    ASSERT_TRUE(settings->Press("reset"));
    // The first press only asks; the second, with true, is the "yes" that starts the reset.
    ASSERT_TRUE(settings->Press("reset", true));
    // Waiting for the reset scene first matters: the old game may still count as playable, and the
    // next wait could then end before anything was reset.
    ASSERT_TRUE(
        StepUntil([] { return SceneManager::ActiveSceneIndex() == GameScenes::kReset; }, 1.0));
    ASSERT_TRUE(StepUntil(Playable, 10.0));
    StepSeconds(1.0);

    EXPECT_TRUE(PlayerCurrency::Active()->TotalCoinRawValueBalance() == BigNumber(0.0));
    EXPECT_EQ(UpgradeManager::Active()->ButtonValueUpgrade()->level(), 0);
    EXPECT_TRUE(Sessions::IsFirstLogin());
    EXPECT_TRUE(std::filesystem::exists(data / "stray.txt"));  // not the game's
    EXPECT_NE(Services::Notifications().CheckScheduleStatus(reminder),
              NotificationStatus::Scheduled);
    // The fallback of -1 tells a missing key from a stored 0. Sound was switched off above and
    // haptics never touched, hence 0 and 1.
    EXPECT_EQ(Prefs::GetInt("VOLUME_STATUS", -1), 0);
    EXPECT_EQ(Prefs::GetInt("HAPTICS_STATUS", -1), 1);
    EXPECT_TRUE(AdsManager::IsAdsRemoved());
    float volume = 0.0f;
    // The stored switch alone is not enough: the mixer and the button in the new settings window
    // must show the sound off too.
    ASSERT_TRUE(Audio::Mixer().GetFloat(SettingsManager::kMasterVolume, volume));
    EXPECT_EQ(volume, SettingsManager::kVolumeOff);
    EXPECT_TRUE(SettingsManager::Active()->soundsButton_statusOff->ActiveSelf());

    // The new game's store is the one a first launch makes, and it survives the next launch.
    Restart();
    EXPECT_EQ(Prefs::GetInt("VOLUME_STATUS", -1), 0);
    EXPECT_TRUE(PlayerCurrency::Active()->TotalCoinRawValueBalance() == BigNumber(0.0));
}

}  // namespace
