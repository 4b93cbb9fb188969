#include "scenes/bot_pickups.h"

#include "core/game_events_manager.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "playarea/flying_chest.h"
#include "playarea/pop_up_reward.h"
#include "playarea/runner.h"
#include "playarea/tap_tap_reward.h"
#include "progression/upgrade_manager.h"
#include "scenes/bot_videos.h"

#include <algorithm>

namespace {

BotPickups* Current() {
    World* world = World::Current();
    return world != nullptr ? world->FindService<BotPickups>() : nullptr;
}

/// Whether the flying chest's video pays more than the bot's play over its length.
bool ChestWorthIt(const FlyingChest& chest) {
    const UpgradeManager* upgrades = UpgradeManager::Active();
    return upgrades != nullptr &&
           BotVideos::WorthGold(upgrades->GetCurrentPushValue() * chest.multiplier);
}

bool ColliderOn(const Object* object) {
    const Collider* collider = object->GetComponentInChildren<Collider>();
    return collider != nullptr && collider->enabled();
}

/// The first of `found` that is enabled (as Object::FindObjectOfType would have found it).
template <class T>
T* FirstEnabled(const std::vector<T*>& found) {
    const auto it = std::find_if(found.begin(), found.end(), [](T* one) { return one->enabled(); });
    return it != found.end() ? *it : nullptr;
}

}  // namespace

bool BotPickups::TapAt(glm::vec3 point) {
    const Camera* camera = Camera::Main();
    if (camera == nullptr) return false;
    const glm::vec3 screen = camera->WorldToScreenPoint(point);
    const glm::vec2 pixel{screen.x, screen.y};
    const bool onScreen = screen.z > 0.0f && pixel.x >= 0.0f && pixel.y >= 0.0f &&
                          pixel.x < static_cast<float>(Screen::width()) &&
                          pixel.y < static_cast<float>(Screen::height());
    if (!onScreen || Input::IsPointerOverUi(pixel)) return false;
    ScriptedInput::Tap(pixel, BotPickups::kFinger);
    return true;
}

BotPickups::BotPickups() {
    Runner::OnActed.Subscribe(this, [this](const char* kind) { ++runnersActed[kind]; });
    FlyingChest::OnFlyingChestClaimed.Subscribe(this, [this] { ++flyingChests; });
    TapTapReward::OnTapTapRewardThrown.Subscribe(this, [this] { ++tapTaps; });
}

BotPickups::~BotPickups() {
    Runner::OnActed.UnsubscribeAll(this);
    FlyingChest::OnFlyingChestClaimed.UnsubscribeAll(this);
    TapTapReward::OnTapTapRewardThrown.UnsubscribeAll(this);
}

void BotPickups::Follow(GameEventsManager* hub) {
    BotPickups* bot = Current();
    if (hub == nullptr || bot == nullptr) return;
    if (std::find(bot->followed.begin(), bot->followed.end(), hub) != bot->followed.end()) return;
    bot->followed.push_back(hub);
    hub->OnDiamondCollected.Subscribe(bot, &BotPickups::OnDiamondCollected);
    hub->OnChestCollected.Subscribe(bot, &BotPickups::OnChestCollected);
}

bool BotPickups::TapPickup(double now) {
    BotPickups* bot = Current();
    return bot != nullptr && bot->TapOne(now);
}

bool BotPickups::TapOne(double now) {
    if (now < nextTap) return false;
    nextTap = now + kTapInterval;
    // One walk over the objects finds every kind of pickup. One tap opens a diamond or a
    // chest: those first.
    Object::FindObjectsOfType(popUps, chests, runners);
    for (PopUpReward* pickup : popUps) {
        if (pickup->canBeLooted && ColliderOn(pickup->gameObject()) &&
            TapAt(pickup->transform().Position())) {
            return true;
        }
    }
    // One tap (one video) per flight; again only when no video came of it. The chest and the
    // runner pay only through their video: one that pays less than the bot's play over the
    // video's length is let go.
    FlyingChest* chest = FirstEnabled(chests);
    if (chest == nullptr) askedChest = nullptr;
    if (chest != nullptr && chest->Flying() &&
        (chest != askedChest || now - askedAt > kRetrySeconds) && ChestWorthIt(*chest)) {
        if (TapAt(chest->transform().Position())) {
            if (chest != askedChest) BotVideos::Watching("flying_chest");
            askedChest = chest;
            askedAt = now;
            return true;
        }
    }
    // The runner until his taps are used up; then his video, again only when none came of it.
    TapTapReward* runner = FirstEnabled(runners);
    if (runner == nullptr) askedRunner = nullptr;
    if (runner != nullptr && !runner->looted &&
        (runner->TapsLeft() > 0 || runner != askedRunner || now - askedAt > kRetrySeconds) &&
        (runner == askedRunner || BotVideos::WorthGold(runner->reward))) {
        if (TapAt(runner->transform().Position() + glm::vec3(0.0f, 1.0f, 0.0f))) {
            if (runner->TapsLeft() == 0) {
                if (runner != askedRunner) BotVideos::Watching("tap_tap");
                askedRunner = runner;
                askedAt = now;
            }
            return true;
        }
    }
    return false;
}

void BotPickups::WriteSummary(nlohmann::json& summary) {
    const BotPickups* bot = Current();
    if (bot == nullptr) return;
    summary["pickups"] = {{"diamond", bot->diamonds},
                          {"special_chest", bot->specialChests},
                          {"flying_chest", bot->flyingChests},
                          {"tap_tap", bot->tapTaps}};
    nlohmann::json runners = nlohmann::json::object();
    for (const char* kind : {"bomber", "dynamite", "hammer", "mole"}) {
        const auto it = bot->runnersActed.find(kind);
        runners[kind] = it != bot->runnersActed.end() ? it->second : 0;
    }
    summary["runners"] = std::move(runners);
}
