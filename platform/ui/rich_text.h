// The markup texts carry: "<sprite=N>" puts the N-th icon of the text's sprite set inline (the
// coin before every gold amount), "<color=#RRGGBB>" … "</color>" colours a stretch. Parsing
// turns a string into the plain text to lay out, the icons with their places in it and the
// coloured stretches.
#pragma once

#include <glm/vec4.hpp>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct InlineSprite {
    /// Index in the text's sprite set.
    int index = 0;
    /// Byte offset in the plain text the icon stands before.
    size_t position = 0;
};

/// Bytes [begin, end) of the plain text drawn in `color`; spans do not overlap and are in order.
struct ColorSpan {
    size_t begin = 0;
    size_t end = 0;
    glm::vec4 color{1.0f};
};

struct RichText {
    std::string plain;
    std::vector<InlineSprite> sprites;
    std::vector<ColorSpan> colors;

    /// Parses the markup: "<sprite=N>" or "<sprite index=N>" with N below `spriteCount` becomes
    /// an icon (other N vanish), "<color=#RRGGBB>", "<color=#RRGGBBAA>" or "<color=name>" (red,
    /// green, blue, yellow, orange, purple, white, black) up to "</color>" (they nest) colours
    /// the text. Anything else, an unclosed "<" included, stays as written.
    static RichText Parse(std::string_view text, int spriteCount);
    /// The text as written, no markup read.
    static RichText Plain(std::string_view text);
    /// The colour of the byte at `position`, if a span colours it.
    const glm::vec4* ColorAt(size_t position) const;
};
