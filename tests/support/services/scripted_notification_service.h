// Local notifications kept in memory: channels can be switched off by the test, due
// notifications are received on Tick (by Clock::UtcNow, which tests move), and the notification
// the app was opened with is whatever the test sets.
#pragma once

#include <map>
#include <vector>

#include "platform/services/notification_service.h"

class ScriptedNotificationService : public NotificationService {
public:
    /// Every channel reads as switched off (the player disabled notifications).
    bool channelsOff = false;
    std::optional<ReceivedNotification> openedWith;

    std::vector<ReceivedNotification> scheduled;
    std::vector<ReceivedNotification> displayed;
    std::vector<int> cancelled;
    int clearDisplayedCalls = 0;

    void RegisterNotificationChannel(const NotificationChannel& channel) override {
        channels[channel.id] = channel;
    }
    Importance ChannelImportance(const std::string& channelId) const override;
    int SendNotification(const Notification& notification, const std::string& channelId) override;
    NotificationStatus CheckScheduleStatus(int id) const override;
    void CancelNotification(int id) override;
    void CancelAllDisplayedNotifications() override {
        ++clearDisplayedCalls;
        displayed.clear();
    }
    std::optional<ReceivedNotification> GetLastNotificationIntent() const override {
        return openedWith;
    }
    void Tick(double realSeconds) override;

private:
    std::map<std::string, NotificationChannel> channels;
    int nextId = 1;
};
