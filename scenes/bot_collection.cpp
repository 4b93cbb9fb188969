#include "scenes/bot_collection.h"

#include "core/game_events_manager.h"
#include "goals/collectible.h"
#include "goals/collection_data.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "scenes/bot_pickups.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

BotCollection* Current() {
    World* world = World::Current();
    return world != nullptr ? &world->Service<BotCollection>() : nullptr;
}

}  // namespace

bool BotCollection::TapCollectible(double now) {
    BotCollection* bot = Current();
    if (bot == nullptr || now < bot->nextTap) return false;
    bot->nextTap = now + kTapInterval;
    Object::FindObjectsOfType(bot->found);
    for (const Collectible* piece : bot->found) {
        if (piece->IsUIItem || piece->isLooted) continue;
        if (BotPickups::TapAt(piece->transform().Position())) return true;
    }
    return false;
}

void BotCollection::Follow(GameEventsManager* hub) {
    BotCollection* bot = Current();
    if (hub == nullptr || bot == nullptr) return;
    if (std::find(bot->followed.begin(), bot->followed.end(), hub) != bot->followed.end()) return;
    bot->followed.push_back(hub);
    hub->OnCollectibleLooted.Subscribe(bot, &BotCollection::OnCollectibleLooted);
}

void BotCollection::OnCollectibleLooted(ICollectible* collectible) {
    if (collectible == nullptr) return;
    const std::vector<CollectibleKind>& kinds = CollectionData::Get().kinds;
    const int id = collectible->GetID();
    if (id >= 0 && id < static_cast<int>(kinds.size()))
        ++collected[kinds[static_cast<size_t>(id)].name];
}

void BotCollection::WriteSummary(nlohmann::json& summary) {
    const BotCollection* bot = Current();
    if (bot == nullptr) return;
    nlohmann::json kinds = nlohmann::json::object();
    for (const auto& [name, count] : bot->collected)
        kinds[name] = count;
    summary["collectibles"] = std::move(kinds);
}
