/*
 * Walks the mole to the pipe, pays the push after its stay inside and walks it out again.
 * StealFromPipe raises autobotsRollOut, which lets the exit leg start; spawn and despawn lower it.
 */
#include "playarea/mole_runner.h"

#include "platform/engine/transform.h"

void MoleRunner::OnSpawn() {
    Runner::OnSpawn();
    autobotsRollOut = false;
}

void MoleRunner::OnDespawn() {
    Runner::OnDespawn();
    autobotsRollOut = false;
}

Routine MoleRunner::MoleRunnerLogic() {
    const glm::vec3 pipePos = PipeAtOwnHeight();
    const glm::vec3 dir = DirectionTo(pipePos);
    co_await Leg(pipePos);
    transform().SetPosition(pipePos);
    co_await StealFromPipe();
    while (!autobotsRollOut)
        co_await NextFrame{};
    // dir points at the pipe, so subtracting it leads back along the approach.
    co_await Leg(pipePos - dir * pipeExitDistance);
    Pool::Despawn(gameObject());
}

Routine MoleRunner::StealFromPipe() {
    ShowInPipe(true);
    co_await WaitForSeconds(inPipeDuration);
    Impact("mole", multiplier, hitEffect, transform().Position(), nullptr, ClipOf("mole"));
    ShowInPipe(false);
    autobotsRollOut = true;
}

void MoleRunner::ShowInPipe(bool inside) {
    if (anim != nullptr && anim->HasParameter(inPipe)) anim->SetBool(inPipe, inside);
}
