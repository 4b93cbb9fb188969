// The desktop's keys in the real game: space pushes the button unless a window covers the
// table, each letter presses its main-screen button (not while the feature reveal still hides
// it), Escape closes the window on top but never a reward window, F11 switches full screen, and
// the mouse wheel scrolls the list under the pointer.
#include "ui/desktop_hotkeys.h"

#include "core/game_events_manager.h"
#include "platform/engine/transform.h"
#include "platform/input/input.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "scenes/game_fixture.h"
#include "ui/gui_manager.h"

#include <gtest/gtest.h>

namespace {

class Hotkeys : public GameFixture {
protected:
    void Press(Key key) {
        Input::QueueKey(key, true);
        world->Step();
        Input::QueueKey(key, false);
        world->Step();
    }
    static GUIManager& Gui() { return *GUIManager::Active(); }
};

TEST_F(Hotkeys, SpacePushesTheButtonUnlessAWindowCoversTheTable) {
    Boot();
    int pushes = 0;
    int releases = 0;
    GameEventsManager* hub = GameEventsManager::Instance();
    hub->OnButtonPressed.Subscribe(this, [&pushes] { ++pushes; });
    hub->OnButtonReleased.Subscribe(this, [&releases] { ++releases; });
    Press(Key::Space);
    Press(Key::Space);
    EXPECT_EQ(pushes, 2);
    EXPECT_EQ(releases, 2);

    Gui().ToggleHelpWindow();
    Press(Key::Space);
    EXPECT_EQ(pushes, 2);
    hub->OnButtonPressed.UnsubscribeAll(this);
    hub->OnButtonReleased.UnsubscribeAll(this);
}

TEST_F(Hotkeys, LettersOpenTheirWindowsAndEscapeClosesTheTopOne) {
    Boot();
    // A new player's upgrades button is not shown yet: its key does nothing either.
    Press(Key::U);
    EXPECT_FALSE(Gui().IsOpen(GuiWindow::Upgrades));

    RevealEveryFeature();
    const std::pair<Key, GuiWindow> cases[] = {{Key::U, GuiWindow::Upgrades},
                                               {Key::C, GuiWindow::Companions},
                                               {Key::M, GuiWindow::Maps},
                                               {Key::S, GuiWindow::Store}};
    for (const auto& [key, slot] : cases) {
        SCOPED_TRACE(GUIManager::WindowName(slot));
        Press(key);
        EXPECT_TRUE(Gui().IsOpen(slot));
        Press(Key::Escape);
        EXPECT_FALSE(Gui().IsOpen(slot));
    }

    // Two open: the one drawn on top goes first.
    Gui().ToggleHelpWindow();
    Gui().ToggleSettingsWindow();
    const bool settingsOnTop = Gui().Window(GuiWindow::Settings)->transform().SiblingIndex() >
                               Gui().Window(GuiWindow::Help)->transform().SiblingIndex();
    Press(Key::Escape);
    EXPECT_EQ(Gui().IsOpen(GuiWindow::Settings), !settingsOnTop);
    EXPECT_EQ(Gui().IsOpen(GuiWindow::Help), settingsOnTop);
    Press(Key::Escape);
    EXPECT_FALSE(Gui().IsOpen(GuiWindow::Settings));
    EXPECT_FALSE(Gui().IsOpen(GuiWindow::Help));

    // A reward waits for its claim.
    Gui().ShowMissionRewardWindow(BigNumber(100.0));
    ASSERT_TRUE(Gui().IsOpen(GuiWindow::MissionReward));
    Press(Key::Escape);
    EXPECT_TRUE(Gui().IsOpen(GuiWindow::MissionReward));
}

TEST_F(Hotkeys, F11SwitchesFullScreen) {
    Boot();
    int switches = 0;
    Object::FindObjectOfType<DesktopHotkeys>()->toggleFullScreen = [&switches] { ++switches; };
    Press(Key::F11);
    Press(Key::F11);
    EXPECT_EQ(switches, 2);
}

TEST_F(Hotkeys, TheWheelScrollsTheListUnderThePointer) {
    Boot();
    RevealEveryFeature();
    Gui().ToggleUpgradesWindow();
    StepSeconds(0.2);
    ScrollView* list =
        Gui().upgradesWindowContent->Parent()->gameObject()->GetComponent<ScrollView>();
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->MaxScrollOffset(), 0.0f);
    const glm::vec2 over = RectTransform::Of(list->gameObject())->ScreenRect().Center();
    Input::QueueWheel(over, -2.0f);
    world->Step();
    EXPECT_GT(list->ScrollOffset(), 0.0f);
    const float scrolled = list->ScrollOffset();
    Input::QueueWheel({5.0f, 5.0f}, -2.0f);  // over no list
    world->Step();
    EXPECT_EQ(list->ScrollOffset(), scrolled);
}

}  // namespace
