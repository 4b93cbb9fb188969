/*
 * Runs a bonus level's invitation: it shows the least reward, words the start control and starts
 * the level. UpdateStatus records where the window was opened from, and that flag later decides in
 * StartBonusLevel whether a video comes first. Both ways end in StartLevel, which enables the
 * level and hides the matching window.
 */
#include "bonus/daily_bonus_ui.h"

#include "bonus/flappy_coin_manager.h"
#include "bonus/piggy_bank.h"
#include "bonus/rhythm_manager.h"
#include "core/level_manager.h"
#include "monetisation/ads_manager.h"
#include "platform/localization/localization.h"
#include "platform/log/log.h"
#include "platform/ui/text.h"
#include "progression/upgrade_manager.h"
#include "ui/gui_manager.h"

namespace {

/// A rhythm run pays at least this many push values.
constexpr double kRhythmLeastPushValues = 10000.0;

}  // namespace

// Gives zero when the manager that knows the amount does not exist, so the hype text can still be
// written. A push value of 3 makes a rhythm run promise at least 30000; a pig target of 500
// promises 1000.
BigNumber DailyBonusUI::LeastReward(BonusType type) {
    switch (type) {
        case BonusType::Rhythm: {
            const UpgradeManager* upgrades = UpgradeManager::Active();
            return upgrades != nullptr ? upgrades->GetCurrentPushValue() * kRhythmLeastPushValues
                                       : BigNumber::Zero();
        }
        case BonusType::Pig: {
            const PiggyBank* pig = PiggyBank::Instance();
            return pig != nullptr ? pig->DepositTarget() * 2.0 : BigNumber::Zero();
        }
        case BonusType::FlappyCoin: {
            const FlappyCoinManager* flappy = FlappyCoinManager::Instance();
            return flappy != nullptr ? flappy->GetMinimumReward() : BigNumber::Zero();
        }
    }
    return BigNumber::Zero();
}

void DailyBonusUI::OnEnable() {
    if (hypeDescription == nullptr) return;
    // Built again on each enable, so the amount follows the current push value, pig target or
    // flappy reward.
    hypeDescription->text = Localization::Get(hypeTextPrefix_Phrase) +
                            LeastReward(bonusType).ToString() +
                            Localization::Get(hypeTextPostfix_Phrase);
}

void DailyBonusUI::WriteButton() {
    if (buttonText == nullptr) return;
    buttonText->text = Localization::Get(comingFromArcade ? buttonTextFromArcade_Phrase
                                                          : buttonTextNotFromArcade_Phrase);
}

void DailyBonusUI::UpdateStatus(bool fromArcade) {
    comingFromArcade = fromArcade;
    WriteButton();
    if (comingFromArcade) {
        StartLevel();
    } else if (bonusType == BonusType::Pig) {
        // The piggy bank never costs a video.
        comingFromArcade = true;
        // The first WriteButton chose the video wording; with the flag now set, this one replaces
        // it, and StartBonusLevel will skip the video.
        WriteButton();
    }
}

void DailyBonusUI::StartBonusLevel() {
    if (comingFromArcade) {
        StartLevel();
        return;
    }
    AdsManager* ads = AdsManager::Active();
    if (ads == nullptr) {
        Log::Error("DailyBonusUI: no AdsManager; the level needs a video to start");
        return;
    }
    // The callback uses this window after the video, so the window must still exist then.
    ads->ShowRewardVideo([this] { StartLevel(); }, kVideoPlacement);
}

void DailyBonusUI::StartLevel() {
    LevelManager* levels = LevelManager::Instance();
    GUIManager* gui = Singleton<GUIManager>::Get();
    // Returns before any window is hidden, so the invitation stays up when there is no level to
    // enter.
    if (levels == nullptr) return;
    switch (bonusType) {
        case BonusType::Rhythm:
            levels->EnableRhythm();
            if (RhythmManager* rhythm = RhythmManager::Instance()) rhythm->StartGame();
            if (gui != nullptr) gui->HideDailyBonusWindow();
            break;
        case BonusType::Pig:
            levels->EnablePig();
            if (gui != nullptr) gui->HidePigWindow();
            break;
        case BonusType::FlappyCoin:
            levels->EnableFlappy();
            if (FlappyCoinManager* flappy = FlappyCoinManager::Instance()) flappy->StartGame();
            if (gui != nullptr) gui->HideFlappyCoinWindow();
            break;
    }
}
