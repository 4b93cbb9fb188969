/*
 * Stores local values and derives world values from them along the chain of parents. A setter
 * changes the local value and marks the subtree dirty; the matrix is rebuilt on the next read of
 * LocalToWorld. World setters first convert into the parent's space, then use the local setters.
 * Positions go through the matrices, while rotations and scales are multiplied up the chain
 * separately, so scale does not leak into directions.
 */
#include "platform/engine/transform.h"

#include "platform/engine/object.h"
#include "platform/log/log.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace {

// Rotation by angles in degrees, applied z first, then x, then y.
glm::quat FromEuler(glm::vec3 degrees) {
    // The rightmost quaternion acts first, which gives the order z, x, y.
    const glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

float Wrap360(float degrees) {
    // fmod keeps the sign, so -30 becomes 330. A tiny negative such as -0.0001 would end at
    // 359.9999 and is returned as 0 instead.
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    return wrapped >= 359.9995f ? 0.0f : wrapped;
}

// Inverse of FromEuler, angles in [0, 360). The matrix is Ry * Rx * Rz; glm indexes [column][row].
glm::vec3 ToEuler(glm::quat q) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // Rounding can push the element slightly past 1, where asin would give NaN.
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    // asin covers -90 to 90 only, so other inputs come back as an equal rotation with different
    // angles: (120, 0, 0) reads as (60, 180, 180).
    const float x = std::asin(sinX);
    float y;
    float z;
    if (std::abs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: only y + z (or y - z) is defined; put it all in y.
        y = std::atan2(-m[0][2], m[0][0]);
        // At x = 90 the matrix holds only y - z, so (90, 50, 20) comes back as (90, 30, 0), the
        // same rotation.
        z = 0.0f;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

// A zero divisor passes the component through: (4, 3, 5) by (2, 0, 1) gives (2, 3, 5). SetParent
// relies on this for parents flattened along an axis.
glm::vec3 SafeDivide(glm::vec3 a, glm::vec3 b) {
    glm::vec3 result;
    for (int i = 0; i < 3; ++i)
        result[i] = b[i] != 0.0f ? a[i] / b[i] : a[i];
    return result;
}

}  // namespace

void Transform::MarkDirty() {
    // A dirty transform's children are dirty too, so the walk stops at the first dirty one.
    if (dirty) return;
    dirty = true;
    for (Transform* child : children)
        child->MarkDirty();
}

void Transform::SetLocalPosition(glm::vec3 position) {
    localPosition = position;
    MarkDirty();
}

void Transform::SetLocalRotation(glm::quat rotation) {
    localRotation = glm::normalize(rotation);
    MarkDirty();
}

void Transform::SetLocalScale(glm::vec3 scale) {
    localScale = scale;
    MarkDirty();
}

glm::vec3 Transform::LocalEulerAngles() const {
    return ToEuler(localRotation);
}

void Transform::SetLocalEulerAngles(glm::vec3 degrees) {
    SetLocalRotation(FromEuler(degrees));
}

glm::vec3 Transform::Position() const {
    return glm::vec3(LocalToWorld()[3]);
}

void Transform::SetPosition(glm::vec3 position) {
    // Under a parent at (10, 0, 0) with scale 2, world (14, 0, 0) is stored as local (2, 0, 0).
    SetLocalPosition(parent != nullptr ? parent->InverseTransformPoint(position) : position);
}

glm::quat Transform::Rotation() const {
    return parent != nullptr ? parent->Rotation() * localRotation : localRotation;
}

void Transform::SetRotation(glm::quat rotation) {
    // Solves parent * local = rotation for local; the inverse has to stand on the left.
    SetLocalRotation(parent != nullptr ? glm::inverse(parent->Rotation()) * rotation : rotation);
}

glm::vec3 Transform::EulerAngles() const {
    return ToEuler(Rotation());
}

void Transform::SetEulerAngles(glm::vec3 degrees) {
    SetRotation(FromEuler(degrees));
}

void Transform::SetPositionAndRotation(glm::vec3 position, glm::quat rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

glm::vec3 Transform::LossyScale() const {
    return parent != nullptr ? parent->LossyScale() * localScale : localScale;
}

const glm::mat4& Transform::LocalToWorld() const {
    // Rebuilding asks the parent first, so a clean transform has clean ancestors, which MarkDirty
    // depends on to stop early. The returned reference shows later moves once they are recomputed;
    // copy it to keep a snapshot.
    if (dirty) {
        // Scale acts first, then rotation, then translation, so the position is not affected by
        // the transform's own scale.
        glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition) *
                          glm::mat4_cast(localRotation) * glm::scale(glm::mat4(1.0f), localScale);
        localToWorld = parent != nullptr ? parent->LocalToWorld() * local : local;
        dirty = false;
    }
    return localToWorld;
}

glm::mat4 Transform::WorldToLocal() const {
    return glm::inverse(LocalToWorld());
}

glm::vec3 Transform::TransformPoint(glm::vec3 localPoint) const {
    return glm::vec3(LocalToWorld() * glm::vec4(localPoint, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 worldPoint) const {
    return glm::vec3(WorldToLocal() * glm::vec4(worldPoint, 1.0f));
}

glm::vec3 Transform::TransformDirection(glm::vec3 localDirection) const {
    return Rotation() * localDirection;
}

glm::vec3 Transform::InverseTransformDirection(glm::vec3 worldDirection) const {
    return glm::inverse(Rotation()) * worldDirection;
}

glm::vec3 Transform::Forward() const {
    return Rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
}
glm::vec3 Transform::Up() const {
    return Rotation() * glm::vec3(0.0f, 1.0f, 0.0f);
}
glm::vec3 Transform::Right() const {
    return Rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
}

void Transform::Translate(glm::vec3 offset, bool relativeToWorld) {
    SetPosition(Position() + (relativeToWorld ? offset : Rotation() * offset));
}

void Transform::Rotate(glm::vec3 eulerDegrees) {
    // Multiplying on the right turns about the object's own axes; on the left it would turn about
    // the parent's.
    SetLocalRotation(localRotation * FromEuler(eulerDegrees));
}

void Transform::LookAt(glm::vec3 worldTarget, glm::vec3 worldUp) {
    const glm::vec3 direction = worldTarget - Position();
    const float length = glm::length(direction);
    // A target at the object's own position gives no direction, so the rotation stays as it is.
    if (!(length > 1e-6f)) return;
    const glm::vec3 forward = direction / length;
    glm::vec3 right = glm::cross(worldUp, forward);
    // A zero worldUp ends here too.
    if (glm::length(right) < 1e-6f) {
        // Looking along the up vector: any right angle to it will do.
        right = glm::cross(glm::abs(forward.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0),
                           forward);
    }
    right = glm::normalize(right);
    // Both inputs are unit length and perpendicular, so this needs no normalizing. The order of
    // the cross products gives +x right, +y up, +z forward.
    const glm::vec3 up = glm::cross(forward, right);
    SetRotation(glm::quat_cast(glm::mat3(right, up, forward)));
}

// Cuts the links only: local values and the cached matrix stay as they were, so SetParent marks
// the transform dirty afterwards.
void Transform::DetachFromParent() {
    if (parent == nullptr) return;
    auto& siblings = parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent) return;
    // IsChildOf counts the transform itself, so parenting it to itself is refused as well.
    if (newParent != nullptr && newParent->IsChildOf(this)) {
        Log::Error("{} cannot be parented under {}: it is below it", owner->name,
                   newParent->owner->name);
        return;
    }
    // Read before detaching, while the old parent still defines the world values.
    const glm::vec3 position = Position();
    const glm::quat rotation = Rotation();
    const glm::vec3 scale = LossyScale();
    DetachFromParent();
    parent = newParent;
    // The transform becomes the last sibling.
    if (parent != nullptr) parent->children.push_back(this);
    if (worldPositionStays) {
        localPosition = parent != nullptr ? parent->InverseTransformPoint(position) : position;
        localRotation = parent != nullptr
                            ? glm::normalize(glm::inverse(parent->Rotation()) * rotation)
                            : rotation;
        localScale = parent != nullptr ? SafeDivide(scale, parent->LossyScale()) : scale;
    }
    // The world matrix depends on the new parent even if the local values did not change. Clearing
    // the flag first keeps MarkDirty from returning early.
    dirty = false;
    MarkDirty();
    owner->RefreshActiveInHierarchy();
}

Transform* Transform::Root() {
    Transform* root = this;
    while (root->parent != nullptr)
        root = root->parent;
    return root;
}

Transform* Transform::Child(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children[static_cast<size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    // Several children may share a name: for "Panel/Title", a Panel without a Title is passed over
    // and the next Panel is tried. Only direct children are compared at each level.
    for (Transform* child : children) {
        if (child->owner->name != first) continue;
        if (slash == std::string_view::npos) return child;
        if (Transform* found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

int Transform::SiblingIndex() const {
    if (parent == nullptr) return 0;
    const auto& siblings = parent->children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (parent == nullptr) return;
    auto& siblings = parent->children;
    // Removed before clamping, so the index counts the other siblings: in A, B, C, moving A to 1
    // gives B, A, C.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    const int clamped = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + clamped, this);
}

void Transform::SetAsLastSibling() {
    // One past the last valid index; SetSiblingIndex clamps it.
    if (parent != nullptr) SetSiblingIndex(parent->ChildCount());
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->parent) {
        if (t == ancestor) return true;
    }
    return false;
}
