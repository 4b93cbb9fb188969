/*
 * Draws one mission row from its MissionData and carries out its two claims. UpdateMission picks
 * the visible buttons from the isCompleted and isClaimed flags and leaves the description and
 * progress to DrawCounts, which reads the counter and target of the mission's type. Both claims
 * end in ClaimAndShow, which claims through the missions window and has it redraw the row; the ad
 * claim first passes through a video callback that holds only the mission's serial.
 */
#include "goals/mission_ui.h"

#include "core/upgrade.h"
#include "goals/mission_data.h"
#include "goals/mission_manager.h"
#include "goals/missions_ui.h"
#include "monetisation/ads_manager.h"
#include "platform/engine/object.h"
#include "platform/log/log.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui/gui_manager.h"
#include "ui/ui_phrases.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace {

/// Seconds after a row gives its mission a new target upgrade before the files are written.
constexpr float kRetargetSaveDelay = 0.1f;

void Show(Button* button, bool shown) {
    if (button == nullptr) return;
    button->gameObject()->SetActive(shown);
    button->interactable = shown;
}

/// "count / target" with the count never above the target.
std::string Counted(int count, int target) {
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow. A
    // count of 130 for a target of 100 reads "100 / 100".
    return fmt::format("{} / {}", std::clamp(count, 0, std::max(target, 0)), target);
}

std::string Counted(const BigNumber& count, const BigNumber& target) {
    const BigNumber shown = count < target ? count : target;
    return shown.ToString("F1") + " / " + target.ToString("F1");
}

/// The manager's template of a type, for a mission stored without one.
std::string TemplateOf(MissionType type) {
    MissionManager* manager = MissionManager::Active();
    // Without a manager the bare "{0}" still shows the first value given to FormatPhrase: the
    // target, or for an upgrade mission the upgrade's title.
    if (manager == nullptr) return "{0}";
    switch (type) {
        case MissionType::ButtonPresses:
            return manager->buttonPressMissionDescription();
        case MissionType::CollectAmount:
            return manager->collectMissionDescription();
        case MissionType::UpgradeAmount:
            return manager->upgradeMissionDescription();
        case MissionType::SpendAmount:
            return manager->spendMissionDescription();
        case MissionType::ChestCount:
            return manager->ChestMissionDescription();
        case MissionType::DiamondCount:
            return manager->DiamondMissionDescription();
        case MissionType::WatchAds:
            return manager->AdsToWatchMissionDescription();
    }
    return "{0}";
}

}  // namespace

void MissionUI::UpdateMission() {
    // An unbound row keeps whatever it showed last.
    if (mission == nullptr) return;
    const std::string reward =
        fmt::format("<sprite=0> x {:.0f}", static_cast<double>(mission->missionRewardMultiplier));
    if (claimRewardText != nullptr) claimRewardText->text = reward;
    if (claimWithAdRewardText != nullptr) claimWithAdRewardText->text = reward;
    if (pendingRewardText != nullptr) {
        pendingRewardText->text = reward;
        pendingRewardText->gameObject()->SetActive(!mission->isCompleted);
    }

    DrawCounts(mission->missionDescription.empty() ? TemplateOf(mission->missionType)
                                                   : mission->missionDescription);
    if (missionProgressionBar != nullptr)
        missionProgressionBar->fillAmount = mission->ProgressFraction();

    if (checkIcon != nullptr) checkIcon->SetActive(mission->isClaimed);
    // At most one of the two buttons shows: claim-with-ad until the mission is completed, then
    // claim until it is claimed, then neither. The rows place both in the same spot and rely on
    // this.
    Show(claimCompleteButton, mission->isCompleted && !mission->isClaimed);
    Show(claimWithAdButton, !mission->isCompleted);
}

// Needs a bound mission, which UpdateMission has checked. Drawing can also change the mission: an
// upgrade mission whose target is not found gets a new one here.
void MissionUI::DrawCounts(const std::string& description) {
    const MissionData& m = *mission;
    std::string text;
    std::string progress;
    switch (m.missionType) {
        case MissionType::ButtonPresses:
            text = FormatPhrase(description, m.timesToPress);
            progress = Counted(m.pressTimes, m.timesToPress);
            break;
        case MissionType::CollectAmount:
            text = FormatPhrase(description, m.amountToCollect.ToString("F1"));
            progress = Counted(m.currentCollected, m.amountToCollect);
            break;
        case MissionType::SpendAmount:
            text = FormatPhrase(description, m.spendAmount.ToString("F1"));
            progress = Counted(m.currSpent, m.spendAmount);
            break;
        case MissionType::UpgradeAmount: {
            Upgrade* target = m.TargetUpgrade();
            if (target == nullptr) {
                // A stored target that names no upgrade: a new one, saved shortly.
                target = MissionManager::DrawTargetUpgrade();
                MissionManager* manager = MissionManager::Active();
                // Without a manager the drawn upgrade is shown but not stored. The write goes
                // through `mission`, since `m` is a const view of the same data.
                if (target != nullptr && manager != nullptr) {
                    mission->upgradeTarget = target->name;
                    manager->SaveAfter(kRetargetSaveDelay);
                }
            }
            // With no upgrade to draw, the title is empty and the level count is still passed.
            text = FormatPhrase(description, target != nullptr ? target->title() : std::string(),
                                m.levelsToUpgrade);
            progress = Counted(m.currUpgrades, m.levelsToUpgrade);
            break;
        }
        case MissionType::ChestCount:
            text = FormatPhrase(description, m.chestsToCollect);
            progress = Counted(m.currChests, m.chestsToCollect);
            break;
        case MissionType::DiamondCount:
            text = FormatPhrase(description, m.diamondsToCollect);
            progress = Counted(m.currDiamonds, m.diamondsToCollect);
            break;
        case MissionType::WatchAds:
            text = FormatPhrase(description, m.adsToWatch);
            progress = Counted(m.adsWatched, m.adsToWatch);
            break;
    }
    if (missionDescriptionText != nullptr) missionDescriptionText->text = text;
    if (missionProgressionText != nullptr) missionProgressionText->text = progress;
}

void MissionUI::ClaimButton_Complete() {
    if (mission != nullptr) ClaimAndShow(mission);
}

void MissionUI::ClaimButton_Ad() {
    AdsManager* ads = AdsManager::Active();
    MissionManager* manager = MissionManager::Active();
    // A completed mission is turned away here, as its reward is claimed without a video.
    if (mission == nullptr || mission->isCompleted || ads == nullptr || manager == nullptr) return;
    const Mission* found = manager->FindMission(mission);
    if (found == nullptr) return;
    // The row may be gone when the video pays (the list drawn again): find the mission anew.
    const uint64_t serial = found->Serial();
    // The callback copies the number and calls a static method, so neither this row nor its
    // MissionData pointer has to outlive the video.
    ads->ShowRewardVideo([serial] { CompleteAndClaim(serial); }, kClaimWithAdPlacement);
}

void MissionUI::CompleteAndClaim(uint64_t serial) {
    MissionManager* manager = MissionManager::Active();
    Mission* found = manager != nullptr ? manager->FindMission(serial) : nullptr;
    // A mission that is gone or was completed during the video ends here, with nothing claimed.
    if (found == nullptr || found->missionData.isCompleted) return;
    found->missionData.CompleteWithoutNotification();
    // ClaimAndShow redraws the row from this flag, so it is set before that call; the
    // claim-with-ad button then goes away.
    found->missionData.isCompleted = true;
    ClaimAndShow(&found->missionData);
}

void MissionUI::ClaimAndShow(MissionData* data) {
    MissionsUI* window = MissionsUI::Active();
    // The claim goes through the window, so without one nothing is claimed.
    if (window == nullptr) return;
    const BigNumber reward = window->ClaimMissionReward(data);
    // Zero also stands for a mission the manager does not hold. The reward window then stays
    // closed, while the redraw below still runs.
    if (!reward.IsZero()) {
        if (GUIManager* gui = GUIManager::Active()) gui->ShowMissionRewardWindow(reward);
    }
    window->UpdateMission(data);
}
