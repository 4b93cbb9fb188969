/*
 * Collects the main screen's controls into the reveal's groups, some from the scene parts and some
 * by object name, so the controls must exist before Build runs.
 */
#include "scenes/adaptation_setup.h"

#include "core/level_manager.h"
#include "goals/achievements_window.h"
#include "goals/collection_ui.h"
#include "liveops/adaptation.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/ui/button.h"
#include "scenes/game_scene.h"
#include "ui/gui_manager.h"

namespace {

// A missing button becomes a null object, which is passed on to Add as it is.
Object* OwnerOf(Button* button) {
    return button != nullptr ? button->gameObject() : nullptr;
}

}  // namespace

Adaptation* AdaptationSetup::Build(GameSceneParts& parts) {
    Object* object = Object::Create("Adaptation", parts.table.levels->gameObject());
    // Kept inactive until the groups are filled, so the reveal is never active with half of them.
    object->SetActive(false);
    Adaptation* reveal = object->AddComponent<Adaptation>();
    auto group = [reveal](int id) -> UIGroup& { return reveal->uiGroups[static_cast<size_t>(id)]; };

    const HudParts& hud = parts.hud;
    group(Adaptation::STORE).Add(OwnerOf(hud.storeButton));
    group(Adaptation::WORLDS).Add(OwnerOf(hud.mapButton));
    group(Adaptation::MISSIONS).Add(OwnerOf(hud.missionsButton));
    group(Adaptation::ACHIEVEMENTS).Add(Object::Find(AchievementsWindow::kButton));
    group(Adaptation::COLLECTION).Add(Object::Find(CollectionUI::kButton));
    // The parent is added rather than the button, so its other children belong to the group as
    // well.
    if (parts.pig.menuButton != nullptr)
        group(Adaptation::ARCADE).Add(parts.pig.menuButton->transform().Parent()->gameObject());
    group(Adaptation::VALUEBOOST).Add(parts.rewards.doubleValueButton);
    group(Adaptation::REPEATADS).Add(parts.gui->repeatAdsButton);
    for (Object* slot : parts.gui->boostRewardButtons)
        group(Adaptation::BOOSTREWARDS).Add(slot);
    group(Adaptation::UPGRADES).Add(OwnerOf(hud.upgradesButton));
    group(Adaptation::COMPANIONS).Add(OwnerOf(hud.companionsButton));

    // Must stay after the last Add.
    object->SetActive(true);
    return reveal;
}
