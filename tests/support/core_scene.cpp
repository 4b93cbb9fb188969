/*
 * Puts scripted services and a built table into the fixture's world, then measures coins through
 * the scene's wallet and spawner. Set-up runs from world to services to table, and tear-down takes
 * the world apart before the services.
 */
#include "support/core_scene.h"

#include "core/lootable_currency.h"
#include "core/player_wallet.h"
#include "core/spawn_manager.h"
#include "platform/engine/transform.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/services/services.h"

#include <memory>

void CoreSceneFixture::SetUp() {
    WorldFixture::SetUp();
    auto hapticService = std::make_unique<ScriptedHapticService>();
    // The raw pointer is taken before the move, because Services owns the object from then on; the
    // test only looks at it through `haptics`, and likewise `analytics`.
    haptics = hapticService.get();
    Services::SetHaptics(std::move(hapticService));
    auto analyticsService = std::make_unique<ScriptedAnalyticsService>();
    analytics = analyticsService.get();
    Services::SetAnalytics(std::move(analyticsService));
    // Built last, so the scripted services are already in place while the scene is being made.
    scene = TableBuilder::Build(Options());
}

// Services are reset after the world, so objects being destroyed can still reach them.
void CoreSceneFixture::TearDown() {
    WorldFixture::TearDown();
    Services::Reset();
}

glm::vec2 CoreSceneFixture::ScreenPoint(glm::vec3 world) const {
    const glm::vec3 screen = scene.camera->WorldToScreenPoint(world);
    return {screen.x, screen.y};
}

glm::vec2 CoreSceneFixture::ButtonScreenPoint() const {
    return ScreenPoint(scene.buttonCap->Position());
}

BigNumber CoreSceneFixture::ValueInCoins(const BigNumber& amount) const {
    BigNumber total;
    for (const auto& [coin, count] : scene.wallet->ValueToCoins(amount).CoinToSpawnData) {
        // Ten coins worth 5 and three worth 1 add up to 53.
        total += coin->rawValue * static_cast<double>(count);
    }
    return total;
}

BigNumber CoreSceneFixture::ValueOnTable() const {
    BigNumber total;
    for (const LootableCurrency* coin : scene.spawner->spawnedCoinData) {
        // A coin without data has no value to add and is passed over.
        if (coin->Data() != nullptr) total += coin->Data()->rawValue;
    }
    return total;
}

int CoreSceneFixture::CoinsOnTable() const {
    return scene.spawner->CoinsOnTable();
}

// Counts 60 frames to a second, so 10.0 allows 600. It steps before looking, so an empty table
// returns true after one frame, and a limit below one frame returns false without stepping.
bool CoreSceneFixture::StepUntilCoinsRest(double maxSeconds) {
    const int frames = static_cast<int>(maxSeconds * 60.0);
    for (int i = 0; i < frames; ++i) {
        Step();
        bool resting = true;
        for (const LootableCurrency* coin : scene.spawner->spawnedCoinData) {
            // A coin without a rigidbody counts as resting.
            if (coin->Rb() != nullptr && !coin->Rb()->IsSleeping()) {
                resting = false;
                break;
            }
        }
        if (resting) return true;
    }
    return false;
}
