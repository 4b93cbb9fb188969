/*
 * Sets the pipe animation's speed once at the start, then on each call takes a coin from the pool,
 * throws it upward with a random spin and books its return.
 */
#include "core/pipe_loading_anim.h"

#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/random/random.h"
#include "platform/render/animator.h"

void PipeLoading_Anim::Start() {
    if (anim == nullptr) anim = GetComponent<Animator>();
    if (anim != nullptr) anim->SetFloat("Speed", animSpeed);
}

void PipeLoading_Anim::Spawn2DCoin() {
    // Without a parent the coin appears at the pipe itself.
    const glm::vec3 at = parent != nullptr ? parent->Position() : transform().Position();
    Object* coin = Pool::Spawn(coin2dPrefab, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), parent);
    if (coin == nullptr) return;
    if (Rigidbody2D* body = coin->GetComponent<Rigidbody2D>()) {
        const float force = Random::Range(spawnForceMinMax.x, spawnForceMinMax.y);
        // The push has no sideways part; an impulse acts at once rather than over time.
        body->AddForce(glm::vec2(0.0f, force), ForceMode2D::Impulse);
        body->AddTorque(Random::Range(spawnTorqueMinMax.x, spawnTorqueMinMax.y),
                        ForceMode2D::Impulse);
    }
    Pool::Despawn(coin, lifetime);
}
