// The chain of vaults: received gold counts toward the vault on the table while the player keeps
// it, a full vault shows its claim button, the claim puts up the next vault, stored progress
// resumes, and after the last vault coins fly to the balance again.
#include "goals/vault_manager.h"

#include <gtest/gtest.h>

#include "core/economy_scene.h"
#include "core/ppfs.h"
#include "platform/engine/transform.h"
#include "platform/store/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace {

// Each test builds a chain of two vaults, filled at 100 and 1000, feeds it through Earn and reads
// the result from the manager, the spawned panel and the stored keys.
class VaultTest : public EconomyScene {
protected:
    VaultManager* StartVaults() {
        VaultsData data;
        data.vaults = {{"first", BigNumber(100.0), BigNumber(50.0)},
                       {"second", BigNumber(1000.0), BigNumber(500.0)}};
        manager = VaultManager::Build(Object::Create("Vaults"), nullptr, {2.0f, 0.0f, 5.0f}, data);
        Step();
        return manager;
    }
    // Ask again after a claim: the claim puts up another vault, and a pointer taken before it
    // belongs to the old one.
    VaultUI* Shown() const {
        return manager->spawnedVault != nullptr ? manager->spawnedVault->GetComponent<VaultUI>()
                                                : nullptr;
    }
    /// Gold received as the looting credits it: into the balance, then announced.
    void Earn(double gold) {
        // Both halves are needed. The balance grows by AddMoney alone and the vault by the event
        // alone, which is why 30 and 40 leave 70 in each.
        currency->AddMoney(BigNumber(gold), true);
        hub->OnAmountReceived.Raise(BigNumber(gold));
    }
    double Gold() const { return currency->TotalCoinRawValueBalance().ToDouble(); }

    VaultManager* manager = nullptr;
};

TEST_F(VaultTest, ReceivedGoldFillsTheVaultWhileThePlayerKeepsIt) {
    StartVaults();
    ASSERT_TRUE(manager->HasVault());
    EXPECT_EQ(manager->CoinTargetPos(), glm::vec3(2.0f, 0.0f, 5.0f) + manager->coinTargetPosOffset);
    Earn(30.0);
    Earn(40.0);
    EXPECT_DOUBLE_EQ(Gold(), 70.0);
    EXPECT_DOUBLE_EQ(manager->currentVault->collectedAmount.ToDouble(), 70.0);
    EXPECT_DOUBLE_EQ(PPFS::GetAlphaN("COLLECTED_AMOUNT_VAULT_first").ToDouble(), 70.0);
    VaultUI* ui = Shown();
    EXPECT_EQ(ui->progressDisplay->text, "<sprite=0> 70 / 100");
    EXPECT_TRUE(ui->isOpen) << "the lid opens as gold comes in";
    EXPECT_FALSE(ui->claimButton->gameObject()->ActiveSelf());
    StepSeconds(1.6);
    EXPECT_FALSE(ui->isOpen) << "and closes after the last gold";
}

TEST_F(VaultTest, AFullVaultIsClaimedOnceAndTheNextVaultGoesUpThenCoinsGoToTheBalance) {
    StartVaults();
    Earn(150.0);
    VaultUI* ui = Shown();
    EXPECT_TRUE(manager->currentVault->Completed);
    EXPECT_TRUE(ui->claimButton->gameObject()->ActiveSelf());
    // The display stops at the vault's size, while collectedAmount keeps the whole 150 that came
    // in.
    EXPECT_EQ(ui->progressDisplay->text, "<sprite=0> 100 / 100");
    Earn(500.0);
    EXPECT_DOUBLE_EQ(manager->currentVault->collectedAmount.ToDouble(), 150.0)
        << "a full vault takes no more gold";

    // The payout notice is called directly, in place of a click on the claim button. The repeat
    // must not claim the second vault, which is already current by then.
    ui->OnRewardClaimedCallback();
    ui->OnRewardClaimedCallback();  // a second payout notice changes nothing
    EXPECT_TRUE(Prefs::HasKey("CLAIMED_STAUTS_VAULT_first"));
    ASSERT_TRUE(manager->HasVault());
    EXPECT_EQ(manager->currentVault->name, "second");
    // The new panel gets a frame before its data is read.
    Step();
    EXPECT_TRUE(manager->spawnedVault->GetComponent<VaultUI>()->data->name == "second");

    Earn(1000.0);
    Shown()->OnRewardClaimedCallback();
    EXPECT_FALSE(manager->HasVault()) << "after the last vault coins fly to the balance";
    // currentVault stays on the last vault after its claim and is not null, so HasVault is the one
    // to ask whether gold still has somewhere to go.
    EXPECT_EQ(manager->currentVault->name, "second");
    // The claimed vault ignores this gold: its amount stays at 1000 and does not become 1010.
    Earn(10.0);
    EXPECT_DOUBLE_EQ(manager->currentVault->collectedAmount.ToDouble(), 1000.0);
}

TEST_F(VaultTest, StoredProgressPutsUpTheFirstVaultNotClaimed) {
    PPFS::SetAlphaN("COLLECTED_AMOUNT_VAULT_first", BigNumber(100.0));
    Prefs::SetInt("CLAIMED_STAUTS_VAULT_first", 1);
    // 1200 of 1000 without a claimed key is a full vault left unclaimed. Unlike a full task it is
    // not completed at the start: it waits with its button, and the display is held at 1K / 1K.
    PPFS::SetAlphaN("COLLECTED_AMOUNT_VAULT_second", BigNumber(1200.0));
    StartVaults();
    ASSERT_TRUE(manager->HasVault());
    EXPECT_EQ(manager->currentVault->name, "second");
    VaultUI* ui = Shown();
    EXPECT_TRUE(ui->claimButton->gameObject()->ActiveSelf()) << "full and waiting to be claimed";
    EXPECT_EQ(ui->progressDisplay->text, "<sprite=0> 1K / 1K");
}

}  // namespace
