/*
 * Holds the amount fed to the pig and its target, and derives the pig's state, size, label and
 * visible controls from them. Init loads the stored run, AddToPiggyBank raises the amount and
 * ResetPiggyBank starts the next run; all three end in UpdatePigState, which compares amount with
 * target and refreshes the display. The amount is stored on each deposit and reset, whereas the
 * shrinking during a roll changes it in memory only. Init has to run before the other calls, as it
 * supplies the target they compare against.
 */
#include "bonus/piggy_bank.h"

#include "bonus/pig_button.h"
#include "bonus/pig_manager.h"
#include "core/level_manager.h"
#include "core/player_currency.h"
#include "core/ppfs.h"
#include "core/upgrade.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/random/random.h"
#include "platform/services/services.h"
#include "platform/store/prefs.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "progression/upgrade_manager.h"

#include <fmt/format.h>
#include <glm/common.hpp>

#include <algorithm>

void PiggyBank::Awake() {
    Singleton<PiggyBank>::Register(this, SingletonPolicy::KeepFirst);
    Hook<IPiggyDeposit>::Register(this);
}

void PiggyBank::OnDisable() {
    // Bump clears delayingBowl only at its end. If the routine is cut short, the flag would stay
    // set and the button would go on ignoring presses, so the end of the bump is made up for here.
    if (!delayingBowl) return;
    delayingBowl = false;
    bumping = {};
    if (anim != nullptr) anim->enabled = false;
}

void PiggyBank::Init() {
    if (anim == nullptr) anim = GetComponent<Animator>();
    totalDepositedMoney = PPFS::GetAmount(TOTAL_DEPOSITED_MONEY_IN_PIG);
    depositTarget = PPFS::GetAmount(LAST_DEPOSIT_TARGET_FOR_PIG);
    // Loaded before the target, because CreateDepositTarget works from levelOffset.
    levelOffset = Prefs::GetIntIn(PIGGY_BANK_LEVEL_OFFSET, 0, Upgrade::kStoredLevelLimit, 0);
    if (depositTarget.IsZero()) CreateDepositTarget();
    // A pig that was full when the game closed is ready at once, without the fresh-fill show.
    currentState =
        totalDepositedMoney >= depositTarget ? PigState::ReadyToBowl : PigState::Inflating;
    // currentState was set directly above, so lastState becomes the same value and the step from
    // Inflating to ReadyToBowl that starts the show cannot occur.
    UpdatePigState(false);
}

void PiggyBank::CreateDepositTarget() {
    const UpgradeManager* upgrades = UpgradeManager::Active();
    const BigNumber reward =
        upgrades != nullptr ? upgrades->GetCurrentButtonValueReward(levelOffset) : BigNumber(1.0);
    const float multiplier = targetMultipliers.empty()
                                 ? 1.0f
                                 : targetMultipliers[static_cast<size_t>(Random::Range(
                                       0, static_cast<int>(targetMultipliers.size())))];
    depositTarget = BigNumber(reward * static_cast<double>(multiplier));
    // A target of zero would make an empty pig count as full, and Init would take it for a missing
    // one. A reward of 2 times 2500 gives 5000; a reward of 0 falls back to 2500.
    if (depositTarget.IsZero()) depositTarget = BigNumber(static_cast<double>(multiplier));
    PPFS::SetAlphaN(LAST_DEPOSIT_TARGET_FOR_PIG, depositTarget);
}

// `money` must already be limited to what the balance holds and the pig lacks, as PigButton's
// DepositFor works it out; nothing is cut off here.
void PiggyBank::AddToPiggyBank(BigNumber money) {
    if (PlayerCurrency* currency = PlayerCurrency::Active())
        currency->DepositMoney(money, collectPoint);
    totalDepositedMoney += money;
    PPFS::SetAlphaN(TOTAL_DEPOSITED_MONEY_IN_PIG, totalDepositedMoney);
    UpdatePigState(false);
}

BigNumber PiggyBank::DepositToReachTarget() const {
    if (totalDepositedMoney >= depositTarget) return BigNumber::Zero();
    return depositTarget - totalDepositedMoney;
}

void PiggyBank::UpdatePigState(bool waitForCollect) {
    lastState = currentState;
    if (waitForCollect) {
        currentState = PigState::WaitingToCollect;
    } else {
        currentState =
            totalDepositedMoney >= depositTarget ? PigState::ReadyToBowl : PigState::Inflating;
    }
    // Later calls on a full pig find ReadyToBowl in lastState, so the show runs once per fill.
    if (PigAreaActive() && lastState == PigState::Inflating &&
        currentState == PigState::ReadyToBowl) {
        BumpPig();
        if (PigManager* manager = PigManager::Instance()) manager->SpawnReadyToBowlEffects();
        Services::Haptics().Success();
    }
    ShowScale();
    ShowTotal();

    PigButton* button = PigButton::Instance();
    const auto show = [](Object* part, bool shown) {
        if (part != nullptr) part->SetActive(shown);
    };
    switch (currentState) {
        case PigState::Inflating:
        case PigState::ReadyToBowl: {
            const bool ready = currentState == PigState::ReadyToBowl;
            show(progressDisplay, !ready);
            show(powerBar, ready);
            if (button != nullptr) button->SetButtonState(currentState);
            break;
        }
        case PigState::WaitingToCollect:
            show(progressDisplay, false);
            show(powerBar, false);
            break;
    }
}

void PiggyBank::ShowScale() {
    if (scaleBone == nullptr) return;
    // Dividing before the conversion keeps the share usable even when the amounts themselves are
    // too large for a double. A half-full pig gives 0.5, which is scale 2 between 1 and 3.
    const double ratio =
        depositTarget.IsZero() ? 0.0 : (totalDepositedMoney / depositTarget).ToDouble();
    const float t = static_cast<float>(std::clamp(ratio, 0.0, 1.0));
    scaleBone->SetLocalScale(glm::vec3(glm::mix(scaleBoneMinMax.x, scaleBoneMinMax.y, t)));
    if (progressFill != nullptr) progressFill->fillAmount = t;
}

void PiggyBank::ShowTotal() {
    if (currentTotalText == nullptr) return;
    currentTotalText->text = fmt::format("<sprite=0> {0} / {1}", totalDepositedMoney.ToString(),
                                         depositTarget.ToString());
}

void PiggyBank::ResetPiggyBank() {
    totalDepositedMoney = BigNumber::Zero();
    PPFS::SetAlphaN(TOTAL_DEPOSITED_MONEY_IN_PIG, totalDepositedMoney);
    // Raised before CreateDepositTarget, which reads it; UpdatePigState comes last, so it compares
    // the emptied amount with the new target.
    levelOffset += 5;
    Prefs::SetInt(PIGGY_BANK_LEVEL_OFFSET, levelOffset);
    CreateDepositTarget();
    UpdatePigState(false);
}

void PiggyBank::ReduceScale() {
    // With a target of 1000, a full pig drops to 950, then 900, and its scale from 3 to 2.9, then
    // 2.8. The stored amount stays full, so a restart in mid-roll finds the pig ready to bowl
    // again.
    totalDepositedMoney -= depositTarget * kReduceShare;
    if (totalDepositedMoney < BigNumber::Zero()) totalDepositedMoney = BigNumber::Zero();
    ShowScale();
}

void PiggyBank::BumpPig() {
    // A bump still running would otherwise clear delayingBowl and switch the animator off in the
    // middle of the new one.
    if (bumping) StopRoutine(bumping);
    bumping = StartRoutine(Bump());
}

Routine PiggyBank::Bump() {
    delayingBowl = true;
    if (anim != nullptr) {
        anim->enabled = true;
        anim->ResetTrigger(bump);
        anim->SetTrigger(bump);
        // The trigger is taken on the animator's next update; the bump lasts while it plays.
        co_await NextFrame{};
        // If the trigger has not led into the bump state by now, the loop ends at once and presses
        // are let through.
        while (anim->IsInState(0, kBumpState))
            co_await EndOfFrame{};
        anim->enabled = false;
    }
    delayingBowl = false;
    bumping = {};
}
