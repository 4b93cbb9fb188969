/*
 * Keeps one companion's level, texts and prices, with the level of each world stored under its own
 * key. Load must run for a world before level is relied on, and a changed level reaches the store
 * only through Save. Texts are translated on first use and cached in the record, where the word
 * "null" marks an empty cache.
 */
#include "progression/companion_data.h"

#include "core/data_readers.h"
#include "core/upgrade.h"
#include "platform/localization/localization.h"
#include "platform/store/prefs.h"
#include "progression/upgrade_manager.h"
#include "progression/world_manager.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace {

const std::string& Cached(std::string& cache, const std::string& phrase) {
    // The result refers to the cache itself, so Load, which puts "null" back, changes the text
    // under anyone still holding the reference. Copy it to keep it.
    if (cache == "null") cache = Localization::Get(phrase);
    return cache;
}

}  // namespace

std::string_view ToString(CompanionType type) {
    return type == CompanionType::CoinCollector ? "CoinCollector" : "ButtonPusher";
}

std::string CompanionData::LevelKey(int worldId) {
    // An English name "Robot" in world 2 gives "Robot_COMPANION_LEVEL_2". Changing the English
    // text of the name changes the key, and levels saved under the old one are no longer found.
    return fmt::format("{}{}_{}", titleEn(), "_COMPANION_LEVEL", worldId);
}

void CompanionData::Load(int worldId) {
    nameStr = "null";
    descriptionLockedStr = "null";
    descriptionUnlockedStr = "null";
    level = GetLevelForWorld(worldId);
}

void CompanionData::Save(int worldId) {
    Prefs::SetInt(LevelKey(worldId), level);
}

int CompanionData::GetLevelForWorld(int worldId) {
    return Prefs::GetIntIn(LevelKey(worldId), 0, Upgrade::kStoredLevelLimit, 0);
}

float CompanionData::SpeedPerSec_ForWorld(int worldId) {
    // The level comes from the store, not from the level field, so a change not yet saved does not
    // show here.
    return rewardEquation.GetFloatValue(static_cast<float>(GetLevelForWorld(worldId)));
}

BigNumber CompanionData::GetCostWithButtonValue() const {
    const UpgradeManager* upgrades = UpgradeManager::Active();
    if (upgrades == nullptr) return CurrentCost();
    const WorldData* world = WorldManager::Current();
    const int required = world != nullptr ? world->requiredLevelToUnlock : 0;
    // At level 3 in a world that requires level 10, the price factor of level 3 is multiplied by
    // the button value reward of level 13. Without a current world the offset is 0.
    return CurrentCost() * upgrades->GetButtonValueRewardForLevel(level + required);
}

const std::string& CompanionData::title() {
    return Cached(nameStr, name_phrase);
}

const std::string& CompanionData::titleEn() {
    if (nameStrEn == "null") nameStrEn = Localization::GetIn(Localization::kEnglish, name_phrase);
    return nameStrEn;
}

const std::string& CompanionData::GetDescription() {
    // Each state has its own cache, so the first purchase switches the text without anything being
    // cleared.
    return level > 0 ? Cached(descriptionUnlockedStr, descUnlocked_phrase)
                     : Cached(descriptionLockedStr, descLocked_phrase);
}

CompanionData CompanionData::FromJson(const nlohmann::json& json, std::string_view context,
                                      const CompanionData& fallback) {
    CompanionData companion = fallback;
    DataFields fields(json, context);
    if (!fields.IsObject()) return companion;
    ReadText(fields, "name_phrase", companion.name_phrase);
    ReadText(fields, "descLocked_phrase", companion.descLocked_phrase);
    ReadText(fields, "descUnlocked_phrase", companion.descUnlocked_phrase);
    ReadText(fields, "icon", companion.icon);
    if (const nlohmann::json* type = fields.Find("Type")) {
        if (type->is_string() && type->get<std::string>() == "ButtonPusher") {
            companion.Type = CompanionType::ButtonPusher;
        } else if (type->is_string() && type->get<std::string>() == "CoinCollector") {
            companion.Type = CompanionType::CoinCollector;
        } else {
            fields.Reject("Type", "expected \"ButtonPusher\" or \"CoinCollector\"",
                          ToString(companion.Type));
        }
    }
    // An equation that is present replaces the fallback's as a whole: the parser is not given the
    // fallback's equation, so values left out are not taken from there.
    if (const nlohmann::json* cost = fields.Find("costEquation"))
        companion.costEquation =
            IncrementalEquation::FromJson(*cost, fields.Context("costEquation"));
    if (const nlohmann::json* speed = fields.Find("rewardEquation")) {
        companion.rewardEquation =
            IncrementalEquation::FromJson(*speed, fields.Context("rewardEquation"));
    }
    fields.ReportUnknownFields();
    return companion;
}
