/*
 * Pairs neighbouring entries of the wallet's sorted coin list the first time Start runs, and hands
 * the pairs to rows made from the template.
 */
#include "ui/help_ui.h"

#include "core/coin_xchange_display.h"
#include "core/player_wallet.h"
#include "platform/engine/object.h"
#include "platform/log/log.h"

void HelpUI::Start() {
    if (hasInitialized) return;
    // Set before the checks, so a Start that fails on a missing wallet or list is not tried again.
    hasInitialized = true;
    const PlayerWallet* wallet = PlayerWallet::Active();
    if (wallet == nullptr || targetContent == nullptr || !coinXchangeRatePrefab) {
        Log::Error("HelpUI: no wallet, no list or no row template for the coin ladder");
        return;
    }
    const std::vector<const CoinData*>& coins = wallet->AllCoinsSorted();
    // Written as i + 1 < size because size() - 1 would wrap round on an empty list; four coins
    // make three rows.
    for (size_t i = 0; i + 1 < coins.size(); ++i) {
        Object* row = coinXchangeRatePrefab();
        CoinXChangeDisplay* display =
            row != nullptr ? row->GetComponent<CoinXChangeDisplay>() : nullptr;
        if (display == nullptr) {
            Log::Error("HelpUI: the exchange row template made no CoinXChangeDisplay");
            if (row != nullptr) Object::Destroy(row);
            return;
        }
        row->transform().SetParent(targetContent, false);
        display->InitializeUI(*coins[i], *coins[i + 1]);
    }
}
