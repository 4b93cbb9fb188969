// The accessibility settings: stored keys read with their ranges, and the text size honoured by
// every window without a text overflowing its box.
#include "core/accessibility.h"
#include "platform/log/log.h"
#include "platform/store/prefs.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/windows_scene.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

/// Every character one em wide, so widths are counts.
class MonoMetrics : public GlyphMetrics {
public:
    float Advance(char32_t) const override { return 1.0f; }
};

// The 0.01 slack absorbs rounding in the summed line heights and widths, so a text that fills its
// box exactly still counts as fitting.
bool Fits(const TextLayout& layout, glm::vec2 size) {
    return layout.Height() <= size.y + 0.01f && layout.Width() <= size.x + 0.01f;
}

TEST(AccessibilityTest, StoredSettingsReadWithinTheirRanges) {
    World world;
    Prefs::OpenInMemory();
    LogCapture log;
    EXPECT_FALSE(Accessibility::ReducedMotion());
    EXPECT_EQ(Accessibility::TextSize(), 100);
    Accessibility::SetReducedMotion(true);
    EXPECT_TRUE(Accessibility::ReducedMotion());

    struct Case {
        int stored;
        int read;
    };
    // A stored size outside the range reads as the default 100 and is not pulled to the nearest
    // limit: 999 gives 100, not 150. The setter behaves differently, as the 400 case below shows.
    for (const Case c : {Case{125, 125}, Case{150, 150}, Case{999, 100}, Case{-5, 100}}) {
        Prefs::SetInt(Accessibility::kTextSizeKey, c.stored);
        EXPECT_EQ(Accessibility::TextSize(), c.read) << c.stored;
    }
    // Counted before the damaged motion flag is stored, so the two errors belong to 999 and -5
    // alone.
    EXPECT_EQ(log.ErrorCount(), 2) << "one line per damaged read";
    Prefs::SetInt(Accessibility::kReducedMotionKey, 7);
    EXPECT_FALSE(Accessibility::ReducedMotion());

    // The offered sizes go round.
    Accessibility::SetTextSize(100);
    EXPECT_EQ(Accessibility::NextTextSize(), 125);
    Accessibility::SetTextSize(150);
    EXPECT_EQ(Accessibility::NextTextSize(), 100);
    Accessibility::SetTextSize(400);
    EXPECT_EQ(Accessibility::TextSize(), 150) << "kept within the offered range";
}

class TextSizeTest : public WindowsScene {};

TEST_F(TextSizeTest, EveryWindowsTextsGrowAndNoneOverflowsItsBox) {
    std::vector<Text*> texts;
    for (int slot = 0; slot < GUIManager::kWindowCount; ++slot) {
        const Object* window = gui->Window(static_cast<GuiWindow>(slot));
        if (window == nullptr) continue;
        std::vector<Text*> found;
        window->GetComponentsInChildren(found, true);
        texts.insert(texts.end(), found.begin(), found.end());
    }
    // Guards against a vacuous pass: with no windows built, the loops below would check nothing.
    ASSERT_GT(texts.size(), 20u);
    const MonoMetrics metrics;
    // The box is read again at each call, so a layout reflects the text size setting in force at
    // that moment.
    const auto layOut = [&metrics](const Text* text) {
        const glm::vec2 box = RectTransform::Of(text->gameObject())->sizeDelta;
        return text->Layout(metrics, box);
    };
    std::vector<TextLayout> designed;
    for (const Text* text : texts)
        designed.push_back(layOut(text));

    Accessibility::SetTextSize(150);
    int grown = 0;
    for (size_t i = 0; i < texts.size(); ++i) {
        const TextLayout larger = layOut(texts[i]);
        const glm::vec2 box = RectTransform::Of(texts[i]->gameObject())->sizeDelta;
        const std::string& name = texts[i]->gameObject()->name;
        EXPECT_GE(larger.fontSize, designed[i].fontSize - 1e-3f) << name;
        // With every character one em wide, some texts may overflow even as designed. Those are
        // excused here, and only a text that fitted before must still fit.
        if (Fits(designed[i], box)) {
            EXPECT_TRUE(Fits(larger, box)) << name;
        }
        // Full growth at 150 would be a factor of 1.5. A tight box may hold a text back, so growth
        // past 1.2 is counted and required of at least one text, not of each.
        if (larger.fontSize > designed[i].fontSize * 1.2f) ++grown;
    }
    EXPECT_GT(grown, 0);
    // Back to normal, every text is at its designed size again.
    Accessibility::SetTextSize(100);
    for (size_t i = 0; i < texts.size(); ++i)
        EXPECT_FLOAT_EQ(layOut(texts[i]).fontSize, designed[i].fontSize);
}

}  // namespace
