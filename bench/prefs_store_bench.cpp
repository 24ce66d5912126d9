// What the save costs per frame: the game changes four keys every frame and flushes them.
//
// BM_FlushFourKeys_Sqlite is what the frame spends: the four keys set and handed to the store's
// thread, which writes them into prefs.sqlite (one WAL transaction) while the frames go on, back to
// back as in a headless game (at sixty frames a second the frame's part is the same: the thread
// looks for the keys on a timer of its own).
// BM_FlushFourKeys_Sqlite_Transaction is that thread's work, the transaction itself, done on the
// benchmark's thread by the waiting flush.
// BM_FlushFourKeys_WholeFileRewrite_Baseline is the way a phone's preferences file is saved:
// the whole key set is written out as XML-ish text to a temporary file, synced to the disk and
// renamed over the old one. Both hold the same ~1,400 keys; compare the two times.
// BM_SaveVanishedCheck is what each of those flushes spends asking whether the save's file or
// folder was deleted meanwhile (one stat); compare it with BM_FlushFourKeys_Sqlite.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <type_traits>

#include "platform/prefs_store.h"
#include "store_wait.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using idlefront::PrefsStore;

constexpr int kKeys = 1400;

using idlefront::test::TempDir;

// A save the size of a late game: levels, timers, progress and names for every building and hero.
std::map<std::string, PrefsStore::Value, std::less<>> MakeSave() {
    std::map<std::string, PrefsStore::Value, std::less<>> save;
    for (int i = 0; save.size() < kKeys - 4; ++i) {
        const int b = i / 3;
        switch (i % 3) {
            case 0:
                save.emplace(fmt::format("building{}_level", b), std::int32_t{b * 7});
                break;
            case 1:
                save.emplace(fmt::format("building{}_progress", b), static_cast<float>(b) / 3.0f);
                break;
            default:
                save.emplace(fmt::format("building{}_upgradeCost", b), fmt::format("{}e{}", 1.0 + b / 100.0, b % 300));
                break;
        }
    }
    save.emplace("timeNow", std::int32_t{0});
    save.emplace("gold", std::string("0"));
    save.emplace("medal", std::string("0"));
    save.emplace("diamond", std::int32_t{0});
    return save;
}

// The four keys a frame changes, for frame n.
struct Frame {
    std::int32_t timeNow;
    std::string gold;
    std::string medal;
    std::int32_t diamond;
};
Frame FrameValues(std::int32_t n) {
    return {1700000000 + n, fmt::format("{}.{}e42", 1 + n % 9, n % 1000), fmt::format("{}e7", n % 977), n / 60};
}

void FillSave(PrefsStore& store) {
    for (const auto& [key, value] : MakeSave()) {
        std::visit(
            [&, k = std::string_view(key)](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::int32_t>)
                    store.SetInt(k, v);
                else if constexpr (std::is_same_v<T, float>)
                    store.SetFloat(k, v);
                else
                    store.SetString(k, v);
            },
            value);
    }
}

void SetFrameKeys(PrefsStore& store, std::int32_t n) {
    const Frame f = FrameValues(n);
    store.SetInt("timeNow", f.timeNow);
    store.SetString("gold", f.gold);
    store.SetString("medal", f.medal);
    store.SetInt("diamond", f.diamond);
}

void BM_FlushFourKeys_Sqlite(benchmark::State& state) {
    const TempDir dir;
    PrefsStore store(dir.path());
    FillSave(store);
    if (!store.Flush() || store.Entries().size() != kKeys) {
        state.SkipWithError("could not write the starting save");
        return;
    }
    std::int32_t n = 0;
    int busy = 0;
    for (auto _ : state) {
        SetFrameKeys(store, ++n);
        // False while the save is failing: now and then the store's other thread holds it for a
        // moment, and the keys go with the next flush.
        if (!store.FlushLater()) ++busy;
    }
    if (!idlefront::test::WaitWritten(store, 5.0)) state.SkipWithError("the keys were never written");
    state.counters["busy"] = static_cast<double>(busy);
    state.counters["keys"] = static_cast<double>(store.Entries().size());
}
BENCHMARK(BM_FlushFourKeys_Sqlite)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_FlushFourKeys_Sqlite_Transaction(benchmark::State& state) {
    const TempDir dir;
    PrefsStore store(dir.path());
    FillSave(store);
    if (!store.Flush() || store.Entries().size() != kKeys) {
        state.SkipWithError("could not write the starting save");
        return;
    }
    std::int32_t n = 0;
    int deferred = 0, busy = 0;
    for (auto _ : state) {
        SetFrameKeys(store, ++n);
        if (!store.Flush()) ++busy;
        // A flush that meets the log starting over leaves its keys for the next one and returns
        // at once; back to back, the next ones would meet it too. The store's thread waits a
        // moment for that, so the clock does too: the keys are written before the next round.
        if (store.DirtyCount() > 0) {
            state.PauseTiming();
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (store.DirtyCount() > 0 && std::chrono::steady_clock::now() < giveUp) {
                store.Flush();
                std::this_thread::yield();
            }
            state.ResumeTiming();
            ++deferred;
        }
        if (store.DirtyCount() > 0) {
            state.SkipWithError("the keys were never written");
            break;
        }
    }
    state.counters["busy"] = static_cast<double>(busy);
    state.counters["keys"] = static_cast<double>(store.Entries().size());
    state.counters["deferred"] = benchmark::Counter(static_cast<double>(deferred), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FlushFourKeys_Sqlite_Transaction)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SaveVanishedCheck(benchmark::State& state) {
    const TempDir dir;
    { PrefsStore store(dir.path()); store.SetInt("gold", 1); }
    sqlite3* db = nullptr;
    if (sqlite3_open((dir.path() / "prefs.sqlite").c_str(), &db) != SQLITE_OK) {
        state.SkipWithError("could not open the save");
        sqlite3_close(db);
        return;
    }
    int moved = 0;
    for (auto _ : state) {
        sqlite3_file_control(db, "main", SQLITE_FCNTL_HAS_MOVED, &moved);
        benchmark::DoNotOptimize(moved);
    }
    sqlite3_close(db);
    if (moved != 0) state.SkipWithError("the save counted as vanished");
}
BENCHMARK(BM_SaveVanishedCheck)->Unit(benchmark::kMicrosecond)->UseRealTime();

void AppendEscaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
                break;
        }
    }
}

std::string ToXml(const std::map<std::string, PrefsStore::Value, std::less<>>& save) {
    std::string xml = "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\n<map>\n";
    for (const auto& [key, value] : save) {
        const auto* text = std::get_if<std::string>(&value);
        xml += text != nullptr                        ? "    <string name=\""
               : std::holds_alternative<float>(value) ? "    <float name=\""
                                                      : "    <int name=\"";
        AppendEscaped(xml, key);
        if (text != nullptr) {
            xml += "\">";
            AppendEscaped(xml, *text);
            xml += "</string>\n";
        } else {
            xml += "\" value=\"";
            xml += PrefsStore::ToText(value);
            xml += "\" />\n";
        }
    }
    xml += "</map>\n";
    return xml;
}

bool WriteWholeFile(const fs::path& file, const std::string& bytes) {
    const fs::path tmp = file.string() + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    // Synced before the rename, so that a power cut finds the old file or the new one whole.
    const bool synced = ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    return done == bytes.size() && synced && closed && std::rename(tmp.c_str(), file.c_str()) == 0;
}

void BM_FlushFourKeys_WholeFileRewrite_Baseline(benchmark::State& state) {
    const TempDir dir;
    const fs::path file = dir.path() / "prefs.xml";
    auto save = MakeSave();
    std::size_t bytes = 0;
    std::int32_t n = 0;
    for (auto _ : state) {
        const Frame f = FrameValues(++n);
        save.find("timeNow")->second = f.timeNow;
        save.find("gold")->second = f.gold;
        save.find("medal")->second = f.medal;
        save.find("diamond")->second = f.diamond;
        const std::string xml = ToXml(save);
        bytes = xml.size();
        if (!WriteWholeFile(file, xml)) {
            state.SkipWithError("write failed");
            break;
        }
    }
    state.counters["keys"] = static_cast<double>(save.size());
    state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_FlushFourKeys_WholeFileRewrite_Baseline)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
