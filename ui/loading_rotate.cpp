/*
 * Turns the object by rotSpeed times the frame's time, about its own z axis because the turn is
 * multiplied on the right.
 */
#include "ui/loading_rotate.h"

#include "platform/engine/time.h"
#include "platform/engine/transform.h"

#include <glm/gtc/quaternion.hpp>

void LoadingRotate::Update() {
    Transform& t = transform();
    const float degrees = rotSpeed * Time::deltaTime();
    t.SetLocalRotation(t.LocalRotation() *
                       glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f)));
}
