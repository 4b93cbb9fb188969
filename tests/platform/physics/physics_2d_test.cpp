/*
 * Steps small scenes of bodies and colliders and checks how they move and what their objects are
 * told. Ball makes a falling body and Block a fixed collider without one, solid or trigger; a
 * ContactLog2D added to either writes down the messages it hears, in order, with the other side's
 * tag. Contacts are only found while the world steps, so a test builds its scene, steps, and then
 * reads the log and the transforms.
 */
#include "platform/physics/physics_2d.h"
#include "platform/engine/object.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_listener_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "support/world_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

class ContactLog2D : public Behaviour, public PhysicsListener2D {
public:
    std::vector<std::string> heard;
    /// Switches the other collider off when it is a trigger (a gap scores once).
    bool disableTriggers = false;

    void OnTriggerEnter2D(Collider2D* other) override {
        heard.push_back("enter " + other->gameObject()->tag);
        // This happens inside the message itself, while the two still overlap, so the physics has
        // to cope with a collider that vanishes during its own contact.
        if (disableTriggers && other->isTrigger()) other->SetEnabled(false);
    }
    void OnTriggerExit2D(Collider2D* other) override {
        heard.push_back("exit " + other->gameObject()->tag);
    }
    void OnCollisionEnter2D(const Collision2D& collision) override {
        heard.push_back("hit " + collision.gameObject()->tag);
    }
    void OnCollisionExit2D(const Collision2D& collision) override {
        heard.push_back("left " + collision.gameObject()->tag);
    }
};

class Physics2DTest : public WorldFixture {
protected:
    Object* Ball(glm::vec3 position) {
        Object* ball = Object::Create("Coin");
        ball->tag = "Coin";
        ball->transform().SetPosition(position);
        ball->AddComponent<Rigidbody2D>();
        ball->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
        return ball;
    }
    Object* Block(std::string tag, glm::vec2 position, glm::vec2 size, bool trigger = false) {
        // The tag also serves as the object's name and must be used here before the next line
        // moves it away.
        Object* block = Object::Create(tag);
        block->tag = std::move(tag);
        block->transform().SetPosition({position, 0.0f});
        auto* box = block->AddComponent<BoxCollider2D>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        return block;
    }
};

TEST_F(Physics2DTest, ABodyFallsUnderGravityInItsPlane) {
    Object* ball = Ball({1.0f, 0.0f, 3.0f});
    Object* floating = Ball({4.0f, 0.0f, 0.0f});
    floating->GetComponent<Rigidbody2D>()->SetGravityScale(0.0f);
    StepSeconds(1.0);
    const glm::vec3 p = ball->transform().Position();
    // Half of 9.81 is the fall after one second from rest; the tolerance covers the error of
    // adding it up in steps.
    EXPECT_NEAR(p.y, -0.5f * 9.81f, 0.15f);
    EXPECT_FLOAT_EQ(p.x, 1.0f);
    EXPECT_FLOAT_EQ(p.z, 3.0f);  // the depth is the game's, not the physics'
    EXPECT_NEAR(ball->GetComponent<Rigidbody2D>()->velocity().y, -9.81f, 0.1f);
    EXPECT_FLOAT_EQ(floating->transform().Position().y, 0.0f);

    // A kinematic body does not fall.
    auto* rb = ball->GetComponent<Rigidbody2D>();
    // The ball is falling at about 9.8 a second at this point, so standing still afterwards shows
    // that its speed is dropped along with gravity.
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    const float y = ball->transform().Position().y;
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(ball->transform().Position().y, y);
}

TEST_F(Physics2DTest, AnImpulseChangesVelocityAtOnceAndMovesTheBody) {
    Object* ball = Ball({0.0f, 0.0f, 0.0f});
    auto* rb = ball->GetComponent<Rigidbody2D>();
    rb->SetMass(2.0f);
    rb->SetGravityScale(0.0f);
    rb->SetAngularDrag(0.0f);
    rb->AddForce({4.0f, 6.0f}, ForceMode2D::Impulse);
    // Impulse over mass, 4 / 2 = 2 and 6 / 2 = 3, and readable before any step has run.
    EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-4f);
    EXPECT_NEAR(rb->velocity().y, 3.0f, 1e-4f);
    StepSeconds(1.0);
    EXPECT_NEAR(ball->transform().Position().x, 2.0f, 0.05f);
    EXPECT_NEAR(ball->transform().Position().y, 3.0f, 0.05f);

    // Adding to the velocity, as a flap does, and a torque that spins the body.
    rb->AddForce({0.0f, 2.0f}, ForceMode2D::Impulse);
    // The upward speed was 3, and 2 / 2 adds 1 more: an impulse adds to the velocity and does not
    // replace it.
    EXPECT_NEAR(rb->velocity().y, 4.0f, 1e-4f);
    rb->AddTorque(1.0f, ForceMode2D::Impulse);
    EXPECT_GT(rb->angularVelocity(), 0.0f);
    StepSeconds(0.2);
    EXPECT_GT(rb->rotation(), 0.0f);
    // The body's angle is in radians, and the transform must turn by the same angle about z, so
    // its right axis is (cos, sin) of it.
    const glm::vec3 right = ball->transform().Rotation() * glm::vec3(1, 0, 0);
    EXPECT_NEAR(right.x, std::cos(rb->rotation()), 1e-3f);
    EXPECT_NEAR(right.y, std::sin(rb->rotation()), 1e-3f);
}

TEST_F(Physics2DTest, ATriggerFiresOncePerEntryAndItsExit) {
    // Covers y from -2.5 to -1.5. In 1.5 seconds the ball falls about 11, so it goes in at the top
    // and out at the bottom.
    Block("Gap", {0.0f, -2.0f}, {4.0f, 1.0f}, true);
    Object* ball = Ball({0.0f, 0.0f, 0.0f});
    auto* log = ball->AddComponent<ContactLog2D>();
    auto* gapLog = Object::Find("Gap")->AddComponent<ContactLog2D>();
    StepSeconds(1.5);
    // The ball is inside for several steps, but only the first and the last of the overlap are
    // told, and both sides hear of them.
    EXPECT_EQ(log->heard, (std::vector<std::string>{"enter Gap", "exit Gap"}));
    EXPECT_EQ(gapLog->heard, (std::vector<std::string>{"enter Coin", "exit Coin"}));
    EXPECT_LT(ball->transform().Position().y, -3.0f);  // a trigger holds nothing up
}

TEST_F(Physics2DTest, ATriggerSwitchedOffOnEntryScoresOnceAndEndsSilently) {
    Block("Gap", {0.0f, -2.0f}, {4.0f, 1.0f}, true);
    Object* ball = Ball({0.0f, 0.0f, 0.0f});
    auto* log = ball->AddComponent<ContactLog2D>();
    log->disableTriggers = true;
    StepSeconds(1.5);
    // No "exit Gap" follows: switching the collider off ends the overlap without a message.
    EXPECT_EQ(log->heard, std::vector<std::string>{"enter Gap"});
}

TEST_F(Physics2DTest, CollisionsReportTheOtherSideAndHoldTheBody) {
    Block("Wall", {0.0f, -2.0f}, {4.0f, 1.0f});
    Object* ball = Ball({0.0f, 0.0f, 0.0f});
    auto* log = ball->AddComponent<ContactLog2D>();
    StepSeconds(2.0);
    EXPECT_EQ(log->heard, std::vector<std::string>{"hit Wall"});
    // The wall's top is at -2 + 0.5 = -1.5, and the ball's radius of 0.25 puts its centre at
    // -1.25.
    EXPECT_NEAR(ball->transform().Position().y, -1.25f, 0.02f);
    EXPECT_TRUE(ball->GetComponent<Rigidbody2D>()->IsSleeping());

    // Lifts the sleeping ball clear of the wall; the contact ends in the steps that follow, not in
    // this call.
    ball->GetComponent<Rigidbody2D>()->SetPosition({0.0f, 2.0f});
    StepSeconds(0.1);
    ASSERT_FALSE(log->heard.empty());
    EXPECT_EQ(log->heard.back(), "left Wall");
}

TEST_F(Physics2DTest, ScenerySlidesWithItsTransformAndFrozenAxesHold) {
    // A coin hanging at one x, pipes scrolling towards it.
    Object* ball = Ball({0.0f, 0.0f, 0.0f});
    auto* rb = ball->GetComponent<Rigidbody2D>();
    rb->SetGravityScale(0.0f);
    rb->SetConstraints(RigidbodyConstraints2D::FreezePositionX |
                       RigidbodyConstraints2D::FreezeRotation);
    auto* log = ball->AddComponent<ContactLog2D>();
    Object* pipe = Block("Pipe", {3.0f, 0.0f}, {0.5f, 2.0f});
    StepSeconds(1.0);
    EXPECT_TRUE(rb->IsSleeping());  // still scenery must still reach it
    // Sixty frames of 0.1 carry the pipe from x = 3 to -3, right across the ball. They touch once
    // the centres are 0.5 apart, half the pipe's width plus the radius. The pipe has no body, so
    // its collider has to follow the transform.
    for (int frame = 0; frame < 60; ++frame) {
        pipe->transform().SetPosition(pipe->transform().Position() - glm::vec3(0.1f, 0.0f, 0.0f));
        Step();
    }
    ASSERT_FALSE(log->heard.empty());
    // Only the first message is checked, since the pipe moves on and others may follow.
    EXPECT_EQ(log->heard.front(), "hit Pipe");
    // The pipe pushes along x, the frozen axis, so the ball may not give way in that direction.
    EXPECT_FLOAT_EQ(ball->transform().Position().x, 0.0f);
    EXPECT_FLOAT_EQ(rb->rotation(), 0.0f);
}

TEST_F(Physics2DTest, AChildColliderIsPartOfTheBodyAbove) {
    Block("Floor", {0.0f, -3.0f}, {10.0f, 1.0f});
    Object* root = Object::Create("Root");
    auto* rb = root->AddComponent<Rigidbody2D>();
    // Without this the body could tip over on landing, and the heights below would no longer hold.
    rb->SetConstraints(RigidbodyConstraints2D::FreezeRotation);
    Object* foot = Object::Create("Foot", root);
    foot->transform().SetLocalPosition({0.0f, -1.0f, 0.0f});
    // The box keeps its default size, one unit high, so its centre comes to rest at -2.5 + 0.5 =
    // -2, and the root one unit above that at -1.
    auto* box = foot->AddComponent<BoxCollider2D>();
    // The body is found on the parent as soon as the collider is added, before any step.
    EXPECT_EQ(box->attachedRigidbody(), rb);
    StepSeconds(2.0);
    // The foot rests on the floor's top (-2.5): the root stands a foot's length above it.
    EXPECT_NEAR(foot->transform().Position().y, -2.0f, 0.03f);
    EXPECT_NEAR(root->transform().Position().y, -1.0f, 0.03f);
}

}  // namespace
