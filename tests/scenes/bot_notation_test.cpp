// The bot reads the balance in each notation once, and leaves the player's choice as it was.
#include "scenes/bot_notation.h"

#include "game_fixture.h"

#include "core/number_notation.h"
#include "core/player_currency.h"
#include "platform/engine/object.h"
#include "platform/ui/text.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// Runs the notation look in a booted game: refused on a small balance, done once on a large one,
// then refused again, with the summary, the setting and the on-screen text checked afterwards.
class BotNotationTest : public GameFixture {
protected:
    void TearDown() override {
        // The notation is set through static calls, not held by the fixture, so Scientific could
        // otherwise carry over into later tests.
        NumberNotations::SetDisplay(NumberNotation::Suffix);
        GameFixture::TearDown();
    }
};

TEST_F(BotNotationTest, ReadsTheBalanceInEachNotationOnceAndPutsTheChoiceBack) {
    Boot();
    EXPECT_FALSE(BotNotation::Look()) << "a balance below 1000 reads the same in each";
    // A choice other than Suffix shows that the look restores the player's notation rather than
    // resetting it.
    NumberNotations::Set(NumberNotation::Scientific);
    // The second argument counts powers of 1000: 2.5 × 1000^4 is 2.5e12, shown as 2.50T.
    PlayerCurrency::Active()->AddMoney(BigNumber(2.5, 4), true);
    // Succeeding here also shows that the refused look did not use up the run's single one.
    ASSERT_TRUE(BotNotation::Look());
    EXPECT_FALSE(BotNotation::Look()) << "once a run";

    nlohmann::json summary;
    BotNotation::WriteSummary(summary);
    const nlohmann::json& seen = summary["notations"];
    EXPECT_EQ(seen["suffix"]["balance"], "<sprite=0> 2.50T");
    EXPECT_EQ(seen["scientific"]["balance"], "<sprite=0> 2.50e12");
    // Same text as scientific, because the exponent 12 is already a multiple of three.
    EXPECT_EQ(seen["engineering"]["balance"], "<sprite=0> 2.50e12");
    for (const auto& [notation, look] : seen.items())
        EXPECT_TRUE(look["fits"].get<bool>()) << notation;

    EXPECT_EQ(NumberNotations::Display(), NumberNotation::Scientific);
    EXPECT_EQ(Object::Find("Balance")->GetComponent<Text>()->text, "<sprite=0> 2.50e12");
}

}  // namespace
