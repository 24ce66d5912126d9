// The headless start of a new game (the save made, the content read, the scene built, its first
// two frames), against the same start that looks up its fonts as a drawing front end must.

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

#include "app/game.h"
#include "platform/resources.h"
#include "temp_dir.h"

namespace idlefront {
namespace {

using test::TempDir;

std::unique_ptr<Game> NewGame(const TempDir& dir) {
    GameConfig c;
    c.dataDir = dir.path();
    c.contentDir = IDLEFRONT_SOURCE_CONTENT_DIR;
    c.clockStart = 3.0e8;
    c.locale = "en_US.UTF-8";
    return std::make_unique<Game>(c);
}

// `lookUpFonts`: the faces a new game in English draws with are resolved as part of the start,
// as every start did before a run that never draws stopped looking for them.
void Start(benchmark::State& state, bool lookUpFonts) {
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<TempDir> dir(std::in_place);
        state.ResumeTiming();
        auto game = NewGame(*dir);
        if (lookUpFonts) {
            Resources& res = game->resources();
            benchmark::DoNotOptimize(&res.GetFont("Arial.ttf"));
            benchmark::DoNotOptimize(res.FindFont("NanumGothic"));
            benchmark::DoNotOptimize(res.FindFont("NanumBarunGothic"));
        }
        game->Frames(2);
        state.PauseTiming();
        game.reset();
        dir.reset();
        state.ResumeTiming();
    }
}

void BM_HeadlessStart(benchmark::State& state) { Start(state, false); }
BENCHMARK(BM_HeadlessStart)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HeadlessStart_FontsLookedUp_Baseline(benchmark::State& state) { Start(state, true); }
BENCHMARK(BM_HeadlessStart_FontsLookedUp_Baseline)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace idlefront
