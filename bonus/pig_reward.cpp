/*
 * Makes the rewards on the lane burst as they reach the pig. PigReward compares its own z with the
 * pig's once per frame and bursts at most once; DestroyAll then shrinks the pig and passes the
 * burst on to the coins and chests among its children. Position alone triggers this, whatever
 * moved the reward there.
 */
#include "bonus/pig_reward.h"

#include "bonus/pig_manager.h"
#include "bonus/piggy_bank.h"
#include "core/level_manager.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/random/random.h"
#include "platform/services/services.h"

#include <vector>

namespace {

/// The effect at `where`, under the pig area, gone after a while.
void Burst(const ObjectTemplate& effect, glm::vec3 where) {
    if (!effect.IsSet()) return;
    Transform* area = nullptr;
    if (const LevelManager* levels = LevelManager::Instance()) area = levels->Pig();
    if (Object* spawned = Pool::Spawn(effect, where, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), area))
        Pool::Despawn(spawned, PigReward::kEffectSeconds);
}

}  // namespace

void PigReward::OnEnable() {
    // Enabling again while a watcher still runs would otherwise leave two of them.
    if (watching) StopRoutine(watching);
    watching = StartRoutine(WatchPig());
}

void PigReward::Start() {
    // OnEnable may already have started the watcher, which idles while pig is null. Without a
    // manager it stays null and the reward does not burst by itself.
    if (const PigManager* manager = PigManager::Instance()) pig = manager->piggyBank;
}

Routine PigReward::WatchPig() {
    while (!destroyed) {
        if (pig != nullptr && transform().Position().z <= pig->Position().z) DestroyAll();
        co_await NextFrame{};
    }
    watching = {};
}

void PigReward::DestroyAll() {
    if (destroyed) return;
    // Set before the rest, so a second call returns at once; it also ends the loop in WatchPig.
    destroyed = true;
    Services::Haptics().SoftImpact();
    if (PiggyBank* bank = PiggyBank::Instance()) bank->ReduceScale();
    // The effect is not attached to this reward, so it stays in place while the lane carries the
    // reward on.
    Burst(destroyEffect, transform().Position());
    std::vector<PigCoinReward*> coins;
    gameObject()->GetComponentsInChildren(coins);
    for (PigCoinReward* coin : coins)
        coin->Throw();
    std::vector<PigChestReward*> chests;
    gameObject()->GetComponentsInChildren(chests);
    for (PigChestReward* chest : chests)
        chest->Pop(destroyEffect);
}

void PigCoinReward::Throw() {
    if (rigidbody == nullptr) rigidbody = GetComponent<Rigidbody>();
    if (rigidbody == nullptr) return;
    // Away from the lane's centre line; straight on the line, either way.
    const PigManager* manager = PigManager::Instance();
    const float centre = manager != nullptr && manager->piggyBank != nullptr
                             ? manager->piggyBank->Position().x
                             : 0.0f;
    const float x = transform().Position().x - centre;
    const float side = x < 0.0f ? -1.0f : x > 0.0f ? 1.0f : (Random::Value() < 0.5f ? -1.0f : 1.0f);
    const float force = Random::Range(minMaxThrowForce.x, minMaxThrowForce.y);
    // A kinematic body does not react to forces, so this comes first. With a force of 20, a coin
    // right of the pig is pushed by (20, 20) in x and y, one on the left by (-20, 20).
    rigidbody->SetIsKinematic(false);
    rigidbody->SetUseGravity(true);
    rigidbody->AddForce({side * force, force, 0.0f});
    rigidbody->AddTorque(glm::vec3(0.0f, 0.0f, side * force), ForceMode::Acceleration);
}

void PigChestReward::Pop(const ObjectTemplate& effect) {
    // The bursts are not children of the chest, so hiding it below does not hide them.
    for (int i = 0; i < 2; ++i)
        Burst(effect, transform().Position());
    gameObject()->SetActive(false);
}
