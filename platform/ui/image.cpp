/*
 * Decides how much of a filled image shows and which part of its rectangle a sprite covers.
 */
#include "platform/ui/image.h"

#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite.h"

#include <glm/common.hpp>

#include <cmath>

float Image::ClampedFill() const {
    // Comparisons with NaN are false, so the clamp below could let one through.
    if (std::isnan(fillAmount)) return 0.0f;
    return glm::clamp(fillAmount, 0.0f, 1.0f);
}

UiRect Image::DrawRect(const UiRect& rect) const {
    if (!preserveAspect || sprite == nullptr || sprite->height <= 0 || rect.Height() <= 0.0f) {
        return rect;
    }
    const float spriteAspect =
        static_cast<float>(sprite->width) / static_cast<float>(sprite->height);
    glm::vec2 size = rect.Size();
    // A square sprite in a 200 by 100 rectangle: 2 > 1, so the width shrinks to 100.
    if (size.x / size.y > spriteAspect) {
        size.x = size.y * spriteAspect;
    } else {
        size.y = size.x / spriteAspect;
    }
    const glm::vec2 center = rect.Center();
    return {center - size * 0.5f, center + size * 0.5f};
}
