// The "new" badges of the building and upgrade tabs on the real scene: the first barracks leads
// a new game, the upgrade badge follows the gold against the cheapest open price, and leaving
// the upgrade tab ends a ×10/×20 offer.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "common/balance.h"
#include "common/spend.h"
#include "core/main.h"
#include "persistence/save_load_rebirth.h"
#include "production/barrack_item.h"
#include "platform/engine.h"
#include "production/item_upgrade_barracks.h"
#include "test_support.h"
#include "upgrades/build.h"
#include "upgrades/infrastructure.h"
#include "upgrades/item_upgrade.h"
#include "war/war.h"
#include "upgrades/new_icon_handle.h"

namespace idlefront {
namespace {

using test::MakeGame;
using test::Press;
using test::TempDir;

using test::kLoadSecond;
const std::string kUpgradeBadge = "Canvas/BottomPanel/Tabs/War/NewIcon";
const std::string kBuildingBadge = "Canvas/BottomPanel/Tabs/Production/NewIcon";
const std::string kWarList = "Canvas/BottomPanel/Lists/War/Content/";

bool Shown(Game& game, const std::string& path) { return game.engine().Find(path)->IsShown(); }

// Sets the gold and lets the badges look at it (they do every two seconds).
void WithGold(Game& game, double gold) {
    game.scene().main->gold = gold;
    for (int i = 0; i < 150; ++i) game.Frame();
}

TEST(NewItemBadges, TheBuildingBadgeLeadsANewGameToItsFirstBarracksWithoutGold) {
    TempDir dir;
    auto game = MakeGame(dir.path());
    game->Frame();
    ASSERT_EQ(game->scene().main->gold, 0.0);
    EXPECT_FALSE(Shown(*game, kBuildingBadge)) << "the first look comes after two seconds";
    WithGold(*game, 0.0);
    EXPECT_TRUE(Shown(*game, kBuildingBadge));
}

// The cheapest price still open in the tab decides, whichever item holds it; complete items
// have none, and a tab with everything complete keeps its badge away whatever the gold.
TEST(NewItemBadges, TheUpgradeBadgeFollowsTheGoldAndTheCheapestOpenPrice) {
    const balance::WarUpgrades war = balance::LoadWarUpgrades(test::SourceContent());
    const balance::Production production = balance::LoadProduction(test::SourceContent());
    std::vector<std::pair<std::string, int>> allTop{{"timeNow", kLoadSecond}};
    for (int i = 0; i < 13; ++i)
        allTop.emplace_back("itemUpgradeCount" + std::to_string(i), war.items[static_cast<std::size_t>(i)].maxCount);
    const struct {
        const char* what;
        std::vector<std::pair<std::string, int>> save;
        double cheapest;  // infinity: nothing open
    } cases[] = {
        {"a fresh tab", {{"timeNow", kLoadSecond}},
         [&] {
             double m = std::numeric_limits<double>::infinity();
             for (const auto& u : war.items) m = std::min(m, u.cost[0]);
             for (const auto& u : production.barracksUpgrades) m = std::min(m, u.cost[0]);
             return m;
         }()},
        {"one barracks upgrade a level short of the top",
         [&] {
             auto s = allTop;
             s.emplace_back("iubCount0", 100);
             s.emplace_back("iubCount1", 99);
             return s;
         }(),
         production.barracksUpgrades[1].cost[99]},
        {"everything complete",
         [&] {
             auto s = allTop;
             s.emplace_back("iubCount0", 100);
             s.emplace_back("iubCount1", 100);
             return s;
         }(),
         std::numeric_limits<double>::infinity()},
    };
    for (const auto& c : cases) {
        TempDir dir;
        test::SavedGame(dir.path(), c.save);
        auto game = MakeGame(dir.path());
        game->Frame();
        const bool open = c.cheapest < std::numeric_limits<double>::infinity();
        const double price = open ? c.cheapest : 1e12;
        WithGold(*game, price - 1.0);
        EXPECT_FALSE(Shown(*game, kUpgradeBadge)) << c.what;
        WithGold(*game, price);
        EXPECT_EQ(Shown(*game, kUpgradeBadge), open) << c.what;
        WithGold(*game, 1e300);
        EXPECT_EQ(Shown(*game, kUpgradeBadge), open) << c.what;
    }
}

TEST(NewItemBadges, APurchaseMovesTheCheapestPriceOnAndAFreeLevelIsNoPrice) {
    TempDir dir;
    test::SavedGame(dir.path(), {{"timeNow", kLoadSecond}});
    auto game = MakeGame(dir.path());
    game->Frame();
    GameScene& s = game->scene();
    NewIconHandle& nih = *s.nih;
    WithGold(*game, 0.0);
    // The cheapest item, and the next one after it.
    std::vector<double> prices;
    for (const ItemUpgrade* u : s.itemUpgrades) prices.push_back(PriceAt(u->cost, u->count));
    for (const ItemUpgradeBarracks* u : s.iub) prices.push_back(PriceAt(u->cost, u->count));
    std::vector<double> sorted = prices;
    std::sort(sorted.begin(), sorted.end());
    ASSERT_LT(sorted[0], sorted[1]);
    EXPECT_EQ(nih.minCost, sorted[0]);
    const auto cheapest = static_cast<std::size_t>(std::find(prices.begin(), prices.end(), sorted[0]) - prices.begin());
    ASSERT_LT(cheapest, 13u);
    ItemUpgrade& item = *s.itemUpgrades[cheapest];

    // Bought: the badge's price is the next one at once (a purchase recomputes it).
    s.main->gold = sorted[0];
    item.PurchasedItem_Gold();
    EXPECT_EQ(nih.minCost, std::min(sorted[1], PriceAt(item.cost, item.count)));

    // A level that costs nothing stands for no price: the next price takes its place.
    item.cost[static_cast<std::size_t>(item.count)] = 0.0;
    nih.CheckMinCost();
    EXPECT_EQ(nih.minCost, sorted[1]);
    WithGold(*game, sorted[1]);
    EXPECT_TRUE(Shown(*game, kUpgradeBadge));
}

// A won region lists its infrastructure, and the building badge counts it at once.
TEST(NewItemBadges, AWonRegionPutsItsInfrastructureIntoTheBuildingBadge) {
    TempDir dir;
    test::SavedGame(dir.path(), {{"barrackItemCount0", 1}, {"soldierPop0", 40}, {"timeNow", kLoadSecond}});
    auto game = MakeGame(dir.path());
    game->Frame();
    GameScene& s = game->scene();
    WithGold(*game, 0.0);
    ASSERT_EQ(s.build->x, 0);
    const int before = s.nih2->complete;
    const double cheapest = s.nih2->minCost;
    ASSERT_GT(cheapest, 0.0);
    Press(*game, "Canvas/BottomPanel/Tabs/Map");
    Press(*game, "Canvas/MapCanvas/Region0");
    Press(*game, "Canvas/RegionInfo/StartWar");
    const double end = s.war->startBattleTime + s.war->battleTime;
    while (s.war->Running() && game->engine().clock().Now() < end + 5) game->Frame();
    ASSERT_EQ(s.build->x, 1) << "the region won lists its infrastructure";
    EXPECT_EQ(s.nih2->complete, before - 1);
    s.infrastructure[0]->CheckMinCost();
    EXPECT_EQ(s.nih2->minCost, std::min(cheapest, s.infrastructure[0]->minCost));
}

// After a rebirth the run starts over, and so does the building badge: it leads to the first
// barracks again, with no gold and no purchase.
TEST(NewItemBadges, ARebirthBringsTheBuildingBadgeBackToTheFirstBarracks) {
    TempDir dir;
    std::vector<std::pair<std::string, int>> save{{"barrackItemCount0", 300}, {"barrackItemCount1", 300},
                                                  {"barrackItemCount2", 300}, {"timeNow", kLoadSecond}};
    for (int f = 0; f < 3; ++f) save.emplace_back("factoryItemCount" + std::to_string(f), 1);
    for (int r = 0; r < 16; ++r) save.emplace_back("independence" + std::to_string(r), 1);
    test::SavedGame(dir.path(), save);
    auto game = MakeGame(dir.path());
    game->Frame();
    GameScene& s = game->scene();
    WithGold(*game, 0.0);
    // The barracks at their top and the factories built: only the infrastructure is open.
    EXPECT_EQ(s.nih2->complete, 6);
    EXPECT_GT(s.nih2->minCost, 0.0);
    s.slr->RebirthCheck();
    s.slr->Rebirth();
    WithGold(*game, 0.0);
    ASSERT_EQ(s.barrackItems[0]->count, 0);
    ASSERT_EQ(s.main->gold, 0.0);
    EXPECT_EQ(s.nih2->complete, 0);
    EXPECT_TRUE(Shown(*game, kBuildingBadge));
}

// The offer's timer stops with the hidden list: leaving the tab ends the offer, and a new one
// needs three fresh purchases again.
TEST(NewItemBadges, LeavingTheUpgradeTabEndsTheBulkOffer) {
    TempDir dir;
    test::SavedGame(dir.path(), {{"timeNow", kLoadSecond}});
    auto game = MakeGame(dir.path());
    game->Frame();
    game->scene().main->gold = 1e12;
    const std::string buy = kWarList + "ItemUpgrade0/Buy", offer = kWarList + "ItemUpgrade0/Buy10";
    Press(*game, "Canvas/BottomPanel/Tabs/War");
    for (int i = 0; i < 3; ++i) Press(*game, buy);
    ASSERT_TRUE(Shown(*game, offer));
    Press(*game, "Canvas/BottomPanel/Tabs/Production");
    Press(*game, "Canvas/BottomPanel/Tabs/War");
    EXPECT_FALSE(Shown(*game, offer));
    EXPECT_FALSE(Shown(*game, kWarList + "ItemUpgrade0/Buy20"));
    const ItemUpgrade& item = *game->scene().itemUpgrades[0];
    EXPECT_EQ(item.checkState, 0);
    Press(*game, buy);
    Press(*game, buy);
    EXPECT_FALSE(Shown(*game, offer));
    Press(*game, buy);
    EXPECT_TRUE(Shown(*game, offer));
    // And this one goes by itself, as an offer does, once the purchases stop.
    for (int i = 0; i < 60 * 13; ++i) game->Frame();
    EXPECT_FALSE(Shown(*game, offer));
}

}  // namespace
}  // namespace idlefront
