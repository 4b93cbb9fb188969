// The feature reveal in the real game: a new player's controls are hidden and locked, come up in
// their order while the bot plays (which touches none of them before), and are all back at the
// next launch.
#include "game_fixture.h"

#include "core/onboarding_steps.h"
#include "liveops/adaptation.h"
#include "platform/engine/object.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "scenes/autoplay_bot.h"
#include "scenes/bot_reveal.h"
#include "scenes/hud.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

/// Whether a touch on the middle of the control `name` lands on the interface.
bool CatchesTheTouch(const char* name) {
    return Input::IsPointerOverUi(RectTransform::Of(Object::Find(name))->ScreenRect().Center());
}

bool Clickable(const char* name) {
    const Object* object = Object::Find(name);
    const Button* button = object != nullptr ? object->GetComponent<Button>() : nullptr;
    return button != nullptr && button->IsInteractable();
}

TEST_F(GameFixture, ANewPlayersFeaturesComeUpInTheirOrderAndStayForTheNextLaunch) {
    Boot();
    EXPECT_FALSE(Clickable(Hud::kUpgradesButton));
    EXPECT_FALSE(Clickable(Hud::kStoreButton));
    EXPECT_FALSE(Clickable("Arcade Button"));
    EXPECT_FALSE(CatchesTheTouch(Hud::kUpgradesButton)) << "a hidden control eats the touch";
    AutoplayBot& bot = AutoplayBot::Attach(*world);

    // Game seconds at which each group came up (-1: not yet) and its status was stored.
    std::array<double, Adaptation::kGroupCount> shownAt;
    std::array<double, Adaptation::kGroupCount> storedAt;
    shownAt.fill(-1.0);
    storedAt.fill(-1.0);
    std::vector<std::string> order;
    const Adaptation* reveal = Adaptation::Instance();
    ASSERT_NE(reveal, nullptr);
    for (int frame = 0; frame < 240 * 60; ++frame) {
        world->Step();
        const double now = Time::timeAsDouble();
        for (int id = 0; id < Adaptation::kGroupCount; ++id) {
            const auto i = static_cast<size_t>(id);
            if (storedAt[i] < 0.0 && Adaptation::GetStatus(id)) storedAt[i] = now;
            if (shownAt[i] < 0.0 && reveal->IsShown(id)) {
                shownAt[i] = now;
                order.emplace_back(Adaptation::GroupName(id));
            }
        }
        // Nothing of a hidden group is used, and no lesson's group shows before its lesson.
        if (!reveal->IsShown(Adaptation::UPGRADES)) {
            ASSERT_EQ(bot.UpgradesBought(), 0);
        } else {
            ASSERT_TRUE(OnboardingSteps::IsReady(OnboardingSteps::UPGRADES_OB()));
        }
        if (!reveal->IsShown(Adaptation::COMPANIONS)) {
            ASSERT_EQ(bot.CompanionLevelsBought(), 0);
        }
        if (reveal->IsShown(Adaptation::WORLDS)) {
            ASSERT_TRUE(OnboardingSteps::IsReady(OnboardingSteps::WORLD_OB()));
        }
    }
    const auto at = [](const std::array<double, Adaptation::kGroupCount>& times, int id) {
        return times[static_cast<size_t>(id)];
    };
    // The first upgrade within reach comes early; the boosts follow it a minute later.
    ASSERT_GE(at(storedAt, Adaptation::UPGRADES), 0.0);
    for (int id : {Adaptation::BOOSTREWARDS, Adaptation::VALUEBOOST}) {
        ASSERT_GE(at(shownAt, id), 0.0) << Adaptation::GroupName(id);
        EXPECT_NEAR(at(shownAt, id) - at(storedAt, Adaptation::UPGRADES), 60.0, 0.5);
    }
    // The first session never shows the repeated ads; the arcade only a minute after the store.
    EXPECT_LT(at(shownAt, Adaptation::REPEATADS), 0.0);
    if (at(shownAt, Adaptation::ARCADE) >= 0.0) {
        EXPECT_NEAR(at(shownAt, Adaptation::ARCADE) - at(shownAt, Adaptation::STORE), 60.0, 0.5);
    }
    nlohmann::json summary;
    BotReveal::WriteSummary(summary);
    EXPECT_EQ(summary["features_revealed"], order);

    // The next launch shows every stored group, and the repeated ads join them.
    Restart();
    StepSeconds(0.5);
    reveal = Adaptation::Instance();
    for (int id = 0; id < Adaptation::kGroupCount; ++id) {
        EXPECT_EQ(reveal->IsShown(id), Adaptation::GetStatus(id)) << Adaptation::GroupName(id);
    }
    EXPECT_TRUE(reveal->IsShown(Adaptation::REPEATADS));
    EXPECT_TRUE(Clickable(Hud::kUpgradesButton));
    EXPECT_TRUE(CatchesTheTouch(Hud::kUpgradesButton));
}

TEST_F(GameFixture, APlayerWhoQuitsHalfAMinuteAfterTheFirstInterstitialFindsTheArcade) {
    Boot();
    GameEventsManager::Instance()->OnInterstitialThrown.Raise();
    StepSeconds(30.0);
    EXPECT_TRUE(Clickable(Hud::kStoreButton));
    EXPECT_FALSE(Clickable("Arcade Button"));
    Restart();
    EXPECT_TRUE(Clickable("Arcade Button"));
    EXPECT_TRUE(Clickable(Hud::kStoreButton));
}

}  // namespace
