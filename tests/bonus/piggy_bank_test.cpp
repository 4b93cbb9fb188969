// The piggy-bank level in the real game: feeding the pig press by press, the bowl with the power
// arrow, the pay-out and the next target, and the way back to the table.
#include "../scenes/game_fixture.h"

#include "bonus/pig_button.h"
#include "bonus/pig_manager.h"
#include "bonus/piggy_bank.h"
#include "bonus/power_selector.h"
#include "core/level_manager.h"
#include "core/player_currency.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/render/camera.h"
#include "platform/store/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "progression/companion_manager.h"
#include "progression/companion_ui.h"
#include "ui/gui_manager.h"
#include "ui/rank_reward_ui.h"

namespace {

class PiggyBankTest : public GameFixture {
protected:
    void SetUp() override { Boot(); }

    static PiggyBank& Pig() { return *PiggyBank::Instance(); }
    static PigManager& Manager() { return *PigManager::Instance(); }
    static PlayerCurrency& Currency() { return *PlayerCurrency::Active(); }
    static BigNumber Gold() { return Currency().TotalCoinRawValueBalance(); }
    static void SetGold(const BigNumber& gold) {
        Currency().UseMoney(Gold());
        if (gold > BigNumber::Zero()) Currency().AddMoney(gold, true);
    }

    void EnterPig() {
        LevelManager::Instance()->EnablePig();
        world->StepFrames(2);
        ASSERT_TRUE(PigAreaActive());
    }
    /// One press of the space key (down, a frame, up).
    void PressSpace() {
        Input::QueueKey(Key::Space, true);
        world->Step();
        Input::QueueKey(Key::Space, false);
        world->Step();
    }
    /// One tap of a finger on the button's cap, through the pig's own camera.
    void TapButton() {
        const PigButton& button = *PigButton::Instance();
        const glm::vec3 screen = button.cam->WorldToScreenPoint(button.button->Position());
        ScriptedInput::Tap({screen.x, screen.y}, 3);
        world->StepFrames(3);
    }
};

TEST_F(PiggyBankTest, APressFeedsTheWholeBalanceOrOnePercentOfTheTarget) {
    EnterPig();
    const BigNumber target = Pig().DepositTarget();
    ASSERT_GT(target, BigNumber::Zero());
    struct Case {
        double balanceShare;
        double fedShare;
    };
    for (const Case c : {Case{0.005, 0.005}, Case{0.05, 0.01}}) {
        SCOPED_TRACE(c.balanceShare);
        const BigNumber before = Pig().TotalDepositedMoney();
        SetGold(target * c.balanceShare);
        TapButton();
        EXPECT_EQ(Pig().TotalDepositedMoney() - before, target * c.fedShare);
        EXPECT_EQ(Gold(), target * (c.balanceShare - c.fedShare));
    }
    // With no gold a press feeds nothing.
    SetGold(BigNumber::Zero());
    const BigNumber before = Pig().TotalDepositedMoney();
    TapButton();
    EXPECT_EQ(Pig().TotalDepositedMoney(), before);
    EXPECT_EQ(Prefs::HasKey(std::string(PiggyBank::TOTAL_DEPOSITED_MONEY_IN_PIG) + "_coeff"), true);
}

TEST_F(PiggyBankTest, HoldingFeedsFasterAndStopsExactlyAtTheTarget) {
    EnterPig();
    const BigNumber target = Pig().DepositTarget();
    // A half press first, so that whole steps would overshoot the target.
    SetGold(target * 0.005);
    PressSpace();
    SetGold(target * 3.0);
    Input::QueueKey(Key::Space, true);
    world->Step();
    int frames = 0;
    while (Pig().CurrentState() == PigState::Inflating && frames < 60 * 20) {
        world->Step();
        ++frames;
    }
    Input::QueueKey(Key::Space, false);
    world->Step();
    EXPECT_EQ(Pig().CurrentState(), PigState::ReadyToBowl);
    EXPECT_EQ(Pig().TotalDepositedMoney(), target);
    EXPECT_EQ(Gold(), target * 2.005);
    // 100 presses: 10 s at one per 0.1 s; the quickening hold takes about 4 s.
    EXPECT_LT(frames, 60 * 5);
    // The fresh pig bumps; a press meanwhile is ignored.
    EXPECT_TRUE(Pig().DelayingBowl());
    PressSpace();
    EXPECT_EQ(Pig().CurrentState(), PigState::ReadyToBowl);
    EXPECT_FALSE(Manager().IsBowling());
}

TEST_F(PiggyBankTest, ASpaceKeyPressedWhileThePigTookNoPressesFeedsButNeverBowlsOnceItDoes) {
    // Held down on the table, before the pig area is there to take it.
    SetGold(Pig().DepositTarget() * 3.0);
    Input::QueueKey(Key::Space, true);
    world->Step();
    EnterPig();
    ASSERT_TRUE(StepUntil(
        [] { return PiggyBank::Instance()->CurrentState() == PigState::ReadyToBowl; }, 20.0));
    Input::QueueKey(Key::Space, false);
    world->Step();

    // Held down while the full pig bumps: once the arrow swings it still does not bowl.
    ASSERT_TRUE(Pig().DelayingBowl());
    Input::QueueKey(Key::Space, true);
    ASSERT_TRUE(StepUntil([] { return !PiggyBank::Instance()->DelayingBowl(); }, 5.0));
    StepSeconds(1.0);
    EXPECT_FALSE(Manager().IsBowling());
    Input::QueueKey(Key::Space, false);
    world->Step();
    PressSpace();
    EXPECT_TRUE(Manager().IsBowling());
}

TEST_F(PiggyBankTest, TheMultiplierRunsFromThreeAndAHalfToTen) {
    struct Case {
        float power;
        float multiplier;
    };
    for (const Case c : {Case{0.0f, 3.5f}, Case{0.5f, 6.75f}, Case{1.0f, 10.0f}}) {
        EXPECT_FLOAT_EQ(Manager().MultiplierFor(c.power), c.multiplier) << c.power;
    }
    // The levels a roll passed: none until the nearest section reaches the pig.
    EXPECT_EQ(Manager().LevelsPassed(Manager().sectionStartZ - 0.5f), 0);
    EXPECT_EQ(Manager().LevelsPassed(Manager().sectionStartZ + 0.1f), 1);
    EXPECT_EQ(Manager().LevelsPassed(Manager().sectionStartZ + Manager().sectionDepth), 1);
}

TEST_F(PiggyBankTest, APerfectBowlPaysTenTimesTheTargetAndTheNextTargetIsHigher) {
    int perfect = 0;
    int bowled = 0;
    GameEventsManager* hub = GameEventsManager::Instance();
    hub->OnPerfectPigBowled.Subscribe(this, [&perfect] { ++perfect; });
    hub->OnPigBowled.Subscribe(this, [&bowled] { ++bowled; });
    EnterPig();
    const BigNumber target = Pig().DepositTarget();
    const int offset = Pig().LevelOffset();
    SetGold(target);
    Pig().AddToPiggyBank(target);
    StepSeconds(1.0);
    ASSERT_EQ(Pig().CurrentState(), PigState::ReadyToBowl);
    ASSERT_FALSE(Pig().DelayingBowl());

    // The arrow stopped over the perfect block.
    PowerSelector& arrow = *PowerSelector::Instance();
    std::vector<PowerBlockInfo*> blocks;
    Object::FindObjectsOfType(blocks);
    for (PowerBlockInfo* block : blocks) {
        if (block->powerRewarded == 1.0f) arrow.lastPowerBlock = block;
    }
    PressSpace();
    EXPECT_TRUE(Manager().IsBowling());
    EXPECT_EQ(perfect, 1);
    ASSERT_TRUE(StepUntil([] { return !PigManager::Instance()->IsBowling(); }, 10.0));

    EXPECT_EQ(bowled, 1);
    EXPECT_TRUE(CoreAreaActive());
    GUIManager& gui = *GUIManager::Active();
    ASSERT_TRUE(gui.IsOpen(GuiWindow::PiggyReward));
    EXPECT_EQ(gui.piggyRewardWindow->GetComponent<RankRewardUI>()->reward, target * 10.0);
    EXPECT_GT(Manager().LastFirstLevel(), 0);
    EXPECT_EQ(Pig().LevelOffset(), offset + 5);
    EXPECT_EQ(Pig().CurrentState(), PigState::Inflating);
    EXPECT_TRUE(Pig().TotalDepositedMoney().IsZero());
    hub->OnPerfectPigBowled.UnsubscribeAll(this);
    hub->OnPigBowled.UnsubscribeAll(this);
}

TEST_F(PiggyBankTest, AFullPigAndTheLaneSurviveARestart) {
    EnterPig();
    const BigNumber target = Pig().DepositTarget();
    SetGold(target);
    Pig().AddToPiggyBank(target);
    std::vector<int> layout;
    for (int level = 0; level < Manager().visibleSections; ++level)
        layout.push_back(Prefs::GetInt(PigManager::REWARD_ID_KEY(level), -1));
    Restart();
    EXPECT_EQ(Pig().DepositTarget(), target);
    EXPECT_EQ(Pig().CurrentState(), PigState::ReadyToBowl);
    EXPECT_FALSE(Pig().DelayingBowl());
    for (int level = 0; level < Manager().visibleSections; ++level)
        EXPECT_EQ(Prefs::GetInt(PigManager::REWARD_ID_KEY(level), -1),
                  layout[static_cast<size_t>(level)]);
}

/// A tap on an interface control, where the player sees it.
void TapControl(const Object* control) {
    ScriptedInput::Tap(RectTransform::Of(const_cast<Object*>(control))->ScreenPosition(), 4);
}

TEST_F(PiggyBankTest, FromItsInvitationThroughABowlBackToAWorkingTable) {
    // Both companions at work on the table first.
    GUIManager& gui = *GUIManager::Active();
    for (CompanionType type : {CompanionType::ButtonPusher, CompanionType::CoinCollector}) {
        CompanionData& companion = *CompanionManager::Instance()->Find(type);
        Currency().AddMoney(companion.GetCostWithButtonValue(), true);
        gui.ToggleCompanionsWindow();
        world->Step();
        std::vector<CompanionUI*> rows;
        gui.companionsWindow->GetComponentsInChildren(rows);
        for (CompanionUI* row : rows) {
            if (row->companionToDisplay == &companion) row->buyUpgradeButton->Click();
        }
        gui.ToggleCompanionsWindow();
        ASSERT_EQ(companion.level, 1);
    }
    int pushes = 0;
    int looted = 0;
    GameEventsManager* hub = GameEventsManager::Instance();
    hub->OnButtonPressed.Subscribe(this, [&pushes] { ++pushes; });
    hub->OnAmountReceived.Subscribe(
        this, std::function<void(BigNumber)>([&looted](BigNumber) { ++looted; }));

    // The invitation's start control, tapped.
    SetGold(Pig().DepositTarget() * 2.0);
    gui.ShowPigWindow();
    world->Step();
    const Object* start = Object::Find("Start");
    ASSERT_NE(start, nullptr);
    TapControl(start);
    world->StepFrames(3);
    ASSERT_TRUE(PigAreaActive());
    EXPECT_FALSE(gui.IsOpen(GuiWindow::Pig));

    // Fill it by holding the button, wait for the bump, bowl.
    TapButton();
    Input::QueueKey(Key::Space, true);
    ASSERT_TRUE(StepUntil(
        [] { return PiggyBank::Instance()->CurrentState() == PigState::ReadyToBowl; }, 20.0));
    Input::QueueKey(Key::Space, false);
    ASSERT_TRUE(StepUntil([] { return !PiggyBank::Instance()->DelayingBowl(); }, 5.0));
    const BigNumber target = Pig().DepositTarget();
    PressSpace();
    ASSERT_TRUE(Manager().IsBowling());
    ASSERT_TRUE(StepUntil([] { return !PigManager::Instance()->IsBowling(); }, 15.0));

    // The reward, claimed with its plain button, and the table at work again.
    ASSERT_TRUE(CoreAreaActive());
    ASSERT_TRUE(gui.IsOpen(GuiWindow::PiggyReward));
    RankRewardUI& reward = *gui.piggyRewardWindow->GetComponent<RankRewardUI>();
    EXPECT_EQ(reward.reward, target * static_cast<double>(Manager().LastMultiplier()));
    ASSERT_TRUE(
        StepUntil([&reward] { return reward.normalClaimButton->ActiveInHierarchy(); }, 5.0));
    const BigNumber before = Gold();
    TapControl(reward.normalClaimButton);
    ASSERT_TRUE(StepUntil([&gui] { return !gui.IsOpen(GuiWindow::PiggyReward); }, 10.0));
    EXPECT_GT(Gold(), before);
    // The pusher pushes every few seconds; the collector sweeps its ring as coins land there.
    const int pushesBefore = pushes;
    const int lootedBefore = looted;
    EXPECT_TRUE(StepUntil([&] { return pushes > pushesBefore; }, 10.0)) << "the pusher stopped";
    EXPECT_TRUE(StepUntil([&] { return looted > lootedBefore; }, 30.0)) << "the collector stopped";
    hub->OnButtonPressed.UnsubscribeAll(this);
    hub->OnAmountReceived.UnsubscribeAll(this);
}

}  // namespace
