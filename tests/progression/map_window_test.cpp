/*
 * Checks the map window, which lists the worlds from last to first and shows for each whether it
 * is current, open or locked and what it earns. ShowMap builds the worlds and then the window;
 * activating the window is what creates its entries. Because the order is reversed, entry i of n
 * shows world n − 1 − i, and the tests rely on this when they pick entries by index.
 */
#include "worlds_scene.h"

#include "platform/store/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "progression/map_window.h"
#include "progression/world_ui.h"
#include "time/time_manager.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

class Map : public WorldsScene {
protected:
    /// The map of `count` worlds, shown once (which builds its entries).
    MapWindow* ShowMap(int count) {
        worlds = BuildWorlds(MakeWorlds(count));
        MapWindow* map = MapWindow::BuildWindow(Object::Create("Overlay"));
        map->gameObject()->SetActive(true);
        return map;
    }
    // The sign tells the side: positive is right of the entry's centre line, negative is left.
    static float IconX(const WorldUI* entry) {
        return RectTransform::Of(entry->icon->gameObject())->anchoredPosition.x;
    }
    /// How far a part of the entry reaches across it, from its centre line.
    static std::pair<float, float> Span(Object* part) {
        const RectTransform* rect = RectTransform::Of(part);
        // The pivot is a fraction of the width, so a part at x = 100 with pivot 0.5 and width 80
        // spans 60 to 140.
        const float left = rect->anchoredPosition.x - rect->pivot.x * rect->sizeDelta.x;
        return {left, left + rect->sizeDelta.x};
    }

    WorldManager* worlds = nullptr;
};

TEST_F(Map, EntriesRunFromTheLastWorldDownOnAlternatingSides) {
    MapWindow* map = ShowMap(5);
    const std::vector<WorldUI*>& entries = map->Entries();
    ASSERT_EQ(entries.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        const WorldUI* entry = entries[static_cast<size_t>(i)];
        const int world = 4 - i;
        // Compared by address: the entry must show the manager's own record.
        EXPECT_EQ(entry->displayedWorld, &worlds->allWorldData[static_cast<size_t>(world)]);
        EXPECT_EQ(entry->gameObject()->transform().SiblingIndex(), i);
        // Odd worlds sit on the right (the template's side), even ones are mirrored left.
        EXPECT_EQ(IconX(entry) > 0.0f, world % 2 == 1) << "world " << world;
        // Only the last world, first in the list, has no road.
        EXPECT_EQ(entry->road->ActiveSelf(), world != 4) << "world " << world;
        // The texts and badges keep clear of the world's picture, on either side.
        const auto [iconLeft, iconRight] = Span(entry->icon->gameObject());
        for (Object* part : {entry->worldNumber->gameObject(), entry->title->gameObject(),
                             entry->cpsText->gameObject(), entry->isCurrentDisplay,
                             entry->farmingDisplay, entry->lockedDisplay}) {
            const auto [left, right] = Span(part);
            // Touching edges are allowed; only a real overlap fails.
            EXPECT_TRUE(right <= iconLeft || left >= iconRight)
                << part->name << " of world " << world << " spans " << left << ".." << right
                << ", the picture " << iconLeft << ".." << iconRight;
        }
    }
    // Showing the window a second time must not add another set of entries.
    map->gameObject()->SetActive(false);
    map->gameObject()->SetActive(true);
    EXPECT_EQ(map->Entries().size(), 5u);
}

TEST_F(Map, EntriesShowTheirStateAndOpenWhenTheLevelIsReached) {
    // World 1 opens at button level 25 and world 2 at 50, so this level leaves exactly one other
    // world open.
    SetButtonLevel(25);
    MapWindow* map = ShowMap(3);
    const WorldUI* world2 = map->Entries()[0];
    const WorldUI* world1 = map->Entries()[1];
    const WorldUI* world0 = map->Entries()[2];
    EXPECT_EQ(world0->state, WorldUI::uiState::current);
    EXPECT_EQ(world1->state, WorldUI::uiState::otherUnlocked);
    EXPECT_EQ(world2->state, WorldUI::uiState::otherLocked);
    // Worlds are counted from 0 in the code and from 1 on screen. A locked world shows the level
    // it needs where an open one shows its income.
    EXPECT_EQ(world2->worldNumber->text, "World 3");
    EXPECT_EQ(world2->cpsText->text, "<sprite=1> 50");
    EXPECT_TRUE(world2->lockedDisplay->ActiveSelf());
    EXPECT_FALSE(world2->farmingDisplay->ActiveSelf());
    EXPECT_TRUE(world1->farmingDisplay->ActiveSelf());
    EXPECT_TRUE(world0->isCurrentDisplay->ActiveSelf());
    // No companions were built, so an open world earns nothing.
    EXPECT_EQ(world1->cpsText->text, "<sprite=0> 0/s");

    SetButtonLevel(50);
    // The open map picks up the new level in one step, without being shown again.
    Step();
    EXPECT_EQ(world2->state, WorldUI::uiState::otherUnlocked);
    EXPECT_TRUE(world2->farmingDisplay->ActiveSelf());
}

TEST_F(Map, AFarmingWorldShowsTheIncomeOfItsOwnCompanions) {
    // World 1's companions were bought there; world 0's never were.
    Prefs::SetInt("Pusher_COMPANION_LEVEL_1", 30);
    Prefs::SetInt("Collector_COMPANION_LEVEL_1", 1);
    // World 0 has a pusher but no collector, and it is also the current world; it is expected to
    // show 0/s.
    Prefs::SetInt("Pusher_COMPANION_LEVEL_0", 3);
    Object::Create("Time")->AddComponent<TimeManager>();
    SetButtonLevel(25);
    worlds = BuildWorlds(MakeWorlds(3));
    BuildCompanions();
    MapWindow* map = MapWindow::BuildWindow(Object::Create("Overlay"));
    map->gameObject()->SetActive(true);
    // The slower of the two: the collector's 0.5 sweeps a second, at world 1's push value.
    const BigNumber income = upgrades->GetPushValueForWorld(1) * 0.5;
    EXPECT_EQ(map->Entries()[1]->cpsText->text, "<sprite=0> " + income.ToString() + "/s");
    EXPECT_EQ(map->Entries()[2]->cpsText->text, "<sprite=0> 0/s");
    // The window's total is therefore world 1's income alone.
    EXPECT_EQ(map->cpsText->text, "<sprite=0> " + income.ToString() + "/s");
}

TEST_F(Map, OnlyAnUnlockedOtherWorldCanBeEntered) {
    SetButtonLevel(25);
    MapWindow* map = ShowMap(3);
    // The current world first, then the locked one: neither click may store a world to load.
    map->Entries()[2]->button->Click();
    map->Entries()[0]->button->Click();
    EXPECT_FALSE(Prefs::HasKey("LAST_LOADED_WORLD_INDEX"));
    // Entering a world shows up as its index in the prefs.
    map->Entries()[1]->button->Click();
    EXPECT_EQ(Prefs::GetInt("LAST_LOADED_WORLD_INDEX"), 1);
}

}  // namespace
