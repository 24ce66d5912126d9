#pragma once
// The leave reminder on a desktop. It must fire while the game is closed, so it is a systemd user
// timer (a unit named after the game, which cancelling stops) whose command is the game itself in
// its reminder mode: that posts the notification, with an action that opens the game from it.
// Every program is started with an argument vector, never through a shell.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace idlefront {

struct ReminderRequest {
    std::string text;     // what the notification says
    std::string action;   // the label of its action that opens the game
    std::string channel;  // "default_channel" or "secondary_channel"
    std::string data;     // the push item's JSON, or nothing
    long long inSeconds = 0;
};

class Reminders {
public:
    std::filesystem::path program;           // the game, started by the timer
    std::string unit = "idlefront-reminder";  // the timer's unit
    std::vector<std::string> gameArgs;        // what the game opened from it needs (its save's folder)
    // Headless runs record the commands and start nothing.
    bool launch = true;
    std::vector<std::vector<std::string>> commands;  // every command asked for, newest last

    // Whether a user systemd answers here; asked once.
    bool Available();
    bool Schedule(const ReminderRequest& request);
    void CancelAll();

    static std::vector<std::string> ScheduleCommand(const std::filesystem::path& program, const std::string& unit,
                                                    const std::vector<std::string>& gameArgs,
                                                    const ReminderRequest& request);
    static std::vector<std::string> CancelCommand(const std::string& unit);

private:
    int Run(const std::vector<std::string>& argv);
    std::optional<bool> available_;
};

// Starts `argv` and waits for it; its exit status, or -1 when it could not be started.
int RunProgram(const std::vector<std::string>& argv);
// Starts `argv` in a session of its own and does not wait; its process id, or -1.
int StartProgram(const std::vector<std::string>& argv);

}  // namespace idlefront
