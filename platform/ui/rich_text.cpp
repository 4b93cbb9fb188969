/*
 * Splits marked-up text into plain characters, coloured stretches and sprite places. Parse() makes
 * one pass, with a stack for nested colours; positions are byte offsets into the plain text, not
 * the source. Spans are appended in ascending order without overlap, and ColorAt() relies on that
 * for its binary search.
 */
#include "platform/ui/rich_text.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>

namespace {

std::optional<int> ParseIndex(std::string_view digits) {
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The whole text must be a number, so "12x" fails. A minus sign is accepted, which leaves the
    // range check to the caller.
    if (error != std::errc() || end != digits.data() + digits.size() || digits.empty())
        return std::nullopt;
    return value;
}

std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

std::optional<glm::vec4> ParseColor(std::string_view value) {
    // The length check keeps a lone quote from counting as both the opening and the closing one.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    if (!value.empty() && value.front() == '#') {
        value.remove_prefix(1);
        // An even length keeps value[i + 1] in range. Six digits leave alpha at 1: "#FF8000" gives
        // about (1, 0.5, 0, 1).
        if (value.size() != 6 && value.size() != 8) return std::nullopt;
        glm::vec4 color{1.0f};
        for (size_t i = 0; i < value.size(); i += 2) {
            const auto high = HexDigit(value[i]);
            const auto low = HexDigit(value[i + 1]);
            if (!high || !low) return std::nullopt;
            color[static_cast<int>(i / 2)] = static_cast<float>(*high * 16 + *low) / 255.0f;
        }
        return color;
    }
    static constexpr std::pair<std::string_view, glm::vec4> kNames[] = {
        {"red", {1.0f, 0.0f, 0.0f, 1.0f}},    {"green", {0.0f, 1.0f, 0.0f, 1.0f}},
        {"blue", {0.0f, 0.0f, 1.0f, 1.0f}},   {"yellow", {1.0f, 0.92f, 0.016f, 1.0f}},
        {"orange", {1.0f, 0.5f, 0.0f, 1.0f}}, {"purple", {0.63f, 0.13f, 0.94f, 1.0f}},
        {"white", {1.0f, 1.0f, 1.0f, 1.0f}},  {"black", {0.0f, 0.0f, 0.0f, 1.0f}}};
    for (const auto& [name, color] : kNames) {
        // Names match exactly, so "Red" is not recognised.
        if (value == name) return color;
    }
    return std::nullopt;
}

}  // namespace

RichText RichText::Plain(std::string_view text) {
    RichText out;
    out.plain = std::string(text);
    return out;
}

RichText RichText::Parse(std::string_view text, int spriteCount) {
    RichText out;
    out.plain.reserve(text.size());
    std::vector<glm::vec4> colorStack;
    size_t spanStart = 0;
    // Closes the stretch coloured by the current top of the stack before the colour changes.
    const auto flush = [&]() {
        if (!colorStack.empty() && out.plain.size() > spanStart) {
            out.colors.push_back({spanStart, out.plain.size(), colorStack.back()});
        }
        // Moves on even when no span was added, so uncoloured text stays out of the next span.
        spanStart = out.plain.size();
    };

    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            out.plain.push_back(text[i++]);
            continue;
        }
        const size_t close = text.find('>', i + 1);
        if (close == std::string_view::npos) {
            out.plain.append(text.substr(i));
            // With no '>' left there can be no further tag, so the rest is copied as it is.
            break;
        }
        const std::string_view tag = text.substr(i + 1, close - i - 1);
        bool understood = true;
        if (tag.starts_with("sprite=") || tag.starts_with("sprite index=")) {
            const auto index = ParseIndex(tag.substr(tag.find('=') + 1));
            if (!index) {
                understood = false;
            } else if (*index >= 0 && *index < spriteCount) {
                // The sprite takes no character; it sits before the one at this offset. An index
                // out of range drops the tag without adding a sprite.
                out.sprites.push_back({*index, out.plain.size()});
            }
        } else if (tag.starts_with("color=")) {
            const auto color = ParseColor(tag.substr(6));
            if (color) {
                // Flush before the push, so earlier text keeps the outer colour:
                // "<color=red>a<color=blue>b</color>c</color>" gives red 0 to 1, blue 1 to 2 and
                // red 2 to 3.
                flush();
                colorStack.push_back(*color);
            } else {
                understood = false;
            }
        } else if (tag == "/color") {
            flush();
            // A stray closing tag is removed from the text and changes no colour.
            if (!colorStack.empty()) colorStack.pop_back();
        } else {
            understood = false;
        }
        if (understood) {
            i = close + 1;
        } else {
            // Copies only the '<' and scans on from the next character, so in "a < b <color=red>x"
            // the real tag is still found.
            out.plain.push_back(text[i++]);
        }
    }
    // Closes a colour that was still open when the text ended.
    flush();
    return out;
}

const glm::vec4* RichText::ColorAt(size_t position) const {
    // Finds the first span ending after the position. With spans 2 to 5 and 5 to 8, position 5
    // gives the second; position 0 gives the first, which begins too late, so the result is
    // nullptr. The pointer refers into colors and must not outlive it.
    const auto it = std::upper_bound(colors.begin(), colors.end(), position,
                                     [](size_t p, const ColorSpan& span) { return p < span.end; });
    if (it != colors.end() && it->begin <= position) return &it->color;
    return nullptr;
}
