// One row of the upgrades panel. A cost row (one per gold-bought upgrade, created by the window
// manager) shows its upgrade's level, price or state and buys a level; its free button offers
// the level for a rewarded video while its upgrade is the one on offer. The reward row shows the
// push button's own level, its progress in presses towards the next one and the push value,
// and marks the button ready when the presses reach the cost.
#pragma once

#include "platform/engine/behaviour.h"

#include <cstdint>
#include <string>

class Button;
class Image;
class Object;
class Text;
class Upgrade;

enum class UpgradeUIType : int32_t { DisplayCost = 0, DisplayReward = 1 };

class UpgradeUI : public Behaviour {
public:
    static constexpr const char* kFreeUpgradePlacement = "Free Upgrade";
    static constexpr const char* kFreeButtonUpgradePlacement = "Free Button Upgrade";
    // Font sizes of the states (canvas units).
    static constexpr float kAvailableCostSize = 35.0f;
    static constexpr float kLockedSize = 25.0f;
    static constexpr float kMaxSize = 50.0f;
    static constexpr float kRewardLevelSize = 67.5f;
    static constexpr float kRewardMaxLevelSize = 49.5f;

    /// The row's upgrade (Init sets it; a reward row without one takes the button value
    /// upgrade on its first frame).
    Upgrade* upgradeToDisplay = nullptr;
    /// The upgrade's icon (optional).
    Image* icon = nullptr;
    UpgradeUIType upgradeUIType = UpgradeUIType::DisplayCost;
    /// Cost, state or push value.
    Text* valueDisplay = nullptr;
    /// Written before the level number.
    std::string levelPrefix = "Level";
    Text* level = nullptr;
    bool showTitle = true;
    Text* title = nullptr;
    Object* freeBuyButton = nullptr;
    /// The reward row shows a progress bar.
    bool useProgressFill = false;
    /// The heading over the level (reward row).
    Text* levelTitle = nullptr;
    /// The progress bar (fill amount 0 … 1).
    Image* progressFill = nullptr;
    Button* buyUpgradeButton = nullptr;
    /// The states' phrases and their translations ("null" until looked up).
    std::string lockedPhrase = "general_locked";
    std::string maxPhrase = "general_max";
    std::string unlocksAtWorldPrefixPhrase = "upgrade_unlocks_at_world";
    std::string availableAtWorldPrefixPhrase = "upgrade_available_at_world";
    std::string levelPhrase = "upgrade_level";
    std::string lockedStr = "null";
    std::string maxStr = "null";
    std::string unlocksAtWorldPrefixStr = "null";
    std::string availableAtWorldPrefixStr = "null";
    std::string levelStr = "null";
    /// The upgrade's description (optional).
    Text* infoDescription = nullptr;

    /// Sets a cost row up for `upgrade`: follows the free offer, buy button off until the row
    /// is drawn, then the icon, the title and the state.
    void Init(Upgrade* upgrade);
    /// The icon's sprite and (with showTitle) the translated name.
    void InitUI();
    /// Redraws the row from its upgrade's state (see the class note).
    void UpdateUI();
    /// Buys one level: free while the upgrade is the offered one, else for its price.
    void BuyUpgrade();
    /// The free button: a rewarded video whose reward is a level (the button's free level-up
    /// on the reward row).
    void FreeBuy();

    /// The reward row sets itself up and follows the pushes and the button's value.
    void Start() override;
    /// Redraws, and follows the gold balance while shown.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnFreeBuyUpgradeChanged(Upgrade* offered);
    void UpdateCostRow();
    void UpdateRewardRow();
    void SetBuyable(bool buyable);

    bool followsFreeOffer = false;
    bool followsButton = false;
};
