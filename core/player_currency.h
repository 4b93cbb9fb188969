// The player's two currencies: gold (a BigNumber) and keys (spent on the prize wheel), and the
// count of button pushes in the current world. Every gain and every spending of gold goes
// through here; the new balance is stored at once and announced.
#pragma once

#include "core/big_number.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/singleton.h"
#include "platform/engine/world_value.h"
#include "platform/events/event.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class Transform;

class PlayerCurrency : public Behaviour {
public:
    static PlayerCurrency* Active() { return Singleton<PlayerCurrency>::Get(); }

    /// Called after every change of gold.
    static inline WorldEvent<> OnPlayerGoldBalanceChanged;
    /// Called after every change of keys.
    static inline WorldEvent<> OnPlayerKeyBalanceChanged;

    static constexpr std::string_view PLAYER_GOLD_BALANCE = "PLAYER_GOLD_BALANCE";
    static constexpr std::string_view PLAYER_KEYS_BALANCE = "PLAYER_KEYS_BALANCE";
    /// The world-less push count of older saves, moved to world 0 on the first frame.
    static constexpr std::string_view TOTAL_BUTTON_PRESSES = "TOTAL_BUTTON_PRESSES";
    /// "TOTAL_BUTTON_PRESSES_" + world id.
    static std::string TOTAL_PRESSES_KEY(int worldId);

    /// Whether the coin-pile display is on (from the remote setting "piles_enabled").
    bool UsePiles = false;
    /// Render layer given to coins that fly into the piggy bank.
    std::string depositLayerName = "PigDeposit";
    /// That layer's index, looked up on the first frame (-1 when there is no such layer).
    int depositLayer = -1;

    void Awake() override;
    /// Loads the balances, switches the piles on or off, loads the wallet and starts the
    /// coin spawner.
    void Start() override;

    /// Adds gold, stores and announces it; then rebuilds the wallet from the balance
    /// (`instantUpdate`) or adds the amount's coins to it.
    void AddMoney(BigNumber toAdd, bool instantUpdate);
    /// Spends gold (the whole balance when `toUse` is more) and raises OnAmountSpent with the
    /// amount spent. A zero balance does nothing.
    void UseMoney(BigNumber toUse);
    /// As UseMoney, but the spent coins fly to `target` on the deposit layer, and no
    /// OnAmountSpent is raised (the piggy bank).
    void DepositMoney(BigNumber toUse, Transform* target);
    /// Add or take keys, store and announce them. Callers check affordability themselves.
    void AddKeys(int valueToAdd);
    void UseKeys(int valueToUse);
    /// Sets the current world's push count to zero and stores it (a button level-up).
    void ResetButtonPresses();
    /// Reads the gold and key balances and announces both.
    void LoadAll();
    /// The stored balances are in: gold and keys added from now on are kept.
    bool BalancesLoaded() const { return balancesLoaded; }

    const BigNumber& TotalCoinRawValueBalance() const { return totalCoinRawValueBalance; }
    int32_t TotalPlayerKeys() const { return totalPlayerKeysBalance; }
    /// Pushes of the button in the current world.
    const BigNumber& TotalButtonPresses() const { return totalButtonPresses; }
    /// One more push in the current world, stored; counted by the button before it announces
    /// the push, so every listener of the push sees it counted.
    void CountButtonPress();

private:
    /// Steps shared by UseMoney and DepositMoney; the amount spent, or nothing from a zero
    /// balance.
    std::optional<BigNumber> Spend(BigNumber toUse, Transform* target, int layer);
    void StoreGold();

    BigNumber totalCoinRawValueBalance;
    int32_t totalPlayerKeysBalance = 0;
    BigNumber totalButtonPresses;
    bool balancesLoaded = false;
};
