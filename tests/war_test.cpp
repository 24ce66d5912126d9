// The world and the war: the closed-form battle and its settlement through the real War
// component, and whole wars played on the map as a player plays them, across an absence and a
// restart.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "common/number_format.h"
#include "common/save_keys.h"
#include "core/main.h"
#include "persistence/save_load_rebirth.h"
#include "production/factory.h"
#include "production/soldier_and_weapon.h"
#include "run_game.h"
#include "test_support.h"
#include "text/calculator.h"
#include "ui/popup_manager.h"
#include "ui/ui_kit.h"
#include "upgrades/item_upgrade.h"
#include "upgrades/system_upgrade.h"
#include "war/map.h"
#include "war/war.h"

namespace idlefront {
namespace {

using test::MakeGame;
using test::Press;
using test::TempDir;

// A war set up by hand: one slot of `count` soldiers of power `pow`, against `enemy`, with
// the ratio and the rate given (the coefficients are the model's own business elsewhere).
struct Rig {
    TempDir dir;
    std::unique_ptr<Game> game = MakeGame(dir.path());
    War& war = *game->scene().war;
    Map& map = *game->scene().map;
    SoldierAndWeapon& saw = *game->scene().saw;

    Rig() { game->Frame(); }
    void Army(int slot, int count, int pow) {
        war.popBefore.fill(0);
        war.popBefore[static_cast<std::size_t>(slot)] = count;
        saw.soldierPow[static_cast<std::size_t>(slot)] = pow;
    }
    void Prepare(double enemy, double r = 1.0, double k = 0.01) {
        war.region = 0;
        map.region[0].enemyDefensivePow = enemy;
        war.adjustedAttackerRatio = r;
        war.constantTimeValue = k;
        war.CalculatePow();
        war.CalculateConstant();
    }
    // Settles the prepared war as the clock would.
    void Settle() {
        war.warOver = 1;
        war.Survive();
    }
};

TEST(Battle, WorkedExamplesOfWinsLossesAndTheDraw) {
    Rig rig;
    War& war = rig.war;
    rig.Army(0, 1000, 1);
    rig.Prepare(500);
    EXPECT_DOUBLE_EQ(war.playerBasePow, 1000);
    EXPECT_DOUBLE_EQ(war.constant1, 250);
    EXPECT_DOUBLE_EQ(war.constant2, 750);
    EXPECT_DOUBLE_EQ(war.decider, 1);
    EXPECT_TRUE(war.victory);
    EXPECT_DOUBLE_EQ(war.battleTime1, std::log(3.0) / (2 * 0.01));
    EXPECT_DOUBLE_EQ(war.x, 1000);
    EXPECT_NEAR(war.timeMax, 0.5 * std::pow(25.0, 0.7), 1e-12);
    EXPECT_NEAR(war.timeMax, 4.759, 1e-3);
    EXPECT_DOUBLE_EQ(war.battleTime, war.timeMax * war.battleTime1);
    const WarState won = war.Battle(war.battleTime);
    EXPECT_NEAR(won.attackerPow, std::sqrt(1000.0 * 1000 - 500.0 * 500), 1e-6);
    EXPECT_NEAR(won.defenderPow, 0, 1e-6);

    // A draw becomes a narrow win: the defenders give way by a thousandth.
    rig.Prepare(1000);
    EXPECT_TRUE(war.victory);
    EXPECT_NEAR(war.enemyDefensivePow, 1000 / 1.001, 1e-9);
    EXPECT_DOUBLE_EQ(rig.map.region[0].enemyDefensivePow, 1000);  // the region itself is unchanged
    EXPECT_NEAR(war.Battle(war.battleTime).attackerPow / war.playerBasePow, std::sqrt(1 - 1 / (1.001 * 1.001)), 1e-6);

    // A loss: nothing comes back and nobody is promoted.
    rig.Army(3, 500, 1);
    rig.Prepare(1000);
    EXPECT_FALSE(war.victory);
    EXPECT_DOUBLE_EQ(war.battleTime1, std::log(3.0) / (2 * 0.01));
    rig.Settle();
    for (int slot = 0; slot < kPopulationSlots; ++slot) {
        EXPECT_EQ(war.popAfter[static_cast<std::size_t>(slot)], 0) << slot;
        EXPECT_EQ(war.popUpgrade[static_cast<std::size_t>(slot)], 0) << slot;
    }
    EXPECT_EQ(war.popDeath[3], 500);
    EXPECT_EQ(keys::independence.Get(rig.game->prefs(), 0), false);
    EXPECT_EQ(rig.game->prefs().Find(keys::independence.info.Name(0)) != nullptr, true);
}

TEST(Battle, LongWarsStopAtFifteenThousandSeconds) {
    Rig rig;
    rig.Army(0, 1000000, 1000);
    rig.Prepare(5e8, 1.0, 1e-7);
    EXPECT_DOUBLE_EQ(rig.war.battleTime, 15000);
    EXPECT_DOUBLE_EQ(rig.war.timeMax, 15000 / rig.war.battleTime1);
    EXPECT_NEAR(rig.war.Battle(rig.war.battleTime).defenderPow / 5e8, 0,
                1e-9);  // still the end of the war, in model time
}

TEST(Battle, SurvivorsRoundUpFromFourTenthsAndTheBestPromote) {
    const struct {
        int before;
        double share;  // of the army's strength that survives
        int after;
        int promoted;
    } cases[] = {{7, 0.5, 4 - 1, 1}, {100, 0.8, 80 - 20, 20}, {100, 0.6, 60 - 20, 20}, {100, 0.74, 74 - 24, 24},
                 {100, 0.76, 76 - 24, 24}};
    for (const auto& c : cases) {
        Rig rig;
        rig.Army(2, c.before, 1);
        // Survivors of share s: the enemy is sqrt(1 - s^2) of the army.
        rig.Prepare(c.before * std::sqrt(1 - c.share * c.share));
        rig.Settle();
        EXPECT_EQ(rig.war.popAfter[2], c.after) << c.before << " at " << c.share;
        EXPECT_EQ(rig.war.popUpgrade[3], c.promoted) << c.before << " at " << c.share;
        EXPECT_EQ(rig.war.popAfter[3], c.promoted);
        EXPECT_EQ(rig.saw.soldierPop[2], c.after);
        EXPECT_EQ(rig.saw.soldierPop[3], c.promoted);
        EXPECT_TRUE(rig.map.region[0].independence);
    }
}

TEST(Battle, PromotionsClimbOneRankAndSkipTheWeapons) {
    const struct {
        int slot, target;
    } cases[] = {{0, 1}, {12, 13}, {13, 15}, {15, 16}, {16, 17}, {17, 19}, {14, -1}, {18, -1}, {19, -1}, {20, -1}};
    for (const auto& c : cases) EXPECT_EQ(War::PromotionTarget(c.slot), c.target) << c.slot;

    // An army of every slot, weapons too, far stronger than the enemy: nothing overflows.
    Rig rig;
    rig.war.popBefore.fill(2'000'000'000);
    for (int slot = 0; slot < kPopulationSlots; ++slot) rig.saw.soldierPow[static_cast<std::size_t>(slot)] = 1'000'000;
    rig.Prepare(1.0, 1.0, 0.01);
    EXPECT_TRUE(rig.war.victory);
    EXPECT_TRUE(std::isfinite(rig.war.battleTime));
    rig.Settle();
    for (int slot = 0; slot < kPopulationSlots; ++slot) {
        const auto s = static_cast<std::size_t>(slot);
        EXPECT_GE(rig.war.popAfter[s], 0) << slot;
        EXPECT_GE(rig.saw.soldierPop[s], 0) << slot;
    }
    EXPECT_EQ(rig.war.popUpgrade[14], 0);
    EXPECT_EQ(rig.war.popUpgrade[18], 0);
    EXPECT_EQ(rig.war.popUpgrade[20], 0);
    EXPECT_EQ(rig.war.popUpgrade[0], 0);
}

TEST(Battle, WinningTheNorthSwitchesTheFactoriesToAutomatic) {
    Rig rig;
    for (int r = 96; r < 103; ++r) rig.map.region[static_cast<std::size_t>(r)].independence = true;
    FactoryItem& item = *rig.game->scene().factoryItems[0];
    item.count = 1;
    item.UpdateEffect();
    rig.Army(0, 1000, 1);
    rig.war.region = 103;
    rig.war.adjustedAttackerRatio = 1;
    rig.war.constantTimeValue = 0.01;
    rig.map.region[103].enemyDefensivePow = 10;
    rig.war.CalculatePow();
    rig.war.CalculateConstant();
    rig.Settle();
    EXPECT_EQ(rig.game->scene().main->space, 1);
    EXPECT_EQ(keys::space.Get(rig.game->prefs()), 1);
    EXPECT_TRUE(rig.game->scene().factories[0]->autoImage->IsShown());
}

// The state the running war shows at its last second is the settlement: the losses slot by slot,
// the loser's strength at zero and the whole time gone, for every held battle case.
TEST(Battle, TheLastSecondOfAWarIsWhatItsSettlementWrites) {
    const struct {
        const char* name;
        int slot;
        int count;
        int pow;
        double enemy, r, k;
        bool huge;  // promotions stop at the 32-bit top, so the soldiers are not all accounted
    } cases[] = {
        {"a win", 0, 1000, 1, 500, 1, 0.01, false},
        {"a draw made a narrow win", 0, 1000, 1, 1000, 1, 0.01, false},
        {"a loss", 3, 500, 1, 1000, 1, 0.01, false},
        {"half survive", 2, 7, 1, 7 * std::sqrt(1 - 0.25), 1, 0.01, false},
        {"eight tenths survive", 2, 100, 1, 100 * std::sqrt(1 - 0.64), 1, 0.01, false},
        {"six tenths survive", 2, 100, 1, 100 * std::sqrt(1 - 0.36), 1, 0.01, false},
        {"74 in 100 survive", 2, 100, 1, 100 * std::sqrt(1 - 0.74 * 0.74), 1, 0.01, false},
        {"76 in 100 survive", 2, 100, 1, 100 * std::sqrt(1 - 0.76 * 0.76), 1, 0.01, false},
        {"a war cut to 15000 s", 0, 1000000, 1000, 5e8, 1, 1e-7, false},
        {"every slot full", -1, 2'000'000'000, 1'000'000, 1, 1, 0.01, true},
        {"a stronger ratio", 5, 300, 20, 9000, 2.5, 0.02, false},
    };
    for (const auto& c : cases) {
        Rig rig;
        War& war = rig.war;
        if (c.slot >= 0) {
            rig.Army(c.slot, c.count, c.pow);
        } else {
            war.popBefore.fill(c.count);
            for (int slot = 0; slot < kPopulationSlots; ++slot)
                rig.saw.soldierPow[static_cast<std::size_t>(slot)] = c.pow;
        }
        rig.Prepare(c.enemy, c.r, c.k);
        const WarState end = war.Battle(war.battleTime);
        const WarSlots sent = war.popBefore;
        const bool victory = war.victory;
        const double armyPow = war.playerBasePow, enemyPow = war.enemyDefensivePow;
        rig.Settle();
        EXPECT_EQ(war.popDeath, end.lost) << c.name;
        EXPECT_DOUBLE_EQ(end.share, 1.0) << c.name;
        EXPECT_NEAR((victory ? end.defenderPow / enemyPow : end.attackerPow / armyPow), 0.0, 1e-6) << c.name;
        EXPECT_DOUBLE_EQ(end.attackerLost, armyPow - end.attackerPow) << c.name;
        if (c.huge) continue;
        // The survivors are those of the last second; promotions only move them up a rank.
        for (int slot = 0; slot < kPopulationSlots; ++slot) {
            const auto at = static_cast<std::size_t>(slot);
            const int target = War::PromotionTarget(slot);
            const int movedUp = target >= 0 && slot <= 17 ? war.popUpgrade[static_cast<std::size_t>(target)] : 0;
            EXPECT_EQ(war.popAfter[at], sent[at] - end.lost[at] - movedUp + war.popUpgrade[at])
                << c.name << ", slot " << slot;
        }
    }
}

// Between its start and its end the running war only wears down: both strengths fall, the
// soldiers lost slot by slot add up to the strength lost (the rounding is carried down to the
// lowest slot, so one slot alone may give a soldier back), and the share gone is the timer's.
TEST(Battle, TheRunningWarWearsDownSecondBySecond) {
    Rig rig;
    War& war = rig.war;
    war.popBefore.fill(0);
    war.popBefore[0] = 600;
    war.popBefore[4] = 90;
    rig.saw.soldierPow[0] = 1;
    rig.saw.soldierPow[4] = 12;
    rig.Prepare(1200, 1.3, 0.02);
    ASSERT_TRUE(war.victory);
    war.startBattleTime = 100;
    war.warOver = 1;
    WarState before = war.Battle(0);
    EXPECT_DOUBLE_EQ(before.attackerPow, war.playerBasePow);
    EXPECT_NEAR(before.defenderPow, war.enemyDefensivePow, 1e-9 * war.enemyDefensivePow);
    for (int step = 1; step <= 20; ++step) {
        const double t = war.battleTime * step / 20;
        const WarState now = war.Battle(t);
        EXPECT_LT(now.attackerPow, before.attackerPow) << t;
        EXPECT_LT(now.defenderPow, before.defenderPow) << t;
        double lostPow = 0;
        for (std::size_t slot = 0; slot < kWarPopulationSlots; ++slot)
            lostPow += static_cast<double>(now.lost[slot]) * rig.saw.soldierPow[slot];
        EXPECT_NEAR(lostPow, now.attackerLost, rig.saw.soldierPow[0]) << t;
        EXPECT_GT(now.attackerLost, before.attackerLost) << t;
        EXPECT_DOUBLE_EQ(now.share, war.Progress(war.startBattleTime + t)) << t;
        before = now;
    }
}

TEST(Map, RegionIndicesLocksAndFrames) {
    const struct {
        int continent, button, region;
    } cases[] = {{0, 0, 0}, {7, 5, 109}, {6, 7, 103}, {13, 15, 215}, {1, 15, 31}};
    for (const auto& c : cases) {
        EXPECT_EQ(Map::RegionIndex(c.continent, c.button), c.region);
        EXPECT_EQ(Map::ContinentOf(c.region), c.continent);
        EXPECT_EQ(Map::ButtonOf(c.region), c.button);
    }
    Rig rig;
    Map& map = rig.map;
    EXPECT_FALSE(map.Locked(0));
    EXPECT_TRUE(map.Locked(1));
    for (int r = 0; r < 16; ++r) map.region[static_cast<std::size_t>(r)].independence = true;
    EXPECT_FALSE(map.Locked(1));
    EXPECT_TRUE(map.Locked(7));
    for (int r = 96; r <= 103; ++r) map.region[static_cast<std::size_t>(r)].independence = true;
    EXPECT_FALSE(map.Locked(7));
    for (int r = 104; r <= 119; ++r) map.region[static_cast<std::size_t>(r)].independence = true;
    EXPECT_FALSE(map.Locked(8));
    map.region[17].independence = false;
    map.region[16].independence = true;
    map.continent = 1;
    map.SelectContinent();
    EXPECT_EQ(map.selectCityMapFrame[0]->picture, "map_frame_1");
    EXPECT_EQ(map.selectCityMapFrame[1]->picture, "map_frame_0");
    map.continent = 0;
    map.SelectContinent();
    EXPECT_EQ(map.selectCityMapFrame[0]->picture, "map_frame_2");
    EXPECT_FALSE(map.warButton[0]->button->enabled);  // won: no second war there
}

// The northern polar continent has only eight regions: its second eight buttons, which would
// name the southern regions, stay away, and come back with the next continent shown.
TEST(Map, ThePolarContinentShowsOnlyItsEightRegionButtons) {
    TempDir dir;
    auto game = MakeGame(dir.path());
    game->Frame();
    Press(*game, "Canvas/BottomPanel/Tabs/Map");
    const struct {
        int continent;
        int shown;  // region buttons shown, from the first
    } cases[] = {{6, 8}, {0, 16}, {6, 8}, {7, 16}};
    for (const auto& c : cases) {
        Press(*game, "Canvas/BottomPanel/Lists/Map/Content/Continents/Continent" + std::to_string(c.continent));
        ASSERT_EQ(game->scene().map->continent, c.continent);
        for (int b = 0; b < kRegionButtons; ++b)
            EXPECT_EQ(game->engine().Find("Canvas/MapCanvas/Region" + std::to_string(b))->IsShown(), b < c.shown)
                << "continent " << c.continent << ", button " << b;
    }
}

// Plays a war as a player does: the map tab, the region, the forecast, the start.
// Starts the war of the region popup, through the question a lost forecast asks first.
void StartWarAnyway(Game& game) {
    Press(game, "Canvas/RegionInfo/StartWar");
    if (game.engine().Find("Canvas/RegionInfo/DefeatConfirm")->IsShown()) Press(game, "Canvas/RegionInfo/DefeatConfirm/Yes");
}

void StartFirstWar(Game& game) {
    Press(game, "Canvas/BottomPanel/Tabs/Map");
    Press(game, "Canvas/MapCanvas/Region0");
    StartWarAnyway(game);
}

void Recruits(const std::filesystem::path& dir) {
    auto game = MakeGame(dir);
    game->Frame();
    // The four recruits a new commander gets.
    game->scene().saw->soldierPop[0] = 4;
    keys::soldierPop.Set(game->prefs(), 0, 4);
    game->Frames(2);
}

TEST(War, TheFirstRegionFallsToFourRecruitsAndPaysItsIncome) {
    TempDir dir;
    Recruits(dir.path());
    auto game = MakeGame(dir.path());
    game->Frame();
    const GameScene& s = game->scene();
    Press(*game, "Canvas/BottomPanel/Tabs/Map");
    EXPECT_TRUE(game->engine().Find("Canvas/MapCanvas")->IsShown());
    Press(*game, "Canvas/MapCanvas/Region0");
    Node& info = *game->engine().Find("Canvas/RegionInfo");
    ASSERT_TRUE(info.IsShown());
    EXPECT_EQ(game->engine().Find("Canvas/RegionInfo/Forecast")->text->content, "Victory!");
    EXPECT_EQ(game->engine().Find("Canvas/RegionInfo/Army")->text->content, "4");
    EXPECT_EQ(game->engine().Find("Canvas/RegionInfo/Enemy")->text->content, "3");
    Press(*game, "Canvas/RegionInfo/StartWar");
    EXPECT_FALSE(info.IsShown());
    EXPECT_TRUE(s.war->Running());
    EXPECT_EQ(s.saw->soldierPop[0], 0);
    EXPECT_EQ(keys::popBefore.Get(game->prefs(), 0), 4);
    EXPECT_TRUE(game->engine().Find("Canvas/MapCanvas/DuringTheWar")->IsShown());
    EXPECT_TRUE(game->engine().Find("Canvas/WarTimer")->IsShown());
    // So small a battle is over in a moment, well within the tutorial's patience.
    EXPECT_GT(s.war->battleTime, 0.0);
    EXPECT_LT(s.war->battleTime, 120.0);

    // Choosing a region meanwhile changes nothing.
    game->scene().map->warButton[1]->button->Click();
    EXPECT_EQ(s.map->regionNumber, 0);
    EXPECT_FALSE(info.IsShown());

    const double end = s.war->startBattleTime + s.war->battleTime;
    while (s.war->Running() && game->engine().clock().Now() < end + 5) game->Frame();
    EXPECT_FALSE(s.war->Running());
    EXPECT_GE(game->engine().clock().Now(), end);
    EXPECT_TRUE(game->engine().Find("Canvas/WarResult")->IsShown());
    EXPECT_EQ(game->engine().Find("Canvas/WarResult/Victory")->text->content, "Victory!");
    EXPECT_EQ(keys::independence.Get(game->prefs(), 0), true);
    EXPECT_TRUE(s.map->region[0].independence);
    EXPECT_DOUBLE_EQ(s.main->autoGold, s.map->region[0].economy);
    const int home = s.saw->soldierPop[0] + s.saw->soldierPop[1];
    EXPECT_GE(home, 1);
    EXPECT_EQ(game->engine().Find("Canvas/WarResult/Slots/Content/Slot0/Count")->text->content,
              std::to_string(s.war->popAfter[0]));
    Press(*game, "Canvas/WarResult/Tabs/Sent");
    EXPECT_EQ(game->engine().Find("Canvas/WarResult/Slots/Content/Slot0/Count")->text->content, "4");
}

TEST(War, AWarRunOutDuringAnAbsenceIsSettledOnResume) {
    TempDir dir;
    Recruits(dir.path());
    auto game = MakeGame(dir.path());
    game->Frame();
    StartFirstWar(*game);
    ASSERT_TRUE(game->scene().war->Running());
    game->engine().Pause();
    game->engine().clock().Advance(3600);
    game->engine().Resume();
    EXPECT_FALSE(game->scene().war->Running());
    EXPECT_TRUE(game->scene().map->region[0].independence);
}

TEST(War, AWarInProgressSurvivesARestartAndEndsAtTheSameSecond) {
    TempDir dir;
    // An army that beats region 3 narrowly: a war long enough to restart during.
    test::SavedGame(dir.path(), {{"soldierPop0", test::RecruitsToBeat(3, 1.2)}, {"timeNow", test::kLoadSecond}});
    double end = 0;
    {
        auto game = MakeGame(dir.path());
        game->Frame();
        Press(*game, "Canvas/BottomPanel/Tabs/Map");
        Press(*game, "Canvas/MapCanvas/Region3");
        Press(*game, "Canvas/RegionInfo/StartWar");
        const War& war = *game->scene().war;
        ASSERT_TRUE(war.Running());
        end = war.startBattleTime + war.battleTime;
        game->Frames(30);
    }
    auto game = MakeGame(dir.path());
    game->Frame();
    const War& war = *game->scene().war;
    ASSERT_TRUE(war.Running());
    EXPECT_EQ(war.region, 3);
    // The start was kept in whole seconds and the ratio and rate in single precision.
    EXPECT_NEAR(war.startBattleTime + war.battleTime, end, 1.01);
    EXPECT_TRUE(game->engine().Find("Canvas/MapCanvas/DuringTheWar")->ActiveSelf());
    while (war.Running() && game->engine().clock().Now() < end + 5) game->Frame();
    EXPECT_FALSE(war.Running());
    EXPECT_NEAR(game->engine().clock().Now(), end, 1.1);
    EXPECT_TRUE(game->scene().map->region[3].independence);
}

TEST(War, EndingAWarNowCostsADiamondForEveryStartedFiveMinutes) {
    TempDir dir;
    Recruits(dir.path());
    auto game = MakeGame(dir.path());
    game->Frame();
    StartFirstWar(*game);
    EndWarNow& endNow = *game->scene().map->endWarNow;
    Main& m = *game->scene().main;
    War& war = *game->scene().war;
    const struct {
        double left;
        int cost;
    } cases[] = {{0, 1}, {299, 1}, {300, 2}, {599, 2}, {600, 3}};
    for (const auto& c : cases) {
        war.battleTime = c.left + (m.timeNow - war.startBattleTime);
        endNow.CalculateCost();
        EXPECT_EQ(endNow.cost, c.cost) << c.left;
        EXPECT_EQ(endNow.Quote().price, c.cost) << c.left;
    }
    war.battleTime = 450 + (m.timeNow - war.startBattleTime);
    m.diamond = 1;
    EXPECT_FALSE(endNow.Buy());
    EXPECT_TRUE(war.Running());
    EXPECT_EQ(m.diamond, 1);
    m.diamond = 2;
    Press(*game, "Canvas/MapCanvas/DuringTheWar/EndNow");
    EXPECT_FALSE(war.Running());
    EXPECT_EQ(m.diamond, 0);
    EXPECT_EQ(keys::diamond.Get(game->prefs()), 0);
}

// A long war gets cheaper to end as it runs: the panel's price and its button follow the time
// left, frame by frame, and a player who could not pay at first can end it once the price falls
// to what he holds, paying the price of that moment.
TEST(War, TheEndNowPriceFallsWithTheTimeLeftAndTheButtonFollowsIt) {
    const struct {
        double left;  // seconds left when the continent is shown again
        int diamonds;
        const char* before;
        const char* after;  // once a second has run
    } cases[] = {{300.5, 1, "2", "1"}, {600.5, 2, "3", "2"}};
    for (const auto& c : cases) {
        TempDir dir;
        Recruits(dir.path());
        auto game = MakeGame(dir.path());
        game->Frame();
        StartFirstWar(*game);
        Map& map = *game->scene().map;
        Main& m = *game->scene().main;
        War& war = *game->scene().war;
        ASSERT_TRUE(war.Running());
        war.battleTime = c.left + (game->engine().clock().Now() - war.startBattleTime);
        map.SelectContinent();
        m.diamond = c.diamonds;
        game->Frames(2);
        const Node& endNow = *game->engine().Find("Canvas/MapCanvas/DuringTheWar/EndNow");
        const Text& price = *game->engine().Find("Canvas/MapCanvas/DuringTheWar/EndNow/Cost")->text;
        EXPECT_EQ(price.content, c.before) << c.left;
        // Pressable while short, as ending it now with too few diamonds spends nothing: the price warns.
        EXPECT_TRUE(endNow.button->enabled) << c.left;
        EXPECT_NE(price.color, Color::Hex(0xffffff)) << c.left;

        const int boundary = static_cast<int>(c.left) - 1;
        for (int frame = 0; frame < 120 && m.leftTime > boundary; ++frame) {
            EXPECT_EQ(price.content, c.before) << c.left << " with " << m.leftTime << " s left";
            game->Frame();
        }
        ASSERT_EQ(m.leftTime, boundary);
        game->Frames(2);
        EXPECT_EQ(price.content, c.after) << c.left;
        EXPECT_TRUE(endNow.button->enabled) << c.left;
        Press(*game, "Canvas/MapCanvas/DuringTheWar/EndNow");
        EXPECT_FALSE(war.Running()) << c.left;
        EXPECT_EQ(m.diamond, 0) << c.left;
        EXPECT_EQ(keys::diamond.Get(game->prefs()), 0) << c.left;
    }
}

// Everything a query could touch: the war's fields, the map's, and the save.
struct Snapshot {
    std::vector<double> fields;
    std::map<std::string, PrefsStore::Value, std::less<>> keys;
    std::size_t dirty = 0;
    bool operator==(const Snapshot&) const = default;
};

Snapshot Take(Game& game) {
    const War& w = *game.scene().war;
    const Map& map = *game.scene().map;
    Snapshot s;
    auto add = [&s](auto... v) { (s.fields.push_back(static_cast<double>(v)), ...); };
    for (const WarSlots* slots : {&w.popBefore, &w.popAfter, &w.popUpgrade, &w.popDeath})
        for (const std::int32_t n : *slots) add(n);
    for (const double e : w.itemEffect) add(e);
    for (const double e : w.systemInducedPow) add(e);
    add(w.pow, w.def, w.accuracy, w.attackSpeed, w.stamina, w.healing, w.playerIncreasePow, w.playerIncreaseDef,
        w.playerIncreaseAccuracy, w.playerIncreaseAttackSpeed, w.playerIncreaseStamina, w.playerBasePow,
        w.enemyDefensivePow, w.heroPow, w.heroAttack, w.heroHealing, w.attackCoefficient, w.defensiveCoefficient,
        w.constant1, w.constant2, w.decider, w.victory, w.battleTime, w.battleTime1, w.timeMax, w.constantTimeValue,
        w.adjustedAttackerRatio, w.region, w.warOver, w.x, w.startBattleTime);
    add(map.continent, map.regionNumber, map.endWarNow->cost);
    for (const double e : map.enemyDefensivePow) add(e);
    for (const Region& r : map.region) add(r.enemyDefensivePow, r.independence);
    for (const std::int32_t n : game.scene().saw->soldierPop) add(n);
    s.keys = game.prefs().Entries();
    s.dirty = game.prefs().DirtyCount();
    return s;
}

// The forecast, the state of the running war and the end-now price only read: asked twice, before
// and during a war, for the region at war and for others, they answer the same and change nothing.
TEST(WarQueries, AskingTheWarChangesNothing) {
    TempDir dir;
    Recruits(dir.path());
    auto game = MakeGame(dir.path());
    game->Frame();
    War& war = *game->scene().war;
    EndWarNow& endNow = *game->scene().map->endWarNow;
    WarSlots army{};
    army[0] = 30;
    army[4] = 2;
    auto askEverything = [&] {
        for (const int r : {0, 1, 15, 103, 215}) {
            EXPECT_EQ(war.Forecast(r, game->scene().saw->soldierPop), war.Forecast(r, game->scene().saw->soldierPop))
                << r;
            EXPECT_EQ(war.Forecast(r, army), war.Forecast(r, army)) << r;
        }
        for (const double t : {0.0, 1.0, war.battleTime / 2, war.battleTime, war.battleTime + 60})
            EXPECT_EQ(war.Battle(t), war.Battle(t)) << t;
        const Offer price = endNow.Quote();
        EXPECT_EQ(endNow.Quote().price, price.price);
        EXPECT_EQ(endNow.Quote().why, price.why);
    };

    Press(*game, "Canvas/BottomPanel/Tabs/Map");
    Press(*game, "Canvas/MapCanvas/Region0");
    const Snapshot atPeace = Take(*game);
    askEverything();
    EXPECT_TRUE(Take(*game) == atPeace);

    Press(*game, "Canvas/RegionInfo/StartWar");
    ASSERT_TRUE(war.Running());
    const Snapshot atWar = Take(*game);
    const int left = war.LeftSeconds(game->scene().main->timeNow);
    askEverything();
    EXPECT_TRUE(Take(*game) == atWar);
    EXPECT_EQ(war.LeftSeconds(game->scene().main->timeNow), left);
}

// The popup forecasts the war that starts: its army, ratio, total and outcome are those the war
// then fixes, and the result says what the forecast said. Bonuses bought before count.
TEST(WarQueries, TheRegionPopupForecastsTheWarThatStarts) {
    const struct {
        int soldiers;
        int button;
        int warLevels;        // levels of each of the first war upgrades
        int medalLevels;      // levels of each medal upgrade
        const char* outcome;  // as held, where it is
    } cases[] = {{4, 0, 0, 0, "Victory!"}, {40, 0, 0, 0, "Victory!"}, {1, 15, 0, 0, "Defeat"},
                 {40, 15, 3, 0, nullptr},  {40, 15, 0, 2, nullptr},   {400, 9, 5, 3, nullptr}};
    for (const auto& c : cases) {
        TempDir dir;
        auto game = MakeGame(dir.path());
        game->Frame();
        test::SkipTheOpening(*game);
        const GameScene& s = game->scene();
        War& war = *s.war;
        s.main->EarnGold(1e12);
        s.main->EarnMedal(1e9);
        for (int level = 0; level < c.warLevels; ++level)
            for (std::size_t i = 0; i < 6; ++i) EXPECT_TRUE(s.itemUpgrades[i]->Buy()) << i;
        for (int level = 0; level < c.medalLevels; ++level)
            for (SystemUpgrade* u : s.systemUpgrades) EXPECT_TRUE(u->Buy());
        s.saw->Add(0, c.soldiers);
        Press(*game, "Canvas/BottomPanel/Tabs/Map");
        Press(*game, "Canvas/MapCanvas/Region" + std::to_string(c.button));
        auto shown = [&](const char* line) {
            return game->engine().Find(std::string("Canvas/RegionInfo/") + line)->text->content;
        };
        const std::string army = shown("Army"), ratio = shown("Ratio"), total = shown("Total"),
                          outcome = shown("Forecast");
        const Color colour = game->engine().Find("Canvas/RegionInfo/Forecast")->text->color;
        if (c.outcome) {
            EXPECT_EQ(outcome, c.outcome) << c.soldiers << " in " << c.button;
        }

        Press(*game, "Canvas/RegionInfo/StartWar");
        // A lost forecast asks first, and only a lost one.
        const bool asked = game->engine().Find("Canvas/RegionInfo/DefeatConfirm")->IsShown();
        EXPECT_EQ(asked, colour != kit::role::SuccessText) << c.soldiers << " in " << c.button;
        EXPECT_EQ(war.Running(), !asked);
        if (asked) Press(*game, "Canvas/RegionInfo/DefeatConfirm/Yes");
        ASSERT_TRUE(war.Running());
        const std::string at = std::to_string(c.soldiers) + " soldiers in region " + std::to_string(c.button);
        EXPECT_EQ(army, s.calculator->ChangeNumber(war.playerBasePow)) << at;
        EXPECT_EQ(ratio, FormatF(war.adjustedAttackerRatio, 2)) << at;
        EXPECT_EQ(total, s.calculator->ChangeNumber(war.playerBasePow * war.adjustedAttackerRatio)) << at;
        war.Survive();
        game->Frames(2);
        const Text& result = *game->engine().Find("Canvas/WarResult/Victory")->text;
        EXPECT_EQ(outcome, result.content) << at;
        EXPECT_EQ(colour, result.color) << at;
    }
}

// The end-now button is pressable exactly when a press ends the war, and a press pays the price
// of that second and says so; short of diamonds nothing is spent and the war goes on.
TEST(WarQueries, TheEndNowButtonIsOpenExactlyWhenAPressBuys) {
    const struct {
        double left;
        int diamonds;
    } cases[] = {{10.5, 0}, {10.5, 1}, {300.5, 1}, {300.5, 2}, {599.5, 2}, {600.5, 2}, {600.5, 3}, {600.5, 50}};
    for (const auto& c : cases) {
        TempDir dir;
        Recruits(dir.path());
        auto game = MakeGame(dir.path());
        game->Frame();
        StartFirstWar(*game);
        Main& m = *game->scene().main;
        War& war = *game->scene().war;
        EndWarNow& item = *game->scene().map->endWarNow;
        std::vector<Purchase> bought;
        const Subscription heard =
            game->scene().events->purchased.Connect([&](const Purchase& p) { bought.push_back(p); });
        ASSERT_TRUE(war.Running());
        war.battleTime = c.left + (game->engine().clock().Now() - war.startBattleTime);
        m.diamond = c.diamonds;
        game->Frames(2);
        const int price = static_cast<int>(c.left) / 300 + 1;
        const std::string at = std::to_string(c.diamonds) + " diamonds, " + std::to_string(c.left) + " s left";
        EXPECT_EQ(item.Quote().price, price) << at;
        EXPECT_EQ(game->engine().Find("Canvas/MapCanvas/DuringTheWar/EndNow/Cost")->text->content,
                  std::to_string(price))
            << at;
        // The button stays pressable short of diamonds; its price says whether a press pays.
        const bool open = c.diamonds >= price;
        EXPECT_TRUE(game->engine().Find("Canvas/MapCanvas/DuringTheWar/EndNow")->button->enabled) << at;
        const Color shown = game->engine().Find("Canvas/MapCanvas/DuringTheWar/EndNow/Cost")->text->color;
        EXPECT_EQ(shown == Color::Hex(0xffffff), open) << at;
        Press(*game, "Canvas/MapCanvas/DuringTheWar/EndNow");
        EXPECT_EQ(war.Running(), !open) << at;
        EXPECT_EQ(m.diamond, open ? c.diamonds - price : c.diamonds) << at;
        ASSERT_EQ(bought.size(), open ? 1u : 0u) << at;
        if (open) {
            EXPECT_EQ(bought[0].shop, Shop::EndWarNow);
            EXPECT_EQ(bought[0].level, 0);  // the region of the war ended
            EXPECT_EQ(keys::diamond.Get(game->prefs()), c.diamonds - price) << at;
            EXPECT_TRUE(game->scene().map->region[0].independence) << at;
            // With no war there is nothing to end: the offer is gone with the panel.
            EXPECT_EQ(item.Quote().why, Offer::Why::NoOffer);
            EXPECT_FALSE(item.Buy());
            EXPECT_EQ(bought.size(), 1u);
        }
    }
}

// A war in progress comes back with the save on the map where it is fought: its continent and
// region, the panel of the war with the price of ending it now, and the timer.
TEST(War, ARestoredWarIsShownWhereItIsFought) {
    TempDir dir;
    // An army that beats region 19 narrowly: a war of minutes.
    std::vector<std::pair<std::string, int>> save = {{"soldierPop0", test::RecruitsToBeat(19, 1.2)},
                                                     {"timeNow", test::kLoadSecond}};
    for (int r = 0; r < 16; ++r) save.emplace_back("independence" + std::to_string(r), 1);
    test::SavedGame(dir.path(), save);
    {
        auto game = MakeGame(dir.path());
        game->Frame();
        Press(*game, "Canvas/BottomPanel/Tabs/Map");
        Press(*game, "Canvas/BottomPanel/Lists/Map/Content/Continents/Continent1");
        Press(*game, "Canvas/MapCanvas/Region3");
        StartWarAnyway(*game);
        ASSERT_TRUE(game->scene().war->Running());
    }
    auto game = MakeGame(dir.path());
    game->Frame();
    const GameScene& s = game->scene();
    ASSERT_TRUE(s.war->Running());
    EXPECT_EQ(s.war->region, 19);
    EXPECT_EQ(s.map->continent, 1);
    EXPECT_EQ(s.map->regionNumber, 3);
    EXPECT_TRUE(game->engine().Find("Canvas/MapCanvas/DuringTheWar")->ActiveSelf());
    EXPECT_TRUE(game->engine().Find("Canvas/WarTimer")->IsShown());
    Press(*game, "Canvas/BottomPanel/Tabs/Map");
    const int price = s.war->LeftSeconds(s.main->timeNow) / 300 + 1;
    EXPECT_EQ(game->engine().Find("Canvas/MapCanvas/DuringTheWar/EndNow/Cost")->text->content, std::to_string(price));
    EXPECT_EQ(s.map->endWarNow->Quote().price, price);
}

// A rebirth in the middle of a war ends it with the run: the panel of the war, its timer and the
// result of the war before are gone from the new run's screen.
TEST(War, ARebirthDuringAWarClosesItsPanels) {
    TempDir dir;
    std::vector<std::pair<std::string, int>> save = {{"soldierPop0", 500}, {"timeNow", test::kLoadSecond}};
    for (int r = 0; r < 16; ++r) save.emplace_back("independence" + std::to_string(r), 1);
    test::SavedGame(dir.path(), save);
    auto game = MakeGame(dir.path());
    game->Frame();
    const GameScene& s = game->scene();
    Press(*game, "Canvas/BottomPanel/Tabs/Map");
    Press(*game, "Canvas/BottomPanel/Lists/Map/Content/Continents/Continent1");
    Press(*game, "Canvas/MapCanvas/Region0");
    StartWarAnyway(*game);
    ASSERT_TRUE(s.war->Running());
    EXPECT_EQ(s.war->region, 16);
    s.map->objResult->SetActive(true);  // the last war's result, still open
    game->Frame();
    ASSERT_TRUE(game->engine().Find("Canvas/MapCanvas/DuringTheWar")->ActiveSelf());
    ASSERT_TRUE(game->engine().Find("Canvas/WarTimer")->IsShown());
    s.slr->RebirthCheck();
    game->Frame();
    Press(*game, "Canvas/ETCCanvas/Rebirth/YesOrNo/Confirm");
    EXPECT_FALSE(s.war->Running());
    for (const char* panel : {"Canvas/MapCanvas/DuringTheWar", "Canvas/WarTimer", "Canvas/WarResult", "Canvas/RegionInfo"})
        EXPECT_FALSE(game->engine().Find(panel)->ActiveSelf()) << panel;
}

// The program as a player's script runs it: an army from the first barracks, the map, the
// forecast, the war and its result, headless.
TEST(War, AScriptPlaysTheFirstWarFromANewGame) {
    TempDir dir;
    const auto script = dir.path() / "war.txt";
    std::ofstream(script) << "frames 2\n"
                             "click Canvas/BottomPanel/Lists/Production/Content/BarrackItem0/Buy\n"
                             "wait 13\n"
                             "click Canvas/BottomPanel/Tabs/Map\n"
                             "click Canvas/MapCanvas/Region0\n"
                             "print Canvas/RegionInfo/Army\n"
                             "print Canvas/RegionInfo/Forecast\n"
                             "click Canvas/RegionInfo/StartWar\n"
                             "wait 60\n"
                             "print Canvas/WarResult/Victory\n"
                             "key independence0\n"
                             "quit\n";
    const test::Result run = test::RunGame(
        dir, {"--headless", "--data-dir", (dir.path() / "save").string(), "--script", script.string(), "--lang", "en"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "4\nVictory!\nVictory!\n1\n");
}

}  // namespace
}  // namespace idlefront
