// The save's notice in the real game: a save that cannot be written is told on screen with why
// and where, the progress made meanwhile is written once it can be, and a save deleted while the
// game runs is written anew with everything in it.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "common/save_keys.h"
#include "core/main.h"
#include "production/barrack_item.h"
#include "store_support.h"
#include "test_support.h"
#include "ui/ui_kit.h"

namespace idlefront {
namespace {

using test::MakeGame;
using test::Press;
using test::TempDir;

constexpr const char* kNotice = "Canvas/SaveNotice";
constexpr const char* kBuy = "Canvas/BottomPanel/Lists/Production/Content/BarrackItem0/Buy";

std::string NoticeText(Game& game) { return game.engine().Find(std::string(kNotice) + "/Text")->text->content; }
bool NoticeShown(Game& game) { return game.engine().Find(kNotice)->IsShown(); }

TEST(SaveNotice, ASaveThatCannotBeWrittenIsToldAndEverythingIsWrittenOnceItCan) {
    TempDir dir;
    {
        auto game = MakeGame(dir.path());
        game->Frames(3);
        EXPECT_FALSE(NoticeShown(*game));
        test::SaveWriteLock other(game->prefs().FilePath());
        game->scene().main->EarnGold(1e6);
        Press(*game, kBuy);
        Press(*game, kBuy);
        // The frames went on while the store's thread met the save locked.
        ASSERT_TRUE(test::WaitUntil([&] { return game->prefs().Health().failing; }));
        // A moment's failure is not told; one that lasts is.
        game->Frame();
        EXPECT_FALSE(NoticeShown(*game));
        game->Frames(61);
        ASSERT_TRUE(NoticeShown(*game));
        EXPECT_NE(NoticeText(*game).find("Your progress cannot be saved:\nanother program is using the save file."),
                  std::string::npos)
            << NoticeText(*game);
        EXPECT_NE(NoticeText(*game).find(dir.path().string()), std::string::npos) << NoticeText(*game);
        EXPECT_EQ(game->engine().Find(kNotice)->image->color, kit::role::Danger);
        // A press puts it away; it stays away while nothing changes.
        Press(*game, kNotice);
        EXPECT_FALSE(NoticeShown(*game));
        game->Frames(30);
        EXPECT_FALSE(NoticeShown(*game));

        other.Release();
        // The next frame's flush tries again.
        game->Frame();
        ASSERT_TRUE(test::WaitWritten(game->prefs()));
        game->Frames(2);
        ASSERT_TRUE(NoticeShown(*game));
        EXPECT_EQ(NoticeText(*game), "Saving works again: all your progress is saved.");
        // Good news reads as good news, not in the colour of the failure.
        EXPECT_EQ(game->engine().Find(kNotice)->image->color, kit::role::Confirm);
        // The good news goes by itself.
        const double end = game->engine().time.time + 7.0;
        while (game->engine().time.time < end) game->Frame();
        EXPECT_FALSE(NoticeShown(*game));
    }
    auto game = MakeGame(dir.path());
    game->Frame();
    EXPECT_EQ(game->scene().barrackItems[0]->count, 2);
}

// The save met busy for a few frames (a backup reading it, the store's own thread) gets through
// without a word to the player.
TEST(SaveNotice, AMomentsFailureIsNotTold) {
    TempDir dir;
    auto game = MakeGame(dir.path());
    game->Frames(3);
    {
        test::SaveWriteLock other(game->prefs().FilePath());
        game->scene().main->EarnGold(10);
        game->Frame();
        ASSERT_TRUE(test::WaitUntil([&] { return game->prefs().Health().failing; }));
        game->Frames(19);
        EXPECT_TRUE(game->prefs().Health().failing);
    }
    game->Frame();
    ASSERT_TRUE(test::WaitWritten(game->prefs()));
    game->Frames(119);
    EXPECT_FALSE(game->prefs().Health().failing);
    EXPECT_FALSE(NoticeShown(*game));
}

TEST(SaveNotice, ASaveDeletedWhileTheGameRunsIsWrittenAnewWithEverything) {
    TempDir dir;
    const auto save = dir.path() / "save";
    std::filesystem::create_directories(save);
    {
        auto game = MakeGame(save, "fr_FR.UTF-8");
        game->Frames(3);
        std::filesystem::remove_all(save);
        game->scene().main->EarnGold(1e6);
        Press(*game, kBuy);
        ASSERT_TRUE(test::WaitWritten(game->prefs()));
        game->Frames(3);
        ASSERT_TRUE(NoticeShown(*game));
        EXPECT_EQ(NoticeText(*game),
                  "Le fichier de sauvegarde avait disparu ; il a été réécrit avec toute votre progression.");
    }
    ASSERT_TRUE(std::filesystem::exists(save / "prefs.sqlite"));
    PrefsStore p(save);
    EXPECT_EQ(keys::FirstGame.Get(p), 1);
    EXPECT_EQ(keys::barrackItemCount.Get(p, 0), 1);
    EXPECT_TRUE(keys::season2.Get(p) == 1);
}

}  // namespace
}  // namespace idlefront
