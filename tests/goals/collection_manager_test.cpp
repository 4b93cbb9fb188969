// The collection on the table with its window: which kind a push drops (never one at its
// maximum), the push-value bonus of the pieces owned, a kind and the whole collection completed,
// gold instead of pieces once complete, and a pickup's life from the pipe to the icon.
#include "goals/collection_manager.h"

#include <gtest/gtest.h>

#include "core/game_events_manager.h"
#include "core/player_currency.h"
#include "core/spawn_manager.h"
#include "goals/achievement_manager.h"
#include "goals/collectible.h"
#include "goals/collection_data.h"
#include "goals/collection_ui.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/pool/pool.h"
#include "platform/store/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "progression/upgrade_manager.h"
#include "scenes/collection_setup.h"
#include "ui/windows_scene.h"

#include <optional>
#include <string>
#include <vector>

namespace {

// One kind as a test describes it. The defaults give an unowned kind without a bonus, so a case
// spells out only the numbers it is about.
struct Kind {
    float chance = 0.005f;
    int max = 10;
    int owned = 0;
    float weight = 0.0f;
};

// Builds a collection on top of the windows scene. Make can be called several times in one test,
// but the earlier collection has to be destroyed and a step run first, so that two managers never
// answer the same events.
class CollectionTest : public WindowsScene {
protected:
    /// The collection of `kinds` (stored as owned before it starts), its window and its icon.
    void Make(const std::vector<Kind>& kinds) {
        CollectionData data;
        for (size_t i = 0; i < kinds.size(); ++i) {
            CollectibleKind kind;
            kind.name = "Kind " + std::to_string(i);
            kind.maxToComplete = kinds[i].max;
            kind.spawnChance = kinds[i].chance;
            kind.weightMultiplier = kinds[i].weight;
            kind.look.push_back(FigurinePart{});
            data.kinds.push_back(kind);
            // The owned count goes into the store before any entry exists, because the collection
            // reads it when it starts. Writing it for every kind, zeros included, also replaces
            // what an earlier Make left there.
            Prefs::SetInt(CollectionManager::COLLECTIBLE_ID_PREFIX + std::to_string(i),
                          kinds[i].owned);
        }
        CollectionSetup::RegisterTemplates();
        std::vector<Collectible*> entries;
        // Fills `entries` with one entry per kind, in the order of `data.kinds`. That index is the
        // id used for the store key, the template and the list position alike.
        window = CollectionUI::BuildWindow(scene.overlay->gameObject(), *gui, data, entries);
        icon = CollectionUI::BuildButton(scene.overlay->gameObject(), {-24.0f, -300.0f}, *gui);
        Object* object = Object::Create("Collection");
        // The object stays inactive while its fields are filled in, so the manager does not start
        // with empty lists. Activating it before `collectibles`, the prefabs and the icon are set
        // would defeat this.
        object->SetActive(false);
        collection = object->AddComponent<CollectionManager>();
        collection->collectibles = entries;
        for (size_t i = 0; i < entries.size(); ++i)
            collection->collectiblePrefabs.push_back({Template(static_cast<int>(i))});
        collection->collectionUITransform = &icon->transform();
        object->SetActive(true);
        Step();
    }
    static std::string Template(int id) { return CollectionSetup::TemplateName(id); }
    /// The id of the kind a template drops (-1: none).
    static int IdOf(const ObjectTemplate& t) {
        // Twelve ids are more than any test here makes. An unset template matches none of their
        // names and so gives -1.
        for (int id = 0; id < 12; ++id) {
            if (t.name == Template(id)) return id;
        }
        return -1;
    }
    // Raises the looted event directly, without a pickup on the table, so a test can count pieces
    // without waiting for flights.
    void Loot(int id, int times) {
        Collectible* entry = collection->collectibles[static_cast<size_t>(id)];
        for (int i = 0; i < times; ++i)
            scene.events->OnCollectibleLooted.Raise(entry);
    }

    CollectionManager* collection = nullptr;
    CollectionUI* window = nullptr;
    Button* icon = nullptr;
};

TEST_F(CollectionTest, DropsComeFromTheFirstKindInOrderWithTheChanceAndNeverAtItsMaximum) {
    struct Case {
        const char* name;
        std::vector<Kind> kinds;
        // The expected chances of the kinds that can still drop, in ascending order whatever the
        // list order, and empty once everything is complete.
        std::vector<float> chances;
        /// The kind dropped for a roll at 0.005 and at 0.02 (-1: none).
        int at005;
        int at02;
    };
    // A kind matches when the roll is not above its chance, and the first match in list order
    // wins. With chances 0.005 and 0.02, a roll of 0.005 fits both and gives kind 0, while 0.02
    // fits only kind 1. With the order swapped, kind 0 takes both rolls. In the fifth case kind 0
    // owns 7 of 5, so it is passed over just like one exactly at its maximum.
    const Case cases[] = {
        {"one kind", {{0.005f}}, {0.005f}, 0, -1},
        {"the first in order takes a small roll", {{0.02f}, {0.005f}}, {0.005f, 0.02f}, 0, 0},
        {"list order, not chance order", {{0.005f}, {0.02f}}, {0.005f, 0.02f}, 0, 1},
        {"a kind at its maximum is skipped", {{0.02f, 10, 10}, {0.005f}}, {0.005f}, 1, -1},
        {"past its maximum too", {{0.02f, 5, 7}, {0.02f, 5, 4}}, {0.02f}, 1, 1},
        {"all complete", {{0.02f, 3, 3}, {0.005f, 1, 1}}, {}, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make(c.kinds);
        EXPECT_EQ(collection->CollectiblesChances(), c.chances);
        EXPECT_EQ(IdOf(collection->GetCollectible(0.005f)), c.at005);
        EXPECT_EQ(IdOf(collection->GetCollectible(0.02f)), c.at02);
        EXPECT_EQ(collection->IsComplete(), c.chances.empty()) << "known at once, from the store";
        if (c.chances.empty()) {
            EXPECT_FALSE(collection->GetRandomCollectibleNoChance().IsSet());
        }
        // The step lets the destruction take effect before the next case builds its own
        // collection.
        Object::Destroy(collection->gameObject());
        Step();
    }
}

TEST_F(CollectionTest, PushesNeverDropAKindAtItsMaximum) {
    // A chance of 1 makes every push drop something. Kind 0 is first in the list and would take
    // every roll if its full count (2 of 2) did not exclude it.
    Make({{1.0f, 2, 2}, {1.0f, 2, 0}});
    for (int i = 0; i < 30; ++i)
        scene.spawner->PushSpawn();
    EXPECT_EQ(Pool::SpawnedCount(Template(0)), 0);
    // All 30 go to kind 1 although its maximum is 2: pieces count as owned only when collected,
    // and none are collected here.
    EXPECT_EQ(Pool::SpawnedCount(Template(1)), 30);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(IdOf(collection->GetRandomCollectibleNoChance()), 1);
}

TEST_F(CollectionTest, OwnedPiecesMultiplyThePushValue) {
    struct Case {
        const char* name;
        std::vector<Kind> kinds;
        double factor;
    };
    // The factor is 1 plus the sum of owned × weight over all kinds. For the second case that is 1
    // + 3 × 0.1 + 2 × 0.5 = 2.3, and for the third 1 + 10 × 0.02 + 0 × 1.0 = 1.2. A complete kind
    // gets nothing extra.
    const Case cases[] = {
        {"nothing owned", {{0.005f, 10, 0, 0.5f}}, 1.0},
        {"3 of 0.1 and 2 of 0.5", {{0.005f, 10, 3, 0.1f}, {0.005f, 10, 2, 0.5f}}, 2.3},
        {"a complete kind", {{0.005f, 10, 10, 0.02f}, {0.005f, 10, 0, 1.0f}}, 1.2},
    };
    Step();
    // Measured before any collection exists, so that dividing by it leaves only the collection's
    // factor.
    const double plain = scene.upgrades->GetCurrentPushValue().ToDouble();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make(c.kinds);
        EXPECT_NEAR(scene.upgrades->GetCurrentPushValue().ToDouble() / plain, c.factor, 1e-6);
        EXPECT_NEAR(scene.upgrades->GetHighestPushValue().ToDouble() /
                        scene.upgrades->GetCurrentButtonValueReward().ToDouble(),
                    c.factor, 1e-6);
        Object::Destroy(collection->gameObject());
        Step();
    }
}

TEST_F(CollectionTest, AKindCompletesOnceAndTheWholeCollectionAfterItsLastKind) {
    // Kind 0 needs two more pieces, kind 1 is complete from the start and kind 2 has none. The
    // counters are subscribed only after this, so they see just what the looting completes.
    Make({{0.02f, 10, 8}, {0.005f, 2, 2}, {0.01f, 3, 0}});
    int kindsComplete = 0;
    int wholeComplete = 0;
    struct Counter {
        int* kinds;
        int* whole;
        void Kind(ICollectible*) { ++*kinds; }
        void Whole() { ++*whole; }
    } counter{&kindsComplete, &wholeComplete};
    scene.events->OnCollectibleComplete.Subscribe(&counter, &Counter::Kind);
    scene.events->OnWholeCollectionComplete.Subscribe(&counter, &Counter::Whole);
    gui->ToggleCollectionWindow();
    Step();

    // Five pieces for two free places: the count goes from 8 to 10 and stops there, in the entry
    // and in the store.
    Loot(0, 5);
    EXPECT_EQ(collection->collectibles[0]->Owned, 10);
    EXPECT_EQ(Prefs::GetInt("COLLECTIBLE_ID_PREFIX0"), 10);
    EXPECT_EQ(kindsComplete, 1) << "the tenth piece completes it; the rest change nothing";
    EXPECT_EQ(collection->CollectiblesChances(), std::vector<float>{0.01f});
    EXPECT_EQ(window->uiElementsSorted[0]->text, "10/10");
    // Counted in pieces, not kinds: 10 + 2 + 0 owned of 10 + 2 + 3 is 12 / 15 = 80%, whereas two
    // kinds of three would show 66.67%.
    EXPECT_EQ(window->completitionPercentageText->text, "80.00%");
    EXPECT_FALSE(collection->IsComplete());

    Loot(2, 3);
    EXPECT_EQ(kindsComplete, 2);
    EXPECT_EQ(wholeComplete, 1);
    EXPECT_TRUE(collection->IsComplete());
    EXPECT_EQ(window->completitionPercentageText->text, "100.00%");
    EXPECT_FLOAT_EQ(window->collectionFillImage->fillAmount, 1.0f);
    // The counter is a local of this test while the events belong to the scene, so it must be
    // removed before it goes out of scope.
    scene.events->OnCollectibleComplete.Unsubscribe(&counter, &Counter::Kind);
    scene.events->OnWholeCollectionComplete.Unsubscribe(&counter, &Counter::Whole);
}

TEST_F(CollectionTest, RewardsDropPiecesUntilCompleteThenPayGoldAtTheCollectionsRate) {
    AchievementManager* achievements =
        Object::Create("Achievements")->AddComponent<AchievementManager>();
    Make({{0.02f, 10, 0}, {0.005f, 10, 9}});
    achievements->GiveAchievementReward(3);
    StepFrames(5);
    // Which of the two kinds drops is left to chance, so only the sum is fixed: three pieces for a
    // reward of 3, and no gold beside them.
    EXPECT_EQ(Pool::SpawnedCount(Template(0)) + Pool::SpawnedCount(Template(1)), 3);
    EXPECT_TRUE(scene.currency->TotalCoinRawValueBalance().IsZero());

    Object::Destroy(collection->gameObject());
    Step();
    Make({{0.02f, 10, 10}, {0.005f, 10, 10}});
    // Set to a value of the test's own, so that the payout shows this field is used. A reward of 4
    // then pays 4 × 7 = 28 times the highest push value.
    collection->collectionToMoneyMultiplier = 7.0f;
    achievements->GiveAchievementReward(4);
    // Gives the gold time to reach the balance, which is checked only afterwards.
    StepSeconds(3.0);
    EXPECT_EQ(scene.currency->TotalCoinRawValueBalance(),
              ValueInCoins(scene.upgrades->GetHighestPushValue() * (4.0 * 7.0)));
}

TEST_F(CollectionTest, APickupJoinsTheCollectionOnceWhenTappedOrAfterTenSecondsAndFliesHome) {
    Make({{0.02f, 10, 0}, {0.02f, 10, 0}});
    // Remembered before any piece arrives, because an arriving piece bumps the icon's scale and
    // the test wants it back exactly.
    const glm::vec3 iconScale = icon->transform().LocalScale();
    Object* tapped = Pool::Spawn(Template(0), {0.0f, 1.0f, 2.0f});
    Object* left = Pool::Spawn(Template(1), {1.0f, 1.0f, 2.0f});
    ASSERT_TRUE(tapped != nullptr && left != nullptr);
    tapped->GetComponent<Collectible>()->Collect();
    // The second tap comes while the piece is still on its way and must not count again.
    tapped->GetComponent<Collectible>()->Collect();
    EXPECT_EQ(collection->collectibles[0]->Owned, 1);

    // 9.8 seconds is just short of the ten after which a pickup takes itself; the 0.4 below brings
    // it to 10.2. The untouched piece therefore has to change from 0 to 1 between the two checks.
    StepSeconds(9.8);
    EXPECT_EQ(collection->collectibles[1]->Owned, 0);
    EXPECT_FALSE(Pool::IsSpawned(tapped)) << "its flight has ended";
    EXPECT_EQ(icon->transform().LocalScale(), iconScale) << "the bump is over";
    StepSeconds(0.4);
    EXPECT_EQ(collection->collectibles[1]->Owned, 1) << "it took itself";

    // One unloaded with the table before anyone took it still counts.
    Object* lost = Pool::Spawn(Template(1), {1.0f, 1.0f, 2.0f});
    Object::Destroy(lost);
    Step();
    EXPECT_EQ(collection->collectibles[1]->Owned, 2);
}

TEST_F(CollectionTest, EntriesNotOwnedYetAreTinted) {
    Make({{0.02f, 10, 0}, {0.02f, 10, 4}});
    gui->ToggleCollectionWindow();
    Step();
    // Read from the entry and not written out, so the test holds for any tint. The owned kind is
    // expected in plain white, which leaves its picture's colours unchanged.
    const glm::vec4 tint = collection->collectibles[0]->disabledTint;
    EXPECT_EQ(collection->collectibles[0]->picture->color, tint);
    EXPECT_EQ(collection->collectibles[1]->picture->color, glm::vec4(1.0f));
    EXPECT_EQ(window->uiElementsSorted[1]->text, "4/10");
}

}  // namespace
