/*
 * Holds the local and the scripted ad service to one contract, then tests what is particular to
 * each. A test subscribes to the service's events, initialises it, loads an ad, shows it, and
 * compares the notices with an expected list. Time moves only through Tick, so latency and ad
 * length are exact and no test waits. The contract tests reach the service through the
 * process-wide Services, while the later ones build their own and tick it directly.
 */
#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/services/local_ad_service.h"
#include "platform/services/services.h"
#include "scripted_dialogs.h"
#include "support/services/scripted_ad_service.h"

namespace {

// What should happen to an ad, independent of the service; each installer below turns it into the
// settings or scripted outcomes of its own service.
enum class Scenario { WatchedToTheEnd, ClosedEarly, NoFill };

// Writes down every notice of an ad service as a short word, in the order they arrive.
struct AdRecorder {
    std::vector<std::string> notices;
    int rewards = 0;

    // Subscribe before InitializeSdk, or the first notice is missed. The handlers keep this
    // object's address, so a recorder must not be copied or moved while the service can still send
    // notices.
    explicit AdRecorder(AdService& ads) {
        // Captured by copy in the handlers, since this local is gone once the constructor returns.
        auto add = [this](std::string word) { notices.push_back(std::move(word)); };
        ads.OnSdkInitialized.Subscribe(this, [add] { add("initialized"); });
        ads.OnRewardedAdLoaded.Subscribe(this, [add](const AdInfo&) { add("loaded"); });
        ads.OnRewardedAdLoadFailed.Subscribe(this, [add](const std::string&, const AdError& e) {
            add("load failed " + std::to_string(e.code));
        });
        ads.OnRewardedAdDisplayed.Subscribe(this, [add](const AdInfo&) { add("displayed"); });
        ads.OnRewardedAdDisplayFailed.Subscribe(this, [add](const AdInfo&, const AdError& e) {
            add("display failed " + std::to_string(e.code));
        });
        // Also counted apart from the words, so a test can ask for the number of rewards without
        // searching the list.
        ads.OnRewardedAdReceivedReward.Subscribe(this, [this, add](const AdInfo&, const AdReward&) {
            ++rewards;
            add("reward");
        });
        ads.OnRewardedAdHidden.Subscribe(this, [add](const AdInfo&) { add("hidden"); });
        // The placement is written down too, to show that the name given when showing the ad
        // reaches the revenue notice.
        ads.OnAdRevenuePaid.Subscribe(
            this, [add](const AdInfo& info) { add("impression " + info.placement); });
    }
};

// Runs the frame loop for `seconds` of real time at 60 frames a second.
void RunFor(double seconds) {
    // Adding 0.5 rounds to the nearest frame, so a product just under a whole number does not lose
    // one: 0.1 seconds is 6 frames.
    for (int frame = 0; frame < static_cast<int>(seconds * 60.0 + 0.5); ++frame) {
        Services::Tick(1.0 / 60.0);
    }
}

struct AdServiceCase {
    std::string name;
    // Puts a fresh service, set up for the scenario, into Services. It has to run after
    // Services::Reset, which would remove it again.
    std::function<void(Scenario)> install;
};
// GoogleTest calls this to show the parameter in its messages; otherwise it would print the raw
// bytes.
void PrintTo(const AdServiceCase& c, std::ostream* out) {
    *out << c.name;
}

class AdServiceContract : public testing::TestWithParam<AdServiceCase> {
protected:
    // Reset on both sides, so that neither a service left by another test nor the one installed
    // here leaks across.
    void SetUp() override { Services::Reset(); }
    void TearDown() override { Services::Reset(); }
};

const std::string kUnit = "04dba41ecccc3fc1";

}  // namespace

// The reward comes before the hidden notice, so a game that resumes on hidden already knows
// whether it was earned. An ad closed early still pays its impression but gives no reward. With no
// fill, the load fails first and showing then fails separately, because nothing is loaded.
TEST_P(AdServiceContract, RewardedVideoNoticesComeInOrderAndOnlyAFullWatchEarnsTheReward) {
    struct Expect {
        Scenario scenario;
        std::vector<std::string> notices;
    };
    const Expect expectations[] = {
        {Scenario::WatchedToTheEnd,
         {"initialized", "loaded", "displayed", "impression Free Spin", "reward", "hidden"}},
        {Scenario::ClosedEarly,
         {"initialized", "loaded", "displayed", "impression Free Spin", "hidden"}},
        {Scenario::NoFill, {"initialized", "load failed 204", "display failed -24"}},
    };
    for (const Expect& expect : expectations) {
        // SetUp runs once for the whole test, so each scenario needs its own reset.
        Services::Reset();
        GetParam().install(expect.scenario);
        AdService& ads = Services::Ads();
        AdRecorder recorder(ads);
        ads.InitializeSdk("key");
        RunFor(0.1);
        ads.LoadRewardedAd(kUnit);
        // Longer than the local service's 0.25 second latency; the 3 seconds after showing
        // likewise outlast its 1 second ad.
        RunFor(1.0);
        EXPECT_EQ(ads.IsRewardedAdReady(kUnit), expect.scenario != Scenario::NoFill);
        ads.ShowRewardedAd(kUnit, "Free Spin");
        // Asked before any further tick: the ad is spent by the call to show it, not when it
        // closes.
        EXPECT_FALSE(ads.IsRewardedAdReady(kUnit)) << "a shown ad is used up";
        RunFor(3.0);
        EXPECT_EQ(recorder.notices, expect.notices) << GetParam().name;
        EXPECT_EQ(recorder.rewards, expect.scenario == Scenario::WatchedToTheEnd ? 1 : 0);
    }
}

TEST_P(AdServiceContract, InterstitialsAreLoadedShownAndHidden) {
    GetParam().install(Scenario::WatchedToTheEnd);
    AdService& ads = Services::Ads();
    std::vector<std::string> notices;
    ads.OnInterstitialLoaded.Subscribe(this, [&](const AdInfo&) { notices.push_back("loaded"); });
    ads.OnInterstitialDisplayed.Subscribe(this,
                                          [&](const AdInfo&) { notices.push_back("displayed"); });
    ads.OnInterstitialHidden.Subscribe(
        this, [&](const AdInfo& info) { notices.push_back("hidden " + info.placement); });
    ads.InitializeSdk("key");
    RunFor(0.1);
    ads.LoadInterstitial("8dbc74254770f589");
    RunFor(1.0);
    ads.ShowInterstitial("8dbc74254770f589", "rewarded inter coin rain");
    RunFor(3.0);
    // The hidden notice carries the placement given to ShowInterstitial.
    EXPECT_EQ(notices,
              (std::vector<std::string>{"loaded", "displayed", "hidden rewarded inter coin rain"}));
    EXPECT_FALSE(ads.IsRewardedAdReady("8dbc74254770f589")) << "formats do not share ads";
}

INSTANTIATE_TEST_SUITE_P(
    Services, AdServiceContract,
    testing::Values(AdServiceCase{"local",
                                  [](Scenario scenario) {
                                      AdSettings settings;
                                      settings.loadLatencySeconds = 0.25;
                                      settings.rewardedSeconds = 1.0;
                                      settings.interstitialSeconds = 1.0;
                                      // A rate of 0 or 1 leaves nothing to chance: no load is
                                      // filled, or all are.
                                      settings.fillRate = scenario == Scenario::NoFill ? 0.0 : 1.0;
                                      auto dialogs = std::make_unique<ScriptedDialogs>();
                                      // Set before the dialogs are handed over, as the pointer is
                                      // empty after the move.
                                      dialogs->closeAdsEarly = scenario == Scenario::ClosedEarly;
                                      Services::SetDialogs(std::move(dialogs));
                                      Services::SetAds(std::make_unique<LocalAdService>(settings));
                                  }},
                    AdServiceCase{
                        "scripted",
                        [](Scenario scenario) {
                            auto ads = std::make_unique<ScriptedAdService>();
                            if (scenario == Scenario::NoFill) {
                                // Outcomes are used in order, one for each load. With both lists
                                // left empty the ad fills and is watched to the end.
                                ads->loadOutcomes = {ScriptedAdService::LoadOutcome::NoFill};
                            }
                            if (scenario == Scenario::ClosedEarly) {
                                ads->showOutcomes = {ScriptedAdService::ShowOutcome::CloseEarly};
                            }
                            Services::SetAds(std::move(ads));
                        }}),
    [](const testing::TestParamInfo<AdServiceCase>& info) { return info.param.name; });

// The settings are a member so that a test can change them before it builds its service from them.
class LocalAds : public testing::Test {
protected:
    void SetUp() override {
        Services::Reset();
        settings.loadLatencySeconds = 1.0;
        settings.rewardedSeconds = 2.0;
        settings.rewardedRevenue = 0.02;
        settings.networkName = "Test Network";
    }
    void TearDown() override { Services::Reset(); }

    AdSettings settings;
};

TEST_F(LocalAds, LoadsTakeTheLatencyAndFillTheConfiguredShareEvenly) {
    settings.fillRate = 0.5;
    LocalAdService ads(settings);
    AdRecorder recorder(ads);
    ads.LoadRewardedAd(kUnit);
    // Passes no time, but gives a notice that waits for the next tick the chance to arrive.
    ads.Tick(0.0);
    EXPECT_EQ(recorder.notices.back(), "load failed -5") << "no loads before initialisation";
    ads.InitializeSdk("key");
    ads.Tick(0.0);
    int filled = 0;
    for (int load = 0; load < 6; ++load) {
        ads.LoadRewardedAd(kUnit);
        // 0.9 seconds is still short of the 1 second latency; the next 0.1 completes it.
        ads.Tick(0.9);
        EXPECT_FALSE(ads.IsRewardedAdReady(kUnit));
        ads.Tick(0.1);
        if (ads.IsRewardedAdReady(kUnit)) {
            ++filled;
            // Uses up the filled ad, so the next round starts with none ready.
            ads.ShowRewardedAd(kUnit, "");
            ads.Tick(0.0);
            // The service is a local that Services does not know, so this moves the dialogs on,
            // well past the ad's 2 seconds, and the next ad can be shown.
            Services::Tick(5.0);
        }
    }
    // Half of six loads exactly, which independent random draws would not guarantee.
    EXPECT_EQ(filled, 3);
}

TEST_F(LocalAds, AHeadlessAdRunsItsLengthThenPaysWithTheImpressionData) {
    LocalAdService ads(settings);
    AdRecorder recorder(ads);
    std::vector<AdInfo> impressions;
    ads.OnAdRevenuePaid.Subscribe(this, [&](const AdInfo& info) { impressions.push_back(info); });
    ads.InitializeSdk("key");
    ads.Tick(0.0);
    ads.LoadRewardedAd(kUnit);
    ads.Tick(1.0);
    ads.ShowRewardedAd(kUnit, "Claim With Ad");
    // The second call comes while the first ad is open and must fail with -23 without disturbing
    // it.
    ads.ShowRewardedAd(kUnit, "Claim With Ad");
    // This service is not installed in Services, so the dialogs and the service are each given the
    // same time by hand.
    auto tick = [&](double seconds) {
        Services::Dialogs().Tick(seconds);
        ads.Tick(seconds);
    };
    tick(0.0);
    tick(1.5);
    EXPECT_EQ(recorder.rewards, 0);
    // 1.5 + 0.5 reaches the configured 2 seconds, and the reward is due in that same step.
    tick(0.5);
    EXPECT_EQ(recorder.rewards, 1);
    EXPECT_EQ(std::count(recorder.notices.begin(), recorder.notices.end(), "display failed -23"), 1)
        << "one ad at a time";
    ASSERT_EQ(impressions.size(), 1u);
    EXPECT_EQ(impressions[0].adUnitId, kUnit);
    EXPECT_EQ(impressions[0].networkName, "Test Network");
    EXPECT_EQ(impressions[0].placement, "Claim With Ad");
    EXPECT_DOUBLE_EQ(impressions[0].revenue, 0.02);
}

TEST_F(LocalAds, TheBannerIsDrawnByTheDialogsOnlyOnceCreated) {
    auto owned = std::make_unique<ScriptedDialogs>();
    // Taken before the move. It stays valid because only ownership passes to Services, but not
    // beyond the next change of dialogs.
    ScriptedDialogs& dialogs = *owned;
    Services::SetDialogs(std::move(owned));
    LocalAdService ads(settings);
    Log::SetMuted(true);
    LogCapture log;
    // Showing a banner that was never created logs an error naming its unit and asks nothing of
    // the dialogs, as the request list at the end confirms.
    ads.ShowBanner("f16947ccf25ec84d");
    EXPECT_TRUE(log.HasError("f16947ccf25ec84d"));
    Log::SetMuted(false);
    ads.CreateBanner("f16947ccf25ec84d", BannerPosition::BottomCenter, glm::vec4(1.0f));
    ads.ShowBanner("f16947ccf25ec84d");
    // Showing it again while it is visible must not send a second request.
    ads.ShowBanner("f16947ccf25ec84d");
    EXPECT_TRUE(ads.IsBannerShowing("f16947ccf25ec84d"));
    ads.HideBanner("f16947ccf25ec84d");
    EXPECT_FALSE(ads.IsBannerShowing("f16947ccf25ec84d"));
    EXPECT_EQ(dialogs.requests, (std::vector<std::string>{"banner shown", "banner hidden"}));
}

TEST(ScriptedAds, ALoadFailureOrADisplayFailureGivesNoReward) {
    ScriptedAdService ads;
    AdRecorder recorder(ads);
    // The first load fails, the second fills, and the one show then fails to display, giving the
    // expected list below in that order.
    ads.loadOutcomes = {ScriptedAdService::LoadOutcome::Fail, ScriptedAdService::LoadOutcome::Fill};
    ads.showOutcomes = {ScriptedAdService::ShowOutcome::FailDisplay};
    ads.InitializeSdk("key");
    ads.LoadRewardedAd(kUnit);
    ads.Tick(0.0);
    ads.LoadRewardedAd(kUnit);
    ads.Tick(0.0);
    ads.ShowRewardedAd(kUnit, "Free Gift");
    ads.Tick(0.0);
    // One tick more than needed, so that a late reward or hidden notice would spoil the exact
    // list.
    ads.Tick(0.0);
    EXPECT_EQ(recorder.notices, (std::vector<std::string>{"initialized", "load failed -1000",
                                                          "loaded", "display failed -1000"}));
    // The failed load is recorded as a request too.
    EXPECT_EQ(ads.loadRequests.size(), 2u);
    ASSERT_EQ(ads.showRequests.size(), 1u);
    EXPECT_EQ(ads.showRequests[0].placement, "Free Gift");
}
