// The frame tick of the real game (four keys written and the store flushed every frame), a
// minute of headless play, and the number formatter, each against a baseline measured in the
// same run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include <fmt/format.h>

#include "app/game.h"
#include "common/save_keys.h"
#include "core/main.h"
#include "heroes/hero_store.h"
#include "war/map.h"
#include "platform/prefs_store.h"
#include "war/war.h"
#include "text/calculator.h"
#include "temp_dir.h"
#include "text/language_mng.h"

namespace idlefront {
namespace {

constexpr int kSaveKeys = 1400;

using test::TempDir;

// The game on the save in `dir` (a new one where there is none), past its first frames.
std::unique_ptr<Game> StartedGame(const std::filesystem::path& dir) {
    GameConfig c;
    c.dataDir = dir;
    c.contentDir = IDLEFRONT_SOURCE_CONTENT_DIR;
    c.clockStart = 3.0e8;
    c.locale = "en_US.UTF-8";
    auto game = std::make_unique<Game>(c);
    game->Frames(2);
    return game;
}

// A press as a finger gives it, with the frames before and after; why the last one was refused.
struct Presser {
    Game& game;
    std::string refused;
    bool operator()(const std::string& path) {
        game.Frame();
        Node* n = game.engine().Find(path);
        if (!n) return false;
        const PressCheck check = game.engine().Click(*n);
        if (!check.Ok()) refused = check.Why(*n);
        game.Frames(2);
        return check.Ok();
    }
};

// Minutes of a tap on the play area and a click on a tab (production and war in turn, so every
// click switches the list) in every frame, the running war kept running.
void BusyMinutes(benchmark::State& state, Game& game) {
    Engine& engine = game.engine();
    game.scene().war->battleTime = 1.0e9;  // a late war lasts long: this one the whole benchmark
    Node* tabs[] = {engine.Find("Canvas/BottomPanel/Tabs/Production"), engine.Find("Canvas/BottomPanel/Tabs/War")};
    const Vec2 at = game.scene().playArea->WorldBox().Centre();
    int finger = 1000, clicks = 0;
    long long frame = 0;
    for (auto _ : state) {
        for (int i = 0; i < 3600; ++i, ++frame) {
            engine.input.PressDown(finger, at);
            engine.input.PressUp(finger, at);
            ++finger;
            // A click takes two frames (down, then up): every frame one goes down as the last comes up.
            if (engine.Click(*tabs[frame / 2 % 2]).Ok()) ++clicks;
            game.Frame();
        }
    }
    if (!game.scene().war->Running()) state.SkipWithError("the war ended");
    state.counters["x_real_time"] = benchmark::Counter(60.0, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["clicks"] = benchmark::Counter(clicks, benchmark::Counter::kAvgIterations);
}

std::unique_ptr<Game> BenchGame(const std::filesystem::path& dir) {
    auto game = StartedGame(dir);
    // The new game has started in its first frames; its save grows to one of a game well under
    // way: about as many keys as the full key table.
    for (int i = 0; i < kSaveKeys; ++i) game->prefs().SetInt("benchKey" + std::to_string(i), i);
    game->prefs().Flush();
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
        // The frame hands its keys to the store's thread, which writes them meanwhile.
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

// Baseline: the same minute with a key changing every frame, committed by the frame itself, as
// every frame did while a key set to the value it held still counted as changed and before the
// store's own thread wrote the frame's keys.
void BM_HeadlessMinute_CommitEveryFrame_Baseline(benchmark::State& state) {
    TempDir dir;
    auto game = BenchGame(dir.path());
    std::int32_t tick = 0;
    for (auto _ : state) {
        for (int i = 0; i < 3600; ++i) {
            game->prefs().SetInt("benchTick", ++tick);
            game->Frame();
            game->prefs().Flush();
        }
    }
    state.counters["x_real_time"] = benchmark::Counter(60.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_HeadlessMinute_CommitEveryFrame_Baseline)->Unit(benchmark::kMillisecond)->UseRealTime();

// A late game's busiest minute: a war running on a save of about 2,100 keys, a tap on the play
// area and a click on a tab (production and war in turn, so every click switches the list) in
// every frame. One iteration is a minute of game; compare its real-time factor with
// BM_HeadlessMinute's, the same save left alone.
void BM_HeadlessMinute_WarTapClick(benchmark::State& state) {
    TempDir dir;
    auto game = StartedGame(dir.path());
    Presser press{*game, "the war did not start"};
    const auto wait = [&](double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) game->Frame();
    };
    const bool warOn = press("Canvas/BottomPanel/Lists/Production/Content/BarrackItem0/Buy") && (wait(10), true) &&
                       press("Canvas/BottomPanel/Tabs/Map") && press("Canvas/MapCanvas/Region0") &&
                       press("Canvas/RegionInfo/StartWar") && game->scene().war->Running();
    if (!warOn) {
        state.SkipWithError(press.refused.c_str());
        return;
    }
    for (int i = 0; i < kSaveKeys; ++i) game->prefs().SetInt("benchKey" + std::to_string(i), i);
    game->prefs().Flush();
    BusyMinutes(state, *game);
}
BENCHMARK(BM_HeadlessMinute_WarTapClick)->Unit(benchmark::kMillisecond)->UseRealTime();

// A late game's save, written through the store as a long run would have left it: 118 regions
// free, 320 infrastructure items built, 24 heroes owned (four of them in the slots), every
// factory built to its last level, a large army and the upgrades well along.
void WriteLateSave(const std::filesystem::path& dir) {
    PrefsStore p(dir);
    keys::FirstGame.Set(p, 1);
    keys::season2.Set(p, 1);
    keys::storyCount.Set(p, 6);
    keys::gold.Set(p, 1.0e40);
    keys::medal.Set(p, 1.0e12);
    keys::diamond.Set(p, 5000);
    for (int r = 0; r < 118; ++r) keys::independence.Set(p, r, true);
    for (int i = 0; i < 320; ++i) keys::infrastructure.Set(p, i, true);
    for (int h = 0; h < 24; ++h) keys::heroLevel.Set(p, h, 5 + h % 10);
    for (int s = 0; s < 4; ++s) keys::equipHeroCode.Set(p, s, s);
    for (int f = 0; f < 3; ++f) {
        keys::factoryItemCount.Set(p, f, 1);
        keys::factoryItemLevel.Set(p, f, 2);
    }
    for (int b = 0; b < 3; ++b) keys::barrackItemCount.Set(p, b, 40);
    for (int k = 0; k < 20; ++k) keys::soldierPop.Set(p, k, 5000);
    for (int u = 0; u < 13; ++u) keys::itemUpgradeCount.Set(p, u, 60);
    for (int u = 0; u < 8; ++u) keys::systemUpgradeCount.Set(p, u, 20);
    p.Flush();
}

// The busy minute of BM_HeadlessMinute_WarTapClick on a late game's save (WriteLateSave): far
// more shown in the lists and on the map, and every building of the base working.
void BM_HeadlessMinute_LateSaveWarTapClick(benchmark::State& state) {
    TempDir dir;
    WriteLateSave(dir.path());
    auto game = StartedGame(dir.path());
    Engine& engine = game->engine();
    Presser press{*game, "no region could be fought for"};
    // The welcome back and the story's bubble, where they show, are put away first.
    for (const char* away : {"Canvas/ETCCanvas/LoginReward/Close", "Canvas/Story/Bubble/Skip"})
        if (Node* n = engine.Find(away); n && n->IsShown()) press(away);
    // The continent the next region to free lies on.
    bool warOn = press("Canvas/BottomPanel/Tabs/Map") &&
                 press("Canvas/BottomPanel/Lists/Map/Content/Continents/Continent7");
    // The first region of the shown continent that is not free yet.
    for (int r = 0; warOn && r < 16 && !game->scene().war->Running(); ++r) {
        const std::string region = "Canvas/MapCanvas/Region" + std::to_string(r);
        Node* n = engine.Find(region);
        if (!n || !n->IsShown() || !engine.CheckPress(*n).Ok()) continue;
        if (!press(region)) continue;
        if (press("Canvas/RegionInfo/StartWar")) {
            if (Node* yes = engine.Find("Canvas/RegionInfo/DefeatConfirm/Yes"); yes && yes->IsShown())
                press("Canvas/RegionInfo/DefeatConfirm/Yes");
        } else if (Node* close = engine.Find("Canvas/RegionInfo/Close"); close && close->IsShown()) {
            press("Canvas/RegionInfo/Close");
        }
    }
    if (!warOn || !game->scene().war->Running()) {
        state.SkipWithError(press.refused.c_str());
        return;
    }
    BusyMinutes(state, *game);
    // What the game holds from the save, to show it is the late game the bench means.
    const GameScene& scene = game->scene();
    state.counters["regions_free"] = static_cast<double>(
        std::ranges::count_if(scene.map->region, [](const Region& r) { return r.independence; }));
    state.counters["infrastructure"] = static_cast<double>(std::ranges::count(scene.map->infrastructure, true));
    state.counters["heroes"] =
        static_cast<double>(std::ranges::count_if(scene.heroStore->hero, [](const Hero& h) { return h.Owned(); }));
}
BENCHMARK(BM_HeadlessMinute_LateSaveWarTapClick)->Unit(benchmark::kMillisecond)->UseRealTime();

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
