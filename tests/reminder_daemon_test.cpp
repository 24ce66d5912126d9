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
#include "platform/prefs_store.h"
#include "platform/reminders.h"
#include "run_game.h"
#include "temp_dir.h"

namespace idlefront {
namespace {

using Env = std::map<std::string, std::string>;

// A program of the desktop, found on the path; the test fails when one is missing (scripts/test
// installs them).
std::string Tool(const std::string& name) {
    for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"}) {
        const std::filesystem::path p = std::filesystem::path(dir) / name;
        if (std::filesystem::exists(p)) return p.string();
    }
    return {};
}

// One child process, ended by its id when the test is done with it.
class Child {
public:
    Child(const std::vector<std::string>& argv, const Env& env, const std::filesystem::path& out) {
        pid_ = fork();
        if (pid_ == 0) {
            const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, 1);
            dup2(fd, 2);
            for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
            std::vector<char*> args;
            for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            execv(args[0], args.data());
            _exit(127);
        }
    }
    ~Child() { Stop(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    pid_t pid() const { return pid_; }
    // Waits for its end (at most `seconds`); its exit status, or -1.
    int Wait(double seconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (pid_ > 0 && std::chrono::steady_clock::now() < until) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }
    void Stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        if (Wait(5.0) < 0 && pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
};

bool Eventually(const std::function<bool()>& done, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return done();
}

// A display number no X server holds here.
int FreeDisplay() {
    for (int n = 90 + getpid() % 200;; ++n)
        if (!std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock") &&
            !std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)))
            return n;
}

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
