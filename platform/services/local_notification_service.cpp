/*
 * Keeps two lists of notifications, pending and displayed, and moves entries from the first to the
 * second as their fire time passes. The constructor loads the stored schedule and settles what
 * came due in the meantime; afterwards Tick does the moving. Every change to the lists is written
 * back to the store as a whole. Channels are not stored, so they must be registered in each run
 * before anything can be sent or displayed.
 */
#include "platform/services/local_notification_service.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/engine/clock.h"
#include "platform/log/log.h"
#include "platform/store/prefs.h"

namespace {

using nlohmann::json;

// The keys and the unit of fireTime must match FromJson, which reads the count back as
// milliseconds.
json ToJson(const ReceivedNotification& entry) {
    const Notification& n = entry.notification;
    return {{"id", entry.id},
            {"channel", entry.channelId},
            {"title", n.title},
            {"text", n.text},
            {"smallIcon", n.smallIcon},
            {"largeIcon", n.largeIcon},
            {"fireTime", n.fireTime.ToTimePoint().time_since_epoch().count()}};
}

// A missing key or a value of the wrong type throws a json exception, which Load treats as damage
// to the whole schedule.
ReceivedNotification FromJson(const json& entry) {
    ReceivedNotification result;
    result.id = entry.at("id").get<int>();
    result.channelId = entry.at("channel").get<std::string>();
    Notification& n = result.notification;
    n.title = entry.at("title").get<std::string>();
    n.text = entry.at("text").get<std::string>();
    n.smallIcon = entry.at("smallIcon").get<std::string>();
    n.largeIcon = entry.at("largeIcon").get<std::string>();
    n.fireTime = DateTime::FromTimePoint(
        DateTime::TimePoint(std::chrono::milliseconds(entry.at("fireTime").get<int64_t>())));
    return result;
}

bool HasId(const std::vector<ReceivedNotification>& list, int id) {
    return std::any_of(list.begin(), list.end(), [id](const auto& e) { return e.id == id; });
}

}  // namespace

LocalNotificationService::LocalNotificationService(NotificationSettings settings,
                                                   std::unique_ptr<DesktopNotifier> desktop)
    : settings(settings), desktop(std::move(desktop)) {
    Load();
    // What came due while the game was closed was shown by nobody: it counts as displayed, and
    // the latest of it as the notification the player opened the game with.
    DateTime now = Clock::UtcNow();
    // Pending entries move to the front and due ones behind them, each group in its old order. An
    // entry whose time equals now counts as due.
    auto due = std::stable_partition(scheduled.begin(), scheduled.end(),
                                     [&](const auto& e) { return e.notification.fireTime > now; });
    if (due == scheduled.end()) return;
    std::vector<ReceivedNotification> missed(due, scheduled.end());
    scheduled.erase(due, scheduled.end());
    std::stable_sort(missed.begin(), missed.end(), [](const auto& a, const auto& b) {
        return a.notification.fireTime < b.notification.fireTime;
    });
    // Display is not used for these: no channel is registered yet, so it would drop every one of
    // them.
    displayed.insert(displayed.end(), missed.begin(), missed.end());
    // The list cannot be empty here, and after the sort its last entry has the latest fire time;
    // among equal times the later scheduled one wins.
    openedWith = missed.back();
    Save();
}

void LocalNotificationService::Load() {
    std::string text = Prefs::GetString(kScheduleKey, "");
    if (text.empty()) return;
    // With exceptions turned off, malformed text gives a discarded value that is not an object, so
    // it falls through to the damage path below.
    json root = json::parse(text, nullptr, false);
    try {
        // An identifier at the integer limit would overflow on the next one: damage.
        constexpr int64_t kLast = std::numeric_limits<int>::max() - 1;
        // The number is read as 64 bits so that it can be compared with the limit before it is
        // narrowed to int.
        const int64_t storedNext = root.is_object() ? root.at("nextId").get<int64_t>() : 0;
        if (root.is_object() && storedNext <= kLast) {
            nextId = std::max(1, static_cast<int>(storedNext));
            for (const json& e : root.at("scheduled"))
                scheduled.push_back(FromJson(e));
            for (const json& e : root.at("displayed"))
                displayed.push_back(FromJson(e));
            for (const auto* list : {&scheduled, &displayed}) {
                // The next identifier is lifted above every stored one: a stored 3 with
                // identifiers 2 and 7 becomes 8. An identifier at or above the limit sets it to 0,
                // and 0 then sticks through the remaining entries as the sign of damage.
                for (const auto& e : *list)
                    nextId = nextId > 0 && e.id < kLast ? std::max(nextId, e.id + 1) : 0;
            }
            if (nextId > 0) return;
        }
    } catch (const json::exception&) {
    }
    Log::Error("Notifications: the stored schedule {} is damaged; starting with none",
               kScheduleKey);
    // An exception may have left the lists half filled, so both are emptied. The damaged text
    // stays in the store until the next Save replaces it.
    scheduled.clear();
    displayed.clear();
    nextId = 1;
}

void LocalNotificationService::Save() const {
    json root = {{"nextId", nextId}, {"scheduled", json::array()}, {"displayed", json::array()}};
    for (const auto& e : scheduled)
        root["scheduled"].push_back(ToJson(e));
    for (const auto& e : displayed)
        root["displayed"].push_back(ToJson(e));
    Prefs::SetString(kScheduleKey, root.dump());
}

void LocalNotificationService::RegisterNotificationChannel(const NotificationChannel& channel) {
    NotificationChannel registered = channel;
    // With notifications disabled each channel is registered as off, which is enough to make
    // SendNotification refuse and Display drop.
    if (!settings.enabled) registered.importance = Importance::None;
    channels[channel.id] = registered;
}

Importance LocalNotificationService::ChannelImportance(const std::string& channelId) const {
    auto it = channels.find(channelId);
    return it == channels.end() ? Importance::None : it->second.importance;
}

int LocalNotificationService::SendNotification(const Notification& notification,
                                               const std::string& channelId) {
    if (ChannelImportance(channelId) == Importance::None) {
        Log::Info("Notifications: channel '{}' is off or unknown; '{}' is not scheduled", channelId,
                  notification.title);
        // Identifiers start at 1, so 0 can stand for "not scheduled".
        return 0;
    }
    // The counter is advanced before Save, so the stored value is already past this identifier and
    // a restart does not hand it out again.
    int id = nextId++;
    scheduled.push_back({id, channelId, notification});
    Save();
    return id;
}

// An entry that was cancelled, dropped by Display or pushed out by the limit is in neither list
// and reads as Unknown.
NotificationStatus LocalNotificationService::CheckScheduleStatus(int id) const {
    if (HasId(scheduled, id)) return NotificationStatus::Scheduled;
    if (HasId(displayed, id)) return NotificationStatus::Delivered;
    return NotificationStatus::Unknown;
}

void LocalNotificationService::CancelNotification(int id) {
    auto matches = [id](const auto& e) { return e.id == id; };
    // The counts are added rather than joined with a logical or, which would skip the second list
    // after a match in the first.
    if (std::erase_if(scheduled, matches) + std::erase_if(displayed, matches) > 0) Save();
}

void LocalNotificationService::CancelAllDisplayedNotifications() {
    if (displayed.empty()) return;
    displayed.clear();
    Save();
}

void LocalNotificationService::Display(const ReceivedNotification& due) {
    const Notification& n = due.notification;
    // The channel is checked again because it may have been turned off since sending, or not
    // registered yet in this run. A dropped entry is gone, as Tick has already taken it off the
    // schedule.
    if (ChannelImportance(due.channelId) == Importance::None) {
        Log::Info("Notifications: '{}' dropped: channel '{}' is off", n.title, due.channelId);
        return;
    }
    displayed.push_back(due);
    // The 33rd entry pushes out the first, so the list never grows here beyond the limit.
    if (displayed.size() > kDisplayedLimit) displayed.erase(displayed.begin());
    if (desktop != nullptr && desktop->Show(n.title, n.text)) {
        Log::Info("Notifications: '{}' shown on the desktop", n.title);
    } else {
        Log::Info("Notifications: no desktop notification service; due now: '{}': {}", n.title,
                  n.text);
    }
    // The event is raised directly, after the entry joined the displayed list, so a listener that
    // asks for its status gets Delivered.
    OnNotificationReceived.Raise(due);
}

void LocalNotificationService::Tick(double) {
    // This stands before the early returns so that it runs on every Tick, even with nothing
    // scheduled.
    if (desktop != nullptr) desktop->Reap();
    if (scheduled.empty()) return;
    DateTime now = Clock::UtcNow();
    std::vector<ReceivedNotification> due;
    // Due entries leave the schedule before any is displayed, because a listener may send or
    // cancel notifications and so change the lists.
    std::erase_if(scheduled, [&](const ReceivedNotification& e) {
        if (e.notification.fireTime > now) return false;
        due.push_back(e);
        return true;
    });
    if (due.empty()) return;
    // After a long gap between ticks several entries can be due at once; they appear in order of
    // fire time, and ties keep their scheduled order.
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
        return a.notification.fireTime < b.notification.fireTime;
    });
    for (const ReceivedNotification& e : due)
        Display(e);
    // One write covers the whole batch, including dropped entries, which would otherwise return
    // from the store after a restart.
    Save();
}
