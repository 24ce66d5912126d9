// Every shop item's button says what pressing it does: enabled exactly when the press buys, at a
// balance just short of the price, at the price and just above it, with the game's own rule
// where an item sells only to a balance strictly above its price, and the infrastructure and
// weapon-level buttons that stay pressable while the balance is short; a purchase tells the game
// what it bought and what it paid.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/main.h"
#include "heroes/hero_store.h"
#include "production/barrack_item.h"
#include "production/barracks.h"
#include "production/factory.h"
#include "production/item_upgrade_barracks.h"
#include "production/soldier_and_weapon.h"
#include "test_support.h"
#include "upgrades/infrastructure.h"
#include "upgrades/item_upgrade.h"
#include "upgrades/system_upgrade.h"
#include "war/map.h"

namespace idlefront {
namespace {

using test::MakeGame;
using test::TempDir;

constexpr const char* kProduction = "Canvas/BottomPanel/Lists/Production/Content/";
constexpr const char* kWar = "Canvas/BottomPanel/Lists/War/Content/";
constexpr const char* kMedals = "Canvas/BottomPanel/Lists/Medals/Content/";

// A run with the first region free, the first barracks and factory built, the north won, and
// Goldie Purse on the hero shop's first card beside two sold ones, so that every kind of item is
// on sale and a renewal asks no question.
std::unique_ptr<Game> EverythingOnSale(const TempDir& dir) {
    test::SavedGame(dir.path(), {{"independence0", 1},
                                 {"barrackItemCount0", 1},
                                 {"factoryItemCount0", 1},
                                 {"space", 1},
                                 {"heroItemCode0", 4},
                                 {"heroItemSoldOut1", 1},
                                 {"heroItemSoldOut2", 1},
                                 {"timeNow", static_cast<int>(test::kTestClockStart)}});
    auto game = MakeGame(dir.path());
    game->Frames(2);
    return game;
}

struct Case {
    const char* tab;
    std::string button;
    Shop shop;
    int itemNumber;
    Currency currency;
    std::function<double(const GameScene&)> price;
    std::function<int(const GameScene&)> level;  // none for a renewal
    bool strictlyMore = false;
    bool pressableWhenShort = false;  // the price turns to a warning colour instead
    const char* confirm = nullptr;    // the popup's accept that a press opens
};

constexpr const char* kConfirmHero = "Canvas/HeroInfo/Purchase/Confirm";

void SetBalance(Main& m, Currency c, double v) {
    if (c == Currency::Gold) m.gold = v;
    if (c == Currency::Medal) m.medal = v;
    if (c == Currency::Diamond) m.diamond = static_cast<int>(v);
}

TEST(ShopItems, AButtonIsEnabledExactlyWhenPressingItBuys) {
    const Case cases[] = {
        {"Production", std::string(kProduction) + "BarrackItem0/Buy", Shop::Barracks, 0, Currency::Gold,
         [](const GameScene& s) { return s.barrackItems[0]->cost[1]; },
         [](const GameScene& s) { return s.barrackItems[0]->count; }},
        {"Production", std::string(kProduction) + "FactoryItem1/Buy", Shop::Factory, 1, Currency::Gold,
         [](const GameScene& s) { return s.factoryItems[1]->cost[0]; },
         [](const GameScene& s) { return s.factoryItems[1]->count; }},
        {"Production", std::string(kProduction) + "FactoryAdd0/Buy", Shop::FactoryAdd, 0, Currency::Gold,
         [](const GameScene& s) { return s.factoryAdds[0]->cost[0]; },
         [](const GameScene& s) { return s.factoryAdds[0]->count; }, true},
        {"Production", std::string(kProduction) + "Infrastructure0/Buy2", Shop::Infrastructure, 0, Currency::Gold,
         [](const GameScene& s) { return s.infrastructure[0]->infraCost[2]; },
         [](const GameScene& s) { return s.map->infrastructure[2] ? 1 : 0; }, false, true},
        {"War", std::string(kWar) + "ItemUpgrade3/Buy", Shop::WarUpgrade, 3, Currency::Gold,
         [](const GameScene& s) { return s.itemUpgrades[3]->cost[0]; },
         [](const GameScene& s) { return s.itemUpgrades[3]->count; }},
        {"War", std::string(kWar) + "ItemUpgradeBarracks1/Buy", Shop::BarracksUpgrade, 1, Currency::Gold,
         [](const GameScene& s) { return s.iub[1]->cost[0]; }, [](const GameScene& s) { return s.iub[1]->count; }},
        {"Medals", std::string(kMedals) + "SystemUpgrade2/Buy", Shop::MedalUpgrade, 2, Currency::Medal,
         [](const GameScene& s) { return s.systemUpgrades[2]->cost[0]; },
         [](const GameScene& s) { return s.systemUpgrades[2]->count; }},
        {"Heroes", "Canvas/HeroShop/Card0/BuyDiamond", Shop::HeroLevel, 0, Currency::Diamond,
         [](const GameScene& s) { return s.heroStore->hero[4].heroDiaPrice; },
         [](const GameScene& s) { return s.heroStore->hero[4].heroLevel; }, false, false, kConfirmHero},
        {"Heroes", "Canvas/HeroShop/Card0/BuyMedal", Shop::HeroLevel, 0, Currency::Medal,
         [](const GameScene& s) { return s.heroStore->hero[4].heroMedalPrice; },
         [](const GameScene& s) { return s.heroStore->hero[4].heroLevel; }, false, false, kConfirmHero},
        {"Heroes", "Canvas/HeroShop/PaidRenewal", Shop::HeroRenewal, 0, Currency::Diamond,
         [](const GameScene&) { return 1.0; }, nullptr},
    };
    for (const Case& c : cases) {
        for (const double delta : {-1.0, 0.0, 1.0}) {
            TempDir dir;
            auto game = EverythingOnSale(dir);
            const GameScene& s = game->scene();
            test::Press(*game, std::string("Canvas/BottomPanel/Tabs/") + c.tab);
            Node* button = game->engine().Find(c.button);
            ASSERT_NE(button, nullptr) << c.button;
            const double price = c.price(s);
            ASSERT_GE(price, 1.0) << c.button;  // the first barracks is free: its second level is asked
            SetBalance(*s.main, c.currency, price + delta);
            game->Frame();
            const bool enabled = button->button->enabled;
            const int before = c.level ? c.level(s) : 0;
            std::vector<Purchase> heard;
            const Subscription listening =
                s.events->purchased.Connect([&heard](const Purchase& p) { heard.push_back(p); });
            button->button->onClick();
            const std::string at = c.button + " at the price" + (delta < 0 ? " - 1" : delta > 0 ? " + 1" : "");
            if (c.confirm) {
                // The press asks first, whatever the purse holds; the accept buys or closes.
                Node* accept = game->engine().Find(c.confirm);
                ASSERT_TRUE(accept && accept->IsShown()) << at;
                accept->button->onClick();
                EXPECT_FALSE(accept->IsShown()) << at;
            }
            const bool bought = heard.size() == 1;
            const bool sells = c.strictlyMore ? delta > 0 : delta >= 0;
            EXPECT_EQ(enabled, sells || c.pressableWhenShort) << at;
            EXPECT_EQ(bought, sells) << at;
            EXPECT_LE(heard.size(), 1u) << at;
            if (c.level) {
                EXPECT_EQ(c.level(s) != before, bought) << at;
            }
            if (bought) {
                EXPECT_DOUBLE_EQ(s.main->Balance(c.currency), delta) << at;
                EXPECT_EQ(heard[0].shop, c.shop) << at;
                EXPECT_EQ(heard[0].itemNumber, c.itemNumber) << at;
                EXPECT_EQ(heard[0].currency, c.currency) << at;
                EXPECT_DOUBLE_EQ(heard[0].price, price) << at;
            } else {
                EXPECT_DOUBLE_EQ(s.main->Balance(c.currency), price + delta) << at;
            }
        }
    }
}

// The offer of ten levels sells only to more gold than its price, on its button and its press.
TEST(ShopItems, TheOfferOfTenLevelsNeedsMoreGoldThanItsPrice) {
    TempDir dir;
    auto game = EverythingOnSale(dir);
    const GameScene& s = game->scene();
    ItemUpgrade& u = *s.itemUpgrades[0];
    test::Press(*game, "Canvas/BottomPanel/Tabs/War");
    s.main->gold = 1e12;
    for (int i = 0; i < 3; ++i) test::Press(*game, std::string(kWar) + "ItemUpgrade0/Buy");
    ASSERT_EQ(u.checkState, 2);
    Node& ten = *game->engine().Find(std::string(kWar) + "ItemUpgrade0/Buy10");
    s.main->gold = u.cost10;
    game->Frame();
    EXPECT_FALSE(ten.button->enabled);
    ten.button->onClick();
    EXPECT_EQ(u.count, 3);
    s.main->gold = u.cost10 + 1;
    game->Frame();
    EXPECT_TRUE(ten.button->enabled);
    ten.button->onClick();
    EXPECT_EQ(u.count, 13);
}

// A weapon level stays pressable while one is left; without the diamonds the press buys
// nothing, and the top level closes it.
TEST(ShopItems, TheWeaponLevelButtonStaysOpenUntilTheTopLevel) {
    TempDir dir;
    auto game = EverythingOnSale(dir);
    const GameScene& s = game->scene();
    FactoryItem& item = *s.factoryItems[0];
    Node& level = *game->engine().Find(std::string(kProduction) + "FactoryItem0/BuyLevel");
    s.main->diamond = 0;
    game->Frame();
    EXPECT_TRUE(level.button->enabled);
    level.button->onClick();
    EXPECT_EQ(item.factoryLevel, 0);
    s.main->diamond = static_cast<int>(item.cost[1] + item.cost[2]);
    level.button->onClick();
    level.button->onClick();
    game->Frame();
    EXPECT_EQ(item.factoryLevel, 2);
    EXPECT_EQ(s.main->diamond, 0);
    EXPECT_FALSE(level.button->enabled);
    // The weapons' power went up with the level, and the army's with it.
    EXPECT_EQ(s.saw->soldierPow[static_cast<std::size_t>(item.factoryType)], item.basePow * 4);
}

// A batch that meets the top of the population stops there, and so does the power it adds.
TEST(Army, PowerStopsWithThePopulationAtTheTop) {
    TempDir dir;
    auto game = EverythingOnSale(dir);
    const GameScene& s = game->scene();
    SoldierAndWeapon& saw = *s.saw;
    const std::int32_t top = std::numeric_limits<std::int32_t>::max();
    saw.soldierPop[0] = top - 2;
    saw.DisplaySoldier();
    Barracks& b = *s.barracks[0];
    b.count = 50;
    b.soldierType = 0;
    b.trainingPoint = b.trainingPoint_Max * 3.0f;
    b.TrainingSoldier();
    EXPECT_EQ(saw.soldierPop[0], top);
    EXPECT_EQ(keys::soldierPop.Get(game->prefs(), 0), top);
    EXPECT_DOUBLE_EQ(s.main->power, saw.Power());
    EXPECT_DOUBLE_EQ(saw.Power(), static_cast<double>(top) * saw.soldierPow[0] +
                                      static_cast<double>(saw.soldierPop[14]) * saw.soldierPow[14]);
}

}  // namespace
}  // namespace idlefront
