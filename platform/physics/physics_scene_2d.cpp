// The Box2D side of the 2D physics.
//
// Index of this file:
// [SECTION] Records and conversions
// [SECTION] Scene life
// [SECTION] Membership: queue, flush, attach, detach
// [SECTION] Bodies: settings, forces
// [SECTION] The fixed step and contacts
//
// Every live Rigidbody2D is one b2Body; its colliders are fixtures on it. A collider with no body
// above it gets a static b2Body of its own. Fixture user data points at the collider's record.

#include "platform/physics/physics_scene_2d.h"

#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/log/log.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_listener_2d.h"
#include "platform/physics/rigidbody_2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <vector>

//-------------------------------------------------------------------------------------------------
// [SECTION] Records and conversions
//-------------------------------------------------------------------------------------------------

struct Body2D;

// One Collider2D known to the scene; kept while the collider is disabled.
struct Fixture2D {
    // Not owned. Forget must run before the collider dies, because the scene's destructor still
    // writes through this pointer.
    Collider2D* collider = nullptr;
    // True between Rehome attaching the collider and Detach or Park taking it out. The record
    // itself outlives that, so enabling the collider again reuses it.
    bool live = false;
    // The body whose `parts` list holds this record; null while the collider stands on its own
    // static body or is not live.
    Body2D* owner = nullptr;
    // Null between Rehome and the Rebuild that follows when a body owns the collider; Rebuild also
    // replaces it, so don't keep copies of the pointer.
    b2Fixture* fixture = nullptr;
    /// A collider without a body: its own static body.
    b2Body* staticBody = nullptr;
    glm::mat4 syncedMatrix{0.0f};
    glm::vec3 syncedScale{1.0f};
    // Position in `ownBodies`, or -1 when not listed there. RemoveOwnBody relies on it to remove
    // without a search.
    int ownIndex = -1;
};

// The scene's record of one Rigidbody2D. It stays, with its b2Body switched off, while the
// component is disabled, and goes in Forget.
struct Body2D {
    Rigidbody2D* rigidbody = nullptr;
    bool live = false;
    b2Body* body = nullptr;
    // Attached collider records, owned by `fixtures` in Impl. Rehome adds to the list, Detach and
    // Park take out of it, and Rebuild turns each entry into a b2Fixture.
    std::vector<Fixture2D*> parts;
    // Set exactly while the body waits in `dirtyBodies`, which keeps it from being listed twice.
    bool dirty = false;
    glm::mat4 syncedMatrix{0.0f};
    glm::vec3 syncedScale{1.0f};
    /// The angle last written to the Transform (turns are applied as the change since then).
    float writtenAngle = 0.0f;
    /// Where a body with frozen axes stood before the step.
    b2Vec2 frozenAt{0.0f, 0.0f};
    // Position in `bodies`; the swap in Forget must keep it right for the body that is moved.
    int index = -1;
};

namespace {

struct Pose2D {
    b2Vec2 position;
    float angle;
};

// Flattens a 3D pose to the XY plane. The angle is the direction of the rotated X axis: a quarter
// turn about Z gives right = (0, 1, 0), so atan2(1, 0) = pi/2. A 60 degree tilt about Y gives
// right.y = 0 and right.x = 0.5, so angle 0.
Pose2D PoseOf(const Transform& t) {
    const glm::vec3 p = t.Position();
    const glm::vec3 right = t.Rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
    return {b2Vec2(p.x, p.y), std::atan2(right.y, right.x)};
}

b2Vec2 ToB2(glm::vec2 v) {
    return {v.x, v.y};
}
glm::vec2 ToGlm(const b2Vec2& v) {
    return {v.x, v.y};
}
bool Finite(glm::vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Relative comparison, so rounding noise does not cause a rebuild. For 2.0 against 2.0001 the
// difference 0.0001 is within about 0.0002, so they match; 2.001 does not. The sign counts, so
// mirroring is a change, while z is ignored. The small constant lets scales near zero match.
bool SameScale(glm::vec3 a, glm::vec3 b) {
    const glm::vec3 d = glm::abs(a - b);
    const glm::vec3 m = glm::max(glm::abs(a), glm::abs(b));
    return d.x <= 1e-4f * m.x + 1e-7f && d.y <= 1e-4f * m.y + 1e-7f;
}

b2BodyType TypeOf(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Dynamic:
            return b2_dynamicBody;
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
    }
    // Reached for a value outside the three cases, which is then treated as dynamic.
    return b2_dynamicBody;
}

// Reads back the pointer CreateFixture stored in the user data. It stays valid while other records
// come and go because `fixtures` holds them by unique_ptr.
Fixture2D* RecordOf(b2Fixture* fixture) {
    return reinterpret_cast<Fixture2D*>(fixture->GetUserData().pointer);
}

// One contact change noted during the step and reported after it. `forA` is what listeners on a's
// side receive, so it describes b, and `forB` the reverse. Forget sets both colliders to null to
// cancel the event.
struct ContactEvent2D {
    enum Type { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit } type;
    Collider2D* a;
    Collider2D* b;
    Collision2D forA;
    Collision2D forB;
};

}  // namespace

// Holds the Box2D world and is its contact listener. Component changes pass through three lists,
// `queuedBodies`, `queuedColliders` and `dirtyBodies`, which Flush empties in that order; contact
// changes pass through `events`, filled by Record and emptied by Deliver.
struct PhysicsScene2D::Impl final : b2ContactListener {
    PhysicsScene2D* self = nullptr;
    World* host = nullptr;
    World::HookId hook = 0;
    b2World world{b2Vec2(0.0f, -9.81f)};

    // Held by unique_ptr so that addresses stay fixed as the vectors grow: components, `parts` and
    // fixture user data all keep raw pointers to these records.
    std::vector<std::unique_ptr<Body2D>> bodies;
    std::vector<std::unique_ptr<Fixture2D>> fixtures;
    /// Colliders with a static body of their own.
    std::vector<Fixture2D*> ownBodies;

    std::vector<Rigidbody2D*> queuedBodies;
    std::vector<Collider2D*> queuedColliders;
    std::vector<Body2D*> dirtyBodies;
    // Filled by GetComponentsInChildren in Flush; a member so that its storage is reused between
    // bodies.
    std::vector<Collider2D*> scratchColliders;

    std::vector<ContactEvent2D> events;
    /// Set while the scene itself removes fixtures: contacts it ends that way are not reported.
    bool removing = false;
    // True while listeners run. Step returns at once then, so a listener cannot start a nested
    // step over the list being read.
    bool delivering = false;

    Impl() { world.SetContactListener(this); }

    void BeginContact(b2Contact* contact) override { Record(contact, true); }
    void EndContact(b2Contact* contact) override { Record(contact, false); }
    void Record(b2Contact* contact, bool begins);

    void Queue(Collider2D& collider);
    void Flush();
    Body2D& BodyFor(Rigidbody2D& rigidbody);
    void Park(Body2D& body);
    void MarkDirty(Body2D& body);
    Body2D* NearestBody(Collider2D& collider);
    void Rehome(Collider2D& collider);
    void Detach(Fixture2D& record);
    void DestroyFixture(Fixture2D& record);
    void AddOwnBody(Fixture2D& record);
    void RemoveOwnBody(Fixture2D& record);
    void CreateFixture(Fixture2D& record, b2Body& body, const b2Transform& local);
    void Rebuild(Body2D& body);
    void ApplySettings(Body2D& body);
    void SyncFromTransforms();
    void WakeAround(b2Fixture& fixture);
    void WriteBack();
    void Deliver();
    void Notify(Collider2D* self, const ContactEvent2D& event, bool asA);
};

//-------------------------------------------------------------------------------------------------
// [SECTION] Scene life
//-------------------------------------------------------------------------------------------------

PhysicsScene2D::PhysicsScene2D() : impl(std::make_unique<Impl>()) {
    impl->self = this;
}

// Clears the pointers that components hold into the scene, so none is left pointing at freed
// records.
PhysicsScene2D::~PhysicsScene2D() {
    Impl& s = *impl;
    s.removing = true;
    for (auto& body : s.bodies) {
        body->rigidbody->scene = nullptr;
        body->rigidbody->body = nullptr;
    }
    for (auto& record : s.fixtures) {
        record->collider->scene = nullptr;
        record->collider->fixture = nullptr;
    }
    // Queue sets `scene` before any record exists, so components still waiting in the queues are
    // not all covered by the loops above.
    for (Rigidbody2D* rb : s.queuedBodies)
        rb->scene = nullptr;
    for (Collider2D* c : s.queuedColliders)
        c->scene = nullptr;
    // The hook's lambda holds a reference to this scene and must not outlive it.
    if (s.host != nullptr && s.hook != 0) s.host->RemoveHook(s.hook);
}

PhysicsScene2D* PhysicsScene2D::Current() {
    World* world = World::Current();
    if (world == nullptr) return nullptr;
    PhysicsScene2D& scene = world->Service<PhysicsScene2D>();
    // A null host marks a scene just created by Service, so the hook is added once however often
    // Current is called.
    if (scene.impl->host == nullptr) {
        scene.impl->host = world;
        scene.impl->hook = world->AddFixedStepHook([&scene](float dt) { scene.Step(dt); });
    }
    return &scene;
}

//-------------------------------------------------------------------------------------------------
// [SECTION] Membership: queue, flush, attach, detach
//-------------------------------------------------------------------------------------------------

void PhysicsScene2D::Queue(Collider2D& collider) {
    impl->Queue(collider);
}

// Several changes before a flush cost one entry: `queued` stays true until Flush takes the
// collider out. The collider's state is read at that point, not here.
void PhysicsScene2D::Impl::Queue(Collider2D& collider) {
    collider.scene = self;
    if (collider.queued) return;
    collider.queued = true;
    queuedColliders.push_back(&collider);
}

void PhysicsScene2D::Queue(Rigidbody2D& rigidbody) {
    rigidbody.scene = this;
    if (rigidbody.queued) return;
    rigidbody.queued = true;
    impl->queuedBodies.push_back(&rigidbody);
}

// Queueing is enough for a new shape, since Rehome detaches and attaches a live collider again
// even when its body stays the same.
void PhysicsScene2D::Reshape(Collider2D& collider) {
    impl->Queue(collider);
}

bool PhysicsScene2D::IsLive(const Body2D* body) {
    return body != nullptr && body->live;
}

// Null for a collider that is not attached and for one on its own static body.
Rigidbody2D* PhysicsScene2D::OwnerOf(const Fixture2D* fixture) {
    if (fixture == nullptr || !fixture->live || fixture->owner == nullptr) return nullptr;
    return fixture->owner->rigidbody;
}

void PhysicsScene2D::Flush() {
    impl->Flush();
}

// The order matters. Bodies come first, because NearestBody accepts live ones only and because
// bodies that appear or go queue their colliders. Colliders come next, filling `parts` and marking
// bodies dirty. Rebuilds come last, so a body with three new colliders is rebuilt once, not three
// times.
void PhysicsScene2D::Impl::Flush() {
    for (size_t i = 0; i < queuedBodies.size(); ++i) {
        Rigidbody2D& rb = *queuedBodies[i];
        rb.queued = false;
        // Compares the wanted state with the present one, so a body disabled and enabled again
        // between two flushes matches neither branch and keeps its motion.
        const bool wanted = rb.IsActiveAndEnabled();
        Body2D* existing = rb.body;
        if (wanted && (existing == nullptr || !existing->live)) {
            Body2D& body = BodyFor(rb);
            body.live = true;
            const Pose2D pose = PoseOf(rb.transform());
            body.body->SetTransform(pose.position, pose.angle);
            // The b2Body may be a parked one taken up again; without this it would go on with the
            // speed it had when it was disabled.
            body.body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
            body.body->SetAngularVelocity(0.0f);
            body.body->SetEnabled(true);
            body.syncedMatrix = rb.transform().LocalToWorld();
            body.writtenAngle = pose.angle;
            MarkDirty(body);
            // Colliders below may stand on static bodies of their own or belong to a body further
            // up. Queueing them lets the second loop find their nearest body anew.
            rb.gameObject()->GetComponentsInChildren(scratchColliders);
            for (Collider2D* c : scratchColliders)
                Queue(*c);
        } else if (!wanted && existing != nullptr && existing->live) {
            Park(*existing);
        }
    }
    queuedBodies.clear();

    for (size_t i = 0; i < queuedColliders.size(); ++i) {
        Collider2D& c = *queuedColliders[i];
        c.queued = false;
        Rehome(c);
    }
    queuedColliders.clear();

    for (size_t i = 0; i < dirtyBodies.size(); ++i) {
        Body2D& body = *dirtyBodies[i];
        body.dirty = false;
        // A body parked after being marked is skipped; it is marked again when it comes back to
        // life.
        if (body.live) Rebuild(body);
    }
    dirtyBodies.clear();
}

// Returns the existing record if there is one, parked or not. A new record starts with `live`
// false, and Flush sets its pose and switches it on.
Body2D& PhysicsScene2D::Impl::BodyFor(Rigidbody2D& rb) {
    if (rb.body != nullptr) return *rb.body;
    auto record = std::make_unique<Body2D>();
    Body2D& body = *record;
    body.rigidbody = &rb;
    b2BodyDef def;
    def.type = TypeOf(rb.bodyType());
    body.body = world.CreateBody(&def);
    body.index = static_cast<int>(bodies.size());
    bodies.push_back(std::move(record));
    rb.body = &body;
    return body;
}

// Takes a body out of the simulation but keeps it for reuse. Its colliders are queued again, so
// the next pass over `queuedColliders` gives them to a body further up or to static bodies of
// their own. Within Flush that pass follows at once; after Forget it waits for the next flush.
void PhysicsScene2D::Impl::Park(Body2D& body) {
    removing = true;
    for (Fixture2D* part : body.parts) {
        DestroyFixture(*part);
        part->owner = nullptr;
        // With `live` false, Rehome does not call Detach for a part that has already been taken
        // off here.
        part->live = false;
        Queue(*part->collider);
    }
    body.parts.clear();
    body.body->SetEnabled(false);
    removing = false;
    body.live = false;
}

void PhysicsScene2D::Impl::MarkDirty(Body2D& body) {
    if (body.dirty) return;
    body.dirty = true;
    dirtyBodies.push_back(&body);
}

// Starts at the collider's own object and climbs. A disabled or parked body does not stop the
// search, so the collider can pass to one higher up. Null means it needs a static body.
Body2D* PhysicsScene2D::Impl::NearestBody(Collider2D& collider) {
    for (Transform* t = &collider.transform(); t != nullptr; t = t->Parent()) {
        Rigidbody2D* rb = t->gameObject()->GetComponent<Rigidbody2D>();
        if (rb != nullptr && rb->IsActiveAndEnabled() && rb->body != nullptr && rb->body->live) {
            return rb->body;
        }
    }
    return nullptr;
}

// Brings one collider in line with its present state by detaching it and, if still wanted,
// attaching it afresh. A collider that was never enabled gets no record.
void PhysicsScene2D::Impl::Rehome(Collider2D& collider) {
    const bool wanted = collider.IsActiveAndEnabled();
    Fixture2D* record = collider.fixture;
    if (record == nullptr) {
        if (!wanted) return;
        auto created = std::make_unique<Fixture2D>();
        record = created.get();
        record->collider = &collider;
        fixtures.push_back(std::move(created));
        collider.fixture = record;
    }
    if (record->live) Detach(*record);
    if (!wanted) return;
    record->live = true;
    Body2D* owner = NearestBody(collider);
    record->owner = owner;
    if (owner != nullptr) {
        // No fixture is made here: its place depends on the body's pose, so Rebuild makes it once
        // the body's parts are all known.
        owner->parts.push_back(record);
        MarkDirty(*owner);
    } else {
        AddOwnBody(*record);
    }
}

void PhysicsScene2D::Impl::DestroyFixture(Fixture2D& record) {
    if (record.fixture == nullptr) return;
    // Saved and restored rather than cleared, because Park calls this in a loop with the flag
    // already set and needs it to stay set.
    const bool was = removing;
    removing = true;
    record.fixture->GetBody()->DestroyFixture(record.fixture);
    removing = was;
    record.fixture = nullptr;
}

// Undoes whichever attachment Rehome made. An owning body is marked dirty because losing a part
// changes the inertia ApplySettings works out from the fixtures. For a static body the fixture
// goes with it.
void PhysicsScene2D::Impl::Detach(Fixture2D& record) {
    if (record.owner != nullptr) {
        auto& parts = record.owner->parts;
        parts.erase(std::remove(parts.begin(), parts.end(), &record), parts.end());
        DestroyFixture(record);
        MarkDirty(*record.owner);
        record.owner = nullptr;
    }
    if (record.staticBody != nullptr) RemoveOwnBody(record);
    record.live = false;
}

// A fixture for the collider on `body`, placed at `local` (the collider's frame in the body's).
void PhysicsScene2D::Impl::CreateFixture(Fixture2D& record, b2Body& body,
                                         const b2Transform& local) {
    const Collider2D& c = *record.collider;
    const Collider2D::Shape shape = c.GetShape();
    const glm::vec3 scale = c.transform().LossyScale();
    record.syncedScale = scale;
    // Sizes use the scale without its sign, while the offset below keeps it: at scale (-2, 1) an
    // offset of (0.5, 0) becomes (-1, 0), on the mirrored side, and a box of size (1, 1) gets half
    // extents (1, 0.5).
    const glm::vec2 s(std::abs(scale.x), std::abs(scale.y));
    const b2Vec2 center = b2Mul(local, b2Vec2(shape.offset.x * scale.x, shape.offset.y * scale.y));
    b2PolygonShape box;
    b2CircleShape circle;
    b2FixtureDef def;
    if (shape.kind == Collider2D::Kind::Box) {
        // The floor of 0.001 keeps a box with zero size or scale from reaching Box2D as a polygon
        // without area.
        const glm::vec2 half = glm::max(glm::abs(shape.size) * s * 0.5f, glm::vec2(1e-3f));
        box.SetAsBox(half.x, half.y, center, local.q.GetAngle());
        def.shape = &box;
    } else {
        circle.m_p = center;
        // A circle cannot be stretched, so the larger axis decides: radius 0.5 at scale (2, 1)
        // becomes 1.
        circle.m_radius = std::max(std::abs(shape.radius) * std::max(s.x, s.y), 1e-3f);
        def.shape = &circle;
    }
    // The value matters only as a common base: ApplySettings scales the resulting inertia to the
    // Rigidbody2D's mass.
    def.density = 1.0f;
    def.friction = c.material().friction;
    def.restitution = c.material().bounciness;
    def.isSensor = c.isTrigger();
    def.userData.pointer = reinterpret_cast<uintptr_t>(&record);
    record.fixture = body.CreateFixture(&def);
}

void PhysicsScene2D::Impl::AddOwnBody(Fixture2D& record) {
    const Pose2D pose = PoseOf(record.collider->transform());
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = pose.position;
    def.angle = pose.angle;
    record.staticBody = world.CreateBody(&def);
    // The static body stands exactly at the collider's pose, so the fixture needs no transform of
    // its own within it.
    CreateFixture(record, *record.staticBody, b2Transform(b2Vec2(0.0f, 0.0f), b2Rot(0.0f)));
    record.syncedMatrix = record.collider->transform().LocalToWorld();
    record.ownIndex = static_cast<int>(ownBodies.size());
    ownBodies.push_back(&record);
}

// Destroying the body destroys its fixture too, so both pointers are cleared. The last entry fills
// the gap: removing B from [A, B, C] gives [A, C] with C's index now 1. If the record is itself
// last, it is written over itself and popped, which is why its index is reset at the end.
void PhysicsScene2D::Impl::RemoveOwnBody(Fixture2D& record) {
    const bool was = removing;
    removing = true;
    world.DestroyBody(record.staticBody);
    removing = was;
    record.staticBody = nullptr;
    record.fixture = nullptr;
    Fixture2D* last = ownBodies.back();
    ownBodies[record.ownIndex] = last;
    last->ownIndex = record.ownIndex;
    ownBodies.pop_back();
    record.ownIndex = -1;
}

void PhysicsScene2D::Forget(Collider2D& collider) {
    Impl& s = *impl;
    if (collider.queued) {
        std::erase(s.queuedColliders, &collider);
        collider.queued = false;
    }
    Fixture2D* record = collider.fixture;
    for (ContactEvent2D& e : s.events) {
        // Cancelled in place rather than erased, because Deliver may be walking this list by index
        // when a listener causes the collider to go.
        if (e.a == &collider || e.b == &collider) e.a = e.b = nullptr;
    }
    if (record == nullptr) return;
    // Detach must come before the record is freed: it removes the pointers to it from `parts` or
    // `ownBodies` and destroys the fixture whose user data refers to it.
    if (record->live) s.Detach(*record);
    collider.fixture = nullptr;
    std::erase_if(s.fixtures, [&](const auto& f) { return f.get() == record; });
}

void PhysicsScene2D::Forget(Rigidbody2D& rigidbody) {
    Impl& s = *impl;
    if (rigidbody.queued) {
        std::erase(s.queuedBodies, &rigidbody);
        rigidbody.queued = false;
    }
    Body2D* body = rigidbody.body;
    if (body == nullptr) return;
    // Parking first saves the colliders: their records drop the owner and are queued for a new
    // home before the b2Body is destroyed.
    if (body->live) s.Park(*body);
    std::erase(s.dirtyBodies, body);
    s.removing = true;
    s.world.DestroyBody(body->body);
    s.removing = false;
    rigidbody.body = nullptr;
    // Removal by swapping with the last record, whose `index` is corrected before the pop. Order
    // in `bodies` therefore changes.
    const int index = body->index;
    std::swap(s.bodies[index], s.bodies.back());
    s.bodies[index]->index = index;
    s.bodies.pop_back();
}

//-------------------------------------------------------------------------------------------------
// [SECTION] Bodies: settings, forces
//-------------------------------------------------------------------------------------------------

void PhysicsScene2D::Impl::Rebuild(Body2D& body) {
    Rigidbody2D& rb = *body.rigidbody;
    const Pose2D pose = PoseOf(rb.transform());
    body.body->SetTransform(pose.position, pose.angle);
    body.syncedMatrix = rb.transform().LocalToWorld();
    body.syncedScale = rb.transform().LossyScale();
    const b2Transform inverse(pose.position, b2Rot(pose.angle));
    for (Fixture2D* part : body.parts) {
        DestroyFixture(*part);
        const Pose2D p = PoseOf(part->collider->transform());
        const b2Transform local = b2MulT(inverse, b2Transform(p.position, b2Rot(p.angle)));
        CreateFixture(*part, *body.body, local);
    }
    ApplySettings(body);
}

void PhysicsScene2D::ApplySettings(Body2D& body) {
    // A dirty body gets its settings at the end of Rebuild, so doing it now would be wasted work.
    if (body.dirty) return;
    impl->ApplySettings(body);
}

void PhysicsScene2D::Impl::ApplySettings(Body2D& body) {
    const Rigidbody2D& rb = *body.rigidbody;
    b2Body& b = *body.body;
    const b2BodyType type = TypeOf(rb.bodyType());
    if (b.GetType() != type) {
        // Changing the type makes Box2D drop the body's contacts; the flag keeps those from being
        // reported as exits.
        removing = true;
        b.SetType(type);
        removing = false;
        b.SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        b.SetAngularVelocity(0.0f);
    }
    b.SetGravityScale(rb.gravityScale());
    b.SetLinearDamping(rb.drag());
    b.SetAngularDamping(rb.angularDrag());
    // Must come before the mass is set, since Box2D recomputes mass data when this flag changes
    // and would overwrite it.
    b.SetFixedRotation(HasConstraint(rb.constraints(), RigidbodyConstraints2D::FreezeRotation));
    if (type == b2_dynamicBody) {
        // Box2D derives mass from area; the game sets it directly, so scale what area gives.
        b.ResetMassData();
        b2MassData mass;
        b.GetMassData(&mass);
        const float areaMass = mass.mass;
        // A 2 by 1 box has area mass 2 and inertia 2 * (4 + 1) / 12 = 0.83; for a mass of 6 that
        // becomes 0.83 * 6 / 2 = 2.5. A body without parts gets the inertia of a disc of radius
        // 0.25, so it can still be turned by torque.
        mass.I = areaMass > 0.0f && !body.parts.empty() ? mass.I * rb.mass() / areaMass
                                                        : 0.5f * rb.mass() * 0.25f * 0.25f;
        mass.mass = rb.mass();
        b.SetMassData(&mass);
    }
    // A sleeping body would otherwise not react to new gravity, drag or constraints until
    // something touched it.
    b.SetAwake(true);
}

glm::vec2 PhysicsScene2D::Velocity(const Body2D& body) const {
    return ToGlm(body.body->GetLinearVelocity());
}

void PhysicsScene2D::SetVelocity(Body2D& body, glm::vec2 velocity) {
    // A NaN or infinite value would spread through the solver to whatever the body touches, so the
    // call is dropped and the old velocity stays.
    if (!Finite(velocity)) return;
    body.body->SetLinearVelocity(ToB2(velocity));
}

float PhysicsScene2D::AngularVelocity(const Body2D& body) const {
    // In radians per second, as Box2D keeps it; Rotation likewise returns radians.
    return body.body->GetAngularVelocity();
}

void PhysicsScene2D::SetAngularVelocity(Body2D& body, float velocity) {
    if (!std::isfinite(velocity)) return;
    body.body->SetAngularVelocity(velocity);
}

glm::vec2 PhysicsScene2D::Position(const Body2D& body) const {
    return ToGlm(body.body->GetPosition());
}

float PhysicsScene2D::Rotation(const Body2D& body) const {
    return body.body->GetAngle();
}

// Moves Transform and b2Body together, keeping z, the body's angle and its velocity.
void PhysicsScene2D::Teleport(Body2D& body, glm::vec2 position) {
    if (!Finite(position)) return;
    Transform& t = body.rigidbody->transform();
    const glm::vec3 p = t.Position();
    t.SetPosition(glm::vec3(position, p.z));
    // Recorded after the move, so SyncFromTransforms does not take it for a change made by game
    // code.
    body.syncedMatrix = t.LocalToWorld();
    body.body->SetTransform(ToB2(position), body.body->GetAngle());
    body.body->SetAwake(true);
}

// A Force is gathered until the next step and acts over its dt; any other mode is an impulse that
// changes velocity at once, so 6 on a mass of 3 adds 2. Box2D ignores both on bodies that are not
// dynamic. The `true` wakes a sleeping body.
void PhysicsScene2D::AddForce(Body2D& body, glm::vec2 force, ForceMode2D mode) {
    if (!Finite(force)) return;
    if (mode == ForceMode2D::Force) {
        body.body->ApplyForceToCenter(ToB2(force), true);
    } else {
        body.body->ApplyLinearImpulseToCenter(ToB2(force), true);
    }
}

void PhysicsScene2D::AddTorque(Body2D& body, float torque, ForceMode2D mode) {
    if (!std::isfinite(torque)) return;
    if (mode == ForceMode2D::Force) {
        body.body->ApplyTorque(torque, true);
    } else {
        body.body->ApplyAngularImpulse(torque, true);
    }
}

void PhysicsScene2D::Sleep(Body2D& body) {
    body.body->SetAwake(false);
}

void PhysicsScene2D::WakeUp(Body2D& body) {
    body.body->SetAwake(true);
}

bool PhysicsScene2D::IsSleeping(const Body2D& body) const {
    return !body.body->IsAwake();
}

glm::vec2 PhysicsScene2D::Gravity() const {
    return ToGlm(impl->world.GetGravity());
}

void PhysicsScene2D::SetGravity(glm::vec2 gravity) {
    if (!Finite(gravity)) {
        Log::Error("2D gravity must be finite; kept {}", impl->world.GetGravity().y);
        return;
    }
    impl->world.SetGravity(ToB2(gravity));
    // Gravity is not applied to sleeping bodies, so resting ones must wake to feel the change.
    for (auto& body : impl->bodies) {
        if (body->live) body->body->SetAwake(true);
    }
}

//-------------------------------------------------------------------------------------------------
// [SECTION] The fixed step and contacts
//-------------------------------------------------------------------------------------------------

void PhysicsScene2D::Step(float dt) {
    Impl& s = *impl;
    // Written as a negated comparison so that NaN is refused along with zero and negative steps.
    if (s.delivering || !(dt > 0.0f)) return;
    s.Flush();
    s.SyncFromTransforms();
    // The second flush applies what the sync has just found: bodies and static colliders whose
    // scale changed need new fixtures before the simulation runs.
    s.Flush();
    s.world.Step(dt, 8, 3);
    s.WriteBack();
    s.Deliver();
}

// Objects moved by game code since the last step: bodies and static colliders follow.
void PhysicsScene2D::Impl::SyncFromTransforms() {
    for (auto& record : bodies) {
        Body2D& body = *record;
        if (!body.live || body.dirty) continue;
        const Transform& t = body.rigidbody->transform();
        const glm::mat4& matrix = t.LocalToWorld();
        // An exact comparison works because the scene stores the matrix again after its own
        // writes, so a difference means the object was moved from outside.
        if (matrix != body.syncedMatrix) {
            body.syncedMatrix = matrix;
            if (!SameScale(t.LossyScale(), body.syncedScale)) {
                // Fixtures have the scale built into their shapes, so a new scale needs a rebuild;
                // a plain move only sets the pose.
                MarkDirty(body);
            } else {
                const Pose2D pose = PoseOf(t);
                body.body->SetTransform(pose.position, pose.angle);
                body.writtenAngle = pose.angle;
                body.body->SetAwake(true);
            }
        }
        const RigidbodyConstraints2D c = body.rigidbody->constraints();
        if (HasConstraint(c, RigidbodyConstraints2D::FreezePositionX) ||
            HasConstraint(c, RigidbodyConstraints2D::FreezePositionY)) {
            body.frozenAt = body.body->GetPosition();
        }
    }
    for (size_t i = 0; i < ownBodies.size(); ++i) {
        Fixture2D& record = *ownBodies[i];
        const Transform& t = record.collider->transform();
        const glm::mat4& matrix = t.LocalToWorld();
        if (matrix == record.syncedMatrix) continue;
        record.syncedMatrix = matrix;
        if (!SameScale(t.LossyScale(), record.syncedScale)) {
            // Queued instead of rehomed on the spot, because removing its static body would
            // reorder `ownBodies` under this loop.
            Queue(*record.collider);
            continue;
        }
        const Pose2D pose = PoseOf(t);
        record.staticBody->SetTransform(pose.position, pose.angle);
        // Comes after SetTransform, since the search uses the body's new pose. Moving a static
        // body does not itself wake its neighbours.
        WakeAround(*record.fixture);
    }
}

// Moved scenery must meet the bodies asleep where it now is.
void PhysicsScene2D::Impl::WakeAround(b2Fixture& fixture) {
    struct Waker final : b2QueryCallback {
        bool ReportFixture(b2Fixture* found) override {
            b2Body* body = found->GetBody();
            if (body->GetType() != b2_staticBody && !body->IsAwake()) body->SetAwake(true);
            // Returning true tells Box2D to go on to the next fixture.
            return true;
        }
    } waker;
    b2AABB box;
    fixture.GetShape()->ComputeAABB(&box, fixture.GetBody()->GetTransform(), 0);
    world.QueryAABB(&waker, box);
}

void PhysicsScene2D::Impl::WriteBack() {
    for (auto& record : bodies) {
        Body2D& body = *record;
        if (!body.live) continue;
        b2Body& b = *body.body;
        if (b.GetType() == b2_staticBody || !b.IsAwake()) continue;
        const RigidbodyConstraints2D c = body.rigidbody->constraints();
        const bool freezeX = HasConstraint(c, RigidbodyConstraints2D::FreezePositionX);
        const bool freezeY = HasConstraint(c, RigidbodyConstraints2D::FreezePositionY);
        // Box2D has no lock for a single axis, so the step runs freely and the frozen axis is put
        // back: from x = 2 to 2.1 becomes 2 again, with v.x set to 0 so that speed does not build
        // up. The other axis keeps its motion.
        if (freezeX || freezeY) {
            b2Vec2 p = b.GetPosition();
            b2Vec2 v = b.GetLinearVelocity();
            if (freezeX) p.x = body.frozenAt.x, v.x = 0.0f;
            if (freezeY) p.y = body.frozenAt.y, v.y = 0.0f;
            b.SetTransform(p, b.GetAngle());
            b.SetLinearVelocity(v);
        }
        Transform& t = body.rigidbody->transform();
        const b2Vec2 p = b.GetPosition();
        const float z = t.Position().z;
        // Applying the change, not the absolute angle, keeps any tilt about X or Y that the
        // Transform has. From a written angle of 0.50 to 0.52, the object turns by 0.02 about the
        // world's Z axis.
        const float turn = b.GetAngle() - body.writtenAngle;
        if (turn != 0.0f) {
            const glm::quat spin = glm::angleAxis(turn, glm::vec3(0.0f, 0.0f, 1.0f));
            t.SetPositionAndRotation(glm::vec3(p.x, p.y, z), spin * t.Rotation());
            body.writtenAngle = b.GetAngle();
        } else {
            t.SetPosition(glm::vec3(p.x, p.y, z));
        }
        // Without this the next SyncFromTransforms would read the body's own motion as a move by
        // game code and set its pose again.
        body.syncedMatrix = t.LocalToWorld();
    }
}

// Called by Box2D in the middle of its step, when the world is locked against changes, so the
// contact is copied into `events` and listeners hear of it later from Deliver.
void PhysicsScene2D::Impl::Record(b2Contact* contact, bool begins) {
    if (removing) return;
    Fixture2D* fa = RecordOf(contact->GetFixtureA());
    Fixture2D* fb = RecordOf(contact->GetFixtureB());
    if (fa == nullptr || fb == nullptr) return;
    // One sensor is enough to make the contact a trigger; such events carry the other collider and
    // body but no points or velocities.
    const bool trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    ContactEvent2D event{};
    if (trigger) {
        event.type = begins ? ContactEvent2D::TriggerEnter : ContactEvent2D::TriggerExit;
    } else {
        event.type = begins ? ContactEvent2D::CollisionEnter : ContactEvent2D::CollisionExit;
    }
    event.a = fa->collider;
    event.b = fb->collider;
    event.forA.collider = fb->collider;
    event.forA.rigidbody = PhysicsScene2D::OwnerOf(fb);
    event.forB.collider = fa->collider;
    event.forB.rigidbody = PhysicsScene2D::OwnerOf(fa);
    if (!trigger) {
        const b2Vec2 va = contact->GetFixtureA()->GetBody()->GetLinearVelocity();
        const b2Vec2 vb = contact->GetFixtureB()->GetBody()->GetLinearVelocity();
        // The other side's velocity minus one's own: if A falls at (0, -5) onto a resting B, A is
        // told (0, 5) and B (0, -5).
        event.forA.relativeVelocity = ToGlm(vb - va);
        event.forB.relativeVelocity = ToGlm(va - vb);
        b2WorldManifold world;
        contact->GetWorldManifold(&world);
        const int points = std::min(contact->GetManifold()->pointCount, 2);
        for (int i = 0; i < points; ++i) {
            // Box2D's normal points from A to B.
            const ContactPoint2D onA{ToGlm(world.points[i]), -ToGlm(world.normal),
                                     world.separations[i]};
            event.forA.contacts[i] = onA;
            // The same point with the normal turned round, so each side's normal points towards
            // itself.
            event.forB.contacts[i] = {onA.point, -onA.normal, onA.separation};
        }
        event.forA.contactCount = event.forB.contactCount = points;
    }
    events.push_back(event);
}

void PhysicsScene2D::Impl::Deliver() {
    delivering = true;
    // Reports may disable colliders, which may end more contacts: those are not reported.
    for (size_t i = 0; i < events.size(); ++i) {
        const ContactEvent2D event = events[i];
        if (event.a == nullptr || event.b == nullptr) continue;
        const bool begins = event.type == ContactEvent2D::TriggerEnter ||
                            event.type == ContactEvent2D::CollisionEnter;
        // An earlier report may have disabled one of the pair, and then its enter is dropped.
        // Exits are not held back by this check.
        if (begins && (!event.a->IsActiveAndEnabled() || !event.b->IsActiveAndEnabled())) continue;
        Notify(event.a, event, true);
        Notify(event.b, event, false);
    }
    events.clear();
    delivering = false;
}

// Reports to the listeners on the collider's own object, then to those on its body's object if
// that is a different one, so a script beside the Rigidbody2D hears of contacts on child
// colliders.
void PhysicsScene2D::Impl::Notify(Collider2D* self, const ContactEvent2D& event, bool asA) {
    Collider2D* other = asA ? event.b : event.a;
    const Collision2D& collision = asA ? event.forA : event.forB;
    auto tell = [&](Object* object) {
        // The size is read again on every turn, and enabled state checked just before the call,
        // because a listener may add components or disable a later one.
        for (size_t i = 0; i < object->Components().size(); ++i) {
            Component* component = object->Components()[i].get();
            if (!component->IsActiveAndEnabled()) continue;
            auto* listener = dynamic_cast<PhysicsListener2D*>(component);
            if (listener == nullptr) continue;
            switch (event.type) {
                case ContactEvent2D::TriggerEnter:
                    listener->OnTriggerEnter2D(other);
                    break;
                case ContactEvent2D::TriggerExit:
                    listener->OnTriggerExit2D(other);
                    break;
                case ContactEvent2D::CollisionEnter:
                    listener->OnCollisionEnter2D(collision);
                    break;
                case ContactEvent2D::CollisionExit:
                    listener->OnCollisionExit2D(collision);
                    break;
            }
        }
    };
    Object* own = self->gameObject();
    tell(own);
    // Asked at delivery time: a collider detached or parked since the step has no owner, and then
    // just its own object is told.
    Rigidbody2D* body = PhysicsScene2D::OwnerOf(self->fixture);
    if (body != nullptr && body->gameObject() != own) tell(body->gameObject());
}
