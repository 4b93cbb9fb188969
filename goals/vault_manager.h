// The chain of vaults: a money box stands on the table, looted coins fly into it and the gold
// received counts toward it until it is full and claimed. The chain, its boxes and the claim are
// built with the goals; until then no vault ever stands on the table.
#pragma once

#include "core/i_vault.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/hook.h"
#include "platform/engine/singleton.h"

#include <glm/vec3.hpp>

class VaultManager : public Behaviour, public IVault {
public:
    static VaultManager* Instance() { return Singleton<VaultManager>::Get(); }

    void Awake() override {
        if (Singleton<VaultManager>::Register(this, SingletonPolicy::KeepFirst))
            Hook<IVault>::Register(this);
    }

    /// Whether a vault stands on the table (looted coins then fly into it).
    bool HasVault() const override { return false; }
    /// The world point looted coins fly to while a vault stands.
    glm::vec3 CoinTargetPos() const override { return coinTargetPosOffset; }

    glm::vec3 coinTargetPosOffset{0.0f, 1.0f, 0.0f};
};
