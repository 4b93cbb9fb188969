// A picture or a plain panel: a sprite from the atlas (a coin, an icon), or a rounded rectangle
// in a colour when it has none. Filled images show a part of themselves (progress bars fill
// horizontally, cooldowns sweep round).
#pragma once

#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

struct Sprite;

enum class ImageType {
    /// The whole image.
    Simple,
    /// Only fillAmount of it, by fillMethod.
    Filled,
};

enum class FillMethod { Horizontal, Vertical, Radial360 };

/// Where a fill starts. Horizontal: Left, Right. Vertical: Bottom, Top. Radial: all four (the
/// sweep starts at that edge's middle).
enum class FillOrigin { Left, Right, Bottom, Top };

class Image : public Graphic {
public:
    /// nullptr: a plain panel in the colour.
    const Sprite* sprite = nullptr;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Left;
    /// The shown part, 0 … 1 (values outside are clamped when drawn).
    float fillAmount = 1.0f;
    /// Radial fills sweep clockwise.
    bool fillClockwise = true;
    /// Draws the sprite at its own aspect ratio, centred in the rectangle.
    bool preserveAspect = false;
    /// Corner radius in canvas units (plain panels and simple sprites).
    float cornerRadius = 0.0f;

    /// fillAmount clamped to 0 … 1 (0 for a NaN).
    float ClampedFill() const;
    /// The part of a rectangle the image covers before any fill: all of it, or the centred
    /// part with the sprite's aspect ratio when preserveAspect is set.
    UiRect DrawRect(const UiRect& rect) const;
};
