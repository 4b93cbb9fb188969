// The autoplay bot and the levels offered for a video: an upgrade, a companion or the button
// level whose "Free" button shows in its panel. The bot opens the panel, taps "Free" and closes
// the panel again, as a player does, when the level is worth the video's time
// (scenes/bot_videos.h): an upgrade or companion level worth more gold than the bot's play
// earns meanwhile, a button level that saves more pushes than the bot makes meanwhile. The
// level is paid by the video's reward, which the ads drop when the scene closed during the ad.
#pragma once

class BotFreeLevels {
public:
    /// Takes one free level that is worth its video, when one is offered; whether it asked for
    /// a video.
    static bool Take();
};
