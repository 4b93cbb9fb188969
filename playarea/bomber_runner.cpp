/*
 * Flies a bomber to a pipe, drops a bomb there and despawns the bomber once it has flown its exit
 * leg and the bomb has landed. Flight and fall are separate routines that meet in bombLanded,
 * which BombsAway clears and ThrowBomb sets.
 */
#include "playarea/bomber_runner.h"

#include "core/level_manager.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/random/random.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

Routine BomberRunner::BomberRunnerLogic() {
    const glm::vec3 pipePos = PipeAtOwnHeight();
    const glm::vec3 dir = DirectionTo(pipePos);
    LookAlong(dir);
    co_await Leg(pipePos);
    // Puts the bomber exactly on the drop point before BombsAway reads positions.
    transform().SetPosition(pipePos);
    BombsAway();
    co_await Leg(pipePos + dir * pipeExitDistance);
    while (!bombLanded)
        co_await NextFrame{};
    Pool::Despawn(gameObject());
}

void BomberRunner::BombsAway() {
    bombLanded = false;
    const glm::vec3 at = bombSpawn != nullptr ? bombSpawn->Position() : transform().Position();
    // Nose down.
    const glm::quat down = glm::angleAxis(glm::half_pi<float>(), glm::vec3(1.0f, 0.0f, 0.0f));
    Object* dropped = Pool::Spawn(bomb, at, down, CoreAreaRoot());
    RoutineHost(this)->StartRoutine(
        ThrowBomb(this, run, dropped, bombFallSpeed, bombRotSpeed, multiplier, hitEffect));
}

Routine BomberRunner::ThrowBomb(BomberRunner* bomber, int run, Object* dropped, float speed,
                                float rotSpeed, float pushMultiplier, ObjectTemplate effect) {
    const glm::vec3 start =
        dropped != nullptr ? dropped->transform().Position() : bomber->transform().Position();
    const glm::vec3 end = PipePosition();
    const glm::vec3 tumbleAxis = Random::OnUnitSphere();
    float t = 0.0f;
    for (;;) {
        t += Time::deltaTime() * speed;
        // t is the fraction of the fall, so a speed of 0.5 takes about two seconds. Leaving before
        // the move keeps the bomb at its last position short of or at the end, and the impact
        // happens there.
        if (t > 1.0f) break;
        if (dropped != nullptr) {
            dropped->transform().SetPosition(glm::mix(start, end, t));
            dropped->transform().Rotate(tumbleAxis * rotSpeed * Time::deltaTime());
        }
        co_await NextFrame{};
    }
    // Read before the despawn; without a bomb object the fall is still timed and the impact lands
    // at the pipe.
    const glm::vec3 at = dropped != nullptr ? dropped->transform().Position() : end;
    if (dropped != nullptr) Pool::Despawn(dropped);
    Impact("bomber", pushMultiplier, effect, at, CoreAreaRoot(), ClipOf("bomber"));
    // A bomb dropped in run 3 cannot end the wait of a bomber whose run has since changed.
    if (bomber->run == run) bomber->bombLanded = true;
}
