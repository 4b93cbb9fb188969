// The running world's 3D physics, as game code asks it things: rays and sphere sweeps against the
// colliders of chosen layers, overlap tests, gravity and the collision matrix of layers. Bodies
// are Rigidbody components and shapes are Collider components; the world steps every fixed step
// (1/50 s, after FixedUpdate) and then reports contacts to the behaviours of the objects involved.
// Units: metres, seconds, kilograms.
#pragma once

#include "platform/physics/layer_mask.h"

#include <glm/vec3.hpp>

#include <array>
#include <limits>

class Collider;
class Object;
class Rigidbody;
class Transform;

/// How AddForce and AddTorque apply their vector: Force (newtons, over the next step),
/// Acceleration (m/s², over the next step, mass ignored), Impulse (N·s, at once) or
/// VelocityChange (m/s, at once, mass ignored).
enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

/// One hit of a ray or a sweep.
struct RaycastHit {
    /// World point of the hit. For a sweep that starts inside a collider: the collider's point
    /// nearest the sweep's start.
    glm::vec3 point{0.0f};
    /// Surface normal at the hit (world). For a sweep that starts inside: against the sweep.
    glm::vec3 normal{0.0f};
    /// Metres along the direction from the origin (0 when the sweep starts inside).
    float distance = 0.0f;
    Collider* collider = nullptr;

    /// The body the hit collider belongs to, or nullptr for a static collider.
    Rigidbody* rigidbody() const;
    Transform* transform() const;
};

/// One point of a contact between two colliders.
struct ContactPoint {
    glm::vec3 point{0.0f};
    /// Points from the other collider towards this one.
    glm::vec3 normal{0.0f};
    /// Negative while the two overlap (metres).
    float separation = 0.0f;
};

/// A contact as one side sees it: `collider` and `rigidbody` are the other side's. The data is
/// transient: copy what you need, do not keep a reference.
class Collision {
public:
    Collider* collider = nullptr;
    /// The other side's body, or nullptr when it is static.
    Rigidbody* rigidbody = nullptr;
    /// Velocity of the other side relative to this one (m/s).
    glm::vec3 relativeVelocity{0.0f};
    int contactCount = 0;
    std::array<ContactPoint, 4> contacts{};

    Object* gameObject() const;
    Transform* transform() const;
};

class Physics {
public:
    static constexpr int kAllLayers = -1;
    /// Every layer but "Ignore Raycast" (layer 2).
    static constexpr int kDefaultRaycastLayers = ~(1 << 2);
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    /// The nearest collider on a layer of `layerMask` that the ray meets within `maxDistance`
    /// metres. The direction need not be unit length; a zero direction hits nothing.
    static bool Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit,
                        float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers);
    /// Sweeps a sphere of `radius` from `origin` along `direction` for `maxDistance` metres and
    /// writes the colliders it touches into `results`, nearest first (those the sphere already
    /// overlaps at the start come first, at distance 0). Writes at most `capacity` hits,
    /// allocates nothing, and returns the number written.
    static int SphereCastNonAlloc(glm::vec3 origin, float radius, glm::vec3 direction,
                                  RaycastHit* results, int capacity, float maxDistance = kInfinity,
                                  int layerMask = kDefaultRaycastLayers);
    /// The colliders that overlap the sphere, at most `capacity` of them; returns the count.
    static int OverlapSphereNonAlloc(glm::vec3 position, float radius, Collider** results,
                                     int capacity, int layerMask = kAllLayers);

    /// Gravity of the running world (m/s²; default (0, -9.81, 0)).
    static glm::vec3 gravity();
    static void SetGravity(glm::vec3 gravity);
    /// Switches contacts between two layers off (or on again) in the running world.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    /// Whether rays, sweeps and overlaps report trigger colliders (default true).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    /// How deep (metres, 0 or more) the most overlapping pair of solid colliders on layers of
    /// `layerMask` sink into each other, by the contacts of the last step.
    static float DeepestOverlap(int layerMask = kAllLayers);
};
