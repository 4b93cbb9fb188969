#include "platform/physics/coin_contact.h"

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCylinderShape.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

namespace {

glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btVector3 ToBt(glm::vec3 v) {
    return {v.x, v.y, v.z};
}
SolidPose PoseOf(const btTransform& t) {
    const btMatrix3x3& m = t.getBasis();
    return {ToGlm(t.getOrigin()),
            glm::mat3(ToGlm(m.getColumn(0)), ToGlm(m.getColumn(1)), ToGlm(m.getColumn(2)))};
}

// A coin's rim touches as an octagon does: at corners fixed to the coin. A round rim lets a coin
// on its edge roll across the whole table like a wheel, where a coin of the game topples over
// and lies down near where it landed.
constexpr int kRimCorners = 8;
constexpr float kPi = 3.14159265358979f;
constexpr float kCornerCos[kRimCorners] = {1.0f,  0.70710678f,  0.0f, -0.70710678f,
                                           -1.0f, -0.70710678f, 0.0f, 0.70710678f};
constexpr float kCornerSin[kRimCorners] = {0.0f, 0.70710678f,  1.0f,  0.70710678f,
                                           0.0f, -0.70710678f, -1.0f, -0.70710678f};

// Below this sine of its tilt a coin lies flat on a face: it touches at every other corner of
// its lower face, the same four every step while it rests.
constexpr float kFlat = 0.02f;

}  // namespace

int CoinContacts::CoinOnBox(const SolidPose& coin, const CoinDisc& disc, const SolidPose& box,
                            glm::vec3 half, float threshold, CoinContact* out) {
    // Everything in the box's frame.
    const glm::mat3 toBox = glm::transpose(box.axes);
    const glm::vec3 c = toBox * (coin.position - box.position);
    const glm::mat3 basis = toBox * coin.axes;
    const glm::vec3 a = basis[disc.axis];
    const float r = disc.radius;
    const float h = disc.halfHeight;
    // The box's axes part or order them: the face touched is the one overlapped least.
    glm::vec3 reach;
    int face = 0;
    float faceGap = -std::numeric_limits<float>::max();
    for (int i = 0; i < 3; ++i) {
        reach[i] = h * std::abs(a[i]) + r * std::sqrt(std::max(0.0f, 1.0f - a[i] * a[i]));
        const float gap = std::abs(c[i]) - half[i] - reach[i];
        if (gap > threshold) return 0;
        if (gap > faceGap) {
            faceGap = gap;
            face = i;
        }
    }
    const float boxReach = glm::dot(half, glm::abs(a));
    if (std::abs(glm::dot(c, a)) - h - boxReach > threshold) return 0;
    for (int j = 0; j < 3; ++j) {
        if (j != face && std::abs(c[j]) + reach[j] > half[j]) return -1;
    }
    glm::vec3 n(0.0f);
    n[face] = c[face] >= 0.0f ? 1.0f : -1.0f;
    const float tilt = glm::dot(a, n);
    // The coin's face turned towards the box, and the corners of its rim that reach deepest.
    const float away = tilt >= 0.0f ? h : -h;
    const glm::vec3 nearFace = c - a * away;
    const glm::vec3 farFace = c + a * away;
    const glm::vec3 u = basis[(disc.axis + 1) % 3] * r;
    const glm::vec3 v = basis[(disc.axis + 2) % 3] * r;
    const auto corner = [&u, &v](const glm::vec3& centre, int k) {
        const int i = ((k % kRimCorners) + kRimCorners) % kRimCorners;
        return centre + u * kCornerCos[i] + v * kCornerSin[i];
    };
    glm::vec3 points[kMaxContacts];
    int count = 0;
    const glm::vec3 down = a * tilt - n;
    if (glm::length(down) < kFlat) {
        for (int k = 0; k < kRimCorners; k += 2)
            points[count++] = corner(nearFace, k);
    } else {
        // The deepest corner and those beside it on both faces (a coin on its edge stands on
        // both), then a quarter turn to either side and the opposite corner, for a coin that
        // tips towards lying flat.
        const float turn = std::atan2(glm::dot(down, v), glm::dot(down, u));
        const int deepest = static_cast<int>(std::lround(turn / (2.0f * kPi / kRimCorners)));
        for (int k : {0, -1, 1}) {
            points[count++] = corner(nearFace, deepest + k);
            points[count++] = corner(farFace, deepest + k);
        }
        for (int k : {-2, 2, 4})
            points[count++] = corner(nearFace, deepest + k);
    }
    const glm::vec3 normal = box.axes * n;
    int written = 0;
    for (int i = 0; i < count; ++i) {
        const float distance = points[i][face] * n[face] - half[face];
        if (distance >= threshold) continue;
        out[written++] = {normal, box.position + box.axes * (points[i] - n * distance), distance};
    }
    return written;
}

namespace {

// Keeps one contact record for the pair while the coin lies on a face, and hands the pair to the
// general algorithm (made when first needed) while the coin reaches over the face's edge.
class CoinBoxAlgorithm final : public btActivatingCollisionAlgorithm {
public:
    CoinBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                     const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                     btCollisionAlgorithmCreateFunc& general)
        : btActivatingCollisionAlgorithm(info, a, b), general(general) {}

    ~CoinBoxAlgorithm() override {
        if (manifold != nullptr) m_dispatcher->releaseManifold(manifold);
        if (fallback != nullptr) {
            fallback->~btCollisionAlgorithm();
            m_dispatcher->freeCollisionAlgorithm(fallback);
        }
    }

    void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                          const btDispatcherInfo& info, btManifoldResult* result) override {
        const bool coinFirst = a->getCollisionShape()->getShapeType() == CYLINDER_SHAPE_PROXYTYPE;
        const btCollisionObjectWrapper* coin = coinFirst ? a : b;
        const btCollisionObjectWrapper* box = coinFirst ? b : a;
        const auto* cylinder = static_cast<const btCylinderShape*>(coin->getCollisionShape());
        const btVector3 size = cylinder->getHalfExtentsWithMargin();
        CoinDisc disc;
        disc.axis = cylinder->getUpAxis();
        disc.halfHeight = size[disc.axis];
        disc.radius = size[(disc.axis + 1) % 3];
        const btVector3 half =
            static_cast<const btBoxShape*>(box->getCollisionShape())->getHalfExtentsWithMargin();
        if (manifold == nullptr) {
            manifold =
                m_dispatcher->getNewManifold(a->getCollisionObject(), b->getCollisionObject());
        }
        CoinContact contacts[CoinContacts::kMaxContacts];
        const int count = CoinContacts::CoinOnBox(
            PoseOf(coin->getWorldTransform()), disc, PoseOf(box->getWorldTransform()), ToGlm(half),
            manifold->getContactBreakingThreshold(), contacts);
        if (count < 0) {
            if (manifold->getNumContacts() > 0) manifold->clearManifold();
            if (fallback == nullptr) {
                btCollisionAlgorithmConstructionInfo made(m_dispatcher, 0);
                made.m_manifold = nullptr;
                fallback = general.CreateCollisionAlgorithm(made, a, b);
            }
            fallback->processCollision(a, b, info, result);
            return;
        }
        if (fallback != nullptr) {
            btManifoldArray others;
            fallback->getAllContactManifolds(others);
            for (int i = 0; i < others.size(); ++i)
                others[i]->clearManifold();
        }
        if (count == 0) {
            if (manifold->getNumContacts() > 0) manifold->clearManifold();
            return;
        }
        result->setPersistentManifold(manifold);
        for (int i = 0; i < count; ++i) {
            const btVector3 normal = ToBt(contacts[i].normal);
            const btVector3 onBox = ToBt(contacts[i].onBox);
            const float distance = contacts[i].distance;
            // The result takes the normal on its second object and the point on it.
            if (coinFirst) {
                result->addContactPoint(normal, onBox, distance);
            } else {
                result->addContactPoint(-normal, onBox + normal * distance, distance);
            }
        }
        result->refreshContactPoints();
    }

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1.0f;
    }

    void getAllContactManifolds(btManifoldArray& out) override {
        if (manifold != nullptr) out.push_back(manifold);
        if (fallback != nullptr) fallback->getAllContactManifolds(out);
    }

private:
    btCollisionAlgorithmCreateFunc& general;
    btPersistentManifold* manifold = nullptr;
    btCollisionAlgorithm* fallback = nullptr;
};

// The dispatcher's pool hands out blocks the size of its largest own algorithm.
static_assert(sizeof(CoinBoxAlgorithm) <= sizeof(btConvexConvexAlgorithm));

class CoinBoxCreateFunc final : public btCollisionAlgorithmCreateFunc {
public:
    explicit CoinBoxCreateFunc(btCollisionAlgorithmCreateFunc& general) : general(general) {}
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                   const btCollisionObjectWrapper* a,
                                                   const btCollisionObjectWrapper* b) override {
        void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CoinBoxAlgorithm));
        return new (memory) CoinBoxAlgorithm(info, a, b, general);
    }

private:
    btCollisionAlgorithmCreateFunc& general;
};

}  // namespace

std::unique_ptr<btCollisionAlgorithmCreateFunc> CoinContacts::CoinBoxAlgorithms(
    btCollisionAlgorithmCreateFunc& general) {
    return std::make_unique<CoinBoxCreateFunc>(general);
}
