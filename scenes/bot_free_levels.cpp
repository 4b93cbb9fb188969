/*
 * Finds a level offered for free, weighs it against the time its video costs and presses its
 * button inside the right window. Take tries the upgrade rows first and turns to the companions
 * only when no upgrade was taken, so one call asks for at most one video. Both paths press through
 * TapInWindow and tell BotVideos what is being watched once the click was accepted.
 */
#include "scenes/bot_free_levels.h"

#include "core/player_currency.h"
#include "core/upgrade.h"
#include "liveops/adaptation.h"
#include "platform/engine/object.h"
#include "platform/ui/button.h"
#include "progression/companion_data.h"
#include "progression/companion_manager.h"
#include "progression/companion_ui.h"
#include "progression/upgrade_manager.h"
#include "scenes/bot_reveal.h"
#include "scenes/bot_videos.h"
#include "ui/gui_manager.h"
#include "ui/upgrade_ui.h"

#include <vector>

namespace {

/// Taps `free` with `window` open, closing it again when the bot opened it.
bool TapInWindow(GUIManager& gui, GuiWindow window, Button* free) {
    if (free == nullptr) return false;
    const bool wasOpen = gui.IsOpen(window);
    if (!wasOpen) gui.Toggle(window);
    const bool tapped = free->Click();
    // A window that was open beforehand stays open. Its state is asked again because the click may
    // have closed it, and a blind toggle would then reopen it.
    if (!wasOpen && gui.IsOpen(window)) gui.Toggle(window);
    return tapped;
}

/// Whether the free level offered in `row` is worth its video.
bool Worth(const UpgradeUI& row) {
    const Upgrade* upgrade = row.upgradeToDisplay;
    if (upgrade == nullptr || upgrade->IsMax()) return false;
    if (row.upgradeUIType == UpgradeUIType::DisplayCost)
        return BotVideos::WorthGold(upgrade->GetCostWithButtonValue());
    // The button's level comes with pushes: the free one saves those still missing.
    const PlayerCurrency* currency = PlayerCurrency::Active();
    if (currency == nullptr) return false;
    // With a cost of 500 presses and a balance of 420, the level is judged by the 80 presses it
    // saves, not by its full cost.
    const BigNumber missing = upgrade->CurrentCost() - currency->TotalButtonPresses();
    return BotVideos::WorthPresses(missing.ToDouble());
}

bool TakeUpgrade(GUIManager& gui) {
    if (gui.upgradesWindowContent == nullptr || !BotReveal::Usable(Adaptation::UPGRADES))
        return false;
    std::vector<UpgradeUI*> rows;
    // The rows are gathered and judged before TapInWindow opens the window, so the window is not
    // opened for an offer that is not worth it.
    gui.upgradesWindowContent->gameObject()->GetComponentsInChildren(rows, true);
    for (UpgradeUI* row : rows) {
        // ActiveSelf looks at the button's own state, so an offer is seen even while the closed
        // window hides the button.
        if (row->freeBuyButton == nullptr || !row->freeBuyButton->ActiveSelf() || !Worth(*row))
            continue;
        if (TapInWindow(gui, GuiWindow::Upgrades, row->freeBuyButton->GetComponent<Button>())) {
            BotVideos::Watching(row->upgradeUIType == UpgradeUIType::DisplayCost
                                    ? "free_upgrade"
                                    : "free_button_level");
            return true;
        }
    }
    return false;
}

bool TakeCompanion(GUIManager& gui) {
    const CompanionManager* companions = CompanionManager::Instance();
    // The manager names the companion on offer, so its worth is settled first and the rows are
    // searched only for the one that shows it.
    const CompanionData* offered = companions != nullptr ? companions->FreeBuyCompanion() : nullptr;
    if (gui.companionsWindow == nullptr || offered == nullptr || offered->IsMax() ||
        !BotReveal::Usable(Adaptation::COMPANIONS) ||
        !BotVideos::WorthGold(offered->GetCostWithButtonValue())) {
        return false;
    }
    std::vector<CompanionUI*> rows;
    gui.companionsWindow->GetComponentsInChildren(rows, true);
    for (CompanionUI* row : rows) {
        if (row->companionToDisplay != offered) continue;
        // A refused click does not end the search; the method reports false if no matching row
        // accepts one.
        if (TapInWindow(gui, GuiWindow::Companions, row->freeBuyButton)) {
            BotVideos::Watching("free_companion");
            return true;
        }
    }
    return false;
}

}  // namespace

bool BotFreeLevels::Take() {
    GUIManager* gui = Singleton<GUIManager>::Get();
    return gui != nullptr && (TakeUpgrade(*gui) || TakeCompanion(*gui));
}
