/*
 * Checks how companions are priced, bought, stored per world, shown on the table and offered for
 * free. A test first writes the stored levels it needs, then calls Begin, which builds worlds and
 * companions and runs one frame; until then the fixture's pointers are null. Purchases go through
 * a CompanionUI row, and their effects are read back from the companion data, the currency, the
 * prefs and the hub events the fixture records.
 */
#include "worlds_scene.h"

#include "platform/log/log.h"
#include "platform/store/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "progression/companion_ui.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class Companions : public WorldsScene {
protected:
    // Subscribes before Begin builds the managers, so notices raised while they start up are
    // recorded too.
    Companions() {
        hub->OnCompanionLevelUp.Subscribe(this, [this](CompanionData* companion) {
            levelUps.push_back(companion);
            // The new level is stored before anyone hears of it.
            storedAtNotice.push_back(companion->GetLevelForWorld(CurrentWorldId()));
        });
        hub->OnCompanionAvailable.Subscribe(this, [this] { ++availableNotices; });
    }

    /// The scene's first frame with `worldCount` worlds, started in `world`.
    void Begin(int world = 0, int worldCount = 4) {
        // The start world is taken from the prefs, so it has to be written before the worlds are
        // built.
        Prefs::SetInt("LAST_LOADED_WORLD_INDEX", world);
        worlds = BuildWorlds(MakeWorlds(worldCount));
        companions = BuildCompanions();
        pusher = companions->Find(CompanionType::ButtonPusher);
        collector = companions->Find(CompanionType::CoinCollector);
        Step();
    }
    // Builds a row on a panel of its own and runs a frame, so that tests read it after its first
    // update.
    CompanionUI* Row(CompanionData* companion) {
        CompanionUI* row = CompanionUI::BuildRow(Object::Create("Panel"), companion);
        Step();
        return row;
    }
    // Matches by address, so the argument must point into allCompanions, as pusher and collector
    // do; a copy would give null.
    Object* Embodiment(const CompanionData* companion) const {
        for (const CompanionEntry& entry : companions->allCompanions) {
            if (&entry.data == companion) return entry.relatedObject;
        }
        return nullptr;
    }

    WorldManager* worlds = nullptr;
    CompanionManager* companions = nullptr;
    CompanionData* pusher = nullptr;
    CompanionData* collector = nullptr;
    std::vector<CompanionData*> levelUps;
    std::vector<int> storedAtNotice;
    int availableNotices = 0;
};

TEST_F(Companions, LevelsAreKeptPerWorldUnderTheEnglishName) {
    Prefs::SetInt("Pusher_COMPANION_LEVEL_2", 7);
    Begin(2);
    EXPECT_EQ(pusher->level, 7);
    EXPECT_EQ(collector->level, 0);
    EXPECT_EQ(pusher->LevelKey(2), "Pusher_COMPANION_LEVEL_2");
    // Save(1) writes the level held in memory under world 1's key only, so world 2 keeps its
    // stored 7.
    pusher->level = 8;
    pusher->Save(1);
    EXPECT_EQ(Prefs::GetInt("Pusher_COMPANION_LEVEL_1"), 8);
    EXPECT_EQ(pusher->GetLevelForWorld(2), 7);
    // Bought companions are on the table from the start; the others are not.
    EXPECT_TRUE(Embodiment(pusher)->ActiveSelf());
    EXPECT_FALSE(Embodiment(collector)->ActiveSelf());
}

TEST_F(Companions, SpeedsFollowTheDataCurves) {
    Begin();
    struct Case {
        int level;
        float pusher;
        float collector;
    };
    // Level 30 is the end of the curve; from there each level adds 1 %, so level 31 gives 1.212
    // and 3.03.
    for (const Case c :
         {Case{1, 0.25f, 0.5f}, Case{30, 1.2f, 3.0f}, Case{31, 1.2f * 1.01f, 3.0f * 1.01f}}) {
        pusher->level = c.level;
        collector->level = c.level;
        EXPECT_NEAR(pusher->CurrentSpeed_perSec(), c.pusher, 1e-4f) << "level " << c.level;
        EXPECT_NEAR(collector->CurrentSpeed_perSec(), c.collector, 1e-4f) << "level " << c.level;
        EXPECT_FALSE(pusher->IsMax());
    }
    // The loop left the collector at level 31 (3.03), so 3.0 shows that the level stored for world
    // 3 is used and not the one in memory.
    Prefs::SetInt("Collector_COMPANION_LEVEL_3", 30);
    EXPECT_NEAR(collector->SpeedPerSec_ForWorld(3), 3.0f, 1e-4f);

    // Only a clamped curve has a top level: unclamped, even level 31 was not the maximum.
    collector->rewardEquation.clampWithinCurve = true;
    collector->level = 30;
    EXPECT_TRUE(collector->IsMax());
}

TEST_F(Companions, APriceUsesTheButtonValueAtLevelPlusTheWorldsRequiredLevel) {
    Begin(3);
    pusher->level = 4;
    // World 3 opens at button level 75, so the cost factor of level 4 is multiplied by the button
    // value of level 79.
    const BigNumber expected =
        pusher->costEquation.GetAlphaNvalue(4.0f) * upgrades->GetButtonValueRewardForLevel(4 + 75);
    EXPECT_EQ(pusher->GetCostWithButtonValue(), expected);
}

TEST_F(Companions, ALevelIsBoughtWithGoldStoredAndThenAnnounced) {
    Begin(1);
    CompanionUI* row = Row(pusher);
    const BigNumber price = pusher->GetCostWithButtonValue();
    EXPECT_FALSE(row->buyUpgradeButton->interactable);

    Log::SetMuted(true);
    LogCapture log;
    // Switched on by hand, so that the refusal below comes from the balance and not from a
    // disabled button.
    row->buyUpgradeButton->interactable = true;
    row->BuyUpgrade();
    EXPECT_TRUE(log.HasError("Companion upgrade pressed with not enough money!"));
    EXPECT_EQ(pusher->level, 0);
    EXPECT_TRUE(levelUps.empty());
    Log::SetMuted(false);

    // Three prices go in and one is spent, which leaves two. The button reacts to the balance at
    // once, without a frame in between.
    currency->AddMoney(price * 3.0, true);
    EXPECT_TRUE(row->buyUpgradeButton->interactable);
    EXPECT_EQ(row->valueDisplay->text, "<sprite=0> " + price.ToString());
    row->buyUpgradeButton->Click();
    EXPECT_EQ(pusher->level, 1);
    EXPECT_DOUBLE_EQ(currency->TotalCoinRawValueBalance().ToDouble(), (price * 2.0).ToDouble());
    EXPECT_EQ(levelUps, std::vector<CompanionData*>{pusher});
    EXPECT_EQ(storedAtNotice, std::vector<int>{1});
    EXPECT_EQ(Prefs::GetInt("Pusher_COMPANION_LEVEL_1"), 1);
    EXPECT_EQ(haptics->Count(HapticType::LightImpact), 1);
    EXPECT_EQ(row->level->text, "Level 1");

    // The first level puts the companion on the table; later levels leave it as it is.
    EXPECT_TRUE(Embodiment(pusher)->ActiveSelf());
    // Hidden by hand: if the second purchase also activated the object, the last check would see
    // it.
    Embodiment(pusher)->SetActive(false);
    currency->AddMoney(pusher->GetCostWithButtonValue(), true);
    row->BuyUpgrade();
    EXPECT_EQ(pusher->level, 2);
    EXPECT_FALSE(Embodiment(pusher)->ActiveSelf());
}

TEST_F(Companions, TheCheapestLevelWigglesTheButtonWhileAffordable) {
    Begin();
    const BigNumber cheapest = companions->LowestCost();
    EXPECT_EQ(cheapest,
              std::min(pusher->GetCostWithButtonValue(), collector->GetCostWithButtonValue()));
    EXPECT_FALSE(companions->Wiggling());
    // Exactly the cheapest price is enough; one coin less, below, stops the wiggling again.
    currency->AddMoney(cheapest, true);
    EXPECT_TRUE(companions->Wiggling());
    EXPECT_EQ(availableNotices, 1);
    currency->UseMoney(BigNumber(1));
    EXPECT_FALSE(companions->Wiggling());
}

TEST_F(Companions, AFreeLevelNeedsTheLessonAndTwoBoughtCompanions) {
    Prefs::SetInt("Pusher_COMPANION_LEVEL_0", 2);
    Begin();
    EXPECT_EQ(companions->PickFreeBuyCompanion(), nullptr);
    // The stored flag alone is not enough while the collector is still at level 0.
    Prefs::SetInt("COMPANIONS_OB", 1);
    EXPECT_EQ(companions->PickFreeBuyCompanion(), nullptr) << "the collector is not bought";
    collector->level = 1;
    CompanionData* offered = companions->PickFreeBuyCompanion();
    // Either companion may be picked, so the test accepts both.
    EXPECT_TRUE(offered == pusher || offered == collector);

    // Taking the offered level costs nothing; the next offer comes 15 s later.
    companions->RollNextFreeCompanion();
    offered = companions->FreeBuyCompanion();
    ASSERT_NE(offered, nullptr);
    CompanionUI* row = Row(offered);
    EXPECT_TRUE(row->freeBuyButton->gameObject()->ActiveSelf());
    const int before = offered->level;
    row->BuyUpgrade();
    EXPECT_EQ(offered->level, before + 1);
    EXPECT_EQ(currency->TotalCoinRawValueBalance(), BigNumber::Zero());
    EXPECT_EQ(companions->FreeBuyCompanion(), nullptr);
    EXPECT_FALSE(row->freeBuyButton->gameObject()->ActiveSelf());
    // 14.5 s and then 15.5 s in all bracket the 15 s pause without depending on the exact frame.
    StepSeconds(14.5);
    EXPECT_EQ(companions->FreeBuyCompanion(), nullptr);
    StepSeconds(1.0);
    EXPECT_NE(companions->FreeBuyCompanion(), nullptr);
}

}  // namespace
