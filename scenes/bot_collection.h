// The autoplay bot and the collection and the prize wheel: it taps the figurines that drop on the
// table, as a player would, and counts the pieces that joined the collection by kind (tapped or
// taken by themselves) for the run summary's "collectibles"; holding a key, it opens the wheel,
// presses spin and closes the wheel (which turns and pays on without it), and counts the "spins"
// paid.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <string>
#include <vector>

class Collectible;
class GameEventsManager;
class ICollectible;

class BotCollection {
public:
    /// Seconds between two taps on figurines.
    static constexpr double kTapInterval = 0.25;

    /// Taps one figurine lying on the table when a tap is due; true when it tapped.
    static bool TapCollectible(double now);
    /// Opens the wheel, spins it and closes it again when the bot holds a key (the wheel turns
    /// and pays on its own); whether it spun.
    static bool SpinWheel();
    /// Starts counting a game scene's pieces (once per hub).
    static void Follow(GameEventsManager* hub);
    /// Adds "collectibles" (kind name to pieces taken in the run) and "spins" (prizes paid).
    static void WriteSummary(nlohmann::json& summary);

    BotCollection();
    ~BotCollection();
    BotCollection(const BotCollection&) = delete;
    BotCollection& operator=(const BotCollection&) = delete;

    std::map<std::string, int> collected;
    int spins = 0;

private:
    void OnCollectibleLooted(ICollectible* collectible);
    void OnSpinPaid(int segment);

    double nextTap = 0.0;
    std::vector<Collectible*> found;
    std::vector<GameEventsManager*> followed;
};
