// The "2x value" timer: rewarded ads add minutes, and while time is left every looted coin is
// worth twice its value. The window, the countdowns and the stored end time are built with the
// rewards; until then the timer runs only when something sets its end time.
#pragma once

#include "core/i_double_value.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/clock.h"
#include "platform/engine/date_time.h"
#include "platform/engine/hook.h"
#include "platform/engine/singleton.h"

class DoubleValueManager : public Behaviour, public IDoubleValue {
public:
    static DoubleValueManager* Instance() { return Singleton<DoubleValueManager>::Get(); }

    void Awake() override {
        Singleton<DoubleValueManager>::Register(this, SingletonPolicy::KeepFirst);
        Hook<IDoubleValue>::Register(this);
    }

    /// Whether looted coins count twice now (the end time, UTC, has not passed).
    bool HasDoubleValue() const override { return endTime >= Clock::UtcNow(); }

    /// When the double value ends (UTC).
    DateTime endTime;
};
