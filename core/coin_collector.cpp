#include "core/coin_collector.h"

#include "core/i_companion_pace.h"
#include "core/raycast_coin_pickup.h"
#include "platform/engine/transform.h"

#include <cmath>

namespace {

/// Seconds a collector without a usable speed waits before it looks again.
constexpr float kIdleRecheckSeconds = 1.0f;

}  // namespace

void CoinCollector::Start() {
    ComputeWait();
    farming.Start(*this, Farm());
}

void CoinCollector::ComputeWait() {
    const float speed = data != nullptr ? data->CurrentSpeed_perSec() : 0.0f;
    currentWait = speed > 0.0f && std::isfinite(speed) ? 1.0f / speed : 0.0f;
    lastLevel = data != nullptr ? data->CurrentLevel() : -1;
}

Routine CoinCollector::Farm() {
    for (;;) {
        // A collector at level 0 (or a curve that gives no speed) does not sweep.
        if (currentWait <= 0.0f) {
            co_await WaitForSeconds(kIdleRecheckSeconds);
            ComputeWait();
            continue;
        }
        co_await WaitForSeconds(currentWait);
        RaycastCoinPickup* pickup = RaycastCoinPickup::Active();
        if (pickup != nullptr && collectPoint != nullptr) {
            pickup->TryLootAtPosition(collectPoint->Position(), collectRadius, false, false);
        }
        if (data != nullptr && data->CurrentLevel() != lastLevel) ComputeWait();
    }
}
