// The base of everything the interface draws (Image, Text): a colour, whether it catches the
// pointer, an optional two-colour gradient, and a tint that buttons fade in and out when they
// are pressed or disabled. A graphic takes its place from the RectTransform of its object.
#pragma once

#include "platform/engine/behaviour.h"

#include <glm/vec4.hpp>

class Object;
class RectTransform;

enum class GradientDirection {
    /// `from` at the top edge, `to` at the bottom edge.
    Vertical,
    /// `from` at the left edge, `to` at the right edge.
    Horizontal,
};

/// Two colours blended across a graphic's rectangle, multiplied with its colour.
struct VertexGradient {
    bool enabled = false;
    glm::vec4 from{1.0f};
    glm::vec4 to{1.0f};
    GradientDirection direction = GradientDirection::Vertical;

    /// The gradient's colour at a fraction of the way from `from` to `to` (white when off).
    glm::vec4 At(float fraction) const;
    /// A vertical gradient, top colour first.
    static VertexGradient TopBottom(glm::vec4 top, glm::vec4 bottom);
    /// A horizontal gradient, left colour first.
    static VertexGradient LeftRight(glm::vec4 left, glm::vec4 right);
};

class Graphic : public Component {
public:
    /// RGBA, 0 … 1.
    glm::vec4 color{1.0f};
    /// Whether the pointer hits it (a hit goes to the topmost such graphic).
    bool raycastTarget = true;
    VertexGradient gradient;

    /// The RectTransform it is drawn in (added with the graphic when the object had none).
    RectTransform* rectTransform() const;

    /// Fades the tint to `target` over `durationSeconds` (at once when 0 or less), in
    /// unscaled time when `ignoreTimeScale`. Buttons tint their graphic this way.
    void CrossFadeColor(glm::vec4 target, float durationSeconds, bool ignoreTimeScale = true);
    /// The tint now (white unless faded).
    glm::vec4 Tint() const;
    /// Colour times tint: what is drawn before the groups' opacity.
    glm::vec4 DrawColor() const { return color * Tint(); }

protected:
    Graphic();

private:
    float FadeClock() const;

    glm::vec4 fadeFrom{1.0f};
    glm::vec4 fadeTo{1.0f};
    float fadeStart = 0.0f;
    float fadeDuration = 0.0f;
    bool fadeUnscaled = true;
};
