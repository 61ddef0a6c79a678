// Reminders on a real session bus: a private dbus-daemon with a recording desktop. Without a
// user systemd the running game shows the reminder when due; with one, a transient timer is
// left behind that runs the game (the real executable, run here as the timer would) to show it.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>

#include "platform/services/LocalNotifications.h"
#include "platform/services/ReminderStore.h"
#include "platform/services/SessionBus.h"
#include "platform/storage/DataDirectory.h"
#include "platform/time/Clock.h"
#include "social/NotifyManager.h"
#include "social/RecordingDesktop.h"
#include "social/SocialFixture.h"

// Handed to the spawned game, so that it inherits the bus address that Connect puts into the
// environment.
extern char** environ;

namespace zentara::test {
namespace {

using namespace platform;

constexpr std::int64_t kSecond = Clock::TicksPerSecond;

class SessionBusTest : public SocialTest {
protected:
    void Connect(bool withSystemd, const std::string& directory = "") {
        const std::string where = directory.empty() ? home.path() : directory;
        std::filesystem::create_directories(where);
        bus.reset();  // the next one sets the variable, which this one would put back when it goes
        desktop.reset();
        desktop = std::make_unique<RecordingDesktop>(where, withSystemd);
        ASSERT_FALSE(desktop->address().empty()) << desktop->error();
        ASSERT_TRUE(desktop->error().empty()) << desktop->error();
        bus = std::make_unique<testing::ScopedEnv>("DBUS_SESSION_BUS_ADDRESS", desktop->address().c_str());
        Settings::SetString("notifications.program", ZENTARA_GAME_BINARY);
        LocalNotifications::SetDesktopDelivery(true);
        state().userName = "Ada";
        state().playerLevel = 1;
    }
    void StartScene() {
        if (manager) Destroy(&manager->gameObject());
        manager = MakeWith<NotifyManager>("NotifyManager");
        Frames(1);
    }
    /// Runs a timer's command as systemd would, and waits for it to end; its exit code.
    static int RunTimerCommand(const std::vector<std::string>& command) {
        std::vector<char*> argv;
        for (const std::string& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    /// What a timer runs for reminder `id` of this test's data directory.
    std::vector<std::string> ShowCommand(int id) const {
        return {ZENTARA_GAME_BINARY, "--show-reminder", std::to_string(id), "--data-dir",
                std::filesystem::absolute(DataDirectory::Resolve()).string()};
    }
    void WriteReminders(const std::string& text) const {
        std::filesystem::create_directories(dataDir());
        std::ofstream(dataDir() + "/reminders.json") << text;
    }
    /// A clock such that a reminder scheduled now is due at the real time of the test.
    static void FixClockADayAgo() { Clock::Unfix(), Clock::Fix(Clock::UtcNowTicks() - 86000 * kSecond - kSecond); }

    // Members go in reverse order, so the environment variable is restored before the bus it names
    // is shut down. The manager belongs to the scene and is not deleted here.
    std::unique_ptr<RecordingDesktop> desktop;
    std::unique_ptr<testing::ScopedEnv> bus;
    NotifyManager* manager = nullptr;
};

TEST_F(SessionBusTest, WithoutUserSystemdTheRunningGameShowsTheReminderWhenDue) {
    Connect(false);
    // With the clock fixed, time moves only through Advance, so the due moment can be met to the
    // second.
    Clock::Fix(Clock::FromUnixSeconds(1'900'000'000));
    StartScene();
    ASSERT_EQ(LocalNotifications::Pending().size(), 1u);
    EXPECT_TRUE(LocalNotifications::Pending()[0].timerUnit.empty());
    // The reminder is due 86000 s after the start; this is one second short of it, and nothing may
    // show yet.
    Clock::Advance(85999 * kSecond);
    Frames(2);
    EXPECT_TRUE(desktop->notifications().empty());
    Clock::Advance(kSecond);
    Frames(1);  // the call returns once the desktop has answered
    const auto shown = desktop->notifications();
    ASSERT_EQ(shown.size(), 1u);
    const RecordingDesktop::Notification& n = shown[0];
    EXPECT_EQ(n.appName, "VR AR Zentara");
    EXPECT_EQ(n.summary, "VR AR Zentara");
    EXPECT_EQ(n.body, "Ada, can you clear level 11?");
    EXPECT_EQ(n.appIcon, "mail-message-new");
    // In the notification protocol -1 leaves the time on screen to the desktop.
    EXPECT_EQ(n.expireTimeout, -1);
    EXPECT_EQ(n.hints.at("sound-name"), "message-new-instant");
    EXPECT_EQ(n.hints.at("x-zentara-ticker"), "Ticker");
    EXPECT_EQ(n.hints.at("x-zentara-vibrate"), "true");
    EXPECT_EQ(n.hints.at("x-zentara-light"), "true");
    EXPECT_EQ(n.hints.at("x-zentara-icon-color"), "#008000FF");
    EXPECT_EQ(n.hints.at("x-zentara-large-icon"), "app_icon");
    // A reminder that was shown is done with: more frames past its time do not show it again.
    Frames(3);
    EXPECT_EQ(desktop->notifications().size(), 1u);
}

TEST_F(SessionBusTest, WithUserSystemdATimerShowsItWhileTheGameIsClosed) {
    Connect(true);
    Clock::Fix(Clock::FromUnixSeconds(1'900'000'000));  // 2030-03-17 17:46:40 UTC
    StartScene();
    auto starts = desktop->timerStarts();
    ASSERT_EQ(starts.size(), 1u);
    const RecordingDesktop::TimerStart& t = starts[0];
    // Searching backwards from position 0 can match only at the start, so this checks the prefix.
    EXPECT_EQ(t.unit.rfind("zentara-reminder-", 0), 0u) << t.unit;
    EXPECT_EQ(t.unit.substr(t.unit.size() - 8), "-0.timer");
    // Taking 6 characters off removes ".timer"; the service has the same name with its own ending.
    EXPECT_EQ(t.service, t.unit.substr(0, t.unit.size() - 6) + ".service");
    // 86000 s are 23 h 53 min 20 s, and 17:46:40 plus that is 17:40:00 on the next day.
    EXPECT_EQ(t.onCalendar, std::vector<std::string>{"OnCalendar=2030-03-18 17:40:00 UTC"}) << "86000 s later";
    EXPECT_EQ(t.execStart, (std::vector<std::string>{ZENTARA_GAME_BINARY, "--show-reminder", "0", "--data-dir",
                                                     std::filesystem::absolute(dataDir()).string()}));
    // The reminder keeps the unit's name without its ending.
    EXPECT_EQ(LocalNotifications::Pending().at(0).timerUnit + ".timer", t.unit);

    // The game ends; at the due time the timer runs its command.
    LocalNotifications::ResetForTests();
    // The timer's command is a process of its own and goes by the real clock. Fixing the clock
    // here 86001 s back makes a reminder scheduled 86000 s ahead due one second ago.
    FixClockADayAgo();
    LocalNotifications::SetDesktopDelivery(true);
    StartScene();
    starts = desktop->timerStarts();
    // The recorder keeps the start from before the reset as well, so the command to run is the
    // last one.
    ASSERT_EQ(starts.size(), 2u);
    ASSERT_EQ(RunTimerCommand(starts.back().execStart), 0);
    const auto shown = desktop->notifications();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].body, "Ada, can you clear level 11?");
    EXPECT_TRUE(LocalNotifications::Pending().empty()) << "the timer took it out of the data directory";
    // A timer that fires again finds nothing to show.
    ASSERT_EQ(RunTimerCommand(starts.back().execStart), 0);
    EXPECT_EQ(desktop->notifications().size(), 1u);
}

TEST_F(SessionBusTest, CancelAllStopsThePendingTimer) {
    Connect(true);
    FixClockADayAgo();
    StartScene();
    ASSERT_EQ(desktop->activeTimers().size(), 1u);
    // Taken before the cancel, to be run afterwards like a timer that could not be stopped in
    // time.
    const std::vector<std::string> command = desktop->timerStarts().back().execStart;
    manager->CancelAllNotifications();
    EXPECT_TRUE(desktop->activeTimers().empty());
    // The stop names the unit in full, ending included, just as it was started.
    EXPECT_EQ(desktop->stoppedUnits(), std::vector<std::string>{desktop->timerStarts().back().unit});
    EXPECT_TRUE(LocalNotifications::Pending().empty());
    EXPECT_FALSE(std::filesystem::exists(dataDir() + "/reminders.json"));
    // Had the timer fired anyway, it would have nothing to show.
    ASSERT_EQ(RunTimerCommand(command), 0);
    EXPECT_TRUE(desktop->notifications().empty());
}

TEST_F(SessionBusTest, ASecondStartReplacesTheFirstTimer) {
    Connect(true);
    Clock::Fix(Clock::FromUnixSeconds(1'900'000'000));
    StartScene();
    Clock::Advance(3600 * kSecond);
    StartScene();
    const auto starts = desktop->timerStarts();
    ASSERT_EQ(starts.size(), 2u);
    // Both starts use the same unit name, so the second timer can only take the place of the
    // first.
    EXPECT_EQ(starts[0].unit, starts[1].unit);
    // One hour later than the first timer's 17:40:00, since the delay counts from the second
    // start.
    EXPECT_EQ(starts[1].onCalendar, std::vector<std::string>{"OnCalendar=2030-03-18 18:40:00 UTC"});
    EXPECT_EQ(desktop->activeTimers(), std::set<std::string>{starts[1].unit});
    EXPECT_EQ(LocalNotifications::Pending().size(), 1u);
}

TEST_F(SessionBusTest, ATimerLeftOverFromALostStoreIsReplaced) {
    Connect(true);
    Clock::Fix(Clock::FromUnixSeconds(1'900'000'000));
    StartScene();
    std::filesystem::remove(dataDir() + "/reminders.json");  // the timer lives on without it
    LocalNotifications::ResetForTests();
    LocalNotifications::SetDesktopDelivery(true);
    StartScene();
    // The recorder refuses a name that is still active. The second timer therefore gets in only if
    // the leftover one is stopped, although no stored reminder points to it any more.
    EXPECT_EQ(desktop->timerStarts().size(), 2u);
    EXPECT_EQ(desktop->activeTimers().size(), 1u);
    ASSERT_EQ(LocalNotifications::Pending().size(), 1u);
    // The unit name on the reminder shows that a timer stands behind it, and not just the running
    // game.
    EXPECT_FALSE(LocalNotifications::Pending()[0].timerUnit.empty());
}

// The reminders file is outside input: a due time that would overflow, or a unit that is not one
// of the game's timers, costs its entry, and the service manager is asked to stop nothing else.
TEST_F(SessionBusTest, ARemindersFileNamingAForeignUnitOrAnEndlessDueTimeStopsNothingOfItsNaming) {
    Connect(true);
    const std::int64_t past = Clock::UtcNowTicks() - 3600 * kSecond;
    auto entry = [](int id, std::string due, const std::string& timer) {
        return "{\"id\": " + std::to_string(id) + ", \"due\": " + due + R"(, "title": "t", "message": "m)" +
               std::to_string(id) + R"(", "ticker": "k", "sound": true, "vibrate": true, "light": true,)" +
               R"( "smallIcon": "bell", "color": [1e300, 0, 0, 1], "largeIcon": "", "timer": ")" + timer + "\"}";
    };
    WriteReminders("{\"reminders\": [" + entry(1, "9223372036854775807", "zentara-reminder-0123abcd-1") + ", " +
                   entry(2, std::to_string(past), "dbus.service") + ", " +
                   entry(3, std::to_string(past), "zentara-reminder-0123abcd-3") + "]}");
    LocalNotifications::ResetForTests();  // a new start of the game finds the file
    LocalNotifications::SetDesktopDelivery(true);
    Frames(1);  // its first poll shows what came due
    const auto shown = desktop->notifications();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].body, "m3");
    EXPECT_EQ(shown[0].hints.at("x-zentara-icon-color"), "#FF0000FF");
    EXPECT_EQ(desktop->stoppedUnits(), std::vector<std::string>{"zentara-reminder-0123abcd-3.timer"});
    EXPECT_TRUE(LocalNotifications::Pending().empty());
    Frames(3);
    EXPECT_EQ(desktop->notifications().size(), 1u);
}

// Without a desktop to show it, the timer's run of the game keeps the reminder and says it
// failed; a run when the desktop is there shows it and only then forgets it.
TEST_F(SessionBusTest, AReminderTheTimerCannotShowStaysUntilItIsShown) {
    NotificationParams params;
    params.id = 5;
    params.message = "still here";
    LocalNotifications::SendNotification(params);  // headless: kept in the data directory, due now
    const testing::ScopedEnv noBus("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + home.path() + "/no-bus").c_str());
    EXPECT_EQ(RunTimerCommand(ShowCommand(5)), 1);
    ASSERT_EQ(LocalNotifications::Pending().size(), 1u) << "the reminder was dropped unseen";
    Connect(false);
    EXPECT_EQ(RunTimerCommand(ShowCommand(5)), 0);
    ASSERT_EQ(desktop->notifications().size(), 1u);
    EXPECT_EQ(desktop->notifications()[0].body, "still here");
    EXPECT_TRUE(LocalNotifications::Pending().empty());
}

TEST_F(SessionBusTest, TheRunningGameKeepsADueReminderTheDesktopWouldNotTakeAndOffersItAgain) {
    Connect(false);
    Clock::Fix(Clock::FromUnixSeconds(1'900'000'000));
    StartScene();
    desktop.reset();  // the notification service goes away
    Clock::Advance(86000 * kSecond);
    Frames(1);
    EXPECT_EQ(LocalNotifications::Pending().size(), 1u) << "erased before it was shown";
    Connect(false, home.path() + "/later");
    Clock::Advance(30 * kSecond);
    Frames(1);
    EXPECT_TRUE(desktop->notifications().empty()) << "offered again only after a minute, not every frame";
    Clock::Advance(31 * kSecond);
    Frames(1);
    ASSERT_EQ(desktop->notifications().size(), 1u);
    EXPECT_EQ(desktop->notifications()[0].body, "Ada, can you clear level 11?");
    EXPECT_TRUE(LocalNotifications::Pending().empty());
}

// systemd replaces "$NAME" in a command with its own variables unless told not to; a data
// directory may be called anything.
TEST_F(SessionBusTest, ADataDirectoryWithADollarReachesTheTimersCommandUnchanged) {
    const std::string odd = home.path() + "/data $HOME ${USER} %h";
    Settings::SetString("storage.dataDir", odd);
    Connect(true);
    FixClockADayAgo();
    StartScene();
    const auto starts = desktop->timerStarts();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].execStart.at(4), std::filesystem::absolute(odd).string());
    EXPECT_EQ(starts[0].execFlags, std::vector<std::string>{"no-env-expand"});
    ASSERT_EQ(RunTimerCommand(starts[0].execStart), 0);
    ASSERT_EQ(desktop->notifications().size(), 1u);
    EXPECT_TRUE(LocalNotifications::Pending().empty());
    EXPECT_FALSE(std::filesystem::exists(odd + "/reminders.json"));
}

TEST(CalendarTime, IsTheUtcSecondRoundedUp) {
    EXPECT_EQ(SessionBus::CalendarTime(Clock::FromUnixSeconds(0)), "1970-01-01 00:00:00 UTC");
    EXPECT_EQ(SessionBus::CalendarTime(Clock::FromUnixSeconds(86000)), "1970-01-01 23:53:20 UTC");
    // A single tick past the full second already gives the next one, so a timer never fires before
    // its reminder is due.
    EXPECT_EQ(SessionBus::CalendarTime(Clock::FromUnixSeconds(0) + 1), "1970-01-01 00:00:01 UTC");
}

}  // namespace
}  // namespace zentara::test
