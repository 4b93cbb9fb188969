// Local notifications on this machine. The schedule (pending and displayed notifications and the
// next identifier) is kept in the store as one JSON text, so it survives a restart; due
// notifications are shown on the desktop when a notification program is present, else in the log.
// A notification that came due while the game was closed counts as the one it was opened with.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/services/desktop_notifier.h"
#include "platform/services/notification_service.h"
#include "platform/services/service_settings.h"

class LocalNotificationService : public NotificationService {
public:
    static constexpr const char* kScheduleKey = "NOTIFICATION_SCHEDULE";
    /// Displayed notifications remembered at most (the oldest are forgotten first).
    static constexpr std::size_t kDisplayedLimit = 32;

    /// Loads the schedule from the store. `desktop` may be null (no desktop notifications).
    LocalNotificationService(NotificationSettings settings,
                             std::unique_ptr<DesktopNotifier> desktop);

    void RegisterNotificationChannel(const NotificationChannel& channel) override;
    Importance ChannelImportance(const std::string& channelId) const override;
    int SendNotification(const Notification& notification, const std::string& channelId) override;
    NotificationStatus CheckScheduleStatus(int id) const override;
    void CancelNotification(int id) override;
    void CancelAllDisplayedNotifications() override;
    std::optional<ReceivedNotification> GetLastNotificationIntent() const override {
        return openedWith;
    }
    void Tick(double realSeconds) override;

private:
    void Load();
    void Save() const;
    void Display(const ReceivedNotification& due);

    NotificationSettings settings;
    std::unique_ptr<DesktopNotifier> desktop;
    std::map<std::string, NotificationChannel> channels;
    std::vector<ReceivedNotification> scheduled;
    std::vector<ReceivedNotification> displayed;
    int nextId = 1;
    std::optional<ReceivedNotification> openedWith;
};
