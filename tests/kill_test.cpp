// A headless game killed at random moments while it shops: every level a script printed after
// `flushed` is in the save the next start reads, however fast the frames ran in between.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/number_format.h"
#include "common/save_keys.h"
#include "platform/clock.h"
#include "platform/prefs_store.h"
#include "run_game.h"
#include "test_support.h"

namespace idlefront {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// The game's standard output, read as it comes through a pipe, so the test can strike the moment
// a line is out.
class PrintedLevels {
public:
    explicit PrintedLevels(const fs::path& fifo) : fd_(::open(fifo.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~PrintedLevels() {
        if (fd_ >= 0) ::close(fd_);
    }
    PrintedLevels(const PrintedLevels&) = delete;
    PrintedLevels& operator=(const PrintedLevels&) = delete;

    // Reads until `count` whole lines are in, or the game closes its output; false then.
    bool WaitFor(std::size_t count) {
        char chunk[256];
        while (levels_.size() < count) {
            const ssize_t n = ::read(fd_, chunk, sizeof chunk);
            if (n <= 0) return false;
            for (ssize_t i = 0; i < n; ++i) {
                if (chunk[i] != '\n') {
                    partial_ += chunk[i];
                    continue;
                }
                levels_.push_back(std::stoi(partial_));
                partial_.clear();
            }
        }
        return true;
    }
    // What is left in the pipe once the game is gone.
    void ReadToTheEnd() { WaitFor(std::numeric_limits<std::size_t>::max()); }
    const std::vector<int>& Levels() const { return levels_; }

private:
    int fd_;
    std::vector<int> levels_;
    std::string partial_;  // a line the game may be killed in the middle of
};

int SavedLevel(const fs::path& save, int item) {
    const PrefsStore store(save);
    return keys::itemUpgradeCount.Get(store, item);
}

// Buys a war upgrade over and over; each level is printed only once the save holds it, and the
// game plays on at full speed between purchases, which is when the save's log is started over.
std::string ShoppingScript(int item) {
    const std::string row = "Canvas/BottomPanel/Lists/War/Content/ItemUpgrade" + std::to_string(item);
    std::string script = "frames 2\nclick Canvas/BottomPanel/Tabs/War\nscroll " + row + "/Buy\n";
    for (int i = 0; i < 40; ++i)
        script += "click " + row + "/Buy\nflushed\nkey itemUpgradeCount" + std::to_string(item) + "\nframes 30\n";
    return script + "wait 1000000\n";
}

TEST(Kill, APurchasePrintedAfterFlushedSurvivesAKillAtAnyMoment) {
    TempDir d;
    const fs::path save = d.path() / "save";
    fs::create_directories(save);
    {
        // A saved game rich enough to buy for the whole test.
        PrefsStore p(save);
        keys::FirstGame.Set(p, 1);
        keys::season2.Set(p, 1);
        keys::gold.Set(p, 1e300);
        // Saved a moment ago: no welcome back covers the tabs.
        keys::timeNow.Set(p, ClockSecond(SystemGameClockNow()));
        p.Flush();
    }
    constexpr int kItems = 2;  // taken in turns, so no upgrade reaches its top level
    for (int item = 0; item < kItems; ++item)
        std::ofstream(d.path() / ("shop" + std::to_string(item) + ".txt")) << ShoppingScript(item);
    std::ofstream(d.path() / "in.txt");

    std::mt19937 rng(29);
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int item = round % kItems;
        const int before = SavedLevel(save, item);
        const auto out = d.path() / "out", err = d.path() / "err.txt";
        ::unlink(out.c_str());
        ASSERT_EQ(::mkfifo(out.c_str(), 0600), 0);
        const pid_t pid = test::StartGame({"--headless", "--seed", std::to_string(round), "--data-dir", save.string(),
                                           "--script", (d.path() / ("shop" + std::to_string(item) + ".txt")).string()},
                                          d.path() / "in.txt", out, err);
        // The moment: just after a few printed levels, or somewhere in the next couple of
        // milliseconds of the game's own work (the next purchase, its flush, the frames between).
        const std::size_t printed = 1 + rng() % 12;
        const auto delay = std::chrono::microseconds(rng() % 2 == 0 ? 0 : rng() % 2000);
        PrintedLevels levels(out);
        const bool allPrinted = levels.WaitFor(printed);
        if (delay.count() > 0) std::this_thread::sleep_for(delay);
        ::kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(allPrinted && WIFSIGNALED(status)) << "the game ended on its own: " << test::Slurp(err);
        levels.ReadToTheEnd();

        EXPECT_EQ(levels.Levels().front(), before + 1) << "the start did not carry on from the save";
        const int saved = SavedLevel(save, item);
        // The purchase after the last one printed may be in the save too, never one more.
        EXPECT_GE(saved, levels.Levels().back()) << "a level printed as saved was lost";
        EXPECT_LE(saved, levels.Levels().back() + 1);
    }
}

}  // namespace
}  // namespace idlefront
