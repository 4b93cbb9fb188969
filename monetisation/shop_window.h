// The windows of the shop and of the ad offers, built from the interface widgets under the
// overlay canvas: the shop (free chest, five coin packs, three key packs, the removal of ads, in
// a scrolling list, covered until the store is ready), the remove-ads offer that follows the
// second interstitial, and the coin-rain offer. Each window is one object; open means active.
// The builders leave every window closed and return what the scene wires up: the shop window
// goes to the window manager's store slot, the two offers to the time manager.
#pragma once

class Object;
class RewardedInterWindow;
class ShopManager;

struct ShopWindows {
    /// On its own object, outside the window, so that it runs while the window is closed.
    ShopManager* manager = nullptr;
    Object* storeWindow = nullptr;
    /// The remove-ads offer; its buy button is the manager's promotion item.
    Object* removeAdsOffer = nullptr;
};

class ShopWindow {
public:
    /// Names of the icons added to the atlas.
    static constexpr const char* kChestSprite = "ShopChest";
    static constexpr const char* kKeySprite = "ShopKey";
    static constexpr const char* kNoAdsSprite = "ShopNoAds";

    /// Builds the shop manager, the shop window and the remove-ads offer under `canvas`.
    static ShopWindows Build(Object* canvas);
    /// Builds the coin-rain offer under `canvas`.
    static RewardedInterWindow* BuildRewardedInterWindow(Object* canvas);
    /// Adds the shop's icons to the atlas (once per atlas).
    static void AddSprites();
};
