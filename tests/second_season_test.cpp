// The second season as a player reaches it: the poles won, the way into space on the map, the
// world in its space look (the base, the map and its continents, the battle view), kept by a
// restart and given back to the earth by the rebirth; and its episodes on the way.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/save_keys.h"
#include "core/main.h"
#include "heroes/war_scene.h"
#include "persistence/save_load_rebirth.h"
#include "platform/audio.h"
#include "test_support.h"
#include "upgrades/item_upgrade.h"
#include "war/map.h"
#include "war/war.h"

namespace idlefront {
namespace {

using test::MakeGame;
using test::Press;
using test::TempDir;

// A save whose first `won` regions are free, at world stage `stage`, with the story at `story`.
void WorldWon(const TempDir& dir, int won, int stage, int story, const std::vector<std::pair<int, int>>& army) {
    auto game = MakeGame(dir.path());
    game->Frame();
    test::SkipTheOpening(*game);
    PrefsStore& p = game->prefs();
    for (int r = 0; r < won; ++r) keys::independence.Set(p, r, true);
    keys::space.Set(p, stage);
    keys::storyCount.Set(p, story);
    for (const auto& [slot, count] : army) keys::soldierPop.Set(p, slot, count);
    game->Frames(2);
}

Node& At(Game& game, const std::string& path) {
    Node* n = game.engine().Find(path);
    EXPECT_NE(n, nullptr) << path;
    return *n;
}

// Which continent tabs the map offers.
std::vector<int> Tabs(Game& game) {
    std::vector<int> shown;
    for (int c = 0; c < kContinentCount; ++c)
        if (At(game, "Canvas/BottomPanel/Lists/Map/Content/Continents/Continent" + std::to_string(c)).ActiveSelf())
            shown.push_back(c);
    return shown;
}

void ExpectTheLook(Game& game, bool space) {
    const GameScene& s = game.scene();
    EXPECT_EQ(At(game, "Canvas/Base/Ground").image->picture, space ? "bg_base_2" : "bg_base_0");
    EXPECT_EQ(s.map->background->picture, space ? "map_bg_space" : "map_bg_earth");
    EXPECT_EQ(At(game, "Canvas/Base/Barracks0/Soldier").image->picture, space ? "soldier_space_0" : "soldier_0");
    EXPECT_EQ(At(game, "Canvas/Base/Factory2/Building/Queue/Weapon0").image->picture,
              space ? "war_weapon_2_0_space" : "war_weapon_2_0");
    EXPECT_EQ(s.warScene->tank[2], space ? "war_weapon_0_2_space" : "war_weapon_0_2");
    EXPECT_EQ(s.warScene->soldier[0], space ? "war_soldier_3" : "war_soldier_0");
    EXPECT_EQ(s.warScene->enemy, space ? "war_enemy_1" : "war_enemy_0");
    EXPECT_EQ(s.main->BGM2->clip, space ? "war_space.mid" : "war_earth.mid");
    const std::vector<int> space6{8, 9, 10, 11, 12, 13}, earth8{0, 1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(Tabs(game), space ? space6 : earth8);
}

TEST(SecondSeason, ThePolesWonOpenTheWayIntoSpaceAndARestartKeepsIt) {
    TempDir dir;
    // Both poles free, the first season's ending and the South Pole's episode seen.
    WorldWon(dir, 120, 1, 8, {{0, 10}});
    {
        auto game = MakeGame(dir.path());
        game->Frame();
        const GameScene& s = game->scene();
        ExpectTheLook(*game, false);
        Press(*game, "Canvas/BottomPanel/Tabs/Map");
        ASSERT_TRUE(At(*game, "Canvas/MapCanvas/GoSpace").IsShown());
        Press(*game, "Canvas/MapCanvas/GoSpace/Go");

        EXPECT_EQ(s.main->space, 2);
        EXPECT_EQ(keys::space.Get(game->prefs()), 2);
        EXPECT_FALSE(At(*game, "Canvas/MapCanvas/GoSpace").IsShown());
        EXPECT_EQ(s.map->continent, 8);
        EXPECT_TRUE(s.map->continentToggle[8]->isOn);
        ExpectTheLook(*game, true);
        // The first world opens with the second season's next episode.
        ASSERT_TRUE(At(*game, "Canvas/Story/Episode").IsShown());
        EXPECT_EQ(At(*game, "Canvas/Story/Episode/Frame/Picture").image->picture, "episode_1");
        Press(*game, "Canvas/Story/Episode/Close");
        EXPECT_EQ(keys::storyCount.Get(game->prefs()), 9);
        // Its regions can be fought.
        Press(*game, "Canvas/MapCanvas/Region0");
        EXPECT_EQ(s.map->regionNumber, 0);
        EXPECT_TRUE(At(*game, "Canvas/RegionInfo").IsShown());
        Press(*game, "Canvas/RegionInfo/Close");
    }
    {
        auto game = MakeGame(dir.path());
        game->Frame();
        EXPECT_EQ(game->scene().main->space, 2);
        EXPECT_EQ(game->scene().map->continent, 8);
        EXPECT_FALSE(At(*game, "Canvas/MapCanvas/GoSpace").ActiveSelf());
        ExpectTheLook(*game, true);

        // The rebirth takes the army back to the earth's first continent.
        const GameScene& s = game->scene();
        s.main->medal = 10;
        s.main->gold = 1e9;
        s.slr->RebirthCheck();
        game->Frame();
        Press(*game, "Canvas/ETCCanvas/Rebirth/YesOrNo/Confirm");
        EXPECT_EQ(s.main->space, 0);
        EXPECT_EQ(s.map->continent, 0);
        ExpectTheLook(*game, false);
    }
}

// The last worlds by play: the sixth world's continent opens with its episode, the Star
// Citadel's with the season's last, and its sixteen regions are fought to the last one.
TEST(SecondSeason, TheLastContinentIsFoughtToTheEnd) {
    TempDir dir;
    {
        WorldWon(dir, 200, 2, 10, {});
        auto game = MakeGame(dir.path());
        game->Frame();
        // An army the last worlds cannot stop: every rank in numbers, every war upgrade far up.
        for (int i = 0; i < 13; ++i)
            keys::itemUpgradeCount.Set(game->prefs(), i, game->scene().itemUpgrades[static_cast<std::size_t>(i)]->maxCount);
        for (int i = 0; i < 21; ++i) keys::soldierPop.Set(game->prefs(), i, 2000000000);
        game->Frames(2);
    }
    auto game = MakeGame(dir.path());
    game->Frame();
    const GameScene& s = game->scene();
    ASSERT_EQ(s.main->space, 2);
    Press(*game, "Canvas/BottomPanel/Tabs/Map");
    Press(*game, "Canvas/BottomPanel/Lists/Map/Content/Continents/Continent12");
    ASSERT_TRUE(At(*game, "Canvas/Story/Episode").IsShown());
    EXPECT_EQ(At(*game, "Canvas/Story/Episode/Frame/Picture").image->picture, "episode_3");
    Press(*game, "Canvas/Story/Episode/Close");

    Press(*game, "Canvas/BottomPanel/Lists/Map/Content/Continents/Continent13");
    ASSERT_EQ(s.map->continent, 13);
    ASSERT_TRUE(At(*game, "Canvas/Story/Episode").IsShown());
    EXPECT_EQ(At(*game, "Canvas/Story/Episode/Frame/Picture").image->picture, "episode_4");
    EXPECT_EQ(keys::storyCount.Get(game->prefs()), 12);
    Press(*game, "Canvas/Story/Episode/Close");
    for (int b = 0; b < 16; ++b) {
        SCOPED_TRACE(b);
        Press(*game, "Canvas/MapCanvas/Region" + std::to_string(b));
        Press(*game, "Canvas/RegionInfo/StartWar");
        while (s.war->Running()) game->Frame();
        game->Frames(2);
        ASSERT_TRUE(s.map->region[static_cast<std::size_t>(200 + b)].independence);
        Press(*game, "Canvas/WarResult/Close");
    }
    // The story is told: the last region's win brings no episode again.
    EXPECT_FALSE(At(*game, "Canvas/Story/Episode").IsShown());
    EXPECT_EQ(keys::storyCount.Get(game->prefs()), 12);
    EXPECT_TRUE(keys::independence.Get(game->prefs(), 215));
}

}  // namespace
}  // namespace idlefront
