// The autoplay bot and the collection: it taps the figurines that drop on the table, as a
// player would, and counts the pieces that joined the collection by kind (tapped or taken by
// themselves) for the run summary's "collectibles".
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
    /// Starts counting a game scene's pieces (once per hub).
    static void Follow(GameEventsManager* hub);
    /// Adds "collectibles" (kind name to pieces taken in the run).
    static void WriteSummary(nlohmann::json& summary);

    std::map<std::string, int> collected;

private:
    void OnCollectibleLooted(ICollectible* collectible);

    double nextTap = 0.0;
    std::vector<Collectible*> found;
    std::vector<GameEventsManager*> followed;
};
