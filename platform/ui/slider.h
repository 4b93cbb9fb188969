// A bar with a value between a minimum and a maximum: progress bars, the reward window's timing
// bar. The fill stretches from the left edge to the value and the handle sits on it; a finger
// on an interactable slider sets the value where it presses and drags.
#pragma once

#include "platform/events/event.h"
#include "platform/ui/selectable.h"

class RectTransform;

class Slider : public Selectable {
public:
    /// Raised with the new value whenever it changes (not by SetValueWithoutNotify).
    Event<float> onValueChanged;
    /// Stretched horizontally from its parent's left edge to the value (its anchors).
    RectTransform* fillRect = nullptr;
    /// Placed horizontally at the value in its parent (its anchors).
    RectTransform* handleRect = nullptr;
    /// Values are rounded to whole numbers.
    bool wholeNumbers = false;

    float Value() const { return value; }
    /// Sets the value, clamped to the range (and rounded with wholeNumbers).
    void SetValue(float newValue);
    void SetValueWithoutNotify(float newValue);
    float MinValue() const { return minValue; }
    float MaxValue() const { return maxValue; }
    /// Sets the range (a maximum below the minimum is raised to it) and clamps the value.
    void SetRange(float min, float max);
    /// The value as a fraction of the range, 0 … 1 (0 for an empty range).
    float NormalizedValue() const;
    void SetNormalizedValue(float fraction);
    /// Moves the fill and the handle to the value (done on every change and on the first frame).
    void UpdateVisuals();

    void Start() override;
    void OnPointerDown(glm::vec2 screenPoint) override;
    void OnPointerDrag(glm::vec2 screenPoint) override;

private:
    void Set(float newValue, bool notify);
    void SetFromScreen(glm::vec2 screenPoint);

    float minValue = 0.0f;
    float maxValue = 1.0f;
    float value = 0.0f;
};
