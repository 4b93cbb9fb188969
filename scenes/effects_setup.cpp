#include "scenes/effects_setup.h"

#include "platform/engine/object.h"
#include "platform/pool/pool.h"
#include "platform/render/particle_system.h"
#include "scenes/game_scene.h"
#include "ui/gui_manager.h"

namespace {

/// Gold sparkles that shoot up out of the pipe's mouth and rain down on the table.
Object* RewardClaimedEffect() {
    Object* effect = Object::Create(EffectsSetup::kRewardClaimedEffect);
    ParticleSystem* sparkles = effect->AddComponent<ParticleSystem>();
    sparkles->burstCount = 70;
    sparkles->startSpeedMin = 3.0f;
    sparkles->startSpeedMax = 7.0f;
    sparkles->spreadAngle = 50.0f;
    sparkles->startLifetimeMin = 1.2f;
    sparkles->startLifetimeMax = 2.2f;
    sparkles->startSizeMin = 0.12f;
    sparkles->startSizeMax = 0.24f;
    sparkles->gravityModifier = 0.8f;
    sparkles->startColor = {1.0f, 0.85f, 0.3f, 1.0f};
    return effect;
}

}  // namespace

void EffectsSetup::Build(GameSceneParts& parts) {
    Pool::RegisterTemplate(kRewardClaimedEffect, RewardClaimedEffect);
    parts.gui->rewardClaimedEffect = ObjectTemplate{kRewardClaimedEffect};
}
