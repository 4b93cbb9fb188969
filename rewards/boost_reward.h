// One boost of the offers beside the table, as the designers make it (data/boosts.json): what it
// does, whether it runs for a time, its strength and its picture on the offer button.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

/// What a boost does once taken.
enum class BoostType {
    /// A hand sweeps the table and loots for a time.
    AutoCollect,
    /// A number of special chests drop from the pipe.
    GetChests,
    /// The button is pushed automatically for a time.
    AutoTap,
    /// Looted coins count twice for a time.
    CollectDouble,
    /// Coins rain onto the table for a time.
    CoinRain,
    /// Gold worth a number of push values drops from the pipe.
    GetCoins,
};

/// The type's name in the data ("AutoCollect"), and the type of a name.
std::string_view BoostTypeName(BoostType type);
bool BoostTypeByName(std::string_view name, BoostType& out);

class BoostReward {
public:
    /// The asset's name: two offers show the same boost when their names match.
    std::string name;
    BoostType type = BoostType::AutoCollect;
    /// The boost runs for a time; when false its button is cleared right after it is taken.
    bool useTimer = true;
    /// Seconds of running for timed types; chests for GetChests; push values for GetCoins.
    float boostValue = 10.0f;
    /// Which of the offer button's pictures shows it.
    int boostImageId = 0;

    bool SameAs(const BoostReward& other) const { return name == other.name; }
};

/// The pool of offers and the coin rain (the boost whose length is also the rewarded
/// interstitial's rain), as read from the data.
struct BoostData {
    static constexpr std::string_view kFileName = "boosts.json";

    std::vector<BoostReward> allBoosts;
    BoostReward coinRain;

    static BoostData BuiltIn();
    /// The file's boosts; a bad record gets one error line and is left out, a file that
    /// cannot be used gives the built-in pool.
    static BoostData Load(const std::filesystem::path& file);
    /// The game data folder's boosts.json (read again on a designer's reload).
    static const BoostData& Get();
};
