/*
 * Decides when the game's reminders are due and keeps their texts and identifiers, while a
 * NotificationManager does the scheduling on the device. A table of member pointers maps a
 * Reminder to its fields, so that loading, saving and translating share one code path for the five
 * kinds. Init fills the fields from the localization and the store. Later calls pass through
 * EnabledNotificator, which drops them while notifications are off, and times are turned into
 * universal time before they are handed on. Leaving the game scene triggers a batch of reminders
 * built from the offline, time and mission managers.
 */
#include "liveops/game_notification_manager.h"

#include <array>
#include <charconv>
#include <chrono>

#include "goals/mission_manager.h"
#include "monetisation/ads_manager.h"
#include "platform/engine/clock.h"
#include "platform/engine/hook.h"
#include "platform/engine/object.h"
#include "platform/engine/scene_manager.h"
#include "platform/localization/localization.h"
#include "platform/log/log.h"
#include "platform/store/prefs.h"
#include "time/offline_manager.h"
#include "time/time_manager.h"

using namespace std::chrono;

namespace {

using Field = std::string GameNotificationManager::*;

// One row per reminder, holding pointers to members rather than values, so a row must be combined
// with an instance, as in this->*fields.title.
struct ReminderFields {
    // Follows the common prefix in the store key. Changing a suffix would leave identifiers saved
    // under the old key unread.
    const char* keySuffix;
    Field titlePhrase;
    Field descriptionPhrase;
    Field title;
    Field description;
    Field identifier;
};

using GNM = GameNotificationManager;

// Indexed by Reminder.
const std::array<ReminderFields, 5> kReminders = {{
    {"_Mission", &GNM::missionTitlePhrase, &GNM::missionDescriptionPhrase, &GNM::missionTitle,
     &GNM::missionDescription, &GNM::missionIdentifier},
    {"_unclaimedMission", &GNM::unclaimedMissionTitlePhrase,
     &GNM::unclaimedMissionDescriptionPhrase, &GNM::unclaimedMissionTitle,
     &GNM::unclaimedMissionDescription, &GNM::unclaimedMissionIdentifier},
    {"_Wheel", &GNM::wheelTitlePhrase, &GNM::wheelDescriptionPhrase, &GNM::wheelTitle,
     &GNM::wheelDescription, &GNM::wheelIdentifier},
    {"_Income", &GNM::maxIncomeTitlePhrase, &GNM::maxIncomeDescriptionPhrase, &GNM::maxIncomeTitle,
     &GNM::maxIncomeDescription, &GNM::maxIncomeIdentifier},
    {"_FreeChest", &GNM::freeChestTitlePhrase, &GNM::freeChestDescriptionPhrase,
     &GNM::freeChestTitle, &GNM::freeChestDescription, &GNM::freeChestIdentifier},
}};

// The cast indexes without a bounds check, so Reminder's values must run from 0 to 4 in the order
// of the table.
const ReminderFields& FieldsOf(Reminder kind) {
    return kReminders[static_cast<size_t>(kind)];
}

// The service schedules in universal time. Time zones are whole minutes; rounding drops the
// milliseconds between the two clock readings.
DateTime LocalToUtc(const DateTime& local) {
    // The difference between the two readings is the zone's offset, give or take the moment
    // between them. At two hours ahead it may come out as 1:59:59.999, which rounds to 120
    // minutes, and a local 15:00 becomes 13:00.
    return local - round<minutes>(Clock::LocalNow() - Clock::UtcNow());
}

milliseconds TimeOfDay(const DateTime& countdown) {
    return hours(countdown.hour) + minutes(countdown.minute) + seconds(countdown.second) +
           milliseconds(countdown.millisecond);
}

// The stored identifier under `key`; "0" (none) when missing or damaged.
std::string LoadIdentifier(const std::string& key) {
    // The whole text must be a number that fits an int. "12a" stops at the letter, an empty text
    // has no digits and a too large number reports a range error; all three give "0". A valid text
    // is returned as it was stored, not reformatted.
    std::string text = Prefs::GetString(key, "0");
    int number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error == std::errc() && end == text.data() + text.size()) return text;
    Log::Error("Notifications: the stored identifier {} = \"{}\" is not a number; none pending",
               key, text);
    return "0";
}

}  // namespace

void GameNotificationManager::Awake() {
    // Only the instance that wins the registration takes the timer hook, so a duplicate does not
    // receive the timers' requests.
    if (Singleton<GameNotificationManager>::Register(this, SingletonPolicy::KeepFirst))
        Hook<ITimerNotifications>::Register(this);
}

void GameNotificationManager::OnDestroy() {
    Singleton<GameNotificationManager>::Unregister(this);
}

Routine GameNotificationManager::Init() {
    Log::Info("Init : Notifications");
    Object::DontDestroyOnLoad(gameObject());
    for (const ReminderFields& fields : kReminders) {
        this->*fields.title = Localization::Get(this->*fields.titlePhrase);
        this->*fields.description = Localization::Get(this->*fields.descriptionPhrase);
    }
    NotificationManager& device = Notificator();
    // Loaded before the device is started below, so that whatever asks for Identifier from then on
    // sees the stored values and not the initial "0".
    for (const ReminderFields& fields : kReminders) {
        this->*fields.identifier =
            LoadIdentifier(kIdentifierPrefix + std::string(fields.keySuffix));
    }
    device.RequestAccess();
    if (device.NotificationsEnabled()) device.Init();
    // Nothing here suspends; this statement is what makes the function a coroutine, so that the
    // boot can await it.
    co_return;
}

NotificationManager& GameNotificationManager::Notificator() {
    // The notificator is given a reference to this object. As this object also owns it, it does
    // not outlive what it refers to.
    if (!notificator) notificator = std::make_unique<NotificationManager>(*this);
    return *notificator;
}

// The setting is asked for on each call and not remembered, so a change applies from the next
// reminder on.
NotificationManager* GameNotificationManager::EnabledNotificator() {
    NotificationManager& device = Notificator();
    return device.NotificationsEnabled() ? &device : nullptr;
}

void GameNotificationManager::ScheduleWheelNotificator(int hours) {
    if (NotificationManager* device = EnabledNotificator())
        device->ScheduleWheelNotification(hours);
}

void GameNotificationManager::ScheduleFreeChestNotification(DateTime time) {
    if (NotificationManager* device = EnabledNotificator()) {
        device->ScheduleFreeChestNotification(LocalToUtc(time));
    }
}

void GameNotificationManager::ScheduleMissionNotificator(DateTime dailyCountdown) {
    if (NotificationManager* device = EnabledNotificator()) {
        // The countdown is a length of time and not a moment, so it is added to the universal
        // clock and needs no zone conversion. With 04:00 left at 20:00 the device gets 00:00 of
        // the next day, the reset itself; the two-hour delay is not added here.
        device->ScheduleMissionNotification(Clock::UtcNow() + TimeOfDay(dailyCountdown));
    }
}

void GameNotificationManager::ScheduleUnclaimedMissionsNotificator(int count) {
    if (count <= 0) return;
    if (NotificationManager* device = EnabledNotificator()) {
        device->ScheduleUnclaimedMissionsNotificator();
    }
}

void GameNotificationManager::ScheduleIncomeNotificator(DateTime time) {
    if (NotificationManager* device = EnabledNotificator()) {
        device->ScheduleIncomeNotification(LocalToUtc(time));
    }
}

void GameNotificationManager::ScheduleDailyNotification() {
    if (NotificationManager* device = EnabledNotificator()) device->ScheduleDailyNotification();
}

// Returning to the game also arrives here, with `pause` false, and schedules nothing.
void GameNotificationManager::OnApplicationPause(bool pause) {
    if (SceneManager::ActiveSceneIndex() != kGameSceneIndex) return;
    // Leaving for an ad is not leaving the game.
    if (pause && !AdsManager::WatchingAd) ScheduleLeavingReminders();
}

void GameNotificationManager::OnApplicationQuit() {
    if (SceneManager::ActiveSceneIndex() != kGameSceneIndex) return;
    ScheduleLeavingReminders();
}

// The three sources are independent: if one manager is absent, its reminder is left out and the
// others are still scheduled.
void GameNotificationManager::ScheduleLeavingReminders() {
    // Instance() would create an offline manager; only an existing one has a moment to offer.
    if (OfflineManager* offline = Singleton<OfflineManager>::Get()) {
        ScheduleIncomeNotificator(offline->GetTimeToMaxIncome());
    }
    if (TimeManager* time = TimeManager::Instance()) ScheduleMissionNotificator(time->DailyTimer());
    if (MissionManager* missions = MissionManager::Active()) {
        ScheduleUnclaimedMissionsNotificator(missions->GetUnclaimedMissionsCount());
    }
}

std::string GameNotificationManager::IdentifierKey(Reminder kind) {
    return kIdentifierPrefix + std::string(FieldsOf(kind).keySuffix);
}

const std::string& GameNotificationManager::Identifier(Reminder kind) const {
    return this->*FieldsOf(kind).identifier;
}

void GameNotificationManager::SaveIdentifier(Reminder kind, int identifier) {
    // The store is written first because the text is then moved into the field and can no longer
    // be used.
    std::string text = std::to_string(identifier);
    Prefs::SetString(IdentifierKey(kind), text);
    this->*FieldsOf(kind).identifier = std::move(text);
}

void GameNotificationManager::AddDailyIdentifier(int identifier) {
    std::string text = std::to_string(identifier);
    // The index is the list's size before the push, so with two identifiers held the third goes
    // under "NOTIFICATION_IDENTIFIER_PREFIX2". The reminder suffixes begin with an underscore,
    // which keeps these keys apart from theirs.
    Prefs::SetString(kIdentifierPrefix + std::to_string(dailyIdentifiers.size()), text);
    dailyIdentifiers.push_back(std::move(text));
}

void GameNotificationManager::CancelPending(NotificationSwitches::Kind kind) {
    // A switch kind with no reminder of its own stands for the daily reminders, which are handled
    // below.
    if (const std::optional<Reminder> reminder = NotificationSwitches::Of(kind).reminder) {
        Notificator().Cancel(*reminder);
        return;
    }
    Notificator().CancelDaily();
    // The list's length tells which keys exist, so they must be deleted before the list is
    // cleared: three entries mean the indexes 0, 1 and 2.
    for (size_t i = 0; i < dailyIdentifiers.size(); ++i)
        Prefs::DeleteKey(kIdentifierPrefix + std::to_string(i));
    dailyIdentifiers.clear();
}

const std::string& GameNotificationManager::Title(Reminder kind) {
    const ReminderFields& fields = FieldsOf(kind);
    std::string& title = this->*fields.title;
    // "null" is the text that marks a title as not yet looked up. Init normally replaces it; this
    // covers a call that comes earlier. The result is kept in the field, and the caller gets a
    // reference to that field, not a copy.
    if (title == "null") title = Localization::Get(this->*fields.titlePhrase);
    return title;
}

const std::string& GameNotificationManager::Description(Reminder kind) {
    const ReminderFields& fields = FieldsOf(kind);
    std::string& description = this->*fields.description;
    // The same fallback as for the title, on the description's own field and phrase.
    if (description == "null") description = Localization::Get(this->*fields.descriptionPhrase);
    return description;
}
