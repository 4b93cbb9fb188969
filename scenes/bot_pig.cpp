/*
 * Plays the piggy-bank level through one virtual space key, and decides on the table whether to
 * enter it. Play runs each frame and hands over to PlayPig, which follows the pig's state: hold
 * space to feed, let go, then press once to bowl. The flag holdingSpace mirrors the key the bot
 * has queued, so every press and release must go through it. On the table, AnswerInvitations asks
 * TakeOffer first and closes the windows only when that declines.
 */
#include "scenes/bot_pig.h"

#include "bonus/daily_bonus_ui.h"
#include "bonus/pig_manager.h"
#include "bonus/piggy_bank.h"
#include "bonus/power_selector.h"
#include "core/game_events_manager.h"
#include "core/level_manager.h"
#include "core/player_currency.h"
#include "platform/engine/object.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "ui/gui_manager.h"

#include <algorithm>
#include <array>

namespace {

/// A power this close to 1 is the perfect block.
constexpr float kPerfect = 0.99f;

bool Shown(const Object* object) {
    return object != nullptr && object->ActiveInHierarchy();
}

}  // namespace

// Call only while a world is current: the bot's state lives in that world as a service.
BotPig& BotPig::Current() {
    return World::Current()->Service<BotPig>();
}

void BotPig::Follow(GameEventsManager* hub) {
    Current().FollowHub(hub);
}

void BotPig::FollowHub(GameEventsManager* hub) {
    // Following the same hub again changes nothing, so a bowl is not counted twice and a hold in
    // progress is kept.
    if (hub == followedHub) return;
    if (followedHub != nullptr) followedHub->OnPigBowled.Unsubscribe(this, &BotPig::OnPigBowled);
    followedHub = hub;
    if (hub != nullptr) hub->OnPigBowled.Subscribe(this, &BotPig::OnPigBowled);
    holdingSpace = false;
    // A negative time means that no wait for the arrow has begun.
    readySince = -1.0;
}

void BotPig::OnPigBowled() {
    ++pigPlayed;
    if (const PigManager* manager = PigManager::Instance())
        pigBestMultiplier = std::max(pigBestMultiplier, manager->LastMultiplier());
}

// With 100 gold missing and kSpareGold at 3, a balance of 299 is refused and 300 is enough, which
// leaves 200 after the fill. An open invitation is preferred to the menu button.
bool BotPig::TakeOffer() {
    GUIManager* gui = Singleton<GUIManager>::Get();
    const PiggyBank* pig = PiggyBank::Instance();
    const PlayerCurrency* currency = PlayerCurrency::Active();
    if (gui == nullptr || pig == nullptr || currency == nullptr) return false;
    // The pig: when the fill leaves most of its gold for the table, the bot takes the pig's
    // invitation, or its menu button (which wiggles while a whole fill is affordable).
    if (currency->TotalCoinRawValueBalance() < pig->DepositToReachTarget() * kSpareGold)
        return false;
    if (gui->IsOpen(GuiWindow::Pig)) {
        if (DailyBonusUI* invitation = gui->pigWindow->GetComponentInChildren<DailyBonusUI>()) {
            invitation->StartBonusLevel();
            return true;
        }
    }
    if (!Shown(gui->pigButtonUnlocked)) return false;
    Button* open = gui->pigButtonUnlocked->GetComponent<Button>();
    return open != nullptr && open->Click();
}

bool BotPig::AnswerInvitations() {
    GUIManager* gui = Singleton<GUIManager>::Get();
    if (gui == nullptr) return false;
    constexpr std::array<GuiWindow, 3> kInvitations{GuiWindow::Pig, GuiWindow::DailyBonus,
                                                    GuiWindow::FlappyCoin};
    // With none of the three open this returns false, so the caller can tell that nothing was
    // dealt with.
    if (std::none_of(kInvitations.begin(), kInvitations.end(),
                     [gui](GuiWindow slot) { return gui->IsOpen(slot); })) {
        return false;
    }
    // Tried whichever of the three windows is open, so a daily bonus pop-up can also lead to the
    // pig through its menu button.
    if (TakeOffer()) return true;
    for (GuiWindow slot : kInvitations)
        gui->Hide(slot);
    return true;
}

void BotPig::Play(double now) {
    BotPig& bot = Current();
    if (PigAreaActive()) {
        bot.PlayPig(now);
        return;
    }
    // Outside the pig area the key must come up, or a hold from the level would carry on at the
    // table.
    bot.ReleaseSpace();
}

void BotPig::ReleaseSpace() {
    // Queues a key-up only for a press the bot made itself, so calling this repeatedly is
    // harmless.
    if (!holdingSpace) return;
    Input::QueueKey(Key::Space, false);
    holdingSpace = false;
}

void BotPig::PlayPig(double now) {
    const PiggyBank* pig = PiggyBank::Instance();
    const PigManager* manager = PigManager::Instance();
    LevelManager* levels = LevelManager::Instance();
    if (pig == nullptr || manager == nullptr || levels == nullptr) return;
    // Nothing is pressed or released while the ball rolls; the key from the bowling press stays as
    // it is until then.
    if (manager->IsBowling()) return;
    switch (pig->CurrentState()) {
        case PigState::Inflating: {
            // Feeding again ends any earlier wait, so the next ReadyToBowl starts its patience
            // afresh.
            readySince = -1.0;
            const PlayerCurrency* currency = PlayerCurrency::Active();
            if (currency == nullptr || currency->TotalCoinRawValueBalance().IsZero()) {
                // Out of gold: back to the table to earn more.
                ReleaseSpace();
                levels->EnableCore();
                return;
            }
            // Holding the button feeds faster and faster.
            if (!holdingSpace) {
                Input::QueueKey(Key::Space, true);
                holdingSpace = true;
                feedingSince = now;
                missingWhenFed = pig->DepositToReachTarget();
                return;
            }
            // Any change in the missing gold counts as feeding and restarts the idle timer. If the
            // last change came at 11 s, the key is released at 13 s with kIdleHold at 2, and the
            // next call presses it again.
            if (pig->DepositToReachTarget() != missingWhenFed) {
                feedingSince = now;
                missingWhenFed = pig->DepositToReachTarget();
            } else if (now - feedingSince >= kIdleHold) {
                ReleaseSpace();
            }
            return;
        }
        case PigState::ReadyToBowl: {
            // The key may still be down from feeding. It is released in one call and pressed in a
            // later one, so that the bowl gets a press of its own.
            if (holdingSpace) {
                ReleaseSpace();
                return;
            }
            if (pig->DelayingBowl()) return;
            // Set once, after the delay is over, so the delay does not use up the patience. Ready
            // at 20 s, the bot bowls by 24 s wherever the arrow is.
            if (readySince < 0.0) readySince = now;
            const PowerSelector* arrow = PowerSelector::Instance();
            const bool perfect = arrow != nullptr && arrow->lastPowerBlock != nullptr &&
                                 arrow->lastPowerBlock->powerRewarded >= kPerfect;
            if (perfect || now - readySince >= kArrowPatience) {
                Input::QueueKey(Key::Space, true);
                holdingSpace = true;
            }
            return;
        }
        case PigState::WaitingToCollect:
            ReleaseSpace();
            return;
    }
}
