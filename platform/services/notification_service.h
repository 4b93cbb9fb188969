// The device's local notifications: channels with an importance, notifications scheduled for a
// moment (UTC) and identified by a number, their status, cancelling, and the notices of one
// received while the game runs and of the one the app was opened with.
#pragma once

#include <optional>
#include <string>

#include "platform/engine/date_time.h"
#include "platform/events/event.h"

enum class Importance { None = 0, Low = 2, Default = 3, High = 4 };

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    Importance importance = Importance::Default;
};

struct Notification {
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    /// When it is shown, in universal time.
    DateTime fireTime;
};

enum class NotificationStatus { Unknown, Scheduled, Delivered };

struct ReceivedNotification {
    int id = 0;
    std::string channelId;
    Notification notification;
};

class NotificationService {
public:
    virtual ~NotificationService() = default;

    /// A notification came due while the game runs (shown on the device as well).
    Event<const ReceivedNotification&> OnNotificationReceived;

    /// Adds or replaces a channel. The player may have switched it off: then its importance
    /// reads None whatever was asked for.
    virtual void RegisterNotificationChannel(const NotificationChannel& channel) = 0;
    /// The channel's importance; None for an unknown channel.
    virtual Importance ChannelImportance(const std::string& channelId) const = 0;
    /// Schedules `notification` on `channelId` and returns its identifier (above 0), or 0 when
    /// the channel is unknown or switched off (nothing is scheduled then).
    virtual int SendNotification(const Notification& notification,
                                 const std::string& channelId) = 0;
    virtual NotificationStatus CheckScheduleStatus(int id) const = 0;
    /// Cancels a scheduled notification or removes a displayed one; unknown ids do nothing.
    virtual void CancelNotification(int id) = 0;
    /// Removes every displayed notification (scheduled ones stay).
    virtual void CancelAllDisplayedNotifications() = 0;
    /// The notification the app was opened with, if any.
    virtual std::optional<ReceivedNotification> GetLastNotificationIntent() const = 0;

    /// Shows the notifications that came due; called every frame.
    virtual void Tick(double realSeconds) = 0;
};
