// The eye of a scene: a perspective (or orthographic) view from its object's transform, looking
// along the transform's forward (+z) with its up (+y). It draws the scene in window mode and, in
// every mode, converts between the world and the screen for input rays and world-space labels.
//
// Screen points are in pixels of the Screen with the origin at the TOP-LEFT corner and y growing
// downwards (as SDL's mouse, the interface layout and ImGui measure them). A screen point's z is
// a depth: world units in front of the camera, along its forward.
#pragma once

#include "platform/engine/behaviour.h"
#include "platform/render/ray.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <optional>
#include <vector>

class RenderScene;

/// What a camera draws behind the scene before drawing it.
enum class CameraClearFlags {
    Skybox,      ///< the sky gradient of RenderSettings
    SolidColor,  ///< backgroundColor
    Depth,       ///< nothing: draws over the cameras before it
};

class Camera : public Component {
public:
    Camera();
    ~Camera() override;

    /// Vertical field of view in degrees (perspective).
    float fieldOfView = 60.0f;
    /// Distances in world units from the camera to what it draws.
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    /// Half the view's height in world units (orthographic).
    float orthographicSize = 5.0f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    glm::vec4 backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    /// Cameras draw in ascending depth (equal depths: creation order).
    float depth = 0.0f;
    /// Layers this camera draws (bit i: layer i).
    int cullingMask = -1;

    /// The first enabled camera on an active object tagged "MainCamera"; else the first enabled
    /// camera on an active object; nullptr when there is none.
    static Camera* Main();
    /// Every enabled camera on an active object, sorted by depth.
    static void AllCameras(std::vector<Camera*>& out);

    /// Width / height: the Screen's unless set.
    float aspect() const;
    void SetAspect(float aspect);
    /// Back to the Screen's aspect.
    void ResetAspect() { aspectOverride.reset(); }
    int pixelWidth() const;
    int pixelHeight() const;

    /// World to eye space (OpenGL's: x right, y up, looking along -z).
    glm::mat4 ViewMatrix() const;
    /// Eye space to clip space (OpenGL's, depth -1 … 1).
    glm::mat4 ProjectionMatrix() const;

    /// The screen point of a world point: x, y in pixels (top-left origin), z its depth in front
    /// of the camera (negative behind it, where x and y mean nothing).
    glm::vec3 WorldToScreenPoint(glm::vec3 worldPoint) const;
    /// The world point at screen pixel (x, y) and depth z in front of the camera.
    glm::vec3 ScreenToWorldPoint(glm::vec3 screenPoint) const;
    /// The ray from the near plane through the screen pixel (x, y) (top-left origin), away from
    /// the camera; unit direction.
    Ray ScreenPointToRay(glm::vec2 screenPoint) const;
    /// Viewport points are screen points divided by the screen's size: (0, 0) top-left,
    /// (1, 1) bottom-right, z a depth as above.
    glm::vec3 ViewportToWorldPoint(glm::vec3 viewportPoint) const;
    glm::vec3 WorldToViewportPoint(glm::vec3 worldPoint) const;

private:
    RenderScene* scene;
    std::optional<float> aspectOverride;
};
