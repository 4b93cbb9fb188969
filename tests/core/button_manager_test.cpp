// The push button: fingers during loading, levelling up on a push, the free level-up offer, the
// pusher companion's cadence and the menu buttons' animation set.
#include "core/button_manager.h"
#include "core/button_anim_manager.h"
#include "core/button_pusher.h"
#include "core/game_events_manager.h"
#include "core/loading_manager.h"
#include "core/raycast_button_push.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/input/scripted_input.h"
#include "progression/companion_data.h"
#include "progression/upgrade_manager.h"
#include "support/core_scene.h"
#include "support/world_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Runs the button in a full core scene and records the time of each push event, so tests can check
// both how many pushes came and how they were spaced.
class ButtonTest : public CoreSceneFixture {
protected:
    void SetUp() override {
        CoreSceneFixture::SetUp();
        Step();  // the button manager initialises on this frame
        initialized = Time::time();
        scene.events->OnButtonPressed.Subscribe(this,
                                                [this] { pushTimes.push_back(Time::time()); });
    }

    void TearDown() override {
        // The handler captures this fixture, so it is removed while the scene still exists and
        // before the fixture goes away.
        scene.events->OnButtonPressed.UnsubscribeAll(this);
        CoreSceneFixture::TearDown();
    }

    Upgrade& ButtonValue() { return scene.upgrades->buttonValue_upgrade; }

    /// Steps until `seconds` after the button manager initialised.
    void StepUntil(double seconds) {
        // Moves in whole frames, so it may stop up to one frame late. Tests therefore aim slightly
        // to either side of a deadline, such as 99.9 and 100.1.
        while (Time::time() < initialized + seconds)
            Step();
    }

    float initialized = 0.0f;
    std::vector<float> pushTimes;
};

TEST_F(ButtonTest, AFingerDuringLoadingNeitherPushesNorHolds) {
    LoadingManager* loading = Object::Create("Loading")->AddComponent<LoadingManager>();
    loading->loading = true;
    ScriptedInput::Press(0, ButtonScreenPoint());
    Step();
    EXPECT_FALSE(RaycastButtonPush::PressingButton);
    ScriptedInput::Release(0);
    // Two more frames after the release show that the ignored press was not stored and played
    // later.
    StepFrames(2);
    EXPECT_TRUE(pushTimes.empty());
    EXPECT_EQ(CoinsOnTable(), 0);

    loading->loading = false;
    ScriptedInput::Press(0, ButtonScreenPoint());
    Step();
    EXPECT_TRUE(RaycastButtonPush::PressingButton) << "the same finger pushes after loading";
    EXPECT_EQ(pushTimes.size(), 1u);
}

TEST_F(ButtonTest, APushLevelsTheReadyButtonUpUnlessAtTheMaximum) {
    const int maxLevel = ButtonValue().gradualUnlock.maxLevel;
    ASSERT_GT(maxLevel, 1);
    struct Case {
        int level;
        int expected;
    };
    // Below the maximum a push spends the ready state and adds a level, 4 to 5. At the maximum the
    // level stays, and so does the ready flag, since nothing has used it up.
    for (const Case& c : {Case{4, 5}, Case{maxLevel, maxLevel}}) {
        SCOPED_TRACE(c.level);
        ButtonValue().level() = c.level;
        ButtonValue().UpdateUpgradeStatus(true);
        scene.buttonPush->Push();
        EXPECT_EQ(ButtonValue().level(), c.expected);
        EXPECT_EQ(ButtonValue().ReadyToUpgrade, c.level == maxLevel);
    }
}

TEST_F(ButtonTest, TheFreeLevelUpWaitsForLevelTenAndIsNeverOfferedAtTheMaximum) {
    int changes = 0;
    scene.buttonManager->onButtonValueChanged.Subscribe(this, [&changes] { ++changes; });
    ButtonValue().level() = 5;
    StepUntil(89.9);
    EXPECT_FALSE(scene.buttonManager->FreeUpgrade);
    StepUntil(95.0);
    EXPECT_FALSE(scene.buttonManager->FreeUpgrade) << "below level 10 at 90 s";
    // Reaching level 10 between two looks changes nothing at once. The look at 90 s found level 5,
    // so the offer has to wait for the one at 100 s.
    ButtonValue().level() = 10;
    StepUntil(99.9);
    EXPECT_FALSE(scene.buttonManager->FreeUpgrade) << "the next look is at 100 s";
    StepUntil(100.1);
    EXPECT_TRUE(scene.buttonManager->FreeUpgrade);
    EXPECT_EQ(changes, 1);

    scene.buttonManager->FreeLevelUp();
    EXPECT_EQ(ButtonValue().level(), 11);
    EXPECT_FALSE(scene.buttonManager->FreeUpgrade);

    ButtonValue().level() = ButtonValue().gradualUnlock.maxLevel;
    // Cleared because the earlier offer was already counted. The long run to 400 s then covers
    // many chances for a wrong offer.
    changes = 0;
    StepUntil(400.0);
    EXPECT_FALSE(scene.buttonManager->FreeUpgrade);
    EXPECT_EQ(changes, 0);
    // The handler refers to the local counter, so it must be gone before the test returns and the
    // scene is torn down.
    scene.buttonManager->onButtonValueChanged.UnsubscribeAll(this);
}

TEST_F(ButtonTest, ThePusherPushesEveryOneOverSpeedOrOncePerAnimation) {
    struct Case {
        float speed;
        float animSpeed;
        float interval;
    };
    // A speed of 0.5 per second gives a push every 2 s. A speed of 50 would ask for one every 0.02
    // s, but the animation holds it to one every 0.5 s.
    for (const Case& c : {Case{0.5f, 4.0f, 2.0f}, Case{50.0f, 4.0f, 0.5f}}) {
        SCOPED_TRACE(c.speed);
        CompanionData data;
        // Equal ends of the range pin the speed to the case's value, which the assertion below
        // confirms.
        data.rewardEquation.valueRange = {c.speed, c.speed};
        ASSERT_FLOAT_EQ(data.CurrentSpeed_perSec(), c.speed);
        Object* hand = Object::Create("Pusher");
        ButtonPusher* pusher = hand->AddComponent<ButtonPusher>();
        pusher->data = &data;
        pusher->animSpeed = c.animSpeed;
        pushTimes.clear();
        StepSeconds(10.0);
        // The pusher points at the local data, so it is destroyed and a frame is stepped before
        // that data goes out of scope.
        Object::Destroy(hand);
        Step();
        // Also keeps the division below from a zero count of gaps.
        ASSERT_GE(pushTimes.size(), 4u);
        // The mean is over the gaps between pushes, one fewer than the pushes, so the wait before
        // the first one does not count.
        const float mean =
            (pushTimes.back() - pushTimes.front()) / static_cast<float>(pushTimes.size() - 1);
        EXPECT_NEAR(mean, c.interval, 0.06f);
    }
}

// A world torn down upgrade manager first: the button then leaves the freed upgrade alone (its
// unsubscribe read freed memory; the address sanitizer shows it).
TEST_F(ButtonTest, TheButtonOutlivingTheUpgradeManagerLeavesItsUpgradeAlone) {
    // Watches the upgrade's lifetime without extending it. Its expiry proves the upgrade is gone
    // before the button is destroyed, without which the test would show nothing.
    const std::weak_ptr<const void> upgradeAlive = ButtonValue().onReadyToUpgrade.Alive();
    Object::Destroy(scene.upgrades);
    Step();
    EXPECT_TRUE(upgradeAlive.expired());
    Object::Destroy(scene.buttonManager);
    Step();
}

class ButtonAnimManagerTest : public WorldFixture {};

TEST_F(ButtonAnimManagerTest, InitSelectsThePairOfTheKeyOrElseTheFirst) {
    ButtonAnimManager* sets = Object::Create("Anims")->AddComponent<ButtonAnimManager>();
    for (const char* name : {"wiggle", "bounce", "pulse"}) {
        sets->keyAnimPairs.push_back({name, std::make_shared<AnimatorController>(name)});
    }
    struct Case {
        const char* key;
        const char* expected;
    };
    // The order matters: spin comes after pulse was selected, so getting wiggle shows that an
    // unknown key goes back to the first pair added and does not keep the previous choice.
    for (const Case& c : {Case{"bounce", "bounce"}, Case{"pulse", "pulse"}, Case{"spin", "wiggle"},
                          Case{"", "wiggle"}}) {
        sets->Init(c.key);
        ASSERT_NE(sets->ActivePair(), nullptr);
        EXPECT_EQ(sets->ActivePair()->name, c.expected) << c.key;
    }
}

}  // namespace
