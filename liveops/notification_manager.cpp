/*
 * Turns reminder requests into notifications at the platform service and remembers them by
 * identifier. The five single reminders all pass through Schedule, which checks the player's
 * switch, cancels the one still pending, sends the new one and hands its identifier to the owner.
 * The daily series has its own path and adds seven identifiers to the owner's list instead.
 * Cancelling works from those stored identifiers, where 0 stands for none. Sending names the
 * channel by its id, so RequestAccess has to register it first.
 */
#include "liveops/notification_manager.h"

#include "liveops/notification_switches.h"

#include <array>
#include <charconv>
#include <chrono>

#include "liveops/game_notification_manager.h"
#include "platform/engine/clock.h"
#include "platform/log/log.h"
#include "platform/services/services.h"

using namespace std::chrono;

namespace {

struct ReminderStyle {
    const char* logLine;
    const char* largeIcon;
};

// Indexed by Reminder.
const std::array<ReminderStyle, 5> kStyles = {{
    {"Initialized Android Mission Notification", NotificationManager::kMissionIcon},
    {"Initialized Android Unclaimed Mission Notification", NotificationManager::kMissionIcon},
    {"Initialized Android Wheel Notification", NotificationManager::kWheelIcon},
    {"Initialized Android Income Notification", NotificationManager::kEarningsIcon},
    {"Initialized Android Free Chest Notification", NotificationManager::kEarningsIcon},
}};

struct DailyText {
    const char* title;
    const char* text;
};

// One a day for the next seven days.
const std::array<DailyText, 7> kDailyTexts = {{
    {"Are you ready?", "🎮🎯🧩🎲"},
    {"👇 👇 👇", "PUSH PUSH PUSH"},
    {"New coins are here!", "Get it 💰"},
    {"Come back!", "Oh Oh Oh!🙏🏼🙏🏼🙏🏼"},
    {"PLAY ALL TIME", "🎮🎯🧩🎲"},
    {"Hey!", "Easy🧠💪🏼🧠"},
    {"Don't stop!", "Need more coins 💰💰"},
}};

// An identifier as a number; 0 (none) for anything else (the store's are checked at load).
int IdentifierNumber(const std::string& text) {
    int number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // Parsing has to use up the whole text: "42" gives 42, while "42x" stops at the x without an
    // error and is turned into 0 by the end check. Empty or overflowing text reports an error and
    // gives 0 too.
    return error == std::errc() && end == text.data() + text.size() ? number : 0;
}

}  // namespace

NotificationManager::~NotificationManager() {
    // Only the service this listens to may still call back; a replaced one is gone already.
    if (listening == nullptr) return;
    NotificationService& current = Services::Notifications();
    // The stored pointer is only compared, never dereferenced, because the service it points to
    // may no longer exist.
    if (listening == &current) {
        current.OnNotificationReceived.Unsubscribe(this,
                                                   &NotificationManager::NotificationReceived);
    }
}

void NotificationManager::RequestAccess() {
    Services::Notifications().RegisterNotificationChannel(defaultChannel);
}

bool NotificationManager::NotificationsEnabled() const {
    return Services::Notifications().ChannelImportance(defaultChannel.id) != Importance::None;
}

void NotificationManager::Init() {
    NotificationService& service = Services::Notifications();
    service.CancelAllDisplayedNotifications();
    // The stored identifiers are not reset here. A later Schedule may therefore read one that is
    // already cancelled, which its status check allows for.
    for (Reminder kind : {Reminder::Income, Reminder::Mission, Reminder::UnclaimedMission}) {
        int identifier = IdentifierNumber(owner.Identifier(kind));
        if (identifier != 0) service.CancelNotification(identifier);
    }
    // Init may run more than once: the same service is not subscribed to twice, while a replaced
    // service gets a subscription of its own.
    if (listening != &service) {
        service.OnNotificationReceived.Subscribe(this, &NotificationManager::NotificationReceived);
        listening = &service;
    }
    if (std::optional<ReceivedNotification> opened = service.GetLastNotificationIntent()) {
        Log::Info("App was opened with " + opened->notification.title + " notification!");
    }
}

void NotificationManager::NotificationReceived(const ReceivedNotification& received) {
    Log::Info(
        "Notification Received : {}\n\n Notification received: \n .Title: {}\n .Body: {}"
        "\n .Channel: {}",
        received.id, received.notification.title, received.notification.text, received.channelId);
}

void NotificationManager::Schedule(Reminder kind, DateTime fireTime) {
    // Leaving here touches neither the stored identifier nor a pending notification. Cancelling on
    // switch-off is the work of NotificationSwitches::Set.
    if (!NotificationSwitches::IsOn(NotificationSwitches::KindOf(kind))) {
        Log::Info("Notifications: {} switched off; not scheduled",
                  NotificationSwitches::Of(NotificationSwitches::KindOf(kind)).caption);
        return;
    }
    NotificationService& service = Services::Notifications();
    int previous = IdentifierNumber(owner.Identifier(kind));
    // Only a notification still waiting for its time is cancelled; for one in any other state, the
    // identifier is simply overwritten below.
    if (previous != 0 && service.CheckScheduleStatus(previous) == NotificationStatus::Scheduled) {
        service.CancelNotification(previous);
    }
    // The enum value is the row number: Wheel is 2 and takes the third row, with the wheel icon.
    // The index is unchecked, so a new Reminder needs a row at the same position.
    const ReminderStyle& style = kStyles[static_cast<size_t>(kind)];
    Log::Info(style.logLine);
    Notification notification{owner.Title(kind), owner.Description(kind), kSmallIcon,
                              style.largeIcon, fireTime};
    // The new identifier must be saved, since Cancel, Init and the next Schedule can reach this
    // notification only through it.
    owner.SaveIdentifier(kind, service.SendNotification(notification, defaultChannel.id));
}

void NotificationManager::Cancel(Reminder kind) {
    const int identifier = IdentifierNumber(owner.Identifier(kind));
    if (identifier != 0) Services::Notifications().CancelNotification(identifier);
    owner.SaveIdentifier(kind, 0);
}

// The owner's list is read but not emptied, and entries that are not a number are passed over.
void NotificationManager::CancelDaily() {
    for (const std::string& identifier : owner.dailyIdentifiers) {
        const int number = IdentifierNumber(identifier);
        if (number != 0) Services::Notifications().CancelNotification(number);
    }
}

void NotificationManager::ScheduleMissionNotification(DateTime nextDailyReset) {
    Schedule(Reminder::Mission, nextDailyReset + hours(2));
}

void NotificationManager::ScheduleUnclaimedMissionsNotificator() {
    Schedule(Reminder::UnclaimedMission, Clock::UtcNow() + hours(4));
}

void NotificationManager::ScheduleWheelNotification(int hoursFromNow) {
    Schedule(Reminder::Wheel, Clock::UtcNow() + hours(hoursFromNow));
}

// Unlike Schedule, this replaces nothing: another call adds seven more notifications, so a caller
// wanting a single series runs CancelDaily first.
void NotificationManager::ScheduleDailyNotification() {
    if (!NotificationSwitches::IsOn(NotificationSwitches::Kind::Daily)) {
        Log::Info("Notifications: {} switched off; not scheduled",
                  NotificationSwitches::Of(NotificationSwitches::Kind::Daily).caption);
        return;
    }
    Log::Info("Initialized Android Daily Notifications");
    NotificationService& service = Services::Notifications();
    // The time is read once so that all seven share it. Called on a Monday at 18:00, day 0 fires
    // on Tuesday at 18:00 and day 6 on the following Monday at 18:00.
    DateTime now = Clock::UtcNow();
    for (size_t day = 0; day < kDailyTexts.size(); ++day) {
        Notification notification{kDailyTexts[day].title, kDailyTexts[day].text, kSmallIcon,
                                  kEarningsIcon, now + days(static_cast<int>(day) + 1)};
        owner.AddDailyIdentifier(service.SendNotification(notification, defaultChannel.id));
    }
}

void NotificationManager::ScheduleIncomeNotification(DateTime time) {
    Schedule(Reminder::Income, time);
}

void NotificationManager::ScheduleFreeChestNotification(DateTime time) {
    Schedule(Reminder::FreeChest, time);
}
