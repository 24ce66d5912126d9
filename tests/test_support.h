#pragma once
// Shared fixtures: a temporary folder and a real game on simulated clocks.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/game.h"
#include "war/war.h"
#include "common/save_keys.h"
#include "platform/prefs_store.h"
#include "store_wait.h"
#include "temp_dir.h"

namespace idlefront::test {

inline std::filesystem::path SourceContent() { return IDLEFRONT_SOURCE_CONTENT_DIR; }

// 2026-01-01 00:00:00 UTC as a game-clock second: a fixed present for repeatable tests.
inline constexpr double kTestClockStart = 1767225600.0 - 1462093200.0;
// The clock second of the first frame, when a test's game starts and loads.
inline constexpr int kLoadSecond = static_cast<int>(kTestClockStart + 1.0 / 60);

inline std::unique_ptr<Game> MakeGame(const std::filesystem::path& dataDir, const std::string& locale = "en_US.UTF-8",
                                      std::uint64_t seed = 7) {
    GameConfig c;
    c.dataDir = dataDir;
    c.contentDir = SourceContent();
    c.clockStart = kTestClockStart;
    c.seed = seed;
    c.locale = locale;
    return std::make_unique<Game>(c);
}

// Recruits (the lowest rank) enough to beat the defenders of `region` by `margin` with no bonus,
// as the shipped tables have them: the forecast of one recruit in a new game, scaled. A war sized
// by it lasts long enough to be seen, to be restarted during and to be settled.
inline int RecruitsToBeat(int region, double margin) {
    TempDir scratch;
    auto game = MakeGame(scratch.path());
    game->Frame();
    WarSlots one{};
    one[0] = 1;
    const WarForecast f = game->scene().war->Forecast(region, one);
    return static_cast<int>(std::ceil(margin * f.enemyPow / f.totalPow));
}

// A saved game written through the store, as an earlier run would have left it.
inline void SavedGame(const std::filesystem::path& dir, const std::vector<std::pair<std::string, int>>& ints) {
    PrefsStore p(dir);
    keys::FirstGame.Set(p, 1);
    keys::season2.Set(p, 1);
    for (const auto& [name, value] : ints) p.SetInt(name, value);
    p.Flush();
}

// Drags the list that holds `path` until the object is in view, as a finger would.
inline void ScrollTo(Game& game, const std::string& path) {
    Node* n = game.engine().Find(path);
    ASSERT_NE(n, nullptr) << path;
    Node* list = n->Parent();
    while (list && !list->scroll) list = list->Parent();
    if (!list) return;
    for (int i = 0; i < 400 && !list->WorldBox().Contains(n->WorldBox().Centre()); ++i) {
        const bool below = n->WorldBox().Centre().y < list->WorldBox().Centre().y;
        list->scroll->offset += below ? 20.0f : -20.0f;
    }
}

// Presses a button as a player does: the list scrolled to it, a frame for the buttons to follow
// the balance, then a finger on it, down and up.
inline void Press(Game& game, const std::string& path) {
    ScrollTo(game, path);
    game.Frame();
    Node* n = game.engine().Find(path);
    ASSERT_NE(n, nullptr) << path;
    const PressCheck check = game.engine().Click(*n);
    ASSERT_TRUE(check.Ok()) << check.Why(*n);
    game.Frames(2);
}

// A new game opens with the adjutant's story and then the tutorial, whose bubbles sit over part of
// the map; a player who knows the game puts both away with their Skip buttons.
inline void SkipTheOpening(Game& game) {
    Press(game, "Canvas/Story/Bubble/Skip");
    Press(game, "Canvas/Tutorial/Speech/Skip");
}

}  // namespace idlefront::test
