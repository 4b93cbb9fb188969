#include "platform/ui/ui_renderer.h"

#include "platform/engine/transform.h"
#include "platform/render/render_system.h"
#include "platform/render/screen.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "platform/ui/sprite_atlas.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

#include <imgui.h>

#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

//-----------------------------------------------------------------------------
// [SECTION] Index
//   Colours and gradients
//   Images (plain, filled, radial)
//   Texts (metrics, outline, shadow, icons)
//   Draw
//-----------------------------------------------------------------------------

namespace {

//-----------------------------------------------------------------------------
// [SECTION] Colours and gradients
//-----------------------------------------------------------------------------

ImU32 ToU32(glm::vec4 c) {
    c = glm::clamp(c, 0.0f, 1.0f);
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

ImVec2 Im(glm::vec2 v) {
    return ImVec2(v.x, v.y);
}

/// Multiplies the colours of the vertices added since `firstVertex` by the gradient across
/// `rect` (screen pixels).
void ShadeGradient(ImDrawList* list, int firstVertex, const UiRect& rect,
                   const VertexGradient& gradient) {
    if (!gradient.enabled) return;
    const bool vertical = gradient.direction == GradientDirection::Vertical;
    const float start = vertical ? rect.min.y : rect.min.x;
    const float length = vertical ? rect.Height() : rect.Width();
    for (int i = firstVertex; i < list->VtxBuffer.Size; ++i) {
        ImDrawVert& vertex = list->VtxBuffer[i];
        const float along = vertical ? vertex.pos.y : vertex.pos.x;
        const float fraction = length > 0.0f ? (along - start) / length : 0.0f;
        const ImVec4 own = ImGui::ColorConvertU32ToFloat4(vertex.col);
        const glm::vec4 shaded = glm::vec4(own.x, own.y, own.z, own.w) * gradient.At(fraction);
        vertex.col = ToU32(shaded);
    }
}

//-----------------------------------------------------------------------------
// [SECTION] Images
//-----------------------------------------------------------------------------

struct Paint {
    ImTextureID texture = nullptr;
    ImVec2 uvMin{0.0f, 0.0f};
    ImVec2 uvMax{1.0f, 1.0f};
    ImU32 color = 0;
};

/// The part of `rect` a straight fill shows, and the matching texture coordinates.
void CutStraightFill(const Image& image, UiRect& rect, Paint& paint) {
    const float amount = image.ClampedFill();
    if (image.fillMethod == FillMethod::Horizontal) {
        const float cut = rect.Width() * amount;
        const float uvCut = (paint.uvMax.x - paint.uvMin.x) * amount;
        if (image.fillOrigin == FillOrigin::Right) {
            rect.min.x = rect.max.x - cut;
            paint.uvMin.x = paint.uvMax.x - uvCut;
        } else {
            rect.max.x = rect.min.x + cut;
            paint.uvMax.x = paint.uvMin.x + uvCut;
        }
        return;
    }
    // Screen y grows downwards: a fill from the bottom keeps the lower part.
    const float cut = rect.Height() * amount;
    const float uvCut = (paint.uvMax.y - paint.uvMin.y) * amount;
    if (image.fillOrigin == FillOrigin::Top) {
        rect.max.y = rect.min.y + cut;
        paint.uvMax.y = paint.uvMin.y + uvCut;
    } else {
        rect.min.y = rect.max.y - cut;
        paint.uvMin.y = paint.uvMax.y - uvCut;
    }
}

/// A pie of the rectangle from the middle of the origin edge, swept by fillAmount of a turn.
void DrawRadial(ImDrawList* list, const Image& image, const UiRect& rect, const Paint& paint) {
    constexpr float kPi = std::numbers::pi_v<float>;
    const float amount = image.ClampedFill();
    if (amount <= 0.0f) return;
    // Screen angles: 0 points right and they grow clockwise (y is down).
    float start = -0.5f * kPi;
    if (image.fillOrigin == FillOrigin::Right) start = 0.0f;
    if (image.fillOrigin == FillOrigin::Bottom) start = 0.5f * kPi;
    if (image.fillOrigin == FillOrigin::Left) start = kPi;
    const float sweep = amount * 2.0f * kPi * (image.fillClockwise ? 1.0f : -1.0f);

    // The rim follows the rectangle's border, so samples go at both ends and at every corner
    // between them; between two samples the border is straight.
    // At most four corners lie strictly inside a sweep of one turn.
    std::array<float, 6> angles{};
    size_t count = 0;
    const float low = std::min(start, start + sweep);
    const float high = std::max(start, start + sweep);
    angles[count++] = low;
    for (int k = -4; k <= 8; ++k) {
        const float corner = (0.25f + 0.5f * static_cast<float>(k)) * kPi;
        if (corner > low && corner < high && count < angles.size() - 1) angles[count++] = corner;
    }
    angles[count++] = high;

    const glm::vec2 center = rect.Center();
    const glm::vec2 half = rect.Size() * 0.5f;
    const auto vertex = [&](glm::vec2 unit) {
        const glm::vec2 position = center + unit * half;
        const glm::vec2 t = unit * 0.5f + 0.5f;
        const ImVec2 uv(paint.uvMin.x + (paint.uvMax.x - paint.uvMin.x) * t.x,
                        paint.uvMin.y + (paint.uvMax.y - paint.uvMin.y) * t.y);
        list->PrimWriteVtx(Im(position), uv, paint.color);
    };
    list->PrimReserve(static_cast<int>(count - 1) * 3, static_cast<int>(count) + 1);
    const auto first = static_cast<ImDrawIdx>(list->_VtxCurrentIdx);
    vertex(glm::vec2(0.0f));
    for (size_t i = 0; i < count; ++i) {
        const glm::vec2 direction(std::cos(angles[i]), std::sin(angles[i]));
        // Where the ray from the middle meets the square of half-size 1.
        vertex(direction / std::max(std::abs(direction.x), std::abs(direction.y)));
    }
    for (size_t i = 1; i < count; ++i) {
        list->PrimWriteIdx(first);
        list->PrimWriteIdx(static_cast<ImDrawIdx>(first + i));
        list->PrimWriteIdx(static_cast<ImDrawIdx>(first + i + 1));
    }
}

/// Turns the vertices drawn since `firstVertex` about `centre` (screen pixels) by the element's
/// own turn about its forward axis: the layout ignores rotation, the drawing follows it.
void TurnVertices(ImDrawList* list, int firstVertex, glm::vec2 centre, const Transform& t) {
    const glm::quat q = t.LocalRotation();
    const float angle = 2.0f * std::atan2(q.z, q.w);
    if (std::abs(angle) < 1e-5f) return;
    // Canvas y points up and the screen's down: a counter-clockwise turn as seen is a negative
    // angle in screen coordinates.
    const float c = std::cos(-angle);
    const float s = std::sin(-angle);
    for (int i = firstVertex; i < list->VtxBuffer.Size; ++i) {
        ImVec2& p = list->VtxBuffer[i].pos;
        const glm::vec2 d{p.x - centre.x, p.y - centre.y};
        p = ImVec2(centre.x + c * d.x - s * d.y, centre.y + s * d.x + c * d.y);
    }
}

void DrawImage(ImDrawList* list, const UiDrawItem& item, const Image& image, glm::vec4 color) {
    UiRect rect = item.frame.mapping.ToScreen(image.DrawRect(item.frame.rect));
    Paint paint;
    paint.color = ToU32(color);
    if (image.sprite != nullptr) {
        SpriteAtlas* atlas = SpriteAtlas::Current();
        paint.texture = atlas != nullptr ? atlas->ImGuiTextureId() : nullptr;
        if (paint.texture == nullptr) return;
        paint.uvMin = Im(image.sprite->uvMin);
        paint.uvMax = Im(image.sprite->uvMax);
    } else {
        paint.uvMin = paint.uvMax = ImGui::GetFontTexUvWhitePixel();
    }
    const float rounding = image.cornerRadius * std::abs(item.frame.mapping.scale.y);
    const int firstVertex = list->VtxBuffer.Size;
    const UiRect full = rect;

    if (image.type == ImageType::Filled && image.fillMethod == FillMethod::Radial360) {
        if (paint.texture != nullptr) list->PushTextureID(paint.texture);
        DrawRadial(list, image, rect, paint);
        if (paint.texture != nullptr) list->PopTextureID();
    } else {
        if (image.type == ImageType::Filled) CutStraightFill(image, rect, paint);
        if (rect.IsEmpty()) return;
        const float radius = std::min(rounding, 0.5f * std::min(full.Width(), full.Height()));
        if (paint.texture != nullptr) {
            list->AddImageRounded(paint.texture, Im(rect.min), Im(rect.max), paint.uvMin,
                                  paint.uvMax, paint.color, radius);
        } else {
            list->AddRectFilled(Im(rect.min), Im(rect.max), paint.color, radius);
        }
    }
    ShadeGradient(list, firstVertex, full, image.gradient);
    TurnVertices(list, firstVertex, full.Center(), image.transform());
}

//-----------------------------------------------------------------------------
// [SECTION] Texts
//-----------------------------------------------------------------------------

class FontMetrics : public GlyphMetrics {
public:
    explicit FontMetrics(const ImFont* font) : font(font) {}
    float Advance(char32_t c) const override {
        const ImWchar wide = c <= 0xFFFF ? static_cast<ImWchar>(c) : static_cast<ImWchar>(0xFFFD);
        return font->GetCharAdvance(wide) / font->FontSize;
    }

private:
    const ImFont* font;
};

const ImFont* FontFor(float pixelSize, bool bold) {
    const ImFont* font = RenderSystem::Font(pixelSize, bold);
    return font != nullptr ? font : ImGui::GetFont();
}

/// Where a line starts, in the graphic's canvas units.
float LineLeft(const UiRect& rect, const TextLine& line, TextAlignment alignment) {
    switch (alignment) {
        case TextAlignment::Top:
        case TextAlignment::Center:
        case TextAlignment::Bottom:
            return rect.Center().x - 0.5f * line.width;
        case TextAlignment::TopRight:
        case TextAlignment::Right:
        case TextAlignment::BottomRight:
            return rect.max.x - line.width;
        default:
            return rect.min.x;
    }
}

/// Where the block of lines starts (its top edge), in the graphic's canvas units.
float BlockTop(const UiRect& rect, float height, TextAlignment alignment) {
    switch (alignment) {
        case TextAlignment::TopLeft:
        case TextAlignment::Top:
        case TextAlignment::TopRight:
            return rect.max.y;
        case TextAlignment::BottomLeft:
        case TextAlignment::Bottom:
        case TextAlignment::BottomRight:
            return rect.min.y + height;
        default:
            return rect.Center().y + 0.5f * height;
    }
}

glm::vec4 WithAlpha(glm::vec4 color, float alpha) {
    return {color.r, color.g, color.b, color.a * alpha};
}

/// The same screen rectangle in units of one scale for both axes, the smaller of the two. Glyphs
/// have one size, so a box stretched one way (a wobbling button) lays its text out at the size
/// its narrow side allows, and the text stays inside it.
RectFrame EvenlyScaled(const RectFrame& frame) {
    const glm::vec2 magnitude = glm::abs(frame.mapping.scale);
    const float even = std::min(magnitude.x, magnitude.y);
    if (even <= 0.0f || magnitude.x == magnitude.y) return frame;
    const glm::vec2 centre = frame.rect.Center();
    const glm::vec2 half = 0.5f * frame.rect.Size() * magnitude / even;
    RectFrame evened = frame;
    evened.rect = {centre - half, centre + half};
    evened.mapping.scale = glm::sign(frame.mapping.scale) * even;
    evened.mapping.offset = frame.mapping.ToScreen(centre) - centre * evened.mapping.scale;
    return evened;
}

void DrawText(ImDrawList* list, const UiDrawItem& item, const Text& text, glm::vec4 color,
              float alpha) {
    const RectFrame frame = EvenlyScaled(item.frame);
    const float pixelsPerUnit = std::abs(frame.mapping.scale.y);
    if (pixelsPerUnit <= 0.0f || text.text.empty()) return;
    const FontMetrics metrics(FontFor(text.fontSize * pixelsPerUnit, text.bold));
    const TextLayout layout = text.Layout(metrics, frame.rect.Size());
    if (layout.lines.empty()) return;
    const float pixelSize = layout.fontSize * pixelsPerUnit;
    if (pixelSize < 1.0f) return;
    const ImFont* font = FontFor(pixelSize, text.bold);
    const std::string& plain = text.Parsed().plain;
    const SpriteSet* sprites = text.Sprites();
    SpriteAtlas* atlas = SpriteAtlas::Current();
    const float top = BlockTop(frame.rect, layout.Height(), text.alignment);

    // One pass draws every glyph run at an offset, in one colour (an outline, a shadow) or, with
    // none given, in the text's colour and the markup's; the text's opacity fades them all.
    const auto glyphs = [&](glm::vec2 offsetPixels, const glm::vec4* only) {
        for (size_t l = 0; l < layout.lines.size(); ++l) {
            const TextLine& line = layout.lines[l];
            const float lineTop = top - static_cast<float>(l) * layout.lineHeight;
            const float left = LineLeft(frame.rect, line, text.alignment);
            const int firstVertex = list->VtxBuffer.Size;
            for (const TextPiece& piece : line.pieces) {
                if (piece.sprite >= 0) continue;
                const glm::vec2 at =
                    frame.mapping.ToScreen(glm::vec2(left + piece.x, lineTop)) + offsetPixels;
                glm::vec4 runColor = color;
                if (only != nullptr) {
                    runColor = WithAlpha(*only, color.a);
                } else if (piece.hasColor) {
                    runColor = WithAlpha(piece.color * text.Tint(), text.color.a);
                }
                list->AddText(font, pixelSize, Im(at), ToU32(WithAlpha(runColor, alpha)),
                              plain.data() + piece.begin, plain.data() + piece.end);
            }
            if (only == nullptr) {
                const glm::vec2 a = frame.mapping.ToScreen(glm::vec2(frame.rect.min.x, lineTop));
                const glm::vec2 b =
                    frame.mapping.ToScreen(glm::vec2(frame.rect.max.x, lineTop - layout.fontSize));
                ShadeGradient(list, firstVertex, {glm::min(a, b), glm::max(a, b)}, text.gradient);
            }
        }
    };

    if (text.shadow) {
        const glm::vec4 shade = text.shadowColor;
        glyphs(text.shadowOffset * glm::vec2(pixelsPerUnit, -pixelsPerUnit), &shade);
    }
    if (text.outlineWidth > 0.0f) {
        const float width = text.outlineWidth * pixelsPerUnit;
        const glm::vec4 outline = text.outlineColor;
        for (int k = 0; k < 8; ++k) {
            const float angle = static_cast<float>(k) * 0.25f * std::numbers::pi_v<float>;
            glyphs(glm::vec2(std::cos(angle), std::sin(angle)) * width, &outline);
        }
    }
    glyphs(glm::vec2(0.0f), nullptr);

    void* texture = atlas != nullptr ? atlas->ImGuiTextureId() : nullptr;
    if (texture == nullptr || sprites == nullptr) return;
    const ImU32 iconColor = ToU32(glm::vec4(1.0f, 1.0f, 1.0f, color.a * alpha));
    for (size_t l = 0; l < layout.lines.size(); ++l) {
        const TextLine& line = layout.lines[l];
        const float lineTop = top - static_cast<float>(l) * layout.lineHeight;
        const float left = LineLeft(frame.rect, line, text.alignment);
        for (const TextPiece& piece : line.pieces) {
            const Sprite* sprite = piece.sprite >= 0 ? sprites->Get(piece.sprite) : nullptr;
            if (sprite == nullptr) continue;
            const float side = TextLayout::kSpriteSideEm * layout.fontSize;
            const float height = TextLayout::kSpriteEm * layout.fontSize;
            const glm::vec2 a = frame.mapping.ToScreen(glm::vec2(left + piece.x + side, lineTop));
            const glm::vec2 b = frame.mapping.ToScreen(
                glm::vec2(left + piece.x + side + height * sprite->Aspect(), lineTop - height));
            list->AddImage(texture, Im(glm::min(a, b)), Im(glm::max(a, b)), Im(sprite->uvMin),
                           Im(sprite->uvMax), iconColor);
        }
    }
}

}  // namespace

//-----------------------------------------------------------------------------
// [SECTION] Draw
//-----------------------------------------------------------------------------

void UiRenderer::Draw(const std::vector<UiDrawItem>& items) {
    if (ImGui::GetCurrentContext() == nullptr) return;
    ImDrawList* list = ImGui::GetBackgroundDrawList();
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    // The layout measures the screen in drawable pixels; ImGui in window points (they differ on
    // high-density displays).
    const glm::vec2 toDisplay(display.x / static_cast<float>(Screen::width()),
                              display.y / static_cast<float>(Screen::height()));
    for (const UiDrawItem& laidOut : items) {
        const glm::vec4 color = laidOut.graphic->DrawColor();
        if (color.a * laidOut.alpha <= 0.0f) continue;
        UiDrawItem item = laidOut;
        item.frame.mapping.offset *= toDisplay;
        item.frame.mapping.scale *= toDisplay;
        UiRect clip{glm::vec2(0.0f), glm::vec2(display.x, display.y)};
        if (item.clipped)
            clip = clip.Intersect({item.clip.min * toDisplay, item.clip.max * toDisplay});
        if (clip.IsEmpty()) continue;
        list->PushClipRect(Im(clip.min), Im(clip.max), false);
        if (const auto* image = dynamic_cast<const Image*>(item.graphic)) {
            DrawImage(list, item, *image, WithAlpha(color, item.alpha));
        } else if (const auto* text = dynamic_cast<const Text*>(item.graphic)) {
            DrawText(list, item, *text, color, item.alpha);
        }
        list->PopClipRect();
    }
}
