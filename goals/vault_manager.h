// The chain of vaults: a money box stands on the table, looted coins fly into it and the gold
// received counts toward it until it is full and claimed. The chain, its boxes and the claim are
// built with the goals; until then no vault ever stands on the table.
#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/singleton.h"

#include <glm/vec3.hpp>

class VaultManager : public Behaviour {
public:
    static VaultManager* Instance() { return Singleton<VaultManager>::Get(); }

    void Awake() override { Singleton<VaultManager>::Register(this, SingletonPolicy::KeepFirst); }

    /// Whether a vault stands on the table (looted coins then fly into it).
    bool HasVault() const { return false; }
    /// The world point looted coins fly to while a vault stands.
    glm::vec3 CoinTargetPos() const { return coinTargetPosOffset; }

    glm::vec3 coinTargetPosOffset{0.0f, 1.0f, 0.0f};
};
