/*
 * Registers each camera with the render scene that is current at its construction and converts
 * points between world, viewport and screen. The way out goes through the view and projection
 * matrices; the way back is solved directly from the field of view or orthographic size, so both
 * paths must keep the same aspect, y flip and depth sign. Screen conversions only scale viewport
 * ones by the pixel size, and rays are built from two converted points.
 */
#include "platform/render/camera.h"

#include "platform/engine/object.h"
#include "platform/log/log.h"
#include "platform/render/render_scene.h"
#include "platform/render/screen.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace {

// Eye space looks along -z; the engine's cameras look along +z. This flips the one into the
// other (and mirrors, which the draw pass undoes by taking clockwise faces as front faces).
const glm::mat4 kFlipZ = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));

}  // namespace

Camera::Camera() : scene(RenderScene::Current()) {
    if (scene != nullptr) scene->cameras.push_back(this);
}

Camera::~Camera() {
    // Uses the scene stored at construction, not the current one, so the camera leaves the list it
    // joined; that scene has to outlive it.
    if (scene != nullptr) RenderScene::Remove(scene->cameras, this);
}

Camera* Camera::Main() {
    RenderScene* current = RenderScene::Current();
    if (current == nullptr) return nullptr;
    Camera* fallback = nullptr;
    for (Camera* camera : current->cameras) {
        if (!camera->IsActiveAndEnabled()) continue;
        if (camera->gameObject()->CompareTag("MainCamera")) return camera;
        if (fallback == nullptr) fallback = camera;
    }
    return fallback;
}

void Camera::AllCameras(std::vector<Camera*>& out) {
    out.clear();
    RenderScene* current = RenderScene::Current();
    if (current == nullptr) return;
    for (Camera* camera : current->cameras) {
        if (camera->IsActiveAndEnabled()) out.push_back(camera);
    }
    // Stability matters: cameras of equal depth keep their order in the scene's list.
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
}

float Camera::aspect() const {
    return aspectOverride.value_or(Screen::aspect());
}

void Camera::SetAspect(float value) {
    // Written as a negated comparison so that NaN is refused along with zero and negatives; a
    // refused value leaves the earlier aspect in force.
    if (!(value > 0.0f) || !std::isfinite(value)) {
        Log::Error("Camera aspect {} refused", value);
        return;
    }
    aspectOverride = value;
}

int Camera::pixelWidth() const {
    return Screen::width();
}

int Camera::pixelHeight() const {
    return Screen::height();
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    const glm::mat4 cameraToWorld =
        glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    // The transform's scale is left out, so scaling the object does not distort the view. A point
    // 5 units ahead has z = 5 before the flip and -5 in eye space.
    return kFlipZ * glm::inverse(cameraToWorld);
}

glm::mat4 Camera::ProjectionMatrix() const {
    const float near = std::max(nearClipPlane, 1e-4f);
    // Keeps the depth range from collapsing to zero, which the projection divides by.
    const float far = std::max(farClipPlane, near + 1e-3f);
    if (orthographic) {
        const float h = orthographicSize;
        const float w = h * aspect();
        return glm::ortho(-w, w, -h, h, near, far);
    }
    return glm::perspective(glm::radians(fieldOfView), aspect(), near, far);
}

glm::vec3 Camera::WorldToViewportPoint(glm::vec3 worldPoint) const {
    const glm::vec4 eye = ViewMatrix() * glm::vec4(worldPoint, 1.0f);
    glm::vec4 clip = ProjectionMatrix() * eye;
    // A point on the camera's own plane has no projection; keep the division finite.
    if (std::abs(clip.w) < 1e-7f) clip.w = clip.w < 0.0f ? -1e-7f : 1e-7f;
    const float ndcX = clip.x / clip.w;
    const float ndcY = clip.y / clip.w;
    // Maps -1 … 1 to 0 … 1 with y turned over: ndcY = 1, the top edge, gives 0. Eye z is negative
    // in front, hence the sign change.
    return {ndcX * 0.5f + 0.5f, 0.5f - ndcY * 0.5f, -eye.z};
}

glm::vec3 Camera::ViewportToWorldPoint(glm::vec3 viewportPoint) const {
    const float ndcX = viewportPoint.x * 2.0f - 1.0f;
    const float ndcY = 1.0f - viewportPoint.y * 2.0f;
    const float depth = viewportPoint.z;
    glm::vec3 eye;
    if (orthographic) {
        eye = {ndcX * orthographicSize * aspect(), ndcY * orthographicSize, -depth};
    } else {
        const float halfHeight = std::tan(glm::radians(fieldOfView) * 0.5f);
        // Builds the point at depth 1, then scales it. With a 60 degree field, halfHeight is about
        // 0.577, so the top edge at depth 10 lies about 5.77 units up.
        eye = glm::vec3(ndcX * halfHeight * aspect(), ndcY * halfHeight, -1.0f) * depth;
    }
    return glm::vec3(glm::inverse(ViewMatrix()) * glm::vec4(eye, 1.0f));
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 worldPoint) const {
    const glm::vec3 viewport = WorldToViewportPoint(worldPoint);
    return {viewport.x * static_cast<float>(pixelWidth()),
            viewport.y * static_cast<float>(pixelHeight()), viewport.z};
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screenPoint) const {
    return ViewportToWorldPoint({screenPoint.x / static_cast<float>(pixelWidth()),
                                 screenPoint.y / static_cast<float>(pixelHeight()), screenPoint.z});
}

Ray Camera::ScreenPointToRay(glm::vec2 screenPoint) const {
    const float near = std::max(nearClipPlane, 1e-4f);
    const glm::vec3 start = ScreenToWorldPoint({screenPoint, near});
    // A second point one unit deeper gives the direction for both projections: spreading rays in
    // perspective, parallel ones in orthographic.
    const glm::vec3 further = ScreenToWorldPoint({screenPoint, near + 1.0f});
    return {start, glm::normalize(further - start)};
}
