/*
 * Works out where a canvas lies and how its units map to screen pixels. An overlay takes its frame
 * from the screen size and ScaleFactor, while a world-space canvas projects its object through a
 * camera on each call. Nothing computed is cached, so a changed field, window or camera shows in
 * the next call.
 */
#include "platform/ui/canvas.h"

#include "platform/engine/object.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/ui/ui_system.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <cmath>

// The system is remembered, so the destructor deregisters from the same one even if the current
// system has changed since.
Canvas::Canvas() : system(UiSystem::Current()) {
    RectTransform::Of(gameObject());
    if (system != nullptr) system->AddCanvas(this);
}

Canvas::~Canvas() {
    if (system != nullptr) system->RemoveCanvas(this);
}

float Canvas::ScaleFactor() const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize)
        return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
    // Blending logarithms multiplies the ratios instead of averaging them: a 1440x1280 screen
    // against 720x1280 gives 1 and 0, so a match of 0.5 yields 2^0.5, about 1.41.
    const float logWidth = std::log2(static_cast<float>(Screen::width()) / referenceResolution.x);
    const float logHeight = std::log2(static_cast<float>(Screen::height()) / referenceResolution.y);
    const float match = glm::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(glm::mix(logWidth, logHeight, match));
}

RectFrame Canvas::RootFrame() const {
    RectFrame frame;
    if (renderMode == CanvasRenderMode::ScreenSpaceOverlay) {
        const float scale = ScaleFactor();
        const glm::vec2 screen(static_cast<float>(Screen::width()),
                               static_cast<float>(Screen::height()));
        frame.rect = {glm::vec2(0.0f), screen / scale};
        // Canvas y grows upward and screen y downward, so the origin sits at the bottom edge and
        // the y scale is negative.
        frame.mapping = {glm::vec2(0.0f, screen.y), glm::vec2(scale, -scale)};
        return frame;
    }
    const auto* rt = GetComponent<RectTransform>();
    const glm::vec2 size =
        rt != nullptr ? glm::max(rt->sizeDelta, glm::vec2(0.0f)) : glm::vec2(0.0f);
    const glm::vec2 pivot = rt != nullptr ? rt->pivot : glm::vec2(0.5f);
    // Puts the pivot at the origin: a 200x100 canvas with pivot 0.5 spans (-100, -50) to (100,
    // 50).
    frame.rect = {-pivot * size, (glm::vec2(1.0f) - pivot) * size};

    const Camera* camera = worldCamera != nullptr ? worldCamera : Camera::Main();
    if (camera == nullptr) {
        frame.visible = false;
        return frame;
    }
    // The canvas faces the screen: its pivot follows the object, one canvas unit measures the
    // object's scale in world units across the camera's view.
    const glm::vec3 position = transform().Position();
    const glm::vec3 pivotOnScreen = camera->WorldToScreenPoint(position);
    // At or behind the near plane the projection is unusable, so the frame is marked hidden with
    // its mapping left unset.
    if (pivotOnScreen.z <= camera->nearClipPlane) {
        frame.visible = false;
        return frame;
    }
    const float unit = transform().LossyScale().x;
    const glm::vec3 unitOnScreen =
        camera->WorldToScreenPoint(position + camera->transform().Right() * unit);
    // Stepping along the camera's right axis keeps the depth, so the distance is the size of one
    // canvas unit in pixels, however the object is turned.
    const float pixels = glm::length(glm::vec2(unitOnScreen) - glm::vec2(pivotOnScreen));
    frame.mapping = {glm::vec2(pivotOnScreen), glm::vec2(pixels, -pixels)};
    return frame;
}

float Canvas::Depth() const {
    if (renderMode == CanvasRenderMode::ScreenSpaceOverlay) return 0.0f;
    const Camera* camera = worldCamera != nullptr ? worldCamera : Camera::Main();
    return camera != nullptr ? camera->WorldToScreenPoint(transform().Position()).z : 0.0f;
}

// The walk starts at the parent, so the canvas does not count itself.
bool Canvas::IsRoot() const {
    for (const Transform* t = transform().Parent(); t != nullptr; t = t->Parent()) {
        if (t->gameObject()->GetComponent<Canvas>() != nullptr) return false;
    }
    return true;
}
