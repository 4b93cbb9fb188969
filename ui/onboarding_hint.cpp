/*
 * Places an arrow and a text bubble beside a target after the frame's other updates. LateUpdate
 * first asks TargetInSight, shows or hides the body to match, moves the hint to TargetPoint, and
 * then lays out arrow and bubble relative to that point. KeepBubbleOnScreen runs last because it
 * corrects the position just written. An interface control takes precedence over a world target
 * when both are set.
 */
#include "ui/onboarding_hint.h"

#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"

#include <glm/gtc/constants.hpp>

#include <cmath>

namespace {

/// Canvas units the bubble keeps from the screen's edges.
constexpr float kEdgeMargin = 10.0f;
/// Half the width of a swipe across the table (canvas units).
constexpr float kSwipeHalfWidth = 110.0f;

}  // namespace

bool OnboardingHint::TargetInSight() const {
    if (control != nullptr) {
        const Object* object = control->gameObject();
        return object->ActiveInHierarchy() && CanvasGroup::EffectOn(object).alpha > 0.01f &&
               !control->ScreenRect().IsEmpty();
    }
    // z is the depth in front of the camera; a point behind it still projects to some pixel, so
    // the sign has to be checked.
    const Camera* camera = Camera::Main();
    return worldTarget != nullptr && worldTarget->gameObject()->ActiveInHierarchy() &&
           camera != nullptr &&
           camera->WorldToScreenPoint(worldTarget->Position() + worldOffset).z > 0.0f;
}

glm::vec2 OnboardingHint::TargetPoint() const {
    if (control != nullptr) {
        const UiRect rect = control->ScreenRect();
        // Screen y points down: the top edge is the rectangle's smaller y.
        return side == Side::Above ? glm::vec2(rect.Center().x, rect.min.y)
                                   : glm::vec2(rect.max.x, rect.Center().y);
    }
    // Needs a camera and a world target, neither checked here: call this only after TargetInSight
    // has returned true, as LateUpdate does.
    const glm::vec3 screen =
        Camera::Main()->WorldToScreenPoint(worldTarget->Position() + worldOffset);
    return {screen.x, screen.y};
}

void OnboardingHint::LateUpdate() {
    const bool inSight = TargetInSight();
    // Hides the child body, not the hint's own object, which would get no LateUpdate while
    // inactive and could not show itself again.
    if (body != nullptr && body->ActiveSelf() != inSight) body->SetActive(inSight);
    if (!inSight || marker == nullptr || bubble == nullptr) return;
    RectTransform::Of(gameObject())->SetScreenPosition(TargetPoint());

    const float phase = static_cast<float>(Time::timeAsDouble()) * bobRate * glm::two_pi<float>();
    // Maps the sine from -1 … 1 to 0 … bobDistance, so with 16 units the arrow's distance runs
    // from gap to gap + 16.
    const float bob = bobDistance * 0.5f * (1.0f + std::sin(phase));
    const glm::vec2 markerSize = marker->sizeDelta;
    // With the defaults 6 + 16 + 6 = 28, which leaves 6 units between arrow and bubble at the far
    // end of the bob.
    const float bubbleFrom = gap + bobDistance + 6.0f;
    if (side == Side::Above) {
        marker->pivot = {0.5f, 0.0f};
        // The sweep runs at half the phase: at 1.6 bobs per second, there and back takes 1.25
        // seconds.
        marker->anchoredPosition = swipe ? glm::vec2(kSwipeHalfWidth * std::sin(phase * 0.5f), gap)
                                         : glm::vec2(0.0f, gap + bob);
        bubble->pivot = {0.5f, 0.0f};
        bubble->anchoredPosition = {0.0f, bubbleFrom + markerSize.y};
    } else {
        marker->pivot = {0.0f, 0.5f};
        marker->anchoredPosition = {gap + bob, 0.0f};
        bubble->pivot = {0.0f, 0.5f};
        bubble->anchoredPosition = {bubbleFrom + markerSize.x, 0.0f};
    }
    KeepBubbleOnScreen();
}

void OnboardingHint::KeepBubbleOnScreen() {
    const Transform* parent = transform().Parent();
    if (parent == nullptr) return;
    const UiRect screen = RectTransform::FrameOf(parent->gameObject()).ScreenRect();
    const RectFrame frame = bubble->Frame();
    const UiRect rect = frame.ScreenRect();
    const float pixelsPerUnit = std::abs(frame.mapping.scale.x);
    if (pixelsPerUnit <= 0.0f) return;
    const float margin = kEdgeMargin * pixelsPerUnit;
    float shift = 0.0f;
    // The left edge is tested first, so a bubble too wide for the screen is aligned on its left.
    if (rect.min.x < screen.min.x + margin) {
        shift = screen.min.x + margin - rect.min.x;
    } else if (rect.max.x > screen.max.x - margin) {
        shift = screen.max.x - margin - rect.max.x;
    }
    // Back from pixels to canvas units: at 2 pixels per unit the margin is 20 pixels, so a bubble
    // starting at pixel 5 moves 15 pixels, or 7.5 units. LateUpdate rewrites the position before
    // this call, so shifts do not add up.
    bubble->anchoredPosition.x += shift / pixelsPerUnit;
}
