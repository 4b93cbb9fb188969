// The accessibility rows in the real game's settings window: a tap switches reduced motion and
// steps the text size, which every text follows at once; both are kept for the next start.
#include "scenes/effects_setup.h"

#include "game_fixture.h"

#include "core/accessibility.h"
#include "platform/ui/text.h"
#include "ui/gui_manager.h"
#include "ui/settings_manager.h"

namespace {

class EffectsSettingsTest : public GameFixture {};

TEST_F(EffectsSettingsTest, TheSettingsWindowSwitchesMotionAndStepsTheTextSize) {
    Boot();
    SettingsManager* settings = SettingsManager::Active();
    ASSERT_NE(settings, nullptr);
    ASSERT_NE(settings->Row(EffectsSetup::kReducedMotionRow), nullptr);
    GUIManager::Active()->ToggleSettingsWindow();

    EXPECT_TRUE(settings->Press(EffectsSetup::kReducedMotionRow));
    EXPECT_TRUE(Accessibility::ReducedMotion());
    EXPECT_TRUE(settings->Press(EffectsSetup::kTextSizeRow));
    EXPECT_EQ(Accessibility::TextSize(), 125);
    EXPECT_FLOAT_EQ(Text::sizeScale.Get(), 1.25f);

    Shutdown();
    Boot();
    EXPECT_TRUE(Accessibility::ReducedMotion());
    EXPECT_FLOAT_EQ(Text::sizeScale.Get(), 1.25f) << "applied again when the game starts";
}

}  // namespace
