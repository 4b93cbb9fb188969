#include "platform/ui/text.h"

#include "platform/ui/sprite.h"
#include "platform/ui/sprite_atlas.h"

#include <glm/common.hpp>

namespace {

/// Slack for float sums when comparing a laid-out size with its rectangle.
constexpr float kFitSlack = 0.01f;
constexpr int kFitSteps = 10;

bool Fits(const TextLayout& layout, glm::vec2 size) {
    return layout.Height() <= size.y + kFitSlack && layout.Width() <= size.x + kFitSlack;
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
    TextLayout layout = TextLayout::Build(rich, set, metrics, fontSize, width, lineSpacing);
    if (!autoSize || Fits(layout, size) || fontSizeMin >= fontSize) return layout;

    // The largest size that fits, found by halving the range.
    float low = glm::max(fontSizeMin, 1.0f);
    float high = fontSize;
    TextLayout best = TextLayout::Build(rich, set, metrics, low, width, lineSpacing);
    for (int step = 0; step < kFitSteps; ++step) {
        const float middle = 0.5f * (low + high);
        TextLayout trial = TextLayout::Build(rich, set, metrics, middle, width, lineSpacing);
        if (Fits(trial, size)) {
            low = middle;
            best = std::move(trial);
        } else {
            high = middle;
        }
    }
    return best;
}

glm::vec2 Text::PreferredSize(const GlyphMetrics& metrics) const {
    const TextLayout layout =
        TextLayout::Build(Parsed(), Sprites(), metrics, fontSize, 0.0f, lineSpacing);
    return {layout.Width(), layout.Height()};
}
