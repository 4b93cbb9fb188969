/*
 * Checks local reminders from scheduling to cancellation with a scripted notification service, a
 * fixed clock and changing time zones. The boot scene creates the manager, which survives into a
 * game scene holding the offline and mission managers. Pausing or quitting the world stands for
 * leaving the game, and running Init on a new manager for the next start. Identifiers stored in
 * Prefs link a pending reminder to its later replacement or cancellation, so the tests compare
 * them with what the service holds.
 */
#include "liveops/game_notification_manager.h"
#include "liveops/notification_switches.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <chrono>

#include "goals/mission_manager.h"
#include "monetisation/ads_manager.h"
#include "platform/engine/clock.h"
#include "platform/engine/object.h"
#include "platform/engine/scene_manager.h"
#include "platform/log/log.h"
#include "platform/services/services.h"
#include "platform/store/prefs.h"
#include "support/services/scripted_notification_service.h"
#include "support/world_fixture.h"
#include "time/offline_manager.h"

using namespace std::chrono;

namespace {

// Two hours before midnight UTC, so reminders a few hours ahead fall on the next date and a
// mistake in the day shows up as well.
constexpr DateTime k22Utc{2024, 3, 10, 22, 0, 0};

// Changes the zone for the whole process; tzset makes the C library take up the new value.
void SetTimeZone(const char* zone) {
    setenv("TZ", zone, 1);
    tzset();
}

void BuildBoot(int) {
    Object::Create("Notifications")->AddComponent<GameNotificationManager>();
}

// The game scene with the managers the leaving reminders ask.
void BuildGame(int) {
    Object::Create("Offline")->AddComponent<OfflineManager>();
    Object::Create("Missions")->AddComponent<MissionManager>();
}

// The service, the clock override and the zone are set before the boot scene is loaded, because
// loading it creates the manager.
class NotificationsTest : public WorldFixture {
protected:
    void SetUp() override {
        Services::Reset();
        auto scripted = std::make_unique<ScriptedNotificationService>();
        service = scripted.get();
        Services::SetNotifications(std::move(scripted));
        SetTimeZone("UTC0");
        Clock::SetOverride(k22Utc);
        SceneManager::Register(0, "Boot", BuildBoot);
        SceneManager::Register(1, "Game", BuildGame);
        SceneManager::LoadScene(0);
        manager = GameNotificationManager::Active();
    }
    // The clock override and the zone are global to the process, so they are put back here or
    // later tests would run on them.
    void TearDown() override {
        WorldFixture::TearDown();
        Services::Reset();
        Clock::SetOverride(std::nullopt);
        SetTimeZone("UTC0");
    }

    // Init is a routine and has to be started on the manager. The tests step no frame after this
    // and rely on its work being done when the call returns.
    void Boot() { manager->StartRoutine(manager->Init()); }

    /// The pending notifications titled `title`.
    std::vector<ReceivedNotification> Pending(const std::string& title) const {
        std::vector<ReceivedNotification> found;
        std::copy_if(service->scheduled.begin(), service->scheduled.end(),
                     std::back_inserter(found),
                     [&](const auto& e) { return e.notification.title == title; });
        return found;
    }

    ScriptedNotificationService* service = nullptr;
    GameNotificationManager* manager = nullptr;
};

const std::string kIncomeTitle = "Your coins are piling up!";
const std::string kMissionTitle = "New missions!";

TEST_F(NotificationsTest, LeavingTheGameSchedulesTheFullIncomeReminderInUniversalTime) {
    Boot();
    SceneManager::LoadScene(1);
    ASSERT_EQ(GameNotificationManager::Active(), manager) << "kept across scene loads";

    // The offline manager answers in local time; the service schedules in universal time.
    for (const char* zone : {"UTC0", "XYZ-3", "XYZ+5:30"}) {
        // POSIX zone strings count westwards: "XYZ-3" is three hours ahead of UTC and "XYZ+5:30"
        // five and a half behind. At 22:00 UTC the local clocks read 01:00 on the 11th and 16:30
        // on the 10th.
        SCOPED_TRACE(zone);
        SetTimeZone(zone);
        LogCapture log;
        world.SetPaused(true);
        world.SetPaused(false);
        // The reminder from the previous round is never cleared by the test, so a size of one in
        // the second and third rounds shows that each leave replaces it.
        ASSERT_EQ(service->scheduled.size(), 1u) << "one pending reminder per kind";
        const ReceivedNotification& income = service->scheduled[0];
        EXPECT_EQ(income.channelId, "default_channel");
        EXPECT_EQ(income.notification.title, kIncomeTitle);
        EXPECT_EQ(income.notification.text,
                  "Your offline income is full. Come back and collect it!");
        EXPECT_EQ(income.notification.smallIcon, "app_icon_main_small");
        EXPECT_EQ(income.notification.largeIcon, "app_icon_button_large");
        // 45 minutes after leaving, the same in each zone; local time passed on unconverted would
        // be three hours late in "XYZ-3".
        EXPECT_EQ(income.notification.fireTime, (DateTime{2024, 3, 10, 22, 45, 0}));
        // The stored identifier is what allows this reminder to be cancelled after a restart.
        EXPECT_EQ(Prefs::GetString("NOTIFICATION_IDENTIFIER_PREFIX_Income"),
                  std::to_string(income.id));
        EXPECT_TRUE(log.HasInfo("Initialized Android Income Notification"));
        EXPECT_EQ(Pending("Rewards waiting").size(), 0u) << "no mission waits to be claimed";
    }
    world.Quit();
    EXPECT_EQ(Pending(kIncomeTitle).size(), 1u) << "quitting replaces it too";
}

TEST_F(NotificationsTest, RemindersFireAtTheirMomentsWhateverTheTimeZone) {
    Boot();
    for (const char* zone : {"UTC0", "XYZ-3", "XYZ+5:30"}) {
        SCOPED_TRACE(zone);
        SetTimeZone(zone);
        // At 22:00 UTC two hours are left to the daily reset.
        manager->ScheduleMissionNotificator(DateTime{2024, 3, 10, 2, 0, 0});
        // This one takes a local moment, unlike the wheel call below, which takes a number of
        // hours: 22:00 plus 3 gives 01:00 UTC, and 22:00 plus 6 gives 04:00.
        manager->ScheduleFreeChestNotification(Clock::LocalNow() + hours(3));
        manager->ScheduleWheelNotificator(6);
        manager->ScheduleUnclaimedMissionsNotificator(2);
        // A failed EXPECT does not stop the test, so an empty result yields a default DateTime and
        // the first element is not read. The expected count of one also shows that a new round
        // replaces the reminder of the last.
        auto fireTimeOf = [&](const std::string& title) {
            std::vector<ReceivedNotification> pending = Pending(title);
            EXPECT_EQ(pending.size(), 1u) << title;
            return pending.empty() ? DateTime{} : pending[0].notification.fireTime;
        };
        EXPECT_EQ(fireTimeOf(kMissionTitle), (DateTime{2024, 3, 11, 2, 0, 0}));
        EXPECT_EQ(fireTimeOf("Free chest!"), (DateTime{2024, 3, 11, 1, 0, 0}));
        EXPECT_EQ(fireTimeOf("Free spin!"), (DateTime{2024, 3, 11, 4, 0, 0}));
        EXPECT_EQ(fireTimeOf("Rewards waiting"), (DateTime{2024, 3, 11, 2, 0, 0}));
    }
    EXPECT_EQ(Pending(kMissionTitle)[0].notification.largeIcon, "app_icon_mission_large");
    EXPECT_EQ(Pending("Free spin!")[0].notification.largeIcon, "app_icon_roulete_large");
}

TEST_F(NotificationsTest, LeavesThatScheduleNothing) {
    Boot();
    auto leave = [&] {
        world.SetPaused(true);
        world.SetPaused(false);
    };
    leave();
    EXPECT_TRUE(service->scheduled.empty()) << "still in the boot scene";

    SceneManager::LoadScene(1);
    // A static flag shared by the whole process, so it is cleared again below before the next
    // case.
    AdsManager::WatchingAd = true;
    leave();
    EXPECT_TRUE(service->scheduled.empty()) << "leaving for an ad is not leaving the game";

    AdsManager::WatchingAd = false;
    service->channelsOff = true;
    leave();
    world.Quit();
    EXPECT_TRUE(service->scheduled.empty()) << "notifications switched off";
    // With nothing scheduled, no identifier may be stored either, or a later start would try to
    // cancel a reminder that never existed.
    EXPECT_FALSE(Prefs::HasKey(GameNotificationManager::IdentifierKey(Reminder::Income)));
}

TEST_F(NotificationsTest, ComingBackCancelsTheLeavingRemindersButKeepsSpinAndChest) {
    Boot();
    manager->ScheduleWheelNotificator(6);
    manager->ScheduleFreeChestNotification(Clock::LocalNow() + hours(3));
    manager->ScheduleIncomeNotificator(Clock::LocalNow() + minutes(45));
    manager->ScheduleMissionNotificator(DateTime{2024, 3, 10, 2, 0, 0});
    manager->ScheduleUnclaimedMissionsNotificator(1);
    ASSERT_EQ(service->scheduled.size(), 5u);
    std::vector<int> leaving;
    // The identifiers are copied out now, before the next start runs and cancels the reminders
    // they belong to.
    for (const char* key : {"_Income", "_Mission", "_unclaimedMission"}) {
        leaving.push_back(std::stoi(
            Prefs::GetString(GameNotificationManager::kIdentifierPrefix + std::string(key))));
    }

    // The next start of the game, an hour later, opened from the free-spin reminder.
    Object::Destroy(manager->gameObject());
    Step();
    Clock::Advance(hours(1));
    // The free-spin reminder was scheduled first, so it is at index 0.
    service->openedWith = service->scheduled[0];
    // The first Boot ran against this same double, so the count starts again to cover the second
    // start alone.
    service->clearDisplayedCalls = 0;
    manager = Object::Create("Notifications")->AddComponent<GameNotificationManager>();
    LogCapture log;
    Boot();

    EXPECT_EQ(service->clearDisplayedCalls, 1);
    for (int id : leaving)
        EXPECT_NE(std::find(service->cancelled.begin(), service->cancelled.end(), id),
                  service->cancelled.end());
    std::vector<std::string> titles;
    for (const auto& e : service->scheduled)
        titles.push_back(e.notification.title);
    // Both survivors keep their original order, and the three leaving reminders are no longer
    // pending.
    EXPECT_EQ(titles, (std::vector<std::string>{"Free spin!", "Free chest!"}));
    EXPECT_TRUE(log.HasInfo("App was opened with Free spin! notification!"));

    // A reminder that comes due while playing is logged once, by the live manager only.
    Clock::Advance(hours(3));
    service->Tick(0.0);
    EXPECT_EQ(log.Count(LogLevel::Info, "Notification Received : "), 1);
    EXPECT_TRUE(
        log.HasInfo("\n .Title: Free chest!\n .Body: A free chest is waiting for you in "
                    "the shop.\n .Channel: default_channel"));
}

TEST_F(NotificationsTest, ADamagedStoredIdentifierCountsAsNone) {
    // Begins with digits on purpose: a lenient parse would read 12 and cancel a notification with
    // that number. The empty cancelled list shows that the whole value is rejected.
    Prefs::SetString(GameNotificationManager::IdentifierKey(Reminder::Mission), "12abc");
    Log::SetMuted(true);
    LogCapture log;
    Boot();
    manager->ScheduleMissionNotificator(DateTime{2024, 3, 10, 2, 0, 0});
    Log::SetMuted(false);
    EXPECT_TRUE(service->cancelled.empty());
    // One line covers both Init and the scheduling call, so the damaged value is reported once and
    // not at each use.
    EXPECT_EQ(log.Count(LogLevel::Error, "\"12abc\" is not a number"), 1);
    EXPECT_EQ(Pending(kMissionTitle).size(), 1u);
    EXPECT_EQ(manager->Identifier(Reminder::Mission), std::to_string(Pending(kMissionTitle)[0].id));
}

TEST_F(NotificationsTest, TheDailySeriesIsSevenRemindersAtThisTimeOfDay) {
    Boot();
    manager->ScheduleDailyNotification();
    ASSERT_EQ(service->scheduled.size(), 7u);
    for (int day = 0; day < 7; ++day) {
        const ReceivedNotification& e = service->scheduled[static_cast<size_t>(day)];
        // Day 0 fires on 11 March at 22:00 and day 6 on 17 March at 22:00, so the first reminder
        // is a full day away.
        EXPECT_EQ(e.notification.fireTime, k22Utc + days(day + 1));
        EXPECT_EQ(e.notification.largeIcon, "app_icon_button_large");
        // The daily keys are the prefix followed directly by the day number, without the
        // underscore that the other kinds have before their names.
        EXPECT_EQ(Prefs::GetString("NOTIFICATION_IDENTIFIER_PREFIX" + std::to_string(day)),
                  std::to_string(e.id));
    }
    EXPECT_EQ(service->scheduled[1].notification.text, "PUSH PUSH PUSH");
    EXPECT_EQ(manager->dailyIdentifiers.size(), 7u);
}

// Takes each kind through the same round: schedule it while on, switch it off, try to schedule it
// again, then switch it back on and clear up.
TEST_F(NotificationsTest, AKindSwitchedOffIsNeverScheduledAndItsPendingOneIsCancelled) {
    using Kind = NotificationSwitches::Kind;
    Boot();
    SceneManager::LoadScene(1);
    struct Case {
        Kind kind;
        std::function<void()> schedule;
    };
    const Case cases[] = {
        {Kind::Income, [&] { manager->ScheduleIncomeNotificator(k22Utc + hours(3)); }},
        {Kind::Mission,
         [&] {
             manager->ScheduleMissionNotificator(DateTime{2024, 3, 10, 5, 0, 0});
         }},
        {Kind::UnclaimedMission, [&] { manager->ScheduleUnclaimedMissionsNotificator(2); }},
        {Kind::Wheel, [&] { manager->ScheduleWheelNotificator(4); }},
        {Kind::FreeChest, [&] { manager->ScheduleFreeChestNotification(k22Utc + hours(1)); }},
        {Kind::Daily, [&] { manager->ScheduleDailyNotification(); }},
    };
    // Fails when a kind is added to the switches without a case here, so the list above cannot
    // fall behind unnoticed.
    ASSERT_EQ(std::size(cases), static_cast<size_t>(NotificationSwitches::kKindCount));
    for (const Case& c : cases) {
        SCOPED_TRACE(NotificationSwitches::Of(c.kind).key);
        EXPECT_TRUE(NotificationSwitches::IsOn(c.kind)) << "on unless switched off";
        c.schedule();
        ASSERT_FALSE(service->scheduled.empty());

        NotificationSwitches::Set(c.kind, false);
        // Holds only if nothing but this kind's reminders was pending, which is why each round
        // ends by cancelling whatever is left.
        EXPECT_TRUE(service->scheduled.empty()) << "the pending one is cancelled";
        // The default of -1 tells a stored 0 apart from a key that was never written.
        EXPECT_EQ(Prefs::GetInt(NotificationSwitches::Of(c.kind).key, -1), 0);
        // Tried both ways, by a direct call and by leaving the game, since the switch has to hold
        // for either.
        c.schedule();
        world.SetPaused(true);
        world.SetPaused(false);
        for (const ReceivedNotification& pending : service->scheduled) {
            const std::optional<Reminder> reminder = NotificationSwitches::Of(c.kind).reminder;
            // Leaving may still schedule other kinds, so only this kind's title is ruled out. A
            // kind with no single reminder has no title to compare; the daily series is checked
            // through its identifiers below.
            if (reminder) {
                EXPECT_NE(pending.notification.title, manager->Title(*reminder));
            }
        }
        if (c.kind == Kind::Daily) {
            EXPECT_TRUE(manager->dailyIdentifiers.empty());
        }

        NotificationSwitches::Set(c.kind, true);
        // Iterates over a copy, because cancelling removes entries from the service's own list and
        // would invalidate the loop's iterators.
        for (const ReceivedNotification& pending : std::vector(service->scheduled))
            service->CancelNotification(pending.id);
    }
}

}  // namespace
