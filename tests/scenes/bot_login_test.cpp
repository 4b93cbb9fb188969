// The daily gifts in the real game, headless: the calendar opens from the second session on when
// a gift is due, once a day; tomorrow's gift is offered after the clock moves a day. The bot
// takes the login gift and the free gifts, and the summary counts them.
#include "game_fixture.h"

#include "platform/engine/clock.h"
#include "platform/engine/object.h"
#include "platform/ui/button.h"
#include "rewards/daily_gift_ui.h"
#include "rewards/daily_gifts_screen.h"
#include "rewards/free_gift_ui.h"
#include "scenes/autoplay_bot.h"
#include "scenes/bot_login.h"
#include "ui/gui_manager.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

class DailyGiftsInGame : public GameFixture {
protected:
    void TearDown() override {
        GameFixture::TearDown();
        Clock::SetOverride(std::nullopt);
    }

    /// Restarts the game and gives the calendar its first frames.
    bool CalendarShownAfterRestart() {
        Restart();
        StepSeconds(0.2);
        return Singleton<GUIManager>::Get()->IsOpen(GuiWindow::DailyLogin);
    }
};

TEST_F(DailyGiftsInGame, TomorrowsGiftIsOfferedAfterTheClockMovesADay) {
    Clock::SetOverride(DateTime{2027, 3, 10, 12, 0, 0});
    Boot();
    StepSeconds(0.2);
    // The very first session keeps the calendar shut.
    EXPECT_FALSE(Singleton<GUIManager>::Get()->IsOpen(GuiWindow::DailyLogin));

    ASSERT_TRUE(CalendarShownAfterRestart());
    Object* claim = Object::Find(DailyGiftsScreen::kClaimButton);
    ASSERT_NE(claim, nullptr);
    ASSERT_TRUE(claim->GetComponent<Button>()->Click());
    EXPECT_FALSE(Singleton<GUIManager>::Get()->IsOpen(GuiWindow::DailyLogin));
    EXPECT_EQ(DailyGiftUI::Instance()->idToBeClaimed, 1);

    EXPECT_FALSE(CalendarShownAfterRestart());

    Clock::Advance(std::chrono::hours(24));
    ASSERT_TRUE(CalendarShownAfterRestart());
    EXPECT_EQ(DailyGiftUI::Instance()->idToBeClaimed, 1);
    EXPECT_TRUE(DailyGiftUI::Instance()->CanClaim());
}

TEST_F(DailyGiftsInGame, TheBotTakesTheLoginGiftAndTheFreeGifts) {
    Boot();
    Restart();
    AutoplayBot::Attach(*world);
    StepSeconds(BotLogin::kGiftSettleSeconds + 60.0);
    nlohmann::json summary;
    BotLogin::WriteSummary(summary);
    EXPECT_EQ(summary["login_days_claimed"], 1);
    // The gifts' videos share the ads with the bot's other rewards: at least one was taken, in
    // order, and every one counted.
    const FreeGiftUI* gifts = FreeGiftUI::Instance();
    ASSERT_NE(gifts, nullptr);
    EXPECT_GE(gifts->GiftsTaken(), 1);
    EXPECT_TRUE(gifts->buttons[0]->GetClaimStatus());
    EXPECT_EQ(summary["free_gifts_claimed"], gifts->GiftsTaken());
}

}  // namespace
