/*
 * Turns parsed text into positioned lines in two passes. The first cuts the text into atoms
 * (characters, spaces, newlines, icons), each with its width at the given font size. The second
 * gathers atoms into a current line, word by word, and closes that line at a newline or when the
 * next word does not fit. Closing a line trims its trailing spaces and merges neighbouring
 * characters of one colour into pieces. The byte offsets kept throughout point into the plain
 * text, so that text must stay unchanged while a layout is in use.
 */
#include "platform/ui/text_layout.h"

#include "platform/ui/sprite.h"

#include <glm/common.hpp>

#include <algorithm>

namespace {

enum class AtomKind { Glyph, Space, Newline, Icon };

// The smallest unit a line can be broken between. The byte range is empty for an icon, and the
// sprite index is -1 for everything else.
struct Atom {
    AtomKind kind;
    size_t begin;
    size_t end;
    int sprite;
    float width;
};

// Icons do not break, so an icon written right next to an amount wraps together with it.
bool Breaks(AtomKind kind) {
    return kind == AtomKind::Space || kind == AtomKind::Newline;
}

// Walks the text once, slipping in each icon before the character at its position. This relies on
// the sprites being sorted by position.
std::vector<Atom> Atomise(const RichText& text, const SpriteSet* sprites,
                          const GlyphMetrics& metrics, float fontSize) {
    std::vector<Atom> atoms;
    atoms.reserve(text.plain.size() + text.sprites.size());
    size_t nextSprite = 0;
    const auto iconsAt = [&](size_t position) {
        while (nextSprite < text.sprites.size() && text.sprites[nextSprite].position <= position) {
            const InlineSprite& icon = text.sprites[nextSprite++];
            const Sprite* sprite = sprites != nullptr ? sprites->Get(icon.index) : nullptr;
            // An icon without a sprite still takes the room of a square one. At font size 36 that
            // is (1 + 2 * 0.06) * 36 = 40.32 units.
            const float aspect = sprite != nullptr ? sprite->Aspect() : 1.0f;
            const float em = TextLayout::kSpriteEm * aspect + 2.0f * TextLayout::kSpriteSideEm;
            atoms.push_back({AtomKind::Icon, position, position, icon.index, em * fontSize});
        }
    };
    size_t position = 0;
    while (position < text.plain.size()) {
        iconsAt(position);
        const size_t begin = position;
        const char32_t c = TextLayout::NextCodepoint(text.plain, position);
        AtomKind kind = AtomKind::Glyph;
        if (c == U'\n') kind = AtomKind::Newline;
        if (c == U' ' || c == U'\t') kind = AtomKind::Space;
        const float width = kind == AtomKind::Newline ? 0.0f : metrics.Advance(c) * fontSize;
        atoms.push_back({kind, begin, position, -1, width});
    }
    // Icons placed after the last character, or in a text made of icons only, are picked up here.
    iconsAt(text.plain.size());
    return atoms;
}

float WidthOf(const std::vector<Atom>& line) {
    float width = 0.0f;
    for (const Atom& atom : line)
        width += atom.width;
    return width;
}

// Empties the atoms it is given, so the caller's current line is ready for the next one.
TextLine MakeLine(std::vector<Atom>& atoms, const RichText& text) {
    // Trimmed before measuring, so spaces at a wrap count neither for the line's width nor for its
    // alignment.
    while (!atoms.empty() && atoms.back().kind == AtomKind::Space)
        atoms.pop_back();
    TextLine line;
    float x = 0.0f;
    for (const Atom& atom : atoms) {
        const glm::vec4* color = text.ColorAt(atom.begin);
        TextPiece* last = line.pieces.empty() ? nullptr : &line.pieces.back();
        // A character extends the last piece only if that piece is text, ends where the character
        // begins and has the same colour or likewise none. An icon therefore always splits the
        // text around it.
        const bool joins = atom.kind != AtomKind::Icon && last != nullptr && last->sprite < 0 &&
                           last->end == atom.begin && last->hasColor == (color != nullptr) &&
                           (color == nullptr || last->color == *color);
        if (joins) {
            last->end = atom.end;
            last->width += atom.width;
        } else {
            TextPiece piece;
            piece.begin = atom.begin;
            piece.end = atom.end;
            piece.sprite = atom.kind == AtomKind::Icon ? atom.sprite : -1;
            piece.x = x;
            piece.width = atom.width;
            piece.hasColor = color != nullptr && atom.kind != AtomKind::Icon;
            if (piece.hasColor) piece.color = *color;
            line.pieces.push_back(piece);
        }
        x += atom.width;
    }
    line.width = x;
    atoms.clear();
    return line;
}

}  // namespace

// The branch order matters: M and W must be caught before the general capitals, or they would get
// 0.7 instead of 0.95. Digits share one width, so a changing number of equal length keeps its
// size.
float ApproximateMetrics::Advance(char32_t c) const {
    float em = 0.62f;
    if (c == U' ') {
        em = 0.32f;
    } else if (c >= U'0' && c <= U'9') {
        em = 0.64f;
    } else if (c == U'i' || c == U'l' || c == U'j' || c == U'.' || c == U',' || c == U':' ||
               c == U';' || c == U'\'' || c == U'!' || c == U'|') {
        em = 0.3f;
    } else if (c == U'm' || c == U'w' || c == U'M' || c == U'W' || c == U'@') {
        em = 0.95f;
    } else if (c >= U'A' && c <= U'Z') {
        em = 0.7f;
    }
    return bold ? em * 1.08f : em;
}

// Needs a position inside the text. It moves on by at least one byte, which is what ends the loop
// in Atomise even on malformed input. As an example, C3 A9 gives (3 << 6) | 0x29 = U+00E9.
char32_t TextLayout::NextCodepoint(const std::string& text, size_t& position) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(position);
    size_t extra = 0;
    char32_t c = 0;
    if (lead < 0x80) {
        ++position;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        c = lead & 0x07;
    } else {
        ++position;
        return U'\uFFFD';
    }
    // The sequence is cut off by the end of the text. Only the lead byte is skipped, so the bytes
    // after it are decoded on their own.
    if (position + extra >= text.size()) {
        ++position;
        return U'\uFFFD';
    }
    for (size_t k = 1; k <= extra; ++k) {
        const unsigned char next = byte(position + k);
        if ((next & 0xC0) != 0x80) {
            ++position;
            return U'\uFFFD';
        }
        c = (c << 6) | (next & 0x3F);
    }
    position += extra + 1;
    return c;
}

float TextLayout::Width() const {
    float width = 0.0f;
    for (const TextLine& line : lines)
        width = std::max(width, line.width);
    return width;
}

// An empty text gives no lines and so a height of 0, with the font size and line height still set.
TextLayout TextLayout::Build(const RichText& text, const SpriteSet* sprites,
                             const GlyphMetrics& metrics, float fontSize, float maxWidth,
                             float lineSpacing) {
    TextLayout layout;
    layout.fontSize = fontSize;
    layout.lineHeight = fontSize * (1.0f + lineSpacing);
    const std::vector<Atom> atoms = Atomise(text, sprites, metrics, fontSize);
    if (atoms.empty()) return layout;

    const bool wrap = maxWidth > 0.0f;
    std::vector<Atom> current;
    size_t i = 0;
    while (i < atoms.size()) {
        const Atom& atom = atoms[i];
        if (atom.kind == AtomKind::Newline) {
            layout.lines.push_back(MakeLine(current, text));
            ++i;
            continue;
        }
        if (atom.kind == AtomKind::Space) {
            current.push_back(atom);
            ++i;
            continue;
        }
        // A word runs to the next space or newline and is measured whole before deciding where it
        // goes.
        size_t wordEnd = i;
        float wordWidth = 0.0f;
        while (wordEnd < atoms.size() && !Breaks(atoms[wordEnd].kind))
            wordWidth += atoms[wordEnd++].width;

        // A wrap falls on the spaces before the word: they end the line and are dropped.
        const bool lineHasWords = std::any_of(current.begin(), current.end(), [](const Atom& a) {
            return a.kind != AtomKind::Space;
        });
        // With the estimated widths at size 10, "aa bb" needs 12.4 + 3.2 + 12.4 = 28, so at a
        // width of 25 "bb" moves down and the first line measures 12.4. A line holding only
        // leading spaces is not closed here, which avoids an empty line above the word.
        if (wrap && lineHasWords && WidthOf(current) + wordWidth > maxWidth) {
            layout.lines.push_back(MakeLine(current, text));
        }
        if (wrap && wordWidth > maxWidth) {
            for (; i < wordEnd; ++i) {
                // The check for a non-empty line lets a single atom wider than the limit still be
                // placed, so the loop cannot stall. At size 10 and width 15, "aaaa" becomes "aa"
                // and "aa". Text::Layout reads brokenWord to reject such a size when fitting.
                if (!current.empty() && WidthOf(current) + atoms[i].width > maxWidth) {
                    layout.lines.push_back(MakeLine(current, text));
                    layout.brokenWord = true;
                }
                current.push_back(atoms[i]);
            }
        } else {
            current.insert(current.end(), atoms.begin() + static_cast<std::ptrdiff_t>(i),
                           atoms.begin() + static_cast<std::ptrdiff_t>(wordEnd));
            i = wordEnd;
        }
    }
    // A trailing newline opens one more, empty line, so "a\n" is two lines high.
    if (!current.empty() || atoms.back().kind == AtomKind::Newline) {
        layout.lines.push_back(MakeLine(current, text));
    }
    return layout;
}
