/*
 * Plays the flappy and rhythm bonus levels for the autoplay bot and accepts the invitations that
 * lead to them. The static entry points fetch the running world's BotArcade service, which holds
 * the pending offer and the results. PlayFrame hands the frame to the level that is active, and
 * its true result means that the frame belongs to a bonus level, even if the bot just waited. Taps
 * go through one scripted finger, and no new one starts while scripted input is busy. Results
 * arrive separately, through the hub events that Follow subscribes to.
 */
#include "scenes/bot_arcade.h"

#include "bonus/daily_bonus_ui.h"
#include "bonus/flappy_button.h"
#include "bonus/flappy_coin_manager.h"
#include "bonus/flappy_pipes.h"
#include "bonus/flappy_player.h"
#include "bonus/rhythm_beat.h"
#include "bonus/rhythm_button.h"
#include "bonus/rhythm_manager.h"
#include "core/game_events_manager.h"
#include "core/level_manager.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/input/scripted_input.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/camera.h"
#include "ui/gui_manager.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <limits>

namespace {

// Service returns a reference, so the result is null just when no world is running.
BotArcade* Current() {
    World* world = World::Current();
    return world != nullptr ? &world->Service<BotArcade>() : nullptr;
}

/// Taps a bonus level's button through its own camera.
void Tap(const BonusButton* button) {
    // A missing button, camera or transform makes the tap do nothing, so callers can pass
    // RhythmButton::Active() or FlappyButton::Instance() without a check.
    if (button == nullptr || button->cam == nullptr || button->button == nullptr) return;
    const glm::vec3 screen = button->cam->WorldToScreenPoint(button->button->Position());
    ScriptedInput::Tap({screen.x, screen.y}, BotArcade::kFinger);
}

/// How far ahead the flappy bot looks (seconds) and how far under the gap's middle it lets the
/// coin sink before it flaps (world units).
constexpr float kLookAhead = 0.12f;
constexpr float kSinkAllowance = 0.25f;

}  // namespace

bool BotArcade::PlayFrame() {
    const LevelManager* levels = LevelManager::Instance();
    BotArcade* bot = Current();
    if (levels == nullptr || bot == nullptr) return false;
    if (levels->FlappyActive()) return bot->PlayFlappy();
    if (levels->RhythmActive()) return bot->PlayRhythm();
    return false;
}

// Presses start once, then returns true for kOfferPatience seconds while the window remains open.
// After that it resets and returns false for one call, and a later call with the window still open
// presses again. A negative offerTakenAt means no offer is pending, so `now` must not be negative.
// The pig's invitation is not handled here.
bool BotArcade::TakeOffer(double now) {
    BotArcade* bot = Current();
    GUIManager* gui = Singleton<GUIManager>::Get();
    if (bot == nullptr || gui == nullptr) return false;
    for (GuiWindow slot : {GuiWindow::DailyBonus, GuiWindow::FlappyCoin}) {
        if (!gui->IsOpen(slot)) continue;
        DailyBonusUI* invitation = gui->Window(slot)->GetComponentInChildren<DailyBonusUI>();
        if (invitation == nullptr) return false;
        if (bot->offerTakenAt < 0.0) {
            invitation->StartBonusLevel();
            bot->offerTakenAt = now;
            return true;
        }
        if (now - bot->offerTakenAt < kOfferPatience) return true;
        bot->offerTakenAt = -1.0;
        return false;
    }
    bot->offerTakenAt = -1.0;
    return false;
}

bool BotArcade::PlayRhythm() {
    const RhythmManager* rhythm = RhythmManager::Instance();
    if (rhythm == nullptr || !rhythm->IsPlaying() || rhythm->spawnedBeats.empty() ||
        ScriptedInput::Busy()) {
        return true;
    }
    // The press lands two frames on: by then the oldest note has slid a little closer.
    const RhythmBeat* oldest = rhythm->spawnedBeats.front();
    if (rhythm->rhythmBeat_SpawnPoint == nullptr || rhythm->rhythmBeat_EndPoint == nullptr)
        return true;
    const float track = glm::distance(rhythm->rhythmBeat_SpawnPoint->Position(),
                                      rhythm->rhythmBeat_EndPoint->Position());
    // The distance a note covers in two frames, at track * beatSpeed / 10 units per second. With a
    // track of 5, a beatSpeed of 10 and a frame of 1/60 s this is about 0.17.
    const float step = 2.0f * track * rhythm->beatSpeed / 10.0f * Time::deltaTime();
    // Aims inside 60% of the perfect distance to keep a margin for uneven frames. With a
    // perfectDistance of 0.5 and a step of 0.17 the tap goes out at 0.47 or closer.
    if (oldest->DistanceToEnd() <= rhythm->perfectDistance * 0.6f + step)
        Tap(RhythmButton::Active());
    return true;
}

bool BotArcade::PlayFlappy() {
    const FlappyCoinManager* run = FlappyCoinManager::Instance();
    const FlappyButton* button = FlappyButton::Instance();
    if (run == nullptr || run->player == nullptr || run->player->rb == nullptr) return true;
    if (!run->PlayerAlive() || ScriptedInput::Busy()) return true;
    // The run waits for a first press, so the bot taps once without looking at the height.
    if (!run->Playing()) {
        Tap(button);
        return true;
    }
    // The nearest gap the coin has not yet passed.
    const glm::vec3 coin = run->player->transform().Position();
    // The height to hold while no pipes qualify: the spawn point's, or else the coin's own, in
    // which case the bot flaps once the coin falls faster than about 2.1 units per second.
    float target = run->spawnPoint != nullptr ? run->spawnPoint->Position().y : coin.y;
    float nearest = std::numeric_limits<float>::max();
    for (Transform* moving : run->spawnedPipes) {
        const FlappyPipes* pair = moving->gameObject()->GetComponent<FlappyPipes>();
        if (pair == nullptr || pair->pipeUp == nullptr || pair->pipeDown == nullptr) continue;
        const float ahead = moving->Position().x - coin.x;
        // A pair stays the target until it is 0.9 units behind the coin, so the bot does not steer
        // for the next gap while still between the pipes. With pairs at -0.5 and 3 the first is
        // chosen; once it is at -1, the second.
        if (ahead < -0.9f || ahead >= nearest) continue;
        nearest = ahead;
        target = (pair->pipeUp->Position().y + pair->pipeDown->Position().y) * 0.5f;
    }
    const float velocity = run->player->rb->velocity().y;
    // With a target of 1, a coin at 0.9 falling at 2 is expected at 0.66, below 0.75, so the bot
    // flaps. The velocity test holds back a second flap while the coin still rises at 1 or more.
    if (coin.y + velocity * kLookAhead < target - kSinkAllowance && velocity < 1.0f) Tap(button);
    return true;
}

// Keeps no record of the hubs it has subscribed to; AutoplayBot holds such a list for its own
// hubs.
void BotArcade::Follow(GameEventsManager* hub) {
    BotArcade* bot = Current();
    if (hub == nullptr || bot == nullptr) return;
    hub->OnFlappyCoinPlayed.Subscribe(bot, &BotArcade::OnFlappyCoinPlayed);
    hub->OnBonusLevelPlayed.Subscribe(bot, &BotArcade::OnBonusLevelPlayed);
}

void BotArcade::OnBonusLevelPlayed() {
    ++rhythmPlayed;
    // The score is read from the manager during the event. If the manager is already gone, the run
    // still counts but the best stays as it was.
    if (const RhythmManager* rhythm = RhythmManager::Instance())
        rhythmBest = std::max(rhythmBest, static_cast<double>(rhythm->totalMultiplier));
}

void BotArcade::OnFlappyCoinPlayed(int score) {
    ++flappyPlayed;
    flappyBest = std::max(flappyBest, score);
}
