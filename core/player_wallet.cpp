#include "core/player_wallet.h"

#include "core/i_piggy_deposit.h"
#include "core/i_worlds.h"
#include "core/level_manager.h"
#include "core/lootable_currency.h"
#include "core/pile_manager.h"
#include "core/player_balance_ui.h"
#include "core/player_currency.h"
#include "core/scientific_number.h"
#include "core/spawn_manager.h"
#include "platform/engine/hook.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/pool/pool.h"
#include "platform/store/prefs.h"

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

/// Significant digits of an amount that the split keeps; further digits are below the
/// precision of a stored balance anyway.
constexpr int kSplitDigits = 12;
/// Lifts a digit that floating point left a hair below its whole value (3.52 × 100 gives
/// 351.99999999999994); far above a double's rounding error, far below one unit at 12 digits.
constexpr double kDigitTolerance = 1e-13;

/// Digits of kMaxCoinsOfLargest: an amount more powers of ten beyond the largest coin is capped
/// without counting.
constexpr int kMaxCoinsDigits = 4;

int64_t PowerOfTen(int exponent) {
    return static_cast<int64_t>(ScientificNumber::PowerOfTen(exponent));
}

}  // namespace

PlayerWallet::PlayerWallet(std::vector<const CoinData*> coins)
    : coinData_sorted(std::move(coins)) {}

void PlayerWallet::Awake() {
    if (!Singleton<PlayerWallet>::Register(this, SingletonPolicy::KeepFirst)) return;
    for (size_t i = 0; i < coinData_sorted.size(); ++i) {
        coinsPowerOfTenEquiv[static_cast<int>(i)] = coinData_sorted[i];
    }
    if (UsePiles()) InvokeRepeating([this] { ResetWallet(); }, resetInterval, resetInterval);
}

ObjectTemplate PlayerWallet::DepositLandEffect() {
    const IPiggyDeposit* pig = Hook<IPiggyDeposit>::Get();
    if (pig == nullptr || !PigAreaActive()) return {};
    return pig->DepositEffect();
}

bool PlayerWallet::UsePiles() {
    const PlayerCurrency* currency = PlayerCurrency::Active();
    return currency != nullptr && currency->UsePiles;
}

std::string PlayerWallet::PLAYER_WALLET_KEY(int worldId, const CoinData& coin) {
    return fmt::format("{0}{1}_{2}", "PLAYER_WALLET_", coin.name, worldId);
}

CoinSpawnData PlayerWallet::ValueToCoins(BigNumber rawValue) const {
    CoinSpawnData result;
    const int top = static_cast<int>(coinData_sorted.size()) - 1;
    if (top < 0) return result;
    // nearbyint rounds halves to the even neighbour (the default rounding mode).
    if (rawValue.magnitude == 0) rawValue = BigNumber(std::nearbyint(rawValue.coefficient));
    const ScientificNumber amount = rawValue.ToScientific();
    if (!(amount.coefficient >= 1.0) || amount.magnitude < 0) return result;

    // The amount as a whole number of units of 10^low, so that the digits come out exact
    // (subtracting one digit after the other in floating point turns 352 into 3, 5 and 1).
    int exponent = amount.magnitude;
    const int low = std::max(0, exponent - (kSplitDigits - 1));
    const double scaled = amount.coefficient * ScientificNumber::PowerOfTen(exponent - low);
    int64_t units = static_cast<int64_t>(std::floor(scaled * (1.0 + kDigitTolerance)));
    if (units >= PowerOfTen(exponent - low + 1)) ++exponent;  // rounding carried into a new digit

    int place = exponent;
    if (exponent > top) {
        // Every digit above the largest coin is paid in that coin (3.5e7 on a ladder that ends
        // at 1e4 is 3500 of it), then the rest goes on down the ladder; past
        // kMaxCoinsOfLargest the count stops there.
        const CoinData* largest = coinsPowerOfTenEquiv.at(top);
        if (exponent - top > kMaxCoinsDigits) {
            result.AddCoinToSpawn(largest, kMaxCoinsOfLargest);
            return result;
        }
        const int64_t unitValue = PowerOfTen(top - low);
        const int64_t count = units / unitValue;
        if (count >= kMaxCoinsOfLargest) {
            result.AddCoinToSpawn(largest, kMaxCoinsOfLargest);
            return result;
        }
        result.AddCoinToSpawn(largest, static_cast<int>(count));
        units -= count * unitValue;
        place = top - 1;
    }
    for (; place >= low && units > 0; --place) {
        const int64_t unitValue = PowerOfTen(place - low);
        const int64_t count = units / unitValue;
        units -= count * unitValue;
        if (count > 0)
            result.AddCoinToSpawn(coinsPowerOfTenEquiv.at(place), static_cast<int>(count));
    }
    return result;
}

void PlayerWallet::AddToWallet(const CoinSpawnData& data) {
    if (!UsePiles()) return;
    PileManager* piles = PileManager::Active();
    for (const auto& [coin, count] : data.CoinToSpawnData) {
        const int held = availableCoins[coin] += count;
        if (piles != nullptr) piles->UpdateCoinPileAmount(coin, held, false, false, nullptr, -1);
    }
}

void PlayerWallet::UseFromWallet(const BigNumber& amount, Transform* target, int layer) {
    if (UsePiles()) {
        StartRoutine(UseFromWalletAsync(amount, target, layer));
    } else if (target != nullptr) {
        StartRoutine(UseFromWallet(ValueToCoins(amount), target, layer));
    }
}

Routine PlayerWallet::UseFromWallet(CoinSpawnData data, Transform* target, int layer) {
    const glm::vec3 from = PlayerBalanceUI::CurrencyUI_WorldPos;
    for (const auto& [coin, count] : data.CoinToSpawnData) {
        for (int n = 0; n < count; ++n) {
            Object* spent = Pool::Spawn(coin->prefab, from, RandomRotation(), target->Parent());
            if (spent != nullptr) {
                const glm::vec3 to = target->Position();
                if (auto* flying = spent->GetComponent<LootableCurrency>()) {
                    flying->FlyToPosition(to, (from.y + to.y) * 0.5f, DepositLandEffect());
                }
                spent->layer = layer;
            }
            co_await WaitForSeconds(useCoinSpawnInterval);
        }
    }
}

Routine PlayerWallet::UseFromWalletAsync(BigNumber amount, Transform* target, int layer) {
    BigNumber remaining = amount;
    bool changeGiven = false;
    for (int i = static_cast<int>(coinData_sorted.size()) - 1; i >= 0; --i) {
        const CoinData* coin = coinData_sorted[i];
        const int before = availableCoins[coin];
        if (before == 0 || remaining == BigNumber::Zero()) continue;
        int held = before;
        if (!changeGiven && remaining > 0) {
            int taken = before;
            if (coin->rawValue * before >= remaining) {
                taken = static_cast<int>(
                    std::ceil(static_cast<float>((remaining / coin->rawValue).ToDouble())));
            }
            held -= taken;
            remaining -= coin->rawValue * taken;
        }
        if (remaining < 0) {
            // More value was taken than asked: give the difference back in this denomination.
            changeGiven = true;
            const int change = static_cast<int>(
                std::floor(static_cast<float>((-remaining / coin->rawValue).ToDouble())));
            held += change;
            remaining += coin->rawValue * change;
        }
        availableCoins[coin] = held;
        if (PileManager* piles = PileManager::Active()) {
            for (int n = std::abs(held - before); n > 0; --n) {
                piles->UpdateCoinPileAmount(coin, held, false, true, target, layer);
            }
        }
        co_await EndOfFrame{};
    }
}

void PlayerWallet::LoadWallet(int worldId) {
    if (!UsePiles()) return;
    BigNumber total;
    for (const CoinData* coin : coinData_sorted) {
        const int held = Prefs::GetCount(PLAYER_WALLET_KEY(worldId, *coin));
        availableCoins[coin] = held;
        total += coin->rawValue * held;
    }
    const PlayerCurrency* currency = PlayerCurrency::Active();
    const BigNumber balance = currency != nullptr ? currency->TotalCoinRawValueBalance() : 0;
    if (total != balance) {
        ResetWallet();
        return;
    }
    if (PileManager* piles = PileManager::Active()) {
        for (const CoinData* coin : coinData_sorted) {
            piles->UpdateCoinPileAmount(coin, availableCoins[coin], true, false, nullptr, -1);
        }
    }
}

void PlayerWallet::ResetWallet() {
    if (UsePiles()) {
        for (const CoinData* coin : coinData_sorted)
            availableCoins[coin] = 0;
    }
    const PlayerCurrency* currency = PlayerCurrency::Active();
    if (currency != nullptr) AddToWallet(ValueToCoins(currency->TotalCoinRawValueBalance()));
    SaveWallet();
}

void PlayerWallet::SaveWallet() {
    if (!UsePiles()) return;
    const int world = CurrentWorldId();
    for (const CoinData* coin : coinData_sorted) {
        Prefs::SetInt(PLAYER_WALLET_KEY(world, *coin), GetAvailableCoinsFor(coin));
    }
}

int PlayerWallet::GetAvailableCoinsFor(const CoinData* coin) const {
    const auto it = availableCoins.find(coin);
    return it != availableCoins.end() ? it->second : 0;
}
