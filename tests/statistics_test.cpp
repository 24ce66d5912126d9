// The statistics page's figures: counted from the play, shown on the page, kept across a
// restart, and the run's started again by a rebirth while the whole game's stay.

#include <gtest/gtest.h>

#include <string>

#include "common/save_keys.h"
#include "core/main.h"
#include "production/barrack_item.h"
#include "persistence/save_load_rebirth.h"
#include "progression/statistics.h"
#include "scene/game_scene.h"
#include "test_support.h"
#include "text/calculator.h"
#include "war/war.h"

namespace idlefront {
namespace {

using test::MakeGame;
using test::Press;
using test::TempDir;

std::vector<std::pair<std::string, int>> Veteran() {
    std::vector<std::pair<std::string, int>> save = {{"barrackItemCount0", 1}, {"soldierPop0", 2000000},
                                                     {"diamond", 5},           {"achieveContinentCount", 1},
                                                     {"timeNow", test::kLoadSecond}};
    for (int r = 0; r < 15; ++r) save.emplace_back("independence" + std::to_string(r), 1);
    return save;
}

TEST(Statistics, ThePlayIsCountedShownKeptAndARebirthStartsTheRunAgain) {
    TempDir dir;
    test::SavedGame(dir.path(), Veteran());
    {
        auto game = MakeGame(dir.path());
        game->Frames(2);
        const GameScene& s = game->scene();
        const Statistics& stats = *s.statistics;
        const Vec2 base = game->engine().Find("Canvas/Base")->WorldBox().Centre();
        for (int t = 0; t < 5; ++t) {
            game->engine().input.PressDown(40 + t, base);
            game->engine().input.PressUp(40 + t, base);
            game->Frame();
        }
        EXPECT_EQ(stats.Run(stat::Taps), 5);
        // A won war: the last region of the first continent, ended now for diamonds.
        Press(*game, "Canvas/BottomPanel/Tabs/Map");
        Press(*game, "Canvas/MapCanvas/Region15");
        Press(*game, "Canvas/RegionInfo/StartWar");
        if (game->engine().Find("Canvas/RegionInfo/DefeatConfirm")->IsShown()) Press(*game, "Canvas/RegionInfo/DefeatConfirm/Yes");
        ASSERT_TRUE(s.war->Running());
        Press(*game, "Canvas/MapCanvas/DuringTheWar/EndNow");
        ASSERT_FALSE(s.war->Running());
        const bool won = keys::independence.Get(game->prefs(), 15);
        ASSERT_TRUE(won);  // two million soldiers against the region
        EXPECT_EQ(stats.Run(won ? stat::WarsWon : stat::WarsLost), 1);
        EXPECT_EQ(stats.Run(stat::RegionsFreed), won ? 1 : 0);
        EXPECT_EQ(stats.Run(stat::DiamondsSpent), 1);
        EXPECT_EQ(stats.Run(stat::DiamondsEarned), 0);  // the diamonds the save held were not earned now
        // Gold earned, less what was spent, is what the purse gained.
        Press(*game, "Canvas/WarResult/Close");
        Press(*game, "Canvas/BottomPanel/Tabs/Production");
        const double before = stats.GoldRun();
        s.main->EarnGold(1000.0);
        Press(*game, "Canvas/BottomPanel/Lists/Production/Content/BarrackItem0/Buy");
        ASSERT_EQ(s.barrackItems[0]->count, 2);
        EXPECT_NEAR(stats.GoldRun() - before, 1000.0, 50.0);  // and a frame's income
        for (int f = 0; f < 150; ++f) game->Frame(0.02);
        EXPECT_GE(stats.Run(stat::PlayTime), 3);
        // The page shows them in the notation of the numbers.
        Press(*game, "Canvas/TopBar/Options");
        Press(*game, "Canvas/Options/Panel/Statistics");
        ASSERT_TRUE(game->engine().Find("Canvas/Statistics")->IsShown());
        const auto cell = [&](int row, const char* column) {
            return game->engine().Find("Canvas/Statistics/Panel/Row" + std::to_string(row) + "/" + column)->text->content;
        };
        EXPECT_EQ(cell(1, "Run"), s.calculator->ChangeNumber(5));
        EXPECT_EQ(cell(won ? 4 : 5, "Total"), s.calculator->ChangeNumber(1));
        EXPECT_EQ(cell(7, "Run"), s.calculator->ChangeNumber(stats.GoldRun()));
        game->prefs().Flush();
    }
    auto game = MakeGame(dir.path());
    game->Frames(2);
    const Statistics& stats = *game->scene().statistics;
    EXPECT_EQ(stats.Total(stat::Taps), 5);
    EXPECT_EQ(stats.Run(stat::WarsWon) + stats.Run(stat::WarsLost), 1);
    EXPECT_GT(stats.GoldTotal(), 1000.0);
    const double gold = stats.GoldTotal();
    if (game->engine().Find("Canvas/ETCCanvas/LoginReward")->IsShown()) Press(*game, "Canvas/ETCCanvas/LoginReward/Close");
    game->scene().main->medal = 12.5;  // what the first continent's conquests bring, as the rebirth's test sets it
    game->scene().slr->RebirthCheck();
    game->Frame();
    Press(*game, "Canvas/ETCCanvas/Rebirth/YesOrNo/Confirm");
    game->Frames(2);
    EXPECT_EQ(stats.Run(stat::Taps), 0);
    EXPECT_EQ(stats.Run(stat::WarsWon), 0);
    EXPECT_EQ(stats.Total(stat::Taps), 5);
    EXPECT_EQ(stats.Total(stat::WarsWon) + stats.Total(stat::WarsLost), 1);
    EXPECT_EQ(stats.Total(stat::Rebirths), 1);
    EXPECT_GE(stats.GoldTotal(), gold);
    EXPECT_EQ(keys::statRun.Get(game->prefs(), stat::Taps), 0);
    EXPECT_EQ(keys::statTotal.Get(game->prefs(), stat::Taps), 5);
    EXPECT_EQ(keys::statTotal.Get(game->prefs(), stat::Rebirths), 1);
}

}  // namespace
}  // namespace idlefront
