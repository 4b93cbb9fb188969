// The prize wheel in the real game, headless: a key dropped on the table is tapped and counted,
// the main screen's wheel button opens the wheel, a spin spends the key and pays its prize, and
// the time manager hands out the free key once its hours have passed, across a restart.
#include "scenes/spin_setup.h"

#include "game_fixture.h"

#include "core/player_currency.h"
#include "core/ppfs.h"
#include "platform/engine/clock.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/input/scripted_input.h"
#include "platform/pool/pool.h"
#include "platform/ui/button.h"
#include "rewards/spin_key.h"
#include "rewards/spin_manager.h"
#include "rewards/spin_window.h"
#include "time/time_manager.h"
#include "ui/gui_manager.h"

#include <chrono>
#include <cmath>
#include <vector>

namespace {

constexpr int kFinger = 3;

class SpinWheelGameTest : public GameFixture {
protected:
    static int Keys() { return PlayerCurrency::Active()->TotalPlayerKeys(); }
    /// Closes whatever window the start opened (the login calendar), so the table takes taps.
    static void CloseWindows() {
        GUIManager* gui = GUIManager::Active();
        for (int i = 0; i < GUIManager::kWindowCount; ++i) {
            const GuiWindow id = static_cast<GuiWindow>(i);
            if (gui->Window(id) != nullptr && gui->IsOpen(id)) gui->Toggle(id);
        }
    }
    static Button* WheelButton() {
        std::vector<Button*> buttons;
        Object::FindObjectsOfType(buttons);
        for (Button* button : buttons) {
            if (button->gameObject()->name == SpinWindow::kButton) return button;
        }
        return nullptr;
    }
    std::vector<int> paid;

public:
    void Paid(int segment) { paid.push_back(segment); }
};

TEST_F(SpinWheelGameTest, AKeyTappedOnTheTablePaysForASpinAndItsPrize) {
    Boot();
    StepSeconds(1.0);
    CloseWindows();
    const int before = Keys();
    Object* key = Pool::Spawn(SpinSetup::kKeyTemplate, {1.5f, 2.0f, 1.0f});
    ASSERT_NE(key, nullptr);
    StepSeconds(1.5);
    ScriptedInput::Tap(ScreenPoint(key->transform().Position()), kFinger);
    ASSERT_TRUE(StepUntil([before] { return Keys() == before + 1; }, 1.0)) << "the tap missed";
    StepSeconds(1.0);
    EXPECT_FALSE(Pool::IsSpawned(key)) << "it flew to the key count";

    SpinManager* spin = SpinManager::Active();
    SpinManager::OnSpinPaid.Subscribe(this, &SpinWheelGameTest::Paid);
    Button* open = WheelButton();
    ASSERT_NE(open, nullptr);
    // Every key but the one tapped is spent first, so that one spin leaves none.
    PlayerCurrency::Active()->UseKeys(before);
    ASSERT_TRUE(open->Click());
    ASSERT_TRUE(spin->spinButton->gameObject()->ActiveInHierarchy());
    ASSERT_TRUE(spin->spinButton->Click());
    EXPECT_TRUE(spin->Spinning());
    ASSERT_TRUE(StepUntil([this] { return !paid.empty(); }, 10.0)) << "no prize was paid";
    EXPECT_EQ(Keys(), 0);
    EXPECT_TRUE(spin->freeSpinButton->gameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(std::fmod(spin->WheelRotation(), 360.0f),
                    spin->AnglePerItem() * static_cast<float>(paid[0] - 1));
    SpinManager::OnSpinPaid.UnsubscribeAll(this);
}

TEST_F(SpinWheelGameTest, TheFreeKeyComesOnceItsHoursHavePassed) {
    Boot();
    const int before = Keys();
    StepSeconds(2.0);
    EXPECT_EQ(Keys(), before) << "a fresh install starts its countdown";
    const int hours = TimeManager::Instance()->FreeSpinEveryX_Hours();
    PPFS::SetDateTime(TimeManager::LAST_SPIN_TIME_PREFIX,
                      Clock::UtcNow() - std::chrono::hours(hours) - std::chrono::minutes(1));
    Restart();
    ASSERT_TRUE(StepUntil([before] { return Keys() == before + 1; }, 3.0));
    StepSeconds(3.0);
    EXPECT_EQ(Keys(), before + 1) << "one key, and the countdown starts again";
}

}  // namespace
