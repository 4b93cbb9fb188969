// The autoplay bot and the play-area events: it taps a diamond or a special chest once it can
// be opened, and the flying chest once per flight and the tap-tap runner until his reward is
// thrown when their video pays enough (scenes/bot_videos.h). It counts the pickups paid out and the
// runners' acts for the run summary.
#pragma once

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

class FlyingChest;
class GameEventsManager;
class PopUpReward;
class TapTapReward;

class BotPickups {
public:
    /// The bot's finger on the pickups.
    static constexpr int kFinger = 14;
    /// Seconds between two taps on pickups.
    static constexpr double kTapInterval = 0.2;
    /// Seconds after which a flying chest that paid nothing is tapped again.
    static constexpr double kRetrySeconds = 5.0;

    BotPickups();
    ~BotPickups();
    BotPickups(const BotPickups&) = delete;
    BotPickups& operator=(const BotPickups&) = delete;

    /// Taps the screen where the camera sees `point` with the bot's finger, unless a window is
    /// in the way there or it is off the screen; whether it tapped.
    static bool TapAt(glm::vec3 point);
    /// Taps one pickup in view when one is due; true when it tapped.
    static bool TapPickup(double now);
    /// Starts counting a game scene's diamonds and chests (once per hub).
    static void Follow(GameEventsManager* hub);
    /// Adds "pickups" ({"diamond", "special_chest", "flying_chest", "tap_tap"}: how many paid out)
    /// and "runners" ({"bomber", "dynamite", "hammer", "mole"}: how many acted).
    static void WriteSummary(nlohmann::json& summary);

    int diamonds = 0;
    int specialChests = 0;
    int flyingChests = 0;
    int tapTaps = 0;
    std::map<std::string, int> runnersActed;

private:
    bool TapOne(double now);
    void OnDiamondCollected() { ++diamonds; }
    void OnChestCollected() { ++specialChests; }

    double nextTap = 0.0;
    /// The flying chest and the runner whose video was last asked for (compared, never
    /// followed: they may be gone), and when.
    const FlyingChest* askedChest = nullptr;
    const TapTapReward* askedRunner = nullptr;
    double askedAt = 0.0;
    std::vector<PopUpReward*> popUps;
    std::vector<FlyingChest*> chests;
    std::vector<TapTapReward*> runners;
    std::vector<GameEventsManager*> followed;
};
