/*
 * Builds one JSON object from the counters that the arcade and pig services of the current world
 * keep. Either service may be absent, so each adds its own entries independently of the other.
 */
#include "scenes/bot_bonus_levels.h"

#include "platform/engine/world.h"
#include "scenes/bot_arcade.h"
#include "scenes/bot_pig.h"

void BotBonusLevels::WriteSummary(nlohmann::json& summary) {
    World* world = World::Current();
    const BotArcade* arcade = world != nullptr ? world->FindService<BotArcade>() : nullptr;
    const BotPig* pig = world != nullptr ? world->FindService<BotPig>() : nullptr;
    // With neither service found, the key stays out of the summary instead of appearing as an
    // empty object.
    if (arcade == nullptr && pig == nullptr) return;
    nlohmann::json levels = nlohmann::json::object();
    if (arcade != nullptr) {
        levels["flappy"] = {{"played", arcade->flappyPlayed}, {"best_score", arcade->flappyBest}};
        levels["rhythm"] = {{"played", arcade->rhythmPlayed}, {"best_score", arcade->rhythmBest}};
    }
    if (pig != nullptr)
        levels["pig"] = {{"played", pig->pigPlayed}, {"best_multiplier", pig->pigBestMultiplier}};
    summary["bonus_levels"] = std::move(levels);
}
