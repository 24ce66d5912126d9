// The battle view as a player opens it from the map during a war: what it shows is what the
// war's query says at the second it shows, the lines it draws come from the army sent, and it
// closes itself five seconds after the war's end with the result.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "common/balance.h"
#include "common/save_keys.h"
#include "core/main.h"
#include "heroes/war_scene.h"
#include "platform/audio.h"
#include "test_support.h"
#include "text/calculator.h"
#include "text/language_mng.h"
#include "war/war.h"

namespace idlefront {
namespace {

using test::MakeGame;
using test::Press;
using test::TempDir;

// A game whose army at home is `army` (slot, count), restarted from its save as a player who
// put the opening away comes back to it.
std::unique_ptr<Game> ArmyAtHome(const TempDir& dir, const std::vector<std::pair<int, int>>& army,
                                 const std::vector<std::pair<int, int>>& factoryLevels = {}) {
    {
        auto game = MakeGame(dir.path());
        game->Frame();
        test::SkipTheOpening(*game);
        for (const auto& [slot, count] : army) keys::soldierPop.Set(game->prefs(), slot, count);
        for (const auto& [factory, level] : factoryLevels) {
            keys::factoryItemCount.Set(game->prefs(), factory, 1);
            keys::factoryItemLevel.Set(game->prefs(), factory, level);
        }
        game->Frames(2);
    }
    auto game = MakeGame(dir.path());
    game->Frame();
    return game;
}

void WatchAWarFor(Game& game, int regionButton) {
    Press(game, "Canvas/BottomPanel/Tabs/Map");
    Press(game, "Canvas/MapCanvas/Region" + std::to_string(regionButton));
    Press(game, "Canvas/RegionInfo/StartWar");
    ASSERT_TRUE(game.scene().war->Running());
    Press(game, "Canvas/MapCanvas/DuringTheWar/Watch");
}

const std::string& TextAt(Game& game, const std::string& path) {
    Node* n = game.engine().Find(path);
    EXPECT_NE(n, nullptr) << path;
    static const std::string kNone;
    return n && n->text ? n->text->content : kNone;
}

bool Shown(Game& game, const std::string& path) {
    Node* n = game.engine().Find(path);
    return n && n->IsShown();
}

TEST(BattleView, ShowsTheWarsStrengthsAtTheSecondItShowsThemAndClosesAfterTheResult) {
    TempDir dir;
    // Recruits enough for a war of some length against the region watched.
    auto game = ArmyAtHome(dir, {{0, test::RecruitsToBeat(15, 1.3)}, {3, 3}, {5, 2}, {9, 1}, {10, 1}});
    const GameScene& s = game->scene();
    War& war = *s.war;
    Calculator& cal = *s.calculator;
    WatchAWarFor(*game, 15);
    ASSERT_TRUE(Shown(*game, "Canvas/WarScene"));
    EXPECT_TRUE(s.main->BGM2->playing);
    EXPECT_FALSE(s.main->BGM1->playing);
    EXPECT_FALSE(Shown(*game, "Canvas/WarScene/Close"));
    ASSERT_GT(war.battleTime, 10.0);

    // At the start, in the middle and near the end: what is shown is the query at the second the
    // view last asked it, and that second is the war's own.
    std::vector<double> seen;
    for (const double at : {0.0, 0.5, 0.8}) {
        while (s.main->timeNow - war.startBattleTime < at * war.battleTime) game->Frame();
        game->Frames(70);
        const WarScene& view = *s.warScene;
        const double t = view.battleTime;
        EXPECT_NEAR(t, s.main->timeNow - war.startBattleTime + 1.0, 1.0);
        const WarState state = war.Battle(t);
        const double army = std::max(0.0, state.attackerPow);
        const double enemy = std::max(0.0, state.defenderPow);
        EXPECT_EQ(TextAt(*game, "Canvas/WarScene/Army/AttackerPow"), fmt::format("({})", cal.ChangeNumber(army))) << at;
        EXPECT_EQ(TextAt(*game, "Canvas/WarScene/Army/AttackerAdjPow"),
                  cal.ChangeNumber(army * war.adjustedAttackerRatio))
            << at;
        EXPECT_EQ(TextAt(*game, "Canvas/WarScene/Enemy/DefenderPow"), cal.ChangeNumber(enemy)) << at;
        const float share = static_cast<float>(army * war.adjustedAttackerRatio /
                                               (army * war.adjustedAttackerRatio + enemy));
        EXPECT_FLOAT_EQ(game->engine().Find("Canvas/WarScene/Progress")->bar->Value(), share) << at;
        seen.push_back(t);
    }
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_LT(seen.front(), 5.0);

    // The war ends: the result, its button, and the view gone five seconds later.
    while (war.Running()) game->Frame();
    game->Frames(70);
    EXPECT_EQ(TextAt(*game, "Canvas/WarScene/Result"), s.language->GetText(war.victory ? 141 : 143));
    EXPECT_TRUE(Shown(*game, "Canvas/WarScene/Close"));
    EXPECT_TRUE(Shown(*game, "Canvas/WarScene"));
    game->Frames(5 * 60);
    EXPECT_FALSE(Shown(*game, "Canvas/WarScene"));
    EXPECT_TRUE(s.main->BGM1->playing);
    EXPECT_FALSE(s.main->BGM2->playing);
    EXPECT_TRUE(Shown(*game, "Canvas/WarResult"));
}

TEST(BattleView, TheLinesComeFromTheArmySentAndTheStage) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> army;
        int stage;
        std::vector<std::string> grades;  // the insignia of the soldier places shown, in order
        bool tank;
        int enemies;
    };
    // Armies big enough that the war lasts while the places fill in.
    const int many = test::RecruitsToBeat(15, 1.3);
    // A weapon is worth many recruits: as many weapons as make the same strength.
    const double weaponPow = balance::LoadProduction(test::SourceContent()).factories[0].basePow;
    const int weapons = static_cast<int>(std::ceil(many / weaponPow));
    const Case cases[] = {
        {"the four best ranks of six", {{10, 2}, {9, 1}, {3, 4}, {2, 3}, {1, 5}, {0, many}}, 0, {"rank_10", "rank_9", "rank_3", "rank_2"}, false, 4},
        {"weapons only", {{14, weapons}}, 0, {}, true, 4},
        {"one fewer enemy in space", {{0, many}}, 2, {"rank_0"}, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        auto game = ArmyAtHome(dir, c.army, {{0, 1}});
        if (c.stage > 0) game->scene().main->SetStage(c.stage);
        WatchAWarFor(*game, 15);
        game->Frames(150);  // the places fill in over two seconds
        std::vector<std::string> grades;
        for (int i = 0; i < 4; ++i) {
            Node& place = *game->engine().Find("Canvas/WarScene/Field/Soldier" + std::to_string(i));
            if (place.IsShown()) grades.push_back(place.Child("Grade")->image->picture);
        }
        EXPECT_EQ(grades, c.grades);
        EXPECT_EQ(Shown(*game, "Canvas/WarScene/Field/Tank"), c.tank);
        if (c.tank) {
            EXPECT_EQ(game->engine().Find("Canvas/WarScene/Field/Tank")->image->picture, "war_weapon_0_1");
        }
        int enemies = 0;
        for (int e = 0; e < 4; ++e) enemies += Shown(*game, "Canvas/WarScene/Field/Enemy" + std::to_string(e)) ? 1 : 0;
        EXPECT_EQ(enemies, c.enemies);
        EXPECT_FALSE(Shown(*game, "Canvas/WarScene/Field/Enemy0") && c.stage > 0);
    }
}

TEST(BattleView, TheBattlefieldFollowsTheRegion) {
    const std::pair<int, int> cases[] = {{0, 0},   {15, 0},  {16, 1},  {103, 1}, {104, 2}, {111, 2}, {112, 3},
                                         {119, 3}, {120, 4}, {135, 4}, {136, 5}, {183, 5}, {184, 6}, {215, 6}};
    for (const auto& [region, bg] : cases) EXPECT_EQ(WarScene::BackgroundOf(region), bg) << region;
    for (const auto& [level, picture] : {std::pair{0, 0}, {1, 1}, {2, 2}, {5, 2}})
        EXPECT_EQ(WarScene::WeaponPicture(level), picture) << level;
}

}  // namespace
}  // namespace idlefront
