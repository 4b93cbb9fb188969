/*
 * Lays out one row of pile slots per coin and slides the whole display in depth so that a chosen
 * row comes to the front. Init fills both maps and the ladder and has to run first; amounts then
 * go to the row's CoinPileManager. The landing queries work apart from that, from the slots Init
 * recorded and the count the caller passes in.
 */
#include "core/pile_manager.h"

#include "core/coin_pile_manager.h"
#include "platform/engine/object.h"
#include "platform/log/log.h"

#include <algorithm>

namespace {

constexpr glm::vec3 kBackward{0.0f, 0.0f, -1.0f};
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};

}  // namespace

void PileManager::Init(const std::vector<const CoinData*>& allCoins) {
    ladder = allCoins;
    if (!pilePrefab) return;
    for (size_t i = 0; i < allCoins.size(); ++i) {
        const CoinData* coin = allCoins[i];
        Object* row = pilePrefab();
        // A skipped entry still uses up its index, so the rows after it keep the depth of their
        // ladder place.
        if (coin == nullptr || row == nullptr) continue;
        row->transform().SetParent(&transform(), false);
        // Row i lies at local z -0.5 * i, the opposite of the shift in UpdateCoinPileAmount. For
        // index 3 the display moves to 10.85 + 1.5 = 12.35 and the row's -1.5 brings it back to
        // 10.85, provided the display is neither rotated nor scaled.
        row->transform().SetLocalPosition(kBackward *
                                          (zOffsetBetweenPiles * static_cast<float>(i)));
        CoinPileManager* piles = row->GetComponent<CoinPileManager>();
        if (piles == nullptr) piles = row->AddComponent<CoinPileManager>();
        coinPileManagers[coin] = piles;
        piles->Init(coin);
        std::vector<Transform*>& slots = coinPiles[coin];
        for (int s = 0; s < row->transform().ChildCount(); ++s)
            slots.push_back(row->transform().Child(s));
    }
}

void PileManager::UpdateCoinPileAmount(const CoinData* relatedCoin, int coinAmount, bool instant,
                                       bool usedCoins, Transform* target, int layer) {
    if (coinPileManagers.empty()) {
        Log::Error("Init before calling this!");
        return;
    }
    if (relatedCoin == nullptr) return;
    // The first coin reported is taken even with an amount of 0. After that only a coin with a
    // positive amount and a higher raw value moves the display; an amount falling to 0 does not
    // move it back.
    if (lastDisplayedCoin == nullptr ||
        (coinAmount > 0 && lastDisplayedCoin->rawValue < relatedCoin->rawValue)) {
        lastDisplayedCoin = relatedCoin;
        const auto found = std::find(ladder.begin(), ladder.end(), relatedCoin);
        // A coin that is not in the ladder leaves the former index in place.
        if (found != ladder.end())
            lastDisplayedCoinIndex = static_cast<int>(found - ladder.begin());
        glm::vec3 position = transform().LocalPosition();
        position.z = startingZ + zOffsetBetweenPiles * static_cast<float>(lastDisplayedCoinIndex);
        transform().SetLocalPosition(position);
    }
    const auto row = coinPileManagers.find(relatedCoin);
    if (row == coinPileManagers.end() || row->second == nullptr) {
        Log::Error("CoinPile for {0} not found!", relatedCoin->name);
        return;
    }
    row->second->UpdateNumberOfCoinsDisplayed(coinAmount, instant, usedCoins, target, layer);
}

Transform* PileManager::GetPileForCoin(int availableCoins, const CoinData* coin) {
    const auto found = coinPiles.find(coin);
    if (found == coinPiles.end() || found->second.empty()) {
        Log::Error("CoinPile for {0} not found!", coin != nullptr ? coin->name : "nothing");
        return nullptr;
    }
    const std::vector<Transform*>& slots = found->second;
    int index = 0;
    if (maxHeightPerPile > 0) {
        const int onTop = availableCoins % maxHeightPerPile;
        // With 100 coins per pile, 250 gives index 2 and 101 gives 1. An exact multiple takes one
        // off, so 100 gives 0; a count of 0 gives -1, which the clamp below lifts to 0.
        index =
            onTop != 0 ? availableCoins / maxHeightPerPile : availableCoins / maxHeightPerPile - 1;
    }
    // Counts beyond the row's capacity stay on the last slot.
    return slots[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(slots.size()) - 1))];
}

glm::vec3 PileManager::GetTargetPositionForCoin(int availableCoins, Transform* pile) const {
    // Also covers a failed lookup in the overload below, which passes on the nullptr.
    if (pile == nullptr) return transform().Position();
    const int onTop = maxHeightPerPile > 0 ? availableCoins % maxHeightPerPile : 0;
    // Only the coins of the unfinished pile add height: 250 held leaves 50, so the point is 50 *
    // 0.25 = 12.5 above the slot.
    return pile->Position() + kUp * (yOffset * static_cast<float>(onTop));
}

glm::vec3 PileManager::GetTargetPositionForCoin(int availableCoins, const CoinData* coin) {
    return GetTargetPositionForCoin(availableCoins, GetPileForCoin(availableCoins, coin));
}
