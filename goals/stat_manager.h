// The player's lifetime statistics (pushes, money collected and spent, ads watched ...), kept in
// the store and announced to the achievements. The totals are built with the achievements; until
// then nothing is counted.
#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/singleton.h"

class StatManager : public Behaviour {
public:
    static StatManager* Instance() { return Singleton<StatManager>::Get(); }

    void Awake() override { Singleton<StatManager>::Register(this, SingletonPolicy::KeepFirst); }
    void Start() override { TransferButtonPushesLegacyToNew(); }

    /// Once per installation: turns the button's past levels into lifetime pushes.
    void TransferButtonPushesLegacyToNew() {}
};
