// The collector companion: every 1/speed seconds it sweeps up the coins around its collection
// point, without effects or haptics, as the finger would. Its speed follows its level.
#pragma once

#include "core/level_manager.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/routine.h"

class ICompanionPace;
class Transform;

class CoinCollector : public Behaviour {
public:
    /// Where it sweeps, and the radius of its sweep (world units).
    Transform* collectPoint = nullptr;
    float collectRadius = 1.5f;
    const ICompanionPace* data = nullptr;
    /// Seconds between two sweeps, and the level they were computed for.
    float currentWait = 0.0f;
    int lastLevel = -1;

    /// Starts sweeping (run by the level manager's object, so the sweeping goes on through a
    /// switch of play area).
    void Start() override;
    void OnDestroy() override { farming.Stop(); }

private:
    void ComputeWait();
    Routine Farm();

    HostedRoutine farming;
};
