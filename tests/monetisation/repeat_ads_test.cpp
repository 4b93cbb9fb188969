/*
 * Checks the daily count of a rewarded ad series and the drawing of gifts from its tiers. The
 * tests write the last login date, and where needed a stored count, then build a fresh series on a
 * fixed clock and run its first frame. They compare the series' own count, the stored count and
 * the shown text, which must agree, and draw gifts both from a filled tier and from places where
 * there is none.
 */
#include "monetisation/repeat_ads.h"

#include "core/game_events_manager.h"
#include "core/ppfs.h"
#include "platform/engine/clock.h"
#include "platform/engine/object.h"
#include "platform/log/log.h"
#include "platform/store/prefs.h"
#include "platform/ui/text.h"
#include "support/world_fixture.h"
#include "time/time_manager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <set>

namespace {

constexpr DateTime kToday{2024, 6, 14, 12, 0, 0};

class RepeatAdsTest : public WorldFixture {
protected:
    RepeatAdsTest() { Clock::SetOverride(kToday); }
    // The base teardown runs first, so whatever it does still sees kToday. Clearing the override
    // afterwards keeps the fixed time out of later tests in the same process.
    void TearDown() override {
        WorldFixture::TearDown();
        Clock::SetOverride(std::nullopt);
    }

    /// The series on its first frame, after a last logout at `lastLogout`.
    RepeatAds* Begin(DateTime lastLogout) {
        // The date has to be stored before the series exists, because its first frame decides from
        // it whether the saved count still holds.
        PPFS::SetDateTime(TimeManager::LAST_LOGIN_DATE, lastLogout);
        Object* managers = Object::Create("Managers");
        hub = managers->AddComponent<GameEventsManager>();
        RepeatAds* series = managers->AddComponent<RepeatAds>();
        series->freeGiftRewards.resize(3);
        series->progressDisplay = Object::Create("Progress")->AddComponent<Text>();
        Step();
        return series;
    }

    GameEventsManager* hub = nullptr;
};

// Today's count survives a restart on the same day; another day, or the daily reset, starts it
// over.
TEST_F(RepeatAdsTest, TheDailyCountKeepsWithinADayAndStartsOverOnTheNext) {
    struct Case {
        DateTime lastLogout;
        int counted;
    };
    // Three hours before noon is 09:00 on the same day, so the count of 2 stays. Twenty-four hours
    // before is noon on 13 June, so it drops to 0.
    for (const Case& c :
         {Case{kToday - std::chrono::hours(3), 2}, Case{kToday - std::chrono::hours(24), 0}}) {
        SCOPED_TRACE(c.lastLogout.ToString());
        Prefs::SetInt(RepeatAds::REPEAT_ADS_COUNTER, 2);
        RepeatAds* series = Begin(c.lastLogout);
        EXPECT_EQ(series->adsWatched, c.counted);
        EXPECT_EQ(Prefs::GetInt(RepeatAds::REPEAT_ADS_COUNTER), c.counted);
        EXPECT_EQ(series->progressDisplay->text, std::to_string(c.counted) + "/3");
        // The old series is destroyed and a frame run, so the next Begin does not work beside it.
        Object::Destroy(series->gameObject());
        Step();
    }

    // The last case left the stored count at 0, so one watched ad gives 1/3 and leaves 3 - 1 = 2.
    RepeatAds* series = Begin(kToday);
    series->AdWatched();
    EXPECT_EQ(series->AdsLeft(), 2);
    EXPECT_EQ(series->progressDisplay->text, "1/3");
    hub->OnDailyReset.Raise();
    EXPECT_EQ(series->AdsLeft(), 3);
    EXPECT_EQ(Prefs::GetInt(RepeatAds::REPEAT_ADS_COUNTER), 0);
}

TEST_F(RepeatAdsTest, GiftsAreDrawnFromTheirOwnTier) {
    RepeatAds* series = Begin(kToday);
    series->freeGiftRewards[1].rewards = {{"coin", {}, FreeGiftRewardKind::Coin, 50.0},
                                          {"chest", {}, FreeGiftRewardKind::SpecialChest, 2.0}};
    std::set<int> drawn;
    // Both ids must turn up. If the two gifts were drawn evenly, forty draws would miss one of
    // them about twice in a trillion runs.
    for (int i = 0; i < 40; ++i) {
        int id = -1;
        const FreeGiftRewardData* gift = series->GetNewReward(1, id);
        ASSERT_NE(gift, nullptr);
        EXPECT_EQ(gift, series->GetRewardById(1, id));
        drawn.insert(id);
    }
    EXPECT_EQ(drawn, (std::set<int>{0, 1}));

    Log::SetMuted(true);
    LogCapture log;
    // Starting from 7 shows that a failed draw overwrites the id with -1.
    int id = 7;
    EXPECT_EQ(series->GetNewReward(0, id), nullptr) << "an empty tier";
    EXPECT_EQ(id, -1);
    EXPECT_EQ(series->GetRewardById(1, 2), nullptr);
    EXPECT_EQ(series->GetNewReward(5, id), nullptr);
    Log::SetMuted(false);
    // One error for each failed call: the empty tier 0, id 2 just past the two gifts of tier 1,
    // and tier 5 beyond the three tiers.
    EXPECT_EQ(log.ErrorCount(), 3);
}

}  // namespace
