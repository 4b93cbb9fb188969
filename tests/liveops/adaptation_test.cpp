// The feature reveal over eleven stand-in controls: each group comes up by its own event (some
// only once the onboarding lets them), the delayed groups a minute after their source, and every
// stored group is back at the next start, even when the session was cut short.
#include "support/world_fixture.h"

#include "core/game_events_manager.h"
#include "core/onboarding_steps.h"
#include "core/sessions.h"
#include "liveops/adaptation.h"
#include "platform/engine/object.h"
#include "platform/store/prefs.h"
#include "platform/ui/canvas_group.h"

#include <gtest/gtest.h>

#include <functional>
#include <string_view>
#include <vector>

namespace {

class AdaptationTest : public WorldFixture {
protected:
    void SetUp() override {
        hub = Object::Create("Hub")->AddComponent<GameEventsManager>();
        Start();
    }

    /// A new session's reveal over fresh controls.
    void Start() {
        Object* object = Object::Create("Adaptation");
        object->SetActive(false);
        reveal = object->AddComponent<Adaptation>();
        for (UIGroup& group : reveal->uiGroups)
            group.Add(Object::Create("Control"));
        object->SetActive(true);
        Step();
    }
    /// Ends the session (the reveal is destroyed with its scene) and starts session `session`.
    void Restart(int session = 1) {
        Object::Destroy(reveal->gameObject());
        Step();
        Prefs::SetInt(Sessions::SESSION_COUNT, session);
        Start();
    }
    /// The groups shown now.
    std::vector<int> Shown() const {
        std::vector<int> shown;
        for (int id = 0; id < Adaptation::kGroupCount; ++id) {
            if (reveal->IsShown(id)) shown.push_back(id);
        }
        return shown;
    }
    static void StepsDone(int count) {
        for (int step = 0; step < count; ++step)
            OnboardingSteps::SetStatus(OnboardingSteps::OB_ORDER[static_cast<size_t>(step)]);
    }

    GameEventsManager* hub = nullptr;
    Adaptation* reveal = nullptr;
};

TEST_F(AdaptationTest, ANewPlayerSeesNoGroupAndTheKeysHoldTheIds) {
    EXPECT_TRUE(Shown().empty());
    const CanvasGroup* part = reveal->uiGroups[Adaptation::UPGRADES].parts.front();
    EXPECT_EQ(part->alpha, 0.0f);
    EXPECT_FALSE(part->interactable);
    EXPECT_FALSE(part->blocksRaycasts) << "a hidden control would take the table's touches";
    EXPECT_EQ(Adaptation::StatusKey(Adaptation::UPGRADES), "ADAPTATION_STATUS_9");
}

TEST_F(AdaptationTest, EachGroupComesUpByItsEventOnceItsLessonMayBeginAndStays) {
    struct Case {
        const char* name;
        std::function<void(GameEventsManager&)> raise;
        int id;
        /// The onboarding steps that must be done before the group shows.
        int stepsBefore;
    };
    const Case cases[] = {
        {"store", [](GameEventsManager& h) { h.OnInterstitialThrown.Raise(); }, Adaptation::STORE,
         0},
        {"achievements", [](GameEventsManager& h) { h.OnAchievementCompleted.Raise(); },
         Adaptation::ACHIEVEMENTS, 0},
        {"collection", [](GameEventsManager& h) { h.OnCollectibleLooted.Raise(nullptr); },
         Adaptation::COLLECTION, 0},
        {"upgrades", [](GameEventsManager& h) { h.OnUpgradeAvailable.Raise(); },
         Adaptation::UPGRADES, 2},
        {"companions", [](GameEventsManager& h) { h.OnCompanionAvailable.Raise(); },
         Adaptation::COMPANIONS, 4},
        {"worlds", [](GameEventsManager& h) { h.OnWorldUnlocked.Raise(); }, Adaptation::WORLDS, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prefs::DeleteAll();
        Restart();
        // The step before the one that matters is not done yet.
        if (c.stepsBefore > 0) StepsDone(c.stepsBefore - 1);
        c.raise(*hub);
        Step();
        EXPECT_TRUE(Adaptation::GetStatus(c.id));
        if (c.stepsBefore > 0) {
            EXPECT_TRUE(Shown().empty());
            StepsDone(c.stepsBefore);
            Step();
        }
        EXPECT_EQ(Shown(), std::vector<int>{c.id});

        // The next session shows it from the start, whatever the onboarding.
        Prefs::DeleteKey(OnboardingSteps::OB_ORDER[0]);
        Restart();
        EXPECT_TRUE(reveal->IsShown(c.id));
    }
}

TEST_F(AdaptationTest, TheArcadeFollowsTheStoreAMinuteLaterOrAtTheNextStart) {
    hub->OnInterstitialThrown.Raise();
    StepSeconds(59.0);
    EXPECT_FALSE(reveal->IsShown(Adaptation::ARCADE));
    StepSeconds(1.5);
    EXPECT_TRUE(reveal->IsShown(Adaptation::ARCADE));
    EXPECT_TRUE(Adaptation::GetStatus(Adaptation::ARCADE));

    // Quit half a minute after the store came up: the arcade is there at the next start.
    Prefs::DeleteAll();
    Restart();
    hub->OnInterstitialThrown.Raise();
    StepSeconds(30.0);
    EXPECT_FALSE(reveal->IsShown(Adaptation::ARCADE));
    Restart();
    EXPECT_TRUE(reveal->IsShown(Adaptation::ARCADE));

    // A session that ended without its teardown (a crash) is made good at the next start.
    Prefs::DeleteAll();
    Adaptation::SetStatus(Adaptation::UPGRADES);
    Restart();
    EXPECT_TRUE(reveal->IsShown(Adaptation::BOOSTREWARDS));
    EXPECT_TRUE(reveal->IsShown(Adaptation::VALUEBOOST));
}

TEST_F(AdaptationTest, TheRepeatedAdsWaitForTheSecondSession) {
    StepSeconds(1.0);
    EXPECT_FALSE(reveal->IsShown(Adaptation::REPEATADS));
    EXPECT_FALSE(Adaptation::GetStatus(Adaptation::REPEATADS));

    Restart(2);
    EXPECT_TRUE(reveal->IsShown(Adaptation::REPEATADS));
    EXPECT_TRUE(Adaptation::GetStatus(Adaptation::REPEATADS));
}

TEST_F(AdaptationTest, AnUpgradeBeforeTheLootLessonShowsTheBoostsFirstAndTheUpgradesAfterIt) {
    StepsDone(1);
    hub->OnUpgradeAvailable.Raise();
    StepSeconds(30.0);
    EXPECT_TRUE(Adaptation::GetStatus(Adaptation::UPGRADES));
    EXPECT_TRUE(Shown().empty());
    StepSeconds(31.0);
    EXPECT_EQ(Shown(), (std::vector<int>{Adaptation::VALUEBOOST, Adaptation::BOOSTREWARDS}));

    StepsDone(2);
    Step();
    EXPECT_EQ(Shown(), (std::vector<int>{Adaptation::VALUEBOOST, Adaptation::BOOSTREWARDS,
                                         Adaptation::UPGRADES}));
}

}  // namespace
