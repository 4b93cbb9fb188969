// The device side of the game's reminders: the one notification channel, and the scheduling,
// replacing and cancelling of each kind of reminder through the notification service (fire
// times in universal time). The game notification manager owns it, decides when to schedule,
// and keeps the texts and the stored identifiers it uses.
#pragma once

#include "platform/engine/date_time.h"
#include "platform/services/notification_service.h"

class GameNotificationManager;

/// The kinds of reminder; each has at most one pending notification.
enum class Reminder { Mission, UnclaimedMission, Wheel, Income, FreeChest };

class NotificationManager {
public:
    static constexpr const char* kSmallIcon = "app_icon_main_small";
    static constexpr const char* kMissionIcon = "app_icon_mission_large";
    static constexpr const char* kWheelIcon = "app_icon_roulete_large";
    static constexpr const char* kEarningsIcon = "app_icon_button_large";

    /// The game's one channel, registered by RequestAccess.
    const NotificationChannel defaultChannel{"default_channel", "Default Channel",
                                             "Generic Notifications", Importance::Default};

    explicit NotificationManager(GameNotificationManager& owner) : owner(owner) {}
    ~NotificationManager();
    NotificationManager(const NotificationManager&) = delete;
    NotificationManager& operator=(const NotificationManager&) = delete;

    /// Registers the channel; the player may have switched it off.
    void RequestAccess();
    /// Whether the channel is on (its importance is above none).
    bool NotificationsEnabled() const;
    /// Start of a run: clears the displayed notifications, cancels the pending income, mission
    /// and unclaimed-mission reminders (the player is back; wheel and free-chest reminders stay)
    /// and logs every notification received while the game runs.
    void Init();

    /// The new-missions reminder, 2 hours after `nextDailyReset`.
    void ScheduleMissionNotification(DateTime nextDailyReset);
    /// The unclaimed-missions reminder, 4 hours from now.
    void ScheduleUnclaimedMissionsNotificator();
    /// The free-spin reminder, `hours` from now.
    void ScheduleWheelNotification(int hours);
    /// Seven reminders, one at this time of day on each of the next seven days.
    void ScheduleDailyNotification();
    void ScheduleIncomeNotification(DateTime time);
    void ScheduleFreeChestNotification(DateTime time);
    /// Cancels the pending reminder of `kind` (and forgets its identifier) / every daily one.
    void Cancel(Reminder kind);
    void CancelDaily();

private:
    /// Replaces the pending reminder of `kind` by a new one at `fireTime`, unless the player
    /// switched that kind off.
    void Schedule(Reminder kind, DateTime fireTime);
    void NotificationReceived(const ReceivedNotification& received);

    GameNotificationManager& owner;
    /// The service whose received-notification notice this listens to, if any.
    NotificationService* listening = nullptr;
};
