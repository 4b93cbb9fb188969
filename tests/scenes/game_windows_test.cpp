// The game's windows end to end: the upgrades window bought with gold and with a rewarded video,
// and the offline reward offered on the next launch after a long time away.
#include "game_fixture.h"

#include "core/lootable_currency.h"
#include "core/player_currency.h"
#include "core/player_wallet.h"
#include "core/spawn_manager.h"
#include "monetisation/ads_manager.h"
#include "monetisation/shop_item_ui.h"
#include "monetisation/shop_manager.h"
#include "platform/engine/clock.h"
#include "platform/engine/object.h"
#include "platform/input/scripted_input.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "scenes/hud.h"
#include "scenes/table_builder.h"
#include "time/offline_manager.h"
#include "ui/gui_manager.h"
#include "ui/rank_reward_ui.h"
#include "ui/upgrade_ui.h"

#include <chrono>
#include <cmath>
#include <vector>

namespace {

constexpr int kFinger = 1;

// Runs on the GameFixture life cycle: a test boots the game, acts through the helpers below and
// may shut down and boot again within its body to play the same save on. The helpers look up the
// active managers on each call, so none of them depends on a pointer from before a relaunch.
class GameWindowsTest : public GameFixture {
protected:
    // The handler added by the first test captures this fixture, so it is dropped while the
    // fixture still exists. It goes before the base teardown, while the hub can still be reached,
    // and the null check covers a hub that is already gone. The clock is static and outlives the
    // test, so its override is cleared last to keep a jump of 20 minutes out of the next one.
    void TearDown() override {
        if (GameEventsManager* hub = GameEventsManager::Instance())
            hub->OnUpgradesWindowOpened.UnsubscribeAll(this);
        GameFixture::TearDown();
        Clock::SetOverride(std::nullopt);
    }

    // Dereferences the active currency unchecked, so this and Gold() are for use between Boot()
    // and Shutdown().
    static PlayerCurrency& Currency() { return *PlayerCurrency::Active(); }
    // Returned by value, so a figure kept from before a purchase stays put while the balance
    // moves.
    static BigNumber Gold() { return Currency().TotalCoinRawValueBalance(); }

    /// Opens the upgrades window with its HUD button and returns its cost rows.
    std::vector<UpgradeUI*> OpenUpgrades() {
        EXPECT_TRUE(Object::Find(Hud::kUpgradesButton)->GetComponent<Button>()->Click());
        world->Step();
        std::vector<UpgradeUI*> all;
        GUIManager::Active()->upgradesWindow->GetComponentsInChildren(all);
        std::vector<UpgradeUI*> rows;
        for (UpgradeUI* row : all) {
            // Rows of another type or without an upgrade are dropped here, which lets callers
            // dereference upgradeToDisplay without a check.
            if (row->upgradeUIType == UpgradeUIType::DisplayCost &&
                row->upgradeToDisplay != nullptr)
                rows.push_back(row);
        }
        return rows;
    }
    // Matches by address, not by content; null when no row shows that upgrade.
    static UpgradeUI* RowOf(const std::vector<UpgradeUI*>& rows, const Upgrade* upgrade) {
        for (UpgradeUI* row : rows) {
            if (row->upgradeToDisplay == upgrade) return row;
        }
        return nullptr;
    }

    /// The value of the lootable coins on the table.
    static BigNumber ValueOnTable() {
        BigNumber total;
        for (const LootableCurrency* coin : SpawnManager::Active()->spawnedCoinData)
            total += coin->Data()->rawValue;
        return total;
    }
    // Polled by LootTheReward before the sweep starts. One coin above 0.6 is enough to keep
    // waiting, and a table with no coins counts as landed.
    static bool CoinsLanded() {
        for (const LootableCurrency* coin : SpawnManager::Active()->spawnedCoinData) {
            if (coin->transform().Position().y > 0.6f) return false;
        }
        return true;
    }
    /// What `value` comes to once split into coins.
    static BigNumber InCoins(const BigNumber& value) {
        BigNumber total;
        for (const auto& [coin, count] :
             PlayerWallet::Active()->ValueToCoins(value).CoinToSpawnData)
            total += coin->rawValue * static_cast<double>(count);
        return total;
    }
    /// Sweeps the table row by row with one finger until nothing is left on it.
    void SweepTable() {
        constexpr float kX = TableBuilder::kTableHalfWidth - 0.3f;
        // Coins can slide or settle behind the finger, so up to four passes are made; a pass that
        // has begun finishes its rows even if the table empties midway.
        for (int pass = 0; pass < 4 && SpawnManager::Active()->CoinsOnTable() > 0; ++pass) {
            // Eight rows, from -3.0 to 6.8 in steps of 1.4. The limit of 6.9 leaves room for float
            // rounding, so the last row isn't lost.
            for (float z = -3.0f; z <= 6.9f; z += 1.4f) {
                ScriptedInput::Drag(ScreenPoint({-kX, 0.0f, z}), ScreenPoint({kX, 0.0f, z}), 0.4f,
                                    kFinger);
                // Longer than the 0.4 s drag: every drag uses the same finger, so one has to end
                // before the next begins.
                StepSeconds(0.45);
            }
            StepSeconds(0.5);
        }
    }

    /// Plays a few pushes, quits, lets 20 minutes pass and launches again.
    void LeaveFor20Minutes() {
        Boot();
        for (int i = 0; i < 3; ++i) {
            ScriptedInput::Tap(ButtonScreenPoint(), kFinger);
            StepSeconds(0.1);
        }
        StepSeconds(1.0);
        // The game is down before the clock jumps, so the 20 minutes pass between two runs and not
        // within one.
        Shutdown();
        Clock::Advance(std::chrono::minutes(20));
        Boot();
    }
    // Null means the window is closed, which the tests use both to see that an offer was made and
    // to wait for its claim to finish.
    static RankRewardUI* OfflineWindow() {
        GUIManager* gui = GUIManager::Active();
        if (!gui->IsOpen(GuiWindow::OfflineReward)) return nullptr;
        return gui->Window(GuiWindow::OfflineReward)->GetComponent<RankRewardUI>();
    }
    static Button* AdButton(const RankRewardUI& window) {
        std::vector<Button*> buttons;
        window.gameObject()->GetComponentsInChildren(buttons);
        for (Button* button : buttons) {
            if (button->gameObject()->name == RankRewardUI::kClaimWithAdPlacement) return button;
        }
        return nullptr;
    }
    /// Lands and sweeps the reward's coins; what they added to the balance.
    BigNumber LootTheReward(const BigNumber& before) {
        EXPECT_TRUE(StepUntil(CoinsLanded, 10.0));
        SweepTable();
        EXPECT_EQ(SpawnManager::Active()->CoinsOnTable(), 0);
        return Gold() - before;
    }

    // Raised by the handler on OnUpgradesWindowOpened.
    int windowsOpened = 0;
};

TEST_F(GameWindowsTest, TheUpgradesWindowBuysALevelForItsPrice) {
    Boot();
    GameEventsManager::Instance()->OnUpgradesWindowOpened.Subscribe(
        this, std::function<void()>([this] { ++windowsOpened; }));
    Currency().AddMoney(BigNumber(1e6), true);
    world->Step();

    const std::vector<UpgradeUI*> rows = OpenUpgrades();
    EXPECT_TRUE(GUIManager::Active()->UpgradesWindowOn());
    EXPECT_EQ(windowsOpened, 1);
    UpgradeUI* row = nullptr;
    for (UpgradeUI* candidate : rows) {
        // The upgrade currently offered for free is passed over, since this test is about paying
        // with gold.
        if (candidate->upgradeToDisplay->GetUpgradeStatus() == UpgradeStatus::Available &&
            UpgradeManager::Active()->FreeBuyUpgrade() != candidate->upgradeToDisplay) {
            row = candidate;
            break;
        }
    }
    ASSERT_NE(row, nullptr) << "no upgrade on sale";
    Upgrade& upgrade = *row->upgradeToDisplay;
    const int level = upgrade.level();
    // Level, price and gold are all read before the click, because buying changes the level and
    // the balance that the checks compare with.
    const BigNumber price = upgrade.GetCostWithButtonValue();
    const BigNumber gold = Gold();
    ASSERT_GE(gold, price);

    ASSERT_TRUE(row->buyUpgradeButton->Click()) << "the buy button is not enabled";
    EXPECT_EQ(upgrade.level(), level + 1);
    EXPECT_EQ(Gold(), gold - price);
}

TEST_F(GameWindowsTest, TheFreeUpgradeCostsAVideoAndNoGold) {
    Boot();
    Prefs::SetInt("UPGRADES_OB", 1);
    // Gold enough to pay, so a level charged for would show.
    Currency().AddMoney(BigNumber(1e6), true);
    UpgradeManager* upgrades = UpgradeManager::Active();
    // Rolls an offer now, before the window is opened, so the row to look for is known.
    upgrades->RollNextFreeUpgrade();
    Upgrade* offered = upgrades->FreeBuyUpgrade();
    ASSERT_NE(offered, nullptr) << "no free upgrade offered";
    StepSeconds(1.0);  // the rewarded video loads

    const std::vector<UpgradeUI*> rows = OpenUpgrades();
    UpgradeUI* row = RowOf(rows, offered);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->freeBuyButton->ActiveSelf()) << "the free button is hidden";
    const int level = offered->level();
    const BigNumber gold = Gold();

    ASSERT_TRUE(row->freeBuyButton->GetComponent<Button>()->Click());
    EXPECT_TRUE(AdsManager::WatchingAd);
    EXPECT_EQ(offered->level(), level) << "paid before the video ended";
    // Waits for any change of level, up to 20 seconds; the check after it then insists on exactly
    // one level.
    ASSERT_TRUE(StepUntil([&] { return offered->level() != level; }, 20.0))
        << "the video never paid";
    EXPECT_EQ(offered->level(), level + 1);
    EXPECT_EQ(Gold(), gold);
    EXPECT_FALSE(AdsManager::WatchingAd);
}

TEST_F(GameWindowsTest, TwentyMinutesAwayOffersTheOfflineRewardPlainOrMultiplied) {
    // Both claims run in one test, the second on the save the first left behind, so amounts are
    // compared with a balance read in the same round.
    for (const bool withAd : {false, true}) {
        SCOPED_TRACE(withAd ? "claimed with the ad" : "claimed plainly");
        LeaveFor20Minutes();
        RankRewardUI* window = OfflineWindow();
        ASSERT_NE(window, nullptr) << "no offline reward offered";
        const BigNumber reward = window->reward;
        ASSERT_GT(reward, BigNumber::Zero());
        const BigNumber before = Gold();

        BigNumber paid = reward;
        if (withAd) {
            // The ad pays the multiplier its label shows.
            const float multiplier = window->AdMultiplier();
            ASSERT_GT(multiplier, 1.0f);
            // A reward of 100 with a multiplier of 3 pays 300, and the label has to contain that
            // product as ToString() writes it.
            paid = reward * static_cast<double>(multiplier);
            EXPECT_NE(window->adClaimText->text.find(paid.ToString()), std::string::npos)
                << window->adClaimText->text;
            StepSeconds(1.0);  // the rewarded video loads
            ASSERT_TRUE(AdButton(*window)->Click());
            // The window closing is the sign that the video has ended and the claim went through.
            ASSERT_TRUE(StepUntil([] { return OfflineWindow() == nullptr; }, 20.0))
                << "the video never paid";
        } else {
            Button* claim = window->normalClaimButton->GetComponent<Button>();
            EXPECT_FALSE(window->normalClaimButton->ActiveSelf()) << "shown before its delay";
            // The extra 0.1 s carries the wait past the delay rather than right onto it.
            StepSeconds(window->normalClaimShowDelay + 0.1);
            ASSERT_TRUE(window->normalClaimButton->ActiveSelf());
            ASSERT_TRUE(claim->Click());
            EXPECT_EQ(OfflineWindow(), nullptr);
        }
        // Coin values are summed in floating point: equal up to rounding of the last digit.
        const BigNumber looted = LootTheReward(before);
        const BigNumber expected = InCoins(paid);
        // Compared as a ratio, so the tolerance is relative and holds for a reward of any size.
        EXPECT_NEAR((looted / expected).ToDouble(), 1.0, 1e-9) << looted << " vs " << expected;
        // The next run starts on the same folder: one more launch, one more time away.
        Shutdown();
    }
}

TEST_F(GameWindowsTest, TheOfflineOfferReadsTheStoredButtonLevel) {
    // The offer is made while the scene's first frames still run: the stored level must be in
    // by then, and so must the passive income that is worked out from it.
    Boot();
    Upgrade& button = UpgradeManager::Active()->buttonValue_upgrade;
    button.level() = 20;
    // Saved before the shutdown, as the next launch has to find level 20 in the stored data.
    button.Save();
    Shutdown();
    Clock::Advance(std::chrono::minutes(20));
    Boot();
    const UpgradeManager& upgrades = *UpgradeManager::Active();
    ASSERT_EQ(upgrades.buttonValue_upgrade.level(), 20);
    RankRewardUI* window = OfflineWindow();
    ASSERT_NE(window, nullptr) << "no offline reward offered";
    const BigNumber perSecond = upgrades.GetButtonValueRewardForLevel(20) *
                                static_cast<double>(OfflineManager::kButtonValueRatePerSecond);
    // 1200 is the 20 minutes in seconds. The tolerance of 1e-3 allows for about 1.2 seconds more
    // or less of time away.
    EXPECT_NEAR((window->reward / (perSecond * 1200.0)).ToDouble(), 1.0, 1e-3) << window->reward;
}

TEST_F(GameWindowsTest, TheShopShowsThePacksAtTheStoredButtonLevelFromTheStart) {
    Boot();
    Upgrade& button = UpgradeManager::Active()->buttonValue_upgrade;
    button.level() = 20;
    button.Save();
    Restart();
    StepSeconds(1.0);  // the purchase service is ready
    const ShopManager& shop = *ShopManager::Active();
    const BigNumber buttonValue = UpgradeManager::Active()->GetCurrentButtonValueReward();
    // With a single pack the loop below would check nothing, as it starts at index 1.
    ASSERT_GT(shop.coinPackItems.size(), 1u);
    for (size_t pack = 1; pack < shop.coinPackItems.size(); ++pack) {
        const Text* reward = shop.coinPackItems[pack]->rewardDisplay;
        ASSERT_NE(reward, nullptr);
        // The multiple is rounded down before it is applied: with a button value of 50, a multiple
        // of 2.7 gives 100, not 135.
        const BigNumber amount =
            buttonValue * std::floor(shop.chestButtonValueMultipleToReward[pack]);
        EXPECT_EQ(reward->text, "x " + amount.ToString("F1")) << "pack " << pack;
    }
}

}  // namespace
