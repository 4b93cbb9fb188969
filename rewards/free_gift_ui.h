// The free-gift window: the chain of three daily gifts, each taken by watching a rewarded ad.
// The window and its gift buttons are built with the daily gifts; until then it shows nothing.
#pragma once

#include "monetisation/i_free_gift_display.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/hook.h"
#include "platform/engine/singleton.h"

class FreeGiftUI : public Behaviour, public IFreeGiftDisplay {
public:
    static FreeGiftUI* Instance() { return Singleton<FreeGiftUI>::Get(); }

    void Awake() override {
        if (Singleton<FreeGiftUI>::Register(this, SingletonPolicy::KeepFirst))
            Hook<IFreeGiftDisplay>::Register(this);
    }

    /// Lays out one gift button per ad of the series, with arrows between them.
    void Init(int numberOfAdsToWatch) override { (void)numberOfAdsToWatch; }
};
