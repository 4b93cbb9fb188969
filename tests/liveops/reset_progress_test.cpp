// The progress reset: the wipe leaves only the two switches, the ad removal, the store's file and
// the folder's lock; and from the settings window's "yes" the game comes back as on its first
// launch, with the sound still off.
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

namespace {

std::set<std::string> FilesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

class Wipe : public WorldFixture {
protected:
    void SetUp() override {
        DataFolder::SetCurrent(folder.Path());
        ASSERT_TRUE(Prefs::Open(folder.Path()));
        std::string why;
        lock = FolderLock::Acquire(folder.Path(), why);
    }
    void TearDown() override {
        Prefs::OpenInMemory();
        WorldFixture::TearDown();
    }

    TempDir folder;
    std::optional<FolderLock> lock;
};

TEST_F(Wipe, OnlyTheSwitchesTheAdRemovalTheStoreAndTheLockAreLeft) {
    struct Case {
        int haptics, volume, adsRemoved;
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
        Prefs::SetString("PLAYER_GOLD_BALANCE_coeff", "12");
        Prefs::SetFloat("SOME_TIMER", 3.5f);
        Prefs::Save();
        std::ofstream(MissionManager::MissionSave::MissionsPath()) << "x";
        std::ofstream(MissionManager::MissionSave::AdMissionsPath()) << "x";
        std::ofstream(folder / "analytics.jsonl") << "{}\n";
        std::filesystem::create_directories(folder / "backups" / "1");
        std::ofstream(folder / "backups" / "1" / "prefs.db") << "x";

        ResetProgress::WipeProgress();

        std::map<std::string, int> stored;
        for (const PrefsEntry& entry : Prefs::Entries())
            stored[entry.key] = Prefs::GetInt(entry.key, -100);
        EXPECT_EQ(stored, c.kept);
        std::set<std::string> files = FilesIn(folder.Path());
        files.erase("prefs.db-wal");
        files.erase("prefs.db-shm");
        EXPECT_EQ(files, (std::set<std::string>{".lock", "prefs.db"}));
        // And so it is on disk: the next launch reads the same.
        Prefs::Open(folder.Path());
        EXPECT_EQ(Prefs::Entries().size(), 3u);
    }
}

class ResetFromSettings : public GameFixture {
protected:
    void TearDown() override {
        GameFixture::TearDown();
        Audio::Mixer().SetFloat(SettingsManager::kMasterVolume, SettingsManager::kVolumeOn);
    }
};

TEST_F(ResetFromSettings, TheGameStartsAsNewWithTheSoundStillOff) {
    Boot();
    PlayerCurrency::Active()->AddMoney(BigNumber(5.0, 2), true);
    for (int i = 0; i < 3; ++i)
        ButtonManager::Instance()->FreeLevelUp();
    AdsManager::SetAdsRemoved(true);
    Prefs::SetInt(Sessions::SESSION_COUNT, 4);
    std::ofstream(data / "stray.txt") << "x";
    GameNotificationManager::Active()->ScheduleWheelNotificator(4);
    const int reminder = std::stoi(GameNotificationManager::Active()->Identifier(Reminder::Wheel));
    ASSERT_EQ(Services::Notifications().CheckScheduleStatus(reminder),
              NotificationStatus::Scheduled);
    StepSeconds(1.0);
    ASSERT_GT(UpgradeManager::Active()->ButtonValueUpgrade()->level(), 0);

    GUIManager::Active()->ToggleSettingsWindow();
    SettingsManager* settings = SettingsManager::Active();
    ASSERT_TRUE(settings->Press("sound"));
    ASSERT_TRUE(settings->Press("reset"));
    ASSERT_TRUE(settings->Press("reset", true));
    ASSERT_TRUE(
        StepUntil([] { return SceneManager::ActiveSceneIndex() == GameScenes::kReset; }, 1.0));
    ASSERT_TRUE(StepUntil(Playable, 10.0));
    StepSeconds(1.0);

    EXPECT_TRUE(PlayerCurrency::Active()->TotalCoinRawValueBalance() == BigNumber(0.0));
    EXPECT_EQ(UpgradeManager::Active()->ButtonValueUpgrade()->level(), 0);
    EXPECT_TRUE(Sessions::IsFirstLogin());
    EXPECT_FALSE(std::filesystem::exists(data / "stray.txt"));
    EXPECT_NE(Services::Notifications().CheckScheduleStatus(reminder),
              NotificationStatus::Scheduled);
    EXPECT_EQ(Prefs::GetInt("VOLUME_STATUS", -1), 0);
    EXPECT_EQ(Prefs::GetInt("HAPTICS_STATUS", -1), 1);
    EXPECT_TRUE(AdsManager::IsAdsRemoved());
    float volume = 0.0f;
    ASSERT_TRUE(Audio::Mixer().GetFloat(SettingsManager::kMasterVolume, volume));
    EXPECT_EQ(volume, SettingsManager::kVolumeOff);
    EXPECT_TRUE(SettingsManager::Active()->soundsButton_statusOff->ActiveSelf());

    // The new game's store is the one a first launch makes, and it survives the next launch.
    Restart();
    EXPECT_EQ(Prefs::GetInt("VOLUME_STATUS", -1), 0);
    EXPECT_TRUE(PlayerCurrency::Active()->TotalCoinRawValueBalance() == BigNumber(0.0));
}

}  // namespace
