// The shop of the game scene: the reward table of the coin packs and key packs, the free chest of
// coins given every few hours for a rewarded video, the shop window's items and the shop
// button's attention wiggle. The window stays covered until the purchase service is ready.
#pragma once

#include "core/big_number.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/routine.h"
#include "platform/engine/singleton.h"

#include <array>
#include <vector>

class Animator;
class ButtonManager;
class Object;
class ShopItemUI;

class ShopManager : public Behaviour {
public:
    static ShopManager* Active() { return Singleton<ShopManager>::Get(); }

    /// Button values paid: index 0 the free chest, 1 … 5 the coin packs.
    static constexpr std::array<float, 6> kChestButtonValueMultiples{10, 100, 250, 500, 1000, 2500};
    /// Keys of key packs 0 … 2.
    static constexpr std::array<int, 3> kKeyPackRewards{3, 6, 9};
    /// The longest wait between two looks at the purchase service, as a power of two (64 s).
    static constexpr int kMaxWaitExponent = 6;

    std::array<float, 6> chestButtonValueMultipleToReward = kChestButtonValueMultiples;
    std::array<int, 3> keyPackRewards = kKeyPackRewards;
    /// Covers the shop until the purchase service is ready.
    Object* shopInitOverlay = nullptr;
    /// The window's items; coin item 0 is the free chest.
    std::vector<ShopItemUI*> coinPackItems;
    std::vector<ShopItemUI*> keyPackItems;
    std::vector<ShopItemUI*> removeAdItems;
    /// The shop button, with the boolean parameter "wiggle".
    Animator* buttonAnim = nullptr;
    bool freeChestReady = false;

    /// Gold of `chest` (0 the free chest, 1 … 5 the packs) at `buttonValueReward`.
    static BigNumber RewardForChest(const std::array<float, 6>& multiples, int chest,
                                    const BigNumber& buttonValueReward);

    void Awake() override;
    /// The button's animation set and wiggle, the overlay, the free-chest countdown, then the
    /// wait for the purchase service.
    void Start() override;
    void OnDestroy() override;

    /// The current button value reward times entry `chest` of the table.
    BigNumber GetRewardForChest(int chest) const;
    int GetKeyPackReward(int keypackId) const;
    /// Chest 0 asks for the free chest's rewarded video; 1 … 5 buy coin packs.
    void BuyChest(int chestId);
    void BuyKeyPack(int keypackId);
    /// The free chest's reward: taken now (its countdown starts over) and paid in gold.
    void RewardAdChest();

    /// Every item's product, price and content.
    void UpdateUI();
    /// Ads are removed: the remove-ads items (and the promotion around one) go away.
    void HideRemoveAdsBuyButton();
    /// The free chest can be taken: the shop button wiggles.
    void FreeChestReady();

private:
    /// The shop button wiggles while the free chest is ready or the player holds a key.
    void UpdateShopButton();
    /// Looks at the purchase service now, then after 1, 2, 4 … 64 s and every 64 s after.
    Routine WaitForPurchaseManager();

    RoutineHandle waitRoutine;
    ButtonManager* followedButton = nullptr;
};
