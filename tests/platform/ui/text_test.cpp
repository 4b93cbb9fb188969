/*
 * Follows text from markup to placed lines. RichText strips the tags into plain text plus lists of
 * icons and colours, TextLayout breaks that into lines of pieces, and the Text component joins
 * both with a sprite set and a font size. The layout tests use a metric where every character is
 * one em wide, so expected widths can be counted by hand. Positions in icons and pieces are
 * offsets into the plain text, not the marked-up source.
 */
#include "platform/ui/text.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/sprite_atlas.h"
#include "platform/ui/text_layout.h"
#include "ui_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct ParseCase {
    const char* text;
    const char* plain;
    std::vector<std::pair<int, size_t>> sprites;  // index, position
};

TEST(RichTextTest, SpriteTagsBecomeIconsAtTheirPlace) {
    // Removing a tag leaves the spaces around it, hence two in "CLAIM  12". Neighbouring icons
    // share one position, and their order in the list tells them apart.
    const ParseCase cases[] = {
        {"<sprite=0> 1.50K", " 1.50K", {{0, 0}}},
        {"CLAIM <sprite=0> 12", "CLAIM  12", {{0, 6}}},
        {"<sprite=1><sprite index=2>x", "x", {{1, 0}, {2, 0}}},
        {"a<sprite=5>b", "ab", {{5, 1}}},
        // Indexes the set does not have vanish; tags that are not ours stay as written.
        {"a<sprite=6>b<sprite=-1>c", "abc", {}},
        {"<sprite=x> and <b>bold</b>", "<sprite=x> and <b>bold</b>", {}},
        {"1 < 2 > 0", "1 < 2 > 0", {}},
        {"open <sprite=0", "open <sprite=0", {}},
        {"plain text", "plain text", {}},
        {"", "", {}},
    };
    for (const ParseCase& c : cases) {
        // The set has 6 sprites, so 0 to 5 are valid. 6 and -1 yield no icon, yet their tags are
        // still removed.
        const RichText parsed = RichText::Parse(c.text, 6);
        EXPECT_EQ(parsed.plain, c.plain) << c.text;
        std::vector<std::pair<int, size_t>> sprites;
        for (const InlineSprite& icon : parsed.sprites)
            sprites.emplace_back(icon.index, icon.position);
        EXPECT_EQ(sprites, c.sprites) << c.text;
        EXPECT_TRUE(parsed.colors.empty()) << c.text;
    }
}

TEST(RichTextTest, ColorTagsColourTheirStretchAndNest) {
    const RichText parsed =
        RichText::Parse("a<color=#FF0000>bc<color=#00FF0080>d</color>e</color>f<color=#zz>", 0);
    EXPECT_EQ(parsed.plain, "abcdef<color=#zz>");
    // Nesting splits the outer colour: "bc" red, "d" green, "e" red again. The unreadable last tag
    // adds no stretch and stays in the plain text.
    ASSERT_EQ(parsed.colors.size(), 3u);
    EXPECT_EQ(parsed.ColorAt(0), nullptr);
    EXPECT_EQ(*parsed.ColorAt(1), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    // Eight digits carry alpha, 80 hex being 128 of 255; six digits mean opaque.
    EXPECT_EQ(*parsed.ColorAt(3), glm::vec4(0.0f, 1.0f, 0.0f, 128.0f / 255.0f));
    EXPECT_EQ(*parsed.ColorAt(4), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(parsed.ColorAt(5), nullptr);
    // Colour names work too, and a tag that is never closed still colours the text after it.
    EXPECT_EQ(*RichText::Parse("<color=yellow>!", 0).ColorAt(0),
              glm::vec4(1.0f, 0.92f, 0.016f, 1.0f));
}

/// Every character one em wide, so widths are counts.
class MonoMetrics : public GlyphMetrics {
public:
    float Advance(char32_t) const override { return 1.0f; }
};

// Writes each line as a string with `#` for an icon, so a layout can be compared with plain
// literals. `plain` must be the text the layout was built from, as the pieces hold only offsets
// into it.
std::vector<std::string> Lines(const TextLayout& layout, const std::string& plain) {
    std::vector<std::string> out;
    for (const TextLine& line : layout.lines) {
        std::string text;
        for (const TextPiece& piece : line.pieces) {
            text += piece.sprite >= 0 ? "#" : plain.substr(piece.begin, piece.end - piece.begin);
        }
        out.push_back(text);
    }
    return out;
}

TEST(TextLayoutTest, LinesBreakAtSpacesToFitTheWidth) {
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    // A width of 0 means no limit, and 7 holds "aaa bbb" exactly. Spaces at a break vanish, a word
    // too long for the line is cut, and a closing newline leaves an empty last line.
    const Case cases[] = {
        {"aaa bbb ccc", 7.0f, {"aaa bbb", "ccc"}},
        {"aaa bbb ccc", 0.0f, {"aaa bbb ccc"}},
        {"aaa  bbb", 4.0f, {"aaa", "bbb"}},
        {"abcdefgh", 3.0f, {"abc", "def", "gh"}},
        {"one\ntwo three", 20.0f, {"one", "two three"}},
        {"end\n", 20.0f, {"end", ""}},
        {"<sprite=0> 300", 20.0f, {"# 300"}},
        {"<sprite=0> 300", 3.0f, {"#", "300"}},
    };
    const MonoMetrics metrics;
    for (const Case& c : cases) {
        const RichText parsed = RichText::Parse(c.text, 1);
        // At font size 1 a width is simply a number of characters.
        const TextLayout layout = TextLayout::Build(parsed, nullptr, metrics, 1.0f, c.width);
        EXPECT_EQ(Lines(layout, parsed.plain), c.lines) << c.text << " in " << c.width;
    }
}

TEST(TextLayoutTest, PiecesCarryPositionsColoursAndIconWidths) {
    const MonoMetrics metrics;
    const RichText parsed = RichText::Parse("ab<color=#0000FF>cd</color><sprite=0>e", 1);
    const TextLayout layout = TextLayout::Build(parsed, nullptr, metrics, 10.0f, 0.0f, 0.5f);
    ASSERT_EQ(layout.lines.size(), 1u);
    const auto& pieces = layout.lines[0].pieces;
    // A change of colour or an icon starts a new piece: "ab", "cd", the icon, "e".
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_FALSE(pieces[0].hasColor);
    EXPECT_TRUE(pieces[1].hasColor);
    EXPECT_FLOAT_EQ(pieces[1].x, 20.0f);
    EXPECT_EQ(pieces[2].sprite, 0);
    // A missing sprite counts as square: one em and a little room on either side.
    const float icon = (TextLayout::kSpriteEm + 2.0f * TextLayout::kSpriteSideEm) * 10.0f;
    EXPECT_FLOAT_EQ(pieces[2].width, icon);
    // Four characters of 10 each come before the icon, and "e" follows it.
    EXPECT_FLOAT_EQ(pieces[3].x, 40.0f + icon);
    EXPECT_FLOAT_EQ(layout.Width(), 50.0f + icon);
    // One and a half times the font size of 10, through the 0.5 given to Build last.
    EXPECT_FLOAT_EQ(layout.lineHeight, 15.0f);
}

TEST(TextLayoutTest, BadUtf8ReadsAsReplacementCharacters) {
    // A complete two-byte character, a three-byte one missing its last byte, a byte that UTF-8
    // never uses, and an ordinary letter.
    const std::string text =
        "\xC3\xA9"
        "\xE2\x82"
        "\xFF"
        "z";
    size_t position = 0;
    EXPECT_EQ(TextLayout::NextCodepoint(text, position), U'\u00E9');
    EXPECT_EQ(TextLayout::NextCodepoint(text, position), U'\uFFFD');
    std::vector<char32_t> rest;
    // How many replacements the broken bytes give is left open; the reader only has to recover at
    // "z". Each call must move `position` forward or this loop would not end.
    while (position < text.size())
        rest.push_back(TextLayout::NextCodepoint(text, position));
    EXPECT_EQ(rest.back(), U'z');
}

using TextTest = UiFixture;

TEST_F(TextTest, UsesTheDefaultSetAndShrinksToFitWhenAsked) {
    Text* text = RectTransform::Of(Object::Create("label", MakeCanvas()->gameObject()))
                     ->gameObject()
                     ->AddComponent<Text>();
    EXPECT_EQ(text->Sprites(), SpriteAtlas::Current()->DefaultSet());
    text->text = "<sprite=0> <sprite=5><sprite=6>";
    // Of the three tags, index 6 is outside the default set and is dropped.
    EXPECT_EQ(text->Parsed().sprites.size(), 2u);

    const MonoMetrics metrics;
    text->text = "aaaa bbbb";
    text->fontSize = 40.0f;
    // Without wrapping, a smaller font is the only way to fit.
    text->wordWrap = false;
    EXPECT_FLOAT_EQ(text->Layout(metrics, {100.0f, 100.0f}).fontSize, 40.0f);
    text->autoSize = true;
    text->fontSizeMin = 5.0f;
    // Nine ems in 100 units: at most 11.1 units a character.
    const TextLayout fitted = text->Layout(metrics, {100.0f, 100.0f});
    EXPECT_LE(fitted.Width(), 100.01f);
    // The limit is 100 / 9, about 11.1, so this bound rejects a fit that shrinks much further than
    // needed.
    EXPECT_GT(fitted.fontSize, 10.5f);
    text->fontSizeMin = 20.0f;
    // The minimum wins over fitting: at 20 the text is 180 wide in a space of 100.
    EXPECT_FLOAT_EQ(text->Layout(metrics, {100.0f, 100.0f}).fontSize, 20.0f);
}

}  // namespace
