/*
 * Keeps the on/off choice for each kind of reminder, driven by one table that ties a kind to its
 * store key, settings texts and Reminder. Of finds a row by position and KindOf searches it by
 * reminder; IsOn and Set both reach the store through Of.
 */
#include "liveops/notification_switches.h"

#include "liveops/game_notification_manager.h"
#include "platform/store/prefs.h"

#include <algorithm>

namespace {

using Kind = NotificationSwitches::Kind;

// Rows must stand in the order of Kind, because Of uses the enum value as index: Wheel is 3 and so
// the fourth row.
const std::array<NotificationSwitches::Entry, NotificationSwitches::kKindCount> kEntries{{
    {Kind::Income, "NOTIFICATION_SWITCH_INCOME", "notify_income", "settings_notify_income",
     "Full income reminder", Reminder::Income},
    {Kind::Mission, "NOTIFICATION_SWITCH_MISSION", "notify_missions", "settings_notify_missions",
     "New missions reminder", Reminder::Mission},
    {Kind::UnclaimedMission, "NOTIFICATION_SWITCH_UNCLAIMED_MISSION", "notify_unclaimed",
     "settings_notify_unclaimed", "Unclaimed rewards reminder", Reminder::UnclaimedMission},
    {Kind::Wheel, "NOTIFICATION_SWITCH_WHEEL", "notify_spin", "settings_notify_spin",
     "Free spin reminder", Reminder::Wheel},
    {Kind::FreeChest, "NOTIFICATION_SWITCH_FREE_CHEST", "notify_chest", "settings_notify_chest",
     "Free chest reminder", Reminder::FreeChest},
    {Kind::Daily, "NOTIFICATION_SWITCH_DAILY", "notify_daily", "settings_notify_daily",
     "Daily come-back reminders", std::nullopt},
}};

}  // namespace

const std::array<NotificationSwitches::Entry, NotificationSwitches::kKindCount>&
NotificationSwitches::All() {
    return kEntries;
}

const NotificationSwitches::Entry& NotificationSwitches::Of(Kind kind) {
    return kEntries[static_cast<size_t>(kind)];
}

NotificationSwitches::Kind NotificationSwitches::KindOf(Reminder reminder) {
    // The result is used unchecked, so every Reminder needs a row. The daily row holds no reminder
    // and therefore matches none.
    const auto found = std::find_if(kEntries.begin(), kEntries.end(),
                                    [reminder](const Entry& e) { return e.reminder == reminder; });
    return found->kind;
}

bool NotificationSwitches::IsOn(Kind kind) {
    return Prefs::GetIntIn(Of(kind).key, 0, 1, 1) == 1;
}

void NotificationSwitches::Set(Kind kind, bool on) {
    // The choice is stored even when no notification manager is active. Switching on schedules
    // nothing by itself.
    Prefs::SetInt(Of(kind).key, on ? 1 : 0);
    if (on) return;
    if (GameNotificationManager* notifications = GameNotificationManager::Active())
        notifications->CancelPending(kind);
}
