// Scripts against a hostile world: pictures that cannot be written, input that never ends,
// numbers that are barely numbers, a save that cannot be written.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/script.h"
#include "run_game.h"
#include "store_support.h"
#include "test_support.h"

namespace idlefront {
namespace {

using test::FileRows;
using test::SaveWriteLock;

namespace fs = std::filesystem;
using test::Result;
using test::RunGame;
using test::Slurp;
using test::TempDir;

// Each run with the same TempDir plays on the one save folder under it, so a later run starts from
// what an earlier one left there. A case that needs a fresh save must name its own folder instead.
Result RunScript(const TempDir& d, const fs::path& script) {
    return RunGame(d, {"--headless", "--data-dir", (d.path() / "save").string(), "--script", script.string()});
}

// The file name is fixed, so each call replaces the script before it. The stream is a temporary
// that closes at the end of its statement, so the whole body is in the file before the path is
// returned. Binary mode keeps line ends and byte counts exactly as given, which the cap cases rely
// on.
fs::path WriteScript(const TempDir& d, const std::string& body) {
    const auto p = d.path() / "script.txt";
    std::ofstream(p, std::ios::binary) << body;
    return p;
}

// Everything in a folder, so a test can see that a failed write left nothing behind.
std::vector<std::string> Listing(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    // directory_iterator gives entries in no set order; sorted names can be compared with a
    // literal list.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ScreenshotFaults, AWriteErrorStopsTheScriptAndTheNameStaysAsItWas) {
    TempDir d;
    const struct {
        std::string file;
        std::string message;
    } cases[] = {
        // A full disk at the first byte; the device is written as it is, never replaced.
        {"/dev/full", "line 2: screenshot cannot write \"/dev/full\": No space left on device"},
        // A folder in which nothing can be made, not even by root.
        {"/proc/shot.png", "line 2: screenshot cannot write \"/proc/shot.png\": "},
    };
    for (const auto& c : cases) {
        const Result r = RunScript(d, WriteScript(d, "frames 1\nscreenshot " + c.file + "\nkey diamond\n"));
        EXPECT_EQ(r.code, 2) << c.file;
        // The search is for a substring: the /proc message ends at its colon, which leaves the
        // system's reason open, while the /dev/full one pins the reason as well.
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "") << "the script ran on after " << c.file;
        // The message has to speak of the path the script gave, not of a scratch name beside it.
        EXPECT_EQ(r.err.find(".part"), std::string::npos) << r.err;
    }
    // A picture moved into place over the device would have left a regular file here.
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
    EXPECT_FALSE(fs::exists("/proc/shot.png"));
}

TEST(ScreenshotFaults, AReadOnlyFolderKeepsItsPictureAndGetsNoScratchFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into a read-only folder anyway, so nothing would fail";
    TempDir d;
    const auto folder = d.path() / "shots";
    fs::create_directories(folder);
    std::ofstream(folder / "old.png") << "the picture taken yesterday";
    // Read and search permission still let the test list the folder and read the old picture, but
    // making, renaming or removing an entry needs write permission on the folder.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    // Over the picture already there, and beside it.
    for (const std::string name : {"old.png", "new.png"}) {
        const auto shot = folder / name;
        const Result r = RunScript(d, WriteScript(d, "screenshot " + shot.string() + "\n"));
        EXPECT_EQ(r.code, 2) << name;
        EXPECT_NE(r.err.find("line 1: screenshot cannot write \"" + shot.string() + "\": Permission denied"),
                  std::string::npos)
            << r.err;
        // The same single name is expected in both rounds: new.png must not appear, nor a scratch
        // file in either.
        EXPECT_EQ(Listing(folder), std::vector<std::string>{"old.png"});
        EXPECT_EQ(Slurp(folder / "old.png"), "the picture taken yesterday");
    }
    // Entries cannot be deleted from a folder without write permission, so it is given back before
    // the temporary folder goes. The checks in the loop are EXPECTs, which do not return early, so
    // a failed one still gets here.
    fs::permissions(folder, fs::perms::owner_all);
}

// Standard output is a pipe when the picture is piped to another program: /dev/stdout then
// names no file, and the picture goes down the pipe whole.
TEST(ScreenshotFaults, APictureOnStandardOutputGoesDownThePipe) {
    TempDir d;
    const auto script = WriteScript(d, "frames 1\nscreenshot /dev/stdout\n");
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    // The child puts the pipe's write end in place of its standard output and becomes the game;
    // the parent reads the other end. The game is started by hand here because the test needs the
    // raw bytes of that pipe.
    const pid_t pid = fork();
    if (pid == 0) {
        ::dup2(pipeFds[1], 1);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        // Set after the fork, these reach only the child and the game it becomes; the test process
        // keeps its own environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string bin = IDLEFRONT_BINARY, a1 = "--headless", a2 = "--data-dir", a3 = (d.path() / "save").string(),
                    a4 = "--script", a5 = script.string();
        char* argv[] = {bin.data(), a1.data(), a2.data(), a3.data(), a4.data(), a5.data(), nullptr};
        execv(bin.c_str(), argv);
        // Reached only when execv fails. _exit runs no destructors, so the child does not remove
        // the temporary folder that the parent still uses, and the code 127 fails the exit check
        // below.
        _exit(127);
    }
    ::close(pipeFds[1]);
    std::string bytes;
    std::array<char, 65536> chunk{};
    // read returns 0 only when no write end is open any more, which is why the parent closes its
    // own copy first; otherwise this loop would wait forever.
    for (ssize_t n = 0; (n = ::read(pipeFds[0], chunk.data(), chunk.size())) > 0;) bytes.append(chunk.data(), n);
    ::close(pipeFds[0]);
    int status = 0;
    // Waiting comes after the pipe is drained: a picture larger than the pipe's buffer would block
    // the child in its write, and neither process would go on.
    waitpid(pid, &status, 0);
    // The exit code means something only for a process that exited by itself, so a child ended by
    // a signal stops the test here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ASSERT_GT(bytes.size(), 8U);
    // A PNG starts with an eight-byte signature whose second to fourth bytes are these letters.
    // Finding them at this offset also shows that nothing was printed ahead of the picture.
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
}

TEST(ScreenshotFaults, APictureTakenThroughALinkReplacesWhatTheLinkNames) {
    TempDir d;
    const auto folder = d.path() / "shots";
    fs::create_directories(folder);
    std::ofstream(folder / "real.png") << "old";
    // Mode 0640, set explicitly so that the check below can tell a kept mode from one given to a
    // newly made file.
    fs::permissions(folder / "real.png", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // The target is relative and so is resolved from the link's own folder, not from the folder
    // the game runs in.
    fs::create_symlink("real.png", folder / "link.png");
    const Result r = RunScript(d, WriteScript(d, "screenshot " + (folder / "link.png").string() + "\n"));
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(fs::is_symlink(folder / "link.png"));
    EXPECT_EQ(Slurp(folder / "real.png").substr(1, 3), "PNG");
    EXPECT_EQ(fs::status(folder / "real.png").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // Two names and no more: the picture went into real.png and no scratch file stayed beside it.
    EXPECT_EQ(Listing(folder), (std::vector<std::string>{"link.png", "real.png"}));
}

// Commands ahead of the offending line have already run when the cap is met, so those cases expect
// the first "0" in the output together with exit code 2. The line end is not counted: 65536 bytes
// followed by "\r\n" still pass.
TEST(ScriptInput, ALineOrAScriptPastItsCapStopsTheScriptNamingTheCapAndTheLine) {
    TempDir d;
    const std::string lineCap = "the line goes on past 65536 bytes (64 KiB), the most a script line may hold";
    const std::string scriptCap = "the script goes on past 16777216 bytes (16 MiB), the most a script may hold";
    // Comment lines of 1024 bytes after 21 bytes of commands: the 16384th of them holds the byte
    // past 16 MiB, and a last line of 1003 bytes brings 16383 of them to 16 MiB exactly.
    std::string bigScript = "frames 1\nkey diamond\n";
    // One "#", 1022 letters and the line end make 1024 bytes.
    const std::string kibLine = "#" + std::string(1022, 'x') + "\n";
    for (int i = 0; i < 16383; ++i) bigScript += kibLine;
    const std::string exactlyAllowed = bigScript + "#" + std::string(1001, 'y') + "\n";
    const std::string oneTooMany = bigScript + kibLine;
    // Checks the sum before any case runs: 21 + 16383 * 1024 + 1003 = 16777216. A change to the
    // commands at the top has to be made up for in the last line.
    ASSERT_EQ(exactlyAllowed.size(), 16U << 20);

    const struct {
        const char* what;
        std::string script;  // empty: read /dev/zero, one line that never ends
        int code;
        std::string out;
        std::string message;
    } cases[] = {
        {"an endless line", "", 2, "", "/dev/zero, line 1: " + lineCap},
        {"a long line", "frames 1\nkey diamond\n# " + std::string(70000, 'x') + "\nkey diamond\n", 2, "0\n",
         "line 3: " + lineCap},
        {"a line one byte too long", "frames 1\nkey diamond\n#" + std::string(65536, 'x') + "\n", 2, "0\n",
         "line 3: " + lineCap},
        {"the longest line", "#" + std::string(65535, 'x') + "\r\nframes 1\nkey diamond\n", 0, "0\n", ""},
        {"the longest line without a line end", "frames 1\nkey diamond\n#" + std::string(65535, 'x'), 0, "0\n", ""},
        {"the longest script", exactlyAllowed, 0, "0\n", ""},
        {"a script past its cap", oneTooMany, 2, "0\n", "line 16386: " + scriptCap},
    };
    int run = 0;
    for (const auto& c : cases) {
        // A new save each time: what one case's run left must not decide the next.
        const fs::path script = c.script.empty() ? fs::path("/dev/zero") : WriteScript(d, c.script);
        const Result r = RunGame(d, {"--headless", "--data-dir", (d.path() / ("save" + std::to_string(++run))).string(),
                                     "--script", script.string()});
        EXPECT_EQ(r.code, c.code) << c.what << ": " << r.err;
        EXPECT_EQ(r.out, c.out) << c.what;
        // Cases that succeed carry no message, and their error output is left unchecked.
        if (!c.message.empty()) {
            EXPECT_NE(r.err.find(c.message), std::string::npos) << c.what << ": " << r.err;
        }
    }
}

// A game on simulated clocks driven by the script runner in this process, so a case can see how
// many frames a command played and how far it moved the calendar.
class ScriptArguments : public testing::Test {
protected:
    void SetUp() override {
        game_ = test::MakeGame(dir_.path());
        host_.engine = &game_->engine();
        host_.scene = &game_->scene();
        // Frames the runner asks for come through here and are counted.
        host_.runFrame = [this] {
            ++frames_;
            game_->Frame();
        };
        // This first frame goes straight to the game, past the counter, so frames_ is still 0 when
        // a test begins.
        game_->Frame();
    }

    // Members are destroyed in reverse order, so the folder outlives the game whose save lies in
    // it, and the game outlives the host that points into it.
    TempDir dir_;
    std::unique_ptr<Game> game_;
    ScriptHost host_;
    long long frames_ = 0;
};

TEST_F(ScriptArguments, OddNumbersGetTheirOwnAnswer) {
    // This is 1e-401 written out in digits. As a double it rounds to zero, yet it is above zero
    // and so must still play one frame.
    const std::string tinyDecimal = "0." + std::string(400, '0') + "1";
    // Play runs at 60 frames a second, so "wait 0.5" is 30 frames and the year's limit of 31536000
    // seconds is 1892160000 frames. A value is judged as a whole: 1 with 400 zeros and "e-380" is
    // 1e20, a valid number that is over the limit, not a malformed one.
    const struct {
        std::string line;
        std::string error;  // empty: the command runs
        long long frames;
        double away;  // seconds the calendar moves on
    } cases[] = {
        // Any wait above zero is at least a frame, however short, even below the smallest double.
        {"wait 1e-320", "", 1, 0},
        {"wait 4.9e-324", "", 1, 0},
        {"wait 1e-400", "", 1, 0},
        {"wait " + tinyDecimal, "", 1, 0},
        {"wait 1e-99999999999999999999", "", 1, 0},
        {"wait 0.5", "", 30, 0},
        {"wait 1", "", 60, 0},
        {"wait  3", "", 180, 0},
        {"wait 0", "", 0, 0},
        {"wait -0", "", 0, 0},
        {"wait -1e-400", "wait needs a number of seconds, not \"-1e-400\"", 0, 0},
        {"wait nan", "wait needs a number of seconds, not \"nan\"", 0, 0},
        {"wait -inf", "wait needs a number of seconds, not \"-inf\"", 0, 0},
        {"wait 1e", "wait needs a number of seconds, not \"1e\"", 0, 0},
        {"wait 0x10", "wait needs a number of seconds, not \"0x10\"", 0, 0},
        {"wait +5", "wait needs a number of seconds, not \"+5\"", 0, 0},
        {"wait inf", "wait takes at most 31536000 seconds (a year of play)", 0, 0},
        {"wait 1e308", "wait takes at most 31536000 seconds (a year of play)", 0, 0},
        {"wait 1e99999999999999999999", "wait takes at most 31536000 seconds (a year of play)", 0, 0},
        {"wait 1" + std::string(400, '0') + "e-380", "wait takes at most 31536000 seconds (a year of play)", 0, 0},
        // An absence moves the calendar, never the frames.
        {"away 1e-320", "", 0, 0},
        {"away 1.5", "", 0, 1.5},
        {"away 0", "", 0, 0},
        {"away -0", "", 0, 0},
        {"away 31536000", "", 0, 31536000},
        {"away nan", "away needs a number of seconds, not \"nan\"", 0, 0},
        {"away 1e", "away needs a number of seconds, not \"1e\"", 0, 0},
        {"away 0x10", "away needs a number of seconds, not \"0x10\"", 0, 0},
        {"away -2", "away needs a number of seconds, not \"-2\"", 0, 0},
        {"away inf", "away takes at most 31536000 seconds (a year away)", 0, 0},
        {"away 1e308", "away takes at most 31536000 seconds (a year away)", 0, 0},
        // Frames and touches are counted in digits.
        {"frames 0", "", 0, 0},
        {"frames -0", "", 0, 0},
        {"frames  3", "", 3, 0},
        {"frames 1e-320", "frames needs a whole number, not \"1e-320\"", 0, 0},
        {"frames nan", "frames needs a whole number, not \"nan\"", 0, 0},
        {"frames inf", "frames needs a whole number, not \"inf\"", 0, 0},
        {"frames 1e308", "frames needs a whole number, not \"1e308\"", 0, 0},
        {"frames 1e", "frames needs a whole number, not \"1e\"", 0, 0},
        {"frames 0x10", "frames needs a whole number, not \"0x10\"", 0, 0},
        {"frames 1892160001", "frames takes at most 1892160000 frames (a year of play)", 0, 0},
        {"tap 0", "", 0, 0},
        {"tap -0", "", 0, 0},
        {"tap  3", "", 0, 0},
        {"tap 1e-320", "tap needs a whole number, not \"1e-320\"", 0, 0},
        {"tap nan", "tap needs a whole number, not \"nan\"", 0, 0},
        {"tap inf", "tap needs a whole number, not \"inf\"", 0, 0},
        {"tap 1e308", "tap needs a whole number, not \"1e308\"", 0, 0},
        {"tap 1e", "tap needs a whole number, not \"1e\"", 0, 0},
        {"tap 0x10", "tap needs a whole number, not \"0x10\"", 0, 0},
        {"tap 101", "tap takes at most 100 touches", 0, 0},
    };
    std::ostringstream out;
    // One runner takes all the cases in turn, so a refused line must leave it fit to run the next.
    ScriptRunner runner(host_, out);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        frames_ = 0;
        // The calendar also moves with every frame played; an absence moves it on its own.
        const auto absence = [this] { return game_->engine().clock().Now() - game_->engine().time.time; };
        // The difference between the calendar and the play time leaves out what frames add to
        // both. "wait 3" plays 180 frames and changes it by nothing, while "away 1.5" plays none
        // and changes it by 1.5.
        const double before = absence();
        std::string error;
        try {
            runner.Execute(c.line);
        } catch (const ScriptError& e) {
            error = e.what();
        }
        // The whole message is compared, and an empty one means that the command did not throw.
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(frames_, c.frames);
        EXPECT_NEAR(absence() - before, c.away, 1e-3);
    }
    EXPECT_EQ(out.str(), "");
}



TEST_F(ScriptArguments, FlushedGivesUpOnASaveThatCannotBeWrittenAndCarriesOnOnceItCan) {
    // A short deadline keeps the failing case quick. The "0.2 s" in the expected message is this
    // value, so the two change together.
    host_.saveDeadline = std::chrono::milliseconds(200);
    std::ostringstream out;
    ScriptRunner runner(host_, out);
    const PrefsStore& prefs = game_->prefs();
    SaveWriteLock lock(prefs.FilePath());
    runner.Execute("frames 3");
    // With no change waiting, flushed would have nothing to write and the failure expected below
    // would prove nothing.
    ASSERT_GT(prefs.DirtyCount(), 0U) << "the frames wrote nothing for the save to keep";
    try {
        runner.Execute("flushed");
        // Reached only if flushed returns while the lock is still held.
        ADD_FAILURE() << "flushed returned with " << prefs.DirtyCount() << " change(s) unwritten";
    } catch (const ScriptError& e) {
        EXPECT_NE(std::string(e.what()).find("flushed: the save \"" + prefs.FilePath().string() +
                                             "\" could not be written within 0.2 s"),
                  std::string::npos)
            << e.what();
    }
    lock.Release();
    // The same runner and store try again: the changes that could not be written are still held,
    // and now reach the file.
    runner.Execute("flushed");
    EXPECT_EQ(prefs.DirtyCount(), 0U);
    // Read from the file itself, so the checks below do not rest on the store's own word that
    // nothing is left to write.
    const auto onDisk = FileRows(prefs.FilePath());
    EXPECT_EQ(onDisk.at("timeNow"), std::to_string(prefs.GetInt("timeNow")));
    // Equal counts show that no entry was left out of the file and that it holds no extra rows.
    EXPECT_EQ(onDisk.size(), prefs.Entries().size());
}

}  // namespace
}  // namespace idlefront
