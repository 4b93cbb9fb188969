/*
 * Builds a row of coin piles and spreads a coin count over them. Init has to come first: it makes
 * a pile for each child slot and collects them in piles, the list that both update methods work
 * on. UpdateNumberOfCoinsDisplayed limits the count to the row's capacity, and
 * UpdatePilesLeftToRight turns it into one fill level per pile.
 */
#include "core/coin_pile_manager.h"

#include "core/coin_data.h"
#include "core/pile_manager.h"
#include "core/pile_ui.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/random/random.h"
#include "platform/render/material.h"

#include <algorithm>

void CoinPileManager::Init(const CoinData* coin) {
    if (coin == nullptr) return;
    gameObject()->name = coin->name + " Piles";
    relatedCoin = coin;
    const PileManager* manager = PileManager::Active();
    if (manager == nullptr || !manager->PileSliderPrefab()) return;
    auto look =
        Material::Create(Shader::Standard, coin->name + " Pile", glm::vec4(coin->color, 1.0f));
    look->SetFloat("_Glossiness", 0.8f);
    Transform& row = transform();
    for (int i = 0; i < row.ChildCount(); ++i) {
        Transform* slot = row.Child(i);
        Object* made = manager->PileSliderPrefab()();
        PileUI* pile = made != nullptr ? made->GetComponent<PileUI>() : nullptr;
        if (pile == nullptr) continue;
        // The pile is hung under the slot and not under the row, so the child count that drives
        // the loop stays the same.
        made->transform().SetParent(slot, false);
        pile->Initialize(coin);
        pile->SetImage(look);
        // One pile in three is mirrored, so the row does not look stamped.
        const int mirror = Random::Range(-1, 2);
        glm::vec3 scale = made->transform().LocalScale();
        // The draw is -1, 0 or 1; 0 is treated as 1, since a zero scale would flatten the pile.
        scale.x *= mirror == 0 ? 1.0f : static_cast<float>(mirror);
        made->transform().SetLocalScale(scale);
        // Only slots that received a PileUI are listed, so the updates can use each entry without
        // a null check.
        piles.push_back(pile);
    }
    UpdateNumberOfCoinsDisplayed(0, true, false, nullptr, -1);
}

void CoinPileManager::UpdateNumberOfCoinsDisplayed(int numOfCoins, bool instant, bool usedCoins,
                                                   Transform* target, int layer) {
    (void)usedCoins;
    const PileManager* manager = PileManager::Active();
    const int perPile = manager != nullptr ? manager->MaxCoinsPerPile() : 0;
    // Without a manager or piles the capacity is 0, and the row is shown empty.
    const int capacity = perPile * static_cast<int>(piles.size());
    UpdatePilesLeftToRight(std::clamp(numOfCoins, 0, capacity), instant, target, layer);
}

void CoinPileManager::UpdatePilesLeftToRight(int numOfCoins, bool instant, Transform* target,
                                             int layer) {
    const PileManager* manager = PileManager::Active();
    const int perPile = manager != nullptr ? manager->MaxCoinsPerPile() : 0;
    int left = numOfCoins;
    for (PileUI* pile : piles) {
        float fill = 0.0f;
        // With 10 coins per pile and three piles, 24 coins give fills of 1, 1 and 0.4. Piles past
        // the last coin are still sent 0, so they empty when the count drops.
        if (perPile > 0 && left >= perPile) {
            fill = 1.0f;
            left -= perPile;
        } else if (perPile > 0 && left > 0) {
            fill = static_cast<float>(left) / static_cast<float>(perPile);
            left = 0;
        }
        pile->UpdateTarget(fill, instant, target, layer);
    }
}
