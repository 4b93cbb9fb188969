// The prize wheel, turned with keys; pushes sometimes drop a key from the pipe. The wheel, its
// prizes and the free spin are built with the rewards; until then no key ever drops.
#pragma once

#include "core/i_key_drops.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/hook.h"
#include "platform/engine/singleton.h"
#include "platform/pool/pool.h"

class SpinManager : public Behaviour, public IKeyDrops {
public:
    static SpinManager* Active() { return Singleton<SpinManager>::Get(); }

    void Awake() override {
        if (Singleton<SpinManager>::Register(this, SingletonPolicy::KeepFirst))
            Hook<IKeyDrops>::Register(this);
    }
    float KeySpawnChance() const override { return keySpawnChance; }
    const ObjectTemplate& KeyPrefab() const override { return keyPrefab; }

    /// The key pickup dropped from the pipe.
    ObjectTemplate keyPrefab;
    /// Chance per push, 0 to 1, that a key drops.
    float keySpawnChance = 0.0f;
};
