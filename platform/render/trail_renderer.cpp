/*
 * Records where an object has been as a queue of timed points, oldest at the front. LateUpdate
 * drops expired points from the front and adds new ones at the back. The constructor enters the
 * trail in the current scene's list, and the destructor uses that same scene pointer to leave it.
 */
#include "platform/render/trail_renderer.h"

#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/render/render_scene.h"

#include <glm/geometric.hpp>

TrailRenderer::TrailRenderer() : scene(RenderScene::Current()) {
    if (scene != nullptr) scene->trails.push_back(this);
}

TrailRenderer::~TrailRenderer() {
    if (scene != nullptr) RenderScene::Remove(scene->trails, this);
}

float TrailRenderer::Length() const {
    if (points.empty()) return 0.0f;
    float length = 0.0f;
    for (size_t i = 1; i < points.size(); ++i) {
        length += glm::distance(points[i - 1].position, points[i].position);
    }
    // The last stretch runs to the live position: points (0,0,0) and (3,0,0) with the object at
    // (3,4,0) give 3 + 4 = 7.
    return length + glm::distance(points.back().position, transform().Position());
}

void TrailRenderer::LateUpdate() {
    const double now = Time::timeAsDouble();
    // Expiry comes before the `emitting` check, so a stopped trail still shrinks.
    while (!points.empty() && now - points.front().time > static_cast<double>(time)) {
        points.pop_front();
    }
    if (!emitting) return;
    const glm::vec3 position = transform().Position();
    if (points.empty() || glm::distance(points.back().position, position) >= minVertexDistance) {
        points.push_back({position, now});
    }
}
