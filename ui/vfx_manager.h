// The reward burst: screen-space coins that fly to the balance when a reward is claimed. Built
// with the effects; until then no coin is drawn and only the burst's timing is kept.
#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/singleton.h"

#include <functional>

class VFXManager : public Behaviour {
public:
    static VFXManager* Instance() { return Singleton<VFXManager>::Get(); }

    void Awake() override { Singleton<VFXManager>::Register(this, SingletonPolicy::KeepFirst); }

    /// Starts the burst; `onDelayDone` is called after `delay` seconds.
    void SpawnCoinsToBalanceFx(float delay, std::function<void()> onDelayDone) {
        Invoke(std::move(onDelayDone), delay);
    }
};
