#pragma once
// Running the built game as a player or a script does: the real program, started with an
// argument vector (no shell), headless or with an offscreen window.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "temp_dir.h"

namespace idlefront::test {

struct Result {
    int code = -1;
    std::string out, err;
};

inline std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Changes to the game's environment: a variable set, or (no value) unset.
using Environment = std::vector<std::pair<std::string, std::optional<std::string>>>;

// Starts the game binary with arguments (no shell) and returns its pid at once: standard input
// read from `in`, standard output and error written to `out` and `err`. The caller waits for
// it, or kills it.
inline pid_t StartGame(std::vector<std::string> args, const std::filesystem::path& in, const std::filesystem::path& out,
                       const std::filesystem::path& err, bool window = false, std::string bin = IDLEFRONT_BINARY,
                       const Environment& environment = {}) {
    const pid_t pid = fork();
    if (pid == 0) {
        const int inFd = open(in.c_str(), O_RDONLY);
        const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(inFd, 0);
        dup2(outFd, 1);
        dup2(errFd, 2);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The graphics driver a window loads (and unloads) keeps a few allocations to the end;
        // in sanitizer builds the leak check would blame them on us. Headless runs stay checked.
        if (window) setenv("LSAN_OPTIONS", "detect_leaks=0", 1);
        for (const auto& [name, value] : environment) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        std::vector<char*> argv;
        argv.push_back(bin.data());
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(bin.c_str(), argv.data());
        _exit(127);
    }
    return pid;
}

// Runs the game binary with arguments (no shell), capturing both streams.
inline Result RunGame(const TempDir& scratch, std::vector<std::string> args, const std::string& stdinText = "",
               bool window = false, std::string bin = IDLEFRONT_BINARY, const Environment& environment = {}) {
    const auto outFile = scratch.path() / "out.txt", errFile = scratch.path() / "err.txt", inFile = scratch.path() / "in.txt";
    std::ofstream(inFile) << stdinText;
    const pid_t pid = StartGame(std::move(args), inFile, outFile, errFile, window, std::move(bin), environment);
    int status = 0;
    waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(outFile), Slurp(errFile)};
}

// Starts a headless game on `dataDir` running `script` and returns at once; its output goes
// nowhere. The caller waits for it, or kills it.
inline pid_t StartHeadless(const std::filesystem::path& dataDir, const std::filesystem::path& script) {
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        const int devnull = ::open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        dup2(devnull, 2);
        std::string bin = IDLEFRONT_BINARY, a1 = "--headless", a2 = "--data-dir", a3 = dataDir.string(),
                    a4 = "--script", a5 = script.string();
        char* argv[] = {bin.data(), a1.data(), a2.data(), a3.data(), a4.data(), a5.data(), nullptr};
        execv(bin.c_str(), argv);
        _exit(127);
    }
    return pid;
}

}  // namespace idlefront::test
