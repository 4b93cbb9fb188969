/*
 * Checks a daily row of three ad gifts: the first untaken one is open, taking it opens the next,
 * and the daily reset starts the row over. Begin puts the hub, the gift window and the ad series
 * on one object and steps a frame. The tests then give rewards directly, with no ad shown, and
 * read the row back as a string of letters. Destroying that object and beginning again stands for
 * a restart, with the prefs carrying the taken gifts and draws across.
 */
#include "rewards/free_gift_ui.h"

#include "core/game_events_manager.h"
#include "monetisation/repeat_ads.h"
#include "platform/engine/object.h"
#include "platform/store/prefs.h"
#include "support/world_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class FreeGiftTest : public WorldFixture {
protected:
    /// The window and the ad series after their first frame.
    FreeGiftUI* Begin() {
        Object* managers = Object::Create("Managers");
        hub = managers->AddComponent<GameEventsManager>();
        FreeGiftUI* gifts = managers->AddComponent<FreeGiftUI>();
        series = managers->AddComponent<RepeatAds>();
        // Filled in before the first step, so the gifts draw from these. Two amounts per gift mean
        // a new draw can differ from a stored one.
        series->freeGiftRewards.assign(3, {{{"", {}, FreeGiftRewardKind::Coin, 20.0},
                                            {"", {}, FreeGiftRewardKind::Coin, 40.0}}});
        Step();
        return gifts;
    }

    /// Each gift as a letter: A(vailable), L(ocked), T(aken).
    static std::string States(const FreeGiftUI& gifts) {
        std::string states;
        for (const auto& gift : gifts.buttons) {
            // A gift that is neither open nor marked as claimed counts as locked, and the check
            // below holds the lock display to that.
            states += gift->interactable ? 'A' : gift->claimedShown ? 'T' : 'L';
            EXPECT_EQ(gift->lockedShown, states.back() == 'L');
        }
        return states;
    }

    GameEventsManager* hub = nullptr;
    RepeatAds* series = nullptr;
};

TEST_F(FreeGiftTest, GiftsAreTakenInOrderAndStartOverEachDay) {
    FreeGiftUI* gifts = Begin();
    ASSERT_EQ(gifts->buttons.size(), 3u);
    EXPECT_EQ(States(*gifts), "ALL");
    // A locked gift cannot be asked for.
    gifts->buttons[2]->ShowAd();
    EXPECT_EQ(States(*gifts), "ALL");

    gifts->buttons[0]->ReceiveReward();
    EXPECT_EQ(States(*gifts), "TAL");
    gifts->buttons[1]->ReceiveReward();
    gifts->buttons[2]->ReceiveReward();
    EXPECT_EQ(States(*gifts), "TTT");
    EXPECT_EQ(gifts->GiftsTaken(), 3);
    EXPECT_EQ(series->adsWatched, 3);

    hub->OnDailyReset.Raise();
    EXPECT_EQ(States(*gifts), "ALL");
    EXPECT_EQ(gifts->GiftsTaken(), 0);
    // The reset draws new rewards at once, so a stored draw must exist for each gift before any is
    // taken.
    for (int g = 0; g < 3; ++g)
        EXPECT_TRUE(Prefs::HasKey(FreeGiftButton::FREE_GIFT_REWARD_ID_KEY(g))) << g;
}

TEST_F(FreeGiftTest, TakenGiftsAndTheirDrawsSurviveARestart) {
    FreeGiftUI* gifts = Begin();
    gifts->buttons[0]->ReceiveReward();
    // The second gift is open but not taken, so its draw must come back from the store and not be
    // made again.
    const BigNumber second = gifts->buttons[1]->reward->amountToSpawn;
    Object::Destroy(gifts->gameObject());
    Step();

    gifts = Begin();
    EXPECT_EQ(States(*gifts), "TAL");
    EXPECT_EQ(gifts->buttons[1]->reward->amountToSpawn, second);
}

}  // namespace
