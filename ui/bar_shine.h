// A glint that sweeps across a progress bar: it slides sideways at a steady speed and, past the
// end of its range, starts again from the beginning. Put it on the shine's own element under
// the bar (the bar's mask keeps it inside).
#pragma once

#include "platform/engine/behaviour.h"

#include <glm/vec2.hpp>

class RectTransform;

class BarShine : public Behaviour {
public:
    /// The horizontal range of the shine's position (canvas units from its anchor).
    glm::vec2 minMaxX{-360.0f, 360.0f};
    /// Canvas units per second.
    float speed = 5.0f;
    /// The shine's rectangle (its own object's when unset).
    RectTransform* rect = nullptr;

    /// Puts the shine at the start of its range.
    void Start() override;
    /// Moves it on; with reduced motion on it waits at the start of its range instead.
    void Update() override;

private:
    bool resting = false;
};
