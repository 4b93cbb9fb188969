// The autoplay bot's hand for the rewards: once it has played a little in a scene, it takes a
// boost offer as soon as it shows when the boost pays more than the bot's own play earns over
// the ad's length (scenes/bot_videos.h), and one 2x value ad whenever that timer has run out,
// watching the local ad each time and closing the 2x value window again. It counts the boosts that
// started, by type, and the game seconds during which looted coins counted twice.
#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <string>

class BoostManager;

class BotBoosts {
public:
    /// Seconds of game time between two looks at the offers and the timer.
    double lookInterval = 0.5;
    /// Seconds of play in a fresh scene before the first look.
    double settleSeconds = 8.0;

    /// A game scene has started: its boost manager is followed.
    void NewScene();
    /// Every frame of the game scene: counts the time the 2x value runs.
    void Tick(float deltaTime);
    /// Whether a look is due: lookInterval after the last, once the scene (begun at
    /// `sceneStart`) has been played settleSeconds.
    bool Due(double now, double sceneStart) const;
    /// A look, while no ad covers the game: takes a shown offer, or deals with the 2x value
    /// (opens its window, watches its ad, closes it). While something else `covered` the
    /// table, it waits.
    void Look(double now, bool covered);
    /// Adds "boosts" (type name to number started) and "double_value_seconds".
    void WriteSummary(nlohmann::json& summary) const;

private:
    void Follow(BoostManager* boosts);
    bool TakeOffer();
    void TakeDoubleValue();

    BoostManager* followed = nullptr;
    std::map<std::string, int> boostsStarted;
    double doubleValueSeconds = 0.0;
    double nextLook = 0.0;
    /// The 2x value window's ad was asked for since the window last opened.
    bool adWatched = false;
};
