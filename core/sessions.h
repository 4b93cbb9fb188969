// The player's sessions as the store keeps them: how many there were and when the last one
// ended. The time manager (which derives from this) counts and dates them; the first-session
// rules of the windows and the rewards read them.
#pragma once

#include "platform/store/prefs.h"

#include <limits>
#include <string_view>

struct Sessions {
    static constexpr std::string_view SESSION_COUNT = "SESSION_COUNT";
    /// The last logout (despite its name), also written at each daily reset.
    static constexpr std::string_view LAST_LOGIN_DATE = "LAST_LOGIN_DATE";

    /// The stored session count, 1 when absent.
    static int SessionNumber() {
        return Prefs::GetIntIn(SESSION_COUNT, 1, std::numeric_limits<int>::max(), 1);
    }
    static bool IsFirstLogin() { return SessionNumber() == 1; }
};
