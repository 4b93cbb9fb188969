// The autoplay bot and the optional videos. A video covers the game for its whole length: the
// bot's pushes and sweeps stop and nothing drops from the pipe meanwhile. So the bot watches one
// the way a player who keeps count does: only when what it pays beats what the bot's own play
// brings in over the video's length. It keeps the gold it looted and the pushes made over the
// last minute of play (time under an ad left out) and weighs each offer against them.
//
// The run summary gets "videos_watched" (offer kind to videos the bot chose to watch) and
// "ad_seconds" (game seconds during which an ad covered the game, the game's own ads included).
#pragma once

#include "core/big_number.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <map>
#include <string>

class BotVideos {
public:
    /// How many times over a video's payout must cover the play it costs.
    static constexpr double kMargin = 10.0;
    /// Seconds of play the income is averaged over.
    static constexpr int kWindowSeconds = 60;

    /// Whether a video paying `payout` (raw gold, before any doubling) is worth the gold the
    /// bot's play would bring in while it plays.
    static bool WorthGold(const BigNumber& payout);
    /// Whether a video that saves `presses` pushes of the button is worth the pushes the bot
    /// would make while it plays.
    static bool WorthPresses(double presses);
    /// The bot tapped for a video of `kind`: counts it when the video started.
    static void Watching(const std::string& kind);

    /// Raw gold looted per second of play over the last kWindowSeconds.
    static BigNumber GoldPerSecond();
    /// Pushes of the button per second of play over the last kWindowSeconds.
    static double PushesPerSecond();
    /// Game seconds a rewarded video covers the game (its length and its load).
    static double VideoSeconds();

    /// Every frame of the game scene, before the bot plays: `watchingAd` whether an ad covers
    /// the game this frame, `deltaSeconds` the frame's game time.
    static void Tick(double deltaSeconds, bool watchingAd);
    /// A coin worth `amount` was looted / the button was pushed.
    static void OnLooted(const BigNumber& amount);
    static void OnPushed();
    /// Adds "videos_watched" and "ad_seconds".
    static void WriteSummary(nlohmann::json& summary);

private:
    /// One second of play: the gold looted and the pushes made in it.
    struct Second {
        BigNumber gold;
        int pushes = 0;
    };
    std::array<Second, kWindowSeconds> seconds{};
    /// The slot of the second being filled, how far into it play is, and seconds of play so far.
    size_t current = 0;
    double intoSecond = 0.0;
    double played = 0.0;
    double adSeconds = 0.0;
    std::map<std::string, int> watched;
};
