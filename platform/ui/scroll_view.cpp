/*
 * Keeps the scroll position in one place, the content's anchored y: ScrollOffset reads it and
 * SetScrollOffset clamps and writes it. Drags, wheel steps and the glide all go through that
 * setter. BeginDrag has to come before Drag; Update then measures the speed while the finger holds
 * on and spends it once EndDrag lets go.
 */
#include "platform/ui/scroll_view.h"

#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

#include <glm/common.hpp>

#include <cmath>

ScrollView::ScrollView() : system(UiSystem::Current()) {
    SetViewport(nullptr);
}

ScrollView::~ScrollView() {
    if (system != nullptr) system->Forget(this);
}

void ScrollView::SetViewport(RectTransform* newViewport) {
    viewport = newViewport != nullptr ? newViewport : RectTransform::Of(gameObject());
    if (viewport->GetComponent<RectMask>() == nullptr) {
        viewport->gameObject()->AddComponent<RectMask>();
    }
}

RectTransform* ScrollView::Viewport() const {
    return viewport;
}

// With anchors and pivot at the top, anchoredPosition.y is itself the scroll offset. The
// horizontal layout is left as it was.
void ScrollView::SetContent(RectTransform* newContent) {
    content = newContent;
    if (content == nullptr) return;
    content->anchorMin.y = 1.0f;
    content->anchorMax.y = 1.0f;
    content->pivot.y = 1.0f;
    SetScrollOffset(content->anchoredPosition.y);
}

float ScrollView::ScrollOffset() const {
    return content != nullptr ? content->anchoredPosition.y : 0.0f;
}

float ScrollView::ContentHeight() const {
    return content != nullptr ? content->Size().y : 0.0f;
}

float ScrollView::ViewportHeight() const {
    return viewport->Size().y;
}

float ScrollView::MaxScrollOffset() const {
    return glm::max(ContentHeight() - ViewportHeight(), 0.0f);
}

void ScrollView::SetScrollOffset(float offset) {
    if (content == nullptr) return;
    if (std::isnan(offset)) offset = 0.0f;
    content->anchoredPosition.y = glm::clamp(offset, 0.0f, MaxScrollOffset());
}

// With 900 units of content in a 600 unit viewport the maximum is 300, so an offset of 75 gives
// 0.75. Content that fits counts as being at the top.
float ScrollView::NormalizedPosition() const {
    const float max = MaxScrollOffset();
    return max > 0.0f ? 1.0f - ScrollOffset() / max : 1.0f;
}

void ScrollView::SetNormalizedPosition(float position) {
    SetScrollOffset((1.0f - glm::clamp(position, 0.0f, 1.0f)) * MaxScrollOffset());
}

// The sign of the scale is kept and gives the direction: at -2, a finger going from y 500 to 400
// adds 50 units.
float ScrollView::UnitsPerPixelDown() const {
    const float scale = viewport->Frame().mapping.scale.y;
    return scale != 0.0f ? 1.0f / scale : 0.0f;
}

void ScrollView::BeginDrag(glm::vec2 screenPoint) {
    dragging = true;
    velocity = 0.0f;
    dragStartOffset = ScrollOffset();
    lastOffset = dragStartOffset;
    dragStartY = screenPoint.y;
}

// Works from the start of the drag, so a finger that overshoots an end must come back to where the
// limit was met before the content moves again.
void ScrollView::Drag(glm::vec2 screenPoint) {
    if (!dragging) return;
    // A finger moving up the screen pulls the content up: the offset grows.
    SetScrollOffset(dragStartOffset + (screenPoint.y - dragStartY) * UnitsPerPixelDown());
}

void ScrollView::EndDrag() {
    dragging = false;
}

void ScrollView::Wheel(float steps) {
    velocity = 0.0f;
    SetScrollOffset(ScrollOffset() - steps * scrollSensitivity);
}

void ScrollView::Update() {
    const float dt = Time::unscaledDeltaTime();
    if (dt <= 0.0f || content == nullptr) return;
    const float offset = ScrollOffset();
    if (dragging) {
        // The glide starts at the speed of the last frames of the drag.
        const float frameSpeed = (offset - lastOffset) / dt;
        // A dt of 0.02 gives a weight of 0.2, so one frame at 600 units per second lifts the
        // velocity from 0 to 120. Holding still lets it fade again.
        velocity = glm::mix(velocity, frameSpeed, glm::min(dt * 10.0f, 1.0f));
        lastOffset = offset;
        return;
    }
    if (!inertia || velocity == 0.0f) return;
    SetScrollOffset(offset + velocity * dt);
    velocity *= std::pow(glm::clamp(decelerationRate, 0.0f, 1.0f), dt);
    const float now = ScrollOffset();
    // The decay alone only approaches zero, so a glide slower than one unit per second is ended
    // here, as is one that reached either end.
    if (std::abs(velocity) < 1.0f || now <= 0.0f || now >= MaxScrollOffset()) velocity = 0.0f;
}
