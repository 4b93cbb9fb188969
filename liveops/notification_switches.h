// The player's switch for each kind of reminder the game schedules (the full offline income, new
// missions, missions waiting to be claimed, the free spin, the free chest, and the daily
// come-back series). A kind switched off is never scheduled; switching it off cancels the one
// pending. Kept in the store, on unless switched off.
#pragma once

#include "liveops/notification_manager.h"

#include <array>
#include <optional>
#include <string_view>

class NotificationSwitches {
public:
    enum class Kind { Income, Mission, UnclaimedMission, Wheel, FreeChest, Daily };
    static constexpr int kKindCount = 6;

    struct Entry {
        Kind kind;
        /// Stored as 1 (on, the default) or 0 (off).
        std::string_view key;
        /// The settings row: its name and its caption's phrase (and the English fallback).
        std::string_view row;
        std::string_view phrase;
        std::string_view caption;
        /// The reminder of this kind (none for the daily series, which has no single one).
        std::optional<Reminder> reminder;
    };
    static const std::array<Entry, kKindCount>& All();
    static const Entry& Of(Kind kind);
    static Kind KindOf(Reminder reminder);

    static bool IsOn(Kind kind);
    /// Stores the switch; off, the pending reminders of the kind are cancelled.
    static void Set(Kind kind, bool on);
};
