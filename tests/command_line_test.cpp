// The program as a player or a script runs it: options, scripts, the save lock, screenshots.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"

namespace idlefront {
namespace {

using test::TempDir;

struct Result {
    int code = -1;
    std::string out, err;
};

std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Runs the game binary with arguments (no shell), capturing both streams.
Result RunGame(const TempDir& scratch, std::vector<std::string> args, const std::string& stdinText = "",
               bool window = false) {
    const auto outFile = scratch.path() / "out.txt", errFile = scratch.path() / "err.txt", inFile = scratch.path() / "in.txt";
    std::ofstream(inFile) << stdinText;
    const pid_t pid = fork();
    if (pid == 0) {
        const int in = open(inFile.c_str(), O_RDONLY);
        const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The graphics driver a window loads (and unloads) keeps a few allocations to the end;
        // in sanitizer builds the leak check would blame them on us. Headless runs stay checked.
        if (window) setenv("LSAN_OPTIONS", "detect_leaks=0", 1);
        std::vector<char*> argv;
        std::string bin = IDLEFRONT_BINARY;
        argv.push_back(bin.data());
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(bin.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(outFile), Slurp(errFile)};
}

std::filesystem::path WriteScript(const TempDir& d, const std::string& body) {
    const auto p = d.path() / "script.txt";
    std::ofstream(p) << body;
    return p;
}

TEST(CommandLine, HelpAndBadOptions) {
    TempDir d;
    Result help = RunGame(d, {"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("--headless"), std::string::npos);
    EXPECT_NE(help.out.find("--data-dir"), std::string::npos);
    Result bad = RunGame(d, {"--frobnicate"});
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.err.find("unknown option --frobnicate"), std::string::npos);
    EXPECT_EQ(RunGame(d, {"--seed", "x"}).code, 2);
    EXPECT_EQ(RunGame(d, {"--version"}).out.rfind("Idle Front ", 0), 0u);
}

TEST(CommandLine, HeadlessScriptReadsTheGameAndTheSave) {
    TempDir d;
    const auto data = d.path() / "save";
    const auto shot = d.path() / "main.png";
    const auto script = WriteScript(d, "frames 3\n"
                                       "print Canvas/TopBar/Gold/Value\n"
                                       "key gold\n"
                                       "key diamond\n"
                                       "shown Canvas/ETCCanvas\n"
                                       "back\n"
                                       "frames 1\n"
                                       "shown Canvas/ETCCanvas/Quit\n"
                                       "tree Canvas/ETCCanvas/Quit\n"
                                       "screenshot " + shot.string() + "\n"
                                       "dump\n"
                                       "click Canvas/ETCCanvas/Quit/Confirm\n"
                                       "print never/reached\n");
    Result r = RunGame(d, {"--headless", "--data-dir", data.string(), "--script", script.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    std::istringstream out(r.out);
    std::vector<std::string> lines;
    for (std::string l; std::getline(out, l);) lines.push_back(l);
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0], "0");
    EXPECT_EQ(lines[1], "0");
    EXPECT_EQ(lines[2], "0");
    EXPECT_EQ(lines[3], "0");
    EXPECT_EQ(lines[4], "1");
    EXPECT_NE(r.out.find("Canvas/ETCCanvas/Quit/Confirm button enabled=1"), std::string::npos);
    EXPECT_NE(r.out.find("\ngold=0\n"), std::string::npos);
    EXPECT_NE(r.out.find("\ntimeNow="), std::string::npos);
    // A real PNG of the canvas size.
    const std::string png = Slurp(shot);
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    auto be32 = [&png](std::size_t at) {
        return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
               (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
    };
    EXPECT_EQ(be32(16), 720u);
    EXPECT_EQ(be32(20), 1280u);
}

TEST(CommandLine, BadScriptLinesStopWithExitCodeTwo) {
    TempDir d;
    const auto data = d.path() / "save";
    const struct {
        const char* script;
        const char* message;
    } cases[] = {
        {"frames 1\nexplode\n", "line 2: unknown command \"explode\""},
        {"print Canvas/Nowhere\n", "no screen object at Canvas/Nowhere"},
        {"click Canvas/TopBar/Gold/Value\n", "is not a button"},
        {"frames -3\n", "frames needs a whole number"},
        {"tap 100000000000\n", "tap takes at most 100 touches"},
        {"click Canvas/ETCCanvas/Quit/Confirm\n", "is not shown"},
        {"back\nframes 1\nclick Canvas/TopBar/Options\n",
         "line 3: Canvas/TopBar/Options is covered by Canvas/ETCCanvas/Backdrop"},
    };
    for (const auto& c : cases) {
        Result r = RunGame(d, {"--headless", "--data-dir", data.string(), "--script", WriteScript(d, c.script).string()});
        EXPECT_EQ(r.code, 2) << c.script;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    EXPECT_EQ(RunGame(d, {"--headless", "--script", (d.path() / "missing.txt").string()}).code, 2);
}

TEST(CommandLine, HeadlessReadsCommandsFromStandardInput) {
    TempDir d;
    Result r = RunGame(d, {"--headless", "--data-dir", (d.path() / "save").string()},
                       "frames 2\nkey diamond\nawake\nclipboard\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "0\n1\n\"\"\n");  // the running game keeps the screen on; nothing copied
}

TEST(CommandLine, ASecondGameOnTheSameSaveRefusesToStart) {
    TempDir d;
    const auto data = d.path() / "save";
    std::filesystem::create_directories(data);
    auto holder = test::MakeGame(data);  // this process holds the save
    Result r = RunGame(d, {"--headless", "--data-dir", data.string()}, "frames 1\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("already running"), std::string::npos) << r.err;
}

TEST(CommandLine, TheWindowRunsTheSameScript) {
    // Without --headless the game opens its window (the offscreen video driver here) and the
    // script drives it frame by frame at the display's pace.
    TempDir d;
    const auto shot = d.path() / "window.png";
    Result r = RunGame(d, {"--data-dir", (d.path() / "save").string(), "--script",
                           WriteScript(d, "frames 20\nback\nframes 2\nshown Canvas/ETCCanvas/Quit\nscreenshot " +
                                              shot.string() + "\nquit\n")
                               .string()},
                       "", true);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "1\n");
    EXPECT_GT(std::filesystem::file_size(shot), 10000u);
}

TEST(CommandLine, AbsenceAndWaitMoveTheClocks) {
    TempDir d;
    const auto data = d.path() / "save";
    Result r = RunGame(d, {"--headless", "--seed", "3", "--data-dir", data.string()},
                   "frames 2\nkey timeNow\naway 3600\nwait 1\nkey timeNow\n");
    ASSERT_EQ(r.code, 0) << r.err;
    std::istringstream out(r.out);
    long long before = 0, after = 0;
    out >> before >> after;
    EXPECT_NEAR(static_cast<double>(after - before), 3601.0, 1.0);
}

}  // namespace
}  // namespace idlefront
