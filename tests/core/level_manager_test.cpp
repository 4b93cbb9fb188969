/*
 * Drives a level manager that shows one of four game areas at a time, and watches what it tells
 * the rest of the game. The fixture builds the areas, the two buttons and an event hub, and
 * installs a scripted analytics service. The tests then call the Enable methods and look at the
 * active objects, the hub's announcements and the design events. The announcement comes at the end
 * of a frame, so the tests call Step before they count it.
 */
#include "core/level_manager.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/game_events_manager.h"
#include "core/i_rhythm_game.h"
#include "platform/engine/hook.h"
#include "platform/engine/object.h"
#include "platform/services/services.h"
#include "support/services/scripted_analytics_service.h"
#include "support/world_fixture.h"

namespace {

// A rhythm game that plays while told to.
class RhythmGame : public Behaviour, public IRhythmGame {
public:
    // Set by the test to block or allow area switches.
    bool playing = false;
    // Registering under the interface lets the level manager find the game without knowing this
    // class. Scenes that create no such object run without a rhythm game.
    void Awake() override { Hook<IRhythmGame>::Register(this); }
    bool IsPlaying() const override { return playing; }
};

class Announcements : public Behaviour {
public:
    int count = 0;
    void Count() { ++count; }
};

// The game scene's four areas and two buttons under a level manager, with the hub.
class LevelScene : public WorldFixture {
protected:
    void SetUp() override {
        auto scripted = std::make_unique<ScriptedAnalyticsService>();
        // The raw pointer is taken before ownership moves to Services, so the tests can still read
        // the recorded events.
        analytics = scripted.get();
        Services::SetAnalytics(std::move(scripted));
        // The press counters are static and outlive the scene, so a count left by one test would
        // show up in the next.
        LevelManager::pigButtonPresses = 0;
        LevelManager::flappyButtonPresses = 0;

        hub = Object::Create("Hub")->AddComponent<GameEventsManager>();
        announcements = hub->gameObject()->AddComponent<Announcements>();
        // Subscribed before the first Step, so that the announcement made on the first frame is
        // counted.
        hub->OnGameplaySceneChanged.Subscribe(announcements, &Announcements::Count);
        levels = Object::Create("Levels")->AddComponent<LevelManager>();
        levels->core = Object::Create("Core");
        levels->pig = Object::Create("Pig");
        levels->rhythm = Object::Create("Rhythm");
        levels->flappy = Object::Create("Flappy");
        levels->coreButton = Object::Create("CoreButton");
        levels->arcadeButton = Object::Create("ArcadeButton");
    }
    void TearDown() override {
        // The world goes first, so objects torn down with it still find the scripted service
        // installed.
        WorldFixture::TearDown();
        Services::Reset();
    }

    ScriptedAnalyticsService* analytics = nullptr;
    GameEventsManager* hub = nullptr;
    Announcements* announcements = nullptr;
    LevelManager* levels = nullptr;
};

TEST_F(LevelScene, TheTableIsShownFromTheFirstFrame) {
    Step();
    EXPECT_TRUE(levels->CoreActive());
    EXPECT_FALSE(levels->PigActive() || levels->RhythmActive() || levels->FlappyActive());
    EXPECT_EQ(announcements->count, 1);
    EXPECT_EQ(CoreAreaRoot(), &levels->core->transform());
}

TEST_F(LevelScene, EachSwitchShowsExactlyItsAreaAndItsButton) {
    struct Case {
        const char* name;
        // A pointer to the method to call and one to the field holding the area it should show, so
        // one loop can check all four switches.
        void (LevelManager::*enable)();
        Object* LevelManager::*area;
        bool coreButton;
        bool reported;  // ActiveLevel names the area
    };
    // The cases run in order on one scene, each starting from the area the last one left. Core
    // comes last, so it has to be a real switch back and not the state at start.
    const Case cases[] = {
        {"pig", &LevelManager::EnablePig, &LevelManager::pig, true, true},
        {"rhythm", &LevelManager::EnableRhythm, &LevelManager::rhythm, false, true},
        {"flappy", &LevelManager::EnableFlappy, &LevelManager::flappy, false, false},
        {"core", &LevelManager::EnableCore, &LevelManager::core, false, true},
    };
    Step();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (levels->*c.enable)();
        Object* shown = levels->*c.area;
        // Walks all four areas, so an old area left on fails as well as a new one left off.
        for (Object* area : {levels->core, levels->pig, levels->rhythm, levels->flappy})
            EXPECT_EQ(area->ActiveSelf(), area == shown) << area->name;
        EXPECT_EQ(levels->coreButton->ActiveSelf(), c.coreButton);
        EXPECT_EQ(levels->arcadeButton->ActiveSelf(), !c.coreButton);
        EXPECT_EQ(levels->ActiveLevel(), c.reported ? &shown->transform() : nullptr);
    }
}

TEST_F(LevelScene, WhileTheRhythmGamePlaysItsAreaStaysAndOnlyTheArcadeButtonShows) {
    RhythmGame* rhythm = Object::Create("Rhythm Game")->AddComponent<RhythmGame>();
    Step();
    levels->EnableRhythm();
    rhythm->playing = true;
    // Refused while the game plays: the rhythm area stays and the buttons keep the state that goes
    // with it.
    levels->EnablePig();
    EXPECT_TRUE(levels->RhythmActive());
    EXPECT_FALSE(levels->PigActive());
    EXPECT_TRUE(levels->arcadeButton->ActiveSelf());
    EXPECT_FALSE(levels->coreButton->ActiveSelf());
    levels->EnableFlappy();
    EXPECT_TRUE(levels->RhythmActive());

    // Once the game stops, switching works again.
    rhythm->playing = false;
    levels->EnableCore();
    EXPECT_TRUE(levels->CoreActive());
}

TEST_F(LevelScene, SwitchesWithinOneFrameAreAnnouncedOnceAtItsEnd) {
    Step();
    // Drops the first frame's announcement, so that what follows counts the two switches alone.
    announcements->count = 0;
    levels->EnablePig();
    levels->EnableCore();
    EXPECT_EQ(announcements->count, 0) << "announced at the end of the frame, not at once";
    Step();
    EXPECT_EQ(announcements->count, 1);
    // A second frame without a switch must not announce again.
    Step();
    EXPECT_EQ(announcements->count, 1);
    EXPECT_TRUE(levels->CoreActive());
}

TEST_F(LevelScene, EntryPressesAreReportedAndClearedWhenTheAppPausesOrQuits) {
    Step();
    levels->EnablePig();
    levels->EnablePig();
    levels->EnableFlappy();
    levels->EnableRhythm();
    levels->EnableCore();
    world.SetPaused(true);
    // The second press counts although the pig area is already showing, hence 2. The rhythm and
    // core switches add nothing to either count.
    EXPECT_EQ(analytics->LastDesignValue("tracker:pigButton"), 2.0);
    EXPECT_EQ(analytics->LastDesignValue("tracker:flappyButton"), 1.0);
    EXPECT_EQ(LevelManager::pigButtonPresses, 0);

    const size_t sent = analytics->designEvents.size();
    world.SetPaused(false);
    EXPECT_EQ(analytics->designEvents.size(), sent) << "coming back sends nothing";
    levels->EnableFlappy();
    world.Quit();
    // A count of 0 is sent too. Flappy reads 1 and not 2 because the pause had cleared the earlier
    // press.
    EXPECT_EQ(analytics->LastDesignValue("tracker:pigButton"), 0.0);
    EXPECT_EQ(analytics->LastDesignValue("tracker:flappyButton"), 1.0);
}

}  // namespace
