// The frame tick of the real game (four keys written and the store flushed every frame), a
// minute of headless play, and the number formatter, each against a baseline measured in the
// same run.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include <fmt/format.h>

#include "app/game.h"
#include "core/main.h"
#include "text/calculator.h"
#include "temp_dir.h"
#include "text/language_mng.h"

namespace idlefront {
namespace {

constexpr int kSaveKeys = 1400;

using test::TempDir;

std::unique_ptr<Game> BenchGame(const std::filesystem::path& dir) {
    GameConfig c;
    c.dataDir = dir;
    c.contentDir = IDLEFRONT_SOURCE_CONTENT_DIR;
    c.clockStart = 3.0e8;
    c.locale = "en_US.UTF-8";
    auto game = std::make_unique<Game>(c);
    // A save of a game well under way: about as many keys as the full key table.
    for (int i = 0; i < kSaveKeys; ++i) game->prefs().SetInt("benchKey" + std::to_string(i), i);
    game->prefs().Flush();
    game->Frames(2);
    return game;
}

// The way a phone's preferences file is written: the whole key set, every time.
void RewriteWholeFile(const PrefsStore& prefs, const std::filesystem::path& file) {
    const auto tmp = file.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        out << "<?xml version='1.0' encoding='utf-8'?>\n<map>\n";
        for (const auto& [k, v] : prefs.Entries()) out << "  <entry name=\"" << k << "\" value=\"" << PrefsStore::ToText(v) << "\" />\n";
        out << "</map>\n";
    }
    std::filesystem::rename(tmp, file);
}

void BM_FrameTick_SqliteFlush(benchmark::State& state) {
    TempDir dir;
    auto game = BenchGame(dir.path());
    Main& m = *game->scene().main;
    for (auto _ : state) {
        m.gold += 17.0;
        game->Frame();
        // Back to back, many frames would meet the log starting over and leave their keys for
        // the next; the game never waits for that, so the clock does not either.
        if (game->prefs().DirtyCount() > 0) {
            state.PauseTiming();
            while (game->prefs().DirtyCount() > 0 && game->prefs().Flush()) std::this_thread::yield();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_FrameTick_SqliteFlush)->Unit(benchmark::kMicrosecond);

// Baseline: the same frame, with the four fast keys saved by rewriting the whole set.
void BM_FrameTick_WholeFileRewrite_Baseline(benchmark::State& state) {
    TempDir dir;
    auto game = BenchGame(dir.path());
    Main& m = *game->scene().main;
    const auto file = dir.path() / "prefs.xml";
    for (auto _ : state) {
        m.gold += 17.0;
        game->Frame();
        RewriteWholeFile(game->prefs(), file);
    }
}
BENCHMARK(BM_FrameTick_WholeFileRewrite_Baseline)->Unit(benchmark::kMicrosecond);

// Headless play as fast as it goes: one iteration is a minute of game (3,600 frames). The
// counter is game time over wall time, the real-time factor.
void BM_HeadlessMinute(benchmark::State& state) {
    TempDir dir;
    auto game = BenchGame(dir.path());
    for (auto _ : state) game->Frames(3600);
    state.counters["x_real_time"] = benchmark::Counter(60.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_HeadlessMinute)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: the same minute with a key changing every frame, so that every frame commits, as
// every frame did while a key set to the value it held still counted as changed.
void BM_HeadlessMinute_CommitEveryFrame_Baseline(benchmark::State& state) {
    TempDir dir;
    auto game = BenchGame(dir.path());
    std::int32_t tick = 0;
    for (auto _ : state) {
        for (int i = 0; i < 3600; ++i) {
            game->prefs().SetInt("benchTick", ++tick);
            game->Frame();
        }
    }
    state.counters["x_real_time"] = benchmark::Counter(60.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_HeadlessMinute_CommitEveryFrame_Baseline)->Unit(benchmark::kMillisecond)->UseRealTime();

std::vector<double> Numbers() {
    std::mt19937_64 gen(42);
    std::uniform_real_distribution<double> exponent(0.0, 300.0);
    std::vector<double> v(1024);
    for (double& x : v) x = std::pow(10.0, exponent(gen));
    return v;
}

void BM_ChangeNumber(benchmark::State& state) {
    const auto numbers = Numbers();
    const auto words = Calculator::UnitWords(E_Country::영어);
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(Calculator::Format(numbers[i++ & 1023], false, words, nullptr));
}
BENCHMARK(BM_ChangeNumber);

// Baseline: printing the same number plainly.
void BM_ChangeNumber_PlainText_Baseline(benchmark::State& state) {
    const auto numbers = Numbers();
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(fmt::format("{}", numbers[i++ & 1023]));
}
BENCHMARK(BM_ChangeNumber_PlainText_Baseline);

}  // namespace
}  // namespace idlefront
