// One item of the shop window: a coin pack, a key pack or the removal of ads, with its price and
// what it gives; or the free chest, which shows its countdown until it can be claimed. Items are
// numbered by the digit their object's name begins with ("3 Coin Pack").
#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/date_time.h"
#include "platform/engine/singleton.h"

#include <glm/vec4.hpp>

#include <cstdint>
#include <string>

class Animator;
class Button;
class Image;
class Text;
struct Product;

enum class ShopUIType : int32_t { CoinPack = 0, KeyPack = 1, RemoveAds = 2 };

class ShopItemUI : public Behaviour {
public:
    /// The free-chest item: the first item that showed a price without a product.
    static ShopItemUI* RewardAdUI() { return Singleton<ShopItemUI>::Get(); }

    static constexpr const char* kClaimText = "CLAIM";

    explicit ShopItemUI(ShopUIType type = ShopUIType::CoinPack) : uiType(type) {}

    ShopUIType uiType = ShopUIType::CoinPack;
    Text* priceDisplay = nullptr;
    Text* rewardDisplay = nullptr;
    /// A remove-ads item shown as a promotion: it goes away with its parent.
    bool isPromo = false;
    /// Background of the free chest when it can be claimed, and while it waits.
    glm::vec4 normalColor{0.33f, 0.78f, 0.3f, 1.0f};
    glm::vec4 disabledColor{0.45f, 0.47f, 0.55f, 1.0f};
    /// The item's number (from its name when -1).
    int uiIndex = -1;
    /// Coin item: button values given. Key item: keys given.
    int buttonValueMultipleToReward = 1;
    int keysRewarded = 5;
    /// The background the free chest colours (the item's own image unless set). The item's
    /// button is the first one on its object or below it.
    Image* backgroundImage = nullptr;
    /// The free chest can be claimed.
    bool adReady = false;
    /// The free chest's "wiggle" (the item's own animator unless set).
    Animator* anim = nullptr;

    /// The digit the name begins with; -1 (with an error line) when it begins otherwise.
    static int IndexFromName(const std::string& name);
    /// "hh:mm:ss" of a countdown's time of day.
    static std::string CountdownText(const DateTime& countdown);

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    /// The item's button: buys the pack, the removal of ads, or claims the free chest.
    void BuyItem();
    /// Every second (from the time manager) with the time of the next free chest (UTC).
    void CheckForFreeChest(DateTime nextFreeChestTime);
    /// The free chest was taken: it waits again.
    void WatchedAd();
    /// The product's price, then the content: `args` button values or keys.
    void UpdateUI(const Product* product, int args);
    /// The product's localized price; without a product, the free chest's state.
    void UpdatePriceUI(const Product* product);
    /// Takes the item off the window (with its parent for a promotion).
    void Hide();

private:
    void ShowCountdown(const DateTime& countdown);
    void MakeChestReady();
    void SetWiggle(bool on);
    /// The first button on this object or below it (nullptr when there is none).
    Button* ItemButton();

    Button* button = nullptr;
};
