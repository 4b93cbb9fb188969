#include "scenes/bot_bonus_levels.h"

#include "platform/engine/world.h"
#include "scenes/bot_arcade.h"

void BotBonusLevels::WriteSummary(nlohmann::json& summary) {
    World* world = World::Current();
    const BotArcade* arcade = world != nullptr ? world->FindService<BotArcade>() : nullptr;
    if (arcade == nullptr) return;
    nlohmann::json levels = nlohmann::json::object();
    levels["flappy"] = {{"played", arcade->flappyPlayed}, {"best_score", arcade->flappyBest}};
    levels["rhythm"] = {{"played", arcade->rhythmPlayed}, {"best_score", arcade->rhythmBest}};
    summary["bonus_levels"] = std::move(levels);
}
