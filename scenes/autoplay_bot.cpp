/*
 * Plays the game by itself and reports how far it got. Attach hooks Tick into the world's frames;
 * Tick follows the current scene's event hub, then works down a list of things to do, where an
 * earlier one that acts usually ends the frame's turn. Pushes and coin sweeps go in as scripted
 * touches, while purchases and window closing call the game's objects directly. Three times,
 * nextTap, sweepEnds and nextShop, pace the bot's own round, and Follow resets them for each new
 * scene. WriteSummary reads the counters gathered along the way.
 */
#include "scenes/autoplay_bot.h"

#include "core/big_number.h"
#include "core/device_recognizer.h"
#include "core/game_events_manager.h"
#include "core/level_manager.h"
#include "core/loading_manager.h"
#include "core/lootable_currency.h"
#include "core/number_notation.h"
#include "core/player_currency.h"
#include "core/raycast_button_push.h"
#include "core/spawn_manager.h"
#include "core/upgrade.h"
#include "liveops/adaptation.h"
#include "monetisation/ads_manager.h"
#include "monetisation/rewarded_inter_window.h"
#include "platform/engine/object.h"
#include "platform/engine/run_summary.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/render/camera.h"
#include "progression/companion_data.h"
#include "progression/companion_manager.h"
#include "progression/companion_ui.h"
#include "progression/upgrade_manager.h"
#include "progression/world_manager.h"
#include "scenes/bot_arcade.h"
#include "scenes/bot_bonus_levels.h"
#include "scenes/bot_collection.h"
#include "scenes/bot_effects.h"
#include "scenes/bot_free_levels.h"
#include "scenes/bot_goals.h"
#include "scenes/bot_login.h"
#include "scenes/bot_missions.h"
#include "scenes/bot_notation.h"
#include "scenes/bot_onboarding.h"
#include "scenes/bot_pickups.h"
#include "scenes/bot_pig.h"
#include "scenes/bot_reveal.h"
#include "scenes/bot_saves.h"
#include "scenes/bot_settings.h"
#include "scenes/bot_tasks.h"
#include "scenes/bot_videos.h"
#include "scenes/game_scene.h"
#include "scenes/game_scenes.h"
#include "scenes/table_builder.h"
#include "time/time_manager.h"
#include "ui/gui_manager.h"
#include "ui/rank_reward_ui.h"
#include "ui/upgrade_ui.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

/// Seconds a fresh game scene is left to settle before the bot touches it.
constexpr double kSettleSeconds = 0.5;
/// Coins higher than this over the felt are still in the air (world units).
constexpr float kLandedHeight = 0.6f;
/// Half the depth of the strip one sweep clears (the pickup's reach, a little less).
constexpr float kBandHalfDepth = 0.85f;
/// A sweep starts this far beyond the outermost coin of its strip.
constexpr float kSweepOvershoot = 0.7f;
/// A sweep never starts this close to the button (a finger down there would press it).
constexpr float kButtonClearance = 1.9f;
/// Seconds before looking again when there is nothing to sweep.
constexpr double kIdleLook = 0.25;
// Length of one frame at 60 frames per second; a sweep adds three of them, 0.05 s, to its end
// time.
constexpr double kFrame = 1.0 / 60.0;

bool InGameScene() {
    return SceneManager::ActiveSceneIndex() == GameScenes::kGame;
}

/// Half the width of the felt in play (the tablet table is wider).
float TableHalfWidth() {
    const bool tablet = DeviceRecognizer::GetDeviceType() == DeviceType::Tablet;
    return TableBuilder::kTableHalfWidth + (tablet ? GameScene::kTabletApron : 0.0f);
}

}  // namespace

// Returns the bot already running in this world, if there is one, before any hook or writer is
// added; a second call therefore does not make Tick run twice a frame. The hook refers to the bot,
// which the world owns as a service.
AutoplayBot& AutoplayBot::Attach(World& world) {
    if (AutoplayBot* running = world.FindService<AutoplayBot>()) return *running;
    AutoplayBot& bot = world.Service<AutoplayBot>();
    bot.startFrame = Time::frameCount();
    bot.wallStart = std::chrono::steady_clock::now();
    world.AddInputHook([&bot] { bot.Tick(); });
    RunSummary::Current().AddWriter(&AutoplayBot::WriteSummary);
    RunSummary::Current().AddWriter(&BotBonusLevels::WriteSummary);
    RunSummary::Current().AddWriter(&BotMissions::WriteSummary);
    RunSummary::Current().AddWriter(&BotGoals::WriteSummary);
    RunSummary::Current().AddWriter(&BotLogin::WriteSummary);
    RunSummary::Current().AddWriter(&BotTasks::WriteSummary);
    RunSummary::Current().AddWriter(&BotNotation::WriteSummary);
    RunSummary::Current().AddWriter(&BotSaves::WriteSummary);
    RunSummary::Current().AddWriter(&BotEffects::WriteSummary);
    RunSummary::Current().AddWriter(&BotReveal::WriteSummary);
    RunSummary::Current().AddWriter(&BotOnboarding::WriteSummary);
    RunSummary::Current().AddWriter(&BotSettings::WriteSummary);
    RunSummary::Current().AddWriter(&BotVideos::WriteSummary);
    // The result is not used: the call is there to make the service exist before play begins.
    world.Service<BotPickups>();
    RunSummary::Current().AddWriter(&BotPickups::WriteSummary);
    world.Service<BotCollection>();
    RunSummary::Current().AddWriter(&BotCollection::WriteSummary);
    return bot;
}

// Null when there is no world or no bot attached to it; callers must check.
AutoplayBot* AutoplayBot::Current() {
    World* world = World::Current();
    return world != nullptr ? world->FindService<AutoplayBot>() : nullptr;
}

//-------------------------------------------------------------------------------------------------
// Play
//-------------------------------------------------------------------------------------------------

void AutoplayBot::Tick() {
    // The returns below form a priority list: whatever comes first takes the frame and the rest
    // waits. Clearing followedHub here makes the next game scene call Follow again, which restarts
    // the timers.
    if (!InGameScene()) {
        // Between two game scenes (a world change) the hub and the world are new.
        followedHub = nullptr;
        leaving = false;
        return;
    }
    GameEventsManager* hub = GameEventsManager::Instance();
    if (followedHub == nullptr && hub != nullptr) Follow(hub);
    // These run ahead of the check for loading, ads and leaving, so they still get their turn
    // while a video covers the game.
    BotReveal::Tick();
    BotVideos::Tick(Time::deltaTime(), AdsManager::WatchingAd);
    const double now = Time::timeAsDouble();
    boosts.Tick(Time::deltaTime());
    // Once a world change has begun, leaving holds the bot still until Tick has seen a frame
    // outside the game scene.
    if (LoadingManager::IsLoading() || AdsManager::WatchingAd || leaving) return;
    if (BotArcade::PlayFrame()) return;
    if (now - sceneStart < kSettleSeconds) return;
    if (!CoreAreaActive()) {
        BotPig::Play(now);
        return;
    }
    const RaycastButtonPush* push = RaycastButtonPush::Active();
    // TapButton, Sweep and ScreenPoint use the button and the main camera without checking them,
    // so this test must stay ahead of them.
    if (push == nullptr || push->button == nullptr || Camera::Main() == nullptr) return;
    if (BotArcade::TakeOffer(now)) return;
    if (BotPig::AnswerInvitations()) return;
    // Does not end the turn: the bot goes on after the look. The second argument tells whether the
    // interface covers the push button.
    if (boosts.Due(now, sceneStart))
        boosts.Look(now, Input::IsPointerOverUi(ScreenPoint(push->button->Position())));

    // The day's login gift and free gifts are taken as soon as they are offered.
    if (BotLogin::Play(now, sceneStart)) return;
    // A mission's reward is taken the moment its claim button shows.
    if (BotMissions::CollectReward()) return;
    if (BotTasks::ClaimVault()) return;
    if (BotNotation::Look()) return;
    // Pickups go away if nobody taps them: they come before the bot's own round.
    if (BotPickups::TapPickup(now)) return;
    if (BotCollection::TapCollectible(now)) return;
    // Between its moves the bot only watches (looking costs an interface hit test).
    if (now < nextTap && now < sweepEnds && now < nextShop) return;
    // A window over the table takes the fingers: deal with it first, as a player would.
    if (Input::IsPointerOverUi(ScreenPoint(push->button->Position()))) {
        // A negative coveredSince means the button was free at the last look. The first covered
        // frame stores the time, and Uncover waits until coverPatience has passed.
        if (coveredSince < 0.0) coveredSince = now;
        if (now - coveredSince >= coverPatience) {
            Uncover();
            // Restarting the wait gives a window that stayed open another full coverPatience
            // before the next attempt.
            coveredSince = now;
        }
        return;
    }
    // Frees the mark, so that two short covers are not added up into one long one.
    coveredSince = -1.0;

    if (now >= nextTap) {
        TapButton();
        // Counted from now, not from the time that was due, so taps missed under a window are not
        // made up in a burst.
        nextTap = now + tapInterval;
    }
    if (now >= sweepEnds) Sweep();
    // Buying comes first and leaving second, so gold is spent here before a world change.
    // EnterNextWorld may set leaving, and the steps after it are then skipped.
    if (now >= nextShop) {
        Shop();
        BotMissions::ClaimReady();
        BotGoals::ClaimAchievements();
        BotTasks::CompleteReady();
        EnterNextWorld();
        if (!leaving) BotPig::TakeOffer();
        if (!leaving) BotCollection::SpinWheel();
        nextShop = now + shopInterval;
    }
}

void AutoplayBot::Follow(GameEventsManager* hub) {
    // A hub outlives its scene: each is followed once.
    if (std::find(followed.begin(), followed.end(), hub) == followed.end()) {
        // Subscribed inside the check for known hubs: a second subscription would count each push
        // and coin twice.
        hub->OnButtonPressed.Subscribe(this, &AutoplayBot::OnButtonPressed);
        hub->OnAmountReceived.Subscribe(this, &AutoplayBot::OnAmountReceived);
        BotArcade::Follow(hub);
        BotMissions::Follow(hub);
        BotPickups::Follow(hub);
        BotLogin::Follow(hub);
        BotCollection::Follow(hub);
        followed.push_back(hub);
    }
    // From here on the code runs for a known hub too, since the scene is new even when the hub is
    // not.
    followedHub = hub;
    boosts.NewScene();
    BotPig::Follow(hub);
    const double now = Time::timeAsDouble();
    sceneStart = now;
    // All three are due at once, but Tick still holds them back until kSettleSeconds after
    // sceneStart.
    nextTap = now;
    nextShop = now;
    sweepEnds = now;
    coveredSince = -1.0;
    const int world = CurrentWorldId();
    // Only a change from the last world is noted: scenes in worlds 1, 1, 2, 1 give the list 1, 2,
    // 1. The two lists grow together, so equal positions belong to the same visit.
    if (worldsVisited.empty() || worldsVisited.back() != world) {
        worldsVisited.push_back(world);
        worldsEnteredAt.push_back(now);
    }
}

void AutoplayBot::OnButtonPressed() {
    ++pushes;
    BotVideos::OnPushed();
}

void AutoplayBot::OnAmountReceived(const BigNumber& amount) {
    ++coinsLooted;
    BotVideos::OnLooted(amount);
}

// Needs a main camera; the projected depth is dropped.
glm::vec2 AutoplayBot::ScreenPoint(glm::vec3 world) {
    const glm::vec3 screen = Camera::Main()->WorldToScreenPoint(world);
    return {screen.x, screen.y};
}

void AutoplayBot::TapButton() {
    // Uses kTapFinger while Sweep uses kSweepFinger, because Tick may tap while a drag is still
    // under way.
    ScriptedInput::Tap(ScreenPoint(RaycastButtonPush::Active()->button->Position()), kTapFinger);
}

/// Drags across the strip of the table where most landed coins lie.
void AutoplayBot::Sweep() {
    const double now = Time::timeAsDouble();
    const SpawnManager* spawner = SpawnManager::Active();
    // Set before the early returns, so each of them leads to another look after kIdleLook and not
    // on the very next frame.
    sweepEnds = now + kIdleLook;
    if (spawner == nullptr) return;
    landed.clear();
    for (const LootableCurrency* coin : spawner->spawnedCoinData) {
        if (coin == nullptr || coin->IsLooted()) continue;
        const glm::vec3 at = coin->transform().Position();
        // The felt seen from above: x is the width and the vector's y holds the world's z. Coins
        // still in the air are left for a later sweep.
        if (at.y <= kLandedHeight) landed.emplace_back(at.x, at.z);
    }
    if (landed.empty()) return;

    // The densest strip: a window of 2 × kBandHalfDepth over the coins sorted by depth.
    std::sort(landed.begin(), landed.end(),
              [](const glm::vec2& a, const glm::vec2& b) { return a.y < b.y; });
    // Since the coins are sorted, last never has to move back. With depths 0, 0.5, 1.6, 2.0 and
    // 2.1 and a window of 1.7, the first coin's strip holds three, the second's (up to 2.2) holds
    // four and wins. On a tie the earlier strip stays.
    size_t bestFirst = 0;
    size_t bestCount = 0;
    for (size_t first = 0, last = 0; first < landed.size(); ++first) {
        while (last < landed.size() && landed[last].y <= landed[first].y + 2 * kBandHalfDepth)
            ++last;
        if (last - first > bestCount) {
            bestCount = last - first;
            bestFirst = first;
        }
    }
    // The list is not empty and a coin lies in its own window, so bestCount is at least 1 and the
    // average below never divides by zero.
    float minX = landed[bestFirst].x;
    float maxX = minX;
    float depth = 0.0f;
    for (size_t i = bestFirst; i < bestFirst + bestCount; ++i) {
        minX = std::min(minX, landed[i].x);
        maxX = std::max(maxX, landed[i].x);
        depth += landed[i].y;
    }
    // The finger runs along the average depth, not the middle of the window, so it lies nearer to
    // where the coins crowd: 0.5, 1.6, 2.0 and 2.1 give 1.55.
    depth /= static_cast<float>(bestCount);

    // The margins of 0.3 and 0.4 keep both ends of the drag inside the felt.
    const float half = TableHalfWidth() - 0.3f;
    const float edge = TableBuilder::kTableHalfDepth - 0.4f;
    depth = std::clamp(depth, -edge, edge);
    // Coins from x = -1 to 2 give a path from -1.7 to 2.7, cut off at the felt's margin where it
    // would go beyond.
    glm::vec3 from{std::clamp(minX - kSweepOvershoot, -half, half), 0.0f, depth};
    glm::vec3 to{std::clamp(maxX + kSweepOvershoot, -half, half), 0.0f, depth};
    // Every other sweep goes the other way, like a hand going back and forth.
    if ((sweeps++ & 1) != 0) std::swap(from, to);
    const glm::vec3 button = RaycastButtonPush::Active()->button->Position();
    const auto nearButton = [&button](glm::vec3 p) {
        return glm::length(glm::vec2(p.x - button.x, p.z - button.z)) < kButtonClearance;
    };
    // Only the start is tested, as that is where the finger goes down; the other end may lie near
    // the button. A blocked start swaps the ends.
    if (nearButton(from) || Input::IsPointerOverUi(ScreenPoint(from))) std::swap(from, to);
    // A strip as wide as the table may end under the side controls: start a little further in.
    for (int step = 0; step < 4 && Input::IsPointerOverUi(ScreenPoint(from)); ++step)
        from += (to - from) * 0.1f;
    // The steps above move the start by a tenth of the remaining way each, about a third of the
    // path after four (1 - 0.9^4 = 0.34). If it is still blocked, the sweep is dropped and tried
    // again after kIdleLook.
    if (nearButton(from) || Input::IsPointerOverUi(ScreenPoint(from))) return;

    // Longer paths take longer, so the finger keeps to sweepSpeed; very short ones still last 0.12
    // s, about seven frames at 60 a second.
    const float seconds = std::max(0.12f, glm::length(to - from) / sweepSpeed);
    ScriptedInput::Drag(ScreenPoint(from), ScreenPoint(to), seconds, kSweepFinger);
    // Down on the next frame, up on the last: then the finger is free again.
    sweepEnds = now + seconds + 3 * kFrame;
}

//-------------------------------------------------------------------------------------------------
// Shop, windows, worlds
//-------------------------------------------------------------------------------------------------

void AutoplayBot::Shop() {
    // A free level worth its video comes first; the video covers the game, so the look ends.
    if (BotFreeLevels::Take()) return;
    // BuyCheapest reads the balance anew each time, so a purchase counts against the next one. The
    // first failure ends the look.
    for (int i = 0; i < buysPerLook; ++i) {
        if (!BuyCheapest()) break;
    }
}

// Finds the lowest price the gold covers among the upgrade and companion rows and buys that one.
// Returns false when nothing is affordable or the managers it needs are absent.
bool AutoplayBot::BuyCheapest() {
    const PlayerCurrency* currency = PlayerCurrency::Active();
    GUIManager* gui = Singleton<GUIManager>::Get();
    if (currency == nullptr || gui == nullptr) return false;
    const BigNumber gold = currency->TotalCoinRawValueBalance();
    const UpgradeManager* upgrades = UpgradeManager::Active();
    const CompanionManager* companions = CompanionManager::Instance();

    BigNumber best;
    UpgradeUI* bestUpgrade = nullptr;
    CompanionUI* bestCompanion = nullptr;
    // The first affordable row is taken whatever best holds, since best has no real price yet.
    // With 100 gold and prices 120, 80, 50 and 50, the 120 is refused, 80 is taken, the first 50
    // replaces it and the second does not.
    const auto better = [&](const BigNumber& price) {
        return price <= gold &&
               ((bestUpgrade == nullptr && bestCompanion == nullptr) || price < best);
    };
    // The rows the panels' buy buttons belong to; a level offered for a video is taken by its
    // "Free" button (BotFreeLevels), never bought.
    if (gui->upgradesWindowContent != nullptr && BotReveal::Usable(Adaptation::UPGRADES)) {
        gui->upgradesWindowContent->gameObject()->GetComponentsInChildren(upgradeRows, true);
        for (UpgradeUI* row : upgradeRows) {
            Upgrade* upgrade = row->upgradeToDisplay;
            if (row->upgradeUIType != UpgradeUIType::DisplayCost || upgrade == nullptr ||
                upgrade->GetUpgradeStatus() != UpgradeStatus::Available ||
                (upgrades != nullptr && upgrades->FreeBuyUpgrade() == upgrade)) {
                continue;
            }
            const BigNumber price = upgrade->GetCostWithButtonValue();
            if (better(price)) {
                best = price;
                bestUpgrade = row;
                // Clearing the other pointer keeps at most one of the two set, which the purchase
                // at the end relies on.
                bestCompanion = nullptr;
            }
        }
    }
    // Companions compete with the best upgrade found above; at an equal price the upgrade stays,
    // because it was seen first.
    if (gui->companionsWindow != nullptr && BotReveal::Usable(Adaptation::COMPANIONS)) {
        gui->companionsWindow->GetComponentsInChildren(companionRows, true);
        for (CompanionUI* row : companionRows) {
            const CompanionData* companion = row->companionToDisplay;
            if (companion == nullptr || companion->IsMax() ||
                (companions != nullptr && companions->FreeBuyCompanion() == companion)) {
                continue;
            }
            const BigNumber price = companion->GetCostWithButtonValue();
            if (better(price)) {
                best = price;
                bestCompanion = row;
                bestUpgrade = nullptr;
            }
        }
    }
    if (bestUpgrade != nullptr) {
        bestUpgrade->BuyUpgrade();
        ++upgradesBought;
        return true;
    }
    if (bestCompanion != nullptr) {
        bestCompanion->BuyUpgrade();
        ++companionLevelsBought;
        return true;
    }
    return false;
}

void AutoplayBot::Uncover() {
    // Goes through all window slots, not just the top one, since several may be open at once.
    if (GUIManager* gui = Singleton<GUIManager>::Get()) {
        for (int slot = 0; slot < GUIManager::kWindowCount; ++slot) {
            const GuiWindow id = static_cast<GuiWindow>(slot);
            if (!gui->IsOpen(id)) continue;
            RankRewardUI* reward = gui->Window(id)->GetComponent<RankRewardUI>();
            // A rank reward is collected instead of hidden. While its normal claim button exists
            // but is not showing yet, the window is left alone and the next Uncover looks again.
            if (reward == nullptr) {
                gui->Hide(id);
            } else if (reward->normalClaimButton == nullptr ||
                       reward->normalClaimButton->ActiveInHierarchy()) {
                reward->CollectReward();
            }
        }
    }
    // This offer and the promotion below are reached apart from the window slots, so the loop
    // above does not deal with them.
    if (auto* offer = Object::FindObjectOfType<RewardedInterWindow>(); offer != nullptr) {
        if (offer->IsShown()) offer->HideWindow();
    }
    if (const TimeManager* time = TimeManager::Instance(); time != nullptr) {
        if (time->removeAdsPromo != nullptr && time->removeAdsPromo->ActiveSelf())
            time->removeAdsPromo->SetActive(false);
    }
}

void AutoplayBot::EnterNextWorld() {
    // A new player goes where the onboarding's world hint points.
    if (BotOnboarding::TravelByHint()) {
        leaving = true;
        return;
    }
    // A next world of 0 or less means there is nowhere to go; testing that first also keeps a
    // negative number out of the cast to size_t below.
    WorldManager* worlds = WorldManager::Active();
    if (worlds == nullptr || worlds->nextLockedWorld <= 0 || !BotReveal::Usable(Adaptation::WORLDS))
        return;
    const auto next = static_cast<size_t>(worlds->nextLockedWorld);
    if (next >= worlds->allWorldData.size() || !worlds->allWorldData[next].IsUnlocked()) return;
    // Set before loading is asked for, so the rest of this shop round and the following frames
    // leave the old scene alone.
    leaving = true;
    worlds->LoadLastUnlockedWorld();
}

//-------------------------------------------------------------------------------------------------
// Summary
//-------------------------------------------------------------------------------------------------

void AutoplayBot::WriteSummary(nlohmann::json& summary) {
    // Runs as a plain function with no bot passed in, so it looks the bot up; without one it
    // writes nothing. The parts that depend on a manager are left out when that manager is absent.
    const AutoplayBot* bot = Current();
    if (bot == nullptr) return;
    summary["pushes"] = bot->pushes;
    summary["coins_looted"] = bot->coinsLooted;
    if (const PlayerCurrency* currency = PlayerCurrency::Active()) {
        summary["balance"] =
            NumberNotations::Text(currency->TotalCoinRawValueBalance(), NumberNotation::Suffix);
    }
    if (UpgradeManager* upgrades = UpgradeManager::Active()) {
        summary["button_level"] = upgrades->ButtonValueUpgrade()->level();
        nlohmann::json levels = nlohmann::json::object();
        // Keyed by name, so two upgrades with the same name would leave the later one's level.
        for (const Upgrade* upgrade : upgrades->AllUpgrades())
            levels[upgrade->name] = upgrade->level();
        summary["upgrades"] = std::move(levels);
    }
    if (const CompanionManager* companions = CompanionManager::Instance()) {
        nlohmann::json levels = nlohmann::json::object();
        for (CompanionData* companion : companions->AllCompanionData())
            levels[companion->titleEn()] = companion->level;
        summary["companions"] = std::move(levels);
    }
    summary["worlds_visited"] = bot->worldsVisited;
    summary["worlds_entered_at"] = bot->worldsEnteredAt;
    // Real time from a clock that never runs backwards, unlike worlds_entered_at, which holds game
    // time.
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - bot->wallStart).count();
    const int frames = Time::frameCount() - bot->startFrame;
    // An average over the whole run: 1800 frames in 30 real seconds give 60. With no time passed
    // it is 0 instead of a division by zero.
    summary["fps"] = wall > 0.0 ? static_cast<double>(frames) / wall : 0.0;
    bot->boosts.WriteSummary(summary);
}
