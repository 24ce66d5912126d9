// What a start tells the player about the save it found.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/engine.h"
#include "scene/game_scene.h"
#include "test_support.h"
#include "text/language_mng.h"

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
        // On screen, in the player's language, with the folder and the file of the old save.
        game->Frames(3);
        const Node* notice = game->engine().Find("Canvas/ETCCanvas/LoadError");
        ASSERT_TRUE(notice);
        EXPECT_TRUE(notice->IsShown());
        const std::string text = game->engine().Find("Canvas/ETCCanvas/LoadError/Text")->text->content;
        EXPECT_EQ(text.rfind(game->scene().language->GetText(628).substr(0, 10), 0), 0u) << text;
        EXPECT_NE(text.find((dir.path() / "").string() + "\n" + aside.filename().string()), std::string::npos) << text;
        EXPECT_EQ(text.find("{0}"), std::string::npos) << text;
    }
    // The next start finds the new game's save and has nothing to tell.
    auto again = test::MakeGame(dir.path());
    EXPECT_FALSE(again->SaveMovedAside().has_value());
    again->Frames(3);
    EXPECT_FALSE(again->engine().Find("Canvas/ETCCanvas/LoadError")->IsShown());
}

TEST(GameStart, AGoodSaveAndANewGameHaveNothingToTell) {
    test::TempDir dir;
    for (int start = 0; start < 2; ++start) {
        auto game = test::MakeGame(dir.path());
        EXPECT_FALSE(game->SaveMovedAside().has_value());
        game->Frames(3);
        EXPECT_FALSE(game->engine().Find("Canvas/ETCCanvas/LoadError")->IsShown()) << start;
    }
}

}  // namespace
}  // namespace idlefront
