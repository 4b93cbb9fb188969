/*
 * Owns the gold, key and push counts in memory and writes each change straight to the store. Start
 * loads them, then sets up the piles, the wallet and the spawner in that order. Gold changes go
 * through StoreGold, which saves before it announces, while the wallet is told separately to turn
 * the same amount into coins. UseMoney and DepositMoney share Spend and differ in the fly target,
 * the layer and the final event.
 */
#include "core/player_currency.h"

#include <limits>

#include "core/ab_testing_manager.h"
#include "core/game_events_manager.h"
#include "core/i_worlds.h"
#include "core/pile_manager.h"
#include "core/player_wallet.h"
#include "core/ppfs.h"
#include "core/sfx_manager.h"
#include "core/spawn_manager.h"
#include "platform/log/log.h"
#include "platform/physics/layer_mask.h"
#include "platform/store/prefs.h"

#include <fmt/format.h>

#include <charconv>
#include <optional>

namespace {

/// The remote "piles_enabled" value as a whole number, if it is one (blanks around it and a
/// leading plus sign allowed).
std::optional<int> ParseWhole(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    // std::from_chars takes no leading plus, so it is cut off here; a lone "+" is kept and fails
    // to parse.
    if (text.size() > 1 && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    // The whole text has to be used up: " +1 " gives 1, but "1.0" stops at the point and gives
    // nothing.
    if (error != std::errc() || last != end) return std::nullopt;
    return value;
}

}  // namespace

std::string PlayerCurrency::TOTAL_PRESSES_KEY(int worldId) {
    return fmt::format("{}_{}", TOTAL_BUTTON_PRESSES, worldId);
}

void PlayerCurrency::Awake() {
    Singleton<PlayerCurrency>::Register(this, SingletonPolicy::KeepFirst);
}

void PlayerCurrency::Start() {
    depositLayer = LayerMask::NameToLayer(depositLayerName);

    if (PPFS::HasAlphaNKey(TOTAL_BUTTON_PRESSES)) {
        // Written before the old key is deleted. The deletion makes the move happen once;
        // otherwise each start would overwrite world 0's newer count.
        PPFS::SetAlphaN(TOTAL_PRESSES_KEY(0), PPFS::GetAmount(TOTAL_BUTTON_PRESSES));
        PPFS::DeleteAlphaNKey(TOTAL_BUTTON_PRESSES);
        Log::Info("Transferred legacy total presses save to world logic save!");
    }
    // Read after the move, so world 0 already sees the transferred count.
    totalButtonPresses = PPFS::GetAmount(TOTAL_PRESSES_KEY(CurrentWorldId()));

    LoadAll();

    PlayerWallet* wallet = PlayerWallet::Active();
    // A value that is not a whole number leaves UsePiles unchanged and builds no rows.
    if (const std::optional<int> piles = ParseWhole(ABTestingManager::piles_enabled.Get())) {
        UsePiles = *piles == 1;
        PileManager* pileManager = PileManager::Active();
        if (UsePiles && pileManager != nullptr && wallet != nullptr) {
            // Rows have to exist before any amount is shown, because PileManager turns down
            // updates while it has none; hence this comes before the wallet is loaded.
            pileManager->Init(wallet->AllCoinsSorted());
        }
    }
    if (wallet != nullptr) wallet->LoadWallet(CurrentWorldId());
    if (SpawnManager* spawner = SpawnManager::Active()) spawner->Initialize();
}

void PlayerCurrency::CountButtonPress() {
    totalButtonPresses += 1;
    PPFS::SetAlphaN(TOTAL_PRESSES_KEY(CurrentWorldId()), totalButtonPresses);
}

void PlayerCurrency::StoreGold() {
    PPFS::SetAlphaN(PLAYER_GOLD_BALANCE, totalCoinRawValueBalance);
    // Raised after saving, so a listener finds the new balance both in memory and in the store.
    OnPlayerGoldBalanceChanged.Raise();
}

void PlayerCurrency::AddMoney(BigNumber toAdd, bool instantUpdate) {
    totalCoinRawValueBalance += toAdd;
    // Gold listeners run here before the wallet has the new coins; in Spend the wallet changes
    // first.
    StoreGold();
    PlayerWallet* wallet = PlayerWallet::Active();
    if (wallet == nullptr) return;
    if (instantUpdate) {
        // Comes after the balance has grown, as the rebuild starts from the balance and so already
        // includes the added amount.
        wallet->ResetWallet();
    } else {
        wallet->AddToWallet(wallet->ValueToCoins(toAdd));
    }
}

std::optional<BigNumber> PlayerCurrency::Spend(BigNumber toUse, Transform* target, int layer) {
    if (totalCoinRawValueBalance == BigNumber::Zero()) return std::nullopt;
    // Asking for 300 with 200 held spends 200, and that capped amount is what the wallet and the
    // caller receive.
    const BigNumber amount = toUse > totalCoinRawValueBalance ? totalCoinRawValueBalance : toUse;
    totalCoinRawValueBalance -= amount;
    if (SFXManager* sfx = SFXManager::Instance()) sfx->SpendCoinFX();
    if (PlayerWallet* wallet = PlayerWallet::Active()) wallet->UseFromWallet(amount, target, layer);
    StoreGold();
    return amount;
}

void PlayerCurrency::UseMoney(BigNumber toUse) {
    const std::optional<BigNumber> spent = Spend(toUse, nullptr, 0);
    if (!spent) return;
    // Reports the amount really taken, which can be less than toUse.
    if (GameEventsManager* hub = GameEventsManager::Instance()) hub->OnAmountSpent.Raise(*spent);
}

void PlayerCurrency::DepositMoney(BigNumber toUse, Transform* target) {
    Spend(toUse, target, depositLayer);
}

void PlayerCurrency::AddKeys(int valueToAdd) {
    totalPlayerKeysBalance += valueToAdd;
    Prefs::SetInt(PLAYER_KEYS_BALANCE, totalPlayerKeysBalance);
    OnPlayerKeyBalanceChanged.Raise();
}

void PlayerCurrency::UseKeys(int valueToUse) {
    // Goes through AddKeys so that spending is stored and announced in the same way.
    AddKeys(-valueToUse);
}

void PlayerCurrency::ResetButtonPresses() {
    totalButtonPresses = BigNumber::Zero();
    PPFS::SetAlphaN(TOTAL_PRESSES_KEY(CurrentWorldId()), totalButtonPresses);
}

void PlayerCurrency::LoadAll() {
    totalCoinRawValueBalance = PPFS::GetAmount(PLAYER_GOLD_BALANCE);
    totalPlayerKeysBalance =
        Prefs::GetIntIn(PLAYER_KEYS_BALANCE, 0, std::numeric_limits<int>::max(), 0);
    // Set before the events, so a listener that asks BalancesLoaded during them gets true.
    balancesLoaded = true;
    OnPlayerGoldBalanceChanged.Raise();
    OnPlayerKeyBalanceChanged.Raise();
}
