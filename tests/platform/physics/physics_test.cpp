/*
 * Checks the physics layer by building small scenes of boxes, balls and coins, stepping the
 * fixture's world and reading back positions, velocities, sleep states and reported contacts. The
 * builder methods of the fixture make objects whose sizes and heights are chosen so that expected
 * results follow by simple arithmetic, such as a resting centre lying half a thickness above the
 * table top at 0. Contacts reach the tests through a listener component that counts calls and
 * records the other side's tag. Ray, sphere cast and overlap queries are called directly, often
 * with no step in between, while motion needs steps before it shows. Layer names are shared static
 * state, set before a test and reset after it.
 */
#include "platform/physics/physics.h"
#include "platform/engine/object.h"
#include "platform/log/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/physics_listener.h"
#include "platform/physics/rigidbody.h"
#include "support/world_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int kCoinLayer = 8;
constexpr int kTableLayer = 9;
constexpr int kButtonLayer = 10;

// Counts what physics reports to its object, with the tags of the other sides.
class ContactLog : public Behaviour, public PhysicsListener {
public:
    int triggerEnters = 0;
    int triggerExits = 0;
    int collisionEnters = 0;
    int collisionExits = 0;
    // Entries from all four callbacks in the order they arrive. Exits carry the prefix "exit ", so
    // one comparison of the whole list checks partner, kind and order together.
    std::vector<std::string> tags;
    // Points from the other object towards this one: a ball lying on a table gets y = +1, the
    // table gets y = -1. It stays zero until a collision with a contact point arrives.
    glm::vec3 lastNormal{0.0f};

    void OnTriggerEnter(Collider* other) override {
        ++triggerEnters;
        tags.push_back(other->gameObject()->tag);
    }
    void OnTriggerExit(Collider* other) override {
        ++triggerExits;
        tags.push_back("exit " + other->gameObject()->tag);
    }
    void OnCollisionEnter(const Collision& collision) override {
        ++collisionEnters;
        tags.push_back(collision.gameObject()->tag);
        // Without the count check the first contact would be read even when the collision brings
        // no contact points.
        if (collision.contactCount > 0) lastNormal = collision.contacts[0].normal;
    }
    void OnCollisionExit(const Collision& collision) override {
        ++collisionExits;
        tags.push_back("exit " + collision.gameObject()->tag);
    }
};

class PhysicsTest : public WorldFixture {
protected:
    PhysicsTest() {
        // The names must exist before a test calls LayerMask::GetMask with them, so they are set
        // while the fixture is built.
        LayerMask::SetLayerName(kCoinLayer, "Coin");
        LayerMask::SetLayerName(kTableLayer, "Table");
        LayerMask::SetLayerName(kButtonLayer, "Button");
    }
    // The names are static and would otherwise carry over into the next test.
    ~PhysicsTest() override { LayerMask::ResetNames(); }

    /// A static box whose top face is at `top`.
    Object* Table(float top = 0.0f, glm::vec3 size = {10.0f, 0.2f, 10.0f}) {
        // No Rigidbody is added, which is what makes the table static.
        Object* table = Object::Create("Table");
        table->tag = "Table";
        table->layer = kTableLayer;
        // The position is the box's centre, so it lies half a thickness under the wanted top: 0.2
        // thick with its top at 0 puts the centre at y = -0.1.
        table->transform().SetPosition({0.0f, top - size.y * 0.5f, 0.0f});
        table->AddComponent<BoxCollider>()->SetSize(size);
        return table;
    }

    // The collider keeps its default size, which the tests count on being a unit cube: a box at z
    // = 2 has its near face at 1.5. It is static until the caller adds a Rigidbody.
    Object* Box(std::string name, glm::vec3 position, int layer = 0) {
        Object* box = Object::Create(std::move(name));
        box->layer = layer;
        box->transform().SetPosition(position);
        box->AddComponent<BoxCollider>();
        return box;
    }

    /// A coin as the game drops them: a thin cylinder 0.5 across and 4 cm thick.
    Object* Coin(glm::vec3 position, glm::quat rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) {
        Object* coin = Object::Create("Coin");
        coin->tag = "Coin";
        coin->layer = kCoinLayer;
        coin->transform().SetPosition(position);
        coin->transform().SetRotation(rotation);
        // The scale alone gives the coin its shape, as the collider keeps its default measures. A
        // y scale of 0.02 makes it 0.04 thick, so a coin lying flat has its centre at y = 0.02.
        coin->transform().SetLocalScale({0.5f, 0.02f, 0.5f});
        coin->AddComponent<Rigidbody>();
        coin->AddComponent<CylinderCollider>();
        return coin;
    }

    /// The game's coin: 0.5 across, 5 cm thick, 1 kg, a little bouncy.
    Object* GameCoin(glm::vec3 position, glm::quat rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) {
        // Here the collider is given its size and the scale stays as it is, unlike the coin above.
        // Half of 0.05 puts the centre of one lying flat at y = 0.025.
        Object* coin = Object::Create("Coin");
        coin->tag = "Coin";
        coin->layer = kCoinLayer;
        coin->transform().SetPosition(position);
        coin->transform().SetRotation(rotation);
        coin->AddComponent<Rigidbody>();
        auto* collider = coin->AddComponent<CylinderCollider>();
        collider->SetRadius(0.25f);
        collider->SetHeight(0.05f);
        collider->SetMaterial({0.5f, 0.1f});
        return coin;
    }

    /// The game's table: 10 by 14, its top at 0, walled in 1.5 high.
    void WalledTable() {
        Table(0.0f, {10.0f, 1.0f, 14.0f});
        // Inner faces meet the table's edges: 5.25 - 0.25 = 5 in x and 7.25 - 0.25 = 7 in z. The
        // side walls are 15 long, reaching 7.5, so they also close the corners behind the end
        // walls.
        for (float side : {-1.0f, 1.0f}) {
            Box("Wall", {side * 5.25f, 0.75f, 0.0f})
                ->GetComponent<BoxCollider>()
                ->SetSize({0.5f, 1.5f, 15.0f});
            Box("Wall", {0.0f, 0.75f, side * 7.25f})
                ->GetComponent<BoxCollider>()
                ->SetSize({10.0f, 1.5f, 0.5f});
        }
    }

    // The radius is set on the collider, so a ball at rest has its centre one radius above what it
    // lies on.
    Object* Ball(glm::vec3 position, float radius = 0.25f) {
        Object* ball = Object::Create("Ball");
        ball->tag = "Ball";
        ball->transform().SetPosition(position);
        ball->AddComponent<Rigidbody>();
        ball->AddComponent<SphereCollider>()->SetRadius(radius);
        return ball;
    }
};

// Three unit boxes stand in a row along z with near faces at 1.5, 4.5 and 7.5, so the distance
// alone tells which one the ray met.
TEST_F(PhysicsTest, RaycastHitsTheNearestColliderInTheMaskAndIgnoresTheOthers) {
    Box("Button", {0.0f, 0.0f, 2.0f}, kButtonLayer);
    Box("Coin", {0.0f, 0.0f, 5.0f}, kCoinLayer);
    Box("Plain", {0.0f, 0.0f, 8.0f}, 0);
    struct Case {
        int mask;
        float maxDistance;
        const char* expected;  // nullptr: no hit
        float distance;
    };
    // With Coin and Default both in the mask the coin at 4.5 wins over the plain box at 7.5. A
    // range of 4 ends before the coin's face at 4.5, and an empty mask matches nothing.
    const Case cases[] = {
        {Physics::kAllLayers, Physics::kInfinity, "Button", 1.5f},
        {LayerMask::GetMask("Coin"), Physics::kInfinity, "Coin", 4.5f},
        {LayerMask::GetMask("Coin", "Default"), Physics::kInfinity, "Coin", 4.5f},
        {1 << 0, Physics::kInfinity, "Plain", 7.5f},
        {LayerMask::GetMask("Coin"), 4.0f, nullptr, 0.0f},
        {0, Physics::kInfinity, nullptr, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected != nullptr ? c.expected : "no hit");
        RaycastHit hit;
        // Direction need not be unit length.
        const bool found =
            Physics::Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 3.0f}, hit, c.maxDistance, c.mask);
        // This stops the test on a mismatch, because the checks below read the collider of a hit
        // that must exist.
        ASSERT_EQ(found, c.expected != nullptr);
        if (!found) continue;
        EXPECT_EQ(hit.collider->gameObject()->name, c.expected);
        // Distance is in metres, not in multiples of the direction vector, whose length is 3: the
        // button must give 1.5, not 0.5. The ray starts at z = 0, so the hit point's z is the same
        // number.
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
        // The normal faces back against the ray.
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
        EXPECT_EQ(hit.rigidbody(), nullptr);
    }
    // A zero direction points nowhere, so the cast must report no hit.
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, hit));
}

TEST_F(PhysicsTest, SphereCastIntoFifteenSlotsAmongFortyCoinsWritesAtMostFifteen) {
    Table();
    // Eight columns by five rows, 0.2 apart: x runs from -0.7 to 0.7 and z from -0.4 to 0.4. The
    // farthest centre is about 0.81 from the middle, so the whole grid starts inside the cast
    // sphere of radius 1.
    for (int i = 0; i < 40; ++i)
        Coin({(i % 8) * 0.2f - 0.7f, 0.02f, (i / 8) * 0.2f - 0.4f});
    std::array<RaycastHit, 20> buffer{};
    // The buffer's own address cannot be that of a real collider. It marks untouched slots and is
    // compared, never dereferenced.
    Collider* sentinel = reinterpret_cast<Collider*>(&buffer);
    for (RaycastHit& hit : buffer)
        hit.collider = sentinel;
    // The call is told of 15 slots although the buffer has 20, so the last five show whether
    // anything was written past the limit.
    const int count =
        Physics::SphereCastNonAlloc({0.0f, 0.0f, 0.0f}, 1.0f, {0.0f, -1.0f, 0.0f}, buffer.data(),
                                    15, 2.0f, LayerMask::GetMask("Coin"));
    EXPECT_EQ(count, 15);
    for (int i = 0; i < 15; ++i) {
        ASSERT_NE(buffer[i].collider, sentinel);
        EXPECT_EQ(buffer[i].collider->gameObject()->tag, "Coin");
    }
    for (int i = 15; i < 20; ++i)
        EXPECT_EQ(buffer[i].collider, sentinel) << "slot " << i;

    // The whole cluster, with room to spare; the table only when its layer is asked for.
    std::array<RaycastHit, 64> roomy{};
    EXPECT_EQ(Physics::SphereCastNonAlloc({0.0f, 0.0f, 0.0f}, 1.0f, {0.0f, -1.0f, 0.0f},
                                          roomy.data(), 64, 2.0f, LayerMask::GetMask("Coin")),
              40);
    // The table adds one to the 40 coins: a collider is reported once, however much of it the
    // sphere sweeps over.
    EXPECT_EQ(
        Physics::SphereCastNonAlloc({0.0f, 0.0f, 0.0f}, 1.0f, {0.0f, -1.0f, 0.0f}, roomy.data(), 64,
                                    2.0f, LayerMask::GetMask("Coin", "Table")),
        41);
}

// The sphere starts inside the first box and moves down. Far is created before Near, so the
// expected order must come from distance and not from creation. Aside begins at x = 2.5, well
// outside the sphere's path of radius 0.5.
TEST_F(PhysicsTest, SphereCastReportsOverlapsFirstThenWhatItMeetsOnTheWay) {
    Box("Start", {0.0f, 0.0f, 0.0f});
    Box("Far", {0.0f, -6.0f, 0.0f});
    Box("Near", {0.0f, -3.0f, 0.0f});
    Box("Aside", {3.0f, -3.0f, 0.0f});
    std::array<RaycastHit, 8> hits{};
    const int count = Physics::SphereCastNonAlloc({0.0f, 0.2f, 0.0f}, 0.5f, {0.0f, -1.0f, 0.0f},
                                                  hits.data(), 8, 10.0f);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(hits[0].collider->gameObject()->name, "Start");
    // A collider that overlaps the sphere at its start has distance exactly zero.
    EXPECT_EQ(hits[0].distance, 0.0f);
    EXPECT_EQ(hits[1].collider->gameObject()->name, "Near");
    // The sphere's bottom (0.2 - 0.5) meets the top face (-2.5) after 2.2 m.
    EXPECT_NEAR(hits[1].distance, 2.2f, 0.05f);
    EXPECT_EQ(hits[2].collider->gameObject()->name, "Far");
    // The far box's top is at -5.5, a travel of 5.2 from the sphere's bottom at -0.3. A limit of 4
    // therefore keeps the overlap and the near box at 2.2, and drops the far one.
    EXPECT_EQ(Physics::SphereCastNonAlloc({0.0f, 0.2f, 0.0f}, 0.5f, {0.0f, -1.0f, 0.0f},
                                          hits.data(), 8, 4.0f),
              2);

    // Muting keeps the expected error out of the output, while the capture still has to see it. It
    // is undone at the end because the setting is static and would outlast the test.
    Log::SetMuted(true);
    LogCapture log;
    EXPECT_EQ(
        Physics::SphereCastNonAlloc({0.0f, 0.0f, 0.0f}, -1.0f, {0.0f, -1.0f, 0.0f}, hits.data(), 8),
        0);
    EXPECT_TRUE(log.HasError("SphereCastNonAlloc"));
    Log::SetMuted(false);
}

// The point at x = 0.4 lies inside the first box. The second begins at 0.7, a gap of 0.3 that a
// radius of 0.5 covers, and the third begins at 4.5, out of reach.
TEST_F(PhysicsTest, OverlapSphereFindsTheCollidersAroundAPoint) {
    Box("Here", {0.0f, 0.0f, 0.0f});
    Box("Near", {1.2f, 0.0f, 0.0f}, kCoinLayer);
    Box("Far", {5.0f, 0.0f, 0.0f});
    std::array<Collider*, 4> found{};
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0.4f, 0.0f, 0.0f}, 0.5f, found.data(), 4), 2);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0.4f, 0.0f, 0.0f}, 0.5f, found.data(), 4,
                                             LayerMask::GetMask("Coin")),
              1);
    EXPECT_EQ(found[0]->gameObject()->name, "Near");
    // With room for one, the result is the number written and not the number of matches, which is
    // two.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0.4f, 0.0f, 0.0f}, 0.5f, found.data(), 1), 1);
}

TEST_F(PhysicsTest, TriggersFireOncePerEntryAndReportTheExit) {
    Object* zone = Box("Zone", {0.0f, 0.0f, 0.0f});
    zone->tag = "Zone";
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto* zoneLog = zone->AddComponent<ContactLog>();

    Object* mover = Object::Create("Mover");
    mover->tag = "Mover";
    mover->transform().SetPosition({3.0f, 0.0f, 0.0f});
    // Being kinematic, the mover goes just where the test puts it, so entries and exits follow
    // from the positions set here and not from gravity.
    mover->AddComponent<Rigidbody>()->SetIsKinematic(true);
    mover->AddComponent<SphereCollider>()->SetRadius(0.2f);
    auto* moverLog = mover->AddComponent<ContactLog>();

    StepSeconds(0.2);
    EXPECT_EQ(zoneLog->triggerEnters, 0);
    mover->transform().SetPosition({0.0f, 0.0f, 0.0f});
    StepSeconds(1.0);  // resting inside for many steps
    EXPECT_EQ(zoneLog->triggerEnters, 1);
    EXPECT_EQ(moverLog->triggerEnters, 1);
    // Both sides hear of the entry, and each gets the tag of the other, not its own.
    EXPECT_EQ(moverLog->tags, std::vector<std::string>{"Zone"});
    EXPECT_EQ(zoneLog->tags, std::vector<std::string>{"Mover"});
    // A trigger reports its overlap through the trigger calls alone, with no collision beside
    // them.
    EXPECT_EQ(zoneLog->collisionEnters, 0);

    mover->transform().SetPosition({3.0f, 0.0f, 0.0f});
    StepSeconds(0.2);
    EXPECT_EQ(zoneLog->triggerExits, 1);
    EXPECT_EQ(moverLog->triggerExits, 1);

    // At x = 0.2 the mover is well inside the zone, whose side lies at 0.5, so coming back counts
    // as a second entry.
    mover->transform().SetPosition({0.2f, 0.0f, 0.0f});
    StepSeconds(0.2);
    EXPECT_EQ(zoneLog->triggerEnters, 2);

    // Switching the trigger off ends the overlap without a report; on again, a new entry.
    zone->GetComponent<BoxCollider>()->SetEnabled(false);
    StepSeconds(0.2);
    EXPECT_EQ(zoneLog->triggerExits, 1);
    zone->GetComponent<BoxCollider>()->SetEnabled(true);
    StepSeconds(0.2);
    EXPECT_EQ(zoneLog->triggerEnters, 3);
}

TEST_F(PhysicsTest, ABodyFallingThroughATriggerEntersItOnce) {
    Object* zone = Box("Zone", {0.0f, 0.0f, 0.0f});
    // The doubled scale stretches the unit box to y from -1 to 1. The ball's bottom starts at
    // 1.75, clear of the zone, so the entry happens during the fall.
    zone->transform().SetLocalScale({2.0f, 2.0f, 2.0f});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto* zoneLog = zone->AddComponent<ContactLog>();
    Object* ball = Ball({0.0f, 2.0f, 0.0f});
    StepSeconds(2.0);
    EXPECT_LT(ball->transform().Position().y, -2.0f);
    EXPECT_EQ(zoneLog->triggerEnters, 1);
    EXPECT_EQ(zoneLog->triggerExits, 1);
    // The list proves the order as well: first the entry, then the exit, from one ball.
    EXPECT_EQ(zoneLog->tags, (std::vector<std::string>{"Ball", "exit Ball"}));
}

TEST_F(PhysicsTest, AKinematicBodyDoesNotFallAndFollowsItsTransform) {
    Object* lift = Box("Lift", {0.0f, 5.0f, 0.0f});
    auto* rb = lift->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    StepSeconds(1.0);
    EXPECT_FLOAT_EQ(lift->transform().Position().y, 5.0f);
    EXPECT_TRUE(rb->isKinematic());

    // Moving the transform is enough. After a step the body has taken over the new position, and
    // the ray below finds the collider there.
    lift->transform().SetPosition({3.0f, 5.0f, 0.0f});
    StepSeconds(0.1);
    EXPECT_NEAR(rb->position().x, 3.0f, 1e-5f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({3.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, hit));
    EXPECT_EQ(hit.collider->gameObject(), lift);
    EXPECT_EQ(hit.rigidbody(), rb);

    // Forces do nothing to it; made dynamic, it starts at rest and falls.
    rb->AddForce({0.0f, 100.0f, 0.0f}, ForceMode::Impulse);
    EXPECT_EQ(rb->velocity(), glm::vec3(0.0f));
    rb->SetIsKinematic(false);
    // The impulse given while kinematic must not have been saved up for the moment the body turns
    // dynamic.
    EXPECT_EQ(rb->velocity(), glm::vec3(0.0f));
    StepSeconds(0.5);
    // At 9.81 m/s² half a second of free fall covers about 1.2 m, from 5 to about 3.8.
    EXPECT_LT(lift->transform().Position().y, 4.0f);
}

TEST_F(PhysicsTest, ADisabledColliderOrInactiveObjectIsNotHit) {
    Object* box = Box("Box", {0.0f, 0.0f, 0.0f});
    auto* collider = box->GetComponent<BoxCollider>();
    RaycastHit hit;
    // The lambda casts with no step between a switch and the query, so turning a collider or
    // object on or off has to show at once.
    auto hits = [&] { return Physics::Raycast({0.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, hit); };
    EXPECT_TRUE(hits());
    collider->SetEnabled(false);
    EXPECT_FALSE(hits());
    collider->SetEnabled(true);
    EXPECT_TRUE(hits());
    box->SetActive(false);
    EXPECT_FALSE(hits());
    std::array<RaycastHit, 4> swept{};
    EXPECT_EQ(
        Physics::SphereCastNonAlloc({0.0f, 0.0f, 0.0f}, 1.0f, {0.0f, -1.0f, 0.0f}, swept.data(), 4),
        0);
    box->SetActive(true);
    EXPECT_TRUE(hits());

    // A table switched off lets what lies on it fall.
    Table(-2.0f);
    // The ball starts with its bottom at -1.95, 5 cm above the table, and beside the box at the
    // origin, which ends at x = 0.5. At rest its centre is one radius up: -2 + 0.25 = -1.75.
    Object* ball = Ball({2.0f, -1.7f, 0.0f});
    StepSeconds(3.0);
    EXPECT_NEAR(ball->transform().Position().y, -1.75f, 0.02f);
    // After three seconds the ball lies still. Losing its support must set it moving again without
    // a push from the test.
    Object::Find("Table")->GetComponent<BoxCollider>()->SetEnabled(false);
    StepSeconds(1.0);
    EXPECT_LT(ball->transform().Position().y, -3.0f);
}

TEST_F(PhysicsTest, ACoinFromThePoolFallsWithoutItsColliderAndLandsOnceItWakes) {
    Table();
    Object* coin = Coin({0.0f, 3.0f, 0.0f});
    auto* rb = coin->GetComponent<Rigidbody>();
    auto* collider = coin->GetComponent<CylinderCollider>();
    // With its collider off the coin still has a body, so forces and gravity must go on working on
    // it.
    collider->SetEnabled(false);
    rb->AddForce({1.0f, 2.0f, 0.0f}, ForceMode::Impulse);
    rb->AddTorque({1.0f, 2.0f, 0.0f}, ForceMode::Impulse);
    EXPECT_GT(glm::length(rb->angularVelocity()), 0.0f);  // it spins before it has a shape
    StepSeconds(0.5);
    // The impulse has an upward part of 2, which at a mass of 1 is 2 m/s, so the coin is still
    // above its drop limit after half a second.
    EXPECT_GT(coin->transform().Position().y, 2.5f);
    std::array<RaycastHit, 4> hits{};
    const int coinMask = LayerMask::GetMask("Coin");
    // The cast starts at the coin's own centre and would be sure to overlap it if the collider
    // took part in queries.
    EXPECT_EQ(Physics::SphereCastNonAlloc(coin->transform().Position(), 0.5f, {0, -1, 0},
                                          hits.data(), 4, 1.0f, coinMask),
              0);
    collider->SetEnabled(true);
    StepSeconds(3.0);
    // Flat on the table the centre is half the coin's thickness up, 0.02.
    EXPECT_NEAR(coin->transform().Position().y, 0.02f, 0.01f);
    EXPECT_EQ(Physics::SphereCastNonAlloc(coin->transform().Position(), 0.5f, {0, -1, 0},
                                          hits.data(), 4, 1.0f, coinMask),
              1);

    // Back to the pool and out again elsewhere: at rest where it is put, then falling.
    coin->SetActive(false);
    coin->transform().SetPosition({2.0f, 2.0f, 0.0f});
    StepSeconds(0.2);
    // An inactive object is not simulated: it keeps the height it was given through the steps.
    EXPECT_FLOAT_EQ(coin->transform().Position().y, 2.0f);
    coin->SetActive(true);
    // Waking must clear the speed of the coin's earlier life, or it would fly off from its new
    // place.
    EXPECT_EQ(rb->velocity(), glm::vec3(0.0f));
    StepSeconds(2.0);
    // With no leftover sideways speed it comes down close to the x where it was put.
    EXPECT_NEAR(coin->transform().Position().x, 2.0f, 0.2f);
    EXPECT_NEAR(coin->transform().Position().y, 0.02f, 0.01f);
}

TEST_F(PhysicsTest, ADroppedBodyComesToRestOnTheTableAndSleeps) {
    Table();
    Object* box = Box("Crate", {0.0f, 3.0f, 0.0f});
    auto* rb = box->AddComponent<Rigidbody>();
    // The spin makes the crate land unevenly. Whichever face it ends on, a unit cube's centre
    // comes to rest at 0.5.
    rb->SetAngularVelocity({1.0f, 2.0f, 0.5f});
    Object* coin = Coin({3.0f, 1.0f, 0.0f}, glm::angleAxis(0.3f, glm::vec3(1, 0, 0)));
    StepSeconds(0.2);
    // Both are still in the air or just landed after 0.2 s. Sleep at this point would leave a body
    // hanging.
    EXPECT_FALSE(rb->IsSleeping());
    StepSeconds(5.0);
    EXPECT_TRUE(rb->IsSleeping());
    EXPECT_TRUE(coin->GetComponent<Rigidbody>()->IsSleeping());
    EXPECT_NEAR(coin->transform().Position().y, 0.02f, 0.005f);
    EXPECT_NEAR(box->transform().Position().y, 0.5f, 0.02f);
    // Body and transform have to agree after the body has gone to sleep, when neither is being
    // moved.
    EXPECT_NEAR(rb->position().y, box->transform().Position().y, 1e-5f);
    EXPECT_LT(glm::length(rb->velocity()), 1e-3f);

    // A sleeping body moved by its Transform wakes and falls again.
    box->transform().SetPosition({2.0f, 2.0f, 0.0f});
    StepSeconds(0.1);
    EXPECT_FALSE(rb->IsSleeping());
    StepSeconds(4.0);
    EXPECT_NEAR(box->transform().Position().x, 2.0f, 0.1f);
    EXPECT_NEAR(box->transform().Position().y, 0.5f, 0.02f);
}

// The table is 0.1 thick. At 30 m/s and 50 steps a second a coin covers 0.6 per step, six times
// that thickness, so checking positions just at the ends of a step would miss the contact.
TEST_F(PhysicsTest, CoinsDroppedFastOrEdgeFirstNeverPassThroughTheTable) {
    Table(0.0f, {20.0f, 0.1f, 20.0f});
    struct Case {
        float speed;
        float tiltDegrees;
    };
    const Case cases[] = {{5.0f, 0.0f},   {15.0f, 0.0f},  {30.0f, 0.0f},
                          {15.0f, 90.0f}, {30.0f, 90.0f}, {20.0f, 35.0f}};
    std::vector<Object*> coins;
    // The six coins stand 3 apart, from x = -8 to 7, inside the table's edges at -10 and 10 and
    // clear of each other.
    float x = -8.0f;
    for (const Case& c : cases) {
        const glm::quat tilt = glm::angleAxis(glm::radians(c.tiltDegrees), glm::vec3(0, 0, 1));
        Object* coin = Coin({x, 3.0f, 0.0f}, tilt);
        coin->GetComponent<Rigidbody>()->SetVelocity({0.0f, -c.speed, 0.0f});
        coins.push_back(coin);
        x += 3.0f;
    }
    // A push's worth from the pipe: thrown up and sideways, spun, landing on each other.
    Random::InitState(7);
    for (int i = 0; i < 60; ++i) {
        // Starting heights differ by 0.05, a little over the coin's thickness of 0.04, so
        // neighbours begin apart and meet when they are thrown.
        Object* coin = Coin({0.0f, 4.0f + 0.05f * i, 5.0f});
        auto* rb = coin->GetComponent<Rigidbody>();
        const glm::vec3 kick(Random::Range(-3.0f, 3.0f), Random::Range(1.5f, 3.0f),
                             Random::Range(-3.0f, 3.0f));
        rb->AddForce(kick, ForceMode::Impulse);
        rb->AddTorque(kick, ForceMode::Impulse);
        coins.push_back(coin);
    }
    StepSeconds(4.0);
    for (Object* coin : coins) {
        // The table's top is at 0, so a centre below that means the coin went through. The x
        // printed tells which coin it was.
        EXPECT_GT(coin->transform().Position().y, 0.0f) << coin->transform().Position().x;
    }
}

TEST_F(PhysicsTest, AChildColliderIsPartOfTheBodyAbove) {
    Table();
    Object* root = Object::Create("Root");
    root->transform().SetPosition({0.0f, 3.0f, 0.0f});
    auto* rb = root->AddComponent<Rigidbody>();
    // Without rotation the root stays upright on its leg, so the resting heights below follow from
    // the offsets alone.
    rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
    Object* leg = Object::Create("Leg", root);
    leg->transform().SetLocalPosition({0.0f, -1.0f, 0.0f});
    auto* legCollider = leg->AddComponent<BoxCollider>();
    // The collider finds its body on the parent as soon as it is added, before any step.
    EXPECT_EQ(legCollider->attachedRigidbody(), rb);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, hit));
    EXPECT_EQ(hit.collider, legCollider);
    EXPECT_EQ(hit.rigidbody(), rb);
    // The root is at 3, the leg's centre 1 below it at 2, and half a unit box puts the top face at
    // 2.5.
    EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f);

    // It lands on the leg: the root rests a leg's length plus half a box above the table.
    StepSeconds(3.0);
    EXPECT_NEAR(root->transform().Position().y, 1.5f, 0.02f);
    EXPECT_NEAR(leg->transform().Position().y, 0.5f, 0.02f);

    // Without the body the leg is scenery.
    rb->SetEnabled(false);
    EXPECT_EQ(legCollider->attachedRigidbody(), nullptr);
    EXPECT_TRUE(Physics::Raycast({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, hit));
    // Disabling the body takes away the link to it but leaves the collider in the world, still
    // found by the same ray.
    EXPECT_EQ(hit.collider, legCollider);
}

TEST_F(PhysicsTest, CollisionsReachBothSidesOnceWithTheOtherTag) {
    Object* table = Table();
    auto* tableLog = table->AddComponent<ContactLog>();
    Object* ball = Ball({0.0f, 1.0f, 0.0f});
    auto* ballLog = ball->AddComponent<ContactLog>();
    StepSeconds(2.0);
    // The ball lies on the table for most of the two seconds, yet a lasting touch reports its
    // start once.
    EXPECT_EQ(ballLog->collisionEnters, 1);
    EXPECT_EQ(tableLog->collisionEnters, 1);
    EXPECT_EQ(ballLog->tags, std::vector<std::string>{"Table"});
    EXPECT_EQ(tableLog->tags, std::vector<std::string>{"Ball"});
    EXPECT_NEAR(ballLog->lastNormal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(tableLog->lastNormal.y, -1.0f, 1e-3f);

    // The ball is lifted by its body and not its transform. The touch ends and both sides hear of
    // it after the next steps.
    ball->GetComponent<Rigidbody>()->SetPosition({0.0f, 3.0f, 0.0f});
    StepSeconds(0.1);
    EXPECT_EQ(ballLog->collisionExits, 1);
    EXPECT_EQ(tableLog->collisionExits, 1);
}

// Applies one push in the first FixedUpdate, as game code does.
class Pusher : public Behaviour {
public:
    ForceMode mode = ForceMode::Force;
    glm::vec3 force{0.0f};
    bool done = false;
    void FixedUpdate() override {
        if (done) return;
        // Marked before the push so that later fixed steps do nothing. A Force repeated each step
        // would add up and spoil the expected speed.
        done = true;
        GetComponent<Rigidbody>()->AddForce(force, mode);
    }
};

TEST_F(PhysicsTest, ForceModesChangeVelocityAsTheirUnitsSay) {
    struct Case {
        ForceMode mode;
        float expected;  // m/s after one 1/50 s step, mass 2, push 4
        bool asleep;     // pushed out of its sleep (when it rests without its mass)
    };
    // A push of 4 on a mass of 2 gives 4 / 2 / 50 = 0.04 for Force and 4 / 2 = 2 for Impulse.
    // Acceleration (0.08) and VelocityChange (4) leave the mass out.
    const Case cases[] = {{ForceMode::Force, 4.0f / 2.0f / 50.0f, false},
                          {ForceMode::Acceleration, 4.0f / 50.0f, false},
                          {ForceMode::Impulse, 4.0f / 2.0f, false},
                          {ForceMode::VelocityChange, 4.0f, false},
                          {ForceMode::Force, 4.0f / 2.0f / 50.0f, true},
                          {ForceMode::Impulse, 4.0f / 2.0f, true}};
    float z = 0.0f;
    std::vector<Rigidbody*> bodies;
    for (const Case& c : cases) {
        // Each ball stands 2 further along z, so the pushes along x never bring two of them
        // together.
        Object* ball = Ball({0.0f, 0.0f, z += 2.0f});
        auto* rb = ball->GetComponent<Rigidbody>();
        rb->SetMass(2.0f);
        // Without gravity the push is the one thing that changes the velocity, which lets y be
        // compared with zero exactly.
        rb->SetUseGravity(false);
        rb->SetAngularDrag(0.0f);
        // Adding the force must wake this body by itself, as nothing touches it.
        if (c.asleep) rb->Sleep();
        auto* pusher = ball->AddComponent<Pusher>();
        pusher->mode = c.mode;
        pusher->force = {4.0f, 0.0f, 0.0f};
        bodies.push_back(rb);
    }
    StepFrames(3);  // the first frame starts the behaviours; fixed steps follow
    for (size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(bodies[i]->velocity().x, cases[i].expected, 1e-4f);
        EXPECT_EQ(bodies[i]->velocity().y, 0.0f);
        EXPECT_FALSE(bodies[i]->IsSleeping());
    }

    // Torque as an impulse spins the body, up to the spin limit.
    Rigidbody* spinner = bodies[0];
    spinner->AddTorque({0.0f, 1000.0f, 0.0f}, ForceMode::Impulse);
    // The limit holds right after the impulse, with no step in between: a torque of 1000 still
    // gives 7 rad/s.
    EXPECT_NEAR(glm::length(spinner->angularVelocity()), 7.0f, 1e-3f);
}

// Every push drops its coins from one pipe mouth, so the table holds dense heaps, and those must
// come to rest and cost nothing once they lie still.
TEST_F(PhysicsTest, ADenseHeapFromOnePipeMouthComesToRestOnTheTableAndSleeps) {
    WalledTable();
    // 25 coins a frame from one point 2 m up, as the pipe drops them: turned any way, kicked up
    // and sideways and spun, their colliders switched on half a second later.
    constexpr int kCoins = 500;
    constexpr int kColliderFrames = 30;
    std::vector<Rigidbody*> coins;
    std::vector<Collider*> colliders;
    int frame = 0;
    // The loop runs 20 + 30 = 50 frames: the first 20 drop 25 coins each, and the rest let the
    // last batch reach its switch-on.
    for (; frame < kCoins / 25 + kColliderFrames; ++frame) {
        for (int i = 0; i < 25 && static_cast<int>(coins.size()) < kCoins; ++i) {
            const glm::vec3 turn(Random::Range(-3.0f, 3.0f), Random::Range(-3.0f, 3.0f),
                                 Random::Range(-3.0f, 3.0f));
            Object* coin = GameCoin({0.0f, 2.0f, 0.0f}, glm::quat(turn));
            auto* rb = coin->GetComponent<Rigidbody>();
            auto* collider = coin->GetComponent<CylinderCollider>();
            collider->SetEnabled(false);
            const glm::vec3 kick(Random::Range(-3.0f, 3.0f), Random::Range(1.5f, 3.0f),
                                 Random::Range(-3.0f, 3.0f));
            rb->AddForce(kick, ForceMode::Impulse);
            rb->AddTorque(kick, ForceMode::Impulse);
            coins.push_back(rb);
            colliders.push_back(collider);
        }
        // Number of coins whose collider should be on by this frame. In frame 29 it is 0 and
        // nothing happens, in frame 30 it is 25 and turns on coins 0 to 24 from frame 0, and in
        // frame 49 it is 500.
        const int due = (frame - kColliderFrames + 1) * 25;
        if (due > 0 && due <= kCoins) {
            for (int i = due - 25; i < due; ++i)
                colliders[i]->SetEnabled(true);
        }
        Step();
    }
    auto awake = [&] {
        int count = 0;
        for (const Rigidbody* rb : coins)
            count += rb->IsSleeping() ? 0 : 1;
        return count;
    };
    const double lastDrop = (kCoins / 25) / 60.0;
    // Waits until three seconds after the last drop. The loop has used 50 frames, 0.83 s, and the
    // drops ended at 20 frames, 0.33 s, so 3 - 0.83 + 0.33 = 2.5 s remain.
    StepSeconds(3.0 - frame / 60.0 + lastDrop);
    EXPECT_LT(awake(), kCoins / 10) << "three seconds after the last drop";
    StepSeconds(3.0);
    EXPECT_EQ(awake(), 0) << "six seconds after the last drop";
    // On the table (not in it), on the heap (not hanging above it), inside the walls.
    int astray = 0;
    for (const Rigidbody* rb : coins) {
        const glm::vec3 p = rb->position();
        // The limits 5 and 7 are the inner faces of the walls. The height limit of 0.8 sits below
        // the walls' 1.5 and catches coins left hanging in the air.
        const bool onTable =
            p.y > 0.0f && p.y < 0.8f && std::abs(p.x) < 5.0f && std::abs(p.z) < 7.0f;
        astray += onTable ? 0 : 1;
    }
    EXPECT_EQ(astray, 0);
}

TEST_F(PhysicsTest, ACoinStrikingASleepingHeapWakesWhatItHitsAndHeapsOnTopOfIt) {
    Table();
    std::vector<Rigidbody*> struck;
    std::vector<Rigidbody*> apart;
    for (int i = 0; i < 4; ++i) {
        // Centres start at 0.026, 0.077, 0.128 and 0.179. Coins are 0.05 thick, so there is 1 mm
        // of air under each one and no overlap at the start.
        struck.push_back(GameCoin({-2.0f, 0.026f + 0.051f * i, 0.0f})->GetComponent<Rigidbody>());
        apart.push_back(GameCoin({2.0f, 0.026f + 0.051f * i, 0.0f})->GetComponent<Rigidbody>());
    }
    StepSeconds(2.0);
    // The wake checks below mean nothing unless the heap is asleep first.
    for (const Rigidbody* rb : struck)
        ASSERT_TRUE(rb->IsSleeping());
    const float top = struck.back()->position().y;

    Rigidbody* striker = GameCoin({-2.0f, 1.5f, 0.0f})->GetComponent<Rigidbody>();
    striker->SetVelocity({0.0f, -6.0f, 0.0f});
    bool hitWoke = false;
    bool baseWoke = false;
    bool apartWoke = false;
    for (int f = 0; f < 60; ++f) {
        Step();
        // Looked at after each frame and remembered, since a coin that wakes may be asleep again
        // by the end of the second.
        hitWoke = hitWoke || !struck.back()->IsSleeping();
        baseWoke = baseWoke || !struck.front()->IsSleeping();
        for (const Rigidbody* rb : apart)
            apartWoke = apartWoke || !rb->IsSleeping();
    }
    EXPECT_TRUE(hitWoke);
    // The heap under the struck coin holds like the table does, and nothing else stirs.
    EXPECT_FALSE(baseWoke);
    EXPECT_FALSE(apartWoke);
    StepSeconds(3.0);
    EXPECT_TRUE(striker->IsSleeping());
    // The striker ends higher than the heap's top coin was before the blow, so it lies on the heap
    // and has not pushed its way in.
    EXPECT_GT(striker->position().y, top);
    EXPECT_NEAR(striker->position().x, -2.0f, 0.5f);
}

// Two sleeping neighbours keep no pair in the broadphase; their touch must still hold: no exit
// while they sleep, and a coin woken by a push lands on what lies under it, not in it.
TEST_F(PhysicsTest, ASleepingStackKeepsItsTouchesAndAWokenCoinStillRestsOnIt) {
    Table();
    std::vector<Object*> stack;
    for (int i = 0; i < 3; ++i)
        stack.push_back(GameCoin({0.0f, 0.026f + 0.051f * i, 0.0f}));
    // Added before the first step so that it hears the first touches of the coin below and the
    // coin above.
    auto* middle = stack[1]->AddComponent<ContactLog>();
    StepSeconds(2.0);
    ASSERT_TRUE(stack[1]->GetComponent<Rigidbody>()->IsSleeping());
    // One entry for the neighbour below and one for the neighbour above. Falling asleep must not
    // count as parting from either.
    EXPECT_EQ(middle->collisionEnters, 2);
    EXPECT_EQ(middle->collisionExits, 0);

    // Pushed sideways a little and pressed down: it wakes, slides and comes to rest on the stack.
    Rigidbody* top = stack[2]->GetComponent<Rigidbody>();
    top->AddForce({0.3f, -2.0f, 0.0f}, ForceMode::VelocityChange);
    // The lowest height over all frames is kept, because a coin that sinks in and is pushed out
    // again would look right at the end.
    float lowest = top->position().y;
    for (int f = 0; f < 120; ++f) {
        Step();
        lowest = std::min(lowest, top->position().y);
    }
    // The coin under it has its centre at about 0.075, and the top coin rests near 0.125. Falling
    // to 0.07 would mean sinking in by a full coin's thickness.
    EXPECT_GT(lowest, 0.07f) << "the woken coin sank into the coin under it";
    EXPECT_TRUE(top->IsSleeping());
    // The push presses the coin down as it slides, so its touch with the middle coin is never
    // broken.
    EXPECT_EQ(middle->collisionExits, 0);
    EXPECT_TRUE(stack[0]->GetComponent<Rigidbody>()->IsSleeping());
}

TEST_F(PhysicsTest, TakingACoinFromUnderASleepingStackLetsTheCoinsAboveFall) {
    Table();
    std::vector<Object*> stack;
    for (int i = 0; i < 3; ++i)
        stack.push_back(GameCoin({0.0f, 0.026f + 0.051f * i, 0.0f}));
    StepSeconds(2.0);
    ASSERT_TRUE(stack.back()->GetComponent<Rigidbody>()->IsSleeping());
    // The coins above are asleep and get no push. Losing their support is what has to wake them.
    stack.front()->SetActive(false);  // looted
    StepSeconds(2.0);
    // Each coin drops by one thickness: the middle one from about 0.076 to 0.025, and the top one
    // to where the middle one was.
    EXPECT_NEAR(stack[1]->transform().Position().y, 0.025f, 0.01f);
    EXPECT_NEAR(stack[2]->transform().Position().y, 0.076f, 0.01f);
    EXPECT_TRUE(stack[2]->GetComponent<Rigidbody>()->IsSleeping());
}

// Fast bodies are swept along their motion so that they cannot skip through thin things. The
// sweep must not let two coins that cross each other as they fall (a pair from a busy pipe)
// stop each other's motion: they hung in the air, ever faster and never moving.
TEST_F(PhysicsTest, CoinsThatOverlapAsTheyFallStillReachTheTable) {
    Table();
    // The two centres are about 0.24 apart while the coins are 0.5 across, and the lower one falls
    // faster, so they cross on the way down.
    Object* upper =
        GameCoin({0.534f, 0.963f, -1.107f}, glm::quat(-0.423f, -0.290f, 0.800f, 0.310f));
    Object* lower =
        GameCoin({0.604f, 0.828f, -0.920f}, glm::quat(-0.191f, 0.713f, 0.305f, -0.601f));
    upper->GetComponent<Rigidbody>()->SetVelocity({1.1f, -12.5f, -2.0f});
    lower->GetComponent<Rigidbody>()->SetVelocity({1.0f, -13.8f, -1.1f});
    StepSeconds(2.0);
    for (Object* coin : {upper, lower}) {
        EXPECT_GT(coin->transform().Position().y, 0.0f);
        // The limit covers both good endings: flat on the table at 0.025, or one coin on the other
        // at 0.075.
        EXPECT_LT(coin->transform().Position().y, 0.1f);
    }
}

TEST_F(PhysicsTest, ConstraintsFreezeTheChosenAxes) {
    Object* ball = Ball({0.0f, 0.0f, 0.0f});
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetConstraints(RigidbodyConstraints::FreezePositionX |
                       RigidbodyConstraints::FreezeRotation);
    // The x part of this velocity must have no effect, while z carries the ball about 1 m in the
    // second that follows.
    rb->SetVelocity({1.0f, 0.0f, 1.0f});
    rb->AddTorque({0.0f, 5.0f, 0.0f}, ForceMode::Impulse);
    StepSeconds(1.0);
    // Compared exactly: a frozen axis must not drift at all.
    EXPECT_EQ(ball->transform().Position().x, 0.0f);
    EXPECT_NEAR(ball->transform().Position().z, 1.0f, 0.05f);
    EXPECT_NEAR(glm::angle(ball->transform().Rotation()), 0.0f, 1e-5f);
}

TEST_F(PhysicsTest, IgnoredLayerPairsPassThroughEachOther) {
    Table();
    Object* coin = Coin({0.0f, 1.0f, 0.0f});
    Physics::IgnoreLayerCollision(kCoinLayer, kTableLayer);
    // Asked with the layers the other way round, as the rule holds for the pair in either order.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kTableLayer, kCoinLayer));
    StepSeconds(1.0);
    EXPECT_LT(coin->transform().Position().y, -1.0f);

    Physics::IgnoreLayerCollision(kCoinLayer, kTableLayer, false);
    // A new coin, because the first has already fallen below the table.
    Object* second = Coin({2.0f, 1.0f, 0.0f});
    StepSeconds(2.0);
    EXPECT_GT(second->transform().Position().y, 0.0f);
}

TEST_F(PhysicsTest, BadSettingsAreRefusedWithOneLine) {
    Log::SetMuted(true);
    LogCapture log;
    Object* ball = Ball({0.0f, 0.0f, 0.0f});
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->SetMass(-1.0f);
    // A negative mass is refused and the value before it stays, here the default of 1.
    EXPECT_EQ(rb->mass(), 1.0f);
    auto* box = ball->AddComponent<BoxCollider>();
    box->SetSize({-2.0f, 1.0f, 1.0f});
    // A negative side is not refused but stored without its sign, so -2 becomes 2.
    EXPECT_EQ(box->size(), glm::vec3(2.0f, 1.0f, 1.0f));
    Object* hull = Object::Create("Hull");
    hull->transform().SetPosition({5.0f, 0.0f, 0.0f});
    // Two points enclose no volume, so there is no shape to build and the ray through the hull's
    // place meets nothing.
    hull->AddComponent<MeshCollider>()->SetPoints({{0, 0, 0}, {1, 0, 0}});
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({5.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, hit));
    EXPECT_EQ(log.ErrorCount(), 2);
    Log::SetMuted(false);
}

TEST_F(PhysicsTest, AConvexHullFromPointsIsSolid) {
    Table();
    Object* wedge = Object::Create("Wedge");
    wedge->transform().SetPosition({0.0f, 2.0f, 0.0f});
    wedge->AddComponent<Rigidbody>();
    // The points are the eight corners of a unit cube, so at rest the centre is 0.5 above the
    // table.
    wedge->AddComponent<MeshCollider>()->SetPoints({{-0.5f, -0.5f, -0.5f},
                                                    {0.5f, -0.5f, -0.5f},
                                                    {-0.5f, -0.5f, 0.5f},
                                                    {0.5f, -0.5f, 0.5f},
                                                    {-0.5f, 0.5f, -0.5f},
                                                    {0.5f, 0.5f, -0.5f},
                                                    {-0.5f, 0.5f, 0.5f},
                                                    {0.5f, 0.5f, 0.5f}});
    StepSeconds(3.0);
    EXPECT_NEAR(wedge->transform().Position().y, 0.5f, 0.05f);
    std::array<Collider*, 2> found{};
    // The sphere's centre is 0.7 from the hull's centre and so 0.2 from its side face, within the
    // radius of 0.3.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc(wedge->transform().Position() + glm::vec3(0.7f, 0, 0),
                                             0.3f, found.data(), 2, 1 << 0),
              1);
}

}  // namespace
