/*
 * Checks the arithmetic and the bookkeeping of the transform hierarchy. The tests build small
 * parent and child chains, set local or world values, and compare what comes back through Near,
 * which allows for float rounding. A world position is the local one put through the parent's
 * scale, then its rotation, then its position, and so on up the chain; the setters for world
 * values run the same path backwards. The later tests cover re-parenting, refused cycles, Euler
 * angles and inherited inactivity.
 */
#include "platform/engine/transform.h"
#include "platform/engine/object.h"
#include "platform/log/log.h"
#include "support/world_fixture.h"

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/string_cast.hpp>

namespace {

constexpr float kTolerance = 1e-4f;

::testing::AssertionResult Near(glm::vec3 actual, glm::vec3 expected) {
    // The tolerance applies to x, y and z separately. A NaN in one of them fails the comparison,
    // so it counts as a mismatch.
    if (glm::all(glm::lessThan(glm::abs(actual - expected), glm::vec3(kTolerance)))) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << glm::to_string(actual) << " is not " << glm::to_string(expected);
}

glm::quat AroundY(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
}

using TransformTest = WorldFixture;

// One parent placement, a point local to it and the world point that must result. In the "all
// three" case (0, 0, 1) is scaled to (0, 0, 2), turned a quarter about y to (2, 0, 0) and moved by
// 10 to (12, 0, 0).
struct PointCase {
    const char* name;
    glm::vec3 parentPosition;
    glm::quat parentRotation;
    glm::vec3 parentScale;
    glm::vec3 childLocal;
    glm::vec3 expectedWorld;
};

TEST_F(TransformTest, WorldPositionComesFromTheLocalOnesThroughTheParents) {
    // This glm constructor takes w first, so these numbers are the identity rotation.
    const glm::quat none(1, 0, 0, 0);
    const PointCase cases[] = {
        {"offset", {1, 2, 3}, none, {1, 1, 1}, {1, 0, 0}, {2, 2, 3}},
        {"scaled", {0, 0, 0}, none, {2, 3, 4}, {1, 1, 1}, {2, 3, 4}},
        {"turned a quarter about y", {0, 0, 0}, AroundY(90), {1, 1, 1}, {0, 0, 1}, {1, 0, 0}},
        {"all three", {10, 0, 0}, AroundY(90), {2, 2, 2}, {0, 0, 1}, {12, 0, 0}},
    };
    for (const PointCase& c : cases) {
        SCOPED_TRACE(c.name);
        Object* parent = Object::Create("parent");
        Object* child = Object::Create("child", parent);
        parent->transform().SetLocalPosition(c.parentPosition);
        parent->transform().SetLocalRotation(c.parentRotation);
        parent->transform().SetLocalScale(c.parentScale);
        child->transform().SetLocalPosition(c.childLocal);
        EXPECT_TRUE(Near(child->transform().Position(), c.expectedWorld));
        EXPECT_TRUE(Near(child->transform().TransformPoint({0, 0, 0}), c.expectedWorld));
        // The way back has to undo the three steps in reverse order, or the scaled and turned
        // cases would miss.
        EXPECT_TRUE(Near(parent->transform().InverseTransformPoint(c.expectedWorld), c.childLocal));
    }
}

TEST_F(TransformTest, MovingAGrandparentMovesTheCachedWorldMatrixBelow) {
    Object* a = Object::Create("a");
    Object* b = Object::Create("b", a);
    Object* c = Object::Create("c", b);
    c->transform().SetLocalPosition({0, 0, 1});
    // Reading the position before the grandparent moves matters: it lets a cached matrix go stale,
    // which the next check would expose.
    EXPECT_TRUE(Near(c->transform().Position(), {0, 0, 1}));
    a->transform().SetLocalPosition({5, 0, 0});
    EXPECT_TRUE(Near(c->transform().Position(), {5, 0, 1}));
    b->transform().SetLocalRotation(AroundY(180));
    // The half turn of b takes c's offset from (0, 0, 1) to (0, 0, -1); a still adds (5, 0, 0).
    EXPECT_TRUE(Near(c->transform().Position(), {5, 0, -1}));
    EXPECT_TRUE(Near(c->transform().Forward(), {0, 0, -1}));
    c->transform().SetPosition({0, 0, 0});
    // From a's position the world origin lies at (-5, 0, 0), and undoing b's half turn makes that
    // (5, 0, 0).
    EXPECT_TRUE(Near(c->transform().LocalPosition(), {5, 0, 0}));
}

TEST_F(TransformTest, SetParentKeepsTheWorldPlacementOrTheLocalOneOnRequest) {
    Object* parent = Object::Create("parent");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetRotation(AroundY(90));
    parent->transform().SetLocalScale({2, 2, 2});
    Object* kept = Object::Create("kept");
    kept->transform().SetPosition({10, 0, 2});
    kept->transform().SetRotation(AroundY(90));
    kept->transform().SetParent(&parent->transform());
    EXPECT_TRUE(Near(kept->transform().Position(), {10, 0, 2}));
    EXPECT_TRUE(Near(kept->transform().LossyScale(), {1, 1, 1}));
    // The offset from the parent is (0, 0, 2). Undoing the quarter turn gives (-2, 0, 0), and
    // dividing by the scale of 2 gives (-1, 0, 0).
    EXPECT_TRUE(Near(kept->transform().LocalPosition(), {-1, 0, 0}));
    // A quaternion and its negative are the same rotation, hence the absolute value of the dot
    // product.
    EXPECT_NEAR(glm::abs(glm::dot(kept->transform().LocalRotation(), glm::quat(1, 0, 0, 0))), 1.0f,
                kTolerance);

    Object* local = Object::Create("local");
    local->transform().SetPosition({0, 0, 1});
    // With false the local numbers stay as they are and the world position changes, here from (0,
    // 0, 1) to (12, 0, 0).
    local->transform().SetParent(&parent->transform(), false);
    EXPECT_TRUE(Near(local->transform().LocalPosition(), {0, 0, 1}));
    EXPECT_TRUE(Near(local->transform().Position(), {12, 0, 0}));

    EXPECT_EQ(parent->transform().ChildCount(), 2);
    EXPECT_EQ(parent->transform().Child(1), &local->transform());
    EXPECT_EQ(parent->transform().Child(2), nullptr);
    EXPECT_EQ(parent->transform().Find("kept"), &kept->transform());
    Object* grandchild = Object::Create("title", kept);
    EXPECT_EQ(parent->transform().Find("kept/title"), &grandchild->transform());
    EXPECT_EQ(parent->transform().Find("kept/none"), nullptr);
    Object::Destroy(grandchild);
    Step();
    local->transform().SetAsFirstSibling();
    EXPECT_EQ(local->transform().SiblingIndex(), 0);

    // Detaching also keeps the world placement by default, so the position survives the loss of
    // the parent's turn and scale.
    local->transform().SetParent(nullptr);
    EXPECT_TRUE(Near(local->transform().Position(), {12, 0, 0}));
    EXPECT_EQ(parent->transform().ChildCount(), 1);
}

TEST_F(TransformTest, ParentingUnderOwnChildIsRefused) {
    Log::SetMuted(true);
    LogCapture log;
    Object* a = Object::Create("a");
    Object* b = Object::Create("b", a);
    a->transform().SetParent(&b->transform());
    // Accepting the call would close a loop between a and b. Both links must be as they were
    // before.
    EXPECT_EQ(a->transform().Parent(), nullptr);
    EXPECT_EQ(b->transform().Parent(), &a->transform());
    EXPECT_EQ(log.ErrorCount(), 1);
    Log::SetMuted(false);
}

TEST_F(TransformTest, EulerAnglesRoundTripAndLookAtFaces) {
    // The angles must come back in the same range: 200 and 300 may not return as -160 and -60,
    // though those are the same turns.
    const glm::vec3 angles[] = {{0, 0, 0}, {30, 0, 0}, {0, 45, 0}, {0, 0, 60}, {10, 200, 300}};
    Object* object = Object::Create("turner");
    for (glm::vec3 a : angles) {
        object->transform().SetLocalEulerAngles(a);
        EXPECT_TRUE(Near(object->transform().LocalEulerAngles(), a)) << glm::to_string(a);
    }
    object->transform().SetLocalEulerAngles({0, 90, 0});
    EXPECT_TRUE(Near(object->transform().Forward(), {1, 0, 0}));
    // A positive turn about x tips the nose down.
    object->transform().SetLocalEulerAngles({90, 0, 0});
    EXPECT_TRUE(Near(object->transform().Forward(), {0, -1, 0}));

    object->transform().SetPosition({1, 1, 1});
    object->transform().LookAt({1, 1, 5});
    EXPECT_TRUE(Near(object->transform().Forward(), {0, 0, 1}));
    object->transform().LookAt({-3, 1, 1});
    EXPECT_TRUE(Near(object->transform().Forward(), {-1, 0, 0}));
    EXPECT_TRUE(Near(object->transform().Up(), {0, 1, 0}));
    // Translate moves along the object's own axes. Forward is (-1, 0, 0) here, so 2 along local z
    // takes x from 1 to -1.
    object->transform().Translate({0, 0, 2});
    EXPECT_TRUE(Near(object->transform().Position(), {-1, 1, 1}));
}

TEST_F(TransformTest, DeactivatedParentMakesChildrenInactiveInHierarchy) {
    Object* parent = Object::Create("parent");
    Object* child = Object::Create("child");
    // The parent is already inactive when the child joins, so the state has to follow from the new
    // link and not from a SetActive call.
    parent->SetActive(false);
    child->transform().SetParent(&parent->transform());
    EXPECT_FALSE(child->ActiveInHierarchy());
    child->transform().SetParent(nullptr);
    EXPECT_TRUE(child->ActiveInHierarchy());
}

}  // namespace
