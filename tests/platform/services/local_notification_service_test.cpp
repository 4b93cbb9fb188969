/*
 * Tests scheduled notifications: the rules shared by the local and the scripted service, then the
 * local one's stored schedule, and last the desktop program that shows them. The services take the
 * time from an overridden Clock, so hours pass by advancing it, and Tick then delivers what is
 * due. The local service keeps its schedule in Prefs, so both the clock and the store must be set
 * up before a service is made and put back afterwards.
 */
#include <gtest/gtest.h>

#include "platform/engine/clock.h"
#include "platform/log/log.h"
#include "platform/services/local_notification_service.h"
#include "platform/store/prefs.h"
#include "support/services/scripted_notification_service.h"
#include "support/temp_dir.h"

#include <sys/stat.h>
#include <fstream>

namespace {

// The time every test here starts from; due times are given in minutes after it.
const DateTime kNoon{2024, 5, 1, 12, 0, 0};
const NotificationChannel kChannel{"default_channel", "Default Channel", "Generic Notifications",
                                   Importance::Default};

Notification Reminder(std::string title, std::chrono::minutes fromNoon) {
    return {std::move(title), "Come back", "app_icon_main_small", "app_icon_mission_large",
            kNoon + fromNoon};
}

// Given no desktop notifier, so a notification that comes due is only logged and nothing appears
// on the machine running the tests. With enabled false, a registered channel reports no importance
// and accepts nothing.
std::unique_ptr<NotificationService> MakeLocal(bool enabled = true) {
    return std::make_unique<LocalNotificationService>(NotificationSettings{enabled, false},
                                                      nullptr);
}

struct NotificationCase {
    std::string name;
    // The argument says whether the service's channels are switched on; each implementation has
    // its own way to set that.
    std::function<std::unique_ptr<NotificationService>(bool channelOn)> make;
};
void PrintTo(const NotificationCase& c, std::ostream* out) {
    *out << c.name;
}

class NotificationServiceContract : public testing::TestWithParam<NotificationCase> {
protected:
    void SetUp() override {
        // An empty store in memory keeps a schedule saved by one test from being loaded by the
        // next.
        Prefs::OpenInMemory();
        Clock::SetOverride(kNoon);
    }
    void TearDown() override {
        Clock::SetOverride(std::nullopt);
        Prefs::OpenInMemory();
    }
};

}  // namespace

TEST_P(NotificationServiceContract, ScheduledNotificationsComeDueCanBeCancelledAndCleared) {
    std::unique_ptr<NotificationService> service = GetParam().make(true);
    service->RegisterNotificationChannel(kChannel);
    EXPECT_EQ(service->ChannelImportance("default_channel"), Importance::Default);
    std::vector<std::string> received;
    service->OnNotificationReceived.Subscribe(this, [&](const ReceivedNotification& r) {
        received.push_back(r.notification.title + " on " + r.channelId);
    });
    int wheel =
        service->SendNotification(Reminder("Wheel", std::chrono::minutes(60)), "default_channel");
    int chest =
        service->SendNotification(Reminder("Chest", std::chrono::minutes(30)), "default_channel");
    int income =
        service->SendNotification(Reminder("Income", std::chrono::minutes(45)), "default_channel");
    // Zero is the answer for a notification that was not scheduled, so a real identifier has to be
    // above it.
    EXPECT_GT(wheel, 0);
    EXPECT_NE(wheel, chest);
    service->CancelNotification(income);
    EXPECT_EQ(service->CheckScheduleStatus(income), NotificationStatus::Unknown);

    // The clock still says noon, so nothing is due: the clock decides, not the seconds passed to
    // Tick.
    service->Tick(1.0);
    EXPECT_TRUE(received.empty());
    Clock::Advance(std::chrono::minutes(61));
    service->Tick(1.0);
    // Delivered in order of due time, 12:30 before 13:00, although the wheel was sent first. The
    // cancelled income reminder for 12:45 is absent.
    EXPECT_EQ(received,
              (std::vector<std::string>{"Chest on default_channel", "Wheel on default_channel"}));
    EXPECT_EQ(service->CheckScheduleStatus(wheel), NotificationStatus::Delivered);
    // Clearing what is displayed also forgets it, so its status is then the same as that of an
    // identifier never given out.
    service->CancelAllDisplayedNotifications();
    EXPECT_EQ(service->CheckScheduleStatus(wheel), NotificationStatus::Unknown);
    EXPECT_EQ(service->CheckScheduleStatus(999), NotificationStatus::Unknown);
}

TEST_P(NotificationServiceContract, ASwitchedOffChannelSchedulesNothing) {
    std::unique_ptr<NotificationService> service = GetParam().make(false);
    service->RegisterNotificationChannel(kChannel);
    EXPECT_EQ(service->ChannelImportance("default_channel"), Importance::None);
    // The channel exists but is off, and the caller learns of it only through the 0.
    EXPECT_EQ(
        service->SendNotification(Reminder("Wheel", std::chrono::minutes(1)), "default_channel"),
        0);
    std::unique_ptr<NotificationService> on = GetParam().make(true);
    // Here the service is on, but no channel was registered with it, which gives 0 as well.
    EXPECT_EQ(on->SendNotification(Reminder("Wheel", std::chrono::minutes(1)), "unknown"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Services, NotificationServiceContract,
    testing::Values(NotificationCase{"local", [](bool on) { return MakeLocal(on); }},
                    NotificationCase{"scripted",
                                     [](bool on) -> std::unique_ptr<NotificationService> {
                                         auto service =
                                             std::make_unique<ScriptedNotificationService>();
                                         // The scripted service has the opposite flag, hence the
                                         // negation.
                                         service->channelsOff = !on;
                                         return service;
                                     }}),
    [](const testing::TestParamInfo<NotificationCase>& info) { return info.param.name; });

// Uses a store on disk instead of the one in memory, since these tests are about what is still
// there after a restart.
class LocalNotifications : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Prefs::Open(store.Path()));
        Clock::SetOverride(kNoon);
    }
    void TearDown() override {
        Clock::SetOverride(std::nullopt);
        Prefs::OpenInMemory();
    }
    // Closes the game and starts it again on the same store file.
    void Restart(std::unique_ptr<NotificationService>& service) {
        // The order matters: the service goes while its store is still open, and only then is the
        // store closed. The empty store opened in between ensures that whatever is found
        // afterwards was read from the file. The channel is registered again, as a starting game
        // would do, so that sending works.
        service.reset();
        Prefs::Close();
        Prefs::OpenInMemory();
        ASSERT_TRUE(Prefs::Open(store.Path()));
        service = MakeLocal();
        service->RegisterNotificationChannel(kChannel);
    }

    TempDir store;
};

TEST_F(LocalNotifications, TheScheduleSurvivesARestartAndCancellingByIdentifier) {
    std::unique_ptr<NotificationService> service = MakeLocal();
    service->RegisterNotificationChannel(kChannel);
    int mission = service->SendNotification(Reminder("Missions", std::chrono::minutes(120)),
                                            "default_channel");
    int spin =
        service->SendNotification(Reminder("Spin", std::chrono::minutes(240)), "default_channel");
    Restart(service);
    EXPECT_EQ(service->CheckScheduleStatus(mission), NotificationStatus::Scheduled);
    EXPECT_EQ(service->CheckScheduleStatus(spin), NotificationStatus::Scheduled);
    // The identifier was given out before the restart and must still name the same notification.
    service->CancelNotification(mission);
    int chest =
        service->SendNotification(Reminder("Chest", std::chrono::minutes(10)), "default_channel");
    // The mission's identifier is free by now, yet the count goes on from the highest one given.
    // Reusing it would let an old identifier cancel a new notification.
    EXPECT_GT(chest, spin) << "identifiers are never reused";
    Restart(service);
    EXPECT_EQ(service->CheckScheduleStatus(mission), NotificationStatus::Unknown);
    EXPECT_EQ(service->CheckScheduleStatus(spin), NotificationStatus::Scheduled);
    // Nothing has come due yet, so there is no notification the game could have been opened from.
    EXPECT_FALSE(service->GetLastNotificationIntent());

    // Away for three hours: the chest came due while the game was closed.
    Clock::Advance(std::chrono::hours(3));
    Restart(service);
    // It is now 15:00. The chest was due at 12:10 and counts as delivered; the spin, due at 16:00,
    // is still waiting.
    EXPECT_EQ(service->CheckScheduleStatus(chest), NotificationStatus::Delivered);
    EXPECT_EQ(service->CheckScheduleStatus(spin), NotificationStatus::Scheduled);
    ASSERT_TRUE(service->GetLastNotificationIntent());
    EXPECT_EQ(service->GetLastNotificationIntent()->notification.title, "Chest");
}

TEST_F(LocalNotifications, ADueNotificationWithoutADesktopServiceIsLogged) {
    std::unique_ptr<NotificationService> service = MakeLocal();
    service->RegisterNotificationChannel(kChannel);
    // Due at this very moment: a due time equal to the clock's counts as reached.
    service->SendNotification(Reminder("New missions!", std::chrono::minutes(0)),
                              "default_channel");
    LogCapture log;
    // One tick must log it exactly once, with title and text.
    service->Tick(0.0);
    EXPECT_EQ(log.Count(LogLevel::Info,
                        "no desktop notification service; due now: "
                        "'New missions!': Come back"),
              1);
}

TEST_F(LocalNotifications, ADamagedStoredScheduleGivesOneErrorAndStartsEmpty) {
    // An identifier at the integer limit would overflow on the next notification.
    for (const char* stored :
         {R"({"nextId": "x"})", R"({"nextId": 2147483647, "scheduled": [], "displayed": []})",
          R"({"nextId": 99999999999, "scheduled": [], "displayed": []})"}) {
        SCOPED_TRACE(stored);
        // Stored before the service is made, because the constructor reads it. The three cases are
        // a value of the wrong type, the largest 32-bit integer, and a number too large for one.
        // Each round overwrites what the one before saved.
        Prefs::SetString(LocalNotificationService::kScheduleKey, stored);
        Log::SetMuted(true);
        LogCapture log;
        std::unique_ptr<NotificationService> service = MakeLocal();
        Log::SetMuted(false);
        // One error for the whole schedule, naming the key.
        EXPECT_EQ(log.ErrorCount(), 1);
        EXPECT_TRUE(log.HasError(LocalNotificationService::kScheduleKey));
        service->RegisterNotificationChannel(kChannel);
        // Numbering starts again at 1, so nothing of the damaged entry was kept.
        EXPECT_EQ(
            service->SendNotification(Reminder("A", std::chrono::minutes(1)), "default_channel"),
            1);
    }
}

TEST(DesktopNotifier, TitleAndTextReachTheProgramAsPlainArguments) {
    TempDir bin;
    std::filesystem::path script = bin / DesktopNotifier::kProgram;
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \""
                          << (bin / "args.txt").string() << "\"\n";
    // Without the execute permission the script could not be run as a program.
    chmod(script.c_str(), 0755);

    DesktopNotifier notifier(bin.Path().string());
    ASSERT_TRUE(notifier.Available());
    // Starts like an option and is full of characters a shell would act on; all of it must arrive
    // unchanged as one argument.
    const std::string title = "-n \"$(touch pwned)\"; rm -rf ~ `id`";
    ASSERT_TRUE(notifier.Show(title, "Get it 💰 & more"));
    // The program runs as a separate process, so its file may be incomplete until it has ended.
    notifier.WaitForAll();

    std::ifstream in(bin / "args.txt");
    std::vector<std::string> arguments;
    for (std::string line; std::getline(in, line);)
        arguments.push_back(line);
    // The -- ends the options, so a title beginning with a dash is taken as text.
    EXPECT_EQ(arguments,
              (std::vector<std::string>{"--app-name=Quibbet", "--", title, "Get it 💰 & more"}));
    // This file would appear if a shell had evaluated the title, either in the working directory
    // or beside the script.
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    EXPECT_FALSE(std::filesystem::exists(bin / "pwned"));

    // A folder that does not hold the program, here one that was never created, makes the notifier
    // unavailable.
    EXPECT_FALSE(DesktopNotifier((bin / "empty").string()).Available());
}
