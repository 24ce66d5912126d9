// Where a finger lands on the real scene: the engine's hit test, which measures only what takes
// input, against a walk of the whole shown tree measuring every box, in the same run.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "app/game.h"
#include "temp_dir.h"

namespace idlefront {
namespace {

using test::TempDir;

// A game with the map open over the base, the screen with the most to press.
struct MapOpen {
    TempDir dir;
    std::unique_ptr<Game> game;
    std::vector<Vec2> points;  // the centre of every button shown

    MapOpen() {
        GameConfig c;
        c.dataDir = dir.path();
        c.contentDir = IDLEFRONT_SOURCE_CONTENT_DIR;
        c.clockStart = 3.0e8;
        c.locale = "en_US.UTF-8";
        game = std::make_unique<Game>(c);
        game->Frames(2);
        Engine& e = game->engine();
        e.Click(*e.Find("Canvas/BottomPanel/Tabs/Map"));
        game->Frames(2);
        Engine::VisitShown(e.Root(), [this](Node& n) {
            if (n.button || n.toggle) points.push_back(n.WorldBox().Centre());
        });
    }
};

void BM_HitTest_InputNodesOnly(benchmark::State& state) {
    MapOpen s;
    const Engine& e = s.game->engine();
    for (auto _ : state)
        for (const Vec2 p : s.points) benchmark::DoNotOptimize(e.HitTest(p));
    state.counters["points"] = static_cast<double>(s.points.size());
}
BENCHMARK(BM_HitTest_InputNodesOnly)->Unit(benchmark::kMicrosecond);

// Baseline: the whole shown tree walked for every point, each box handed down from its parent's.
void BM_HitTest_WholeTreeWalk_Baseline(benchmark::State& state) {
    MapOpen s;
    Node& root = s.game->engine().Root();
    const auto hitTest = [&root](Vec2 point) {
        Node* hit = nullptr;
        const auto walk = [&](const auto& self, Node& n, const Box& box) -> void {
            if (!n.ActiveSelf()) return;
            const bool inside = n.Parent() ? box.Contains(point) : true;
            if (n.scroll && !inside) return;
            if (inside && (n.button || n.toggle || n.pressArea || n.blocksInput || n.scroll)) hit = &n;
            for (const auto& c : n.Children()) self(self, *c, c->WorldBoxIn(box));
        };
        walk(walk, root, root.WorldBox());
        return hit;
    };
    for (auto _ : state)
        for (const Vec2 p : s.points) benchmark::DoNotOptimize(hitTest(p));
    state.counters["points"] = static_cast<double>(s.points.size());
}
BENCHMARK(BM_HitTest_WholeTreeWalk_Baseline)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace idlefront
