// The army: barracks that train by time and taps, their grades and batches, the barracks and war
// upgrades with their bulk offer, the factories' queues and automatic production, the roster
// and the walkers, on the real scene with a real save.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "common/balance.h"
#include "common/save_keys.h"
#include "core/main.h"
#include "persistence/save_load_rebirth.h"
#include "production/barrack_item.h"
#include "production/barracks.h"
#include "production/factory.h"
#include "production/item_upgrade_barracks.h"
#include "production/moving_area.h"
#include "production/soldier_and_weapon.h"
#include "scene/screens.h"
#include "text/calculator.h"
#include "test_support.h"
#include "upgrades/item_upgrade.h"
#include "war/war.h"

namespace idlefront {
namespace {

using test::MakeGame;
using test::Press;
using test::ScrollTo;
using test::TempDir;

// The factories stand where the raised bottom panel covers them while a list is open; their
// orders are given with the panel lowered to the whole base, as a player does.
void PressOnTheBase(Game& game, const std::string& path) {
    // Fold is pressed only while the panel is taller than kBottomHeight, so a second order in a
    // row goes straight to the button and the panel stays lowered.
    if (game.engine().Find("Canvas/BottomPanel")->rect.size.y > scene::kBottomHeight)
        Press(game, "Canvas/BottomPanel/Lists/Production/Content/Fold");
    Press(game, path);
}

// Shared by the barracks tests and the restart test. The first press builds barracks 0, and each
// further press raises its level.
const char* kBarrackBuy = "Canvas/BottomPanel/Lists/Production/Content/BarrackItem0/Buy";

TEST(Barracks, TheFirstBarracksIsBuiltAtOnceAndTrainsByTimeAndTaps) {
    TempDir dir;
    auto game = MakeGame(dir.path());
    game->Frame();
    const GameScene& s = game->scene();
    Barracks& bar = *s.barracks[0];
    Node& onBase = *game->engine().Find("Canvas/Base/Barracks0");
    EXPECT_FALSE(onBase.IsShown());
    Press(*game, kBarrackBuy);
    EXPECT_TRUE(onBase.IsShown());
    EXPECT_EQ(bar.count, 1);
    EXPECT_EQ(keys::barrackItemCount.Get(game->prefs(), 0), 1);
    EXPECT_EQ(game->engine().Find("Canvas/BottomPanel/Lists/Production/Content/BarrackItem0/Level")->text->content,
              " Lv. 1");

    // A batch of one soldier a few seconds later, by time alone.
    const float perBatch = bar.trainingPoint_Max;
    // The wait below runs 25 frames, about 0.42 s at 60 frames a second, past the first batch. A
    // batch time above 0.5 s keeps that surplus from finishing a second batch, which would make
    // the population 2 and the text something else.
    EXPECT_GT(perBatch, 0.5f);
    game->Frames(static_cast<int>(perBatch * 60) + 25);
    const int slot = bar.Slot(0);
    EXPECT_EQ(slot, 0);
    EXPECT_EQ(s.saw->soldierPop[0], 1);  // no grade upgrade: every batch is of the common grade
    EXPECT_EQ(keys::soldierPop.Get(game->prefs(), 0), 1);
    // With one soldier in slot 0 and nobody elsewhere, the army's power is 1 × soldierPow[0].
    EXPECT_EQ(s.main->power, static_cast<double>(s.saw->soldierPow[0]));
    EXPECT_EQ(s.saw->soldierPopText[0]->content, "1");
    EXPECT_EQ(bar.numberText->content, "+ 1");

    // Taps: 0.1 point for each touch that begins on the base.
    const float before = bar.trainingPoint;
    // The touches are given in world coordinates at the middle of the play area. Ids 50 and 51
    // make them two separate touches, so a single frame must count both: 2 × 0.1 = 0.2 point.
    const Vec2 at = s.playArea->WorldBox().Centre();
    game->engine().input.PressDown(50, at);
    game->engine().input.PressDown(51, at);
    game->Frame();
    EXPECT_NEAR(bar.trainingPoint, before + 0.2f, 1e-5);
}

// The fields are set by hand, so neither a purchase nor the passing of time takes part, and one
// call of TrainingSoldier does all the work.
TEST(Barracks, PointsWorthSeveralBatchesTrainThemAtOnceWithOneGrade) {
    TempDir dir;
    auto game = MakeGame(dir.path());
    game->Frame();
    Barracks& bar = *game->scene().barracks[1];
    SoldierAndWeapon& saw = *game->scene().saw;
    bar.count = 12;
    bar.trainingPoint_Max = 2.0f;
    bar.trainingPoint = 6.8f;  // 3.4 batches
    bar.TrainingSoldier();
    // 6.8 points at 2.0 a batch are three whole batches. They use 6.0 points, leave 0.8 for the
    // next batch, and train 3 × 12 = 36 soldiers. All land in slot 4, the common grade of barracks
    // 1, because the whole call uses one grade.
    EXPECT_EQ(saw.soldierPop[4], 36);
    // The text gives the soldiers per batch and then the number of batches. The "X" part is left
    // out when there is only one batch, as the check further down shows.
    EXPECT_EQ(bar.numberText->content, "+ 12 X 3");
    EXPECT_NEAR(bar.trainingPoint, 0.8f, 1e-5);
    // Exactly the maximum is a batch.
    bar.trainingPoint = 2.0f;
    // The comparison with the maximum must include equality: 2.0 points of 2.0 add 12 soldiers,
    // and 36 becomes 48.
    bar.TrainingSoldier();
    EXPECT_EQ(saw.soldierPop[4], 48);
    EXPECT_EQ(bar.numberText->content, "+ 12");
}

// The common grade of barracks 0, 1 and 2 goes to slots 0, 4 and 8. The higher grades take the
// slots right after it: three for barracks 0, but only two for barracks 2.
TEST(Barracks, GradeRollsFillOnlyTheSlotsTheirChanceAllows) {
    TempDir dir;
    auto game = MakeGame(dir.path());
    game->Frame();
    // The rate counts once for each higher grade, and the common grade gets what is left. At 0.34
    // three higher grades use up the whole chance (1.02), so slot 0 stays empty. At 0.5 two grades
    // do the same for barracks 2. At 0.1 the common grade keeps 0.7, so all four slots fill.
    const struct {
        int barracks;
        float rate;
        std::set<int> slots;
    } cases[] = {
        {0, 0.0f, {0}},          {1, 0.0f, {4}},          {2, 0.0f, {8}},
        {0, 0.34f, {1, 2, 3}},   {2, 0.5f, {9, 10}},      {0, 0.1f, {0, 1, 2, 3}},
        {2, 0.2f, {8, 9, 10}},
    };
    for (const auto& c : cases) {
        Barracks& bar = *game->scene().barracks[static_cast<std::size_t>(c.barracks)];
        SoldierAndWeapon& saw = *game->scene().saw;
        // One game serves all the cases, so the soldiers of the case before must be cleared or
        // their slots would count as filled here.
        saw.soldierPop.fill(0);
        bar.rate = c.rate;
        bar.count = 1;
        // A grade is already rolled before its batch is finished. Without this new roll the first
        // batch could still carry a grade drawn with the previous case's rate, and fill a slot
        // that this case forbids.
        bar.StartTraining();  // rolls the first grade with the new chance
        bar.StopTraining();
        // Points equal to the maximum give exactly one batch, and so one roll, per pass. With 400
        // rolls, missing a slot whose chance is 0.1 has a probability of 0.9 to the power 400, so
        // the random result is stable in practice.
        for (int batch = 0; batch < 400; ++batch) {
            bar.trainingPoint = bar.trainingPoint_Max;
            bar.TrainingSoldier();
        }
        std::set<int> filled;
        for (int slot = 0; slot < kPopulationSlots; ++slot)
            if (saw.soldierPop[static_cast<std::size_t>(slot)] > 0) filled.insert(slot);
        EXPECT_EQ(filled, c.slots) << "barracks " << c.barracks << " rate " << c.rate;
        EXPECT_EQ(saw.soldierPop[11], 0);  // no barracks fills the first promoted rank
    }
}

TEST(Barracks, LevelsAfterTheFirstKeepThePointsAndTheTopLevelShowsMax) {
    TempDir dir;
    auto game = MakeGame(dir.path());
    game->Frame();
    BarrackItem& item = *game->scene().barrackItems[0];
    Barracks& bar = *game->scene().barracks[0];
    Press(*game, kBarrackBuy);
    game->Frames(30);
    // Half a second of training is on the counter before the next level is bought. If the purchase
    // started the training afresh, the count would fall back to zero and below this value.
    const float points = bar.trainingPoint;
    EXPECT_GT(points, 0.0f);
    game->scene().main->gold = 1e12;
    Press(*game, kBarrackBuy);
    EXPECT_EQ(bar.count, 2);
    // At least, not equal: the frames of the press itself may add points.
    EXPECT_GE(bar.trainingPoint, points);  // not started again
    EXPECT_LT(game->scene().main->gold, 1e12);

    // The count is put straight at its maximum instead of buying every level, and UpdateEffect
    // then brings the row in line with it.
    item.count = item.maxCount;
    item.UpdateEffect();
    game->Frame();
    EXPECT_EQ(item.costText->content, "MAX");
    EXPECT_EQ(item.countText->content, "MAX");
    EXPECT_FALSE(item.purchasedButton->button->enabled);
}

// Items such as 0 multiply: each full hundred levels doubles the effect, and the levels beyond it
// add their share to that. Level 150 gives 2 × 1.5 = 3.0, level 201 gives 4 × 1.01 = 4.04, and
// level 250 gives 4 × 1.5 = 6.0. Items 5 and 6 only add, starting from 0 instead of 1: 30 × 0.01 =
// 0.3.
TEST(Upgrades, CompoundingPerHundredLevelsAndLinearHealing) {
    const struct {
        int item;
        int count;
        double effect;
    } cases[] = {{0, 0, 1.0}, {0, 1, 1.01}, {0, 100, 2.0}, {0, 150, 3.0}, {0, 200, 4.0},
                 {0, 201, 4.04}, {0, 250, 6.0}, {5, 0, 0.0}, {6, 30, 0.3}};
    for (const auto& c : cases)
        EXPECT_NEAR(ItemUpgrade::Effect(c.item, 0.01, c.count), c.effect, 1e-12) << c.item << " at " << c.count;
}

TEST(Upgrades, ThreeQuickPurchasesOpenTheBulkOfferWithItsPrices) {
    TempDir dir;
    auto game = MakeGame(dir.path());
    game->Frame();
    Press(*game, "Canvas/BottomPanel/Tabs/War");
    ItemUpgrade& u = *game->scene().itemUpgrades[0];
    Main& m = *game->scene().main;
    m.gold = 1e9;
    const std::string row = "Canvas/BottomPanel/Lists/War/Content/ItemUpgrade0/";
    Node& buy10 = *game->engine().Find(row + "Buy10");
    Node& buy20 = *game->engine().Find(row + "Buy20");
    Press(*game, row + "Buy");
    // Five seconds between the first two purchases still count as quick; the run of purchases is
    // not broken until the longer pause tested at the end.
    game->Frames(60 * 5);
    Press(*game, row + "Buy");
    // Two purchases are not enough. Only the third one opens both buttons.
    EXPECT_FALSE(buy10.IsShown());
    Press(*game, row + "Buy");
    EXPECT_TRUE(buy10.IsShown());
    EXPECT_TRUE(buy20.IsShown());
    EXPECT_EQ(u.count, 3);
    EXPECT_EQ(keys::itemUpgradeCount.Get(game->prefs(), 0), 3);
    double ten = 0;
    // cost[i] is the price of going from level i to i + 1, so at level 3 the next ten levels cost
    // cost[3] to cost[12].
    for (int i = 3; i < 13; ++i) ten += u.cost[static_cast<std::size_t>(i)];
    EXPECT_EQ(u.cost10, ten);
    // The purchase must reach the war as well: the upgrade's effect at its new level is stored in
    // the war's itemEffect under the same index.
    EXPECT_EQ(game->scene().war->itemEffect[0], ItemUpgrade::Effect(0, u.effectPerLevel, 3));
    Press(*game, row + "Buy10");
    EXPECT_EQ(u.count, 13);
    EXPECT_EQ(u.effectText->content, "+13%");

    // Gold exactly the bulk price is not enough for the offer's buttons.
    m.gold = u.cost10;
    // The buttons follow the gold on a frame, so one has to run after the gold was changed by
    // hand.
    game->Frame();
    EXPECT_FALSE(buy10.button->enabled);
    // Fifteen levels left: ten are offered, twenty are not.
    u.count = u.maxCount - 15;
    m.gold = 1e300;
    // This purchase itself takes one of the fifteen levels, so fourteen are left when the new
    // prices are checked. That is still room for ten, and not for twenty.
    Press(*game, row + "Buy");
    EXPECT_NE(u.cost10, 0.0);
    // A price of zero marks an offer that does not fit. Its button must be disabled because of
    // that, since comparing the gold with the price alone would let 1e300 buy it.
    EXPECT_EQ(u.cost20, 0.0);
    EXPECT_EQ(u.costText20->content, "0");
    EXPECT_FALSE(buy20.button->enabled);
    // Eleven seconds without a purchase close the offer.
    game->Frames(60 * 12);
    EXPECT_FALSE(buy10.IsShown());
    EXPECT_EQ(u.checkState, 0);
}

TEST(Upgrades, TwoPurchasesAndAPauseDoNotOpenTheOffer) {
    TempDir dir;
    auto game = MakeGame(dir.path());
    game->Frame();
    Press(*game, "Canvas/BottomPanel/Tabs/War");
    game->scene().main->gold = 1e9;
    const std::string row = "Canvas/BottomPanel/Lists/War/Content/ItemUpgrade1/";
    Press(*game, row + "Buy");
    Press(*game, row + "Buy");
    // Twelve seconds outlast the time the purchases may lie apart, so the one after the pause does
    // not join the first two as a third and the offer stays shut.
    game->Frames(60 * 12);
    Press(*game, row + "Buy");
    EXPECT_FALSE(game->engine().Find(row + "Buy10")->IsShown());
    EXPECT_EQ(game->scene().itemUpgrades[1]->timeFlag, 1);
}

TEST(Upgrades, TheBarracksUpgradesSpeedUpEveryBarracksAndRaiseTheGradeChance) {
    TempDir dir;
    auto game = MakeGame(dir.path());
    game->Frame();
    const GameScene& s = game->scene();
    ItemUpgradeBarracks& speed = *s.iub[0];
    ItemUpgradeBarracks& grade = *s.iub[1];
    const float before = s.barracks[2]->trainingPoint_Max;
    speed.count = 40;
    speed.UpdateItemEffect();
    // The new time is worked out from baseTrainingPoint and not from the current maximum, so
    // calling the update again does not shorten it twice. With the 20% shown for 40 levels, the
    // factor is 1 − 0.2 = 0.8.
    for (Barracks* b : s.barracks)
        EXPECT_FLOAT_EQ(b->trainingPoint_Max, b->baseTrainingPoint * (1.0f - static_cast<float>(speed.effectPerLevel) * 40));
    EXPECT_LT(s.barracks[2]->trainingPoint_Max, before);
    EXPECT_EQ(speed.effectText->content, "+20%");
    // At level 0 the rate is exactly zero, which is the case where every batch is of the common
    // grade.
    grade.count = 0;
    grade.UpdateItemEffect();
    for (Barracks* b : s.barracks) EXPECT_EQ(b->rate, 0.0f);
    grade.count = 7;
    grade.UpdateItemEffect();
    // The text carries two figures, and both grow with the level: at level 7 they are 7 × 0.25 =
    // 1.75 and 7 × 0.33 = 2.31.
    EXPECT_EQ(grade.effectText->content, "+1.75/2.31%");
    for (Barracks* b : s.barracks) EXPECT_FLOAT_EQ(b->rate, b->baseRate * 7);
}

TEST(Factories, AQueueDeliversOneWeaponPerTrainingTimeAndHoldsFive) {
    TempDir dir;
    auto game = MakeGame(dir.path());
    game->Frame();
    const GameScene& s = game->scene();
    Factory& f = *s.factories[0];
    Main& m = *s.main;
    // Enough for the building, whose price is cost[0], and twenty weapons. The test orders seven,
    // so gold is never the reason an order fails.
    m.gold = f.cost * 20 + s.factoryItems[0]->cost[0];
    Press(*game, "Canvas/BottomPanel/Lists/Production/Content/FactoryItem0/Buy");
    EXPECT_EQ(f.count, 1);
    EXPECT_TRUE(game->engine().Find("Canvas/Base/Factory0/Building")->IsShown());
    EXPECT_FALSE(f.lockImage->IsShown());
    for (int i = 0; i < 3; ++i) PressOnTheBase(*game, "Canvas/Base/Factory0/Building/Order");
    EXPECT_EQ(f.waiting, 3);
    EXPECT_EQ(keys::factoryWaiting.Get(game->prefs(), 0), 3);
    const int slot = f.weaponType;
    // Two and a half training times finish two of the three weapons and leave the third half made.
    // It still counts as waiting until it is delivered.
    game->Frames(static_cast<int>(2.5 * f.trainingTime * 60));
    EXPECT_EQ(s.saw->soldierPop[static_cast<std::size_t>(slot)], 2);
    EXPECT_EQ(f.waiting, 1);
    EXPECT_EQ(keys::soldierPop.Get(game->prefs(), slot), 2);
    // One picture is shown for each waiting weapon, filled from the first, so one waiting weapon
    // shows picture 0 and not picture 1.
    EXPECT_TRUE(f.weaponImage[0]->IsShown());
    EXPECT_FALSE(f.weaponImage[1]->IsShown());

    // One weapon is still waiting, so four more orders fill the queue to its five places.
    for (int i = 0; i < 4; ++i) PressOnTheBase(*game, "Canvas/Base/Factory0/Building/Order");
    EXPECT_EQ(f.waiting, 5);
    const double gold = m.gold;
    // Called directly, because the limit has to hold in the method itself and not only through the
    // disabled button.
    f.PurchasedItem();  // a sixth does not fit and costs nothing
    EXPECT_EQ(f.waiting, 5);
    EXPECT_EQ(m.gold, gold);
    game->Frame();
    EXPECT_FALSE(f.trainingButton->button->enabled);
}

// cost[0] is the building's price in gold, while cost[1] and cost[2] are the diamonds for the two
// weapon levels.
TEST(Factories, WeaponLevelsCostDiamondsAndDoubleThePower) {
    TempDir dir;
    auto game = MakeGame(dir.path());
    game->Frame();
    const GameScene& s = game->scene();
    FactoryItem& item = *s.factoryItems[1];
    item.count = 1;
    item.UpdateEffect();
    // factoryType is the weapon's slot in the army, the index under which its power is kept.
    const auto slot = static_cast<std::size_t>(item.factoryType);
    EXPECT_EQ(s.saw->soldierPow[slot], item.basePow);
    // One diamond short of the first level's price, to test the refusal right at its boundary.
    s.main->diamond = static_cast<int>(item.cost[1]) - 1;
    item.PurchasedFactory();  // not enough diamonds: nothing
    EXPECT_EQ(item.factoryLevel, 0);
    s.main->diamond = 10000;
    item.PurchasedFactory();
    EXPECT_EQ(s.saw->soldierPow[slot], item.basePow * 2);
    item.PurchasedFactory();
    EXPECT_EQ(s.saw->soldierPow[slot], item.basePow * 4);
    EXPECT_EQ(item.levelCostText->content, "MAX");
    EXPECT_EQ(keys::factoryItemLevel.Get(game->prefs(), 1), 2);
    // Both level prices are gone from the saved diamonds: with the 80 and 240 that the row test
    // reads for this factory, 9680 of 10000 remain.
    EXPECT_EQ(keys::diamond.Get(game->prefs()), 10000 - static_cast<int>(item.cost[1] + item.cost[2]));
}

TEST(Factories, AutomaticProductionDeliversTheQueueOnceAndThenByPoints) {
    TempDir dir;
    auto game = MakeGame(dir.path());
    game->Frame();
    const GameScene& s = game->scene();
    Factory& f = *s.factories[0];
    FactoryAdd& add = *s.factoryAdds[0];
    s.factoryItems[0]->count = 1;
    s.factoryItems[0]->UpdateEffect();
    f.waiting = 2;
    s.main->SetStage(1);
    f.StartTrainingSpaceWeapon();
    const auto slot = static_cast<std::size_t>(f.weaponType);
    EXPECT_EQ(s.saw->soldierPop[slot], 2);
    EXPECT_EQ(f.waiting, 0);
    EXPECT_TRUE(f.autoImage->IsShown());
    f.StartTrainingSpaceWeapon();  // again: nothing more is owed
    EXPECT_EQ(s.saw->soldierPop[slot], 2);
    EXPECT_DOUBLE_EQ(f.trainingPoint_Max, f.trainingTime);

    f.trainingPoint = 2.7 * f.trainingPoint_Max;
    f.ProduceWeapon();
    EXPECT_EQ(s.saw->soldierPop[slot], 4);
    EXPECT_EQ(f.numberText->content, "+ 1 X 2");
    EXPECT_NEAR(f.trainingPoint, 0.7 * f.trainingPoint_Max, 1e-9);

    // An additional factory needs strictly more gold than its price, and halves the time.
    s.main->gold = add.cost[0];
    add.BuildAdditionalFactories();
    EXPECT_EQ(add.count, 0);
    s.main->gold = add.cost[0] + 1;
    add.BuildAdditionalFactories();
    EXPECT_EQ(add.count, 1);
    EXPECT_DOUBLE_EQ(f.trainingPoint_Max, f.trainingTime / 2);
    add.count = 70;
    s.main->gold = 1e300;
    add.BuildAdditionalFactories();
    EXPECT_EQ(add.count, 70);
}

// Once the north is won the factory works by itself: its order button stays where it was, beside
// the automatic progress, but takes no more orders, whatever the gold; so it is after a restart.
TEST(Factories, InAutomaticModeTheOrderButtonStaysInSightAndTakesNoOrders) {
    const std::string order = "Canvas/Base/Factory0/Building/Order";
    TempDir dir;
    {
        auto game = MakeGame(dir.path());
        game->Frame();
        const GameScene& s = game->scene();
        s.main->gold = 1e12;
        Press(*game, "Canvas/BottomPanel/Lists/Production/Content/FactoryItem0/Buy");
        PressOnTheBase(*game, order);  // a paid order while the queue works
        EXPECT_EQ(s.factories[0]->waiting, 1);
        // The north falls, as the war settles it.
        s.main->SetStage(1);
        for (Factory* f : s.factories) f->StartTrainingSpaceWeapon();
        game->Frames(2);
        const Node& button = *game->engine().Find(order);
        EXPECT_TRUE(button.IsShown());
        EXPECT_FALSE(button.button->enabled);
        EXPECT_TRUE(game->engine().Find("Canvas/Base/Factory0/Building/AutoProgress")->IsShown());
    }
    auto game = MakeGame(dir.path());
    game->Frame();
    const GameScene& s = game->scene();
    s.main->gold = 1e12;
    game->Frames(2);
    const Node& button = *game->engine().Find(order);
    EXPECT_TRUE(s.factories[0]->autoImage->IsShown());
    EXPECT_TRUE(button.IsShown());
    EXPECT_FALSE(button.button->enabled);
    s.factories[0]->PurchasedItem();  // not even past the disabled button is an order taken
    EXPECT_EQ(s.factories[0]->waiting, 0);
    EXPECT_EQ(s.main->gold, 1e12);
}

// The factory rows as a player reads them with the shipped balance: the build price and the
// weapon levels' diamonds as plain numbers, the weapon's power in the roster as a plain integer
// through both levels and a delivery, and the additional factories' price, effect and level.
TEST(Factories, RowsAndRosterShowTheirPricesAndPowersAsTheFactoryWritesThem) {
    // What each row must show, from the shipped table: the build price and the level diamonds
    // as plain numbers, the power doubling with each weapon level, the seconds per weapon halved
    // by one additional factory.
    const balance::Production table = balance::LoadProduction(test::SourceContent());
    const auto plain = [](double n) { return std::to_string(static_cast<long long>(n)); };
    const auto seconds = [](double s) { return fmt::format("{:.1f} s per weapon", s); };
    struct Case {
        int factory;
        std::string build;
        std::string levels[2];
        std::string power[3];  // at weapon levels 0, 1 and 2
        double addPrice;
        std::string secondsPerWeapon;  // in automatic mode, before and after one additional factory
        std::string fasterSeconds;
    };
    std::vector<Case> cases;
    for (int f = 0; f < 3; ++f) {
        const balance::FactoryLine& line = table.factories[static_cast<std::size_t>(f)];
        cases.push_back({f, plain(line.buildCost), {plain(line.levelDiamonds[0]), plain(line.levelDiamonds[1])},
                         {plain(line.basePow), plain(2.0 * line.basePow), plain(4.0 * line.basePow)}, line.addCost[0],
                         seconds(line.trainingTime), seconds(line.trainingTime / 2)});
    }
    const std::string content = "Canvas/BottomPanel/Lists/Production/Content/";
    for (const auto& c : cases) {
        TempDir dir;
        auto game = MakeGame(dir.path());
        game->Frame();
        const GameScene& s = game->scene();
        Engine& engine = game->engine();
        const std::string row = content + "FactoryItem" + std::to_string(c.factory);
        const std::string add = content + "FactoryAdd" + std::to_string(c.factory);
        const int slot = s.factories[static_cast<std::size_t>(c.factory)]->weaponType;
        const Text& power = *engine.Find(content + "WeaponGrid/Slot" + std::to_string(slot) + "/Power")->text;
        const auto text = [&engine](const std::string& path) { return engine.Find(path)->text->content; };

        EXPECT_EQ(text(row + "/Buy/Label"), c.build) << c.factory;
        EXPECT_EQ(text(add + "/Buy/Label"), s.calculator->ChangeNumber(c.addPrice)) << c.factory;
        EXPECT_EQ(text(add + "/Effect"), "Works after the North Pole is liberated") << c.factory;
        EXPECT_EQ(text(add + "/Level"), " Lv. 0") << c.factory;

        s.main->gold = 1e15;
        s.main->diamond = 1000;
        Press(*game, row + "/Buy");
        EXPECT_EQ(power.content, c.power[0]) << c.factory;
        for (int level = 0; level < 2; ++level) {
            EXPECT_EQ(text(row + "/BuyLevel/Label"), c.levels[level]) << c.factory << " level " << level;
            Press(*game, row + "/BuyLevel");
            EXPECT_EQ(power.content, c.power[level + 1]) << c.factory << " level " << level + 1;
        }
        EXPECT_EQ(text(row + "/BuyLevel/Label"), "MAX") << c.factory;
        PressOnTheBase(*game, "Canvas/Base/Factory" + std::to_string(c.factory) + "/Building/Order");

        // The north falls: the queued weapon is delivered, its roster row counts it and keeps the
        // power as it reads, and the additional factories start to count.
        s.main->SetStage(1);
        s.factories[static_cast<std::size_t>(c.factory)]->StartTrainingSpaceWeapon();
        EXPECT_EQ(text(content + "WeaponGrid/Slot" + std::to_string(slot) + "/Units"), "1") << c.factory;
        EXPECT_EQ(power.content, c.power[2]) << c.factory;
        EXPECT_EQ(text(add + "/Effect"), c.secondsPerWeapon) << c.factory;
        Press(*game, add + "/Buy");
        EXPECT_EQ(text(add + "/Effect"), c.fasterSeconds) << c.factory;
        EXPECT_EQ(text(add + "/Level"), " Lv. 1") << c.factory;
    }
}

TEST(Roster, WalkersAreTheHighestRanksOneAGroupAboveTheFirst) {
    TempDir dir;
    auto game = MakeGame(dir.path());
    game->Frame();
    const GameScene& s = game->scene();
    MovingArea& area = *s.movingArea;
    // Slots 0 to 3 may each send a walker, while a later group such as 4 to 7 sends only its
    // highest filled rank, and the highest come first. Slots 14, 18 and 20 send nobody. Badge
    // numbers pass over the first two of these, so slot 19 wears rank_17.
    const struct {
        std::set<int> slots;
        std::vector<std::string> badges;
    } cases[] = {
        {{0, 1, 2}, {"rank_2", "rank_1", "rank_0"}},
        {{3, 7, 19}, {"rank_17", "rank_7", "rank_3"}},
        {{5, 6, 7}, {"rank_7"}},
        {{14, 18, 20}, {}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        // The walkers of the case before must go first, since new ones are chosen only for places
        // that are free.
        area.DeleteSoldier();
        s.saw->soldierPop.fill(0);
        for (int slot : c.slots) s.saw->soldierPop[static_cast<std::size_t>(slot)] = 5;
        area.SelectSoldier();
        std::vector<std::string> badges;
        // area.x is the number of walkers now out, and only the first x places of the arrays are
        // in use.
        for (int w = 0; w < area.x; ++w) {
            EXPECT_TRUE(area.soldier[static_cast<std::size_t>(w)]->IsShown());
            badges.push_back(area.gradeImage[static_cast<std::size_t>(w)]->picture);
        }
        EXPECT_EQ(badges, c.badges);
    }
    // The frame tries again while fewer than three walk, and the walkers keep to their box.
    area.DeleteSoldier();
    s.saw->soldierPop.fill(0);
    // With an empty roster the repeated tries must find nobody and leave the count at zero.
    game->Frames(2);
    EXPECT_EQ(area.x, 0);
    s.saw->soldierPop[2] = 1;
    game->Frames(60 * 20);
    // One rank of the first line fills all three places, a frame at a time.
    EXPECT_EQ(area.x, 3);
    for (const Image* badge : area.gradeImage) EXPECT_EQ(badge->picture, "rank_2");
    const Vec2 p = area.soldier[0]->rect.pos;
    EXPECT_GE(p.x, -280.0f);
    EXPECT_LE(p.x, 280.0f);
    EXPECT_GE(p.y, -120.0f);
    EXPECT_LE(p.y, 150.0f);
    // The walkers begin at (−120, 0), so after twenty seconds any other position shows that this
    // one has moved.
    EXPECT_NE(p, (Vec2{-120.0f, 0.0f}));  // it has walked
}

TEST(Roster, SectionsFoldUnderTheirHeaders) {
    TempDir dir;
    auto game = MakeGame(dir.path());
    game->Frame();
    SoldierAndWeapon& saw = *game->scene().saw;
    const std::string content = "Canvas/BottomPanel/Lists/Production/Content/";
    Node& list = *game->engine().Find("Canvas/BottomPanel/Lists/Production");
    const float full = list.scroll->contentHeight;
    EXPECT_EQ(saw.soldierPowText[19]->content, "1,500");
    // The header has to be scrolled into view before it can be pressed.
    ScrollTo(*game, content + "Soldiers");
    Press(*game, content + "Soldiers");
    EXPECT_FALSE(saw.soldierGridOpen);
    EXPECT_FALSE(game->engine().Find(content + "SoldierGrid")->IsShown());
    EXPECT_LT(list.scroll->contentHeight, full);
    // The weapons header moved up under the soldiers' header.
    EXPECT_FLOAT_EQ(-saw.weaponHeader->rect.pos.y, -saw.soldierHeader->rect.pos.y + saw.soldierHeader->rect.size.y);
    ScrollTo(*game, content + "Soldiers");
    Press(*game, content + "Soldiers");
    // Unfolding gives back exactly the height measured at the start, so folding loses no rows and
    // leaves no gap.
    EXPECT_FLOAT_EQ(list.scroll->contentHeight, full);
}

TEST(Army, AQuitAndARestartBringBackLevelsPopulationsUpgradesAndQueues) {
    TempDir dir;
    int popWeapon = 0;
    {
        auto game = MakeGame(dir.path());
        game->Frame();
        const GameScene& s = game->scene();
        Main& m = *s.main;
        m.gold = 1e12;
        m.diamond = 1000;
        Press(*game, kBarrackBuy);
        Press(*game, kBarrackBuy);
        Press(*game, "Canvas/BottomPanel/Lists/Production/Content/FactoryItem0/Buy");
        Press(*game, "Canvas/BottomPanel/Lists/Production/Content/FactoryItem0/BuyLevel");
        for (int i = 0; i < 3; ++i) PressOnTheBase(*game, "Canvas/Base/Factory0/Building/Order");
        Press(*game, "Canvas/BottomPanel/Tabs/War");
        Press(*game, "Canvas/BottomPanel/Lists/War/Content/ItemUpgrade4/Buy");
        // The level is set in the running game and in the save by hand, without buying, so the
        // restart is checked for reading this key back.
        s.iub[0]->count = 3;  // as the load would have it
        keys::iubCount.Set(game->prefs(), 0, 3);
        game->Frames(60 * 4);
        // The weapons already delivered before quitting are noted, so that the checks below count
        // only those made while the game was closed.
        popWeapon = s.saw->soldierPop[14];
        EXPECT_GT(s.saw->soldierPop[0], 0);
    }
    // Away for two and a half weapons' time: the queue worked on.
    auto game = MakeGame(dir.path());
    // The clock moves before the new game's first frame, so the 75 seconds count as time away. At
    // 30 seconds a weapon that is two and a half weapons.
    game->engine().clock().Advance(75.0);
    game->Frame();
    const GameScene& s = game->scene();
    EXPECT_TRUE(s.slr->Loaded());
    EXPECT_EQ(s.barrackItems[0]->count, 2);
    EXPECT_EQ(s.barracks[0]->count, 2);
    EXPECT_TRUE(game->engine().Find("Canvas/Base/Barracks0")->IsShown());
    EXPECT_EQ(s.factoryItems[0]->count, 1);
    EXPECT_EQ(s.factoryItems[0]->factoryLevel, 1);
    EXPECT_EQ(s.saw->soldierPow[14], s.factoryItems[0]->basePow * 2);
    EXPECT_EQ(s.itemUpgrades[4]->count, 1);
    EXPECT_EQ(s.war->itemEffect[4], ItemUpgrade::Effect(4, s.itemUpgrades[4]->effectPerLevel, 1));
    EXPECT_EQ(s.iub[0]->count, 3);
    EXPECT_GT(s.saw->soldierPop[0], 0);
    // No weapon may be lost or made twice: those still waiting and those delivered while away must
    // add up to the three ordered.
    EXPECT_EQ(s.factories[0]->waiting + s.saw->soldierPop[14] - popWeapon, 3);
    EXPECT_EQ(s.slr->factoryPop[0], s.saw->soldierPop[14] - popWeapon);
    EXPECT_GE(s.slr->factoryPop[0], 1);
    // The power is added up afresh from the restored populations and unit powers. The total held
    // by Main has to agree, or the load brought back the army without its strength.
    EXPECT_DOUBLE_EQ(s.main->power, [&] {
        double p = 0;
        for (int i = 0; i < kPopulationSlots; ++i)
            p += static_cast<double>(s.saw->soldierPop[static_cast<std::size_t>(i)]) * s.saw->soldierPow[static_cast<std::size_t>(i)];
        return p;
    }());
}

}  // namespace
}  // namespace idlefront
