/*
 * Checks a display that shows held coins as rows of piles, one row per denomination. Init builds
 * the rows from two factory functions, UpdateCoinPileAmount then turns an amount into pile fills,
 * and further queries say where the next coin lands. Changes can be applied at once or run over
 * several frames, and a spend can send coins flying to a target. The tests need the rows built
 * first, which the fixture does in its constructor.
 */
#include "core/pile_manager.h"

#include "core/coin_pile_manager.h"
#include "core/coin_templates.h"
#include "core/lootable_currency.h"
#include "core/pile_ui.h"
#include "economy_scene.h"
#include "platform/engine/object.h"
#include "platform/log/log.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kPilesPerRow = 3;
// The height one coin adds to a pile in the landing test.
constexpr float kCoinHeight = 0.25f;

/// The pile display on a three-coin ladder, rows of three piles one unit apart.
class PileManagerTest : public EconomyScene {
protected:
    PileManagerTest() : EconomyScene(3) {
        piles = Object::Create("Piles")->AddComponent<PileManager>();
        // Both factories are set before Init, which builds the rows with them. The row's children
        // are the slots where its piles stand.
        piles->pilePrefab = [] {
            Object* row = Object::Create("Row");
            for (int i = 0; i < kPilesPerRow; ++i)
                Object::Create("Slot", row)
                    ->transform()
                    .SetLocalPosition({static_cast<float>(i), 0.0f, 0.0f});
            return row;
        };
        piles->pileSliderPrefab = [] {
            Object* pile = Object::Create("Pile");
            pile->AddComponent<PileUI>();
            return pile;
        };
        piles->Init(Pointers(ladder));
    }

    // Reads the fills through the coin's row, in pile order; at() throws if Init made no row for
    // the coin.
    std::vector<float> Fills(int coin) const {
        std::vector<float> fills;
        for (const PileUI* pile : piles->coinPileManagers.at(Coin(coin))->piles)
            fills.push_back(pile->fill);
        return fills;
    }

    PileManager* piles = nullptr;
};

TEST_F(PileManagerTest, ARowFillsItsPilesFromTheLeftAndClampsWhatItCannotHold) {
    struct Case {
        int coins;
        std::vector<float> fills;
    };
    // A pile holds 100 coins, so one coin is a fill of 0.01 and 250 coins fill two piles and half
    // of the third. Three piles hold 300, so 350 and 100000 look the same.
    for (const Case& c : {Case{0, {0.0f, 0.0f, 0.0f}}, Case{1, {0.01f, 0.0f, 0.0f}},
                          Case{100, {1.0f, 0.0f, 0.0f}}, Case{250, {1.0f, 1.0f, 0.5f}},
                          Case{350, {1.0f, 1.0f, 1.0f}}, Case{100000, {1.0f, 1.0f, 1.0f}}}) {
        SCOPED_TRACE(c.coins);
        piles->UpdateCoinPileAmount(Coin(0), c.coins, true, false, nullptr, -1);
        const std::vector<float> fills = Fills(0);
        for (size_t i = 0; i < fills.size(); ++i)
            EXPECT_FLOAT_EQ(fills[i], c.fills[i]) << "pile " << i;
    }
    EXPECT_EQ(piles->coinPileManagers.at(Coin(1))->gameObject()->name, "Silver Piles");
}

TEST_F(PileManagerTest, TheNextCoinLandsOnTopOfItsPile) {
    struct Case {
        int held;
        int pile;
        int height;
    };
    piles->yOffset = kCoinHeight;
    const std::vector<Transform*>& slots = piles->coinPiles.at(Coin(0));
    // 101 held coins put the next one on the second pile at height 1, and 250 on the third at
    // height 50. Amounts past the row's capacity stay with the last pile.
    for (const Case& c : {Case{0, 0, 0}, Case{1, 0, 1}, Case{99, 0, 99}, Case{100, 0, 0},
                          Case{101, 1, 1}, Case{250, 2, 50}, Case{5000, 2, 0}}) {
        SCOPED_TRACE(c.held);
        Transform* pile = piles->GetPileForCoin(c.held, Coin(0));
        EXPECT_EQ(pile, slots[static_cast<size_t>(c.pile)]);
        const glm::vec3 top = piles->GetTargetPositionForCoin(c.held, Coin(0));
        // The offset is measured from the pile's base: for 250 held, 50 * 0.25 = 12.5 units up.
        EXPECT_FLOAT_EQ(top.y - pile->Position().y, kCoinHeight * static_cast<float>(c.height));
        EXPECT_FLOAT_EQ(top.x, pile->Position().x);
    }
}

// The display moves to the row of the most valuable denomination ever held, and stays there.
TEST_F(PileManagerTest, TheDisplayFollowsTheMostValuableCoinHeld) {
    // Read afresh at each check, because the whole display moves along z to bring a row forward.
    const auto depth = [&] { return piles->transform().LocalPosition().z; };
    piles->UpdateCoinPileAmount(Coin(0), 5, true, false, nullptr, -1);
    EXPECT_FLOAT_EQ(depth(), piles->startingZ);
    piles->UpdateCoinPileAmount(Coin(2), 1, true, false, nullptr, -1);
    EXPECT_EQ(piles->lastDisplayedCoin, Coin(2));
    EXPECT_FLOAT_EQ(depth(), piles->startingZ + 2.0f * piles->zOffsetBetweenPiles);
    // Emptying the top row and then adding to a lower one must not move the display back.
    piles->UpdateCoinPileAmount(Coin(2), 0, true, true, nullptr, -1);
    piles->UpdateCoinPileAmount(Coin(1), 3, true, false, nullptr, -1);
    EXPECT_EQ(piles->lastDisplayedCoin, Coin(2));
    EXPECT_FLOAT_EQ(depth(), piles->startingZ + 2.0f * piles->zOffsetBetweenPiles);
}

TEST_F(PileManagerTest, AChangeFillsSmoothlyAndSettles) {
    // With the third argument false the fill moves over time, so after one frame it lies strictly
    // between 0 and 1.
    piles->UpdateCoinPileAmount(Coin(0), 100, false, false, nullptr, -1);
    PileUI* first = piles->coinPileManagers.at(Coin(0))->piles[0];
    Step();
    EXPECT_GT(first->fill, 0.0f);
    EXPECT_LT(first->fill, 1.0f);
    StepSeconds(0.25);
    EXPECT_FLOAT_EQ(first->fill, 1.0f);

    // A spend toward a target sends one coin a frame from the pile's top, looted for the eye
    // only, until the pile comes to rest.
    CoinTemplates::Register(Pointers(ladder));
    Transform* pig = &Object::Create("Pig")->transform();
    // Taken before the spend, to show at the end that the flying coins add nothing to the balance.
    const BigNumber gold = currency->TotalCoinRawValueBalance();
    // Going from 100 to 50 brings the first pile from full to 0.5, with the pig as the target of
    // the coins.
    piles->UpdateCoinPileAmount(Coin(0), 50, false, true, pig, -1);
    StepFrames(3);
    EXPECT_EQ(first->flyTarget, pig);
    std::vector<LootableCurrency*> flying;
    Object::FindObjectsOfType(flying);
    EXPECT_GE(flying.size(), 2u);
    // The coins are already marked as looted while they fly.
    for (const LootableCurrency* coin : flying)
        EXPECT_TRUE(coin->IsLooted());
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(first->fill, 0.5f);
    // The target is cleared once the pile rests, which ends the stream of coins.
    EXPECT_EQ(first->flyTarget, nullptr);
    EXPECT_EQ(currency->TotalCoinRawValueBalance(), gold);
}

TEST_F(PileManagerTest, AnAmountBeforeTheRowsOrForACoinWithoutARowIsLoggedAndNotShown) {
    LogCapture log;
    // A coin outside the ladder given to Init, so it has no row.
    CoinData stray;
    stray.name = "Stray";
    piles->UpdateCoinPileAmount(&stray, 3, true, false, nullptr, -1);
    EXPECT_TRUE(log.HasError("CoinPile for Stray not found!"));
    // This manager never had Init called, so it has no rows at all and must log the missing call.
    PileManager* bare = Object::Create("Bare")->AddComponent<PileManager>();
    bare->UpdateCoinPileAmount(Coin(0), 3, true, false, nullptr, -1);
    EXPECT_TRUE(log.HasError("Init before calling this!"));
}

}  // namespace
