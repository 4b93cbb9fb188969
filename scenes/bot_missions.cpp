/*
 * Claims missions in two steps spread over separate calls: ClaimReady presses a row's claim button
 * in the missions window, and CollectReward takes the reward window when it is open. ClaimReady
 * holds off while that reward window is up, so a reward is collected before the next claim. The
 * count comes from the hub's OnMissionClaimed event, not from the presses.
 */
#include "scenes/bot_missions.h"

#include "core/game_events_manager.h"
#include "goals/mission_manager.h"
#include "goals/mission_ui.h"
#include "goals/missions_ui.h"
#include "liveops/adaptation.h"
#include "platform/engine/object.h"
#include "platform/engine/world.h"
#include "platform/ui/button.h"
#include "scenes/bot_reveal.h"
#include "ui/gui_manager.h"
#include "ui/rank_reward_ui.h"

namespace {

BotMissions* Current() {
    World* world = World::Current();
    return world != nullptr ? &world->Service<BotMissions>() : nullptr;
}

bool Claimable(const MissionUI* row) {
    // The button must be active along with all its parents, so a row passes only while the
    // missions window is showing.
    return row != nullptr && row->claimCompleteButton != nullptr &&
           row->claimCompleteButton->gameObject()->ActiveInHierarchy() &&
           row->claimCompleteButton->interactable;
}

}  // namespace

bool BotMissions::ClaimReady() {
    MissionManager* missions = MissionManager::Active();
    GUIManager* gui = Singleton<GUIManager>::Get();
    if (missions == nullptr || gui == nullptr || !missions->IsSetUp() ||
        !BotReveal::Usable(Adaptation::MISSIONS))
        return false;
    // Either an unclaimed mission or a completed ad mission is enough. Testing this first keeps
    // the window from being opened and closed for nothing.
    if (missions->GetUnclaimedMissionsCount() == 0 &&
        !missions->AdMission().missionData.isCompleted)
        return false;
    // One reward at a time: a second claim would replace the reward on offer.
    if (gui->IsOpen(GuiWindow::MissionReward) || gui->Window(GuiWindow::Missions) == nullptr)
        return false;
    // Opened before the rows are examined, because Claimable rejects buttons inside a hidden
    // window.
    if (!gui->IsOpen(GuiWindow::Missions)) gui->ToggleMissionsWindow();
    MissionsUI* window = MissionsUI::Active();
    if (window == nullptr) return false;
    // The ad mission goes first. Otherwise the first claimable row in list order wins, since later
    // rows find `ready` already set.
    MissionUI* ready = Claimable(window->adMissionUI) ? window->adMissionUI : nullptr;
    for (MissionUI* row : window->missionsUI) {
        if (ready == nullptr && Claimable(row)) ready = row;
    }
    const bool pressed = ready != nullptr && ready->claimCompleteButton->Click();
    // Runs even when no row was claimable, so the window does not stay open over the table.
    if (gui->IsOpen(GuiWindow::Missions)) gui->ToggleMissionsWindow();
    return pressed;
}

bool BotMissions::CollectReward() {
    GUIManager* gui = Singleton<GUIManager>::Get();
    if (gui == nullptr || !gui->IsOpen(GuiWindow::MissionReward)) return false;
    RankRewardUI* reward = gui->Window(GuiWindow::MissionReward)->GetComponent<RankRewardUI>();
    if (reward == nullptr || reward->normalClaimButton == nullptr ||
        !reward->normalClaimButton->ActiveInHierarchy()) {
        return false;
    }
    // The visible button only signals that the plain claim is available; the reward is taken by a
    // direct call and not by a click.
    reward->CollectReward();
    return true;
}

void BotMissions::Follow(GameEventsManager* hub) {
    BotMissions* bot = Current();
    if (hub == nullptr || bot == nullptr) return;
    // Each call adds a subscription without checking for an earlier one, so the caller keeps to
    // one call per hub.
    hub->OnMissionClaimed.Subscribe(bot, &BotMissions::OnMissionClaimed);
}

void BotMissions::OnMissionClaimed() {
    ++claimed;
}

void BotMissions::WriteSummary(nlohmann::json& summary) {
    if (const BotMissions* bot = Current()) summary["missions_claimed"] = bot->claimed;
}
