/*
 * Carries a stick of dynamite from the hand to the pipe. Prepare puts a pooled stick in the hand,
 * the routine walks up and strikes, and the animation event gives the stick to FlyDynamite, which
 * flies it and sets off the impact. The flight gets its values as arguments, so it reads nothing
 * from the runner once started.
 */
#include "playarea/dynamite_runner.h"

#include "core/level_manager.h"
#include "core/more_maths.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/random/random.h"

namespace {

/// Seconds the runner watches its stick fly before it turns round.
constexpr float kAfterThrow = 1.35f;

}  // namespace

void DynamiteRunner::Prepare() {
    FollowAreaSwitches();
    DespawnHeldStick();
    if (dynamiteSpawn == nullptr) return;
    spawnedDynamite =
        Pool::Spawn(dynamite, dynamiteSpawn->Position(), dynamiteSpawn->Rotation(), dynamiteSpawn);
}

void DynamiteRunner::DespawnHeldStick() {
    if (spawnedDynamite != nullptr) Pool::Despawn(spawnedDynamite);
    spawnedDynamite = nullptr;
}

void DynamiteRunner::OnDespawn() {
    Runner::OnDespawn();
    // A stick still in the hand goes back with the runner, not on its next run.
    DespawnHeldStick();
}

Routine DynamiteRunner::DynamiteRunnerLogic() {
    co_await StrikeAndLeave(minOffsetFromPipe, &throwingDynamite, kAfterThrow);
}

void DynamiteRunner::ThrowDynamite() {
    if (!throwingDynamite) return;
    throwingDynamite = false;
    // Clearing spawnedDynamite hands the stick over to the flight, so DespawnHeldStick can no
    // longer pull it out of the air.
    Object* stick = spawnedDynamite;
    spawnedDynamite = nullptr;
    if (stick == nullptr) return;
    stick->transform().SetParent(CoreAreaRoot());
    RoutineHost(this)->StartRoutine(
        FlyDynamite(stick, throwSpeed, dynamiteRotSpeed, throwY, multiplier, hitEffect));
}

Routine DynamiteRunner::FlyDynamite(Object* stick, float speed, float rotSpeed, float arcY,
                                    float pushMultiplier, ObjectTemplate effect) {
    const glm::vec3 start = stick->transform().Position();
    const glm::vec3 end = PipePosition();
    const glm::vec3 tumbleAxis = Random::OnUnitSphere();
    float t = 0.0f;
    for (;;) {
        t += Time::deltaTime() * speed;
        // At the default 2.5 per second the flight lasts 0.4 s. The step that passes 1 is not
        // drawn, so the blast happens at the last drawn position.
        if (t > 1.0f) break;
        stick->transform().SetPosition(MoreMaths::Blerp(start, end, arcY, t));
        stick->transform().Rotate(tumbleAxis * rotSpeed * Time::deltaTime());
        co_await NextFrame{};
    }
    // Read before the despawn, while the stick still belongs to this flight.
    const glm::vec3 at = stick->transform().Position();
    Pool::Despawn(stick);
    Impact("dynamite", pushMultiplier, effect, at, CoreAreaRoot(), ClipOf("dynamite"));
}
