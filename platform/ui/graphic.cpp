/*
 * Works out a graphic's gradient and tint on demand. A fade is stored as two colours, a start time
 * and a length, so nothing has to run per frame: Tint() reads the clock when asked.
 */
#include "platform/ui/graphic.h"

#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/ui/rect_transform.h"

#include <glm/common.hpp>

glm::vec4 VertexGradient::At(float fraction) const {
    if (!enabled) return glm::vec4(1.0f);
    return glm::mix(from, to, glm::clamp(fraction, 0.0f, 1.0f));
}

VertexGradient VertexGradient::TopBottom(glm::vec4 top, glm::vec4 bottom) {
    return {true, top, bottom, GradientDirection::Vertical};
}

VertexGradient VertexGradient::LeftRight(glm::vec4 left, glm::vec4 right) {
    return {true, left, right, GradientDirection::Horizontal};
}

Graphic::Graphic() {
    RectTransform::Of(gameObject());
}

RectTransform* Graphic::rectTransform() const {
    return RectTransform::Of(gameObject());
}

float Graphic::FadeClock() const {
    return fadeUnscaled ? Time::unscaledTime() : Time::time();
}

void Graphic::CrossFadeColor(glm::vec4 target, float durationSeconds, bool ignoreTimeScale) {
    // Read before the other fade fields change, because Tint() depends on them; a fade that
    // interrupts another so starts from the colour showing now.
    fadeFrom = Tint();
    fadeTo = target;
    fadeUnscaled = ignoreTimeScale;
    // FadeClock() picks its clock by fadeUnscaled, which must be set first.
    fadeStart = FadeClock();
    fadeDuration = durationSeconds > 0.0f ? durationSeconds : 0.0f;
}

glm::vec4 Graphic::Tint() const {
    if (fadeDuration <= 0.0f) return fadeTo;
    const float t = (FadeClock() - fadeStart) / fadeDuration;
    return t >= 1.0f ? fadeTo : glm::mix(fadeFrom, fadeTo, glm::max(t, 0.0f));
}
