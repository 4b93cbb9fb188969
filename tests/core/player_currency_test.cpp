/*
 * Exercises the gold, key and button press balances, both in memory and in the store, together
 * with the notices sent when they change. The fixture records the amounts announced as spent and
 * counts gold notices, which lets a test tell a spend from a deposit. Loading happens on the first
 * Step, so stored values must be written before it. Loading can send a gold notice too, so the
 * tests that expect an exact number of notices Step first and zero the counter afterwards. The
 * parameterised part checks which setting strings switch piles on.
 */
#include "economy_scene.h"

#include "core/ab_testing_manager.h"
#include "core/ppfs.h"
#include "platform/audio/audio.h"
#include "platform/log/log.h"
#include "platform/store/prefs.h"
#include "progression/world_manager.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class Currency : public EconomyScene {
protected:
    Currency() {
        hub->OnAmountSpent.Subscribe(this, [this](BigNumber amount) { spent.push_back(amount); });
        PlayerCurrency::OnPlayerGoldBalanceChanged.Subscribe(this, [this] { ++goldNotices; });
        // Play counts are held outside the fixture, so sounds from an earlier test would otherwise
        // spoil the exact counts checked below.
        Audio::ResetPlayCounts();
    }
    // This event is static and outlives the fixture; a callback left behind would use a destroyed
    // object in a later test.
    ~Currency() override { PlayerCurrency::OnPlayerGoldBalanceChanged.UnsubscribeAll(this); }

    std::vector<BigNumber> spent;
    int goldNotices = 0;
};

TEST_F(Currency, AddingGoldStoresItAndAnnouncesIt) {
    Step();
    goldNotices = 0;
    currency->AddMoney(BigNumber(1.5, 1), false);
    currency->AddMoney(250, true);
    // 1.5 thousand plus 250 is 1750, held as 1.75 with magnitude 1.
    EXPECT_EQ(currency->TotalCoinRawValueBalance(), BigNumber(1.75, 1));
    EXPECT_EQ(PPFS::GetAlphaN(PlayerCurrency::PLAYER_GOLD_BALANCE), BigNumber(1.75, 1));
    EXPECT_EQ(goldNotices, 2);
}

TEST_F(Currency, SpendingMoreThanTheBalanceSpendsTheBalance) {
    Step();
    currency->AddMoney(4, false);
    goldNotices = 0;
    currency->UseMoney(10);
    EXPECT_EQ(currency->TotalCoinRawValueBalance(), BigNumber::Zero());
    // The request for 10 is cut to the 4 available, and listeners are told 4, the amount that
    // really left the balance.
    EXPECT_EQ(spent, std::vector<BigNumber>{BigNumber(4)});
    EXPECT_EQ(goldNotices, 1);
    EXPECT_EQ(Audio::PlayCount("spend"), 1);
    // The default of 99 would come back if the entry were missing, so this proves that a zero was
    // written.
    EXPECT_EQ(PPFS::GetAlphaN(PlayerCurrency::PLAYER_GOLD_BALANCE, 99), BigNumber::Zero());
}

TEST_F(Currency, SpendingFromAZeroBalanceDoesNothing) {
    Step();
    goldNotices = 0;
    currency->UseMoney(10);
    currency->DepositMoney(10, nullptr);
    EXPECT_TRUE(spent.empty());
    EXPECT_EQ(goldNotices, 0);
    EXPECT_EQ(Audio::PlayCount("spend"), 0);
}

TEST_F(Currency, ADepositSpendsWithoutAnnouncingASpend) {
    Step();
    currency->AddMoney(100, false);
    currency->DepositMoney(30, nullptr);
    EXPECT_EQ(currency->TotalCoinRawValueBalance(), BigNumber(70));
    // OnAmountSpent stays silent for a deposit, although the balance falls from 100 to 70.
    EXPECT_TRUE(spent.empty());
}

TEST_F(Currency, KeysAreStoredAndMayGoBelowZero) {
    Step();
    int keyNotices = 0;
    PlayerCurrency::OnPlayerKeyBalanceChanged.Subscribe(this, [&] { ++keyNotices; });
    currency->AddKeys(2);
    currency->UseKeys(3);
    // The callback holds a reference to the local counter, so it has to be removed before the test
    // returns.
    PlayerCurrency::OnPlayerKeyBalanceChanged.UnsubscribeAll(this);
    // 2 - 3 = -1: unlike a gold spend, a key spend is not cut to what is held.
    EXPECT_EQ(currency->TotalPlayerKeys(), -1);
    EXPECT_EQ(Prefs::GetInt("PLAYER_KEYS_BALANCE"), -1);
    EXPECT_EQ(keyNotices, 2);
}

TEST_F(Currency, PushesAreCountedPerWorld) {
    // The world index has to be in place before Step, because the first frame reads the count
    // under that world's key. The 5 stored there plus two presses make the 7 expected below.
    Object::Create("Worlds")->AddComponent<WorldManager>()->lastLoadedWorldIndex = 2;
    PPFS::SetAlphaN("TOTAL_BUTTON_PRESSES_2", 5);
    Step();
    EXPECT_EQ(currency->TotalButtonPresses(), BigNumber(5));
    currency->CountButtonPress();
    currency->CountButtonPress();
    EXPECT_EQ(PPFS::GetAlphaN("TOTAL_BUTTON_PRESSES_2"), BigNumber(7));
    currency->ResetButtonPresses();
    EXPECT_EQ(currency->TotalButtonPresses(), BigNumber::Zero());
    EXPECT_EQ(PPFS::GetAlphaN("TOTAL_BUTTON_PRESSES_2", 9), BigNumber::Zero());
    EXPECT_FALSE(PPFS::HasAlphaNKey("TOTAL_BUTTON_PRESSES_0"));
}

TEST_F(Currency, TheLegacyPushCountMovesToWorldZeroOnce) {
    PPFS::SetAlphaN("TOTAL_BUTTON_PRESSES", 42);
    LogCapture log;
    Step();
    EXPECT_EQ(
        log.Count(LogLevel::Info, "Transferred legacy total presses save to world logic save!"), 1);
    // Removing the old key is what keeps the count from being moved again on a later start.
    EXPECT_FALSE(PPFS::HasAlphaNKey("TOTAL_BUTTON_PRESSES"));
    EXPECT_EQ(currency->TotalButtonPresses(), BigNumber(42));
}

TEST_F(Currency, AFirstStartHasEmptyBalances) {
    PPFS::SetAlphaN("PLAYER_GOLD_BALANCE", 0);
    LogCapture log;
    Step();
    EXPECT_EQ(currency->TotalCoinRawValueBalance(), BigNumber::Zero());
    EXPECT_EQ(currency->TotalPlayerKeys(), 0);
    EXPECT_EQ(currency->TotalButtonPresses(), BigNumber::Zero());
    EXPECT_EQ(log.Count(LogLevel::Info, "Transferred legacy"), 0);
}

TEST_F(Currency, GoldIsReadBackOnTheFirstFrame) {
    PPFS::SetAlphaN("PLAYER_GOLD_BALANCE", BigNumber(2.5, 3));
    Prefs::SetInt("PLAYER_KEYS_BALANCE", 3);
    Step();
    EXPECT_EQ(currency->TotalCoinRawValueBalance(), BigNumber(2.5, 3));
    EXPECT_EQ(currency->TotalPlayerKeys(), 3);
    EXPECT_GE(goldNotices, 1);
}

class PilesSetting : public Currency, public ::testing::WithParamInterface<const char*> {};

TEST_P(PilesSetting, OnlyTheWholeNumberOneSwitchesPilesOn) {
    // Set ahead of Step, since the check below expects the first frame to have turned the string
    // into UsePiles.
    ABTestingManager::piles_enabled = GetParam();
    Step();
    const std::string value = GetParam();
    // Spaces around the number and a plus sign are accepted, while "1.0", "1x" and "true" leave
    // piles off.
    EXPECT_EQ(currency->UsePiles, value == "1" || value == " 1 " || value == "+1") << value;
}

INSTANTIATE_TEST_SUITE_P(Values, PilesSetting,
                         ::testing::Values("1", " 1 ", "+1", "0", "2", "true", "", "1.0", "1x"));

}  // namespace
