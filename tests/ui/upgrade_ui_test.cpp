// The upgrades panel: one cost row per gold-bought upgrade in the comparer's order, each drawn
// by its upgrade's state, buying with gold or for a rewarded video; and the push button's own
// row with its progress in presses.
#include "windows_scene.h"

#include "core/button_manager.h"
#include "core/raycast_button_push.h"
#include "platform/services/haptic_service.h"
#include "platform/services/services.h"
#include "platform/ui/image.h"
#include "support/services/scripted_ad_service.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// Opens the upgrades window in SetUp, with a frame before and after, so the rows exist when a test
// starts. Tests find a row with RowOf or ButtonValueRow, give gold or place a free offer, and buy
// through the row. The upgrades that level up are recorded in order in levelUps.
class UpgradesWindow : public WindowsScene {
protected:
    void SetUp() override {
        WindowsScene::SetUp();
        scene.events->OnUpgradeLevelUp.Subscribe(this,
                                                 [this](Upgrade* u) { levelUps.push_back(u); });
        Step();
        gui->ToggleUpgradesWindow();
        Step();
    }
    void TearDown() override {
        // The subscription writes to this fixture, so it is removed while the scene and its events
        // still exist, before the base class takes them down.
        scene.events->OnUpgradeLevelUp.UnsubscribeAll(this);
        WindowsScene::TearDown();
    }
    void Give(const BigNumber& gold) { scene.currency->AddMoney(gold, true); }
    /// Offers `upgrade` for free, as the manager's roll would.
    void Offer(Upgrade* upgrade) {
        Prefs::SetInt("UPGRADES_OB", 1);
        // The roll is random, so it is repeated until it lands on the wanted upgrade. The cap of
        // 200 keeps the loop from running forever, and the check below reports a roll that never
        // came.
        for (int roll = 0; roll < 200 && scene.upgrades->FreeBuyUpgrade() != upgrade; ++roll)
            scene.upgrades->RollNextFreeUpgrade();
        ASSERT_EQ(scene.upgrades->FreeBuyUpgrade(), upgrade);
    }

    std::vector<Upgrade*> levelUps;
};

TEST_F(UpgradesWindow, ThereIsOneRowPerUpgradeInComparerOrder) {
    std::vector<Upgrade*> expected = scene.upgrades->AllUpgrades();
    // A stable sort keeps upgrades that the comparer finds equal in the manager's order, which
    // gives one definite order to compare the rows with.
    std::stable_sort(expected.begin(), expected.end(), UpgradeComparer{});
    std::vector<Upgrade*> shown;
    for (UpgradeUI* row : Rows())
        shown.push_back(row->upgradeToDisplay);
    EXPECT_EQ(shown, expected);
    // Reopening builds nothing more.
    gui->ToggleUpgradesWindow();
    gui->ToggleUpgradesWindow();
    EXPECT_EQ(Rows().size(), expected.size());
}

TEST_F(UpgradesWindow, AnAffordableRowBuysALevelWithItsButton) {
    Upgrade* hammer = scene.upgrades->Hammer_upgrade();
    UpgradeUI* row = RowOf(hammer);
    // Taken before the purchase, because the same call returns the next level's price once the
    // level has gone up, as the last check here uses it.
    const BigNumber price = hammer->GetCostWithButtonValue();
    EXPECT_FALSE(row->buyUpgradeButton->interactable);
    Give(price * 1.5);
    // No frame is run after the gold is given, so the row has to react to the change of balance
    // itself.
    EXPECT_TRUE(row->buyUpgradeButton->interactable);
    const int pulses = haptics->Count(HapticType::LightImpact);

    ASSERT_TRUE(row->buyUpgradeButton->Click());
    EXPECT_EQ(hammer->level(), 1);
    EXPECT_EQ(Prefs::GetInt(hammer->titleEn() + "_UPGRADE_LEVEL"), 1);
    // Written as the same two steps the game takes, so that it is the same calculation and not a
    // shortened one such as price x 0.5.
    EXPECT_EQ(Gold(), price * 1.5 - price);
    EXPECT_EQ(levelUps, std::vector<Upgrade*>{hammer});
    EXPECT_EQ(haptics->Count(HapticType::LightImpact), pulses + 1);
    EXPECT_EQ(row->level->text, "Level 1/" + std::to_string(hammer->gradualUnlock.maxLevel));
    EXPECT_EQ(row->valueDisplay->text, "<sprite=0> " + hammer->GetCostWithButtonValue().ToString());
}

TEST_F(UpgradesWindow, BuyingWithoutEnoughGoldOnlyLogs) {
    Upgrade* hammer = scene.upgrades->Hammer_upgrade();
    Give(hammer->GetCostWithButtonValue() * 0.5);
    const BigNumber before = Gold();
    LogCapture log;
    Log::SetMuted(true);
    // Called directly, since the button isn't interactable with half the price and a click
    // wouldn't get this far. The method has to check the balance itself.
    RowOf(hammer)->BuyUpgrade();
    Log::SetMuted(false);
    EXPECT_TRUE(log.HasError("Upgrade pressed with not enough money!"));
    EXPECT_EQ(hammer->level(), 0);
    EXPECT_EQ(Gold(), before);
    EXPECT_TRUE(levelUps.empty());
}

TEST_F(UpgradesWindow, TheOfferedUpgradeIsBoughtWithoutGoldAfterItsVideo) {
    AdsRemoved();
    Upgrade* dynamite = scene.upgrades->Dynamite_upgrade();
    Offer(dynamite);
    for (UpgradeUI* row : Rows())
        EXPECT_EQ(row->freeBuyButton->ActiveSelf(), row->upgradeToDisplay == dynamite);

    ASSERT_TRUE(RowOf(dynamite)->freeBuyButton->GetComponent<Button>()->Click());
    EXPECT_EQ(dynamite->level(), 1);
    // No gold was given in this test, so a zero balance after the level-up shows that the level
    // cost nothing.
    EXPECT_TRUE(Gold().IsZero());
    EXPECT_EQ(levelUps, std::vector<Upgrade*>{dynamite});
    // The level-up rolled the offer again; the free button moved with it.
    for (UpgradeUI* row : Rows()) {
        EXPECT_EQ(row->freeBuyButton->ActiveSelf(),
                  row->upgradeToDisplay == scene.upgrades->FreeBuyUpgrade());
    }
}

TEST_F(UpgradesWindow, TheFreeLevelIsPaidByTheVideosRewardNoticeForItsPlacement) {
    auto service = std::make_unique<ScriptedAdService>();
    // Services owns the service after the next line; this pointer is only for reading its
    // requests.
    ScriptedAdService* ads = service.get();
    Services::SetAds(std::move(service));
    // Created after the scripted service is in place, and followed by a frame and four ticks, so
    // that both are running before the click.
    Object::Create("Ads")->AddComponent<AdsManager>();
    Step();
    for (int tick = 0; tick < 4; ++tick)
        Services::Tick(0.1);
    Upgrade* hammer = scene.upgrades->Hammer_upgrade();
    Offer(hammer);

    ASSERT_TRUE(RowOf(hammer)->freeBuyButton->GetComponent<Button>()->Click());
    ASSERT_FALSE(ads->showRequests.empty());
    EXPECT_EQ(ads->showRequests.back().placement, "Free Upgrade");
    // The click only asks for the video. The level comes during the ticks below, when the reward
    // notice arrives for this placement.
    EXPECT_EQ(hammer->level(), 0);
    for (int tick = 0; tick < 3; ++tick)
        Services::Tick(0.1);
    EXPECT_EQ(hammer->level(), 1);
    EXPECT_TRUE(Gold().IsZero());
}

TEST_F(UpgradesWindow, ARowShowsItsUpgradesStateAgainstTheWorld) {
    Upgrade* mole = scene.upgrades->Mole_upgrade();
    // Worlds are counted from 0 in the code and from 1 on screen, so index 2 is shown as World 3
    // in the texts below.
    ASSERT_EQ(mole->unlockedAtWorld, 2);
    UpgradeUI* row = RowOf(mole);
    const std::string max = std::to_string(mole->gradualUnlock.maxLevel);
    // An empty value stands for the price at that level.
    const struct {
        int world;
        int level;
        std::string value;
        float size;
        std::string levelLine;
    } cases[] = {
        {0, 0, "Unlocks at World 3", 25.0f, "Locked"},
        {1, 4, "Available in World 3+", 25.0f, "Level 4"},
        {2, 10, "MAX", 50.0f, "Level 10/" + max},
        {3, 10, "", 35.0f, "Level 10/" + max},
    };
    // Plenty of gold, so that a disabled button in the first three cases comes from the upgrade's
    // state and not from the price.
    Give(BigNumber(1.0, 30));
    for (const auto& c : cases) {
        worlds->lastLoadedWorldIndex = c.world;
        mole->level() = c.level;
        // World and level are set directly, which tells the row nothing, so it is asked to redraw.
        row->UpdateUI();
        const std::string value =
            c.value.empty() ? "<sprite=0> " + mole->GetCostWithButtonValue().ToString() : c.value;
        const std::string where = "world " + std::to_string(c.world);
        EXPECT_EQ(row->valueDisplay->text, value) << where;
        EXPECT_EQ(row->valueDisplay->fontSize, c.size) << where;
        EXPECT_EQ(row->level->text, c.levelLine) << where;
        EXPECT_EQ(row->buyUpgradeButton->interactable, c.world == 3) << where;
    }
}

TEST_F(UpgradesWindow, TheButtonRowMarksTheButtonReadyWhenThePressesReachTheCost) {
    UpgradeUI* row = ButtonValueRow();
    Upgrade* button = scene.upgrades->ButtonValueUpgrade();
    ASSERT_EQ(row->upgradeToDisplay, button);
    int readyNotices = 0;
    button->onReadyToUpgrade.Subscribe(this, [&readyNotices] { ++readyNotices; });
    // The button's cost is a number of presses and not of gold, so it can be used to count the
    // loop below.
    const int cost = static_cast<int>(button->CurrentCost().ToDouble());
    ASSERT_GT(cost, 2);

    for (int press = 1; press < cost; ++press)
        scene.buttonPush->Push();
    EXPECT_FALSE(button->ReadyToUpgrade);
    // One press short of the cost: at a cost of 10, nine presses fill 0.9 of the bar and the
    // button isn't ready yet.
    EXPECT_NEAR(row->progressFill->fillAmount, (cost - 1.0f) / cost, 1e-4f);
    scene.buttonPush->Push();
    EXPECT_TRUE(button->ReadyToUpgrade);
    EXPECT_EQ(row->progressFill->fillAmount, 1.0f);
    EXPECT_EQ(readyNotices, 1);
    EXPECT_EQ(row->level->fontSize, 67.5f);
    EXPECT_EQ(row->valueDisplay->text, scene.upgrades->GetCurrentPushValue().ToString());
    // The handler refers to a local counter, so it must be gone before the test returns.
    button->onReadyToUpgrade.UnsubscribeAll(this);
}

TEST_F(UpgradesWindow, TheButtonRowAtItsWorldCapShowsMaxAndClearsTheReadyFlag) {
    UpgradeUI* row = ButtonValueRow();
    Upgrade* button = scene.upgrades->ButtonValueUpgrade();
    button->level() = button->GetMaxLevelForWorld(0);
    // Set by hand although the level is at the cap, where there is nothing left to buy; the redraw
    // has to take the flag back.
    button->ReadyToUpgrade = true;
    row->UpdateUI();
    EXPECT_FALSE(button->ReadyToUpgrade);
    EXPECT_EQ(row->level->text, "MAX");
    EXPECT_EQ(row->level->fontSize, 49.5f);
    EXPECT_EQ(row->levelTitle->text, "LV. " + std::to_string(button->level()));
    EXPECT_EQ(row->progressFill->fillAmount, 1.0f);
}

TEST_F(UpgradesWindow, TheButtonRowsFreeLevelFollowsTheButtonsOffer) {
    AdsRemoved();
    UpgradeUI* row = ButtonValueRow();
    Upgrade* button = scene.upgrades->ButtonValueUpgrade();
    EXPECT_FALSE(row->freeBuyButton->ActiveSelf());
    scene.buttonManager->FreeUpgrade = true;
    // Setting the flag alone doesn't reach the row; the event makes it read the offer again.
    scene.buttonManager->onButtonValueChanged.Raise();
    ASSERT_TRUE(row->freeBuyButton->ActiveSelf());
    const int level = button->level();
    ASSERT_TRUE(row->freeBuyButton->GetComponent<Button>()->Click());
    // Compared with the level before the click, so the test doesn't depend on where the button
    // starts. With ads removed the level is there as soon as the click returns.
    EXPECT_EQ(button->level(), level + 1);
}

}  // namespace
