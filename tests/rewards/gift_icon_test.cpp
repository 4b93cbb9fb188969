// The icon before a gift's count in the login calendar and the free gifts: the gift's kind shows,
// not a gold coin for everything, and a gift drawn anew shows its own icon, not the last one's.
#include "rewards/gift_icon.h"

#include "../scenes/game_fixture.h"

#include "core/game_events_manager.h"
#include "goals/figurine.h"
#include "monetisation/free_gift_reward_data.h"
#include "monetisation/repeat_ads.h"
#include "platform/ui/sprite.h"
#include "platform/ui/sprite_atlas.h"
#include "platform/ui/text.h"
#include "rewards/free_gift_ui.h"

#include <string>

namespace {

// Tests the icon choice at two levels: GiftIcon asked directly for each kind of gift, and the free
// gift panel redrawn through the daily reset event. In both, a null sprite set is the right answer
// for plain gold, and elsewhere the name of sprite 0 is compared. Each test boots the game before
// it reads anything.
class GiftIconTest : public GameFixture {};

TEST_F(GiftIconTest, EachKindShowsItsOwnIconAndADesignersSpriteWins) {
    Boot();
    struct Case {
        FreeGiftRewardKind kind;
        std::string sprite;
        std::string shown;  // empty: the default set, the gold coin
    };
    // The last row gives a Coin a sprite name: the name must win over the kind, which alone yields
    // null as in the first row.
    const Case cases[] = {
        {FreeGiftRewardKind::Coin, "", ""},
        {FreeGiftRewardKind::Collectible, "", Figurine::SpriteName(0)},
        {FreeGiftRewardKind::SpecialChest, "", "icon_special_chest"},
        {FreeGiftRewardKind::Diamond, "", "icon_diamond"},
        {FreeGiftRewardKind::Coin, "icon_diamond", "icon_diamond"},
    };
    for (const Case& c : cases) {
        FreeGiftRewardData gift;
        gift.kind = c.kind;
        gift.spriteAsset = c.sprite;
        const SpriteSet* set = GiftIcon(gift);
        if (c.shown.empty()) {
            EXPECT_EQ(set, nullptr) << static_cast<int>(c.kind);
            continue;
        }
        ASSERT_NE(set, nullptr) << c.shown;
        ASSERT_NE(set->Get(0), nullptr) << c.shown;
        EXPECT_EQ(set->Get(0)->name, c.shown);
    }
}

TEST_F(GiftIconTest, AGoldGiftDrawnAfterADiamondShowsTheCoin) {
    Boot();
    RevealEveryFeature();
    FreeGiftUI* gifts = FreeGiftUI::Instance();
    RepeatAds* series = RepeatAds::Instance();
    ASSERT_NE(gifts, nullptr);
    ASSERT_NE(series, nullptr);
    gifts->Init(FreeGiftData::kFreeGifts);
    ASSERT_FALSE(gifts->buttons.empty());
    // One label is kept for both draws, so the second draw has to clear what the first one set.
    const Text* icon = gifts->buttons[0]->view.rewardText;
    ASSERT_NE(icon, nullptr);

    const auto drawEveryGiftAs = [&](FreeGiftRewardKind kind, const std::string& sprite) {
        FreeGiftRewardData gift;
        gift.kind = kind;
        gift.spriteAsset = sprite;
        // Each entry holds the same gift, so the result doesn't depend on which one button 0
        // draws.
        series->freeGiftRewards.assign(FreeGiftData::kFreeGifts, {{gift}});
        GameEventsManager::Instance()->OnDailyReset.Raise();
    };
    drawEveryGiftAs(FreeGiftRewardKind::Diamond, "icon_diamond");
    ASSERT_NE(icon->spriteSet, nullptr);
    EXPECT_EQ(icon->spriteSet->Get(0)->name, "icon_diamond");
    // Gold comes second on purpose: on a label that never held a diamond, the null check would
    // prove nothing.
    drawEveryGiftAs(FreeGiftRewardKind::Coin, "");
    EXPECT_EQ(icon->spriteSet, nullptr) << "the diamond still shows before a gold gift";
}

}  // namespace
