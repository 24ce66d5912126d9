// The economy over time: what an absence brings in, and the rebirth that trades a run for
// medals, on the real scene with a real save.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/balance.h"
#include "common/number_format.h"
#include "common/save_keys.h"
#include "core/main.h"
#include "persistence/save_load_rebirth.h"
#include "platform/prefs_store.h"
#include "production/barrack_item.h"
#include "production/barracks.h"
#include "production/factory.h"
#include "production/soldier_and_weapon.h"
#include "test_support.h"
#include "ui/popup_manager.h"
#include "war/map.h"
#include "war/war.h"

namespace idlefront {
namespace {

using test::MakeGame;
using test::Press;
using test::TempDir;

using test::kLoadSecond;

// Runs the whole game on a temporary save directory and checks what time away pays and what a
// rebirth takes and keeps. The absence tests write a save whose stored time lies before the load
// second, build the game, run a frame, and compare gold, troops and the welcome-back popup with
// amounts worked out from the content. The rebirth tests open the offer through RebirthCheck and
// confirm it or find it withheld. Many results are checked both in the live scene and in the
// stored keys, since the two could disagree.
TEST(Absence, AMinuteIsNothingAndSixHoursIsTheMost) {
    // The game starts a sixtieth of a second after the stored whole second: the absence is that
    // much longer than the whole seconds below.
    const double extra = test::kTestClockStart + 1.0 / 60 - kLoadSecond;
    // Barracks 0 at level 5 trains five recruits a batch, for a third of the time away.
    const int batch = static_cast<int>(balance::LoadProduction(test::SourceContent()).barracks[0].baseTrainingPoint);
    // The rows sit on both sides of each limit. Time away is paid at a third and stops growing at
    // six hours: 21600 / 3 = 7200 seconds. Recruits come in whole batches, so the integer division
    // drops an unfinished one; were batch 10, 3000 seconds would give 3000 / 30 = 100 batches, or
    // 500 recruits.
    const struct {
        int away;
        bool reward;
        double paidSeconds;  // of the first region's income
        int recruits;
    } cases[] = {
        {59, false, 0, 0},
        {60, true, (60 + extra) / 3, 5 * (60 / (3 * batch))},
        {3000, true, (3000 + extra) / 3, 5 * (3000 / (3 * batch))},
        {21599, true, (21599 + extra) / 3, 5 * (21599 / (3 * batch))},
        {21601, true, 7200, 5 * (7200 / batch)},
        {36000, true, 7200, 5 * (7200 / batch)},
        {-500, false, 0, 0},  // the clock was moved back
    };
    for (const auto& c : cases) {
        TempDir dir;
        // A negative away stores a time later than the load second, which must count as no absence
        // at all.
        test::SavedGame(dir.path(), {{"independence0", 1}, {"barrackItemCount0", 5}, {"timeNow", kLoadSecond - c.away}});
        auto game = MakeGame(dir.path());
        game->Frame();
        const GameScene& s = game->scene();
        // The expected gold below is built from region 0 alone, so this must hold first; a failure
        // here ends the whole test, not just this row.
        ASSERT_DOUBLE_EQ(s.main->autoGold, s.map->region[0].economy) << c.away;
        Node& popup = *game->engine().Find("Canvas/ETCCanvas/LoginReward");
        EXPECT_EQ(popup.IsShown(), c.reward) << c.away;
        // The tolerance scales with the gold, and the added 1 keeps it above zero in the rows that
        // pay nothing.
        EXPECT_NEAR(s.main->gold, c.paidSeconds * s.map->region[0].economy, 1e-9 * (1 + s.main->gold)) << c.away;
        EXPECT_EQ(s.saw->soldierPop[0], c.recruits) << c.away;
        // The recruits must already be in the store after the first frame, not only in memory.
        EXPECT_EQ(keys::soldierPop.Get(game->prefs(), 0), c.recruits) << c.away;
        if (!c.reward) continue;
        EXPECT_EQ(s.slr->soldierPopText[0]->content, "+ " + FormatN0(c.recruits));
        Press(*game, "Canvas/ETCCanvas/LoginReward/Close");
        EXPECT_FALSE(popup.IsShown());
        // The count is read through the class, not through this game, so a popup left on it could
        // disturb the next row.
        EXPECT_EQ(PopupManager::_stackCount(), 0);
    }
}

TEST(Absence, AnHourAwayIsPaidOnceAndARestartRightAfterPaysNothing) {
    TempDir dir;
    test::SavedGame(dir.path(), {{"independence0", 1}, {"timeNow", kLoadSecond - 3600}});
    double paid = 0;
    {
        auto game = MakeGame(dir.path());
        game->Frame();
        EXPECT_TRUE(game->engine().Find("Canvas/ETCCanvas/LoginReward")->IsShown());
        paid = game->scene().main->gold;
        const double income = game->scene().map->region[0].economy;
        // An hour pays 3600 / 3 = 1200 seconds of income, give or take one second of it.
        EXPECT_NEAR(paid, 3600.0 / 3 * income, income);
        // The back key closes the welcome back, as it closes every popup.
        game->engine().input.BackKey();
        game->Frame();
        EXPECT_FALSE(game->engine().Find("Canvas/ETCCanvas/LoginReward")->IsShown());
        EXPECT_EQ(PopupManager::_stackCount(), 0);
        game->Frames(2);
    }
    // The first game is gone by now, as its block has ended, and this one loads what it left in
    // the same directory. Had the stored time stayed an hour old, another 1200 seconds of income
    // would arrive, far outside the one second allowed below.
    auto again = MakeGame(dir.path());
    again->Frame();
    EXPECT_FALSE(again->engine().Find("Canvas/ETCCanvas/LoginReward")->IsShown());
    // only the second of income since
    EXPECT_NEAR(again->scene().main->gold, paid, again->scene().map->region[0].economy);
}

TEST(Absence, TheGradeUpgradePromotesPartOfTheGain) {
    TempDir dir;
    test::SavedGame(dir.path(), {{"barrackItemCount0", 10}, {"iubCount0", 40}, {"timeNow", kLoadSecond - 36000}});
    auto game = MakeGame(dir.path());
    game->Frame();
    const SoldierAndWeapon& saw = *game->scene().saw;
    const Barracks& bar = *game->scene().barracks[0];
    // Ten hours away are cut to the 7200 paid seconds, and only whole batches of ten count.
    const int gain = 10 * static_cast<int>(std::trunc(7200.0f / bar.trainingPoint_Max));
    // 40 upgrades at 0.0025 make a tenth, and adding 0.5 before truncating rounds to the nearest.
    // A gain of 1000 gives p = 100 for each of the three higher grades and leaves 700 in grade 0,
    // so the total is unchanged.
    const int p = static_cast<int>(std::trunc(gain * 40 * 0.0025 + 0.5));
    EXPECT_EQ(saw.soldierPop[1], p);
    EXPECT_EQ(saw.soldierPop[2], p);
    EXPECT_EQ(saw.soldierPop[3], p);
    EXPECT_EQ(saw.soldierPop[0], gain - 3 * p);
    EXPECT_NEAR(static_cast<double>(p) / gain, 0.1, 0.001);
}

TEST(Absence, AQueueDeliversWhatItsTimePaidForWhileAway) {
    // Three weapons queued, away for two and a half of the shipped seconds per weapon: two come.
    const double each = balance::LoadProduction(test::SourceContent()).factories[0].trainingTime;
    // The half weapon shows that unfinished work is neither delivered nor lost. The queue runs on
    // the full time away: a third of it, as for recruits, would finish none.
    const double away = 2.5 * each;
    TempDir dir;
    test::SavedGame(dir.path(), {{"factoryItemCount0", 1},
                       {"factoryWaiting0", 3},
                       {"factoryStartTrainingTime0", kLoadSecond - away},
                       {"timeNow", kLoadSecond - away}});
    auto game = MakeGame(dir.path());
    game->Frame();
    const Factory& f = *game->scene().factories[0];
    EXPECT_EQ(f.trainingTime, each);
    // Factory 0's weapons are counted in slot 14 of soldierPop, while the popup shows their gain
    // in text 11; the two arrays are indexed differently.
    EXPECT_EQ(game->scene().saw->soldierPop[14], 2);
    EXPECT_EQ(f.waiting, 1);
    // The start moves on by the two finished weapons only, so the third keeps its half of the
    // training time.
    EXPECT_DOUBLE_EQ(f.startTrainingTime, kLoadSecond - away + 2 * each);
    EXPECT_EQ(game->scene().slr->soldierPopText[11]->content, "+ 2");
}

TEST(Rebirth, TheMedalFormula) {
    EXPECT_DOUBLE_EQ(SaveLoadRebirth::MedalsFor(116000), 100);
    // Doubling the income multiplies the medals by about 1.57, not by 2.
    EXPECT_NEAR(SaveLoadRebirth::MedalsFor(2 * 116000), 156.9, 0.05);
}

TEST(Rebirth, NotBeforeTheFirstContinentIsFree) {
    TempDir dir;
    auto game = MakeGame(dir.path());
    game->Frame();
    SaveLoadRebirth& slr = *game->scene().slr;
    slr.RebirthCheck();
    game->Frame();
    EXPECT_TRUE(slr.rebirthWindow->IsShown());
    EXPECT_FALSE(slr.yesOrNo->IsShown());
    EXPECT_TRUE(slr.close->IsShown());
    EXPECT_EQ(slr.rebirthMedalText->content, "0");
    EXPECT_TRUE(slr.rebirth);  // set as soon as the window opens
    // Called directly, since the confirm choice is hidden; the flag being set must not be enough
    // to let it through.
    slr.Rebirth();             // no offer, no rebirth
    EXPECT_EQ(game->scene().main->medal, 0.0);
}

TEST(Rebirth, TradesTheRunForMedalsAndKeepsTheRest) {
    TempDir dir;
    // The save mixes what a rebirth wipes, such as barracks, soldiers and item upgrades, with what
    // it must leave, such as diamonds, the weapon level and system upgrades.
    std::vector<std::pair<std::string, int>> save = {{"barrackItemCount0", 7},   {"soldierPop3", 500},
                                                     {"diamond", 42},            {"factoryItemCount1", 1},
                                                     {"factoryItemLevel1", 2},   {"itemUpgradeCount2", 9},
                                                     {"systemUpgradeCount1", 4}, {"infrastructure2", 1},
                                                     {"timeNow", kLoadSecond}};
    for (int r = 0; r < 16; ++r) save.emplace_back("independence" + std::to_string(r), 1);
    test::SavedGame(dir.path(), save);
    auto game = MakeGame(dir.path());
    game->Frame();
    const GameScene& s = game->scene();
    // Set on the live object because the save list above holds only ints; the .6 would expose any
    // rounding of the medals.
    s.main->medal = 150.6;
    s.main->gold = 1e9;
    s.slr->RebirthCheck();
    game->Frame();
    ASSERT_TRUE(s.slr->yesOrNo->IsShown());
    double income = 0;
    for (int r = 0; r < 16; ++r) income += s.map->region[static_cast<std::size_t>(r)].economy;
    // Infrastructure 2 adds 30% of its region's economy, so an economy of 10 would add 3 to the
    // sum.
    income += s.map->region[0].economy * 0.3;  // item 2 of region 0
    EXPECT_DOUBLE_EQ(s.slr->rebirthMedal, SaveLoadRebirth::MedalsFor(income));
    // Copied before confirming, so the checks below don't depend on what the rebirth leaves in the
    // field.
    const double offer = s.slr->rebirthMedal;
    Press(*game, "Canvas/ETCCanvas/Rebirth/YesOrNo/Confirm");

    EXPECT_TRUE(s.slr->Loaded());
    // Opening the window raised this flag, and a finished rebirth must lower it again.
    EXPECT_FALSE(s.slr->rebirth);
    EXPECT_NEAR(s.main->medal, 150.6 + offer, 1e-9);  // with its fraction
    EXPECT_EQ(s.main->gold, 0.0);
    EXPECT_EQ(s.main->diamond, 42);
    EXPECT_EQ(s.barrackItems[0]->count, 0);
    EXPECT_FALSE(game->engine().Find("Canvas/Base/Barracks0")->IsShown());
    EXPECT_EQ(s.saw->soldierPop[3], 0);
    EXPECT_FALSE(s.map->region[0].independence);
    EXPECT_FALSE(s.map->infrastructure[2]);
    EXPECT_EQ(s.main->space, 0);
    EXPECT_EQ(s.main->autoGold, 0.0);
    // The factory goes with its build level, its weapon level stays.
    EXPECT_EQ(s.factoryItems[1]->count, 0);
    EXPECT_FALSE(game->engine().Find("Canvas/Base/Factory1/Building")->IsShown());
    EXPECT_EQ(s.factoryItems[1]->factoryLevel, 2);
    const PrefsStore& p = game->prefs();
    EXPECT_EQ(keys::factoryItemLevel.Get(p, 1), 2);
    EXPECT_EQ(keys::factoryItemCount.Get(p, 1), 0);
    EXPECT_EQ(keys::itemUpgradeCount.Get(p, 2), 0);
    EXPECT_EQ(keys::systemUpgradeCount.Get(p, 1), 4);
    // Gold is compared as stored text, so the form must be exactly "0".
    EXPECT_EQ(keys::gold.Text(p), "0");
    EXPECT_NEAR(keys::medal.Get(p), 150.6 + offer, 1e-9);
    EXPECT_EQ(PopupManager::_stackCount(), 0);
    // Every key the table says the rebirth resets holds its new-game value.
    for (const keys::Info* info : keys::All()) {
        if (info->rebirth != keys::Rebirth::Reset) continue;
        // The span includes its last index. A key without an index is looked up as 0.
        for (int i = info->rebirthSpan.first; i <= info->rebirthSpan.last; ++i) {
            const PrefsStore::Value* v = p.Find(info->Name(info->Indexed() ? i : 0));
            // A reset key must be present with its starting value; merely deleting it fails here,
            // before the pointer is used.
            ASSERT_NE(v, nullptr) << info->Name(info->Indexed() ? i : 0);
            const std::string text = PrefsStore::ToText(*v);
            // Text keys restart at "0"; for the others the fresh value is cut to an int to match
            // the stored form.
            EXPECT_EQ(text, info->type == keys::Type::Text ? std::string("0") : std::to_string(static_cast<int>(info->fresh)))
                << info->Name(info->Indexed() ? i : 0);
        }
    }
}

}  // namespace
}  // namespace idlefront
