// A label: the gold balance, prices, window titles. Rich text shows inline icons
// ("<sprite=0> 1.50K") from the text's sprite set and coloured stretches; the text wraps inside
// its rectangle, can shrink to fit it, and can be drawn bold, with a two-colour gradient, an
// outline and a drop shadow. Unlike images, texts do not catch the pointer unless raycastTarget
// is set, so labels over the play table never swallow a sweep.
#pragma once

#include "platform/engine/world_value.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/text_layout.h"

#include <glm/vec2.hpp>

#include <string>

class SpriteSet;

enum class TextAlignment {
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight,
};

class Text : public Graphic {
public:
    Text();

    /// Multiplies every text's size (the player's text size), 1 by default; 0.5 … 2 (other
    /// values read as 1). A text grows only as far as it still fits its rectangle, and never
    /// below its designed size for that.
    static inline WorldValue<float> sizeScale{1.0f};

    std::string text;
    /// Canvas units (the height of a line).
    float fontSize = 36.0f;
    bool bold = false;
    TextAlignment alignment = TextAlignment::Center;
    /// Breaks lines to the rectangle's width.
    bool wordWrap = true;
    /// Reads "<sprite=N>" and "<color=…>" markup.
    bool richText = true;
    /// Shrinks the font, down to fontSizeMin, until the text fits its rectangle with every word
    /// whole.
    bool autoSize = false;
    float fontSizeMin = 12.0f;
    /// Ems added between lines.
    float lineSpacing = 0.0f;
    /// Where "<sprite=N>" icons come from (nullptr: the atlas's default set).
    const SpriteSet* spriteSet = nullptr;
    /// Canvas units of outline around the glyphs (0: none).
    float outlineWidth = 0.0f;
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    bool shadow = false;
    glm::vec4 shadowColor{0.0f, 0.0f, 0.0f, 0.5f};
    /// Canvas units (y up: negative is below).
    glm::vec2 shadowOffset{2.0f, -2.0f};

    /// The sprite set in use.
    const SpriteSet* Sprites() const;
    /// The text with its markup read (cached until the text, the set or richText change).
    const RichText& Parsed() const;
    /// Lays the text out in a rectangle of `size` canvas units (wrapped, scaled by sizeScale and
    /// fitted as set).
    TextLayout Layout(const GlyphMetrics& metrics, glm::vec2 size) const;
    /// Width and height the text takes unwrapped at fontSize, in canvas units.
    glm::vec2 PreferredSize(const GlyphMetrics& metrics) const;

private:
    mutable RichText parsed;
    mutable std::string parsedText;
    mutable const SpriteSet* parsedSet = nullptr;
    mutable bool parsedRich = true;
    mutable bool parsedOnce = false;
};
