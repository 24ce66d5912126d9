// The save's write-ahead log: it stays small however fast the frames come and after a kill,
// and the thread that plays the frames never waits for the disk.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/prefs_store.h"
#include "store_support.h"
#include "run_game.h"
#include "store_wait.h"
#include "temp_dir.h"

namespace idlefront {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// Far above the megabyte at which the store starts its log over, far below where an unchecked
// log ends up within a second of fast frames.
constexpr std::uintmax_t kLogLimit = 4U << 20;

std::uintmax_t LogSize(const fs::path& dir) {
    std::error_code ec;
    const auto size = fs::file_size(dir / "prefs.sqlite-wal", ec);
    return ec ? 0 : size;
}

// Counts the syncs SQLite asks of the disk on one thread and on all others, and the writes too
// when asked to.
class SyncCounter : public test::DiskShim {
public:
    explicit SyncCounter(std::thread::id watched, bool writesToo = false)
        : DiskShim("idlefront-sync-counter"), watched_(watched), writesToo_(writesToo) {}

    void Count(bool on) { counting_ = on; }
    int OnWatched() const { return onWatched_; }
    int Elsewhere() const { return elsewhere_; }

private:
    int OnSync(sqlite3_file* real, int flags) override {
        Tally();
        return DiskShim::OnSync(real, flags);
    }
    int OnWrite(sqlite3_file* real, const void* b, int n, sqlite3_int64 at) override {
        if (writesToo_) Tally();
        return DiskShim::OnWrite(real, b, n, at);
    }
    void Tally() {
        if (counting_) ++(std::this_thread::get_id() == watched_ ? onWatched_ : elsewhere_);
    }

    std::thread::id watched_;
    bool writesToo_;
    std::atomic<bool> counting_{false};
    std::atomic<int> onWatched_{0};
    std::atomic<int> elsewhere_{0};
};

// A late game's save: about as many keys as the full key table holds.
void FillSave(PrefsStore& store, int keys) {
    for (int i = 0; i < keys; ++i) store.SetInt("benchKey" + std::to_string(i), i);
    ASSERT_TRUE(store.Flush());
}

TEST(SaveLog, FlushesNeverSyncOnTheirThreadAndTheLogStartsOverElsewhere) {
    struct Case {
        const char* name;
        int flushes;
        std::chrono::milliseconds gap;  // between flushes
    };
    // Back to back the copy never catches up by itself; paced like frames it catches up between
    // two flushes, which is when the game's own connection would start the log over.
    const Case cases[] = {{"back to back", 6000, std::chrono::milliseconds(0)},
                          {"paced like frames", 1200, std::chrono::milliseconds(2)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        SyncCounter syncs(std::this_thread::get_id());
        std::vector<std::string> reports;
        std::uintmax_t largest = 0;
        {
            PrefsStore store(dir.path(), [&reports](const std::string& line) { reports.push_back(line); });
            FillSave(store, 1400);
            syncs.Count(true);  // opening syncs, as starting the game may; the frames must not
            for (int i = 1; i <= c.flushes; ++i) {
                store.SetInt("timeNow", i);
                store.SetString("gold", std::to_string(i * 17) + ".5");
                store.Flush();
                largest = std::max(largest, LogSize(dir.path()));
                std::this_thread::sleep_for(c.gap);
            }
            syncs.Count(false);
            EXPECT_EQ(syncs.OnWatched(), 0) << "a flush synced on the frame's thread";
            EXPECT_GT(syncs.Elsewhere(), 0) << "the store's thread never copied the log";
        }
        // The flushes appended a page or more each, 5 to 24 MB in all: the log must have started over.
        EXPECT_LT(largest, kLogLimit);
        EXPECT_TRUE(reports.empty()) << reports.front();
        // Flushes that met the log starting over went with a later one: nothing was lost.
        const PrefsStore reopened(dir.path());
        EXPECT_EQ(reopened.GetInt("timeNow"), c.flushes);
        EXPECT_EQ(reopened.GetString("gold"), std::to_string(c.flushes * 17) + ".5");
        EXPECT_EQ(reopened.Entries().size(), 1402U);
    }
}

// The frame's flush only hands its keys over: the thread that plays the frames never writes the
// save, and the save ends up with the last value the frames gave every key, deletions too.
TEST(SaveLog, AFramesFlushNeverWritesOnItsThreadAndEveryKeyArrives) {
    struct Case {
        const char* name;
        int flushes;
        std::chrono::microseconds gap;
    };
    const Case cases[] = {{"back to back", 20000, std::chrono::microseconds(0)},
                          {"paced like frames", 300, std::chrono::microseconds(2000)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        SyncCounter disk(std::this_thread::get_id(), true);
        {
            PrefsStore store(dir.path());
            FillSave(store, 1400);
            disk.Count(true);
            for (int i = 1; i <= c.flushes; ++i) {
                store.SetInt("timeNow", i);
                store.SetString("gold", std::to_string(i * 17) + ".5");
                if (i % 50 == 0) store.DeleteKey("benchKey" + std::to_string(i / 50));
                EXPECT_TRUE(store.FlushLater());
                std::this_thread::sleep_for(c.gap);
            }
            ASSERT_TRUE(test::WaitWritten(store));
            disk.Count(false);
            EXPECT_EQ(disk.OnWatched(), 0) << "the frame's thread wrote the save";
            EXPECT_GT(disk.Elsewhere(), 0) << "the store's thread wrote nothing";
            // What the store's thread wrote is a committed transaction: another reader sees it now.
            EXPECT_EQ(test::FileRows(dir.path() / "prefs.sqlite")["timeNow"], std::to_string(c.flushes));
        }
        const PrefsStore reopened(dir.path());
        EXPECT_EQ(reopened.GetInt("timeNow"), c.flushes);
        EXPECT_EQ(reopened.GetString("gold"), std::to_string(c.flushes * 17) + ".5");
        EXPECT_FALSE(reopened.HasKey("benchKey" + std::to_string(c.flushes / 50)));
        EXPECT_EQ(reopened.Entries().size(), 1402U - static_cast<std::size_t>(c.flushes / 50));
    }
}

// A fresh game on a small disk: the log is started over at 16 pages and never passes 24 (a page is
// a frame of 4 KiB and 24 bytes) by more than one frame's flush, so the save's three files stay
// inside 200 KB however fast the frames come.
constexpr std::uintmax_t kCappedLog = 128U << 10;
constexpr std::uintmax_t kSmallDisk = 200U * 1000U;

TEST(SaveLog, AFreshGamesLogStaysUnderItsCapAtAnyFrameRate) {
    struct Case {
        const char* name;
        int flushes;
        std::chrono::microseconds gap;
    };
    const Case cases[] = {{"back to back", 8000, std::chrono::microseconds(0)},
                          {"paced like fast frames", 1500, std::chrono::microseconds(500)}};
    const auto sizeOf = [](const fs::path& p) {
        std::error_code ec;
        const auto size = fs::file_size(p, ec);
        return ec ? std::uintmax_t{0} : size;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::uintmax_t largestLog = 0, largestFiles = 0;
        {
            PrefsStore store(dir.path());
            FillSave(store, 655);  // as many keys as a fresh game's first save
            for (int i = 1; i <= c.flushes; ++i) {
                store.SetInt("timeNow", i);
                store.SetString("gold", std::to_string(i * 17) + ".5");
                store.SetString("medal", std::to_string(i % 977) + "e7");
                store.SetInt("diamond", i / 60);
                store.Flush();
                const std::uintmax_t log = LogSize(dir.path());
                largestLog = std::max(largestLog, log);
                largestFiles = std::max(largestFiles, log + sizeOf(dir.path() / "prefs.sqlite") +
                                                          sizeOf(dir.path() / "prefs.sqlite-shm"));
                std::this_thread::sleep_for(c.gap);
            }
        }
        EXPECT_GT(largestLog, 0U);
        EXPECT_LT(largestLog, kCappedLog);
        EXPECT_LT(largestFiles, kSmallDisk);
        const PrefsStore reopened(dir.path());
        EXPECT_EQ(reopened.GetInt("timeNow"), c.flushes) << "a frame's changes were left behind";
        EXPECT_EQ(reopened.Entries().size(), 659U);
    }
}

// The real program on a late game's save, headless, as fast as it goes.
class SaveLogRun : public testing::Test {
protected:
    void SetUp() override {
        data_ = scratch_.path() / "save";
        fs::create_directories(data_);
        PrefsStore store(data_);
        store.SetInt("FirstGame", 1);
        store.SetString("gold", "5000");
        store.SetInt("diamond", 12);
        FillSave(store, 1400);
    }

    pid_t Start(const std::string& script) {
        const auto file = scratch_.path() / "run.txt";
        std::ofstream(file) << script;
        const pid_t pid = test::StartHeadless(data_, file);
        return pid;
    }

    TempDir scratch_;
    fs::path data_;
};

TEST_F(SaveLogRun, HoursOfHeadlessPlayKeepTheLogSmall) {
    const pid_t pid = Start("wait 7200\nquit\n");
    std::uintmax_t largest = 0;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        largest = std::max(largest, LogSize(data_));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_GT(largest, 0U) << "the run never wrote its log";
    EXPECT_LT(largest, kLogLimit);
    const PrefsStore store(data_);
    EXPECT_EQ(store.GetInt("diamond"), 12);
    EXPECT_EQ(store.GetInt("benchKey1399"), 1399);
}

TEST_F(SaveLogRun, AKilledGameLeavesASmallLogThatTheNextStartEmpties) {
    std::mt19937 rng(5);
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const pid_t pid = Start("wait 1000000\n");
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300 + rng() % 600);
        std::uintmax_t largest = 0;
        while (std::chrono::steady_clock::now() < until) {
            largest = std::max(largest, LogSize(data_));
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_EQ(kill(pid, SIGKILL), 0);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended on its own";
        largest = std::max(largest, LogSize(data_));
        EXPECT_LT(largest, kLogLimit);

        const PrefsStore store(data_);
        // What the killed game wrote is in the save, and the log it left is copied and emptied.
        EXPECT_LT(LogSize(data_), 64U << 10);
        EXPECT_TRUE(store.HasKey("timeNow"));
        EXPECT_EQ(store.GetInt("benchKey1399"), 1399);
        EXPECT_EQ(store.GetInt("diamond"), 12);
    }
}

}  // namespace
}  // namespace idlefront
