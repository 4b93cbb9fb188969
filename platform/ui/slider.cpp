/*
 * Holds a value in a range and mirrors it in the anchors of the fill and the handle. Every change
 * of value passes through Set, which cleans the number, moves the visuals and then raises the
 * event if asked. Touches become a fraction of the track's screen width and take the same path.
 */
#include "platform/ui/slider.h"

#include "platform/engine/object.h"
#include "platform/ui/rect_transform.h"

#include <glm/common.hpp>

#include <cmath>

void Slider::Set(float newValue, bool notify) {
    if (std::isnan(newValue)) newValue = minValue;
    newValue = glm::clamp(newValue, minValue, maxValue);
    if (wholeNumbers) newValue = std::round(newValue);
    // An unchanged value stops here, with no event and no layout work.
    if (newValue == value) return;
    value = newValue;
    // Comes before the event, so listeners find the bar already in place.
    UpdateVisuals();
    if (notify) onValueChanged.Raise(value);
}

void Slider::SetValue(float newValue) {
    Set(newValue, true);
}

void Slider::SetValueWithoutNotify(float newValue) {
    Set(newValue, false);
}

void Slider::SetRange(float min, float max) {
    minValue = min;
    maxValue = glm::max(min, max);
    Set(value, true);
    // Needed even when the value stays: 5 in 0 to 10 sits at 0.5, but in 0 to 20 at 0.25.
    UpdateVisuals();
}

float Slider::NormalizedValue() const {
    const float span = maxValue - minValue;
    return span > 0.0f ? (value - minValue) / span : 0.0f;
}

void Slider::SetNormalizedValue(float fraction) {
    SetValue(minValue + glm::clamp(fraction, 0.0f, 1.0f) * (maxValue - minValue));
}

void Slider::UpdateVisuals() {
    const float fraction = NormalizedValue();
    if (fillRect != nullptr) {
        fillRect->anchorMin.x = 0.0f;
        fillRect->anchorMax.x = fraction;
    }
    if (handleRect != nullptr) {
        handleRect->anchorMin.x = fraction;
        handleRect->anchorMax.x = fraction;
    }
}

// Set skips a value equal to the current one, so a slider left at its default gets its first
// placement here.
void Slider::Start() {
    Selectable::Start();
    UpdateVisuals();
}

void Slider::SetFromScreen(glm::vec2 screenPoint) {
    // The track is what the fill or the handle moves in; without either, the slider itself.
    const RectTransform* moving = fillRect != nullptr ? fillRect : handleRect;
    const Transform* trackTransform = moving != nullptr ? moving->transform().Parent() : nullptr;
    const UiRect track =
        RectTransform::FrameOf(trackTransform != nullptr ? trackTransform->gameObject()
                                                         : gameObject())
            .ScreenRect();
    // A track without width gives no fraction to compute, so the value stays.
    if (track.Width() <= 0.0f) return;
    // On a track starting at x 200 and 400 wide, a press at 300 gives 0.25; presses beyond the
    // ends are clamped.
    SetNormalizedValue((screenPoint.x - track.min.x) / track.Width());
}

void Slider::OnPointerDown(glm::vec2 screenPoint) {
    Selectable::OnPointerDown(screenPoint);
    SetFromScreen(screenPoint);
}

void Slider::OnPointerDrag(glm::vec2 screenPoint) {
    // Once a press is cancelled, further moves of that finger leave the value alone.
    if (IsPressed()) SetFromScreen(screenPoint);
}
