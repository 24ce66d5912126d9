// The game state and its frame: the fast keys, income, taps, the war timer and the back key,
// on the real scene with a real save in a temporary folder.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <limits>
#include <string>

#include "common/save_keys.h"
#include "common/spend.h"
#include "core/main.h"
#include "production/barracks.h"
#include "production/soldier_and_weapon.h"
#include "test_support.h"
#include "ui/popup_manager.h"
#include "war/map.h"
#include "war/war.h"

namespace idlefront {
namespace {

using test::MakeGame;
using test::TempDir;

// What the file on disk says, read through a connection of its own.
std::pair<std::string, std::string> StoredRow(const std::filesystem::path& dir, const std::string& key) {
    sqlite3* db = nullptr;
    std::pair<std::string, std::string> row{"(missing)", ""};
    if (sqlite3_open_v2((dir / "prefs.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT type, CAST(value AS TEXT) FROM prefs WHERE key = ?", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW)
            row = {reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                   reinterpret_cast<const char*>(sqlite3_column_text(st, 1))};
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return row;
}

TEST(MainFrame, EveryFrameWritesTheFastKeysToDisk) {
    TempDir dir;
    auto game = MakeGame(dir.path());
    Main& m = *game->scene().main;
    game->Frames(3);
    // The frames hand the keys to the store's thread and go on; it writes them meanwhile.
    ASSERT_TRUE(test::WaitWritten(game->prefs()));
    using Row = std::pair<std::string, std::string>;
    EXPECT_EQ(StoredRow(dir.path(), "gold"), (Row{"string", "0"}));
    EXPECT_EQ(StoredRow(dir.path(), "medal"), (Row{"string", "0"}));
    EXPECT_EQ(StoredRow(dir.path(), "diamond"), (Row{"int", "0"}));
    EXPECT_EQ(StoredRow(dir.path(), "timeNow").second, std::to_string(static_cast<int>(m.timeNow - 1.0 / 60)));

    m.gold = 1.5e20;
    m.diamond = 1234;
    game->Frames(2);
    ASSERT_TRUE(test::WaitWritten(game->prefs()));
    EXPECT_EQ(StoredRow(dir.path(), "gold"), (Row{"string", "1.5E+20"}));
    EXPECT_EQ(StoredRow(dir.path(), "diamond"), (Row{"int", "1234"}));
    EXPECT_EQ(game->prefs().DirtyCount(), 0u);
    EXPECT_EQ(m.goldDisplay->content, "150 E");
    EXPECT_EQ(m.diamondDisplay->content, "1,234");
}

TEST(MainFrame, IncomeArrivesOncePerSecond) {
    TempDir dir;
    auto game = MakeGame(dir.path());
    Main& m = *game->scene().main;
    game->Frame();  // the routines start with the first frame, and the income is worked out
    m.autoGold = 5;
    game->Frames(59);
    EXPECT_EQ(m.gold, 0);
    game->Frames(1);
    EXPECT_EQ(m.gold, 5);
    game->Frames(120);
    EXPECT_EQ(m.gold, 15);
    // Restarting the routines starts a fresh second.
    m.StartDisplay();
    game->Frames(59);
    EXPECT_EQ(m.gold, 15);
    game->Frames(1);
    EXPECT_EQ(m.gold, 20);
}

TEST(MainFrame, TapsTrainEveryBuiltBarracks) {
    TempDir dir;
    auto game = MakeGame(dir.path());
    auto& b = game->scene().barracks;
    game->Frame();
    b[0]->count = 1;
    b[0]->trainingPoint_Max = 10.0f;
    b[1]->count = 0;
    b[2]->count = 3;
    b[2]->trainingPoint = 0.95f;
    b[2]->trainingPoint_Max = 1.0f;
    const Vec2 at = game->scene().playArea->WorldBox().Centre();
    auto& in = game->engine().input;
    in.PressDown(1, at);
    in.PressDown(2, at);
    game->Frame();
    EXPECT_NEAR(b[0]->trainingPoint, 0.2f, 1e-6);
    EXPECT_EQ(b[1]->trainingPoint, 0.0f);
    // Carried over its maximum in the same frame: a batch is done and the rest carries on.
    EXPECT_NEAR(b[2]->trainingPoint, 0.15f, 1e-6);
    // Held fingers are not new touches.
    game->Frame();
    EXPECT_NEAR(b[0]->trainingPoint, 0.2f, 1e-6);
    EXPECT_FALSE(game->scene().main->screenPressed);

    // A touch that begins on the bottom panel or the top bar is no tap, even when another
    // finger taps the base in the same frame.
    in.PressUp(1, at);
    in.PressUp(2, at);
    game->Frame();
    in.PressDown(3, at);
    in.PressDown(4, game->engine().Find("Canvas/BottomPanel")->WorldBox().Centre());
    in.PressDown(5, game->engine().Find("Canvas/TopBar")->WorldBox().Centre());
    game->Frame();
    EXPECT_NEAR(b[0]->trainingPoint, 0.3f, 1e-6);
}

TEST(MainFrame, WarTimerText) {
    TempDir dir;
    auto game = MakeGame(dir.path());
    Main& m = *game->scene().main;
    game->Frame();
    const struct {
        int left;
        const char* text;
    } cases[] = {{60, "60s"}, {61, "1min"}, {119, "1min"}, {120, "2min"}, {0, "0s"}};
    War& war = *game->scene().war;
    for (const auto& c : cases) {
        war.startBattleTime = 1000;
        war.battleTime = 500;
        m.timeNow = 1000 + 500 - c.left;
        m.LeftTime();
        EXPECT_EQ(m.leftTime, c.left);
        EXPECT_EQ(m.leftTimeText->content, c.text) << c.left;
        EXPECT_FLOAT_EQ(m.warProgressBar->Value(), (500.0f - c.left) / 500.0f);
    }
    m.timeNow = 2000;  // long over: the bar is full
    m.LeftTime();
    EXPECT_EQ(m.warProgressBar->Value(), 1.0f);
}

// A running war as the war model leaves it when it starts one.
void StartWar(War& war, double now, double seconds) {
    war.warOver = 1;
    war.startBattleTime = now;
    war.battleTime = seconds;
    war.events->warStarted.Publish(war.region);
}

TEST(MainFrame, WarEndsWhenItsTimeIsUpOnTheClock) {
    TempDir dir;
    auto game = MakeGame(dir.path());
    Main& m = *game->scene().main;
    War& war = *game->scene().war;
    Node& timer = *game->engine().Find("Canvas/WarTimer");
    game->Frames(2);
    StartWar(war, m.timeNow, 2.0);
    game->Frame();
    EXPECT_TRUE(timer.IsShown());
    EXPECT_EQ(m.leftTimeText->content, "2s");
    // The end comes from the clock, whatever the bar on screen says.
    m.warProgressBar->SetValue(1.0f);
    game->Frames(30);
    EXPECT_TRUE(war.Running());
    game->Frames(100);
    EXPECT_FALSE(war.Running());
    EXPECT_FALSE(timer.IsShown());
    EXPECT_EQ(keys::warOver.Get(game->prefs()), 0);

    // Just short of its end the bar may round to full; the war still runs.
    StartWar(war, m.timeNow, 1e7);
    m.timeNow += 1e7 - 0.01;
    m.WarCheck();
    EXPECT_EQ(m.warProgressBar->Value(), 1.0f);
    EXPECT_TRUE(war.Running());
}

TEST(MainFrame, WarRunOutInTheBackgroundSettlesOnResume) {
    TempDir dir;
    auto game = MakeGame(dir.path());
    Main& m = *game->scene().main;
    War& war = *game->scene().war;
    game->Frames(2);
    StartWar(war, m.timeNow, 100);
    game->Frames(60);
    EXPECT_TRUE(war.Running());
    EXPECT_LT(m.warProgressBar->Value(), 1.0f);
    Engine& e = game->engine();
    e.Pause();
    e.clock().Advance(500);
    e.Resume();  // no frame yet: the resume itself settles the war
    EXPECT_FALSE(war.Running());
    EXPECT_EQ(m.warProgressBar->Value(), 1.0f);
}

TEST(MainIncome, ContinentBonusAndMultipliers) {
    TempDir dir;
    auto game = MakeGame(dir.path());
    Main& m = *game->scene().main;
    Map& map = *game->scene().map;
    game->Frame();
    for (Region& r : map.region) {
        r.economy = 1;
        r.independence = true;
    }
    const struct {
        int continents;
        double base;
    } cases[] = {{0, 216}, {1, 16 * 5 + 200}, {6, 96 * 5 + 120}, {7, 104 * 5 + 112}, {8, 120 * 5 + 96}};
    for (const auto& c : cases) {
        m.continentAchieve = c.continents;
        m.AutoGoldCalculator_Base();
        EXPECT_DOUBLE_EQ(m.autoGold_Base, c.base) << c.continents;
    }
    // Infrastructure counts whether or not the region is free, and inside the bonus.
    map.region[3].independence = false;
    map.infrastructure[3 * 4 + 3] = true;  // +40 % of region 3
    map.infrastructure[200 * 4 + 0] = true;  // +10 % of region 200
    m.continentAchieve = 1;
    m.AutoGoldCalculator_Base();
    EXPECT_DOUBLE_EQ(m.autoGold_Base, (15 + 0.4) * 5 + 200 + 0.1);

    m.autoGold_Base = 100;
    m.systemEconomy = {1.5f, 2.0f, 1.0f, 1.0f, 1.25f};
    m.heroEconomy = 1.2;
    m.heroSkillEffect = 2;
    m.AutoGoldCalculator_SystemHero();
    EXPECT_DOUBLE_EQ(m.autoGold, 2 * (1.2 * (100 * 1.5 * 2.0 * 1.25)));
    EXPECT_EQ(m.autoGoldDisplay->content, "900/s");
}

TEST(MainState, ArmyPowerSumsTheSlots) {
    TempDir dir;
    auto game = MakeGame(dir.path());
    Main& m = *game->scene().main;
    SoldierAndWeapon& saw = *game->scene().saw;
    saw.soldierPop[0] = 2000000000;
    saw.soldierPow[0] = 2000000000;  // the product needs a double
    saw.soldierPop[20] = 3;
    saw.soldierPow[20] = 7;
    saw.main = &m;
    saw.DisplaySoldier();
    EXPECT_DOUBLE_EQ(m.power, 4e18 + 21);
    EXPECT_EQ(m.powerDisplay->content, "4 E");
}

TEST(MainState, BackKeyOpensAndClosesTheQuitPopup) {
    TempDir dir;
    auto game = MakeGame(dir.path());
    Main& m = *game->scene().main;
    Engine& e = game->engine();
    game->Frame();
    e.input.BackKey();
    game->Frame();
    EXPECT_TRUE(m.exit->IsShown());
    EXPECT_TRUE(m.etcCanvas->IsShown());
    EXPECT_EQ(PopupManager::_stackCount(), 2);
    e.input.BackKey();
    game->Frame();
    EXPECT_FALSE(m.etcCanvas->IsShown());  // the quit popup is an overlay: the canvas goes too
    EXPECT_EQ(PopupManager::_stackCount(), 0);

    // Cancel closes it the same way; confirm quits the game.
    e.input.BackKey();
    game->Frame();
    e.Click(*m.exit->Child("Cancel"));
    game->Frames(2);
    EXPECT_EQ(PopupManager::_stackCount(), 0);
    EXPECT_FALSE(e.device.QuitRequested());
    e.input.BackKey();
    game->Frame();
    e.Click(*m.exit->Child("Confirm"));
    game->Frames(2);
    EXPECT_TRUE(e.device.QuitRequested());
}

TEST(MainState, BackKeyRules) {
    TempDir dir;
    auto game = MakeGame(dir.path());
    Main& m = *game->scene().main;
    Engine& e = game->engine();
    game->Frame();

    // The cloud panel swallows the key, and the taps of that frame wait for the next.
    m.objCloud->SetActive(true);
    m.screenPressed = true;
    e.input.BackKey();
    game->Frame();
    EXPECT_EQ(PopupManager::_stackCount(), 0);
    EXPECT_TRUE(m.screenPressed);
    m.objCloud->SetActive(false);
    game->Frame();
    EXPECT_FALSE(m.screenPressed);

    // On the map, the back key first hides the war result.
    m.objMapCanvas->SetActive(true);
    game->scene().map->objResult->SetActive(true);
    e.input.BackKey();
    game->Frame();
    EXPECT_FALSE(game->scene().map->objResult->ActiveSelf());
    EXPECT_EQ(PopupManager::_stackCount(), 0);
}

TEST(MainState, FloatingGainRestartsAndFades) {
    TempDir dir;
    auto game = MakeGame(dir.path());
    Main& m = *game->scene().main;
    game->Frame();
    m.EffectShowGold("+100");
    EXPECT_TRUE(m.objEffectGold->IsShown());
    EXPECT_EQ(m.txtEffectGold->content, "+100");
    game->Frames(30);
    const float risen = m.objEffectGold->rect.pos.y;
    m.EffectShowGold("+200");
    EXPECT_LT(m.objEffectGold->rect.pos.y, risen);  // back at the start of its rise
    game->Frames(120);
    EXPECT_FALSE(m.objEffectGold->IsShown());
}

}  // namespace
}  // namespace idlefront

namespace idlefront {
namespace {

TEST(MainState, MedalMenuSwapsTheDiamondCounterForMedals) {
    test::TempDir dir;
    auto game = test::MakeGame(dir.path());
    Engine& e = game->engine();
    game->Frame();
    Node& diamond = *e.Find("Canvas/TopBar/Diamond");
    Node& medal = *e.Find("Canvas/TopBar/Medal");
    EXPECT_TRUE(diamond.IsShown());
    EXPECT_FALSE(medal.IsShown());
    e.Click(*e.Find("Canvas/BottomPanel/Tabs/Medals"));
    game->Frames(2);
    EXPECT_TRUE(medal.IsShown());
    EXPECT_FALSE(diamond.IsShown());
    EXPECT_TRUE(e.Find("Canvas/BottomPanel/Lists/Medals")->IsShown());
    EXPECT_FALSE(e.Find("Canvas/BottomPanel/Lists/Production")->IsShown());
    e.Click(*e.Find("Canvas/BottomPanel/Tabs/Map"));
    game->Frames(2);
    EXPECT_TRUE(diamond.IsShown());
    EXPECT_FALSE(medal.IsShown());
}

}  // namespace
}  // namespace idlefront

namespace idlefront {
namespace {

TEST(PlayerActions, SpendingPaysOnlyWhatTheBalanceCoversAndWritesTheKey) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double balance, price;
        bool paid;
        double after;
    } cases[] = {{100, 30, true, 70},   {100, 100, true, 0},  {100, 100.5, false, 100},
                 {100, -5, false, 100}, {100, nan, false, 100}, {0, 0, true, 0}};
    for (const auto& c : cases) {
        double balance = c.balance;
        EXPECT_EQ(CanAfford(c.balance, c.price), c.paid) << c.price;
        EXPECT_EQ(SpendIfEnough(balance, c.price), c.paid) << c.price;
        EXPECT_EQ(balance, c.after) << c.price;
    }

    test::TempDir dir;
    auto game = test::MakeGame(dir.path());
    game->Frame();
    Main& m = *game->scene().main;
    m.gold = 500;
    m.medal = 20;
    m.diamond = 12;
    EXPECT_TRUE(m.SpendGold(120));
    EXPECT_FALSE(m.SpendMedal(21));
    EXPECT_TRUE(m.SpendDiamond(9));
    EXPECT_FALSE(m.SpendDiamond(4));
    // Written at the moment of the purchase, not only by the next frame.
    const PrefsStore& p = game->prefs();
    EXPECT_EQ(keys::gold.Get(p), 380.0);
    EXPECT_EQ(keys::medal.Get(p), 0.0);  // no purchase, no write: still the new game's value
    EXPECT_EQ(keys::diamond.Get(p), 3);
    EXPECT_EQ(m.medal, 20.0);
}

}  // namespace
}  // namespace idlefront
