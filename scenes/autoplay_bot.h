// A bot that plays the game like a steady player, for headless runs and benchmarks: it taps the
// push button with one finger, sweeps the landed coins with another (drags across the rows
// where they lie), buys the cheapest affordable upgrade or companion level a few times a
// minute through the panels' own buy functions, claims or closes whatever covers the table, and
// enters the next world as soon as it opens. Everything goes through scripted fingers and the
// game's own calls; it waits while a scene loads or an ad plays.
//
// The bot belongs to one world (a World service) and carries on across scene loads.
#pragma once

#include "scenes/bot_boosts.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <nlohmann/json.hpp>

#include <chrono>
#include <vector>

class BigNumber;
class CompanionUI;
class GameEventsManager;
class UpgradeUI;
class World;

class AutoplayBot {
public:
    /// The bot's fingers.
    static constexpr int kTapFinger = 11;
    static constexpr int kSweepFinger = 12;

    /// Seconds of game time between two taps of the button.
    float tapInterval = 0.5f;
    /// Seconds between two looks at the shop (upgrades and companions).
    float shopInterval = 2.0f;
    /// Levels bought at most per look.
    int buysPerLook = 3;
    /// Speed of a sweep across the table (world units per second).
    float sweepSpeed = 14.0f;
    /// Seconds a window may cover the table before the bot deals with it.
    float coverPatience = 1.0f;

    /// Starts the bot in `world`: from its next frame on it plays whenever the game scene is
    /// up, and its keys join the run summary. A second call changes nothing.
    static AutoplayBot& Attach(World& world);
    /// The running world's bot, or nullptr.
    static AutoplayBot* Current();
    /// Adds the bot's keys to `summary`: "pushes", "coins_looted", "balance" (display text),
    /// "button_level", "upgrades" and "companions" (name to level), "worlds_visited" (world
    /// indices in the order entered) with "worlds_entered_at" (the game seconds at which each
    /// was entered), "fps" (frames per wall second since it started), "boosts" (boost type to
    /// number started) and "double_value_seconds" (game seconds with the 2x value running). Does
    /// nothing while no bot runs.
    static void WriteSummary(nlohmann::json& summary);

    /// Pushes of the button (the bot's, the pusher's, everyone's) since the bot started.
    long long Pushes() const { return pushes; }
    /// Coins looted (by the bot's sweeps, the collector, anyone).
    long long CoinsLooted() const { return coinsLooted; }
    /// Levels the bot bought.
    int UpgradesBought() const { return upgradesBought; }
    int CompanionLevelsBought() const { return companionLevelsBought; }
    const std::vector<int>& WorldsVisited() const { return worldsVisited; }
    /// Game seconds at which each of WorldsVisited was entered.
    const std::vector<double>& WorldsEnteredAt() const { return worldsEnteredAt; }

private:
    friend class World;
    AutoplayBot() = default;

    /// One frame of play.
    void Tick();
    /// Follows a new game scene: its event hub and its world.
    void Follow(GameEventsManager* hub);
    void OnButtonPressed();
    void OnAmountReceived(const BigNumber& amount);
    void TapButton();
    void Sweep();
    void Shop();
    /// Buys the cheapest affordable level of an upgrade or a companion; false when none.
    bool BuyCheapest();
    /// Claims a reward window, or closes whatever else covers the table.
    void Uncover();
    void EnterNextWorld();
    /// The screen pixel of a world point, through the main camera.
    static glm::vec2 ScreenPoint(glm::vec3 world);

    /// The hub of the game scene being played (nullptr between scenes), and every hub followed.
    GameEventsManager* followedHub = nullptr;
    std::vector<GameEventsManager*> followed;
    /// Scratch lists, kept to spare allocations: landed coins (x, z) and the panels' rows.
    std::vector<glm::vec2> landed;
    std::vector<UpgradeUI*> upgradeRows;
    std::vector<CompanionUI*> companionRows;
    unsigned sweeps = 0;
    double sceneStart = 0.0;
    double nextTap = 0.0;
    double nextShop = 0.0;
    double sweepEnds = 0.0;
    double coveredSince = -1.0;
    bool leaving = false;
    long long pushes = 0;
    long long coinsLooted = 0;
    int upgradesBought = 0;
    int companionLevelsBought = 0;
    std::vector<int> worldsVisited;
    std::vector<double> worldsEnteredAt;
    /// Takes the boost offers and keeps the 2x value stacked.
    BotBoosts boosts;
    int startFrame = 0;
    std::chrono::steady_clock::time_point wallStart;
};
