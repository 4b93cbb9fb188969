#include "rewards/daily_gift_ui.h"

#include "core/game_events_manager.h"
#include "platform/engine/clock.h"
#include "platform/engine/object.h"
#include "platform/store/prefs.h"
#include "rewards/daily_login_manager.h"
#include "support/world_fixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

constexpr DateTime kSunday31st{2027, 1, 31, 20, 0, 0};
constexpr DateTime kMonday1st{2027, 2, 1, 9, 0, 0};
constexpr DateTime kTuesday2nd{2027, 2, 2, 9, 0, 0};
constexpr DateTime kWednesday3rd{2027, 2, 3, 9, 0, 0};
constexpr DateTime kMonday25th{2027, 1, 25, 9, 0, 0};
constexpr DateTime kMonday8th{2027, 2, 8, 9, 0, 0};

class DailyLoginTest : public WorldFixture {
protected:
    void TearDown() override {
        WorldFixture::TearDown();
        Clock::SetOverride(std::nullopt);
    }

    /// A start of the game at `now`: the calendar after its first frame.
    DailyGiftUI* Start(DateTime now) {
        if (managers != nullptr) {
            Object::Destroy(managers);
            Step();
        }
        Clock::SetOverride(now);
        managers = Object::Create("Managers");
        managers->AddComponent<GameEventsManager>();
        DailyLoginManager* login = managers->AddComponent<DailyLoginManager>();
        // Two gifts a day, so that a day's stored draw is told from a new one.
        login->freeGiftRewards.assign(7, {{{"", {}, FreeGiftRewardKind::Coin, 50.0},
                                           {"", {}, FreeGiftRewardKind::Coin, 80.0}}});
        DailyGiftUI* calendar = managers->AddComponent<DailyGiftUI>();
        StepFrames(2);
        return calendar;
    }

    Object* managers = nullptr;
};

// Each start of a run: when it happens, whether the calendar opens, which day is next and
// whether it can be taken; then whether the player claims it.
struct Visit {
    DateTime now;
    bool due;
    int next;
    bool claimable;
    bool claim;
};

struct Story {
    const char* name;
    std::vector<Visit> visits;
};

TEST_F(DailyLoginTest, OneDayOfTheCalendarUnlocksPerDay) {
    const std::vector<Story> runs{
        {"first start, then the same day and the next",
         {{kMonday1st, true, 0, true, true},
          {kMonday1st, false, 1, false, false},
          {kTuesday2nd, true, 1, true, true}}},
        {"across the month's end",
         {{kSunday31st, true, 0, true, true}, {kMonday1st, true, 1, true, true}}},
        {"a skipped day loses nothing: the next claim is simply the next day",
         {{kMonday1st, true, 0, true, true}, {kWednesday3rd, true, 1, true, true}}},
        // The game's clock never goes back: set back by a week or to another weekday, it is
        // still the day of the last claim.
        {"the clock set back",
         {{kMonday1st, true, 0, true, true},
          {kMonday25th, false, 1, false, false},
          {kSunday31st, false, 1, false, false}}},
        {"a week away, back on the same weekday",
         {{kMonday1st, true, 0, true, true}, {kMonday8th, true, 1, true, true}}},
    };
    for (const Story& run : runs) {
        SCOPED_TRACE(run.name);
        Prefs::DeleteAll();
        int visit = 0;
        for (const Visit& v : run.visits) {
            SCOPED_TRACE(visit++);
            DailyGiftUI* calendar = Start(v.now);
            EXPECT_EQ(calendar->GiftDue(), v.due);
            EXPECT_EQ(calendar->idToBeClaimed, v.next);
            EXPECT_EQ(calendar->CanClaim(), v.claimable);
            if (!v.claim) continue;
            calendar->ClaimDay();
            EXPECT_EQ(Prefs::GetInt(DailyGiftUI::DAILY_ID_TO_BE_CLAIMED), v.next + 1);
            // Once a day: the next one stays locked until the next day.
            EXPECT_FALSE(calendar->CanClaim());
            calendar->ClaimDay();
            EXPECT_EQ(calendar->idToBeClaimed, v.next + 1);
        }
    }
}

TEST_F(DailyLoginTest, AClaimMarksItsDayAndKeepsItsGiftAcrossStarts) {
    DailyGiftUI* calendar = Start(kMonday1st);
    std::vector<BigNumber> gifts;
    for (const auto& day : calendar->buttons)
        gifts.push_back(day->reward->amountToSpawn);
    calendar->ClaimDay();
    EXPECT_TRUE(calendar->buttons[0]->claimedShown);
    EXPECT_EQ(calendar->buttons[0]->GetClaimedDay(), 1);
    EXPECT_TRUE(calendar->buttons[1]->lockedShown);

    calendar = Start(kTuesday2nd);
    for (size_t day = 0; day < gifts.size(); ++day)
        EXPECT_EQ(calendar->buttons[day]->reward->amountToSpawn, gifts[day]);
    EXPECT_FALSE(calendar->buttons[1]->lockedShown);
    EXPECT_TRUE(calendar->buttons[2]->lockedShown);
}

// After the seventh day the pointer wraps to the first, and a start on a later weekday clears the
// week; on the seventh day's own weekday it waits.
TEST_F(DailyLoginTest, AFullWeekStartsANewCalendarOnALaterWeekday) {
    DateTime day = kMonday1st;
    for (int i = 0; i < 7; ++i) {
        DailyGiftUI* calendar = Start(day);
        ASSERT_TRUE(calendar->CanClaim()) << i;
        calendar->ClaimDay();
        day += std::chrono::hours(24);
    }
    DailyGiftUI* calendar = Start(day - std::chrono::hours(24));
    EXPECT_EQ(calendar->idToBeClaimed, 0);
    EXPECT_FALSE(calendar->GiftDue());
    EXPECT_TRUE(calendar->buttons[0]->claimedShown);

    calendar = Start(day);
    EXPECT_TRUE(calendar->GiftDue());
    EXPECT_TRUE(calendar->CanClaim());
    for (const auto& button : calendar->buttons)
        EXPECT_FALSE(button->claimedShown);
    EXPECT_EQ(calendar->buttons[6]->GetClaimedDay(), -1);
}

}  // namespace
