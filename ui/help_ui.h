// The help window's coin ladder: one row per pair of neighbouring denominations, showing how
// many coins of one make one of the next ("10 x <Bronze> = 1 x <Silver>"). Filled the first
// time the window is shown.
#pragma once

#include "platform/engine/behaviour.h"
#include "platform/pool/pool.h"

class Transform;

class HelpUI : public Behaviour {
public:
    /// Builds one exchange row (an object with a CoinXChangeDisplay).
    Pool::Factory coinXchangeRatePrefab;
    /// The list the rows go in.
    Transform* targetContent = nullptr;
    bool hasInitialized = false;

    /// Fills the list from the wallet's ladder, once.
    void Start() override;
};
