// The leave reminder on a real desktop: a virtual display, a private D-Bus session and a real
// notification daemon (dunst), all started and stopped here. The game in its reminder mode posts
// the notification; what reached the daemon is read off the bus; its Open action is taken through
// the daemon, and the game it opens pays the push item into the same save.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "common/save_keys.h"
#include "desktop_support.h"
#include "platform/prefs_store.h"
#include "platform/reminders.h"
#include "run_game.h"
#include "temp_dir.h"

namespace idlefront {
namespace {

using test::Child;
using test::Env;
using test::Eventually;
using test::FreeDisplay;
using test::Tool;

TEST(ReminderDesktop, TheReminderArrivesWithItsTextAndItsOpenActionStartsTheGameWithThePushItem) {
    const std::string xvfb = Tool("Xvfb"), bus = Tool("dbus-daemon"), dunst = Tool("dunst"), dunstctl = Tool("dunstctl"),
                      monitor = Tool("dbus-monitor");
    ASSERT_FALSE(xvfb.empty()) << "Xvfb is missing (apt-get install xvfb)";
    ASSERT_FALSE(bus.empty()) << "dbus-daemon is missing (apt-get install dbus)";
    ASSERT_FALSE(dunst.empty() || dunstctl.empty()) << "dunst is missing (apt-get install dunst)";
    ASSERT_FALSE(monitor.empty()) << "dbus-monitor is missing (apt-get install dbus)";
    test::TempDir dir;
    const std::filesystem::path save = dir.path() / "save";
    std::filesystem::create_directories(save);

    const std::string display = ":" + std::to_string(FreeDisplay());
    Child x({xvfb, display, "-nolisten", "tcp", "-screen", "0", "800x600x24"}, {}, dir.path() / "xvfb.txt");
    ASSERT_TRUE(Eventually([&] { return std::filesystem::exists("/tmp/.X11-unix/X" + display.substr(1)); }, 10.0));

    Child session({bus, "--session", "--nofork", "--print-address=1"}, {}, dir.path() / "bus.txt");
    std::string address;
    ASSERT_TRUE(Eventually([&] {
        address = test::Slurp(dir.path() / "bus.txt");
        return address.find('\n') != std::string::npos;
    }, 10.0));
    address.erase(address.find('\n'));
    const Env env{{"DISPLAY", display},
                  {"DBUS_SESSION_BUS_ADDRESS", address},
                  {"SDL_VIDEODRIVER", "offscreen"},
                  {"SDL_AUDIODRIVER", "dummy"},
                  {"LSAN_OPTIONS", "detect_leaks=0"}};

    std::ofstream(dir.path() / "dunstrc") << "[global]\n    follow = none\n";
    Child daemon({dunst, "-config", (dir.path() / "dunstrc").string()}, env, dir.path() / "dunst.txt");
    Child watch({monitor, "--address", address, "interface='org.freedesktop.Notifications',member='Notify'"}, env,
                dir.path() / "monitor.txt");
    ASSERT_TRUE(Eventually([&] {
        return Child({dunstctl, "is-paused"}, env, dir.path() / "ctl.txt").Wait(5.0) == 0;
    }, 10.0)) << test::Slurp(dir.path() / "dunst.txt");

    // What the timer starts, as the game schedules it.
    const std::string item = R"({"get":-999,"day":"","nIdx":1,"nVal":5})";
    const std::vector<std::string> scheduled = Reminders::ScheduleCommand(
        IDLEFRONT_BINARY, "idlefront-reminder", {"--data-dir", save.string()},
        {.text = "Commander, your army has been busy!", .action = "Open", .channel = "default_channel", .data = item,
         .inSeconds = 21600});
    const auto program = std::find(scheduled.begin(), scheduled.end(), "--") + 1;
    ASSERT_EQ(*program, IDLEFRONT_BINARY);
    Child reminder(std::vector<std::string>(program, scheduled.end()), env, dir.path() / "reminder.txt");

    ASSERT_TRUE(Eventually([&] {
        return test::Slurp(dir.path() / "monitor.txt").find("Commander, your army has been busy!") != std::string::npos;
    }, 20.0)) << test::Slurp(dir.path() / "reminder.txt");
    const std::string arrived = test::Slurp(dir.path() / "monitor.txt");
    EXPECT_NE(arrived.find("\"default\""), std::string::npos) << arrived;     // the action's key
    EXPECT_NE(arrived.find("\"Open\""), std::string::npos) << arrived;        // and its label
    EXPECT_NE(arrived.find("\"category\""), std::string::npos) << arrived;
    EXPECT_NE(arrived.find("\"default_channel\""), std::string::npos) << arrived;
    EXPECT_NE(arrived.find("x-idlefront-data"), std::string::npos) << arrived;
    ASSERT_TRUE(Eventually([&] {
        return Child({dunstctl, "count", "displayed"}, env, dir.path() / "count.txt").Wait(5.0) == 0 &&
               test::Slurp(dir.path() / "count.txt").starts_with("1");
    }, 10.0));

    // The player takes the action: the reminder opens the game with the push item and ends.
    ASSERT_EQ(Child({dunstctl, "action", "0"}, env, dir.path() / "action.txt").Wait(10.0), 0);
    ASSERT_EQ(reminder.Wait(20.0), 0) << test::Slurp(dir.path() / "reminder.txt");
    const std::string said = test::Slurp(dir.path() / "reminder.txt");
    const auto at = said.find("process ");
    ASSERT_NE(at, std::string::npos) << said;
    const pid_t opened = static_cast<pid_t>(std::stoi(said.substr(at + 8)));
    // The opened game paid the five diamonds of its push item into the same save.
    const bool paid = Eventually([&] {
        if (!std::filesystem::exists(save / "prefs.sqlite")) return false;
        PrefsStore stored(save);
        return keys::diamond.Get(stored) == keys::diamond.info.fresh + 5;
    }, 30.0);
    kill(opened, SIGTERM);
    for (int i = 0; i < 100 && kill(opened, 0) == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (kill(opened, 0) == 0) kill(opened, SIGKILL);
    EXPECT_TRUE(paid);
}

// Where a user systemd runs, the reminder really is a timer of its own unit, and cancelling
// stops it; elsewhere the commands are what the game would start.
TEST(ReminderDesktop, TheSixHourTimerIsAUnitOfTheGameThatCancellingStops) {
    const ReminderRequest request{.text = "Back soon", .action = "Open", .channel = "default_channel", .data = "",
                                  .inSeconds = 21600};
    const auto run = Reminders::ScheduleCommand("/usr/games/idlefront", "idlefront-reminder", {"--data-dir", "/d"}, request);
    const std::vector<std::string> expected{"systemd-run", "--user", "--unit=idlefront-reminder", "--on-active=21600s",
                                            "--timer-property=AccuracySec=1s", "--collect", "--quiet", "--",
                                            "/usr/games/idlefront", "--remind", "Back soon", "--remind-action", "Open",
                                            "--channel", "default_channel", "--data-dir", "/d"};
    EXPECT_EQ(run, expected);
    EXPECT_EQ(Reminders::CancelCommand("idlefront-reminder"),
              (std::vector<std::string>{"systemctl", "--user", "stop", "idlefront-reminder.timer",
                                        "idlefront-reminder.service"}));
    Reminders reminders;
    if (!reminders.Available()) GTEST_SKIP() << "no user systemd runs here; the commands were checked";
    reminders.program = IDLEFRONT_BINARY;
    reminders.unit = "idlefront-reminder-test-" + std::to_string(getpid());
    ASSERT_TRUE(reminders.Schedule(request));
    EXPECT_EQ(RunProgram({"systemctl", "--user", "is-active", "--quiet", reminders.unit + ".timer"}), 0);
    reminders.CancelAll();
    EXPECT_NE(RunProgram({"systemctl", "--user", "is-active", "--quiet", reminders.unit + ".timer"}), 0);
}

}  // namespace
}  // namespace idlefront
