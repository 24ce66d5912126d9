// What a start tells the player about the save it found.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "test_support.h"

namespace idlefront {
namespace {

std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(GameStart, ADamagedSaveMovedAsideIsNamedOnceWithWhereItWent) {
    test::TempDir dir;
    const std::string damaged = "not a save at all, but the player's only copy";
    // An older damaged save already lies there: it is not this start's news.
    std::ofstream(dir.path() / "prefs.sqlite.damaged-20250101-000000", std::ios::binary) << "old";
    std::ofstream(dir.path() / "prefs.sqlite", std::ios::binary) << damaged;
    {
        auto game = test::MakeGame(dir.path());
        game->log().SetSink([](const std::string&) {});
        ASSERT_TRUE(game->SaveMovedAside().has_value());
        const auto& aside = *game->SaveMovedAside();
        EXPECT_EQ(aside.parent_path(), dir.path());
        EXPECT_NE(aside.filename().string(), "prefs.sqlite.damaged-20250101-000000");
        EXPECT_EQ(Slurp(aside), damaged);
    }
    // The next start finds the new game's save and has nothing to tell.
    auto again = test::MakeGame(dir.path());
    EXPECT_FALSE(again->SaveMovedAside().has_value());
}

TEST(GameStart, AGoodSaveAndANewGameHaveNothingToTell) {
    test::TempDir dir;
    EXPECT_FALSE(test::MakeGame(dir.path())->SaveMovedAside().has_value());
    EXPECT_FALSE(test::MakeGame(dir.path())->SaveMovedAside().has_value());
}

}  // namespace
}  // namespace idlefront
