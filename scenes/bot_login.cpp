/*
 * Works the login calendar and the free gift window, with at most one gift tried per call. Play
 * deals with an open calendar before anything else and returns, so free gifts are looked at only
 * while it is shut. They are also held back by the settle time and by nextGift. The totals come
 * from the hub events that Follow subscribes to, not from the presses.
 */
#include "scenes/bot_login.h"

#include "core/game_events_manager.h"
#include "liveops/adaptation.h"
#include "platform/engine/object.h"
#include "platform/engine/world.h"
#include "platform/ui/button.h"
#include "rewards/daily_gift_ui.h"
#include "rewards/daily_gifts_screen.h"
#include "rewards/free_gift_ui.h"
#include "scenes/bot_reveal.h"
#include "ui/gui_manager.h"

#include <nlohmann/json.hpp>

namespace {

BotLogin* Current() {
    World* world = World::Current();
    return world != nullptr ? &world->Service<BotLogin>() : nullptr;
}

bool ClaimLogin(GUIManager& gui) {
    // False means only that the calendar was not open. Claiming and merely closing it both give
    // true, which ends Play for that call.
    if (!gui.IsOpen(GuiWindow::DailyLogin)) return false;
    const DailyGiftUI* calendar = DailyGiftUI::Instance();
    Object* claim = Object::Find(DailyGiftsScreen::kClaimButton);
    Button* button = claim != nullptr ? claim->GetComponent<Button>() : nullptr;
    // A refused click or a missing button falls through to closing, so an open calendar cannot
    // hold up the free gifts call after call.
    if (calendar != nullptr && calendar->CanClaim() && button != nullptr && button->Click())
        return true;
    // Nothing to take today: the calendar is shut again.
    gui.HideDailyLoginWindow();
    return true;
}

bool TakeFreeGift(GUIManager& gui) {
    const FreeGiftUI* gifts = FreeGiftUI::Instance();
    if (gifts == nullptr || gui.Window(GuiWindow::FreeGift) == nullptr ||
        !BotReveal::Usable(Adaptation::REPEATADS))
        return false;
    // The first gift that can be pressed settles the call, even if its click is refused; the
    // others wait for a later look.
    for (const auto& gift : gifts->buttons) {
        if (!gift->interactable || gift->view.button == nullptr) continue;
        if (!gui.IsOpen(GuiWindow::FreeGift)) gui.ToggleFreeGiftWindow();
        const bool pressed = gift->view.button->Click();
        if (gui.IsOpen(GuiWindow::FreeGift)) gui.ToggleFreeGiftWindow();
        return pressed;
    }
    return false;
}

}  // namespace

void BotLogin::Follow(GameEventsManager* hub) {
    BotLogin* bot = Current();
    if (bot == nullptr || hub == nullptr) return;
    // No record is kept of the hubs already followed, so keeping to one call per hub is up to the
    // caller.
    hub->OnDailyLoginClaimed.Subscribe(bot, [bot] { ++bot->loginDaysClaimed; });
    hub->OnFreeGiftReceived.Subscribe(bot, [bot] { ++bot->freeGiftsClaimed; });
}

bool BotLogin::Play(double now, double sceneStart) {
    BotLogin* bot = Current();
    GUIManager* gui = Singleton<GUIManager>::Get();
    if (bot == nullptr || gui == nullptr) return false;
    if (ClaimLogin(*gui)) return true;
    // A scene begun at 100 gets its first look at the free gifts at 280, and later looks are at
    // least 3 seconds apart.
    if (now < bot->nextGift || now - sceneStart < kGiftSettleSeconds) return false;
    // Moved on before the attempt, so a look that finds no gift also waits out the interval.
    bot->nextGift = now + kGiftInterval;
    return TakeFreeGift(*gui);
}

void BotLogin::WriteSummary(nlohmann::json& summary) {
    if (const BotLogin* bot = Current()) {
        summary["login_days_claimed"] = bot->loginDaysClaimed;
        summary["free_gifts_claimed"] = bot->freeGiftsClaimed;
    }
}
