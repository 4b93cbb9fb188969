// One companion of the table: the pusher that taps the button by itself and the collector that
// gathers coins. Each is bought and levelled with gold separately in every world; its level sets
// its speed. One record serves every world (data/companions.json); the level of the current
// world is loaded into it, and the levels of the other worlds are read from the store.
#pragma once

#include "core/big_number.h"
#include "core/i_companion_pace.h"
#include "progression/incremental_equation.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <string_view>

enum class CompanionType : int32_t { CoinCollector = 0, ButtonPusher = 1 };

/// "CoinCollector" or "ButtonPusher".
std::string_view ToString(CompanionType type);

class CompanionData : public ICompanionPace {
public:
    std::string name_phrase;
    std::string descLocked_phrase;
    std::string descUnlocked_phrase;
    /// Caches of the translated texts; "null" until looked up.
    std::string nameStr = "null";
    std::string nameStrEn = "null";
    std::string descriptionLockedStr = "null";
    std::string descriptionUnlockedStr = "null";
    /// Sprite of the companion's row.
    std::string icon;
    /// Level in the current world.
    int level = 1;
    CompanionType Type = CompanionType::ButtonPusher;
    /// Price factor by level (times the button value, see GetCostWithButtonValue).
    IncrementalEquation costEquation;
    /// Speed per second by level: pushes (pusher) or sweeps (collector).
    IncrementalEquation rewardEquation;

    /// Clears the text caches (but the English name) and reads the level of `worldId`.
    void Load(int worldId);
    /// Stores the level as the level of `worldId`.
    void Save(int worldId);
    /// The stored level of `worldId` (0 when never bought there).
    int GetLevelForWorld(int worldId);
    /// The store key of the level in `worldId`: English name + "_COMPANION_LEVEL_" + world.
    std::string LevelKey(int worldId);

    /// Pushes (pusher) or collections (collector) per second at the current level.
    int CurrentLevel() const override { return level; }
    float CurrentSpeed_perSec() const override {
        return rewardEquation.GetFloatValue(static_cast<float>(level));
    }
    /// The speed per second at the stored level of `worldId`.
    float SpeedPerSec_ForWorld(int worldId);
    /// At the top of a clamping speed curve (a curve that keeps growing has no maximum).
    bool IsMax() const {
        return rewardEquation.clampWithinCurve && level == rewardEquation.levelRange.y;
    }
    /// The price factor of the next level.
    BigNumber CurrentCost() const { return costEquation.GetAlphaNvalue(static_cast<float>(level)); }
    /// The gold price of the next level: CurrentCost() × the button value reward at this level
    /// plus the current world's required level.
    BigNumber GetCostWithButtonValue() const;

    /// The name in the current language; the English name (it forms the store keys).
    const std::string& title();
    const std::string& titleEn();
    /// The unlocked description once bought (level above 0), else the locked one.
    const std::string& GetDescription();

    /// Reads a companion record over `fallback`: fields present replace the fallback's, bad
    /// ones get one error line naming `context` and the field and keep the fallback's value.
    /// Type is "ButtonPusher" or "CoinCollector"; the equations are read field by field.
    static CompanionData FromJson(const nlohmann::json& json, std::string_view context,
                                  const CompanionData& fallback);
};
