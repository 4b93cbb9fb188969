// The interface of the running world: its canvases, laid out on demand, the pointer hit test
// the input layer asks ("is this finger over the interface?"), the dispatch of finger presses,
// drags and releases to buttons, sliders and scroll views, and the drawing of every canvas with
// Dear ImGui in window mode. Layout, hits and dispatch work the same headless.
//
// Draw order: world-space canvases first (farthest first), then overlay canvases by ascending
// sortingOrder; within a canvas parents before children, siblings in order. Hits go the other
// way: the last drawn graphic under the point wins.
#pragma once

#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"

#include <glm/vec2.hpp>

#include <map>
#include <vector>

class Canvas;
class Component;
class Graphic;
class Object;
class ScrollView;
class Selectable;

/// One graphic laid out for drawing or hitting, with what its canvas and groups make of it.
struct UiDrawItem {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    RectFrame frame;
    /// Its rectangle on the screen, in pixels.
    UiRect screenRect;
    /// The masks' clip on the screen (when clipped).
    UiRect clip;
    bool clipped = false;
    /// Opacity of the canvas groups above it.
    float alpha = 1.0f;
    bool blocksRaycasts = true;
};

class UiSystem {
public:
    UiSystem();
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    /// The running world's interface (created on first use), or nullptr when no world runs.
    static UiSystem* Current();

    /// The topmost graphic under a screen point (pixels, top-left origin) that catches the
    /// pointer: a raycast target, enabled, on an active object, under groups that block
    /// raycasts, inside its masks. nullptr when the point is over none.
    static Graphic* HitTest(glm::vec2 screenPoint);
    /// Whether a finger at this point is over the interface (the input layer's flag).
    static bool IsPointerOverUi(glm::vec2 screenPoint);

    /// A finger (or the mouse, id 0) went down: presses the control under it.
    static void PointerDown(int pointerId, glm::vec2 screenPoint);
    /// The finger moved: drags a slider it pressed, or scrolls once it has moved past
    /// kDragThreshold (cancelling the press of the button it started on).
    static void PointerMove(int pointerId, glm::vec2 screenPoint);
    /// The finger went up: a button it pressed and is still over is clicked.
    static void PointerUp(int pointerId, glm::vec2 screenPoint);
    /// A mouse wheel turned over a point: the scroll view under it scrolls (positive: up).
    static void Wheel(glm::vec2 screenPoint, float steps);
    /// Pixels a finger moves before a press becomes a drag.
    static constexpr float kDragThreshold = 10.0f;

    /// Draws every canvas into ImGui's background draw list. Call between ImGui::NewFrame and
    /// ImGui::Render (the window's overlay draw does).
    static void Draw();

    /// Lays out every canvas now and lists its graphics in draw order. The list is rebuilt by
    /// the next call.
    const std::vector<UiDrawItem>& Collect();

    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);
    /// Drops every reference to a control that is going away.
    void Forget(const Component* control);

private:
    struct Pointer {
        glm::vec2 down{0.0f};
        Selectable* pressed = nullptr;
        ScrollView* scroll = nullptr;
        bool scrolling = false;
    };

    const UiDrawItem* Hit(glm::vec2 screenPoint);
    /// Lists the graphics of `object` (laid out as `frame`) and of its children.
    void CollectBranch(const Object* object, const RectFrame& frame, CanvasGroup::Effect above,
                       const UiRect* clip, Canvas* canvas);
    void Down(int pointerId, glm::vec2 screenPoint);
    void Move(int pointerId, glm::vec2 screenPoint);
    void Up(int pointerId, glm::vec2 screenPoint);

    std::vector<Canvas*> canvases;
    std::vector<Canvas*> ordered;
    std::vector<UiDrawItem> items;
    std::map<int, Pointer> pointers;
    int overlayDraw = 0;
};
