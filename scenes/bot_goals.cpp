/*
 * Claims ready achievements through their window and reports the claims along with the lifetime
 * statistics. The running count lives in the current world's BotGoals, which ClaimAchievements
 * adds to and WriteSummary reads.
 */
#include "scenes/bot_goals.h"

#include "core/number_notation.h"
#include "goals/achievement_manager.h"
#include "goals/stat_manager.h"
#include "liveops/adaptation.h"
#include "platform/engine/world.h"
#include "platform/ui/button.h"
#include "scenes/bot_reveal.h"
#include "ui/gui_manager.h"

#include <nlohmann/json.hpp>

namespace {

BotGoals* Current() {
    World* world = World::Current();
    return world != nullptr ? &world->Service<BotGoals>() : nullptr;
}

}  // namespace

bool BotGoals::ClaimAchievements() {
    AchievementManager* achievements = AchievementManager::Instance();
    GUIManager* gui = Singleton<GUIManager>::Get();
    BotGoals* bot = Current();
    if (achievements == nullptr || gui == nullptr || bot == nullptr ||
        achievements->claimAllButton == nullptr ||
        gui->Window(GuiWindow::Achievements) == nullptr ||
        !BotReveal::Usable(Adaptation::ACHIEVEMENTS)) {
        return false;
    }
    const int ready = achievements->ClaimableCount();
    if (ready == 0) return false;
    if (!gui->IsOpen(GuiWindow::Achievements)) gui->ToggleAchievementsWindow();
    const bool pressed = achievements->claimAllButton->Click();
    // Asked again because the press may have closed the window, and a blind toggle would reopen
    // it.
    if (gui->IsOpen(GuiWindow::Achievements)) gui->ToggleAchievementsWindow();
    // The claims are counted by difference: 5 ready before the press and 1 after it add 4, and a
    // press that changes nothing adds 0.
    bot->achievementsClaimed += ready - achievements->ClaimableCount();
    return pressed;
}

void BotGoals::WriteSummary(nlohmann::json& summary) {
    if (const BotGoals* bot = Current()) summary["achievements_claimed"] = bot->achievementsClaimed;
    const StatManager* stats = StatManager::Instance();
    // The claim count is already written by this point, so missing statistics leave out only
    // "stats".
    if (stats == nullptr) return;
    nlohmann::json totals = nlohmann::json::object();
    for (const StatTotal& total : StatManager::AllTotals())
        totals[total.key] = NumberNotations::Text(total.read(*stats), NumberNotation::Suffix);
    summary["stats"] = std::move(totals);
}
