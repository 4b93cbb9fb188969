// The 2x value timer: how ads stack up to the most, when the ad button takes another, the stored
// end time across a restart and a damaged store, and looted coins counting twice only while it
// runs.
#include "rewards/double_value_manager.h"

#include "core/lootable_currency.h"
#include "core/player_currency.h"
#include "core/ppfs.h"
#include "core/raycast_coin_pickup.h"
#include "core/spawn_manager.h"
#include "monetisation/ads_manager.h"
#include "platform/engine/clock.h"
#include "platform/engine/hook.h"
#include "platform/engine/object.h"
#include "platform/log/log.h"
#include "platform/services/services.h"
#include "platform/store/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "rewards/i_reward_ad_onboarding.h"
#include "support/core_scene.h"
#include "support/world_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

using namespace std::chrono;

namespace {

// Friday 25 December 2026, 12:00:00 UTC.
constexpr DateTime kNow{2026, 12, 25, 12, 0, 0};

// Stores a moment in UTC and not a duration, so the time left shrinks as the clock moves. A
// negative value stores an end that has already passed. The clock override has to be set before
// the call.
void StoreTimeLeft(seconds left) {
    PPFS::SetDateTime(DoubleValueManager::BOOST_END_TIME_KEY, Clock::UtcNow() + left);
}

/// A 2x value manager with its window's displays, started the way the scene starts it.
struct DoubleValueParts {
    DoubleValueManager* manager = nullptr;
    Text* timer = nullptr;
    Text* outTimer = nullptr;
    Button* adButton = nullptr;
    Image* timeProgress = nullptr;

    static DoubleValueParts Start() {
        DoubleValueParts parts;
        Object* object = Object::Create("Double Value");
        // Kept inactive while the fields are filled in, so that the manager does not wake with its
        // window and displays still null.
        object->SetActive(false);
        parts.manager = object->AddComponent<DoubleValueManager>();
        parts.manager->window = Object::Create("Window", object);
        // The chained assignment points the manager and the returned parts at the same object, so
        // a test reads exactly what the manager writes.
        parts.timer = parts.manager->timer = parts.manager->window->AddComponent<Text>();
        parts.outTimer = parts.manager->outTimer =
            Object::Create("Out", object)->AddComponent<Text>();
        parts.adButton = parts.manager->adButton =
            Object::Create("Ad", parts.manager->window)->AddComponent<Button>();
        parts.adButton->onClick.Subscribe(parts.manager, &DoubleValueManager::AdButton);
        parts.timeProgress = parts.manager->timeProgress =
            Object::Create("Fill", parts.manager->window)->AddComponent<Image>();
        // Waking reads the stored end time and fills the displays; tests look at them right after
        // Start without stepping a frame.
        object->SetActive(true);
        return parts;
    }
};

class DoubleValueTest : public WorldFixture {
protected:
    // The clock is pinned before a manager exists. It then moves by Clock::Advance and not by
    // stepping frames, which is why the timer texts can be compared exactly.
    DoubleValueTest() { Clock::SetOverride(kNow); }
    void TearDown() override {
        WorldFixture::TearDown();
        // The override is lifted after the world has gone, so objects being torn down still see
        // the test's time.
        Clock::SetOverride(std::nullopt);
        Services::Reset();
    }

    /// The game closes (the manager's object goes) and starts again.
    DoubleValueParts Restart(const DoubleValueParts& running) {
        // The old manager is gone before the new one starts, so the two never share the stored end
        // time. The pointers in `running` are dead afterwards; use the returned parts.
        Object::Destroy(running.manager->gameObject());
        Step();
        return DoubleValueParts::Start();
    }
};

TEST_F(DoubleValueTest, AdsStackTheirMinutesUpToTheMost) {
    struct Case {
        std::optional<seconds> left;  // nothing stored: a fresh install
        int ads;
        const char* timer;
    };
    // An ad adds ten minutes to the later of now and the stored end, and the total stops at forty:
    // 9:30 becomes 19:30, while 35 minutes would make 45 and is cut to 40.
    const Case cases[] = {
        {std::nullopt, 1, "10:00"},
        {seconds(-90), 1, "10:00"},  // ended a while ago: from now, not from the old end
        {minutes(9) + seconds(30), 1, "19:30"},
        {std::nullopt, 2, "20:00"},
        {minutes(30), 1, "40:00"},
        {minutes(35), 1, "40:00"},  // the reward never takes the stack past the most
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timer);
        if (c.left) StoreTimeLeft(*c.left);
        DoubleValueParts parts = DoubleValueParts::Start();
        for (int i = 0; i < c.ads; ++i)
            parts.manager->AddInterval();
        EXPECT_EQ(parts.timer->text, c.timer);
        EXPECT_EQ(parts.outTimer->text, c.timer);
        EXPECT_TRUE(parts.manager->HasDoubleValue());
        // No frame passes between the ad and this check, so the end time must be written by
        // AddInterval itself.
        EXPECT_EQ(PPFS::GetDateTime(DoubleValueManager::BOOST_END_TIME_KEY), parts.manager->endTime)
            << "stored at once";
        Object::Destroy(parts.manager->gameObject());
        // Clears the stored end time, so that the next case with nothing stored really begins as a
        // fresh install.
        Prefs::DeleteAll();
        Step();
    }
}

TEST_F(DoubleValueTest, TheAdButtonTakesAnotherAdOnlyWhileItFitsUnderTheMost) {
    struct Case {
        seconds left;
        bool interactable;
        float share;
    };
    // Another ad needs room for its full ten minutes: 31 + 10 is over 40 and bars the button, 30 +
    // 10 just fits. The bar shows the time left as a share of 40 minutes, so 30 gives 0.75, and an
    // end in the past gives 0 and not a negative share.
    const Case cases[] = {
        {minutes(31), false, 31.0f / 40.0f},
        {minutes(30), true, 0.75f},
        {seconds(-5), true, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left.count());
        // Each case overwrites the stored time, so nothing needs clearing between them.
        StoreTimeLeft(c.left);
        DoubleValueParts parts = DoubleValueParts::Start();
        EXPECT_EQ(parts.adButton->interactable, c.interactable);
        EXPECT_NEAR(parts.timeProgress->fillAmount, c.share, 1e-4f);
        Object::Destroy(parts.manager->gameObject());
        Step();
    }
}

TEST_F(DoubleValueTest, TheStoredEndTimeRunsOnWhileTheGameIsClosed) {
    StoreTimeLeft(minutes(12));
    DoubleValueParts parts = DoubleValueParts::Start();
    EXPECT_EQ(parts.timer->text, "12:00");
    // Five of the twelve minutes pass on the clock before the restart, which leaves 07:00.
    Clock::Advance(minutes(5));
    parts = Restart(parts);
    EXPECT_EQ(parts.timer->text, "07:00");
    EXPECT_TRUE(parts.manager->HasDoubleValue());

    // The countdown follows the clock, and once more when the time runs out.
    Clock::Advance(seconds(30));
    // These frames let the countdown refresh; the clock itself stays put, so the text is 7:00 less
    // the 30 s advanced.
    StepSeconds(1.1);
    EXPECT_EQ(parts.timer->text, "06:30");
    // From 06:30 this goes 30 s past the end, and the timer must stop at 00:00 instead of counting
    // below it.
    Clock::Advance(minutes(7));
    StepSeconds(1.1);
    EXPECT_FALSE(parts.manager->HasDoubleValue());
    EXPECT_EQ(parts.timer->text, "00:00");
    EXPECT_EQ(parts.outTimer->text, "") << "the play screen shows nothing once it ended";
    EXPECT_EQ(parts.timeProgress->fillAmount, 0.0f);
}

TEST_F(DoubleValueTest, AnEndTimeBeyondTheMostIsCutToTheMost) {
    StoreTimeLeft(hours(24 * 300));
    // The capture has to exist before the manager starts, because the cut and its error line
    // happen during Start.
    LogCapture log;
    DoubleValueParts parts = DoubleValueParts::Start();
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_EQ(parts.timer->text, "40:00");
    // The cut end is written back as well, so the store no longer holds the far date.
    EXPECT_EQ(PPFS::GetDateTime(DoubleValueManager::BOOST_END_TIME_KEY), kNow + minutes(40));
}

// Being a Behaviour lets it sit on an object, and the interface lets it be registered as the
// onboarding hook; it just counts the calls.
class OnboardingSpy : public Behaviour, public IRewardAdOnboarding {
public:
    int rewardAds = 0;
    void RewardAdsDone() override { ++rewardAds; }
};

TEST_F(DoubleValueTest, TheAdThroughItsButtonAddsTimeAndTellsTheOnboarding) {
    OnboardingSpy* onboarding = Object::Create("Onboarding")->AddComponent<OnboardingSpy>();
    Hook<IRewardAdOnboarding>::Register(onboarding);
    AdsManager::SetAdsRemoved(true);
    Object::Create("Ads")->AddComponent<AdsManager>();
    DoubleValueParts parts = DoubleValueParts::Start();
    // The ad button sits inside the window, so the window is opened before the click, as a player
    // would do it.
    parts.manager->ShowWindow();
    ASSERT_TRUE(parts.adButton->Click());
    EXPECT_EQ(parts.timer->text, "10:00") << "with ads removed the reward comes at once";
    EXPECT_EQ(onboarding->rewardAds, 1);
}

// Coins looted on the table, with the timer started in an earlier run of the game.
class DoubleValueLootTest : public CoreSceneFixture {
protected:
    // The clock is pinned before the scene is built, so the scene starts at the same moment the
    // timer tests count from.
    void SetUp() override {
        Clock::SetOverride(kNow);
        CoreSceneFixture::SetUp();
        Step();
    }
    void TearDown() override {
        CoreSceneFixture::TearDown();
        Clock::SetOverride(std::nullopt);
    }

    /// Drops one coin of `value`, lets it land and loots it; the balance it added.
    double LootOneCoin(double value) {
        // The coin must rest first, since it is looted by position. front() is the right coin
        // because each call loots the one it dropped, leaving the list empty for the next.
        const double before = scene.currency->TotalCoinRawValueBalance().ToDouble();
        scene.spawner->SpawnSpecificRawAmount(value);
        EXPECT_TRUE(StepUntilCoinsRest());
        const glm::vec3 at = scene.spawner->spawnedCoinData.front()->transform().Position();
        scene.pickup->TryLootAtPosition(at, 1.0f, false, false);
        return scene.currency->TotalCoinRawValueBalance().ToDouble() - before;
    }
};

TEST_F(DoubleValueLootTest, LootedCoinsCountTwiceOnlyWhileTheStoredTimerRuns) {
    // This manager is here just to store ten minutes and is then destroyed. Doubling needs a
    // manager in the scene: a stored end time alone leaves coins at face value.
    DoubleValueParts parts = DoubleValueParts::Start();
    parts.manager->AddInterval();
    Object::Destroy(parts.manager->gameObject());
    Step();
    EXPECT_EQ(LootOneCoin(1000.0), 1000.0) << "no timer in the scene: face value";

    DoubleValueParts::Start();
    EXPECT_EQ(LootOneCoin(1000.0), 2000.0) << "the next start reads the running timer";
    // One second past the ten minutes. The manager is still in the scene, so here it is the ended
    // time that stops the doubling.
    Clock::Advance(minutes(10) + seconds(1));
    EXPECT_EQ(LootOneCoin(1000.0), 1000.0) << "ended";
}

}  // namespace
