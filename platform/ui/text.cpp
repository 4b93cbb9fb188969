#include "platform/ui/text.h"

#include "platform/ui/sprite.h"
#include "platform/ui/sprite_atlas.h"

#include <glm/common.hpp>

namespace {

/// Slack for float sums when comparing a laid-out size with its rectangle.
constexpr float kFitSlack = 0.01f;
constexpr int kFitSteps = 10;

/// Inside the rectangle, and with every word whole: a shrinking text would rather get smaller
/// than split an amount across two lines.
bool Fits(const TextLayout& layout, glm::vec2 size) {
    return layout.Height() <= size.y + kFitSlack && layout.Width() <= size.x + kFitSlack &&
           !layout.brokenWord;
}

}  // namespace

Text::Text() {
    raycastTarget = false;
}

const SpriteSet* Text::Sprites() const {
    if (spriteSet != nullptr) return spriteSet;
    const SpriteAtlas* atlas = SpriteAtlas::Current();
    return atlas != nullptr ? atlas->DefaultSet() : nullptr;
}

const RichText& Text::Parsed() const {
    const SpriteSet* set = Sprites();
    if (!parsedOnce || parsedText != text || parsedSet != set || parsedRich != richText) {
        parsed = richText ? RichText::Parse(text, set != nullptr ? set->Count() : 0)
                          : RichText::Plain(text);
        parsedText = text;
        parsedSet = set;
        parsedRich = richText;
        parsedOnce = true;
    }
    return parsed;
}

TextLayout Text::Layout(const GlyphMetrics& metrics, glm::vec2 size) const {
    const RichText& rich = Parsed();
    const SpriteSet* set = Sprites();
    const float width = wordWrap ? size.x : 0.0f;
    const auto build = [&](float fontPoints) {
        return TextLayout::Build(rich, set, metrics, fontPoints, width, lineSpacing);
    };
    // The largest size within [low, high] that fits, found by halving the range (low's layout
    // when none does).
    const auto largest = [&](float low, float high) {
        TextLayout best = build(low);
        for (int step = 0; step < kFitSteps; ++step) {
            const float middle = 0.5f * (low + high);
            TextLayout trial = build(middle);
            if (Fits(trial, size)) {
                low = middle;
                best = std::move(trial);
            } else {
                high = middle;
            }
        }
        return best;
    };
    const float scale = sizeScale.Get();
    const float wanted = fontSize * (scale >= 0.5f && scale <= 2.0f ? scale : 1.0f);
    TextLayout layout = build(wanted);
    if (Fits(layout, size)) return layout;
    // What the designed size gives: an auto-sized text shrinks towards its minimum, any other
    // text stays as it is.
    const float designedSize = glm::min(wanted, fontSize);
    TextLayout designed = wanted > fontSize ? build(fontSize) : std::move(layout);
    if (!Fits(designed, size)) {
        if (!autoSize || fontSizeMin >= designedSize) return designed;
        return largest(glm::max(fontSizeMin, 1.0f), designedSize);
    }
    // It fits as designed: the player's larger size grows it only as far as it still fits.
    return largest(fontSize, wanted);
}

glm::vec2 Text::PreferredSize(const GlyphMetrics& metrics) const {
    const TextLayout layout =
        TextLayout::Build(Parsed(), Sprites(), metrics, fontSize, 0.0f, lineSpacing);
    return {layout.Width(), layout.Height()};
}
