// The piggy bank of the bowling bonus level: the player feeds it gold from the balance, press by
// press, until its deposit target is reached; then it is ready to be bowled down the lane. It
// keeps the deposit state (stored, so a half-filled or a full pig survives a restart) and the
// pig's look: its inflated size, the deposited / target label and which of the deposit progress
// and the power bar shows.
#pragma once

#include "core/big_number.h"
#include "core/i_piggy_deposit.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/hook.h"
#include "platform/engine/routine.h"
#include "platform/engine/singleton.h"
#include "platform/pool/pool.h"
#include "platform/render/animator.h"

#include <glm/vec2.hpp>

#include <string_view>
#include <vector>

class Image;
class Object;
class Text;
class Transform;

/// Where a run of the piggy bank stands.
enum class PigState {
    Inflating = 0,         ///< the pig takes deposits
    ReadyToBowl = 1,       ///< the target is reached: the next press bowls
    WaitingToCollect = 2,  ///< the power is chosen; the roll and the reward are under way
};

class PiggyBank : public Behaviour, public IPiggyDeposit {
public:
    static PiggyBank* Instance() { return Singleton<PiggyBank>::Get(); }

    static constexpr std::string_view TOTAL_DEPOSITED_MONEY_IN_PIG = "TOTAL_DEPOSITED_MONEY_IN_PIG";
    static constexpr std::string_view LAST_DEPOSIT_TARGET_FOR_PIG = "LAST_DEPOSIT_TARGET_FOR_PIG";
    static constexpr std::string_view PIGGY_BANK_LEVEL_OFFSET = "PIGGY_BANK_LEVEL_OFFSET";
    /// The pig's bump animation state and its trigger.
    static constexpr std::string_view kBumpState = "PiggyBank@Bump";
    static constexpr int bump = Animator::StringToHash("bump");
    /// How much the deposited amount drops (a share of the target) for each reward the pig
    /// smashes on the lane.
    static constexpr double kReduceShare = 0.05;

    /// One is drawn at random for each new deposit target (times the button-value reward).
    std::vector<float> targetMultipliers{1000.0f, 2500.0f, 5000.0f, 10000.0f, 25000.0f};
    /// Shows deposited / target.
    Text* currentTotalText = nullptr;
    /// The deposited share of the target as a bar (fill amount 0 … 1), when there is one.
    Image* progressFill = nullptr;
    /// The landing effect of the coins fed to the pig (the wallet asks for it).
    ObjectTemplate depositEffect;
    /// Shown while the pig takes deposits / while it is ready to bowl.
    Object* progressDisplay = nullptr;
    Object* powerBar = nullptr;
    /// Where deposited coins fly to.
    Transform* collectPoint = nullptr;
    /// The bone that inflates the pig, with its uniform scale at an empty and at a full pig.
    Transform* scaleBone = nullptr;
    glm::vec2 scaleBoneMinMax{1.0f, 3.0f};
    /// The pig's animator (its own object's, taken by Init).
    Animator* anim = nullptr;

    void Awake() override;
    /// A bump cut short by the area closing lets presses through again.
    void OnDisable() override;

    /// Takes the animator, loads the stored run (a fresh target when there is none) and shows
    /// the state, without the ready effects of a fresh fill.
    void Init();
    /// Takes `money` from the balance (the coins fly to collectPoint) and adds it to the run.
    void AddToPiggyBank(BigNumber money);
    /// Works the state out again (`waitForCollect`: the power has been chosen) and shows it.
    void UpdatePigState(bool waitForCollect);
    /// A new target: the button-value reward levelOffset levels up, times a random multiplier.
    void CreateDepositTarget();
    /// After a bowl: empty, five button-value levels further up, a new target.
    void ResetPiggyBank();
    /// A smashed reward: the pig loses a little of its deposit (in memory only) and shrinks.
    void ReduceScale();
    /// Plays the bump of a freshly filled pig; presses wait for it.
    void BumpPig();

    const BigNumber& DepositTarget() const { return depositTarget; }
    const BigNumber& TotalDepositedMoney() const { return totalDepositedMoney; }
    /// What is still missing to reach the target (zero once it is reached).
    BigNumber DepositToReachTarget() const;
    const ObjectTemplate& DepositEffect() const override { return depositEffect; }
    PigState CurrentState() const { return currentState; }
    int LevelOffset() const { return levelOffset; }
    /// True while the bump of a freshly filled pig plays; presses are ignored meanwhile.
    bool DelayingBowl() const { return delayingBowl; }

private:
    Routine Bump();
    void ShowScale();
    void ShowTotal();

    PigState currentState = PigState::Inflating;
    PigState lastState = PigState::Inflating;
    BigNumber totalDepositedMoney;
    BigNumber depositTarget;
    int levelOffset = 0;
    bool delayingBowl = false;
    RoutineHandle bumping;
};
