/*
 * Reads the boosts from a JSON file and falls back on a built-in set. Load passes each record to
 * ReadBoost, which reports and drops an unusable one without harming the rest, and then looks up
 * the coin rain by name among those that were kept. When none is left, the whole built-in set
 * takes over, its coin rain included.
 */
#include "rewards/boost_reward.h"

#include "core/data_fields.h"
#include "core/data_path.h"
#include "core/data_readers.h"
#include "platform/log/log.h"

#include <nlohmann/json.hpp>

#include <array>
#include <optional>
#include <utility>

namespace {

// Both name lookups search this table, and its spellings are the ones the data has to use. A new
// type needs a row here and a larger array size.
constexpr std::array<std::pair<BoostType, std::string_view>, 6> kTypeNames{{
    {BoostType::AutoCollect, "AutoCollect"},
    {BoostType::GetChests, "GetChests"},
    {BoostType::AutoTap, "AutoTap"},
    {BoostType::CollectDouble, "CollectDouble"},
    {BoostType::CoinRain, "CoinRain"},
    {BoostType::GetCoins, "GetCoins"},
}};

std::optional<BoostReward> ReadBoost(const nlohmann::json& record, const std::string& context) {
    DataFields fields(record, context);
    if (!fields.IsObject()) return std::nullopt;
    BoostReward boost;
    ReadText(fields, "name", boost.name);
    if (boost.name.empty()) {
        fields.Reject("name", "missing", "the boost left out");
        return std::nullopt;
    }
    if (const nlohmann::json* type = fields.Find("type")) {
        // The string test comes first because get<std::string> throws on any other JSON type. A
        // known name is written straight into boost.type.
        if (!type->is_string() || !BoostTypeByName(type->get<std::string>(), boost.type)) {
            fields.Reject("type", "not a boost type", "the boost left out");
            return std::nullopt;
        }
    } else {
        fields.Reject("type", "missing", "the boost left out");
        return std::nullopt;
    }
    fields.Read("useTimer", boost.useTimer);
    fields.Read("boostValue", boost.boostValue);
    fields.Read("boostImageId", boost.boostImageId);
    fields.ReportUnknownFields();
    // Zero would end a timed boost as soon as it started and drop no chests. Written as a
    // negation, the test also turns away NaN.
    if (!(boost.boostValue > 0.0f)) {
        fields.Reject("boostValue", "must be above 0", "the boost left out");
        return std::nullopt;
    }
    return boost;
}

}  // namespace

std::string_view BoostTypeName(BoostType type) {
    for (const auto& [value, name] : kTypeNames) {
        if (value == type) return name;
    }
    return "AutoCollect";
}

// The match is exact, upper and lower case included, and `out` keeps its value when the name is
// unknown.
bool BoostTypeByName(std::string_view name, BoostType& out) {
    for (const auto& [value, typeName] : kTypeNames) {
        if (typeName == name) {
            out = value;
            return true;
        }
    }
    return false;
}

BoostData BoostData::BuiltIn() {
    BoostData data;
    data.allBoosts = {
        {"Helping Hand", BoostType::AutoCollect, true, 15.0f, 0},
        {"Chest Drop", BoostType::GetChests, false, 3.0f, 1},
        {"Auto Tap", BoostType::AutoTap, true, 10.0f, 2},
        {"Double Coins", BoostType::CollectDouble, true, 30.0f, 3},
        {"Coin Rain", BoostType::CoinRain, true, 10.0f, 4},
        {"Gold Bag", BoostType::GetCoins, false, 25.0f, 5},
    };
    // Taken by position, so the Coin Rain row has to stay at index 4 when rows are added or moved.
    data.coinRain = data.allBoosts[4];
    return data;
}

BoostData BoostData::Load(const std::filesystem::path& file) {
    const std::optional<nlohmann::json> json = ReadJsonObject(file, "the built-in boosts");
    if (!json) return BuiltIn();
    DataFields fields(*json, kFileName);
    BoostData data;
    // A missing list, or one that is not an array, leaves allBoosts empty and so ends in the
    // built-in set below.
    if (const nlohmann::json* list = fields.Find("boosts"); list != nullptr && list->is_array()) {
        for (size_t i = 0; i < list->size(); ++i) {
            if (std::optional<BoostReward> boost =
                    ReadBoost((*list)[i], fields.Context("boosts") + "[" + std::to_string(i) + "]"))
                data.allBoosts.push_back(std::move(*boost));
        }
    }
    std::string rainName;
    ReadText(fields, "coinRain", rainName);
    fields.ReportUnknownFields();
    if (data.allBoosts.empty()) {
        fields.Reject("boosts", "no usable boost", "the built-in boosts");
        return BuiltIn();
    }
    const BoostData builtIn = BuiltIn();
    // Set before the search, so a name that is not found leaves the built-in rain in place beside
    // the file's own boosts.
    data.coinRain = builtIn.coinRain;
    bool found = false;
    for (const BoostReward& boost : data.allBoosts) {
        // Name and type both have to match. The loop runs on after a hit, so the last of several
        // equal names wins.
        if (boost.name == rainName && boost.type == BoostType::CoinRain) {
            data.coinRain = boost;
            found = true;
        }
    }
    if (!found)
        fields.Reject("coinRain", "not a coin-rain boost of the list", builtIn.coinRain.name);
    return data;
}

const BoostData& BoostData::Get() {
    return DesignerFile<BoostData>().Get();
}
