#pragma once
// Script commands: drive the game line by line, headless or in the window.

#include <chrono>
#include <filesystem>
#include <functional>
#include <istream>
#include <ostream>
#include <stdexcept>
#include <string>

namespace idlefront {

class Engine;
class PrefsStore;
struct GameScene;

// What a script needs from the run it drives.
struct ScriptHost {
    Engine* engine = nullptr;
    GameScene* scene = nullptr;
    std::function<void()> runFrame;  // one frame of 1/60 s
    std::function<void(const std::filesystem::path&)> screenshot;
    // How long `flushed` waits, in real time, for the save to be written before it gives up.
    std::chrono::milliseconds saveDeadline{5000};
    // How long `cloud-wait` waits, in real time, for the cloud's requests to be answered.
    std::chrono::milliseconds cloudDeadline{15000};
};

// A bad command or path: the run stops with exit code 2.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ScriptRunner {
public:
    ScriptRunner(ScriptHost host, std::ostream& out) : host_(std::move(host)), out_(out) {}
    // Runs every command; returns false once the script has quit the game.
    // Throws ScriptError with "line N: ..." on a bad command.
    bool Run(std::istream& in);
    bool Execute(const std::string& line);  // one command; false after `quit`

    // The shown subtree as the `tree` command prints it.
    static void PrintTree(const Engine& engine, const std::string& path, std::ostream& out);

private:
    void Screenshot(const std::string& file);
    void WaitUntilSaved(PrefsStore& prefs) const;
    void WaitForCloud();

    ScriptHost host_;
    std::ostream& out_;
    int nextTouchId_ = 1000;
};

}  // namespace idlefront
