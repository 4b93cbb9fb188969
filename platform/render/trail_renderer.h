// A ribbon that follows its object: the streak behind a looted coin. It records the object's
// positions every frame (in a headless run too) and forgets those older than `time`; in window
// mode it is drawn as a strip facing the camera, `startWidth` wide at the object and `endWidth`
// at the tail, coloured along `colorGradient` (0 at the object, 1 at the tail).
#pragma once

#include "platform/engine/behaviour.h"
#include "platform/render/gradient.h"

#include <glm/vec3.hpp>

#include <deque>

class RenderScene;

class TrailRenderer : public Behaviour {
public:
    TrailRenderer();
    ~TrailRenderer() override;

    /// Seconds a recorded point lasts.
    float time = 0.3f;
    /// World units.
    float startWidth = 0.15f;
    float endWidth = 0.0f;
    Gradient colorGradient = Gradient::Linear({1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 0.0f});
    /// World units the object must move before a new point is recorded.
    float minVertexDistance = 0.05f;
    /// While false no new points are recorded; the old ones still fade out.
    bool emitting = true;

    /// Forgets every point.
    void Clear() { points.clear(); }
    /// Recorded points, oldest first (the object's current position is not among them).
    int positionCount() const { return static_cast<int>(points.size()); }
    glm::vec3 GetPosition(int index) const { return points[static_cast<size_t>(index)].position; }
    /// Length in world units from the oldest point to the object.
    float Length() const;

    struct Point {
        glm::vec3 position;
        /// Game time it was recorded at (seconds).
        double time;
    };
    const std::deque<Point>& Points() const { return points; }

    void OnEnable() override { Clear(); }
    void LateUpdate() override;

private:
    RenderScene* scene;
    std::deque<Point> points;
};
