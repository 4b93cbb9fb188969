/*
 * Drives the ads manager against a scripted ad service and checks when rewards are paid, when ads
 * are loaded again and what is reported. A test queues load or show outcomes, starts the manager,
 * asks for an ad and steps frames, because the service delivers its notices as it is ticked once
 * per frame. Outcomes are used up in request order, so they must be queued before the request they
 * are meant for. Results are read from the reward callback's counter, the event hub's counters and
 * the requests the service recorded.
 */
#include "monetisation/ads_manager.h"

#include "monetisation_scene.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/time.h"
#include "platform/log/log.h"
#include "platform/store/prefs.h"
#include "platform/ui/button.h"
#include "time/time_manager.h"
#include "ui/gui_manager.h"
#include "ui/interstitial_ui_click.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Load = ScriptedAdService::LoadOutcome;
using Show = ScriptedAdService::ShowOutcome;

// Keeps two separate counts: `paid` rises when a reward callback runs, while the inherited
// `rewardAdsWatched` rises with the hub's notice. The tests compare them because an interstitial
// can pay without counting as a rewarded video.
class AdsManagerTest : public MonetisationScene {
protected:
    int RewardedLoads() const { return Count(Services::Settings().ads.rewardedAdUnit); }
    int InterstitialLoads() const { return Count(Services::Settings().ads.interstitialAdUnit); }
    // Counts requests, whether or not they were filled, so failed loads and retries are included.
    int Count(const std::string& unit) const {
        return static_cast<int>(
            std::count(ads->loadRequests.begin(), ads->loadRequests.end(), unit));
    }

    int paid = 0;
    // The callback captures the fixture, so it may only run while the test is alive.
    AdsManager::RewardFunc Pay() {
        return [this] { ++paid; };
    }
};

TEST_F(AdsManagerTest, StartsTheServiceAndLoadsOneAdOfEachKindWithTheBannerShowing) {
    LogCapture log;
    AdsManager* manager = StartAds();
    EXPECT_TRUE(manager->AdsInit);
    EXPECT_EQ(RewardedLoads(), 1);
    EXPECT_EQ(InterstitialLoads(), 1);
    EXPECT_TRUE(ads->IsBannerShowing(manager->bannerAdUnit));
    EXPECT_EQ(manager->rewardedAdUnit, "04dba41ecccc3fc1") << "from data/settings.json";

    // Muting does not hide the line from `log`: the error is still found below.
    Log::SetMuted(true);
    Object::Create("Second Ads")->AddComponent<AdsManager>();
    Log::SetMuted(false);
    EXPECT_TRUE(log.HasError("A second AdsManager has been found!"));
    EXPECT_EQ(AdsManager::Active(), manager);
}

// Ads removed: nothing is shown, every reward is paid at once, and the banner goes.
TEST_F(AdsManagerTest, WithAdsRemovedRewardsArePaidAtOnceAndNothingIsShown) {
    AdsManager* manager = StartAds();
    // Shows that the banner was up, so its absence after RemoveAds is really the removal's doing.
    ASSERT_TRUE(ads->IsBannerShowing(manager->bannerAdUnit));
    LogCapture log;
    AdsManager::RemoveAds();
    EXPECT_TRUE(log.HasInfo("Ads removed"));
    EXPECT_EQ(Prefs::GetInt(AdsManager::ADS_REMOVED), 1);
    EXPECT_FALSE(ads->IsBannerShowing(manager->bannerAdUnit));
    manager->ShowBaner();
    EXPECT_FALSE(ads->IsBannerShowing(manager->bannerAdUnit));

    // The rewards are checked before any frame is stepped, which proves they are paid inside the
    // call and not by a later notice.
    manager->ShowRewardVideo(Pay(), "Free Spin");
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(rewardAdsWatched, 1);
    manager->ShowInter(Pay(), "rewarded inter coin rain");
    EXPECT_EQ(paid, 2);
    manager->ShowInter(nullptr, "");
    StepFrames(3);
    EXPECT_TRUE(ads->showRequests.empty());
    EXPECT_FALSE(AdsManager::WatchingAd);
    EXPECT_EQ(manager->InterWatched, 0);
    EXPECT_EQ(rewardAdsWatched, 1) << "interstitial rewards are not rewarded videos";
}

TEST_F(AdsManagerTest, WithNoRewardedAdReadyNothingIsPaidAndAnotherAdIsAskedFor) {
    // In request order: the first rewarded load finds nothing, the interstitial fills, and the
    // rewarded load that ShowRewardVideo asks for finds nothing either.
    ads->loadOutcomes = {Load::NoFill, Load::Fill, Load::NoFill};
    AdsManager* manager = StartAds();
    const int loadsBefore = RewardedLoads();
    manager->ShowRewardVideo(Pay(), "Free Gift");
    EXPECT_FALSE(AdsManager::WatchingAd);
    // Read straight after the call with no frame between, so the extra load comes from the call
    // itself and not from the retry timer, whose first delay is half a second.
    EXPECT_EQ(RewardedLoads(), loadsBefore + 1);
    StepFrames(3);
    EXPECT_TRUE(ads->showRequests.empty());
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(rewardAdsWatched, 0);
    EXPECT_TRUE(analytics->adEvents.empty());
}

// Only the notice that the reward was earned pays; however the ad ends, the next one is loaded.
TEST_F(AdsManagerTest, ARewardedVideoPaysOnlyWhenWatchedToItsEnd) {
    struct Case {
        Show outcome;
        int paid;
    };
    for (const Case& c :
         {Case{Show::Complete, 1}, Case{Show::CloseEarly, 0}, Case{Show::FailDisplay, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        // The manager of the first case serves them all, since a second one would be refused with
        // an error.
        AdsManager* manager = AdsManager::Active() ? AdsManager::Active() : StartAds();
        paid = rewardAdsWatched = 0;
        ads->showOutcomes = {c.outcome};
        const int loadsBefore = RewardedLoads();
        manager->ShowRewardVideo(Pay(), "Free Chest");
        EXPECT_TRUE(AdsManager::WatchingAd);
        ASSERT_FALSE(ads->showRequests.empty());
        EXPECT_EQ(ads->showRequests.back().placement, "Free Chest");
        EXPECT_EQ(analytics->adEvents.back().placement, "Free Chest");
        EXPECT_EQ(analytics->adEvents.back().action, AdAction::Clicked);
        // Enough frames for the ad to end and its replacement to load, which the next case needs
        // in order to show anything.
        StepFrames(4);
        EXPECT_FALSE(AdsManager::WatchingAd);
        EXPECT_EQ(paid, c.paid);
        EXPECT_EQ(rewardAdsWatched, c.paid);
        EXPECT_EQ(RewardedLoads(), loadsBefore + 1);
    }
}

// The rewards call into the objects of the scene that asked for them: one whose scene was
// replaced while its ad played (a world travel during the video) is dropped, not called.
TEST_F(AdsManagerTest, ARewardWhoseSceneWasReplacedDuringItsAdIsNotCalled) {
    AdsManager* manager = StartAds();
    // A scene that builds nothing, so travelling there only removes the scene that asked for the
    // rewards.
    SceneManager::Register(7, "Elsewhere", [](int) {});
    // The pass without travel pays both rewards, 2 in all, which shows that the 0 of the second
    // pass comes from the scene change.
    for (const bool travel : {false, true}) {
        SCOPED_TRACE(travel);
        paid = 0;
        ads->showOutcomes = {Show::Complete, Show::Complete};
        manager->ShowRewardVideo(Pay(), "Free Upgrade");
        manager->ShowInter(Pay(), "rewarded inter coin rain");
        if (travel) SceneManager::LoadScene(7);
        StepFrames(4);
        EXPECT_EQ(paid, travel ? 0 : 2);
        // The flag must fall even when the reward is dropped, or the game would go on believing an
        // ad is playing.
        EXPECT_FALSE(AdsManager::WatchingAd);
    }
}

TEST_F(AdsManagerTest, RetryDelaysRiseTowardTheirCaps) {
    // The values follow 0.5 to the power of 1/attempt: attempt 2 gives 0.7071 and attempt 3 gives
    // 0.7937. Attempt 20 would give 0.966 but stays at the 0.917 of attempt 8.
    const std::vector<std::pair<int, float>> rewarded{
        {1, 0.5f}, {2, 0.7071f}, {3, 0.7937f}, {8, 0.917f}, {20, 0.917f}};
    for (const auto& [attempt, seconds] : rewarded)
        EXPECT_NEAR(AdsManager::RewardedRetryDelay(attempt), seconds, 1e-3f) << attempt;
    // Doubles with each attempt up to the sixth: 2, 4, 8 and so on to 64. Attempt 9 would be 512
    // without the cap.
    const std::vector<std::pair<int, float>> interstitial{{1, 2.0f},  {2, 4.0f},  {3, 8.0f},
                                                          {5, 32.0f}, {6, 64.0f}, {9, 64.0f}};
    for (const auto& [attempt, seconds] : interstitial)
        EXPECT_FLOAT_EQ(AdsManager::InterstitialRetryDelay(attempt), seconds) << attempt;
}

// Three rewarded loads fail in a row: each retry waits its delay after the failure's notice.
TEST_F(AdsManagerTest, FailedRewardedLoadsAreRetriedOnTheirDelays) {
    // Loads in order: rewarded, interstitial, then the rewarded retries.
    ads->loadOutcomes = {Load::Fail, Load::Fill, Load::Fail, Load::Fail, Load::Fill};
    AdsManager* manager = StartAds();
    // The first entry is the time after StartAds has stepped its frames, slightly later than the
    // real first request. That is why the first gap below gets the wider tolerance.
    std::vector<double> requestedAt{Time::timeAsDouble()};
    // The three delays add up to about 2 seconds, or 120 frames; 240 leaves room and still ends
    // the loop if a retry never comes.
    for (int frame = 0; frame < 240 && RewardedLoads() < 4; ++frame) {
        const int before = RewardedLoads();
        Step();
        if (RewardedLoads() > before) requestedAt.push_back(Time::timeAsDouble());
    }
    ASSERT_EQ(requestedAt.size(), 4u);
    const double frame = 1.0 / 60.0;
    // The failure arrives one frame after its request; the retry then waits its delay.
    EXPECT_NEAR(requestedAt[1] - requestedAt[0], 0.5, 2.5 * frame);
    EXPECT_NEAR(requestedAt[2] - requestedAt[1], 0.707 + frame, 1.5 * frame);
    EXPECT_NEAR(requestedAt[3] - requestedAt[2], 0.794 + frame, 1.5 * frame);
    // Lets the notice of the fourth load, a fill, arrive before the attempt count is read.
    StepFrames(2);
    EXPECT_EQ(manager->rewardRetryAttempt, 0) << "a fill starts the count again";
}

TEST_F(AdsManagerTest, ARewardedInterstitialPaysWhenItClosesEvenAfterAFailedDisplay) {
    AdsManager* manager = StartAds();
    // The first interstitial fails to display, and its reward stays pending. The second completes
    // and pays it, though it was asked for with no reward of its own.
    ads->showOutcomes = {Show::FailDisplay, Show::Complete};
    manager->ShowInter(Pay(), "rewarded inter coin rain");
    EXPECT_TRUE(AdsManager::WatchingAd);
    // Counts the attempt at once, before it is known whether the ad will display.
    EXPECT_EQ(manager->InterWatched, 1);
    EXPECT_EQ(interstitialsThrown, 1);
    EXPECT_EQ(analytics->adEvents.back().placement, "rewarded inter coin rain");
    StepFrames(3);
    EXPECT_FALSE(AdsManager::WatchingAd);
    EXPECT_EQ(paid, 0) << "still pending";
    manager->ShowInter(nullptr, "");
    EXPECT_EQ(manager->InterWatched, 2);
    StepFrames(3);
    EXPECT_EQ(paid, 1) << "paid when the next interstitial closed";
    EXPECT_EQ(analytics->adEvents.size(), 1u) << "a plain interstitial reports no click";
}

// The sixth counted click shows an interstitial; every interstitial attempt, shown or not,
// restarts the click count and the interstitial schedule.
TEST_F(AdsManagerTest, TheSixthCountedClickShowsAnInterstitial) {
    Log::SetMuted(true);
    GUIManager* gui = managers->AddComponent<GUIManager>();
    TimeManager* time = managers->AddComponent<TimeManager>();
    AdsManager* manager = StartAds();
    Log::SetMuted(false);
    // The click counter sits on the same object as the button, so clicking the button is what
    // feeds the count.
    Object* toggle = Object::Create("Maps Button");
    Button* button = toggle->AddComponent<Button>();
    toggle->AddComponent<InterstitialUIClick>();

    // An arbitrary value, set by hand so that the restart of the schedule can be seen.
    time->InterstitialTimer = 7.0f;
    for (int click = 1; click <= 5; ++click)
        button->Click();
    EXPECT_EQ(gui->InterstitialUiClicks(), 5);
    EXPECT_TRUE(ads->showRequests.empty());
    button->Click();
    EXPECT_EQ(gui->InterstitialUiClicks(), 0);
    ASSERT_EQ(ads->showRequests.size(), 1u);
    EXPECT_EQ(ads->showRequests[0].placement, "");
    EXPECT_EQ(manager->InterWatched, 1);
    EXPECT_FLOAT_EQ(time->InterstitialTimer, time->InterstitialEveryX());

    // No interstitial ready: nothing shows, but the count and the schedule start over.
    ads->loadOutcomes = {Load::NoFill};
    // The ad shown above ends within these frames and its replacement finds no fill, which leaves
    // no interstitial ready.
    StepFrames(4);
    // Brings the count to 1, so that the 0 below proves a restart.
    button->Click();
    time->InterstitialTimer = 7.0f;
    manager->ShowInter(nullptr, "");
    EXPECT_EQ(gui->InterstitialUiClicks(), 0);
    EXPECT_FLOAT_EQ(time->InterstitialTimer, time->InterstitialEveryX());
    // Still the one request from the sixth click: the second attempt never reached the service.
    EXPECT_EQ(ads->showRequests.size(), 1u);
    EXPECT_FALSE(AdsManager::WatchingAd);
}

}  // namespace
