// Where an interface element sits: a rectangle placed inside its parent's rectangle by anchors,
// a pivot, an offset and a size, the way every window, bar and label of the game is laid out.
// It lives on the object next to its Transform; the parent rectangle is that of the parent
// object's RectTransform (or the canvas itself for the canvas's direct children).
//
// Canvas units: reference pixels of the canvas (a 720x1280 portrait screen for the overlay), x to
// the right and y UP, as the layout data is written ("(0, -200)" is 200 units below). Screen
// points: window pixels with the origin at the top-left corner and y down (the mouse, the
// cameras and the input layer use these). The Transform's local scale (x, y) scales the element
// and its children about the pivot; its position and rotation are not used by the layout (an
// image turned about its forward axis is drawn turned about its centre).
#pragma once

#include "platform/engine/behaviour.h"

#include <glm/vec2.hpp>

class Canvas;
class Object;

/// An axis-aligned rectangle; min is the smaller corner on both axes.
struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 Size() const { return max - min; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
    /// Edges included.
    bool Contains(glm::vec2 point) const {
        return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
    }
    /// The overlap (an empty rect, min == max, when they do not meet).
    UiRect Intersect(const UiRect& other) const;
    bool IsEmpty() const { return max.x <= min.x || max.y <= min.y; }
};

/// How a rectangle's local units reach the screen: screen = offset + local * scale, per axis
/// (scale.y is negative because the screen's y points down).
struct UiMapping {
    glm::vec2 offset{0.0f};
    glm::vec2 scale{1.0f, -1.0f};

    glm::vec2 ToScreen(glm::vec2 local) const { return offset + local * scale; }
    glm::vec2 ToLocal(glm::vec2 screen) const { return (screen - offset) / scale; }
    /// The screen rectangle of a local rectangle.
    UiRect ToScreen(const UiRect& local) const;
};

/// A laid-out element: its rectangle in its own local units and the way to the screen.
struct RectFrame {
    UiRect rect;
    UiMapping mapping;
    /// False when the canvas is not on screen (a world-space canvas behind the camera).
    bool visible = true;

    UiRect ScreenRect() const { return mapping.ToScreen(rect); }
};

class RectTransform : public Component {
public:
    /// Corners of the anchor box as fractions of the parent rectangle ((0, 0) bottom-left).
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    /// The point the element is placed and scaled by, as a fraction of its own rectangle.
    glm::vec2 pivot{0.5f};
    /// Offset of the pivot from the anchor point, in canvas units.
    glm::vec2 anchoredPosition{0.0f};
    /// Size in canvas units beyond the anchor box's (the whole size when both anchors meet).
    glm::vec2 sizeDelta{100.0f, 100.0f};

    /// The object's RectTransform, added when it has none.
    static RectTransform* Of(Object* object);

    /// Anchors and pivot at one point of the parent, a fixed size at `position` from it.
    void SetFixed(glm::vec2 anchor, glm::vec2 size, glm::vec2 position = glm::vec2(0.0f));
    /// Fills the parent, inset by `insetMin` (left, bottom) and `insetMax` (right, top).
    void SetStretch(glm::vec2 insetMin = glm::vec2(0.0f), glm::vec2 insetMax = glm::vec2(0.0f));

    /// The rectangle laid out now, in canvas units before the scale of this element and its
    /// ancestors (the coordinates its parent's rectangle is in).
    UiRect LocalRect() const { return Frame().rect; }
    /// The laid-out size in canvas units (before scale).
    glm::vec2 Size() const { return LocalRect().Size(); }
    /// The rectangle on the screen, in pixels (top-left origin).
    UiRect ScreenRect() const { return Frame().ScreenRect(); }
    /// The pivot on the screen, in pixels (top-left origin).
    glm::vec2 ScreenPosition() const;
    /// Moves the element (through anchoredPosition) so that its pivot lands on a screen point.
    void SetScreenPosition(glm::vec2 screenPoint);
    /// The canvas this element is drawn by (nullptr when it is under none).
    Canvas* GetCanvas() const;

    /// The full layout of this element, computed now from its canvas down.
    RectFrame Frame() const;
    /// Lays out this element inside its parent's frame with its fields.
    RectFrame LayOut(const RectFrame& parent) const;

    /// The frame an object's children are laid out in: its layout group applied, then its
    /// RectTransform laid out in `parent` (an object without one passes `parent` on).
    static RectFrame ChildFrame(const Object* object, const RectFrame& parent);
    /// The frame of any object, from its root canvas down (not visible when under no canvas).
    static RectFrame FrameOf(const Object* object);
};
