// What the window costs: a frame of the idle main screen against one that draws every frame,
// the busiest screen while it animates (a war on the map), and a list of 5,000 rows against a
// list of only the rows in view, each in the same run. Under a virtual display (DISPLAY set and
// SDL_VIDEODRIVER=x11) the window frames are drawn into a real window.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/game.h"
#include "war/war.h"
#include "platform/engine.h"
#include "platform/resources.h"
#include "platform/sdl/frontend.h"
#include "platform/sdl/painter.h"
#include "temp_dir.h"

namespace idlefront {
namespace {

using test::TempDir;

// The frame's own work only: no sleeping out the rest of the frame.
class NoSleep final : public FramePacer::Timer {
public:
    FramePacer::Clock::time_point Now() override { return FramePacer::Clock::now(); }
    void SleepUntil(FramePacer::Clock::time_point) override {}
};

std::unique_ptr<Game> NewGame(const std::filesystem::path& dir) {
    GameConfig c;
    c.dataDir = dir;
    c.contentDir = IDLEFRONT_SOURCE_CONTENT_DIR;
    c.clockStart = 3.0e8;
    c.locale = "en_US.UTF-8";
    return std::make_unique<Game>(c);
}

// A whole window frame (events, the game's frame, deciding whether to draw) on the main screen
// of a new game, through the offscreen video driver. `changeEveryFrame` moves a small panel by a
// pixel each frame, so that every frame draws the whole picture and presents it.
void WindowFrames(benchmark::State& state, bool changeEveryFrame) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const TempDir dir;
    const sdl::Library sdl(true);
    auto game = NewGame(dir.path());
    Node& mark = game->engine().Root().AddChild("BenchMark");
    mark.rect = RectLayout::Centre({0, 0}, {8, 8});
    mark.MakeImage().color = Color::Hex(0xff00ff);
    NoSleep timer;
    sdl::Window window(game->engine(), game->resources(), timer);
    for (int i = 0; i < 30; ++i) window.Frame();  // every texture made, the first pictures shown
    for (auto _ : state) {
        if (changeEveryFrame) mark.rect.pos.x = mark.rect.pos.x == 0.0f ? 2.0f : 0.0f;
        window.Frame();
    }
    // Seconds per frame times sixty: the share of one core the window takes at 60 frames a second.
    state.counters["core_at_60fps"] =
        benchmark::Counter(1.0 / 60.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Frames that take exactly their sixtieth of a second of the pacer's time and sleep none of real
// time: the game moves as it does at 60 frames a second, and the clock measures only the work.
class PacedNoSleep final : public FramePacer::Timer {
public:
    FramePacer::Clock::time_point Now() override { return now_; }
    void SleepUntil(FramePacer::Clock::time_point until) override { now_ = std::max(now_, until); }

private:
    FramePacer::Clock::time_point now_ = FramePacer::Clock::now();
};

// The busiest screen while it animates: a war running on the map, its bars, gains and clock
// moving every frame; `core_at_60fps` is the share of one core it takes.
void BM_WindowFrame_WarRunning(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const TempDir dir;
    const sdl::Library sdl(true);
    auto game = NewGame(dir.path());
    PacedNoSleep timer;
    sdl::Window window(game->engine(), game->resources(), timer);
    Engine& engine = game->engine();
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
    const bool warOn = press("Canvas/Story/Bubble/Skip") && press("Canvas/Tutorial/Speech/Skip") &&
                       press("Canvas/BottomPanel/Lists/Production/Content/BarrackItem0/Buy") && (frames(600), true) &&
                       press("Canvas/BottomPanel/Tabs/Map") && press("Canvas/MapCanvas/Region0") &&
                       press("Canvas/RegionInfo/StartWar") && game->scene().war->Running();
    if (!warOn) {
        state.SkipWithError("the war did not start");
        return;
    }
    game->scene().war->battleTime = 1.0e9;  // lasts the whole benchmark
    frames(30);
    for (auto _ : state) window.Frame();
    if (!game->scene().war->Running()) state.SkipWithError("the war ended");
    state.counters["core_at_60fps"] =
        benchmark::Counter(1.0 / 60.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WindowFrame_WarRunning)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_WindowFrame_IdleMainScreen(benchmark::State& state) { WindowFrames(state, false); }
BENCHMARK(BM_WindowFrame_IdleMainScreen)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Baseline: the same frame drawing and presenting the whole picture every time, as the window
// did before it checked whether anything had changed.
void BM_WindowFrame_RedrawEveryFrame_Baseline(benchmark::State& state) { WindowFrames(state, true); }
BENCHMARK(BM_WindowFrame_RedrawEveryFrame_Baseline)->Unit(benchmark::kMicrosecond)->UseRealTime();

constexpr float kRowHeight = 120.0f;
constexpr int kFirstInView = 2500;

// A list scrolled to row 2,500, with rows `first` .. `first + count - 1`; each row is a panel
// with a title and a buy button with its label, like the game's lists.
void BuildList(Engine& engine, int first, int count) {
    Node& list = engine.Root().AddChild("List");
    list.rect = RectLayout::Centre({0, 0}, {680, 1100});
    list.MakeImage().color = Color::Hex(0xe8dcb8);
    list.scroll.emplace();
    Node& content = list.AddChild("Content");
    content.rect = RectLayout::At({0.5f, 1.0f}, {0, 0}, {680, kRowHeight * (first + count)}, {0.5f, 1.0f});
    for (int i = first; i < first + count; ++i) {
        Node& row = content.AddChild("Row" + std::to_string(i));
        row.rect = RectLayout::At({0.5f, 1.0f}, {0, -kRowHeight * i}, {660, kRowHeight - 8}, {0.5f, 1.0f});
        Image& panel = row.MakeImage();
        panel.color = Color::Hex(0xfff8e6);
        panel.cornerRadius = 12;
        panel.border = Color::Hex(0x1d2640);
        panel.borderWidth = 4;
        Node& title = row.AddChild("Title");
        title.rect = RectLayout::At({0.0f, 0.5f}, {24, 0}, {380, 60}, {0.0f, 0.5f});
        title.MakeText("Barracks " + std::to_string(i % 12)).align = TextAlign::Left;
        Node& buy = row.AddChild("Buy");
        buy.rect = RectLayout::At({1.0f, 0.5f}, {-20, 0}, {200, 88}, {1.0f, 0.5f});
        buy.MakeImage().color = Color::Hex(0x4f9d3a);
        buy.button.emplace();
        buy.MakeText(std::to_string(100 * (i % 7 + 1)));
    }
    list.scroll->contentHeight = kRowHeight * (first + count);
    list.scroll->offset = kRowHeight * kFirstInView;
}

void DrawList(benchmark::State& state, int first, int count) {
    const sdl::Library sdl(false);
    Resources resources(IDLEFRONT_SOURCE_CONTENT_DIR);
    Engine engine(std::make_unique<SimulatedGameClock>(0.0), 1);
    engine.resources = &resources;
    BuildList(engine, first, count);
    engine.Activate();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    {
        sdl::Painter painter(renderer, resources);
        painter.Draw(engine, surface->w, surface->h);  // every texture made
        for (auto _ : state) {
            painter.Draw(engine, surface->w, surface->h);
            SDL_RenderPresent(renderer);
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    state.counters["rows"] = count;
}

void BM_DrawList_5000Rows(benchmark::State& state) { DrawList(state, 0, 5000); }
BENCHMARK(BM_DrawList_5000Rows)->Unit(benchmark::kMicrosecond);

// Baseline: the same picture from a list that holds only the rows in view and one on each side.
void BM_DrawList_RowsInView_Baseline(benchmark::State& state) { DrawList(state, kFirstInView - 1, 12); }
BENCHMARK(BM_DrawList_RowsInView_Baseline)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace idlefront
