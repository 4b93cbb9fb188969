// The onboarding: six steps (push, loot, buy an upgrade, claim a mission, level a companion, go
// to the next world) shown one hint at a time. The hints are built with the onboarding itself;
// the completion queries read the stored steps already.
#pragma once

#include "core/onboarding_steps.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/singleton.h"

class Onboarding : public Behaviour, public OnboardingSteps {
public:
    static Onboarding* Instance() { return Singleton<Onboarding>::Get(); }

    void Awake() override { Singleton<Onboarding>::Register(this, SingletonPolicy::Overwrite); }
};
