// The piggy bank of the bowling bonus level: the player feeds it gold from the balance until its
// deposit target is reached, then bowls it down the lane. The level is built with the bonus
// levels; until then it only names the landing effect of the coins fed to it.
#pragma once

#include "core/i_piggy_deposit.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/hook.h"
#include "platform/engine/singleton.h"
#include "platform/pool/pool.h"

class PiggyBank : public Behaviour, public IPiggyDeposit {
public:
    static PiggyBank* Instance() { return Singleton<PiggyBank>::Get(); }

    void Awake() override {
        Singleton<PiggyBank>::Register(this, SingletonPolicy::KeepFirst);
        Hook<IPiggyDeposit>::Register(this);
    }

    /// The landing effect of deposited coins while the piggy-bank area is shown.
    ObjectTemplate depositEffect;
    const ObjectTemplate& DepositEffect() const override { return depositEffect; }
};
