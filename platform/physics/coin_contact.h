// Contacts of coins with boxes, worked out from the two shapes directly. A coin is a cylinder: on
// a box's face it touches at corners of its rims, and the deepest of them, with those beside it,
// follow from the coin's axis and the face's normal in a few operations. That is what a coin
// on the table or against a wall needs, and costs a small part of a general convex test. A coin
// that reaches over the edge of the face it touches is left to the general test.
#pragma once

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include <memory>

struct btCollisionAlgorithmCreateFunc;

/// A cylinder as the coin tests see it, in its own frame.
struct CoinDisc {
    /// Metres.
    float radius = 0.0f;
    /// Half the thickness along `axis` (metres).
    float halfHeight = 0.0f;
    /// The axis through its faces: 0 = x, 1 = y, 2 = z.
    int axis = 1;
};

/// Where a shape is: its centre and its axes (the rotation's columns).
struct SolidPose {
    glm::vec3 position{0.0f};
    glm::mat3 axes{1.0f};
};

/// One contact of a coin with a box's face, in the world.
struct CoinContact {
    /// Out of the box's face, towards the coin (unit length).
    glm::vec3 normal{0.0f};
    /// The contact's point on the face.
    glm::vec3 onBox{0.0f};
    /// From the face to the coin along `normal` (metres); negative where they overlap.
    float distance = 0.0f;
};

namespace CoinContacts {

/// The most contacts CoinOnBox writes.
constexpr int kMaxContacts = 9;

/// The contacts of a coin with a box of half extents `half` (metres) that are closer than
/// `threshold` metres, written to `out` (room for kMaxContacts). Returns how many there are (0:
/// apart), or -1 when the coin reaches beyond the edge of the face it touches.
int CoinOnBox(const SolidPose& coin, const CoinDisc& disc, const SolidPose& box, glm::vec3 half,
              float threshold, CoinContact* out);

/// What the dispatcher asks for the contact algorithm of a cylinder (a coin) and a box, for
/// either order. A coin over a box's edge is tested by the algorithm `general` makes for the
/// same pair.
std::unique_ptr<btCollisionAlgorithmCreateFunc> CoinBoxAlgorithms(
    btCollisionAlgorithmCreateFunc& general);

}  // namespace CoinContacts
