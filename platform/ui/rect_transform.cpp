/*
 * Turns anchors, pivots and sizes into rectangles and screen mappings, computed afresh on each
 * request. FrameOf() climbs to the root canvas, then ChildFrame() and LayOut() work back down,
 * each taking the parent's finished frame. Enabled layout groups are applied on the way, so asking
 * for a frame can rewrite the children's fields.
 */
#include "platform/ui/rect_transform.h"

#include "platform/engine/object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/layout_group.h"

#include <glm/common.hpp>

UiRect UiRect::Intersect(const UiRect& other) const {
    UiRect out{glm::max(min, other.min), glm::min(max, other.max)};
    // Ranges 0 to 10 and 20 to 30 give min 20 and max 10; raising max to 20 avoids a negative
    // size.
    out.max = glm::max(out.max, out.min);
    return out;
}

UiRect UiMapping::ToScreen(const UiRect& local) const {
    const glm::vec2 a = ToScreen(local.min);
    const glm::vec2 b = ToScreen(local.max);
    // The y scale is normally negative, which swaps the corners, so they are sorted again.
    return {glm::min(a, b), glm::max(a, b)};
}

RectTransform* RectTransform::Of(Object* object) {
    if (object == nullptr) return nullptr;
    if (auto* found = object->GetComponent<RectTransform>()) return found;
    return object->AddComponent<RectTransform>();
}

void RectTransform::SetFixed(glm::vec2 anchor, glm::vec2 size, glm::vec2 position) {
    anchorMin = anchor;
    anchorMax = anchor;
    pivot = anchor;
    sizeDelta = size;
    anchoredPosition = position;
}

void RectTransform::SetStretch(glm::vec2 insetMin, glm::vec2 insetMax) {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    pivot = glm::vec2(0.5f);
    // Insets of 20 and 0 give size -20 and offset 10; in a parent 200 wide LayOut() makes that 20
    // to 200.
    sizeDelta = -(insetMin + insetMax);
    anchoredPosition = (insetMin - insetMax) * 0.5f;
}

RectFrame RectTransform::LayOut(const RectFrame& parent) const {
    const glm::vec2 parentSize = parent.rect.Size();
    const glm::vec2 low = parent.rect.min + anchorMin * parentSize;
    const glm::vec2 high = parent.rect.min + anchorMax * parentSize;
    // A negative sizeDelta larger than the anchor box gives size zero, not an inverted rectangle.
    const glm::vec2 size = glm::max(high - low + sizeDelta, glm::vec2(0.0f));
    const glm::vec2 pivotPoint = low + (high - low) * pivot + anchoredPosition;

    RectFrame frame;
    frame.visible = parent.visible;
    frame.rect.min = pivotPoint - size * pivot;
    frame.rect.max = frame.rect.min + size;
    // The element's scale acts about its pivot, which therefore stays where the parent puts it.
    const glm::vec2 scale(transform().LocalScale());
    // Follows from scaling about the pivot. With the pivot at 100, scale 2 and an identity parent,
    // the offset is -100: 100 stays at 100 and 110 goes to 120.
    frame.mapping.offset =
        parent.mapping.offset + pivotPoint * (glm::vec2(1.0f) - scale) * parent.mapping.scale;
    frame.mapping.scale = parent.mapping.scale * scale;
    return frame;
}

RectFrame RectTransform::ChildFrame(const Object* object, const RectFrame& parent) {
    if (auto* group = object->GetComponent<LayoutGroup>(); group != nullptr && group->enabled) {
        // Must precede LayOut(), because a group with fitContent changes the sizeDelta that
        // LayOut() reads.
        group->Apply();
    }
    const auto* rt = object->GetComponent<RectTransform>();
    return rt != nullptr ? rt->LayOut(parent) : parent;
}

RectFrame RectTransform::FrameOf(const Object* object) {
    // A canvas that is not a root falls through and is laid out like an ordinary element.
    if (const auto* canvas = object->GetComponent<Canvas>();
        canvas != nullptr && canvas->IsRoot()) {
        if (auto* group = object->GetComponent<LayoutGroup>(); group != nullptr && group->enabled) {
            group->Apply();
        }
        return canvas->RootFrame();
    }
    const Transform* parent = object->transform().Parent();
    if (parent == nullptr) {
        RectFrame outside;
        outside.visible = false;
        return outside;
    }
    // The parent's frame comes first, so its group has already placed this object when its fields
    // are read.
    return ChildFrame(object, FrameOf(parent->gameObject()));
}

RectFrame RectTransform::Frame() const {
    return FrameOf(gameObject());
}

glm::vec2 RectTransform::ScreenPosition() const {
    const RectFrame frame = Frame();
    return frame.mapping.ToScreen(frame.rect.min + frame.rect.Size() * pivot);
}

void RectTransform::SetScreenPosition(glm::vec2 screenPoint) {
    const Transform* parent = transform().Parent();
    if (parent == nullptr || GetComponent<Canvas>() != nullptr) return;
    // The pivot is the fixed point of this element's own scale, so it moves with the parent's
    // mapping only.
    const RectFrame parentFrame = FrameOf(parent->gameObject());
    const glm::vec2 scale = parentFrame.mapping.scale;
    // A parent scaled to zero cannot be inverted, so the element stays put.
    if (scale.x == 0.0f || scale.y == 0.0f) return;
    // With a parent scale of (2, -2), moving 10 pixels right and 10 down adds (5, -5). An enabled
    // LayoutGroup on the parent overwrites this for active children at the next layout.
    anchoredPosition += (screenPoint - ScreenPosition()) / scale;
}

Canvas* RectTransform::GetCanvas() const {
    Canvas* found = nullptr;
    for (const Transform* t = &transform(); t != nullptr; t = t->Parent()) {
        // Keeps climbing after a match, so the topmost canvas wins over nested ones.
        if (auto* canvas = t->gameObject()->GetComponent<Canvas>()) found = canvas;
    }
    return found;
}
