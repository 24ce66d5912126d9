// What each screen costs the player's processor: the window runs each screen for two seconds of
// real time at its own pace (drawing only what changed, sleeping out the rest of each frame), and
// `cpu_share` is the process's own processor time over the wall time, as a share of one core. The
// screens: the idle main screen, the map with a war running, the battle view, the war result.
// Under a virtual display (DISPLAY set and SDL_VIDEODRIVER=x11) it is a real window.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <thread>

#include "app/game.h"
#include "platform/engine.h"
#include "platform/sdl/frontend.h"
#include "temp_dir.h"
#include "war/war.h"

namespace idlefront {
namespace {

using Clock = FramePacer::Clock;

// The setup runs as fast as it goes on the game's own time; the measure sleeps for real.
class SetupThenRealTime final : public FramePacer::Timer {
public:
    bool real = false;
    Clock::time_point Now() override { return Clock::now() + skipped_; }
    void SleepUntil(Clock::time_point until) override {
        if (real) {
            std::this_thread::sleep_until(until - skipped_);
        } else if (until > Now()) {
            skipped_ += until - Now();
        }
    }

private:
    Clock::duration skipped_{};
};

double CpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

enum Screen { kMainIdle, kMapAtWar, kBattleView, kWarResult };

void BM_ScreenCpuShare(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const test::TempDir dir;
    const sdl::Library sdl(true);
    GameConfig c;
    c.dataDir = dir.path();
    c.contentDir = IDLEFRONT_SOURCE_CONTENT_DIR;
    c.clockStart = 3.0e8;
    c.locale = "en_US.UTF-8";
    Game game(c);
    SetupThenRealTime timer;
    sdl::Window window(game.engine(), game.resources(), timer);
    Engine& engine = game.engine();
    const auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) window.Frame();
    };
    const auto press = [&](const std::string& path) {
        frames(1);
        Node* n = engine.Find(path);
        const bool pressed = n != nullptr && engine.Click(*n).Ok();
        frames(2);
        return pressed;
    };
    bool ready = press("Canvas/Story/Bubble/Skip") && press("Canvas/Tutorial/Speech/Skip") &&
                 press("Canvas/BottomPanel/Lists/Production/Content/BarrackItem0/Buy") && (frames(600), true);
    const auto screen = static_cast<Screen>(state.range(0));
    if (screen != kMainIdle) {
        ready = ready && press("Canvas/BottomPanel/Tabs/Map") && press("Canvas/MapCanvas/Region0") &&
                press("Canvas/RegionInfo/StartWar") && game.scene().war->Running();
        if (ready) game.scene().war->battleTime = 1.0e9;  // lasts the whole measure
    }
    if (ready && screen == kBattleView) ready = press("Canvas/MapCanvas/DuringTheWar/Watch");
    if (ready && screen == kWarResult) {
        game.scene().war->battleTime = 0.0;
        frames(10);
        ready = engine.Find("Canvas/WarResult")->IsShown();
    }
    if (!ready) {
        state.SkipWithError("the screen could not be reached");
        return;
    }
    frames(60);
    timer.real = true;
    double cpu = 0.0, frameCpu = 0.0, wall = 0.0;
    for (auto _ : state) {
        const double cpu0 = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        const double frameCpu0 = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        const auto wall0 = Clock::now();
        const auto until = wall0 + std::chrono::seconds(2);
        while (Clock::now() < until) window.Frame();
        cpu += CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
        frameCpu += CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - frameCpu0;
        wall += std::chrono::duration<double>(Clock::now() - wall0).count();
    }
    state.counters["cpu_share"] = wall > 0.0 ? cpu / wall : 0.0;
    // The window's own thread: the game's frames, drawing and presenting, without the music's
    // synthesizer and the save's writing thread.
    state.counters["frame_thread_share"] = wall > 0.0 ? frameCpu / wall : 0.0;
    static constexpr const char* kNames[] = {"main screen, idle", "map, war running", "battle view", "war result"};
    state.SetLabel(kNames[screen]);
}
BENCHMARK(BM_ScreenCpuShare)
    ->Arg(kMainIdle)
    ->Arg(kMapAtWar)
    ->Arg(kBattleView)
    ->Arg(kWarResult)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace idlefront
