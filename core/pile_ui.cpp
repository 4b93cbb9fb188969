/*
 * Animates one pile through a routine that runs for as long as the pile does. UpdateTarget only
 * records the start, the goal and the fly target; UpdateFill notices that fill and targetFill
 * differ and moves a little each frame, drawing the stack, playing the effect and sending off
 * coins. An instant change draws at once and leaves the routine nothing to do.
 */
#include "core/pile_ui.h"

#include "core/coin_data.h"
#include "core/level_manager.h"
#include "core/lootable_currency.h"
#include "core/pile_manager.h"
#include "core/player_wallet.h"
#include "core/spawn_manager.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/pool/pool.h"
#include "platform/render/mesh_renderer.h"

#include <cmath>

namespace {

/// Seconds a spend-coin effect plays before it goes back to the pool.
constexpr float kUseCoinEffectSeconds = 0.75f;
/// Fills closer than this count as equal.
constexpr float kFillTolerance = 1e-5f;

}  // namespace

void PileUI::Initialize(const CoinData* coin) {
    relatedCoin = coin;
    // Each call starts another routine, and two of them would both advance lerp, so call this once
    // per pile.
    StartRoutine(UpdateFill());
}

void PileUI::UpdateTarget(float newTarget, bool instant, Transform* target, int newLayer) {
    layer = newLayer;
    flyTarget = target;
    // Starts from the fill now shown, so a new target in the middle of a change causes no jump.
    startFill = fill;
    targetFill = newTarget;
    lerp = 0.0f;
    if (instant) {
        // With fill equal to targetFill the routine counts the pile as at rest, so no effect plays
        // and no coin flies.
        fill = newTarget;
        lerp = 1.0f;
        DrawFill();
    }
}

void PileUI::SetImage(const std::shared_ptr<Material>& newSprite) {
    if (fillImage == nullptr) return;
    if (auto* renderer = fillImage->gameObject()->GetComponent<MeshRenderer>())
        renderer->SetSharedMaterial(newSprite);
}

void PileUI::DrawFill() {
    const PileManager* manager = PileManager::Active();
    if (fillImage == nullptr || manager == nullptr) return;
    // A fill of 0.5 with 100 coins of 0.25 each gives a height of 12.5.
    const float height = fill * static_cast<float>(manager->MaxCoinsPerPile()) * manager->yOffset;
    fillImage->gameObject()->SetActive(fill > kFillTolerance);
    // The lower bound keeps the vertical scale above zero when the pile is empty.
    fillImage->SetLocalScale({1.0f, std::max(height, kFillTolerance), 1.0f});
    // Raising it by half the height keeps the foot at 0 for a mesh centred on its origin.
    fillImage->SetLocalPosition({0.0f, height * 0.5f, 0.0f});
}

Routine PileUI::UpdateFill() {
    bool animating = false;
    for (;;) {
        PileManager* manager = PileManager::Active();
        if (std::abs(fill - targetFill) <= kFillTolerance) {
            // At rest: the spend that set the fly target is over.
            if (animating) flyTarget = nullptr;
            animating = false;
        } else if (manager != nullptr) {
            animating = true;
            // At speed 5, a frame of 0.02 s adds 0.1, so the change ends after about ten frames.
            lerp += Time::deltaTime() * manager->FillSpeed();
            // Sets the exact target at the end: std::lerp would overshoot past 1, and the rest
            // test above needs the fills to meet.
            fill = lerp >= 1.0f ? targetFill : std::lerp(startFill, targetFill, lerp);
            DrawFill();
            const int count = static_cast<int>(
                std::lerp(0.0f, static_cast<float>(manager->MaxCoinsPerPile()), fill));
            // The parent is taken as the pile slot, so the row is not looked up again.
            targetPos = manager->GetTargetPositionForCoin(count, transform().Parent());
            if (const SpawnManager* spawner = SpawnManager::Active();
                spawner != nullptr && spawner->UseCoinEffect().IsSet()) {
                if (Object* effect = Pool::Spawn(spawner->UseCoinEffect(), targetPos))
                    Pool::Despawn(effect, kUseCoinEffectSeconds);
            }
            if (flyTarget != nullptr) SpendCoin(targetPos);
            // By now fill equals targetFill, so this does not restart the change.
            if (lerp > 1.0f) lerp = 0.0f;
        }
        // Every pass ends here, also at rest or without a manager; without this wait the loop
        // would never give the frame back.
        co_await EndOfFrame{};
    }
}

// Needs flyTarget to be set, since it is used unchecked below; UpdateFill tests it before calling.
void PileUI::SpendCoin(glm::vec3 top) {
    if (relatedCoin == nullptr || !relatedCoin->prefab.IsSet()) return;
    const LevelManager* levels = LevelManager::Instance();
    Transform* area = levels != nullptr ? levels->ActiveLevel() : nullptr;
    Object* coin = Pool::Spawn(relatedCoin->prefab, top, RandomRotation(), area);
    LootableCurrency* flying = coin != nullptr ? coin->GetComponent<LootableCurrency>() : nullptr;
    if (flying == nullptr) return;
    flying->Loot(true, layer);
    const SpawnManager* spawner = SpawnManager::Active();
    // Without a spawner the control point takes the coin's own starting height.
    flying->FlyToPosition(flyTarget->Position(),
                          spawner != nullptr ? spawner->ControlPointY() : top.y,
                          PlayerWallet::DepositLandEffect());
}
