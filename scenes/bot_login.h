// The autoplay bot and the daily gifts: it claims the login calendar's gift as soon as the
// calendar shows one it can take, and takes today's free gifts one after another by watching
// their videos, as a player would through the windows. The run summary gets
// "login_days_claimed" and "free_gifts_claimed".
#pragma once

#include <nlohmann/json_fwd.hpp>

class GameEventsManager;

class BotLogin {
public:
    /// Seconds of game time between two looks at the free gifts.
    static constexpr double kGiftInterval = 3.0;
    /// Seconds of play in a scene before the first free gift: their videos would otherwise
    /// take the first minutes of every run.
    static constexpr double kGiftSettleSeconds = 180.0;

    /// Counts the claims raised on `hub` (once per hub).
    static void Follow(GameEventsManager* hub);
    /// Claims the open calendar's gift (or closes the calendar when nothing is due), and takes
    /// the next free gift when one is ready in a scene begun at `sceneStart`; true when it
    /// pressed something.
    static bool Play(double now, double sceneStart);
    static void WriteSummary(nlohmann::json& summary);

    int loginDaysClaimed = 0;
    int freeGiftsClaimed = 0;
    double nextGift = 0.0;
};
