// Breaks a parsed text into lines that fit a width: at spaces, inside a word only when the word
// alone is wider than the line, and at every '\n'. Inline icons take the room of their sprite
// (one em high). Widths come from the font's glyph advances, or from estimates where no font is
// loaded, so the same layout runs headless.
#pragma once

#include "platform/ui/rich_text.h"

#include <glm/vec4.hpp>

#include <cstddef>
#include <vector>

class SpriteSet;

/// Advance widths of characters in ems (multiples of the font size).
class GlyphMetrics {
public:
    virtual ~GlyphMetrics() = default;
    virtual float Advance(char32_t c) const = 0;
};

/// Estimates for a sans-serif font (DejaVu Sans proportions), used without a loaded font.
class ApproximateMetrics : public GlyphMetrics {
public:
    explicit ApproximateMetrics(bool bold = false) : bold(bold) {}
    float Advance(char32_t c) const override;

private:
    bool bold;
};

/// One run of a line: text bytes of one colour, or one icon.
struct TextPiece {
    /// Bytes [begin, end) of the plain text (empty for an icon).
    size_t begin = 0;
    size_t end = 0;
    /// The icon's index in the sprite set, or -1 for text.
    int sprite = -1;
    /// From the line's left edge, in canvas units.
    float x = 0.0f;
    float width = 0.0f;
    bool hasColor = false;
    /// The markup's colour (when hasColor), replacing the text's own.
    glm::vec4 color{1.0f};
};

struct TextLine {
    std::vector<TextPiece> pieces;
    /// Without trailing spaces, in canvas units.
    float width = 0.0f;
};

struct TextLayout {
    std::vector<TextLine> lines;
    /// Canvas units.
    float fontSize = 0.0f;
    float lineHeight = 0.0f;
    /// Whether a word wider than the line had to be broken inside ("12.3e4" + "5" on the next).
    bool brokenWord = false;

    /// The widest line.
    float Width() const;
    float Height() const { return lineHeight * static_cast<float>(lines.size()); }

    /// Icon size in ems: one em high, as wide as the sprite's aspect, with a little room on
    /// either side.
    static constexpr float kSpriteEm = 1.0f;
    static constexpr float kSpriteSideEm = 0.06f;

    /// Lays out `text` at `fontSize` canvas units within `maxWidth` (0 or less: no wrapping);
    /// `lineSpacing` adds that many ems between lines.
    static TextLayout Build(const RichText& text, const SpriteSet* sprites,
                            const GlyphMetrics& metrics, float fontSize, float maxWidth,
                            float lineSpacing = 0.0f);
    /// Decodes one UTF-8 character at `position`, moving past it (a bad byte reads as U+FFFD).
    static char32_t NextCodepoint(const std::string& text, size_t& position);
};
