/*
 * Taps figurines, spins the prize wheel and tallies what comes in. The static methods work on the
 * current world's BotCollection, which holds the tap timer, the hubs already followed and the
 * counts. Those counts come from events and not from the bot's own presses: Follow subscribes to a
 * hub for looted pieces, and the constructor subscribes to the static OnSpinPaid.
 */
#include "scenes/bot_collection.h"

#include "core/game_events_manager.h"
#include "core/player_currency.h"
#include "goals/collectible.h"
#include "goals/collection_data.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/ui/button.h"
#include "rewards/spin_manager.h"
#include "rewards/spin_window.h"
#include "scenes/bot_pickups.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

BotCollection* Current() {
    World* world = World::Current();
    return world != nullptr ? &world->Service<BotCollection>() : nullptr;
}

}  // namespace

BotCollection::BotCollection() {
    SpinManager::OnSpinPaid.Subscribe(this, &BotCollection::OnSpinPaid);
}

BotCollection::~BotCollection() {
    // The event is static and can outlive this object, so a subscription left behind would call
    // into a destroyed bot on the next payout.
    SpinManager::OnSpinPaid.UnsubscribeAll(this);
}

void BotCollection::OnSpinPaid(int) {
    ++spins;
}

namespace {

// The window is the parent of the wheel container, so the container must not be a root object.
Object* WheelWindow(const SpinManager* spin) {
    return spin != nullptr && spin->wheelContainer != nullptr
               ? spin->wheelContainer->transform().Parent()->gameObject()
               : nullptr;
}

}  // namespace

bool BotCollection::SpinWheel() {
    SpinManager* spin = SpinManager::Active();
    const PlayerCurrency* currency = PlayerCurrency::Active();
    Object* window = WheelWindow(spin);
    if (window == nullptr || currency == nullptr || currency->TotalPlayerKeys() <= 0 ||
        spin->Spinning() || spin->spinButton == nullptr) {
        return false;
    }
    if (!window->ActiveSelf()) SpinWindow::Toggle(window);
    const bool spun = spin->spinButton->Click();
    // The window is open by now whether or not the line above had to open it, so this toggle
    // closes it, even after a refused click.
    SpinWindow::Toggle(window);
    return spun;
}

bool BotCollection::TapCollectible(double now) {
    BotCollection* bot = Current();
    if (bot == nullptr || now < bot->nextTap) return false;
    // Advanced before the search, so a table with nothing to tap is also searched no more than
    // once per interval.
    bot->nextTap = now + kTapInterval;
    Object::FindObjectsOfType(bot->found);
    for (const Collectible* piece : bot->found) {
        if (piece->IsUIItem || piece->isLooted) continue;
        // A tap that is not accepted moves on to the next piece; the first accepted one ends the
        // search.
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
    // The id is an index into the kinds: with 5 kinds, ids 0 to 4 are counted and others are
    // ignored.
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
    summary["spins"] = bot->spins;
}
