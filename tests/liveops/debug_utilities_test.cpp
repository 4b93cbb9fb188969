// The debug tools in the real game: the interface hidden and shown again with the banner, the
// money and level commands, a group without debug tools left working, and the console line the
// backquote opens, whose typing never reaches the game.
#include "liveops/debug_utilities.h"

#include "core/player_currency.h"
#include "liveops/debug_console_line.h"
#include "monetisation/ads_manager.h"
#include "platform/engine/debug_console.h"
#include "platform/input/input.h"
#include "platform/services/services.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"
#include "scenes/game_fixture.h"
#include "support/world_fixture.h"
#include "ui/gui_manager.h"

#include <gtest/gtest.h>

namespace {

// Boots the game for each test and adds shorthands for the balance, the banner, the button level
// and queued input. Input is only queued by these helpers, so it takes effect when the world is
// stepped.
class DebugTools : public GameFixture {
protected:
    void SetUp() override { Boot(); }
    static const BigNumber& Gold() { return PlayerCurrency::Active()->TotalCoinRawValueBalance(); }
    static bool BannerShows() {
        return Services::Ads().IsBannerShowing(Services::Settings().ads.bannerAdUnit);
    }
    static int ButtonLevel() { return UpgradeManager::Active()->ButtonValueUpgrade()->level(); }
    // Queues the text and a press of Return, then steps two frames so the line is submitted and
    // its answer is there to read. An empty text submits what the line already holds.
    void Type(const std::string& text) {
        Input::QueueText(text);
        Input::QueueKey(Key::Return, true);
        Input::QueueKey(Key::Return, false);
        world->StepFrames(2);
    }
    // Press and release are queued together and no frame is stepped, so the caller has to step the
    // world before checking the effect.
    static void PressKey(Key key) {
        Input::QueueKey(key, true);
        Input::QueueKey(key, false);
    }
};

TEST_F(DebugTools, ToggleUITwiceLeavesTheInterfaceVisibleAndTheBannerShown) {
    DebugUtilities* debug = DebugUtilities::Instance();
    ASSERT_NE(debug, nullptr);
    ASSERT_FALSE(debug->uis.empty());
    // The banner is given two seconds after the boot to appear; hiding it would prove nothing if
    // it had not been showing.
    StepSeconds(2.0);
    ASSERT_TRUE(BannerShows());

    ASSERT_TRUE(DebugConsole::Run("Toggle UI"));
    // Hiding is checked with no frame in between, so the command must take full effect before Run
    // returns. Showing again gets two seconds below.
    EXPECT_EQ(debug->uiAlpha, 0.0f);
    EXPECT_FALSE(BannerShows());
    for (const CanvasGroup* ui : debug->uis) {
        EXPECT_EQ(ui->alpha, 0.0f);
        EXPECT_FALSE(ui->interactable);
        EXPECT_FALSE(ui->blocksRaycasts);
    }
    StepSeconds(0.5);
    // Written without the space and in lower case, this still runs the command used above as
    // "Toggle UI".
    ASSERT_TRUE(DebugConsole::Run("toggleui"));
    StepSeconds(2.0);
    EXPECT_EQ(debug->uiAlpha, 1.0f);
    EXPECT_TRUE(BannerShows());
    for (const CanvasGroup* ui : debug->uis) {
        EXPECT_EQ(ui->alpha, 1.0f);
        EXPECT_TRUE(ui->interactable);
        EXPECT_TRUE(ui->blocksRaycasts);
    }
}

TEST_F(DebugTools, MoneyAndLevelCommandsAddWhatTheySay) {
    // Read once before any command runs; the two cases built on it stand ahead of the level-ups.
    const BigNumber highest = UpgradeManager::Active()->GetHighestPushValue();
    struct Case {
        const char* command;
        BigNumber added;
        int levels;
    };
    // The second BigNumber argument counts powers of a thousand: BigNumber(1.0, 3) is 1 times 1000
    // cubed, the 1e9 the console test below expects from the same command.
    const Case cases[] = {
        {"AddCurrentX5000", highest * 5000.0, 0}, {"AddCurrentX20000", highest * 20000.0, 0},
        {"Add1Billion", BigNumber(1.0, 3), 0},    {"AddALOT", BigNumber(999.0, 25), 0},
        {"CoinLevelUp1", BigNumber(0.0), 1},      {"CoinLevelUp5", BigNumber(0.0), 5},
    };
    for (const Case& c : cases) {
        // Gold returns a reference to the live balance, so a copy is needed here to keep the
        // earlier amount.
        const BigNumber before = Gold();
        const int level = ButtonLevel();
        ASSERT_TRUE(DebugConsole::Run(c.command)) << c.command;
        // Compares the ratio of actual to expected gain, because an absolute tolerance would be
        // useless at the size of AddALOT. One billion gained gives 1e9 / 1e9 = 1; a level-up gains
        // nothing, and the divisor is held at 1 so that 0 / 1 = 0.
        EXPECT_NEAR((Gold() - before).ToDouble() / std::max(c.added.ToDouble(), 1.0),
                    c.added.ToDouble() > 0 ? 1.0 : 0.0, 1e-9)
            << c.command;
        EXPECT_EQ(ButtonLevel() - level, c.levels) << c.command;
    }
    EXPECT_FALSE(DebugConsole::Run("AddEverything"));
}

TEST_F(DebugTools, TheConsoleLineRunsWhatIsTypedAndKeepsTheTypingFromTheGame) {
    DebugConsoleLine* console = Object::FindObjectOfType<DebugConsoleLine>();
    ASSERT_NE(console, nullptr);
    PressKey(Key::Backquote);
    Input::QueueText("`");  // the key's own character is not typed
    world->Step();
    ASSERT_TRUE(console->IsOpen());
    EXPECT_TRUE(console->panel->ActiveSelf());

    // Letters and space go to the line only: no hotkey, no push.
    Input::QueueKey(Key::U, true);
    Input::QueueKey(Key::Space, true);
    world->Step();
    // Neither key has been released yet, so false here means that the console has captured the
    // input.
    EXPECT_FALSE(Input::GetKey(Key::U));
    EXPECT_FALSE(Input::GetKey(Key::Space));
    Input::QueueKey(Key::U, false);
    Input::QueueKey(Key::Space, false);

    const BigNumber before = Gold();
    // The trailing x makes the name unknown. The balance in `before` is taken ahead of this
    // attempt, so the later check for exactly one billion also shows that it added nothing.
    Type("add 1 billionx");
    EXPECT_NE(console->answer->text.find("Unknown command \"add 1 billionx\"; known: Toggle UI"),
              std::string::npos)
        << console->answer->text;
    Input::QueueText("Add1Billionx");
    PressKey(Key::Backspace);
    world->Step();
    EXPECT_EQ(console->Typed(), "Add1Billion");
    // Adds no characters and presses Return, which submits the line left after the Backspace.
    Type("");
    EXPECT_NEAR((Gold() - before).ToDouble(), 1e9, 1.0);
    EXPECT_EQ(console->answer->text, "Ran Add1Billion");

    // Escape closes the console only; the window under it stays open.
    GUIManager::Active()->ToggleHelpWindow();
    PressKey(Key::Escape);
    world->Step();
    EXPECT_FALSE(console->IsOpen());
    EXPECT_TRUE(GUIManager::Active()->IsOpen(GuiWindow::Help));
    // Text capture is checked only after a further frame, one later than the console reports
    // itself closed.
    world->Step();
    EXPECT_FALSE(Input::TextCaptured());
}

class WithoutDebugTools : public WorldFixture {};

TEST_F(WithoutDebugTools, AGroupIsLeftPlainAndWorking) {
    Object* panel = Object::Create("Panel");
    CanvasGroup* group = panel->AddComponent<CanvasGroup>();
    group->alpha = 0.2f;
    group->interactable = false;
    // Adding the component has to undo the dimmed, non-interactable state at once, as the checks
    // come before any step.
    panel->AddComponent<DebugCanvasGroup>();
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_TRUE(group->interactable);
    EXPECT_TRUE(group->blocksRaycasts);
    Step();
    // The group component is removed during the step, so `group` must not be read from here on;
    // the lookup goes through the panel instead.
    EXPECT_EQ(panel->GetComponent<CanvasGroup>(), nullptr);
}

}  // namespace
