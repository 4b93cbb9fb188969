// The root of a piece of interface: everything below a Canvas is laid out inside its rectangle
// and drawn by it. An overlay canvas covers the screen and scales a reference resolution (the
// game's 720x1280 portrait layout) to the window; a world-space canvas sits on a 3D object (a
// label over the button, a floating text) and its rectangle follows that object through the
// camera, facing the screen.
#pragma once

#include "platform/engine/behaviour.h"
#include "platform/ui/rect_transform.h"

#include <glm/vec2.hpp>

class Camera;
class UiSystem;

enum class CanvasRenderMode {
    /// Over the whole screen, in canvas units of the reference resolution.
    ScreenSpaceOverlay,
    /// On its object in the 3D world: the RectTransform's sizeDelta is the canvas size and the
    /// object's lossy scale turns canvas units into world units.
    WorldSpace,
};

enum class CanvasScaleMode {
    /// One canvas unit is `scaleFactor` screen pixels.
    ConstantPixelSize,
    /// The reference resolution is fitted to the screen, blending width and height by
    /// matchWidthOrHeight.
    ScaleWithScreenSize,
};

class Canvas : public Component {
public:
    Canvas();
    ~Canvas() override;

    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution{720.0f, 1280.0f};
    /// 0 fits the width, 1 the height; between, a blend of the two (logarithmic, so a screen
    /// twice as wide and half as tall keeps the scale at 0.5).
    float matchWidthOrHeight = 0.5f;
    /// Pixels per canvas unit in ConstantPixelSize mode.
    float scaleFactor = 1.0f;
    /// Overlay canvases are drawn in ascending order (ties: creation order) and hit from the
    /// highest down. World-space canvases are drawn first, farthest first.
    int sortingOrder = 0;
    /// The camera a world-space canvas is seen through (nullptr: Camera::Main()).
    Camera* worldCamera = nullptr;

    /// Screen pixels per canvas unit of an overlay canvas now.
    float ScaleFactor() const;
    /// The laid-out frame of the canvas itself (its rectangle and the way to the screen).
    RectFrame RootFrame() const;
    /// Depth of a world-space canvas in front of its camera (0 for an overlay).
    float Depth() const;
    /// A Canvas with no Canvas above it; nested canvases only group their children.
    bool IsRoot() const;

private:
    UiSystem* system;
};
