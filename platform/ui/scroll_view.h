// A vertical list taller than its window: the upgrades, missions and achievements lists. The
// content (usually a fitting LayoutGroup) slides up and down inside the viewport, which clips
// it; a finger drags it and, let go, it glides to a stop. A press that turns into a drag is
// taken from the button it started on, so dragging over rows scrolls without clicking them.
#pragma once

#include "platform/engine/behaviour.h"

#include <glm/vec2.hpp>

class RectTransform;
class UiSystem;

class ScrollView : public Behaviour {
public:
    ScrollView();
    ~ScrollView() override;

    /// Keeps gliding after a drag.
    bool inertia = true;
    /// The fraction of the glide's speed left after one second.
    float decelerationRate = 0.135f;
    /// Canvas units a wheel step scrolls.
    float scrollSensitivity = 40.0f;

    /// The clipping window (defaults to the scroll view's own rectangle); it gets a RectMask.
    void SetViewport(RectTransform* viewport);
    RectTransform* Viewport() const;
    /// The sliding content; its anchors and pivot are set to the viewport's top edge.
    void SetContent(RectTransform* content);
    RectTransform* Content() const { return content; }

    /// How far the content is scrolled up, in canvas units (0 shows its top).
    float ScrollOffset() const;
    /// Scrolls, clamped to 0 … MaxScrollOffset().
    void SetScrollOffset(float offset);
    /// Content height beyond the viewport's, in canvas units (0 when it fits).
    float MaxScrollOffset() const;
    float ContentHeight() const;
    float ViewportHeight() const;
    /// 1 at the top, 0 at the bottom.
    float NormalizedPosition() const;
    void SetNormalizedPosition(float position);
    /// Canvas units per second the content is gliding up (negative: down).
    float Velocity() const { return velocity; }
    void StopMovement() { velocity = 0.0f; }

    /// A finger started dragging the content at a screen point.
    void BeginDrag(glm::vec2 screenPoint);
    void Drag(glm::vec2 screenPoint);
    void EndDrag();
    bool IsDragging() const { return dragging; }
    /// Mouse wheel: positive steps scroll towards the top.
    void Wheel(float steps);

    void Update() override;

private:
    /// Canvas units per screen pixel downwards, measured on the viewport.
    float UnitsPerPixelDown() const;

    UiSystem* system;
    RectTransform* viewport = nullptr;
    RectTransform* content = nullptr;
    bool dragging = false;
    float dragStartOffset = 0.0f;
    float dragStartY = 0.0f;
    float lastOffset = 0.0f;
    float velocity = 0.0f;
};
