/*
 * Builds argument vectors for systemd's command line tools and runs them as child processes.
 * Schedule and CancelAll ask Available first, then pass a built command to Run, which records it
 * and, with launching on, waits for its exit status. The command builders are static and touch no
 * state.
 */
#include "platform/reminders.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace idlefront {

namespace {

// The pointers borrow from `args`, which must outlive the result unchanged; the closing null marks
// the end of the arguments for the spawned program.
std::vector<char*> Argv(const std::vector<std::string>& args) {
    std::vector<char*> out;
    for (const std::string& a : args) out.push_back(const_cast<char*>(a.c_str()));
    out.push_back(nullptr);
    return out;
}

// A child that says nothing on the game's own output.
bool Spawn(const std::vector<std::string>& argv, bool ownSession, pid_t& pid) {
    if (argv.empty()) return false;
    posix_spawn_file_actions_t files;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&files);
    posix_spawnattr_init(&attr);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    if (ownSession) posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
    std::vector<char*> args = Argv(argv);
    const int rc = posix_spawnp(&pid, args[0], &files, &attr, args.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attr);
    return rc == 0;
}

}  // namespace

int RunProgram(const std::vector<std::string>& argv) {
    pid_t pid = 0;
    if (!Spawn(argv, false, pid)) return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    // A child killed by a signal has no exit status and also gives -1, so a caller testing for 0
    // sees a failure.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int StartProgram(const std::vector<std::string>& argv) {
    pid_t pid = 0;
    // Not waited for: the game that starts goes on alone, past the reminder's own end.
    if (!Spawn(argv, true, pid)) return -1;
    return static_cast<int>(pid);
}

std::vector<std::string> Reminders::ScheduleCommand(const std::filesystem::path& program, const std::string& unit,
                                                    const std::vector<std::string>& gameArgs,
                                                    const ReminderRequest& request) {
    // The delay is at least one second: 0 becomes --on-active=1s, 90 becomes --on-active=90s. The
    // bare -- ends systemd-run's own options, so the flags after it reach the game.
    std::vector<std::string> argv{"systemd-run",
                                  "--user",
                                  "--unit=" + unit,
                                  "--on-active=" + std::to_string(std::max(1LL, request.inSeconds)) + "s",
                                  "--timer-property=AccuracySec=1s",
                                  "--collect",
                                  "--quiet",
                                  "--",
                                  program.string(),
                                  "--remind",
                                  request.text,
                                  "--remind-action",
                                  request.action,
                                  "--channel",
                                  request.channel};
    argv.insert(argv.end(), gameArgs.begin(), gameArgs.end());
    if (!request.data.empty()) {
        argv.push_back("--notification");
        argv.push_back(request.data);
    }
    return argv;
}

std::vector<std::string> Reminders::CancelCommand(const std::string& unit) {
    return {"systemctl", "--user", "stop", unit + ".timer", unit + ".service"};
}

int Reminders::Run(const std::vector<std::string>& argv) {
    commands.push_back(argv);
    return launch ? RunProgram(argv) : 0;
}

bool Reminders::Available() {
    // With launching off the answer is true without a probe. The probe calls RunProgram directly,
    // so it never shows up in `commands`.
    if (!available_) available_ = !launch || RunProgram({"systemctl", "--user", "show-environment"}) == 0;
    return *available_;
}

// With launching off a call records two commands, the stop and then the systemd-run. The stop goes
// first because both timers share one unit name, which systemd-run refuses while it is loaded.
bool Reminders::Schedule(const ReminderRequest& request) {
    if (!Available()) return false;
    // One reminder at a time: a new one replaces the one waiting.
    CancelAll();
    return Run(ScheduleCommand(program, unit, gameArgs, request)) == 0;
}

void Reminders::CancelAll() {
    if (!Available()) return;
    // The status is dropped: stopping a unit that isn't loaded fails, and here that only means
    // nothing was waiting.
    Run(CancelCommand(unit));
}

}  // namespace idlefront
