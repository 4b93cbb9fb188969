/*
 * Turns the hand's hit event into the bonus push and despawns the hand two seconds later.
 */
#include "playarea/giant_hand.h"

#include "platform/engine/object.h"
#include "platform/pool/pool.h"
#include "playarea/runner.h"

namespace {

constexpr float kLingerSeconds = 2.0f;

}  // namespace

void GiantHand::ButtonHit() {
    Runner::Impact("giant_hand", multiplier, ObjectTemplate{}, glm::vec3(0.0f), nullptr,
                   std::string(), false);
    Pool::Despawn(gameObject(), kLingerSeconds);
}
