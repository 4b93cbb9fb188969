// The onboarding in the real game: a step that waits shows its hint, at its control, once the
// player can do it (also when that happens in another play area) and hides it when it is done;
// the map's travel to the open world completes the world step, and so does a save in a later
// world at start.
#include "game_fixture.h"

#include "core/level_manager.h"
#include "core/player_currency.h"
#include "liveops/onboarding.h"
#include "platform/engine/object.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "progression/map_window.h"
#include "progression/world_manager.h"
#include "progression/world_ui.h"
#include "scenes/hud.h"
#include "scenes/onboarding_setup.h"
#include "ui/gui_manager.h"
#include "ui/onboarding_hint.h"
#include "ui/upgrade_ui.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class OnboardingScene : public GameFixture {
protected:
    /// (Re)starts the game as a player whose first `steps` steps are done, in world `worldIndex`.
    void BootWith(int steps, int worldIndex = 0) {
        if (!world) Boot();
        for (int i = 0; i < steps; ++i)
            OnboardingSteps::SetStatus(OnboardingSteps::OB_ORDER[static_cast<size_t>(i)]);
        Prefs::SetInt(WorldManager::LAST_LOADED_WORLD_INDEX, worldIndex);
        Restart();
    }

    static OnboardingHint* Hint(int index) {
        Object* hint = Object::Find(OnboardingSetup::kHintNames[static_cast<size_t>(index)]);
        return hint != nullptr ? hint->GetComponent<OnboardingHint>() : nullptr;
    }
    static bool Showing(int index) {
        const OnboardingHint* hint = Hint(index);
        return hint != nullptr && hint->gameObject()->ActiveSelf() && hint->body->ActiveSelf();
    }
};

TEST_F(OnboardingScene, TheUpgradeHintWaitsForTheGoldThenPointsAtTheUpgradesButton) {
    BootWith(2);
    StepSeconds(1.0);
    EXPECT_FALSE(Showing(2)) << "no gold for an upgrade yet";
    // The gold comes while the pig area shows: the waiting goes on there, and the hint shows
    // with its button, back at the table.
    LevelManager::Instance()->EnablePig();
    StepSeconds(0.5);
    UpgradeManager* upgrades = UpgradeManager::Active();
    PlayerCurrency::Active()->AddMoney(upgrades->LowestCost() * 2.0, true);
    StepSeconds(0.5);
    EXPECT_TRUE(Hint(2)->gameObject()->ActiveSelf());
    EXPECT_FALSE(Showing(2)) << "the upgrades button is away in the pig area";
    LevelManager::Instance()->EnableCore();
    ASSERT_TRUE(StepUntil([] { return Showing(2); }, 1.0));
    StepSeconds(0.1);
    for (int other : {0, 1, 3, 4, 5}) {
        EXPECT_FALSE(Showing(other)) << "hint " << other;
    }

    // The arrow stands over the button it points at.
    const UiRect button = RectTransform::Of(Object::Find("Upgrades Button"))->ScreenRect();
    const UiRect arrow = Hint(2)->marker->ScreenRect();
    EXPECT_GT(arrow.Center().x, button.min.x);
    EXPECT_LT(arrow.Center().x, button.max.x);
    EXPECT_LE(arrow.max.y, button.min.y + 1.0f);
    EXPECT_GT(arrow.max.y, button.min.y - 60.0f);

    // Buying the cheapest upgrade through its row completes the step.
    std::vector<UpgradeUI*> rows;
    GUIManager::Active()->upgradesWindowContent->gameObject()->GetComponentsInChildren(rows, true);
    UpgradeUI* cheapest = nullptr;
    for (UpgradeUI* row : rows) {
        if (row->upgradeUIType == UpgradeUIType::DisplayCost &&
            row->upgradeToDisplay == upgrades->LowestCostUpgrade()) {
            cheapest = row;
        }
    }
    ASSERT_NE(cheapest, nullptr);
    cheapest->BuyUpgrade();
    world->Step();
    EXPECT_TRUE(OnboardingSteps::UpgradesCompleted());
    EXPECT_FALSE(Showing(2));
}

TEST_F(OnboardingScene, TheMapsTravelToTheOpenWorldCompletesTheWorldStep) {
    BootWith(5);
    UpgradeManager::Active()->ButtonValueUpgrade()->level() = 25;
    UpgradeManager::Active()->ButtonValueUpgrade()->Save();
    Restart();
    ASSERT_TRUE(StepUntil([] { return Showing(5); }, 2.0)) << "the second world is open";
    RevealEveryFeature();
    ASSERT_TRUE(Object::Find(Hud::kMapButton)->GetComponent<Button>()->Click());
    StepSeconds(0.2);

    // In the map, only the open world's entry carries the travel hint.
    WorldUI* open = nullptr;
    for (WorldUI* entry : GUIManager::Active()->mapsWindow->GetComponent<MapWindow>()->Entries()) {
        const Object* hint = entry->gameObject()->transform().Find("Travel Hint")->gameObject();
        const bool next = entry->displayedWorld == &WorldManager::Active()->allWorldData[1];
        EXPECT_EQ(hint->ActiveSelf(), next) << entry->displayedWorld->name;
        if (next) open = entry;
    }
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(open->button->Click());
    EXPECT_TRUE(OnboardingSteps::WorldsCompleted());
    EXPECT_TRUE(StepUntil([] { return Playable() && WorldManager::WorldId() == 1; }, 10.0));
}

TEST_F(OnboardingScene, ASaveInALaterWorldCompletesTheWorldStepOnceTheCompanionStepIsDone) {
    struct Case {
        int stepsDone;
        bool worldDone;
    };
    for (const Case c : {Case{4, false}, Case{5, true}}) {
        SCOPED_TRACE(testing::Message() << c.stepsDone << " steps done");
        BootWith(c.stepsDone, 1);
        ASSERT_EQ(WorldManager::WorldId(), 1);
        EXPECT_EQ(OnboardingSteps::WorldsCompleted(), c.worldDone);
        EXPECT_FALSE(Showing(5));
    }
}

}  // namespace
