/*
 * Tick polls the reveal and appends each group's name the first time it is shown, with the bit
 * mask seen keeping out repeats; Usable asks the reveal directly and needs no earlier Tick.
 */
#include "scenes/bot_reveal.h"

#include "liveops/adaptation.h"
#include "platform/engine/world.h"

#include <nlohmann/json.hpp>

namespace {

BotReveal* Current() {
    World* world = World::Current();
    return world != nullptr ? &world->Service<BotReveal>() : nullptr;
}

}  // namespace

bool BotReveal::Usable(int id) {
    const Adaptation* reveal = Adaptation::Instance();
    return reveal == nullptr || reveal->IsShown(id);
}

void BotReveal::Tick() {
    const Adaptation* reveal = Adaptation::Instance();
    BotReveal* bot = Current();
    if (reveal == nullptr || bot == nullptr) return;
    for (int id = 0; id < Adaptation::kGroupCount; ++id) {
        const unsigned bit = 1u << id;
        // Id 3 has bit 8. A group that hides and shows again is not listed twice, and groups first
        // seen in the same frame are listed by rising id.
        if ((bot->seen & bit) != 0 || !reveal->IsShown(id)) continue;
        bot->seen |= bit;
        bot->revealed.emplace_back(Adaptation::GroupName(id));
    }
}

void BotReveal::WriteSummary(nlohmann::json& summary) {
    if (const BotReveal* bot = Current()) summary["features_revealed"] = bot->revealed;
}
