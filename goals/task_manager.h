// The ordered task list: one task at a time asks for an amount of gold to be looted and pays a
// reward when it is reached. The list, its panel and its rewards are built with the goals; until
// then looted coins count toward nothing.
#pragma once

#include "core/big_number.h"
#include "core/i_tasks.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/hook.h"
#include "platform/engine/singleton.h"

class TaskManager : public Behaviour, public ITasks {
public:
    static TaskManager* Active() { return Singleton<TaskManager>::Get(); }

    void Awake() override {
        if (Singleton<TaskManager>::Register(this, SingletonPolicy::KeepFirst))
            Hook<ITasks>::Register(this);
    }

    /// A coin reached the balance; `coinRawValue` is its value before any doubling.
    void CoinLooted(const BigNumber& coinRawValue) override { (void)coinRawValue; }
    /// The ads manager reset its interstitial logic: the task interstitial waits a full
    /// interval again.
    void RefreshInterstitialTimer() override {}
};
