// One hint of the onboarding on the main screen: an arrow that points at a control (an element of
// the interface, or a point of the table seen through the camera) with a short text beside it.
// It follows the control every frame, bobbing towards it (or sweeping across it, for a swipe),
// and keeps out of sight while the control is out of sight: another play area showing, the
// control hidden or faded out. It never catches the pointer, so the control stays tappable.
#pragma once

#include "platform/engine/behaviour.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

class Object;
class RectTransform;
class Transform;

class OnboardingHint : public Behaviour {
public:
    /// Where the arrow stands, pointing at the control: above it, or on its right.
    enum class Side { Above, Right };

    /// The control pointed at: an interface element, or else a world point of `worldTarget`
    /// raised by `worldOffset` (world units).
    RectTransform* control = nullptr;
    Transform* worldTarget = nullptr;
    glm::vec3 worldOffset{0.0f};
    Side side = Side::Above;
    /// The arrow sweeps sideways across the point instead of bobbing towards it.
    bool swipe = false;

    /// The arrow and the text bubble (children of the hint's object), shown while the control
    /// is in sight.
    Object* body = nullptr;
    RectTransform* marker = nullptr;
    RectTransform* bubble = nullptr;
    /// Canvas units between the control and the arrow's tip.
    float gap = 6.0f;
    /// Canvas units of the bob, and bobs per second.
    float bobDistance = 16.0f;
    float bobRate = 1.6f;

    void LateUpdate() override;

    /// Whether the control is on screen now.
    bool TargetInSight() const;
    /// The screen pixel (top-left origin) the arrow's tip goes to.
    glm::vec2 TargetPoint() const;

private:
    /// Keeps the bubble inside the screen, moving it sideways only.
    void KeepBubbleOnScreen();
};
