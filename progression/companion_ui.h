// One row of the companions window: the companion's icon, name, level and description, the
// price of its next level with a buy button, and a free button while its next level is the one
// offered for a rewarded video. The row redraws itself when shown, on every change of the gold
// balance and after a purchase.
#pragma once

#include "platform/engine/behaviour.h"

#include <string>
#include <vector>

class Button;
class CompanionData;
class GUIManager;
class Image;
class Object;
class Text;
class Transform;

class CompanionUI : public Behaviour {
public:
    static constexpr const char* kFreeCompanionPlacement = "Free Companion";

    CompanionData* companionToDisplay = nullptr;
    Image* icon = nullptr;
    /// Written directly before the level number.
    std::string levelPrefix = "Level";
    Button* buyUpgradeButton = nullptr;
    bool showTitle = true;
    Text* title = nullptr;
    Text* level = nullptr;
    /// The price, or "MAX".
    Text* valueDisplay = nullptr;
    /// The description (optional).
    Text* infoDescription = nullptr;
    Button* freeBuyButton = nullptr;

    /// Loads the companion for the current world, shows its icon and (with showTitle) its
    /// name, follows the balance and draws the row.
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

    /// The buy button (and the free level's reward): one level, free while the companion is
    /// the one on offer, else for its price; stored for the current world and announced.
    void BuyUpgrade();
    /// The free button: a rewarded video whose reward is BuyUpgrade.
    void FreeBuy();
    /// Level, description, free button, and the price with the buy button enabled while the
    /// balance covers it ("MAX" and disabled at the maximum).
    void UpdateUI();

    /// A row for `companion` (buttons bound) under `parent`.
    static CompanionUI* BuildRow(Object* parent, CompanionData* companion);
    /// The companions window, closed, on `canvas` (the overlay canvas's object) in the windows'
    /// style, with one row per companion. Plugged into `gui` when given.
    static Object* BuildWindow(Object* canvas, const std::vector<CompanionData*>& companions,
                               GUIManager* gui = nullptr);

private:
    bool subscribed = false;
};
