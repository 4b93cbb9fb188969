// The game's local reminders: new missions after the daily reset, missions waiting to be
// claimed, the free spin, the free chest and the full offline income. Created at boot and kept
// for the whole run; it translates the texts, remembers the identifiers of the pending reminders
// in the store, schedules the leaving reminders when the player leaves the game scene, and hands
// the device calls to its NotificationManager.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "liveops/notification_manager.h"
#include "liveops/notification_switches.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/date_time.h"
#include "platform/engine/singleton.h"
#include "time/i_timer_notifications.h"

class GameNotificationManager : public Behaviour, public ITimerNotifications {
public:
    static GameNotificationManager* Active() { return Singleton<GameNotificationManager>::Get(); }

    /// Build index of the game scene: reminders are only scheduled when leaving it.
    static constexpr int kGameSceneIndex = 1;
    static constexpr const char* kIdentifierPrefix = "NOTIFICATION_IDENTIFIER_PREFIX";

    /// The first instance registers itself.
    void Awake() override;
    void OnDestroy() override;
    /// Going to the background in the game scene, unless for an ad, schedules the reminders.
    void OnApplicationPause(bool pause) override;
    void OnApplicationQuit() override;

    /// Boot: keeps the object across scene loads, translates the texts, loads the stored
    /// identifiers, registers the channel and, when notifications are enabled, starts the
    /// notificator (which cancels the reminders of the last time away).
    Routine Init();

    /// Each of these does nothing while notifications are disabled. Times are the device's
    /// local time.
    /// The free-spin reminder in `hours` hours (a free spin was granted).
    void ScheduleWheelNotificator(int hours) override;
    /// The free-chest reminder at `time`, when the next free chest is ready.
    void ScheduleFreeChestNotification(DateTime time) override;
    /// The new-missions reminder from the daily countdown (its time of day is the time left to
    /// the next daily reset): 2 hours after that reset.
    void ScheduleMissionNotificator(DateTime dailyCountdown);
    /// The unclaimed-missions reminder, when `count` missions wait to be claimed (none: nothing).
    void ScheduleUnclaimedMissionsNotificator(int count);
    /// The full-income reminder at `time`.
    void ScheduleIncomeNotificator(DateTime time);
    void ScheduleDailyNotification();

    /// Store key of the identifier of `kind` ("NOTIFICATION_IDENTIFIER_PREFIX_Wheel").
    static std::string IdentifierKey(Reminder kind);
    /// The identifier of the pending reminder of `kind`, as text ("0": none).
    const std::string& Identifier(Reminder kind) const;
    /// Keeps `identifier` as the pending reminder of `kind`, in the field and in the store.
    void SaveIdentifier(Reminder kind, int identifier);
    /// Keeps a daily reminder's identifier, stored under the prefix and its index in the list.
    void AddDailyIdentifier(int identifier);
    /// Cancels the pending reminders of a kind the player switched off.
    void CancelPending(NotificationSwitches::Kind kind);
    /// The translated title and text of `kind` (looked up on first use).
    const std::string& Title(Reminder kind);
    const std::string& Description(Reminder kind);

    /// Identifiers of the daily reminders, in the order scheduled.
    std::vector<std::string> dailyIdentifiers;

    // Localization phrases of the five reminders.
    std::string missionTitlePhrase = "notification_mission_title";
    std::string missionDescriptionPhrase = "notification_mission_description";
    std::string unclaimedMissionTitlePhrase = "notification_unclaimed_mission_title";
    std::string unclaimedMissionDescriptionPhrase = "notification_unclaimed_mission_description";
    std::string wheelTitlePhrase = "notification_wheel_title";
    std::string wheelDescriptionPhrase = "notification_wheel_description";
    std::string maxIncomeTitlePhrase = "notification_max_income_title";
    std::string maxIncomeDescriptionPhrase = "notification_max_income_description";
    std::string freeChestTitlePhrase = "notification_free_chest_title";
    std::string freeChestDescriptionPhrase = "notification_free_chest_description";

    // Their translations; "null" until looked up.
    std::string missionTitle = "null";
    std::string missionDescription = "null";
    std::string unclaimedMissionTitle = "null";
    std::string unclaimedMissionDescription = "null";
    std::string wheelTitle = "null";
    std::string wheelDescription = "null";
    std::string maxIncomeTitle = "null";
    std::string maxIncomeDescription = "null";
    std::string freeChestTitle = "null";
    std::string freeChestDescription = "null";

    // Identifiers of the pending reminders, loaded from the store ("0": none).
    std::string missionIdentifier = "0";
    std::string unclaimedMissionIdentifier = "0";
    std::string wheelIdentifier = "0";
    std::string maxIncomeIdentifier = "0";
    std::string freeChestIdentifier = "0";

private:
    /// The notificator, created on first use.
    NotificationManager& Notificator();
    /// The notificator when notifications are enabled, else nullptr.
    NotificationManager* EnabledNotificator();
    /// Leaving the game scene: the full-income, new-missions and unclaimed-missions reminders.
    void ScheduleLeavingReminders();

    std::unique_ptr<NotificationManager> notificator;
};
