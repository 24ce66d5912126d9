#pragma once
// Shared fixtures: a temporary folder and a real game on simulated clocks.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/game.h"

namespace idlefront::test {

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "idlefront-test-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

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
