// The scene's master shaping curve, shared by every IncrementalEquation that does not carry its
// own (overrideMasterCurve off).
#pragma once

#include "platform/curves/animation_curve.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/singleton.h"

class IncrementalMaster : public Behaviour {
public:
    /// Set when the scene is built.
    AnimationCurve masterCurve = AnimationCurve::Default();

    /// The live instance (the first one created), or nullptr.
    static IncrementalMaster* Active() { return Singleton<IncrementalMaster>::Get(); }
    /// The live instance's masterCurve, or nullptr when there is no live instance.
    static const AnimationCurve* MasterCurve() {
        const IncrementalMaster* master = Active();
        return master != nullptr ? &master->masterCurve : nullptr;
    }

    void Awake() override {
        Singleton<IncrementalMaster>::Register(this, SingletonPolicy::KeepFirst);
    }
};
