/*
 * Plays the notification service for tests, with no operating system behind it. Sending puts an
 * entry in the scheduled list under a new id, Tick moves the entries whose time has come to the
 * displayed list and raises the received event, and cancelling takes an entry out of both lists.
 * The status of an id follows from the list that holds it.
 */
#include "support/services/scripted_notification_service.h"

#include <algorithm>

#include "platform/engine/clock.h"

Importance ScriptedNotificationService::ChannelImportance(const std::string& channelId) const {
    auto it = channels.find(channelId);
    return channelsOff || it == channels.end() ? Importance::None : it->second.importance;
}

int ScriptedNotificationService::SendNotification(const Notification& notification,
                                                  const std::string& channelId) {
    // Ids start at 1, so 0 can only mean refused; an unregistered channel refuses like one
    // switched off.
    if (ChannelImportance(channelId) == Importance::None) return 0;
    scheduled.push_back({nextId, channelId, notification});
    return nextId++;
}

NotificationStatus ScriptedNotificationService::CheckScheduleStatus(int id) const {
    auto has = [id](const auto& list) {
        return std::any_of(list.begin(), list.end(), [id](const auto& e) { return e.id == id; });
    };
    if (has(scheduled)) return NotificationStatus::Scheduled;
    if (has(displayed)) return NotificationStatus::Delivered;
    return NotificationStatus::Unknown;
}

void ScriptedNotificationService::CancelNotification(int id) {
    cancelled.push_back(id);
    auto matches = [id](const auto& e) { return e.id == id; };
    std::erase_if(scheduled, matches);
    std::erase_if(displayed, matches);
}

void ScriptedNotificationService::Tick(double) {
    DateTime now = Clock::UtcNow();
    std::vector<ReceivedNotification> due;
    std::erase_if(scheduled, [&](const ReceivedNotification& e) {
        if (e.notification.fireTime > now) return false;
        due.push_back(e);
        return true;
    });
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
        return a.notification.fireTime < b.notification.fireTime;
    });
    // The due entries have already left the scheduled list, so a handler that sends another
    // notification does not disturb this loop.
    for (const ReceivedNotification& e : due) {
        displayed.push_back(e);
        OnNotificationReceived.Raise(e);
    }
}
