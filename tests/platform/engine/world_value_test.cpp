/*
 * Shows that static state wrapped in WorldValue and WorldEvent belongs to the running world and
 * not to the program. Both tests change such statics in a first world, end it, start a second and
 * expect the defaults again, with no listeners carried over. The first test uses local sample
 * statics, the second those of the game's own classes.
 */
#include "platform/engine/world_value.h"

#include "core/ab_testing_manager.h"
#include "core/device_recognizer.h"
#include "core/level_manager.h"
#include "core/player_currency.h"
#include "core/raycast_button_push.h"
#include "monetisation/ads_manager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// The members are static, so a leftover from one world would be visible in the next unless the
// wrappers tell worlds apart.
struct Flags {
    static inline WorldValue<bool> watching{false};
    static inline WorldValue<int> presses{3};
    static inline WorldValue<std::string> variant{"a"};
    static inline WorldEvent<int> onChanged;
};

TEST(WorldValue, EachWorldStartsFromTheDefaultsAndKeepsItsOwnValuesAndListeners) {
    int heard = 0;
    // The optional lets reset() end the first world at a chosen point, before the second is
    // constructed in the same scope.
    std::optional<World> first;
    first.emplace();
    Flags::watching = true;
    ++Flags::presses;
    Flags::presses += 10;
    Flags::variant = "b";
    Flags::onChanged.Subscribe(&heard, [&heard](int by) { heard += by; });
    Flags::onChanged.Raise(2);
    EXPECT_TRUE(Flags::watching);
    // 3 by default, 4 after the increment, 14 after adding 10.
    EXPECT_EQ(Flags::presses, 14);
    EXPECT_EQ(Flags::variant, "b");
    EXPECT_EQ(heard, 2);

    // The next world (a test, a restart of the game) starts clean: no reset by hand.
    first.reset();
    World second;
    EXPECT_FALSE(Flags::watching);
    EXPECT_EQ(Flags::presses, 3);
    EXPECT_EQ(Flags::variant, "a");
    EXPECT_EQ(Flags::onChanged.ListenerCount(), 0);
    // A surviving listener would add 5 and make this 7.
    Flags::onChanged.Raise(5);
    EXPECT_EQ(heard, 2) << "a listener of the last world heard this one";
}

TEST(WorldValue, TheGamesClassLevelStateStartsCleanInEachWorld) {
    std::optional<World> first;
    first.emplace();
    AdsManager::WatchingAd = true;
    RaycastButtonPush::PressingButton = true;
    ++LevelManager::pigButtonPresses;
    ABTestingManager::inter_rain = "1";
    DeviceRecognizer::deviceType = DeviceType::Tablet;
    int notices = 0;
    PlayerCurrency::OnPlayerGoldBalanceChanged.Subscribe(&notices, [&notices] { ++notices; });

    first.reset();
    World second;
    EXPECT_FALSE(AdsManager::WatchingAd);
    EXPECT_FALSE(RaycastButtonPush::PressingButton);
    EXPECT_EQ(LevelManager::pigButtonPresses, 0);
    EXPECT_EQ(ABTestingManager::inter_rain, "");
    EXPECT_EQ(DeviceRecognizer::deviceType, DeviceType::None);
    // The raise happens in the second world, while the listener was added in the first, so the
    // counter must not move.
    PlayerCurrency::OnPlayerGoldBalanceChanged.Raise();
    EXPECT_EQ(notices, 0);
}

}  // namespace
