// The Bullet side of the 3D physics.
//
// Index of this file:
// [SECTION] Conversions
// [SECTION] Records: the Bullet side of each component
// [SECTION] Shapes
// [SECTION] Filtering: which pairs of objects may touch
// [SECTION] The scene's state
// [SECTION] Scene life
// [SECTION] Membership: queue, flush, attach, detach
// [SECTION] Bodies: building, settings, forces
// [SECTION] The fixed step: transform moves, simulation, contacts
// [SECTION] Queries
//
// Every live Rigidbody is one btRigidBody whose pose is its object's pose; its solid colliders
// are its shape (the collider's own shape when it is alone on the body's object with no offset,
// else a compound). Static colliders and all triggers are plain collision objects of their own;
// a trigger below a body follows its Transform. Bullet's user fields carry: user index = kind of
// record, user index 2 = the filter flags, user pointer = the record. A body asleep is at rest:
// massless and static to Bullet until it is woken (see RestBody). Two sleeping objects keep no
// pair in the broadphase's pair cache (see DropSleepingPairs), so a heap at rest costs nothing
// per pair; a body's pairs with its sleeping neighbours are made again when it wakes (Rejoin).

#include "platform/physics/physics_scene.h"

#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/log/log.h"
#include "platform/physics/coin_contact.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_listener.h"
#include "platform/physics/rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

//-------------------------------------------------------------------------------------------------
// [SECTION] Conversions
//-------------------------------------------------------------------------------------------------

namespace {

btVector3 ToBt(glm::vec3 v) {
    return {v.x, v.y, v.z};
}
glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(glm::quat q) {
    return {q.x, q.y, q.z, q.w};
}
glm::quat ToGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

btTransform PoseOf(const Transform& t) {
    return btTransform(ToBt(t.Rotation()), ToBt(t.Position()));
}

bool SameScale(glm::vec3 a, glm::vec3 b) {
    const glm::vec3 d = glm::abs(a - b);
    const glm::vec3 m = glm::max(glm::abs(a), glm::abs(b));
    return d.x <= 1e-4f * m.x + 1e-7f && d.y <= 1e-4f * m.y + 1e-7f && d.z <= 1e-4f * m.z + 1e-7f;
}

bool Finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

uint32_t Bit(int layer) {
    return (layer >= 0 && layer < 32) ? (1u << layer) : 0u;
}

// One Bullet step is this long; drag is converted to Bullet's damping with it.
constexpr float kNominalStep = 1.0f / 50.0f;
// Rays and sweeps of unlimited length stop this far away (metres).
constexpr float kFarQueryDistance = 10000.0f;
// Bodies slower than this (m/s, rad/s) for kDeactivationSeconds come to rest. A coin rocking on
// a heap stays below both; a coin that still slides, rolls or topples does not.
constexpr float kSleepLinear = 0.3f;
constexpr float kSleepAngular = 2.0f;
constexpr float kDeactivationSeconds = 0.3f;
// A body that stays this close to one pose (metres, radians) for kStuckSeconds is still too,
// however fast it shakes: a coin wedged between the table and a wall jitters in place for good.
constexpr float kStuckDrift = 0.01f;
constexpr float kStuckTurn = 0.05f;
constexpr float kStuckSeconds = 0.5f;
// A body at rest wakes when something strikes it faster than this (m/s, at the contact).
constexpr float kWakeSpeed = 1.0f;

enum RecordKind { kKindBody = 1, kKindCollider = 2 };
enum FilterFlags { kFlagDynamic = 1, kFlagBodyPart = 2, kFlagTrigger = 4 };

}  // namespace

//-------------------------------------------------------------------------------------------------
// [SECTION] Records: the Bullet side of each component
//-------------------------------------------------------------------------------------------------

struct PhysicsBody;

// What the sphere queries need to test a collider without asking GJK.
struct QueryShape {
    Collider::Kind kind = Collider::Kind::Box;
    btVector3 half{0, 0, 0};
    float radius = 0.0f;
    /// Capsule: half length of its core segment. Cylinder: half its height.
    float halfHeight = 0.0f;
    int axis = 1;
};

// One Collider known to the scene. Kept while the collider is disabled, so that taking a coin
// from the pool again reuses its shape.
struct ColliderProxy {
    Collider* collider = nullptr;
    /// In the world (as a body's part or as an object of its own).
    bool live = false;
    /// The body it is part of (a solid in its shape, or a trigger following it).
    PhysicsBody* owner = nullptr;
    std::shared_ptr<btCollisionShape> shape;
    QueryShape query;
    /// Static colliders and triggers: their own object.
    std::unique_ptr<btCollisionObject> object;
    /// The shape's frame in its object's frame (the scaled centre).
    btTransform offset = btTransform::getIdentity();
    glm::vec3 builtScale{0.0f};
    bool shapeDirty = true;
    /// Its object's LocalToWorld when last synced (own objects only).
    glm::mat4 syncedMatrix{0.0f};
    /// The object's layer when it was filed into the broadphase.
    int layer = 0;
    bool trigger = false;
    /// Index in the scene's own-object list (own objects only).
    int ownIndex = -1;
    /// Marks colliders already reported by the overlap half of a sweep.
    int queryStamp = 0;
    /// Steps a trigger stays awake after it appeared or moved (checked against sleeping bodies).
    int awakeSteps = 0;
};

struct BodyMotion final : btMotionState {
    PhysicsBody* owner = nullptr;
    void getWorldTransform(btTransform& out) const override;
    void setWorldTransform(const btTransform& pose) override;
};

struct PhysicsBody {
    Rigidbody* rigidbody = nullptr;
    bool live = false;
    BodyMotion motion;
    /// The shape when the body is not a lone collider: compound of its solids (maybe empty).
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderProxy*> solids;
    std::vector<ColliderProxy*> triggers;
    /// The body uses solids[0]'s shape as its own.
    bool direct = false;
    /// The mode the Bullet body is in.
    bool kinematic = false;
    bool dirty = false;
    glm::mat4 syncedMatrix{0.0f};
    glm::vec3 syncedScale{1.0f};
    int index = -1;
    /// At rest: massless and static to Bullet until woken (see RestBody).
    bool resting = false;
    /// Slow for kDeactivationSeconds, or stuck in place for kStuckSeconds.
    bool still = false;
    /// It touched a body that is not still this step, so it may not come to rest yet.
    bool held = false;
    /// Woken this step in the narrow phase, after some of its pairs were passed over.
    bool struck = false;
    /// Its inertia while it has its mass.
    btVector3 inertia{0, 0, 0};
    /// The pose it has kept near for `anchoredSeconds`.
    btTransform anchor = btTransform::getIdentity();
    float anchoredSeconds = 0.0f;
    /// The scene's list of objects woken from sleep whose pairs with sleeping neighbours are
    /// still to be made (see PhysicsScene::Impl::Rejoin).
    std::vector<btCollisionObject*>* rejoin = nullptr;
};

void BodyMotion::getWorldTransform(btTransform& out) const {
    out = PoseOf(owner->rigidbody->transform());
}

void BodyMotion::setWorldTransform(const btTransform& pose) {
    PhysicsBody& b = *owner;
    // Bullet lets bodies spin far faster than looks right; clamp as the game expects.
    const float maxSpin = b.rigidbody->maxAngularVelocity();
    const btVector3 spin = b.body->getAngularVelocity();
    const float length = spin.length();
    if (length > maxSpin && length > 0.0f) b.body->setAngularVelocity(spin * (maxSpin / length));
    Transform& t = b.rigidbody->transform();
    t.SetPositionAndRotation(ToGlm(pose.getOrigin()), ToGlm(pose.getRotation()));
    b.syncedMatrix = t.LocalToWorld();
}

namespace {

// Bullet sleeps and wakes whole islands of touching bodies: a heap of coins sleeps only when
// every coin of it is still at the same time, and wakes whole when one coin lands on it. Here a
// body comes to rest on its own, once it and every moving body touching it have been still for
// kDeactivationSeconds. It keeps its pose and contacts but gives up its mass, so the solver and
// the islands take it for scenery: bodies landing on it stop as on the table, and the heap
// under it costs nothing. It wakes when struck faster than kWakeSpeed, touched by a moving
// kinematic body, moved, pushed, or when scenery around it changes.
void RestBody(PhysicsBody& body) {
    btRigidBody& b = *body.body;
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
    if (!body.resting) {
        body.resting = true;
        // No mass also makes it a static object.
        b.setMassProps(0.0f, btVector3(0, 0, 0));
        b.updateInertiaTensor();
    }
    b.setActivationState(ISLAND_SLEEPING);
}

/// `inStep`: woken inside Bullet's step, after its gravity pass, so gravity is added here.
void WakeBody(PhysicsBody& body, bool inStep = false) {
    btRigidBody& b = *body.body;
    if (body.resting) {
        body.resting = false;
        b.setMassProps(body.rigidbody->mass(), body.inertia);
        b.updateInertiaTensor();
        if (inStep && (b.getFlags() & BT_DISABLE_WORLD_GRAVITY) == 0) b.applyGravity();
    }
    if (!b.isActive() && body.rejoin != nullptr && b.getBroadphaseHandle() != nullptr) {
        body.rejoin->push_back(&b);
    }
    b.activate(true);
    body.still = false;
    body.anchor = b.getWorldTransform();
    body.anchoredSeconds = 0.0f;
}

PhysicsBody* BodyOf(const btCollisionObject* object) {
    if (object->getUserIndex() != kKindBody) return nullptr;
    return static_cast<PhysicsBody*>(object->getUserPointer());
}

ColliderProxy* ProxyOf(const btCollisionObject* object) {
    if (object->getUserIndex() != kKindCollider) return nullptr;
    return static_cast<ColliderProxy*>(object->getUserPointer());
}

// The collider of a collision object that a contact or a hit names with a compound child index.
ColliderProxy* ProxyAt(const btCollisionObject* object, int childIndex) {
    if (ColliderProxy* proxy = ProxyOf(object)) return proxy;
    PhysicsBody* body = BodyOf(object);
    if (body == nullptr || body->solids.empty()) return nullptr;
    if (body->direct) return body->solids[0];
    if (childIndex < 0 || childIndex >= static_cast<int>(body->solids.size())) return nullptr;
    return body->solids[childIndex];
}

// The body a collision object belongs to: the body itself or the body a trigger follows.
const PhysicsBody* OwnerOf(const btCollisionObject* object) {
    if (const PhysicsBody* body = BodyOf(object)) return body;
    if (const ColliderProxy* proxy = ProxyOf(object)) return proxy->owner;
    return nullptr;
}

}  // namespace

//-------------------------------------------------------------------------------------------------
// [SECTION] Shapes
//-------------------------------------------------------------------------------------------------

namespace {

float Largest(float a, float b) {
    return std::max(std::abs(a), std::abs(b));
}

// Sides of the prism that stands in for a cylinder against scenery. Bullet's own cylinder loses
// deep contacts with a box (a coin pushed into the table by the coins landing on it fell
// through); a prism collides through separating axes, which holds thin coins on thin tables.
constexpr int kCylinderSides = 8;

// Every built shape of a given kind and size is shared: all coins of a size use one.
struct ShapeKey {
    int kind;
    int axis;
    std::array<float, 3> dims;
    bool operator<(const ShapeKey& o) const {
        return std::tie(kind, axis, dims) < std::tie(o.kind, o.axis, o.dims);
    }
};

std::shared_ptr<btCollisionShape> MakePrimitive(const ShapeKey& key) {
    const auto kind = static_cast<Collider::Kind>(key.kind);
    const int axis = key.axis;
    const int u = (axis + 1) % 3;
    const int v = (axis + 2) % 3;
    switch (kind) {
        case Collider::Kind::Box: {
            // Its faces, like a prism's, are worked out when a contact first needs them (see
            // ConvexPair): chests and collectibles grow into their size, a new shape every step.
            return std::make_shared<btBoxShape>(btVector3(key.dims[0], key.dims[1], key.dims[2]));
        }
        case Collider::Kind::Sphere:
            return std::make_shared<btSphereShape>(key.dims[0]);
        case Collider::Kind::Capsule:
            if (axis == 0) return std::make_shared<btCapsuleShapeX>(key.dims[0], key.dims[1] * 2);
            if (axis == 2) return std::make_shared<btCapsuleShapeZ>(key.dims[0], key.dims[1] * 2);
            return std::make_shared<btCapsuleShape>(key.dims[0], key.dims[1] * 2);
        case Collider::Kind::Cylinder: {
            const float r = key.dims[0];
            const float h = key.dims[1];
            btVector3 half(r, r, r);
            half[axis] = h;
            // The prism stand-in for contacts with scenery (see ConvexPair).
            auto* prism = new btConvexHullShape();
            for (int i = 0; i < kCylinderSides; ++i) {
                const float a = 2.0f * SIMD_PI * static_cast<float>(i) / kCylinderSides;
                for (float side : {-1.0f, 1.0f}) {
                    btVector3 p(0, 0, 0);
                    p[u] = r * std::cos(a);
                    p[v] = r * std::sin(a);
                    p[axis] = side * h;
                    prism->addPoint(p, false);
                }
            }
            prism->recalcLocalAabb();
            prism->setMargin(std::min(0.004f, 0.1f * std::min(r, h)));
            btCylinderShape* cylinder = axis == 0   ? new btCylinderShapeX(half)
                                        : axis == 2 ? new btCylinderShapeZ(half)
                                                    : new btCylinderShape(half);
            cylinder->setUserPointer(prism);
            return std::shared_ptr<btCollisionShape>(cylinder, [prism](btCollisionShape* shape) {
                delete shape;
                delete prism;
            });
        }
        case Collider::Kind::Convex:
            break;
    }
    return std::make_shared<btEmptyShape>();
}

std::shared_ptr<btCollisionShape> MakeHull(const std::vector<glm::vec3>& points, glm::vec3 scale) {
    if (points.size() < 4) return std::make_shared<btEmptyShape>();
    auto hull = std::make_shared<btConvexHullShape>();
    glm::vec3 low = points[0] * scale, high = low;
    for (glm::vec3 p : points) {
        const glm::vec3 q = p * scale;
        hull->addPoint(ToBt(q), false);
        low = glm::min(low, q);
        high = glm::max(high, q);
    }
    hull->recalcLocalAabb();
    hull->optimizeConvexHull();
    // The hull's margin lies outside its points: keep it small next to the hull.
    const glm::vec3 half = (high - low) * 0.5f;
    hull->setMargin(std::clamp(std::min({half.x, half.y, half.z}) * 0.1f, 0.0005f, 0.02f));
    hull->initializePolyhedralFeatures();
    return hull;
}

// The key of a collider's shape at a world scale, and the exact sizes the queries test against.
ShapeKey KeyOf(const Collider::Shape& s, glm::vec3 scale, QueryShape& query) {
    const glm::vec3 absScale = glm::abs(scale);
    const int axis = std::clamp(s.direction, 0, 2);
    const int u = (axis + 1) % 3;
    const int v = (axis + 2) % 3;
    ShapeKey key{static_cast<int>(s.kind), 1, {0.0f, 0.0f, 0.0f}};
    query = QueryShape{};
    query.kind = s.kind;
    switch (s.kind) {
        case Collider::Kind::Box: {
            const glm::vec3 half = glm::max(glm::abs(s.size) * absScale * 0.5f, glm::vec3(1e-4f));
            key.dims = {half.x, half.y, half.z};
            query.half = ToBt(half);
            break;
        }
        case Collider::Kind::Sphere: {
            const float r = std::abs(s.radius) * std::max({absScale.x, absScale.y, absScale.z});
            key.dims[0] = query.radius = std::max(r, 1e-4f);
            break;
        }
        case Collider::Kind::Capsule:
        case Collider::Kind::Cylinder: {
            const float r = std::max(std::abs(s.radius) * Largest(scale[u], scale[v]), 1e-4f);
            const float total = std::abs(s.height) * absScale[axis];
            // A capsule's height counts its caps; the key holds the half length of its core.
            const float h = s.kind == Collider::Kind::Capsule ? std::max(total * 0.5f - r, 0.0f)
                                                              : std::max(total * 0.5f, 1e-4f);
            key.axis = query.axis = axis;
            key.dims = {r, h, 0.0f};
            query.radius = r;
            query.halfHeight = h;
            break;
        }
        case Collider::Kind::Convex:
            break;
    }
    return key;
}

// Inscribed size of a convex shape: the smallest half extent of its box.
float ThinnestHalfExtent(const btCollisionShape& shape) {
    btVector3 low, high;
    shape.getAabb(btTransform::getIdentity(), low, high);
    const btVector3 half = (high - low) * 0.5f;
    return std::min({half.x(), half.y(), half.z()});
}

bool IsIdentity(const btTransform& t) {
    return t.getOrigin().fuzzyZero() && t.getBasis() == btMatrix3x3::getIdentity();
}

}  // namespace

//-------------------------------------------------------------------------------------------------
// [SECTION] Filtering: which pairs of objects may touch
//-------------------------------------------------------------------------------------------------

namespace {

// Layers first (group = the object's layer bits, mask = the layers those collide with). Then
// something must be able to report or respond: a dynamic body, or a trigger touching a body or a
// body's part. Static scenery never pairs with static scenery, kinematic bodies never pair with
// scenery, and a body never pairs with its own triggers.
struct PairFilter final : btOverlapFilterCallback {
    /// Bullet is sweeping fast bodies along their motion (continuous collision).
    bool sweeping = false;

    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0) return false;
        if ((p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0) return false;
        const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        // Nothing can happen between two sleeping objects (bodies at rest, still scenery).
        if (!o0->isActive() && !o1->isActive()) return false;
        // A sweep treats what it meets as standing still. Against another moving body that is
        // wrong: two coins that overlap as they fall stop each other's motion every step and
        // hang in the air. Sweeps meet scenery, kinematic bodies and bodies at rest only.
        if (sweeping && !o0->isStaticOrKinematicObject() && !o1->isStaticOrKinematicObject()) {
            return false;
        }
        const int flags = o0->getUserIndex2() | o1->getUserIndex2();
        if ((flags & kFlagDynamic) == 0) {
            if ((flags & kFlagTrigger) == 0 || (flags & kFlagBodyPart) == 0) return false;
        }
        if ((flags & kFlagTrigger) != 0) {
            const PhysicsBody* owner = OwnerOf(o0);
            if (owner != nullptr && owner == OwnerOf(o1)) return false;
        }
        return true;
    }
};

// Bullet groups bodies into islands, which sleep and wake together, by their overlapping boxes:
// on a table covered with coins that makes one island that never sleeps while coins still land.
// Here islands join only through real contact, and bodies at rest join none (they are static).
// The same pass notes the bodies that touch one still moving: they may not come to rest yet.
class ContactIslands final : public btSimulationIslandManager {
public:
    void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override {
        btCollisionObjectArray& objects = world->getCollisionObjectArray();
        int index = 0;
        for (int i = 0; i < objects.size(); ++i) {
            btCollisionObject* object = objects[i];
            if (!object->isStaticOrKinematicObject()) object->setIslandTag(index++);
            object->setCompanionId(-1);
            object->setHitFraction(1.0f);
        }
        initUnionFind(index);
        const int count = dispatcher->getNumManifolds();
        for (int i = 0; i < count; ++i) {
            const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
            if (m->getNumContacts() == 0) continue;
            const btCollisionObject* a = m->getBody0();
            const btCollisionObject* b = m->getBody1();
            if (!a->mergesSimulationIslands() || !b->mergesSimulationIslands()) continue;
            getUnionFind().unite(a->getIslandTag(), b->getIslandTag());
            PhysicsBody* bodyA = BodyOf(a);
            PhysicsBody* bodyB = BodyOf(b);
            if (bodyA == nullptr || bodyB == nullptr) continue;
            if (!bodyA->still) bodyB->held = true;
            if (!bodyB->still) bodyA->held = true;
        }
    }
};

// The narrow phase, and what the scene learns from it: the contact records it refreshed (the only
// ones that can have changed this step; see CollectTouches).
class SceneDispatcher final : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    /// Contact records of the pairs that went through the narrow phase this step.
    std::vector<const btPersistentManifold*> fresh;
    /// Objects fell asleep: their pairs with sleeping objects are to be dropped.
    bool dropSleepingPairs = false;
};

// The narrow phase, with one addition: a body at rest struck by a moving one wakes in time for
// the solver to push it. Pairs of two sleeping objects are passed over (and dropped at the end of
// the step).
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& bulletDispatcher,
                  const btDispatcherInfo& info) {
    auto& dispatcher = static_cast<SceneDispatcher&>(bulletDispatcher);
    const auto* object0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* object1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    static btManifoldArray manifolds;
    if (!dispatcher.needsCollision(object0, object1)) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    if (pair.m_algorithm == nullptr) return;
    manifolds.resize(0);
    pair.m_algorithm->getAllContactManifolds(manifolds);
    for (int i = 0; i < manifolds.size(); ++i)
        dispatcher.fresh.push_back(manifolds[i]);
    PhysicsBody* body0 = BodyOf(object0);
    PhysicsBody* body1 = BodyOf(object1);
    if (body0 == nullptr || body1 == nullptr || body0->resting == body1->resting) return;
    PhysicsBody& resting = body0->resting ? *body0 : *body1;
    const btRigidBody& mover = *(body0->resting ? body1 : body0)->body;
    // A kinematic body pushes whatever it moves into.
    const float wake = mover.isKinematicObject() ? 0.0f : kWakeSpeed;
    for (int i = 0; i < manifolds.size(); ++i) {
        const btPersistentManifold& m = *manifolds[i];
        const bool moverIs0 = m.getBody0() == &mover;
        for (int p = 0; p < m.getNumContacts(); ++p) {
            const btManifoldPoint& point = m.getContactPoint(p);
            const btVector3& at =
                moverIs0 ? point.getPositionWorldOnA() : point.getPositionWorldOnB();
            const btVector3 v = mover.getVelocityInLocalPoint(at - mover.getCenterOfMassPosition());
            if (v.length2() > wake * wake) {
                WakeBody(resting, true);
                resting.struck = true;
                return;
            }
        }
    }
}

// Boxes and cylinders as the quick separation test below sees them: centre, frame and size.
struct Solid {
    const btTransform* pose = nullptr;
    /// Box: its half extents. Cylinder: radius in x, half height in y.
    btVector3 half{0, 0, 0};
    /// The cylinder's axis (0, 1, 2); -1 for a box.
    int axis = -1;
};

// The solid a collision shape is, with `slack` added all round (the prism's margin); false for
// other shapes.
bool SolidOf(const btCollisionObjectWrapper* w, float slack, Solid& out) {
    const btCollisionShape* shape = w->getCollisionShape();
    out.pose = &w->getWorldTransform();
    const btVector3 pad(slack, slack, slack);
    switch (shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            out.half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin() + pad;
            out.axis = -1;
            return true;
        case CYLINDER_SHAPE_PROXYTYPE: {
            const auto* cylinder = static_cast<const btCylinderShape*>(shape);
            const btVector3 half = cylinder->getHalfExtentsWithMargin();
            out.axis = cylinder->getUpAxis();
            out.half.setValue(half[(out.axis + 1) % 3] + slack, half[out.axis] + slack, 0.0f);
            return true;
        }
        default:
            return false;
    }
}

/// Half the solid's extent along the unit direction `n`.
float ExtentAlong(const Solid& s, const btVector3& n) {
    const btMatrix3x3& basis = s.pose->getBasis();
    if (s.axis < 0) {
        return s.half.x() * std::abs(basis.getColumn(0).dot(n)) +
               s.half.y() * std::abs(basis.getColumn(1).dot(n)) +
               s.half.z() * std::abs(basis.getColumn(2).dot(n));
    }
    const float along = std::abs(basis.getColumn(s.axis).dot(n));
    return s.half.y() * along + s.half.x() * std::sqrt(std::max(0.0f, 1.0f - along * along));
}

// Whether two solids are more than `gap` apart along one of the axes that part them in most
// cases: the faces' normals of each (a cylinder's caps), and the line between their centres.
// A coin beside, above or below another coin or a wall is told apart here in a few dozen
// operations; only pairs that may touch go on to the full test.
bool Apart(const Solid& a, const Solid& b, float gap) {
    const btVector3 between = b.pose->getOrigin() - a.pose->getOrigin();
    auto apartAlong = [&](const btVector3& n) {
        return std::abs(between.dot(n)) - ExtentAlong(a, n) - ExtentAlong(b, n) > gap;
    };
    for (const Solid* s : {&a, &b}) {
        const btMatrix3x3& basis = s->pose->getBasis();
        if (s->axis >= 0) {
            if (apartAlong(basis.getColumn(s->axis))) return true;
            continue;
        }
        for (int i = 0; i < 3; ++i) {
            if (apartAlong(basis.getColumn(i))) return true;
        }
    }
    const float length = between.length();
    return length > 1e-6f && apartAlong(between / length);
}

// Contacts between convex shapes where one side may be scenery. Against static boxes and hulls
// (the table, its walls, a chest at rest) a cylinder is replaced by its prism and the polyhedra
// collide by separating axes, which gives a full, stable contact patch and holds a thin coin on
// a thin table. Two cylinders (coins on coins, moving or at rest) use Bullet's GJK: a coin
// landing on a heap at rest is swept against it, so it never sinks deep, and GJK costs far less
// than two prisms do, on a table where most contacts are coins on coins. Either test is slow
// next to the quick look of Apart, which most pairs whose boxes overlap fail: coins in a falling
// burst, or beside one another on the table.
class ConvexPair final : public btConvexConvexAlgorithm {
public:
    using btConvexConvexAlgorithm::btConvexConvexAlgorithm;
    void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                          const btDispatcherInfo& info, btManifoldResult* result) override {
        const bool coins = a->getCollisionShape()->getShapeType() == CYLINDER_SHAPE_PROXYTYPE &&
                           b->getCollisionShape()->getShapeType() == CYLINDER_SHAPE_PROXYTYPE;
        const bool scenery = !coins && (a->getCollisionObject()->isStaticObject() ||
                                        b->getCollisionObject()->isStaticObject());
        const btCollisionShape* shapeA = scenery ? PrismOf(a) : a->getCollisionShape();
        const btCollisionShape* shapeB = scenery ? PrismOf(b) : b->getCollisionShape();
        Solid solidA, solidB;
        if (SolidOf(a, Slack(shapeA), solidA) && SolidOf(b, Slack(shapeB), solidB) &&
            Apart(solidA, solidB, gContactBreakingThreshold)) {
            // What the narrow phase would conclude: no contact left.
            if (const btPersistentManifold* m = getManifold();
                m != nullptr && m->getNumContacts() > 0) {
                const_cast<btPersistentManifold*>(m)->clearManifold();
            }
            return;
        }
        if (!scenery) {
            btConvexConvexAlgorithm::processCollision(a, b, info, result);
            return;
        }
        WithFaces(shapeA);
        WithFaces(shapeB);
        btDispatcherInfo withAxes = info;
        withAxes.m_enableSatConvex = true;
        const btCollisionObjectWrapper prismA(a->m_parent, shapeA, a->getCollisionObject(),
                                              a->getWorldTransform(), a->m_partId, a->m_index);
        const btCollisionObjectWrapper prismB(b->m_parent, shapeB, b->getCollisionObject(),
                                              b->getWorldTransform(), b->m_partId, b->m_index);
        // The result reports through the same collision objects, so it needs no change.
        btConvexConvexAlgorithm::processCollision(&prismA, &prismB, withAxes, result);
    }
    struct CreateFunc final : btConvexConvexAlgorithm::CreateFunc {
        using btConvexConvexAlgorithm::CreateFunc::CreateFunc;
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* a,
                                                       const btCollisionObjectWrapper* b) override {
            void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(ConvexPair));
            return new (memory)
                ConvexPair(ci.m_manifold, ci, a, b, m_pdSolver, m_numPerturbationIterations,
                           m_minimumPointsPerturbationThreshold);
        }
    };

private:
    static const btCollisionShape* PrismOf(const btCollisionObjectWrapper* w) {
        const btCollisionShape* shape = w->getCollisionShape();
        if (shape->getShapeType() != CYLINDER_SHAPE_PROXYTYPE) return shape;
        return static_cast<const btCollisionShape*>(shape->getUserPointer());
    }
    /// Works out the faces of a box or a prism the first time they are tested by separating
    /// axes: most never are (coins on the table's faces and on each other, chests and
    /// collectibles that move) and some are built anew every step while their scale grows.
    static void WithFaces(const btCollisionShape* shape) {
        const int type = shape->getShapeType();
        if (type != BOX_SHAPE_PROXYTYPE && type != CONVEX_HULL_SHAPE_PROXYTYPE) return;
        auto* polyhedral =
            const_cast<btPolyhedralConvexShape*>(static_cast<const btPolyhedralConvexShape*>(shape));
        if (polyhedral->getConvexPolyhedron() == nullptr) polyhedral->initializePolyhedralFeatures();
    }
    /// How far a prism reaches beyond the cylinder it stands in for: its margin.
    static float Slack(const btCollisionShape* shape) {
        return shape->getShapeType() == CONVEX_HULL_SHAPE_PROXYTYPE ? shape->getMargin() : 0.0f;
    }
};

class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                  btConstraintSolver* solver, btCollisionConfiguration* configuration,
                  PairFilter& filter)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration), filter(filter) {
        // Freed by the base destructor the way it frees its own.
        if (m_ownsIslandManager) {
            m_islandManager->~btSimulationIslandManager();
            btAlignedFree(m_islandManager);
        }
        m_islandManager = new (btAlignedAlloc(sizeof(ContactIslands), 16)) ContactIslands();
        m_ownsIslandManager = true;
    }

    /// Runs after the narrow phase of every step, before the solver.
    std::function<void()> afterNarrowPhase;

    void performDiscreteCollisionDetection() override {
        btDiscreteDynamicsWorld::performDiscreteCollisionDetection();
        if (afterNarrowPhase) afterNarrowPhase();
    }

protected:
    // The two places where Bullet sweeps fast bodies.
    void createPredictiveContacts(btScalar timeStep) override {
        filter.sweeping = true;
        btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
        filter.sweeping = false;
    }
    void integrateTransforms(btScalar timeStep) override {
        filter.sweeping = true;
        btDiscreteDynamicsWorld::integrateTransforms(timeStep);
        filter.sweeping = false;
    }

private:
    PairFilter& filter;
};

}  // namespace

//-------------------------------------------------------------------------------------------------
// [SECTION] The scene's state
//-------------------------------------------------------------------------------------------------

namespace {

// Two colliders in contact this step (a < b), and the manifold that says so (nullptr once both
// sides sleep: their pair and its manifold are let go, see DropSleepingPairs).
struct Touch {
    Collider* a;
    Collider* b;
    const btPersistentManifold* manifold;
    bool trigger;
    bool operator<(const Touch& o) const { return a != o.a ? a < o.a : b < o.b; }
    bool SamePair(const Touch& o) const { return a == o.a && b == o.b; }
};

struct ContactEvent {
    enum Type { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit } type;
    Collider* a;
    Collider* b;
    Collision forA;
    Collision forB;
};

struct SweepHit {
    RaycastHit hit;
    ColliderProxy* proxy;
};

// Room for the contacts of a table full of coins (2000 and more) without falling back to the
// heap while they come and go.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 16384;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 16384;
    return info;
}

}  // namespace

struct PhysicsScene::Impl {
    PhysicsScene* self = nullptr;
    World* host = nullptr;
    World::HookId hook = 0;

    btDefaultCollisionConfiguration configuration{PoolSizes()};
    SceneDispatcher dispatcher{&configuration};
    btGjkEpaPenetrationDepthSolver depthSolver;
    ConvexPair::CreateFunc convexPairs{&depthSolver};
    std::unique_ptr<btCollisionAlgorithmCreateFunc> coinBoxes =
        CoinContacts::CoinBoxAlgorithms(convexPairs);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    PairFilter filter;
    std::unique_ptr<DynamicsWorld> world;

    std::vector<std::unique_ptr<PhysicsBody>> bodies;
    std::vector<std::unique_ptr<ColliderProxy>> proxies;
    /// Proxies with an object of their own in the world (static colliders and triggers).
    std::vector<ColliderProxy*> ownObjects;

    std::vector<Rigidbody*> queuedBodies;
    std::vector<Collider*> queuedColliders;
    std::vector<PhysicsBody*> dirtyBodies;
    /// Objects woken from sleep whose pairs with sleeping neighbours are still to be made.
    std::vector<btCollisionObject*> rejoin;

    std::array<uint32_t, 32> collides;
    bool queriesHitTriggers = true;

    // Contact tracking, reused every step.
    std::vector<Touch> previous;
    std::vector<Touch> current;
    /// CollectTouches scratch.
    std::vector<Touch> kept;
    std::vector<Touch> merged;
    std::vector<ContactEvent> events;
    bool delivering = false;

    std::map<ShapeKey, std::weak_ptr<btCollisionShape>> shapes;

    // Query scratch, reused by every query.
    std::vector<const btCollisionObject*> candidates;
    std::vector<SweepHit> sweepHits;
    int queryStamp = 0;
    std::vector<Collider*> scratchColliders;

    Impl();
    ~Impl();

    // Membership
    void Queue(Collider& collider);
    void ClearShape(PhysicsBody& body);
    void Flush();
    void Rehome(Collider& collider);
    void Detach(ColliderProxy& proxy);
    void AddOwnObject(ColliderProxy& proxy);
    void RemoveOwnObject(ColliderProxy& proxy);
    void RefreshOwnObject(ColliderProxy& proxy);
    void EnsureShape(ColliderProxy& proxy, glm::vec3 scale);
    PhysicsBody* NearestBody(Collider& collider);
    PhysicsBody& BodyFor(Rigidbody& rigidbody);
    void Park(PhysicsBody& body);
    void MarkDirty(PhysicsBody& body);
    void PurgePairs(const Collider* collider);

    // Bodies
    void Rebuild(PhysicsBody& body);
    void Readd(PhysicsBody& body);
    void RemoveFromWorld(PhysicsBody& body);
    void FilterBits(const std::vector<ColliderProxy*>& solids, int& group, int& mask) const;
    void WakeAround(const btVector3& low, const btVector3& high);
    void WakeAround(const btCollisionObject& object);
    void RefreshAllFilters();

    // Step
    void SettleBodies(float dt);
    void Rejoin(bool inStep);
    void DropSleepingPairs();
    void SyncFromTransforms();
    void CollectTouches();
    void DiffTouches();
    Collision Describe(const Touch& touch, bool forA) const;
    void Deliver();
    void Notify(Collider* self, const ContactEvent& event, bool asA);

    // Queries
    void Candidates(const btVector3& low, const btVector3& high);
    bool Accepts(const ColliderProxy& proxy, int layerMask) const;
    bool OverlapsSphere(const ColliderProxy& proxy, const btTransform& shapePose,
                        const btVector3& center, float radius, btVector3& closest) const;
    template <class F>
    void ForEachProxyOf(const btCollisionObject* object, F&& f) const;
};

//-------------------------------------------------------------------------------------------------
// [SECTION] Scene life
//-------------------------------------------------------------------------------------------------

PhysicsScene::Impl::Impl() {
    world =
        std::make_unique<DynamicsWorld>(&dispatcher, &broadphase, &solver, &configuration, filter);
    dispatcher.setNearCallback(NearCallback);
    world->afterNarrowPhase = [this] { Rejoin(true); };
    world->setGravity(btVector3(0.0f, -9.81f, 0.0f));
    // Only moving objects need their boxes refreshed each step; static ones are refreshed when
    // they move.
    world->setForceUpdateAllAabbs(false);
    world->getPairCache()->setOverlapFilterCallback(&filter);
    collides.fill(0xffffffffu);
    gDeactivationTime = kDeactivationSeconds;
    // Friction along the same directions from step to step keeps resting coins still.
    world->getSolverInfo().m_solverMode |=
        SOLVER_USE_2_FRICTION_DIRECTIONS | SOLVER_ENABLE_FRICTION_DIRECTION_CACHING;
    // Overlaps are pushed apart in a few steps. With Bullet's 0.2 the weight of a heap keeps its
    // coins sunk a centimetre into each other, and coins come to rest that way.
    world->getSolverInfo().m_erp2 = 0.8f;
    const int polyhedral[] = {CONVEX_HULL_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                              CYLINDER_SHAPE_PROXYTYPE};
    for (int a : polyhedral) {
        for (int b : polyhedral) {
            // Boxes on boxes keep Bullet's own algorithm.
            if (a != BOX_SHAPE_PROXYTYPE || b != BOX_SHAPE_PROXYTYPE) {
                dispatcher.registerCollisionCreateFunc(a, b, &convexPairs);
            }
        }
    }
    // Coins on the table, against its walls and on chests find their contacts directly.
    dispatcher.registerCollisionCreateFunc(CYLINDER_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                                           coinBoxes.get());
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CYLINDER_SHAPE_PROXYTYPE,
                                           coinBoxes.get());
}

PhysicsScene::Impl::~Impl() {
    // Components may outlive the scene only during the world's teardown; cut them loose.
    for (auto& body : bodies) {
        if (body->body->getBroadphaseHandle() != nullptr) world->removeRigidBody(body->body.get());
        body->rigidbody->scene = nullptr;
        body->rigidbody->body = nullptr;
    }
    for (auto& proxy : proxies) {
        if (proxy->object && proxy->ownIndex >= 0)
            world->removeCollisionObject(proxy->object.get());
        proxy->collider->scene = nullptr;
        proxy->collider->proxy = nullptr;
    }
    for (Rigidbody* rb : queuedBodies)
        rb->scene = nullptr;
    for (Collider* c : queuedColliders)
        c->scene = nullptr;
    world.reset();
}

PhysicsScene::PhysicsScene() : impl(std::make_unique<Impl>()) {
    impl->self = this;
}

PhysicsScene::~PhysicsScene() {
    if (impl->host != nullptr && impl->hook != 0) impl->host->RemoveHook(impl->hook);
}

PhysicsScene* PhysicsScene::Current() {
    World* world = World::Current();
    if (world == nullptr) return nullptr;
    PhysicsScene& scene = world->Service<PhysicsScene>();
    if (scene.impl->host == nullptr) {
        scene.impl->host = world;
        scene.impl->hook = world->AddFixedStepHook([&scene](float dt) { scene.Step(dt); });
    }
    return &scene;
}

//-------------------------------------------------------------------------------------------------
// [SECTION] Membership: queue, flush, attach, detach
//-------------------------------------------------------------------------------------------------

void PhysicsScene::Queue(Collider& collider) {
    impl->Queue(collider);
}

void PhysicsScene::Queue(Rigidbody& rigidbody) {
    rigidbody.scene = this;
    if (rigidbody.queued) return;
    rigidbody.queued = true;
    impl->queuedBodies.push_back(&rigidbody);
}

void PhysicsScene::Reshape(Collider& collider) {
    if (collider.proxy != nullptr) collider.proxy->shapeDirty = true;
    impl->Queue(collider);
}

bool PhysicsScene::IsLive(const PhysicsBody* body) {
    return body != nullptr && body->live;
}

void PhysicsScene::Impl::Queue(Collider& collider) {
    collider.scene = self;
    if (collider.queued) return;
    collider.queued = true;
    queuedColliders.push_back(&collider);
}

void PhysicsScene::Impl::ClearShape(PhysicsBody& body) {
    auto empty = std::make_unique<btCompoundShape>(false, 0);
    body.body->setCollisionShape(empty.get());
    body.compound = std::move(empty);
    body.direct = false;
}

void PhysicsScene::Flush() {
    impl->Flush();
}

void PhysicsScene::Impl::Flush() {
    // Bodies first, so that colliders find the bodies they belong to. Creating or parking a
    // body queues the colliders it adopts or lets go.
    for (size_t i = 0; i < queuedBodies.size(); ++i) {
        Rigidbody& rb = *queuedBodies[i];
        rb.queued = false;
        const bool wanted = rb.IsActiveAndEnabled();
        PhysicsBody* existing = rb.body;
        if (wanted && (existing == nullptr || !existing->live)) {
            PhysicsBody& body = BodyFor(rb);
            body.live = true;
            body.syncedMatrix = rb.transform().LocalToWorld();
            body.syncedScale = rb.transform().LossyScale();
            body.body->setWorldTransform(PoseOf(rb.transform()));
            body.body->setInterpolationWorldTransform(body.body->getWorldTransform());
            body.body->setLinearVelocity(btVector3(0, 0, 0));
            body.body->setAngularVelocity(btVector3(0, 0, 0));
            body.body->clearForces();
            MarkDirty(body);
            rb.gameObject()->GetComponentsInChildren(scratchColliders);
            for (Collider* c : scratchColliders)
                Queue(*c);
        } else if (!wanted && existing != nullptr && existing->live) {
            Park(*existing);
        }
    }
    queuedBodies.clear();

    for (size_t i = 0; i < queuedColliders.size(); ++i) {
        Collider& c = *queuedColliders[i];
        c.queued = false;
        Rehome(c);
    }
    queuedColliders.clear();

    for (size_t i = 0; i < dirtyBodies.size(); ++i) {
        PhysicsBody& body = *dirtyBodies[i];
        body.dirty = false;
        if (body.live) Rebuild(body);
    }
    dirtyBodies.clear();
}

PhysicsBody& PhysicsScene::Impl::BodyFor(Rigidbody& rb) {
    if (rb.body != nullptr) return *rb.body;
    auto record = std::make_unique<PhysicsBody>();
    PhysicsBody& body = *record;
    body.rigidbody = &rb;
    body.motion.owner = &body;
    body.rejoin = &rejoin;
    body.compound = std::make_unique<btCompoundShape>(false, 0);
    btRigidBody::btRigidBodyConstructionInfo info(rb.mass(), &body.motion, body.compound.get());
    body.body = std::make_unique<btRigidBody>(info);
    body.body->setUserIndex(kKindBody);
    body.body->setUserPointer(&body);
    body.index = static_cast<int>(bodies.size());
    bodies.push_back(std::move(record));
    rb.body = &body;
    return body;
}

// A collider whose body went inactive, or a body that went inactive: out of the world, parts let
// go (they are queued to find their new place), the record kept for reuse.
void PhysicsScene::Impl::Park(PhysicsBody& body) {
    RemoveFromWorld(body);
    body.live = false;
    ClearShape(body);
    auto release = [&](std::vector<ColliderProxy*>& parts) {
        for (ColliderProxy* proxy : parts) {
            proxy->owner = nullptr;
            proxy->live = false;
            if (proxy->object) RemoveOwnObject(*proxy);
            Queue(*proxy->collider);
        }
        parts.clear();
    };
    release(body.solids);
    release(body.triggers);
}

void PhysicsScene::Impl::MarkDirty(PhysicsBody& body) {
    if (body.dirty) return;
    body.dirty = true;
    dirtyBodies.push_back(&body);
}

PhysicsBody* PhysicsScene::Impl::NearestBody(Collider& collider) {
    for (Transform* t = &collider.transform(); t != nullptr; t = t->Parent()) {
        Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>();
        if (rb != nullptr && rb->IsActiveAndEnabled() && rb->body != nullptr && rb->body->live) {
            return rb->body;
        }
    }
    return nullptr;
}

// Puts a queued collider where it belongs now: out of the world, into a body, or on its own.
void PhysicsScene::Impl::Rehome(Collider& collider) {
    const bool wanted = collider.IsActiveAndEnabled();
    ColliderProxy* proxy = collider.proxy;
    if (proxy == nullptr) {
        if (!wanted) return;
        auto record = std::make_unique<ColliderProxy>();
        proxy = record.get();
        proxy->collider = &collider;
        proxies.push_back(std::move(record));
        collider.proxy = proxy;
    }
    if (proxy->live) Detach(*proxy);
    if (!wanted) {
        PurgePairs(&collider);
        return;
    }
    EnsureShape(*proxy, collider.transform().LossyScale());
    proxy->trigger = collider.isTrigger();
    proxy->live = true;
    PhysicsBody* owner = NearestBody(collider);
    proxy->owner = owner;
    if (owner != nullptr && !proxy->trigger) {
        owner->solids.push_back(proxy);
        MarkDirty(*owner);
        return;
    }
    if (owner != nullptr) owner->triggers.push_back(proxy);
    AddOwnObject(*proxy);
}

void PhysicsScene::Impl::Detach(ColliderProxy& proxy) {
    if (proxy.owner != nullptr) {
        PhysicsBody& owner = *proxy.owner;
        auto& parts = proxy.trigger ? owner.triggers : owner.solids;
        parts.erase(std::remove(parts.begin(), parts.end(), &proxy), parts.end());
        if (!proxy.trigger) {
            // The body's shape may be this proxy's: take the body out until it is rebuilt.
            RemoveFromWorld(owner);
            ClearShape(owner);
            MarkDirty(owner);
        }
        proxy.owner = nullptr;
    }
    if (proxy.object && proxy.ownIndex >= 0) RemoveOwnObject(proxy);
    proxy.live = false;
}

void PhysicsScene::Impl::EnsureShape(ColliderProxy& proxy, glm::vec3 scale) {
    if (!proxy.shapeDirty && SameScale(scale, proxy.builtScale) && proxy.shape) return;
    const Collider::Shape shape = proxy.collider->GetShape();
    proxy.offset = btTransform(btQuaternion::getIdentity(), ToBt(shape.center * scale));
    if (shape.kind == Collider::Kind::Convex) {
        proxy.shape =
            MakeHull(shape.points != nullptr ? *shape.points : std::vector<glm::vec3>{}, scale);
        proxy.query = QueryShape{};
        proxy.query.kind = Collider::Kind::Convex;
    } else {
        const ShapeKey key = KeyOf(shape, scale, proxy.query);
        std::weak_ptr<btCollisionShape>& cached = shapes[key];
        proxy.shape = cached.lock();
        if (!proxy.shape) {
            proxy.shape = MakePrimitive(key);
            cached = proxy.shape;
            // Sizes that came and went (a scale tween) leave dead entries behind.
            if (shapes.size() > 256)
                std::erase_if(shapes, [](auto& e) { return e.second.expired(); });
        }
    }
    proxy.builtScale = scale;
    proxy.shapeDirty = false;
}

void PhysicsScene::Impl::AddOwnObject(ColliderProxy& proxy) {
    Collider& c = *proxy.collider;
    if (!proxy.object) {
        proxy.object = std::make_unique<btCollisionObject>();
        proxy.object->setUserIndex(kKindCollider);
        proxy.object->setUserPointer(&proxy);
    }
    btCollisionObject& object = *proxy.object;
    object.setCollisionShape(proxy.shape.get());
    object.setWorldTransform(PoseOf(c.transform()) * proxy.offset);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    int filterFlags = 0;
    if (proxy.trigger) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        filterFlags |= kFlagTrigger;
    }
    if (proxy.owner != nullptr) filterFlags |= kFlagBodyPart;
    object.setCollisionFlags(flags);
    object.setUserIndex2(filterFlags);
    object.setFriction(c.material().friction);
    object.setRestitution(c.material().bounciness);
    // Scenery does not move by itself: keep it out of the narrow phase against sleeping bodies.
    // A new trigger looks once at whatever already sleeps inside it.
    object.forceActivationState(proxy.trigger ? ACTIVE_TAG : ISLAND_SLEEPING);
    proxy.awakeSteps = proxy.trigger ? 1 : 0;
    proxy.layer = c.gameObject()->layer;
    proxy.syncedMatrix = c.transform().LocalToWorld();
    const int group = static_cast<int>(Bit(proxy.layer));
    const int mask =
        static_cast<int>(proxy.layer >= 0 && proxy.layer < 32 ? collides[proxy.layer] : 0u);
    world->addCollisionObject(&object, group, mask);
    proxy.ownIndex = static_cast<int>(ownObjects.size());
    ownObjects.push_back(&proxy);
    if (!proxy.trigger) WakeAround(object);
}

void PhysicsScene::Impl::RemoveOwnObject(ColliderProxy& proxy) {
    if (proxy.ownIndex < 0) return;
    if (!proxy.trigger) WakeAround(*proxy.object);
    world->removeCollisionObject(proxy.object.get());
    std::erase(rejoin, proxy.object.get());
    ColliderProxy* last = ownObjects.back();
    ownObjects[proxy.ownIndex] = last;
    last->ownIndex = proxy.ownIndex;
    ownObjects.pop_back();
    proxy.ownIndex = -1;
}

// An own object moved, changed scale or changed layer: file it again.
void PhysicsScene::Impl::RefreshOwnObject(ColliderProxy& proxy) {
    RemoveOwnObject(proxy);
    EnsureShape(proxy, proxy.collider->transform().LossyScale());
    AddOwnObject(proxy);
}

void PhysicsScene::Forget(Collider& collider) {
    Impl& s = *impl;
    if (collider.queued) {
        s.queuedColliders.erase(
            std::remove(s.queuedColliders.begin(), s.queuedColliders.end(), &collider),
            s.queuedColliders.end());
        collider.queued = false;
    }
    ColliderProxy* proxy = collider.proxy;
    s.PurgePairs(&collider);
    if (proxy == nullptr) return;
    if (proxy->live) s.Detach(*proxy);
    collider.proxy = nullptr;
    auto it = std::find_if(s.proxies.begin(), s.proxies.end(),
                           [&](const auto& p) { return p.get() == proxy; });
    if (it != s.proxies.end()) {
        std::swap(*it, s.proxies.back());
        s.proxies.pop_back();
    }
}

void PhysicsScene::Forget(Rigidbody& rigidbody) {
    Impl& s = *impl;
    if (rigidbody.queued) {
        s.queuedBodies.erase(std::remove(s.queuedBodies.begin(), s.queuedBodies.end(), &rigidbody),
                             s.queuedBodies.end());
        rigidbody.queued = false;
    }
    PhysicsBody* body = rigidbody.body;
    if (body == nullptr) return;
    if (body->live) s.Park(*body);
    s.dirtyBodies.erase(std::remove(s.dirtyBodies.begin(), s.dirtyBodies.end(), body),
                        s.dirtyBodies.end());
    rigidbody.body = nullptr;
    const int index = body->index;
    std::swap(s.bodies[index], s.bodies.back());
    s.bodies[index]->index = index;
    s.bodies.pop_back();
}

void PhysicsScene::Impl::PurgePairs(const Collider* collider) {
    if (previous.empty()) return;
    previous.erase(
        std::remove_if(previous.begin(), previous.end(),
                       [&](const Touch& t) { return t.a == collider || t.b == collider; }),
        previous.end());
}

Rigidbody* PhysicsScene::OwnerOf(const ColliderProxy* proxy) {
    if (proxy == nullptr || !proxy->live || proxy->owner == nullptr) return nullptr;
    return proxy->owner->rigidbody;
}

//-------------------------------------------------------------------------------------------------
// [SECTION] Bodies: building, settings, forces
//-------------------------------------------------------------------------------------------------

void PhysicsScene::Impl::RemoveFromWorld(PhysicsBody& body) {
    if (body.body->getBroadphaseHandle() == nullptr) return;
    WakeAround(*body.body);
    world->removeRigidBody(body.body.get());
    std::erase(rejoin, body.body.get());
}

void PhysicsScene::Impl::FilterBits(const std::vector<ColliderProxy*>& solids, int& group,
                                    int& mask) const {
    uint32_t g = 0, m = 0;
    for (const ColliderProxy* proxy : solids) {
        g |= Bit(proxy->layer);
        if (proxy->layer >= 0 && proxy->layer < 32) m |= collides[proxy->layer];
    }
    group = static_cast<int>(g);
    mask = static_cast<int>(m);
}

// New shape from the body's solids, then settings and back into the world.
void PhysicsScene::Impl::Rebuild(PhysicsBody& body) {
    RemoveFromWorld(body);
    Rigidbody& rb = *body.rigidbody;
    const Object* self = rb.gameObject();
    for (ColliderProxy* proxy : body.solids) {
        EnsureShape(*proxy, proxy->collider->transform().LossyScale());
        proxy->layer = proxy->collider->gameObject()->layer;
    }
    body.syncedScale = rb.transform().LossyScale();
    ClearShape(body);
    body.direct = body.solids.size() == 1 && body.solids[0]->collider->gameObject() == self &&
                  IsIdentity(body.solids[0]->offset);
    if (body.direct) {
        body.body->setCollisionShape(body.solids[0]->shape.get());
    } else {
        const btTransform inverse = PoseOf(rb.transform()).inverse();
        for (ColliderProxy* proxy : body.solids) {
            const btTransform local =
                inverse * PoseOf(proxy->collider->transform()) * proxy->offset;
            body.compound->addChildShape(local, proxy->shape.get());
        }
    }
    const btTransform pose = PoseOf(rb.transform());
    body.body->setWorldTransform(pose);
    body.body->setInterpolationWorldTransform(pose);
    body.syncedMatrix = rb.transform().LocalToWorld();
    Readd(body);
}

// Applies the Rigidbody's settings to its Bullet body and files it into the world again.
void PhysicsScene::Impl::Readd(PhysicsBody& body) {
    RemoveFromWorld(body);
    Rigidbody& rb = *body.rigidbody;
    btRigidBody& b = *body.body;
    body.resting = false;
    const bool wasKinematic = body.kinematic;
    body.kinematic = rb.isKinematic();
    const btCollisionShape& shape = *b.getCollisionShape();
    if (body.kinematic) {
        b.setMassProps(0.0f, btVector3(0, 0, 0));
        b.setCollisionFlags(b.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        b.forceActivationState(DISABLE_DEACTIVATION);
        b.setLinearVelocity(btVector3(0, 0, 0));
        b.setAngularVelocity(btVector3(0, 0, 0));
        b.setUserIndex2(kFlagBodyPart);
        b.setCcdMotionThreshold(0.0f);
    } else {
        btVector3 inertia(0, 0, 0);
        if (body.solids.empty()) {
            // No shape yet (a coin's collider waits a moment): spin like a small ball.
            const float i = 0.4f * rb.mass() * 0.25f * 0.25f;
            inertia.setValue(i, i, i);
        } else {
            shape.calculateLocalInertia(rb.mass(), inertia);
        }
        b.setCollisionFlags(b.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        b.setMassProps(rb.mass(), inertia);
        body.inertia = inertia;
        if (wasKinematic || b.getActivationState() == DISABLE_DEACTIVATION) {
            b.forceActivationState(ACTIVE_TAG);
            b.setLinearVelocity(btVector3(0, 0, 0));
            b.setAngularVelocity(btVector3(0, 0, 0));
        }
        b.setUserIndex2(kFlagDynamic | kFlagBodyPart);
        // Fast, small bodies (coins) sweep an inscribed sphere so they cannot pass through thin
        // scenery in one step.
        if (body.direct) {
            const float thinnest = ThinnestHalfExtent(shape);
            b.setCcdMotionThreshold(thinnest);
            b.setCcdSweptSphereRadius(thinnest * 0.9f);
        } else {
            b.setCcdMotionThreshold(0.0f);
        }
    }
    b.updateInertiaTensor();
    auto damping = [](float drag) {
        const float keep = std::clamp(1.0f - drag * kNominalStep, 0.0f, 1.0f);
        return std::clamp(1.0f - std::pow(keep, 1.0f / kNominalStep), 0.0f, 1.0f);
    };
    b.setDamping(damping(rb.drag()), damping(rb.angularDrag()));
    const RigidbodyConstraints c = rb.constraints();
    using RC = RigidbodyConstraints;
    b.setLinearFactor(btVector3(HasConstraint(c, RC::FreezePositionX) ? 0.0f : 1.0f,
                                HasConstraint(c, RC::FreezePositionY) ? 0.0f : 1.0f,
                                HasConstraint(c, RC::FreezePositionZ) ? 0.0f : 1.0f));
    b.setAngularFactor(btVector3(HasConstraint(c, RC::FreezeRotationX) ? 0.0f : 1.0f,
                                 HasConstraint(c, RC::FreezeRotationY) ? 0.0f : 1.0f,
                                 HasConstraint(c, RC::FreezeRotationZ) ? 0.0f : 1.0f));
    if (rb.useGravity()) {
        b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    } else {
        b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(btVector3(0, 0, 0));
    }
    b.setSleepingThresholds(kSleepLinear, kSleepAngular);
    if (!body.solids.empty()) {
        const PhysicsMaterial& m = body.solids[0]->collider->material();
        b.setFriction(m.friction);
        b.setRestitution(m.bounciness);
        b.setRollingFriction(0.01f);
        b.setSpinningFriction(0.01f);
    }
    int group = 0, mask = 0;
    FilterBits(body.solids, group, mask);
    world->addRigidBody(&b, group, mask);
    if (!body.kinematic) b.activate(true);
}

void PhysicsScene::ApplySettings(PhysicsBody& body) {
    if (body.dirty) return;  // the rebuild applies them
    impl->Readd(body);
}

void PhysicsScene::Impl::WakeAround(const btVector3& low, const btVector3& high) {
    struct Waker final : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
            PhysicsBody* body = BodyOf(object);
            if (body != nullptr && !body->kinematic &&
                object->getActivationState() == ISLAND_SLEEPING) {
                WakeBody(*body);
            }
            return true;
        }
    } waker;
    const btVector3 pad(0.05f, 0.05f, 0.05f);
    broadphase.aabbTest(low - pad, high + pad, waker);
}

void PhysicsScene::Impl::WakeAround(const btCollisionObject& object) {
    if (object.getBroadphaseHandle() == nullptr) return;
    WakeAround(object.getBroadphaseHandle()->m_aabbMin, object.getBroadphaseHandle()->m_aabbMax);
}

void PhysicsScene::Impl::RefreshAllFilters() {
    for (auto& body : bodies) {
        if (body->live && !body->dirty) Readd(*body);
    }
    std::vector<ColliderProxy*> own = ownObjects;
    for (ColliderProxy* proxy : own)
        RefreshOwnObject(*proxy);
}

glm::vec3 PhysicsScene::Velocity(const PhysicsBody& body) const {
    return ToGlm(body.body->getLinearVelocity());
}

void PhysicsScene::SetVelocity(PhysicsBody& body, glm::vec3 velocity) {
    if (body.kinematic || !Finite(velocity)) return;
    WakeBody(body);
    body.body->setLinearVelocity(ToBt(velocity) * body.body->getLinearFactor());
}

glm::vec3 PhysicsScene::AngularVelocity(const PhysicsBody& body) const {
    return ToGlm(body.body->getAngularVelocity());
}

void PhysicsScene::SetAngularVelocity(PhysicsBody& body, glm::vec3 velocity) {
    if (body.kinematic || !Finite(velocity)) return;
    btVector3 spin = ToBt(velocity) * body.body->getAngularFactor();
    const float maxSpin = body.rigidbody->maxAngularVelocity();
    if (spin.length() > maxSpin) spin *= maxSpin / spin.length();
    WakeBody(body);
    body.body->setAngularVelocity(spin);
}

glm::vec3 PhysicsScene::Position(const PhysicsBody& body) const {
    return ToGlm(body.body->getWorldTransform().getOrigin());
}

glm::quat PhysicsScene::Rotation(const PhysicsBody& body) const {
    return ToGlm(body.body->getWorldTransform().getRotation());
}

void PhysicsScene::Teleport(PhysicsBody& body, glm::vec3 position, glm::quat rotation) {
    if (!Finite(position)) return;
    Transform& t = body.rigidbody->transform();
    t.SetPositionAndRotation(position, rotation);
    body.syncedMatrix = t.LocalToWorld();
    const btTransform pose = PoseOf(t);
    body.body->setWorldTransform(pose);
    body.body->setInterpolationWorldTransform(pose);
    if (body.body->getBroadphaseHandle() != nullptr) impl->world->updateSingleAabb(body.body.get());
    WakeBody(body);
}

void PhysicsScene::AddForce(PhysicsBody& body, glm::vec3 force, ForceMode mode) {
    if (body.kinematic || !Finite(force)) return;
    // Awake first: a body at rest has no mass for an impulse to act on.
    WakeBody(body);
    btRigidBody& b = *body.body;
    const btVector3 f = ToBt(force);
    const float mass = body.rigidbody->mass();
    switch (mode) {
        case ForceMode::Force:
            b.applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            b.applyCentralForce(f * mass);
            break;
        case ForceMode::Impulse:
            b.applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            b.applyCentralImpulse(f * mass);
            break;
    }
}

void PhysicsScene::AddTorque(PhysicsBody& body, glm::vec3 torque, ForceMode mode) {
    if (body.kinematic || !Finite(torque)) return;
    WakeBody(body);
    btRigidBody& b = *body.body;
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            b.applyTorque(t);
            break;
        case ForceMode::Acceleration: {
            // Torque that gives this angular acceleration: world inertia times it.
            const btMatrix3x3& r = b.getWorldTransform().getBasis();
            const btVector3 inv = b.getInvInertiaDiagLocal();
            const btVector3 local = t * r;
            const btVector3 scaled(inv.x() > 0 ? local.x() / inv.x() : 0.0f,
                                   inv.y() > 0 ? local.y() / inv.y() : 0.0f,
                                   inv.z() > 0 ? local.z() / inv.z() : 0.0f);
            b.applyTorque(r * scaled);
            break;
        }
        case ForceMode::Impulse:
            b.applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            b.setAngularVelocity(b.getAngularVelocity() + t * b.getAngularFactor());
            break;
    }
    const btVector3 spin = b.getAngularVelocity();
    const float maxSpin = body.rigidbody->maxAngularVelocity();
    if (spin.length() > maxSpin) b.setAngularVelocity(spin * (maxSpin / spin.length()));
}

void PhysicsScene::Sleep(PhysicsBody& body) {
    if (body.kinematic) return;
    RestBody(body);
    impl->dispatcher.dropSleepingPairs = true;
}

void PhysicsScene::WakeUp(PhysicsBody& body) {
    WakeBody(body);
}

bool PhysicsScene::IsSleeping(const PhysicsBody& body) const {
    if (body.body->getBroadphaseHandle() == nullptr) return true;
    return body.body->getActivationState() == ISLAND_SLEEPING;
}

//-------------------------------------------------------------------------------------------------
// [SECTION] The fixed step: transform moves, simulation, contacts
//-------------------------------------------------------------------------------------------------

void PhysicsScene::Step(float dt) {
    Impl& s = *impl;
    if (s.delivering || !(dt > 0.0f)) return;
    s.Flush();
    s.SyncFromTransforms();
    s.Flush();
    s.Rejoin(false);
    s.dispatcher.fresh.clear();
    s.world->stepSimulation(dt, 0);
    s.CollectTouches();
    s.SettleBodies(dt);
    s.DiffTouches();
    s.DropSleepingPairs();
    s.Deliver();
}

// Objects moved by game code since the last step: bodies teleport (kinematic ones are read by
// Bullet itself), scenery is filed again, a new scale or layer rebuilds.
void PhysicsScene::Impl::SyncFromTransforms() {
    for (auto& record : bodies) {
        PhysicsBody& body = *record;
        if (!body.live || body.dirty) continue;
        bool rebuild = false;
        for (const ColliderProxy* proxy : body.solids) {
            if (proxy->layer != proxy->collider->gameObject()->layer) rebuild = true;
        }
        const Transform& t = body.rigidbody->transform();
        const glm::mat4& matrix = t.LocalToWorld();
        if (matrix != body.syncedMatrix) {
            body.syncedMatrix = matrix;
            if (!SameScale(t.LossyScale(), body.syncedScale)) {
                rebuild = true;
            } else if (!body.kinematic) {
                const btTransform pose = PoseOf(t);
                body.body->setWorldTransform(pose);
                body.body->setInterpolationWorldTransform(pose);
                world->updateSingleAabb(body.body.get());
                WakeBody(body);
            }
        }
        if (rebuild) MarkDirty(body);
    }
    for (size_t i = 0; i < ownObjects.size(); ++i) {
        ColliderProxy& proxy = *ownObjects[i];
        const Transform& t = proxy.collider->transform();
        const glm::mat4& matrix = t.LocalToWorld();
        btCollisionObject& object = *proxy.object;
        const bool moved = matrix != proxy.syncedMatrix;
        if (proxy.layer != proxy.collider->gameObject()->layer ||
            (moved && !SameScale(t.LossyScale(), proxy.builtScale))) {
            RefreshOwnObject(proxy);
            continue;
        }
        if (moved) {
            if (!proxy.trigger) WakeAround(object);
            proxy.syncedMatrix = matrix;
            object.setWorldTransform(PoseOf(t) * proxy.offset);
            world->updateSingleAabb(&object);
            if (!proxy.trigger) WakeAround(object);
        }
        // A moving trigger must be checked against sleeping bodies too; a still one need not.
        if (proxy.trigger) {
            if (moved) proxy.awakeSteps = 1;
            const bool awake = proxy.awakeSteps > 0;
            if (awake != object.isActive()) {
                if (awake) {
                    rejoin.push_back(&object);
                } else {
                    dispatcher.dropSleepingPairs = true;
                }
            }
            object.forceActivationState(awake ? ACTIVE_TAG : ISLAND_SLEEPING);
            if (!moved && proxy.awakeSteps > 0) --proxy.awakeSteps;
        }
    }
}

// Bodies Bullet put to sleep, and still bodies that touch none that is not, come to rest.
void PhysicsScene::Impl::SettleBodies(float dt) {
    const float nearTurn = std::cos(kStuckTurn * 0.5f);
    for (auto& record : bodies) {
        PhysicsBody& body = *record;
        const bool held = body.held;
        body.held = false;
        body.struck = false;
        if (!body.live || body.kinematic || body.resting) continue;
        const btRigidBody& b = *body.body;
        if (b.getBroadphaseHandle() == nullptr) continue;
        const btTransform& pose = b.getWorldTransform();
        const bool near =
            (pose.getOrigin() - body.anchor.getOrigin()).length2() <= kStuckDrift * kStuckDrift &&
            std::abs(pose.getRotation().dot(body.anchor.getRotation())) >= nearTurn;
        if (near) {
            body.anchoredSeconds += dt;
        } else {
            body.anchor = pose;
            body.anchoredSeconds = 0.0f;
        }
        body.still = b.getDeactivationTime() >= kDeactivationSeconds ||
                     body.anchoredSeconds >= kStuckSeconds;
        if (b.getActivationState() == ISLAND_SLEEPING || (!held && body.still)) {
            RestBody(body);
            dispatcher.dropSleepingPairs = true;
        }
    }
}

// Makes the pairs of the objects woken from sleep with the sleeping objects around them, which
// the pair cache let go of. Inside the step (after the narrow phase) the new pairs go through the
// narrow phase at once, so that a body struck awake meets its neighbours in this step's solver.
void PhysicsScene::Impl::Rejoin(bool inStep) {
    btOverlappingPairCache& pairs = *world->getPairCache();
    // Struck bodies woken by the pairs made here join the list as it is walked.
    for (size_t i = 0; i < rejoin.size(); ++i) {
        btBroadphaseProxy* handle = rejoin[i]->getBroadphaseHandle();
        if (handle == nullptr || !rejoin[i]->isActive()) continue;
        Candidates(handle->m_aabbMin, handle->m_aabbMax);
        for (const btCollisionObject* other : candidates) {
            btBroadphaseProxy* otherHandle =
                const_cast<btCollisionObject*>(other)->getBroadphaseHandle();
            if (otherHandle == handle) continue;
            btBroadphasePair* pair = pairs.addOverlappingPair(handle, otherHandle);
            if (inStep && pair != nullptr && pair->m_algorithm == nullptr) {
                NearCallback(*pair, dispatcher, world->getDispatchInfo());
            }
        }
    }
    rejoin.clear();
}

// Two sleeping objects let go of their pair, its contact record and its algorithm: a heap at
// rest holds ten pairs for every coin, which Bullet would walk through every step. Their touch
// stays reported (no exit) until one of them wakes and the narrow phase looks again.
void PhysicsScene::Impl::DropSleepingPairs() {
    if (!dispatcher.dropSleepingPairs) return;
    dispatcher.dropSleepingPairs = false;
    struct Sleeping final : btOverlapCallback {
        bool processOverlap(btBroadphasePair& pair) override {
            return !static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject)
                        ->isActive() &&
                   !static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject)
                        ->isActive();
        }
    } sleeping;
    // The records of those touches go with their pairs.
    for (Touch& touch : previous) {
        if (touch.manifold == nullptr) continue;
        if (!touch.manifold->getBody0()->isActive() && !touch.manifold->getBody1()->isActive()) {
            touch.manifold = nullptr;
        }
    }
    world->getPairCache()->processAllOverlappingPairs(&sleeping, &dispatcher);
}

// Touches of the records the narrow phase refreshed, plus those of last step between colliders
// that sleep on both sides: the narrow phase passed those pairs over, so their records are as
// they were (and still there, as nothing moved). A heap at rest costs a walk through last step's
// list, not through every record.
void PhysicsScene::Impl::CollectTouches() {
    current.clear();
    for (const btPersistentManifold* m : dispatcher.fresh) {
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        const bool trigger = !o0->hasContactResponse() || !o1->hasContactResponse();
        Collider* lastA = nullptr;
        Collider* lastB = nullptr;
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& point = m->getContactPoint(p);
            const ColliderProxy* p0 = ProxyAt(o0, point.m_index0);
            const ColliderProxy* p1 = ProxyAt(o1, point.m_index1);
            if (p0 == nullptr || p1 == nullptr) continue;
            Collider* a = p0->collider;
            Collider* b = p1->collider;
            if (b < a) std::swap(a, b);
            if (a == lastA && b == lastB) continue;
            lastA = a;
            lastB = b;
            current.push_back(Touch{a, b, m, trigger});
        }
    }
    std::sort(current.begin(), current.end());
    std::sort(dispatcher.fresh.begin(), dispatcher.fresh.end());
    auto sleeps = [](const Collider* c) {
        const ColliderProxy* proxy = c->proxy;
        if (proxy == nullptr || !proxy->live) return false;
        if (proxy->object && proxy->ownIndex >= 0) return !proxy->object->isActive();
        const PhysicsBody* owner = proxy->owner;
        return owner != nullptr && (!owner->body->isActive() || owner->struck);
    };
    kept.clear();
    for (const Touch& t : previous) {
        if (t.manifold != nullptr &&
            std::binary_search(dispatcher.fresh.begin(), dispatcher.fresh.end(), t.manifold)) {
            continue;
        }
        if (sleeps(t.a) && sleeps(t.b)) kept.push_back(t);
    }
    merged.clear();
    std::merge(current.begin(), current.end(), kept.begin(), kept.end(),
               std::back_inserter(merged));
    current.swap(merged);
    current.erase(std::unique(current.begin(), current.end(),
                              [](const Touch& x, const Touch& y) { return x.SamePair(y); }),
                  current.end());
}

void PhysicsScene::Impl::DiffTouches() {
    events.clear();
    size_t i = 0, j = 0;
    auto ended = [&](const Touch& t) {
        events.push_back({t.trigger ? ContactEvent::TriggerExit : ContactEvent::CollisionExit, t.a,
                          t.b, Collision{}, Collision{}});
        ContactEvent& e = events.back();
        e.forA.collider = t.b;
        e.forA.rigidbody = PhysicsScene::OwnerOf(t.b->proxy);
        e.forB.collider = t.a;
        e.forB.rigidbody = PhysicsScene::OwnerOf(t.a->proxy);
    };
    auto began = [&](const Touch& t) {
        if (t.trigger) {
            events.push_back({ContactEvent::TriggerEnter, t.a, t.b, Collision{}, Collision{}});
        } else {
            events.push_back(
                {ContactEvent::CollisionEnter, t.a, t.b, Describe(t, true), Describe(t, false)});
        }
    };
    while (i < previous.size() || j < current.size()) {
        if (j == current.size() || (i < previous.size() && previous[i] < current[j])) {
            ended(previous[i++]);
        } else if (i == previous.size() || current[j] < previous[i]) {
            began(current[j++]);
        } else {
            ++i;
            ++j;
        }
    }
    previous.swap(current);
}

// The contact as one side of it sees it.
Collision PhysicsScene::Impl::Describe(const Touch& touch, bool forA) const {
    Collider* self = forA ? touch.a : touch.b;
    Collider* other = forA ? touch.b : touch.a;
    Collision c;
    c.collider = other;
    c.rigidbody = PhysicsScene::OwnerOf(other->proxy);
    Rigidbody* mine = PhysicsScene::OwnerOf(self->proxy);
    const glm::vec3 vOther = c.rigidbody != nullptr && c.rigidbody->body != nullptr
                                 ? ToGlm(c.rigidbody->body->body->getLinearVelocity())
                                 : glm::vec3(0.0f);
    const glm::vec3 vSelf = mine != nullptr && mine->body != nullptr
                                ? ToGlm(mine->body->body->getLinearVelocity())
                                : glm::vec3(0.0f);
    c.relativeVelocity = vOther - vSelf;
    const btPersistentManifold& m = *touch.manifold;
    for (int p = 0; p < m.getNumContacts() && c.contactCount < 4; ++p) {
        const btManifoldPoint& point = m.getContactPoint(p);
        const ColliderProxy* p0 = ProxyAt(m.getBody0(), point.m_index0);
        const ColliderProxy* p1 = ProxyAt(m.getBody1(), point.m_index1);
        const bool selfIsBody0 = p0 == self->proxy && p1 == other->proxy;
        if (!selfIsBody0 && !(p1 == self->proxy && p0 == other->proxy)) continue;
        ContactPoint& out = c.contacts[c.contactCount++];
        out.point = ToGlm((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
        // Bullet's normal points from body 1 towards body 0.
        const glm::vec3 n = ToGlm(point.m_normalWorldOnB);
        out.normal = selfIsBody0 ? n : -n;
        out.separation = point.getDistance();
    }
    return c;
}

void PhysicsScene::Impl::Deliver() {
    delivering = true;
    for (const ContactEvent& event : events) {
        const bool begins =
            event.type == ContactEvent::TriggerEnter || event.type == ContactEvent::CollisionEnter;
        // A collider switched off by an earlier report of this step hears no more.
        if (begins && (!event.a->IsActiveAndEnabled() || !event.b->IsActiveAndEnabled())) continue;
        Notify(event.a, event, true);
        Notify(event.b, event, false);
    }
    events.clear();
    delivering = false;
}

// Reports the event to every behaviour of the collider's object and, when the collider is part
// of a body on another object, of the body's object.
void PhysicsScene::Impl::Notify(Collider* self, const ContactEvent& event, bool asA) {
    Collider* other = asA ? event.b : event.a;
    const Collision& collision = asA ? event.forA : event.forB;
    auto tell = [&](Object* object) {
        switch (event.type) {
            case ContactEvent::TriggerEnter:
                object->SendTriggerEnter(other);
                break;
            case ContactEvent::CollisionEnter:
                object->SendCollisionEnter(collision);
                break;
            case ContactEvent::TriggerExit:
            case ContactEvent::CollisionExit:
                for (size_t i = 0; i < object->Components().size(); ++i) {
                    Component* component = object->Components()[i].get();
                    if (!component->IsActiveAndEnabled()) continue;
                    auto* listener = dynamic_cast<PhysicsListener*>(component);
                    if (listener == nullptr) continue;
                    if (event.type == ContactEvent::TriggerExit) {
                        listener->OnTriggerExit(other);
                    } else {
                        listener->OnCollisionExit(collision);
                    }
                }
                break;
        }
    };
    Object* own = self->gameObject();
    tell(own);
    Rigidbody* body = PhysicsScene::OwnerOf(self->proxy);
    if (body != nullptr && body->gameObject() != own) tell(body->gameObject());
}

//-------------------------------------------------------------------------------------------------
// [SECTION] Queries
//-------------------------------------------------------------------------------------------------

// Calls f(proxy, world pose of the proxy's shape) for every collider of a collision object.
template <class F>
void PhysicsScene::Impl::ForEachProxyOf(const btCollisionObject* object, F&& f) const {
    if (ColliderProxy* proxy = ProxyOf(object)) {
        f(*proxy, object->getWorldTransform());
        return;
    }
    const PhysicsBody* body = BodyOf(object);
    if (body == nullptr) return;
    const btTransform& pose = object->getWorldTransform();
    if (body->direct) {
        f(*body->solids[0], pose);
        return;
    }
    for (size_t i = 0; i < body->solids.size(); ++i) {
        f(*body->solids[i], pose * body->compound->getChildTransform(static_cast<int>(i)));
    }
}

bool PhysicsScene::Impl::Accepts(const ColliderProxy& proxy, int layerMask) const {
    if (!proxy.live) return false;
    if (proxy.trigger && !queriesHitTriggers) return false;
    return (Bit(proxy.collider->gameObject()->layer) & static_cast<uint32_t>(layerMask)) != 0;
}

void PhysicsScene::Impl::Candidates(const btVector3& low, const btVector3& high) {
    struct Collect final : btBroadphaseAabbCallback {
        std::vector<const btCollisionObject*>* out;
        bool process(const btBroadphaseProxy* proxy) override {
            out->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            return true;
        }
    } collect;
    collect.out = &candidates;
    candidates.clear();
    broadphase.aabbTest(low, high, collect);
}

// Whether a sphere overlaps the collider's shape, and the shape's point nearest the centre.
bool PhysicsScene::Impl::OverlapsSphere(const ColliderProxy& proxy, const btTransform& shapePose,
                                        const btVector3& center, float radius,
                                        btVector3& closest) const {
    const QueryShape& shape = proxy.query;
    const btVector3 q = shapePose.invXform(center);
    btVector3 near = q;
    switch (shape.kind) {
        case Collider::Kind::Sphere: {
            const float d = q.length();
            if (d > shape.radius) near = q * (shape.radius / d);
            break;
        }
        case Collider::Kind::Box: {
            const btVector3& h = shape.half;
            near.setValue(std::clamp(q.x(), -h.x(), h.x()), std::clamp(q.y(), -h.y(), h.y()),
                          std::clamp(q.z(), -h.z(), h.z()));
            break;
        }
        case Collider::Kind::Capsule: {
            btVector3 onAxis(0, 0, 0);
            onAxis[shape.axis] = std::clamp(q[shape.axis], -shape.halfHeight, shape.halfHeight);
            const btVector3 out = q - onAxis;
            const float d = out.length();
            if (d > shape.radius) near = onAxis + out * (shape.radius / d);
            break;
        }
        case Collider::Kind::Cylinder: {
            btVector3 radial = q;
            radial[shape.axis] = 0.0f;
            const float d = radial.length();
            if (d > shape.radius) radial *= shape.radius / d;
            near = radial;
            near[shape.axis] = std::clamp(q[shape.axis], -shape.halfHeight, shape.halfHeight);
            break;
        }
        case Collider::Kind::Convex: {
            // Hulls: ask GJK for the distance between the sphere and the shape.
            const auto* convex = dynamic_cast<const btConvexShape*>(proxy.shape.get());
            if (convex == nullptr) return false;
            btSphereShape sphere(std::max(radius, 1e-4f));
            btVoronoiSimplexSolver simplex;
            btGjkEpaPenetrationDepthSolver depth;
            btGjkPairDetector detector(&sphere, convex, &simplex, &depth);
            btGjkPairDetector::ClosestPointInput input;
            input.m_transformA = btTransform(btQuaternion::getIdentity(), center);
            input.m_transformB = shapePose;
            btPointCollector result;
            detector.getClosestPoints(input, result, nullptr);
            if (!result.m_hasResult || result.m_distance > 0.0f) return false;
            closest = result.m_pointInWorld;
            return true;
        }
    }
    closest = shapePose(near);
    return (q - near).length2() <= radius * radius;
}

bool PhysicsScene::Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit,
                           float maxDistance, int layerMask) {
    Impl& s = *impl;
    s.Flush();
    const float length = glm::length(direction);
    if (!Finite(origin) || !(length > 0.0f) || !std::isfinite(length) || !(maxDistance > 0.0f)) {
        return false;
    }
    const float distance = std::min(maxDistance, kFarQueryDistance);
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + direction * (distance / length));

    struct Nearest final : btCollisionWorld::RayResultCallback {
        const Impl* scene;
        int mask;
        ColliderProxy* proxy = nullptr;
        btVector3 normal{0, 0, 0};
        bool needsCollision(btBroadphaseProxy* p) const override {
            bool any = false;
            scene->ForEachProxyOf(static_cast<const btCollisionObject*>(p->m_clientObject),
                                  [&](const ColliderProxy& c, const btTransform&) {
                                      any = any || scene->Accepts(c, mask);
                                  });
            return any;
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool inWorld) override {
            const int child =
                r.m_localShapeInfo != nullptr ? r.m_localShapeInfo->m_triangleIndex : -1;
            ColliderProxy* c = ProxyAt(r.m_collisionObject, child);
            if (c == nullptr || !scene->Accepts(*c, mask)) return m_closestHitFraction;
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            proxy = c;
            normal = inWorld
                         ? r.m_hitNormalLocal
                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            return r.m_hitFraction;
        }
    } nearest;
    nearest.scene = &s;
    nearest.mask = layerMask;
    s.world->rayTest(from, to, nearest);
    if (nearest.proxy == nullptr) return false;
    const float fraction = nearest.m_closestHitFraction;
    hit.point = ToGlm(from.lerp(to, fraction));
    hit.normal = ToGlm(nearest.normal.safeNormalize());
    hit.distance = fraction * distance;
    hit.collider = nearest.proxy->collider;
    return true;
}

int PhysicsScene::SphereCast(glm::vec3 origin, float radius, glm::vec3 direction,
                             RaycastHit* results, int capacity, float maxDistance, int layerMask) {
    Impl& s = *impl;
    s.Flush();
    if (results == nullptr || capacity <= 0) return 0;
    if (!Finite(origin) || !Finite(direction) || !(radius >= 0.0f) || !std::isfinite(radius)) {
        Log::Error("SphereCastNonAlloc ignored: bad origin, direction or radius {}", radius);
        return 0;
    }
    radius = std::max(radius, 1e-4f);
    const float length = glm::length(direction);
    const glm::vec3 dir = length > 0.0f ? direction / length : glm::vec3(0.0f);
    const float distance =
        length > 0.0f && maxDistance > 0.0f ? std::min(maxDistance, kFarQueryDistance) : 0.0f;
    const int stamp = ++s.queryStamp;
    s.sweepHits.clear();

    // Colliders the sphere is in at the start.
    const btVector3 center = ToBt(origin);
    const btVector3 extent(radius, radius, radius);
    s.Candidates(center - extent, center + extent);
    for (const btCollisionObject* object : s.candidates) {
        s.ForEachProxyOf(object, [&](ColliderProxy& proxy, const btTransform& pose) {
            if (proxy.queryStamp == stamp || !s.Accepts(proxy, layerMask)) return;
            btVector3 closest;
            if (!s.OverlapsSphere(proxy, pose, center, radius, closest)) return;
            proxy.queryStamp = stamp;
            RaycastHit hit;
            hit.point = ToGlm(closest);
            hit.normal = -dir;
            hit.distance = 0.0f;
            hit.collider = proxy.collider;
            s.sweepHits.push_back({hit, &proxy});
        });
    }

    // Colliders met along the way.
    if (distance > 0.0f) {
        struct Sweep final : btCollisionWorld::ConvexResultCallback {
            Impl* scene;
            int mask;
            int stamp;
            float distance;
            glm::vec3 dir;
            bool needsCollision(btBroadphaseProxy* p) const override {
                bool any = false;
                scene->ForEachProxyOf(static_cast<const btCollisionObject*>(p->m_clientObject),
                                      [&](const ColliderProxy& c, const btTransform&) {
                                          any = any ||
                                                (c.queryStamp != stamp && scene->Accepts(c, mask));
                                      });
                return any;
            }
            btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                                     bool inWorld) override {
                const int child =
                    r.m_localShapeInfo != nullptr ? r.m_localShapeInfo->m_triangleIndex : -1;
                ColliderProxy* c = ProxyAt(r.m_hitCollisionObject, child);
                if (c == nullptr || c->queryStamp == stamp || !scene->Accepts(*c, mask)) {
                    return 1.0f;
                }
                const float d = r.m_hitFraction * distance;
                for (SweepHit& existing : scene->sweepHits) {
                    if (existing.proxy != c) continue;
                    if (d < existing.hit.distance) {
                        existing.hit.distance = d;
                        existing.hit.point = ToGlm(r.m_hitPointLocal);
                    }
                    return 1.0f;
                }
                RaycastHit hit;
                hit.point = ToGlm(r.m_hitPointLocal);
                const btVector3 n = inWorld
                                        ? r.m_hitNormalLocal
                                        : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                              r.m_hitNormalLocal;
                hit.normal = ToGlm(n);
                hit.distance = d;
                hit.collider = c->collider;
                scene->sweepHits.push_back({hit, c});
                // Keep the sweep going to its end: every collider on the way counts.
                return 1.0f;
            }
        } sweep;
        sweep.scene = &s;
        sweep.mask = layerMask;
        sweep.stamp = stamp;
        sweep.distance = distance;
        sweep.dir = dir;
        btSphereShape sphere(radius);
        const btTransform from(btQuaternion::getIdentity(), center);
        const btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * distance));
        s.world->convexSweepTest(&sphere, from, to, sweep, 0.0f);
    }

    std::stable_sort(
        s.sweepHits.begin(), s.sweepHits.end(),
        [](const SweepHit& a, const SweepHit& b) { return a.hit.distance < b.hit.distance; });
    const int count = std::min(capacity, static_cast<int>(s.sweepHits.size()));
    for (int i = 0; i < count; ++i)
        results[i] = s.sweepHits[i].hit;
    return count;
}

int PhysicsScene::OverlapSphere(glm::vec3 position, float radius, Collider** results, int capacity,
                                int layerMask) {
    Impl& s = *impl;
    s.Flush();
    if (results == nullptr || capacity <= 0) return 0;
    if (!Finite(position) || !(radius >= 0.0f) || !std::isfinite(radius)) {
        Log::Error("OverlapSphereNonAlloc ignored: bad position or radius {}", radius);
        return 0;
    }
    const int stamp = ++s.queryStamp;
    const btVector3 center = ToBt(position);
    const btVector3 extent(radius, radius, radius);
    s.Candidates(center - extent, center + extent);
    int count = 0;
    for (const btCollisionObject* object : s.candidates) {
        s.ForEachProxyOf(object, [&](ColliderProxy& proxy, const btTransform& pose) {
            if (count >= capacity || proxy.queryStamp == stamp || !s.Accepts(proxy, layerMask)) {
                return;
            }
            btVector3 closest;
            if (!s.OverlapsSphere(proxy, pose, center, radius, closest)) return;
            proxy.queryStamp = stamp;
            results[count++] = proxy.collider;
        });
    }
    return count;
}

glm::vec3 PhysicsScene::Gravity() const {
    return ToGlm(impl->world->getGravity());
}

void PhysicsScene::SetGravity(glm::vec3 gravity) {
    if (!Finite(gravity)) {
        Log::Error("Gravity must be finite; kept {}", impl->world->getGravity().y());
        return;
    }
    impl->world->setGravity(ToBt(gravity));
    for (auto& body : impl->bodies) {
        if (body->live) WakeBody(*body);
    }
}

void PhysicsScene::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (layer1 < 0 || layer1 >= 32 || layer2 < 0 || layer2 >= 32) {
        Log::Error("IgnoreLayerCollision: layers {} and {} must be within 0..31", layer1, layer2);
        return;
    }
    Impl& s = *impl;
    auto set = [&](int row, int column) {
        if (ignore) {
            s.collides[row] &= ~Bit(column);
        } else {
            s.collides[row] |= Bit(column);
        }
    };
    const uint32_t before1 = s.collides[layer1];
    set(layer1, layer2);
    set(layer2, layer1);
    if (s.collides[layer1] == before1) return;
    s.Flush();
    s.RefreshAllFilters();
}

bool PhysicsScene::GetIgnoreLayerCollision(int layer1, int layer2) const {
    if (layer1 < 0 || layer1 >= 32 || layer2 < 0 || layer2 >= 32) return false;
    return (impl->collides[layer1] & Bit(layer2)) == 0;
}

bool PhysicsScene::QueriesHitTriggers() const {
    return impl->queriesHitTriggers;
}

void PhysicsScene::SetQueriesHitTriggers(bool hit) {
    impl->queriesHitTriggers = hit;
}

// Sleeping pairs keep no contact records, so every pair of solid colliders whose boxes overlap is
// tested afresh: slow, for reports only.
float PhysicsScene::DeepestOverlap(int layerMask) const {
    const Impl& s = *impl;
    struct Deepest final : btCollisionWorld::ContactResultCallback {
        const Impl* scene = nullptr;
        int mask = 0;
        float deepest = 0.0f;
        btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int,
                                 int indexA, const btCollisionObjectWrapper* b, int,
                                 int indexB) override {
            if (-point.getDistance() <= deepest) return 0.0f;
            const ColliderProxy* pa = ProxyAt(a->getCollisionObject(), indexA);
            const ColliderProxy* pb = ProxyAt(b->getCollisionObject(), indexB);
            if (pa != nullptr && pb != nullptr && scene->Accepts(*pa, mask) &&
                scene->Accepts(*pb, mask)) {
                deepest = -point.getDistance();
            }
            return 0.0f;
        }
    } deepest;
    deepest.scene = &s;
    deepest.mask = layerMask;
    struct Collect final : btBroadphaseAabbCallback {
        std::vector<btCollisionObject*> found;
        bool process(const btBroadphaseProxy* proxy) override {
            found.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
            return true;
        }
    } collect;
    auto solid = [&](const btCollisionObject* object) {
        bool any = false;
        s.ForEachProxyOf(object, [&](const ColliderProxy& c, const btTransform&) {
            any = any || (!c.trigger && s.Accepts(c, layerMask));
        });
        return any;
    };
    const btCollisionObjectArray& objects = s.world->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        btCollisionObject* object = objects[i];
        if (!object->hasContactResponse() || !solid(object)) continue;
        const btBroadphaseProxy* handle = object->getBroadphaseHandle();
        collect.found.clear();
        const_cast<btDbvtBroadphase&>(s.broadphase)
            .aabbTest(handle->m_aabbMin, handle->m_aabbMax, collect);
        for (btCollisionObject* other : collect.found) {
            // Each pair once.
            if (other <= object || !other->hasContactResponse() || !solid(other)) continue;
            s.world->contactPairTest(object, other, deepest);
        }
    }
    return deepest.deepest;
}
