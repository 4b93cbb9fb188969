/*
 * Moves the coin by impulses on its body and passes what it touches to the manager, which keeps
 * the score and the run's state. ResetPlayer makes the body dynamic and gives it a first kick,
 * Flap adds further ones, and a hit that ends the run freezes the body until the next reset.
 */
#include "bonus/flappy_player.h"

#include "bonus/flappy_coin_manager.h"
#include "core/level_manager.h"
#include "core/sfx_manager.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/rigidbody_2d.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

void FlappyPlayer::Awake() {
    Singleton<FlappyPlayer>::Register(this, SingletonPolicy::KeepFirst);
    if (rb == nullptr) rb = GetComponent<Rigidbody2D>();
    if (anim == nullptr) anim = gameObject()->GetComponentInChildren<Animator>(true);
    lookAtPos = transform().Position() + glm::vec3(lookAtDistance, 0.0f, 0.0f);
}

void FlappyPlayer::OnDestroy() {
    Singleton<FlappyPlayer>::Unregister(this);
}

FlappyCoinManager* FlappyPlayer::Manager() const {
    return manager != nullptr ? manager : FlappyCoinManager::Instance();
}

void FlappyPlayer::FixedUpdate() {
    const FlappyCoinManager* run = Manager();
    if (run == nullptr || !run->Playing() || rb == nullptr || model == nullptr) return;
    const glm::vec3 position = transform().Position();
    // The vertical speed serves as the height of the look-at point. With that point 0.5 ahead,
    // rising at 0.5 units per second aims the nose 45 degrees up, and falling at the same speed 45
    // degrees down.
    lookAtPos.y = position.y + rb->velocity().y;
    // The coin's right points at the look-at point: it noses up when rising, down when falling.
    const glm::vec3 ahead = lookAtPos - position;
    const float angle = std::atan2(ahead.y, ahead.x);
    const glm::quat target = glm::angleAxis(angle, glm::vec3(0.0f, 0.0f, 1.0f));
    // Each step turns the model by a share of the angle still left, so it eases toward the target;
    // the limit of 1 keeps it from overshooting.
    model->SetLocalRotation(glm::slerp(model->LocalRotation(), target,
                                       std::min(1.0f, Time::fixedDeltaTime() * lookAtSpeed)));
}

void FlappyPlayer::ResetPlayer(glm::vec3 startPos) {
    if (rb == nullptr) return;
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    rb->SetVelocity({0.0f, 0.0f});
    rb->SetAngularVelocity(0.0f);
    rb->SetPosition({startPos.x, startPos.y});
    transform().SetPosition(startPos);
    // A hit leaves the body kinematic, and a kinematic body ignores forces, so it has to be
    // dynamic again before the kick.
    rb->SetBodyType(RigidbodyType2D::Dynamic);
    rb->AddForce({0.0f, flapForce}, ForceMode2D::Impulse);
}

// Playing() is still true between the hit and the reward; it is FlappyButton::Press that refuses
// flaps once the coin is no longer alive.
void FlappyPlayer::Flap() {
    FlappyCoinManager* run = Manager();
    if (run == nullptr || !run->Playing() || rb == nullptr) return;
    if (flapFx) {
        Object* puff = flapFx();
        const LevelManager* levels = LevelManager::Instance();
        puff->transform().SetParent(levels != nullptr ? levels->Flappy() : nullptr);
        puff->transform().SetPosition(transform().Position());
        run->AddToMoving(puff);
    }
    rb->AddForce({0.0f, flapForce}, ForceMode2D::Impulse);
    if (anim != nullptr) {
        anim->ResetTrigger(flap);
        anim->SetTrigger(flap);
    }
    if (SFXManager* sfx = SFXManager::Instance()) sfx->FlappyCoinFlap();
}

void FlappyPlayer::OnTriggerEnter2D(Collider2D* other) {
    FlappyCoinManager* run = Manager();
    if (run == nullptr || other == nullptr || !other->gameObject()->CompareTag(run->ScoreTag()))
        return;
    run->Score();
    // Switched off once it has scored, so touching the same gap again gives no second point.
    other->enabled = false;
}

void FlappyPlayer::OnCollisionEnter2D(const Collision2D& collision) {
    FlappyCoinManager* run = Manager();
    // Needs both flags: a touch before the first press does not end the run, and further touches
    // after the hit do not report the loss again.
    if (run == nullptr || !run->Playing() || !run->PlayerAlive()) return;
    if (collision.gameObject() == nullptr || !collision.gameObject()->CompareTag(run->WallTag()))
        return;
    run->PlayerLost();
    if (rb != nullptr) {
        rb->SetVelocity({0.0f, 0.0f});
        rb->SetBodyType(RigidbodyType2D::Kinematic);
    }
}
