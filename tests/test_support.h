#pragma once
// Shared fixtures: a temporary folder and a real game on simulated clocks.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/game.h"
#include "temp_dir.h"

namespace idlefront::test {

inline std::filesystem::path SourceContent() { return IDLEFRONT_SOURCE_CONTENT_DIR; }

// 2026-01-01 00:00:00 UTC as a game-clock second: a fixed present for repeatable tests.
inline constexpr double kTestClockStart = 1767225600.0 - 1462093200.0;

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

}  // namespace idlefront::test
