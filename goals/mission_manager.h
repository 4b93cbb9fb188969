// Daily missions: a small random list of goals (push the button, collect or spend gold, level an
// upgrade, collect chests or diamonds) that count their own progress from the hub, complete and
// are claimed from the missions window for push values times their reward factor, plus the one
// repeating ad mission (watch N rewarded ads; claiming it starts it over). The list renews with
// the day, keeping missions completed and not yet claimed; an ad redraws it at any time.
//
// Missions live in two files of the data folder, "missions.save" (the list) and
// "ad_missions.save" (the ad mission), rewritten after every change (see mission_file.h for
// their bytes).
//
// Index: [Counts] [Claims] [Renewal] [Saving]
#pragma once

#include "goals/mission_data.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/date_time.h"
#include "platform/engine/routine.h"
#include "platform/engine/singleton.h"
#include "platform/store/atomic_file.h"

#include <glm/vec2.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class Animator;
class Upgrade;
class Text;
struct MissionSettings;

class MissionManager : public Behaviour {
public:
    static MissionManager* Active() { return Singleton<MissionManager>::Get(); }

    /// The saved form of the missions: the two files and what is read and written.
    struct MissionSave {
        /// The data folder followed by "/missions.save" and "/ad_missions.save".
        static std::filesystem::path MissionsPath();
        static std::filesystem::path AdMissionsPath();
        /// Writes the active manager's list, then its ad mission (a list of one). A count written
        /// as it happens (`System`) reaches the disk at the next save on the disk, at the latest
        /// when the game pauses, quits or leaves the scene.
        static void SaveProgress(FileDurability durability = FileDurability::OnDisk);
        /// Reads both files into the active manager: the ad file's first mission replaces the
        /// ad mission, the list file's missions are appended. A missing file is skipped; one
        /// that cannot be read is moved aside with one error line.
        static void LoadMission();
        /// Deletes both files if present (the progress reset).
        static void ClearSave();
    };

    /// Takes the designer data (data/missions.json).
    MissionManager();
    /// Takes the designer's settings: missions drawn from now on follow them; the missions
    /// running, and the ad mission, keep their targets and rewards.
    void TakeSettings(const MissionSettings& data);

    /// Random missions drawn at a time.
    int missionCount = 3;
    /// The repeating ad mission (WatchAds); replaced by the stored one when the ad file exists.
    Mission adMission;
    /// Phrases of the description templates, one per type, and of the countdown ("{0}").
    std::string buttonPressMissionDescription_Phrase;
    std::string upgradeMissionDescription_Phrase;
    std::string collectMissionDescription_Phrase;
    std::string spendMissionDescription_Phrase;
    std::string ChestMissionDescription_Phrase;
    std::string DiamondMissionDescription_Phrase;
    std::string AdsToWatchMissionDescription_Phrase;
    std::string resetInX_phrase;
    /// Target ranges: lower bound included, upper bound excluded.
    glm::ivec2 buttonPressesMinMax{25, 100};
    glm::ivec2 upgradeMissionMinMax{1, 4};
    glm::ivec2 chestMissionMinMax{1, 4};
    glm::ivec2 diamondMissionMinMax{1, 4};
    /// Factors on the button value reward for the gold targets, both bounds included.
    glm::vec2 collectMissionMultiplierMinMax{20.0f, 60.0f};
    glm::vec2 spendMissionMultiplierMinMax{10.0f, 40.0f};
    /// Centre and half-width of the reward multiplier range (push values).
    float buttonValueMultiplier = 10.0f;
    float randomOffset = 5.0f;
    /// The countdown to the next daily reset (set by the missions window).
    Text* timeDisplay = nullptr;
    /// The random missions, in order of creation.
    std::vector<std::unique_ptr<Mission>> activeMissions;
    /// The marker on the missions button ("wiggle" while something can be claimed), and the
    /// refresh button's (always off).
    Animator* anim = nullptr;
    Animator* refreshButtonAnim = nullptr;
    /// The pending delayed save, if any.
    RoutineHandle saveRoutine;

    void Awake() override;
    /// Waits for the upgrades to be set up (the gold targets and upgrade missions need them),
    /// then loads the files, sets the list up and follows completions and the daily clock.
    void Start() override;
    void OnDestroy() override;
    /// Back from the background: the marker again. Going away: a pending save is written now.
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    const std::vector<std::unique_ptr<Mission>>& ActiveMissions() const { return activeMissions; }
    Mission& AdMission() { return adMission; }
    /// Whether the files are loaded and the list is set up.
    bool IsSetUp() const { return setUp; }

    //---------------------------------------------------------------------------------------------
    // [SECTION] Counts (of the list only)
    //---------------------------------------------------------------------------------------------

    /// Missions neither completed nor claimed.
    int GetActiveMissionsCount() const;
    /// Missions completed and not claimed.
    int GetUnclaimedMissionsCount() const;
    /// Missions completed and claimed.
    int GetClaimedMissionsCount() const;

    //---------------------------------------------------------------------------------------------
    // [SECTION] Claims
    //---------------------------------------------------------------------------------------------

    /// Claims a completed mission and returns its reward (current push value × its reward
    /// multiplier). The ad mission starts over; a random one stays in the list, claimed. A
    /// mission that is not completed, or already claimed, pays zero.
    BigNumber ClaimMission(Mission& mission);
    /// The reward of the refresh ad: the list is drawn again (completed, unclaimed missions
    /// stay) and the window redrawn.
    void RefreshWithAd();
    /// The mission of the ad mission or the list that holds `data`, or nullptr.
    Mission* FindMission(const MissionData* data);
    /// The mission with this serial (Mission::Serial), or nullptr.
    Mission* FindMission(uint64_t serial);

    //---------------------------------------------------------------------------------------------
    // [SECTION] Renewal
    //---------------------------------------------------------------------------------------------

    /// The list for today: kept (counters attached) when the last logout was today and the
    /// list is not empty, drawn again otherwise; then the marker.
    void Init();
    /// Removes every mission not completed or claimed, then draws new ones up to missionCount
    /// (no more than 2 × missionCount in all, at least missionCount), and writes the files.
    void ClearButKeepUnclaimed();
    /// Draws one random mission (never an ad mission) and appends it, counting.
    void CreateMission();
    /// A target for an upgrade mission: one of the upgrades that can be levelled in this world
    /// (any upgrade when none can), drawn uniformly; nullptr without upgrades.
    static Upgrade* DrawTargetUpgrade();
    /// A fresh reward multiplier: uniform in buttonValueMultiplier ± randomOffset, rounded to
    /// the nearest whole number (halves to even).
    float GetRandomMissionRewardMultiplier() const;
    /// The marker of the missions button: on exactly when something can be claimed.
    void UpdateMissionNotification();
    void SetMissionReady(bool status);

    /// The current translations of the phrases.
    const std::string& buttonPressMissionDescription();
    const std::string& upgradeMissionDescription();
    const std::string& collectMissionDescription();
    const std::string& spendMissionDescription();
    const std::string& ChestMissionDescription();
    const std::string& DiamondMissionDescription();
    const std::string& AdsToWatchMissionDescription();
    const std::string& resetInX();

    //---------------------------------------------------------------------------------------------
    // [SECTION] Saving
    //---------------------------------------------------------------------------------------------

    /// Stops the pending delayed save, if any, and writes the files `seconds` from now.
    void SaveAfter(float seconds);

private:
    Routine SetUpWhenUpgradesReady();
    Routine DelayedSave(float seconds);
    void SetUp();
    void OnMissionCompleted(MissionData* data);
    void OnDailyTimerTick(DateTime timer);
    void OnDailyReset();
    /// The missions window's rows again (a new list leaves the old rows bound to nothing).
    void RedrawWindow();
    /// What a save file was last written with, and whether that reached the disk.
    struct WrittenFile {
        std::string bytes;
        bool onDisk = true;
    };
    /// Writes `bytes` to `path` unless the file already holds them (on the disk, when asked).
    static void WriteIfChanged(const std::filesystem::path& path, std::string bytes,
                               FileDurability durability, WrittenFile& last);
    void FlushPendingSave();

    bool setUp = false;
    /// The last logout was on another day (read at creation, before the clock replaces it), or
    /// a daily reset came before the set-up.
    bool renewAtSetUp = false;
    bool savePending = false;
    WrittenFile writtenMissions;
    WrittenFile writtenAdMission;
    // Caches of the translations, "null" until looked up.
    std::string buttonPressDescription = "null";
    std::string upgradeDescription = "null";
    std::string collectDescription = "null";
    std::string spendDescription = "null";
    std::string chestDescription = "null";
    std::string diamondDescription = "null";
    std::string adsDescription = "null";
    std::string resetInXText = "null";
};
