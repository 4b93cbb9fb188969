// The main screen over the table: the gold balance in its pill, the key count, the push button's
// level with its progress in pushes towards the next level and the push value, and the menu
// buttons along the bottom that open the companions, the upgrades and the map through the
// window manager (the missions button stands over the companions), with the shop's button under
// the key count (the shop's window must be built first, for its icon). It also holds the menu
// buttons' two attention animations, which the bootstrap scene hands to the button animation set.
//
// Units are canvas units of the 720x1280 overlay (y up).
#pragma once

#include "core/button_anim_manager.h"

#include <vector>

class Animator;
class Button;
class GUIManager;
class Text;
class UpgradeUI;
struct TableScene;

/// What the main screen is made of, for whoever wires it up.
struct HudParts {
    Text* keyText = nullptr;
    /// The button's level, its progress bar and the push value (a reward row of the button
    /// value upgrade: it also marks the button ready to level up as the pushes come in).
    UpgradeUI* buttonLevel = nullptr;
    Button* companionsButton = nullptr;
    Button* upgradesButton = nullptr;
    Button* mapButton = nullptr;
    Button* storeButton = nullptr;
    Button* missionsButton = nullptr;
    /// The menu buttons' wiggles (bool parameter "wiggle"), already playing the first set.
    Animator* companionsAnim = nullptr;
    Animator* upgradesAnim = nullptr;
    Animator* mapAnim = nullptr;
    Animator* missionsAnim = nullptr;
};

class Hud {
public:
    /// Object names of the menu buttons.
    static constexpr const char* kCompanionsButton = "Companions Button";
    static constexpr const char* kMapButton = "Map Button";
    static constexpr const char* kStoreButton = "Store Button";
    static constexpr const char* kMissionsButton = "Missions Button";
    /// The upgrades button, as the window builder names it.
    static constexpr const char* kUpgradesButton = "Upgrades Button";
    /// The menu row's bottom edge (above the banner ad's strip) and its buttons' height (the
    /// window builder's upgrades button's).
    static constexpr float kMenuRowY = 112.0f;
    static constexpr float kMenuButtonHeight = 110.0f;

    /// The attention animation sets of the menu buttons, by name: "wiggle" (a quick squash and
    /// stretch) and "bounce" (a hop in size). The remote setting "anim_type" picks one.
    static std::vector<KeyAnimPair> MenuButtonAnimations();

    /// Builds the main screen on the table's overlay, next to the window manager's own menu
    /// buttons (which it must have built already), and shows the keys on the balance display.
    static HudParts Build(TableScene& table, GUIManager& gui);
};
