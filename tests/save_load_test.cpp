// A game that survives a restart: the first save of a new game, the staged load of a saved
// one, the older layout's migration, load errors and their retries, the stored number texts,
// and a game killed at any moment.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "common/number_format.h"
#include "common/save_keys.h"
#include "core/main.h"
#include "persistence/save_load_rebirth.h"
#include "platform/prefs_store.h"
#include "production/barracks.h"
#include "production/soldier_and_weapon.h"
#include "run_game.h"
#include "test_support.h"
#include "text/calculator.h"
#include "ui/popup_manager.h"
#include "war/map.h"
#include "war/war.h"

namespace idlefront {
namespace {

using test::MakeGame;
using test::TempDir;

struct Row {
    std::string key;
    std::string type;  // "int", "float", "string"
    std::string value;
};

// Writes rows into the save file with a connection of its own, as a player with the sqlite3
// tool (or an older version of the game) would.
void Inject(const std::filesystem::path& dir, const std::vector<Row>& rows) {
    { PrefsStore make(dir); }  // the file and its table, as the game makes them
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "prefs.sqlite").c_str(), &db), SQLITE_OK);
    for (const Row& r : rows) {
        sqlite3_stmt* st = nullptr;
        const std::string sql = r.type == "string" ? "INSERT OR REPLACE INTO prefs VALUES(?, ?, ?)"
                                : r.type == "int"  ? "INSERT OR REPLACE INTO prefs VALUES(?, ?, CAST(? AS INTEGER))"
                                                   : "INSERT OR REPLACE INTO prefs VALUES(?, ?, CAST(? AS REAL))";
        ASSERT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), SQLITE_OK);
        sqlite3_bind_text(st, 1, r.key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, r.type.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, r.value.c_str(), -1, SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(st), SQLITE_DONE) << r.key;
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
}

// Every row of the save file, as the dump prints it.
std::map<std::string, std::string> FileRows(const std::filesystem::path& dir) {
    std::map<std::string, std::string> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2((dir / "prefs.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, CASE type WHEN 'float' THEN printf('%g', value) ELSE CAST(value AS TEXT) END FROM prefs", -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                rows[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] =
                    reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return rows;
}

std::map<std::string, std::string> Dump(const PrefsStore& prefs) {
    std::map<std::string, std::string> out;
    for (const auto& [k, v] : prefs.Entries()) out[k] = PrefsStore::ToText(v);
    return out;
}

std::string FreshText(const keys::Info& info) {
    if (info.type == keys::Type::Text) return FormatGeneral15(info.fresh);
    if (info.type == keys::Type::Float) return PrefsStore::ToText(PrefsStore::Value{static_cast<float>(info.fresh)});
    return std::to_string(static_cast<int>(info.fresh));
}

using test::kLoadSecond;

TEST(NewGame, TheFirstSaveIsExactlyTheDeclaredNewGameKeys) {
    TempDir dir;
    auto game = MakeGame(dir.path());
    game->Frames(2);
    std::map<std::string, std::string> expected;
    for (const keys::Info* info : keys::All()) {
        if (info->newGame.Empty()) continue;
        if (!info->Indexed()) {
            expected[std::string(info->name)] = FreshText(*info);
            continue;
        }
        for (int i = info->newGame.first; i <= info->newGame.last; ++i) expected[info->Name(i)] = FreshText(*info);
    }
    expected[std::string(keys::FirstGame.info.name)] = "1";
    expected[std::string(keys::season2.info.name)] = "1";
    expected[std::string(keys::timeNow.info.name)] = std::to_string(kLoadSecond);
    EXPECT_EQ(Dump(game->prefs()), expected);
    ASSERT_TRUE(test::WaitWritten(game->prefs()));
    EXPECT_EQ(FileRows(dir.path()), expected);  // and the store's thread wrote it, the frames going on
    for (int s = 0; s < 4; ++s) EXPECT_EQ(keys::equipHeroCode.Get(game->prefs(), s), -1);
    EXPECT_EQ(keys::storyCount.Get(game->prefs()), 1);
    EXPECT_FALSE(keys::heroLevel.Has(game->prefs(), 17));
    EXPECT_TRUE(game->scene().slr->isFirst);
}

TEST(NewGame, EveryStoredKeyIsDeclared) {
    // Nothing the game writes escapes the table: a name the table does not know is a typo.
    TempDir dir;
    auto game = MakeGame(dir.path());
    game->Frames(3);
    for (const auto& [name, value] : game->prefs().Entries()) EXPECT_NE(keys::Lookup(name), nullptr) << name;
    int index = 0;
    EXPECT_EQ(keys::Lookup("infrastructure863", &index), &keys::infrastructure.info);
    EXPECT_EQ(index, 863);
    for (const char* undeclared : {"infrastructure864", "soldierPop05", "soldierPop", "gold0", "Gold"})
        EXPECT_EQ(keys::Lookup(undeclared), nullptr) << undeclared;
    EXPECT_THROW(keys::soldierPop.Get(game->prefs(), 21), std::out_of_range);
}

// The whole-save writers go over every stored name of the table once, so a key that is declared
// is in the first save, the rebirth and the cloud record without a further word; and the
// rebirth leaves a key it keeps alone while it writes the ones it keeps in memory.
TEST(NewGame, TheWholeSaveWritersCoverEveryDeclaredKeyOnce) {
    std::map<std::string, int> seen;
    for (const keys::Entry& e : keys::SaveOrder()) ++seen[e.info->Name(e.index < 0 ? 0 : e.index)];
    std::size_t names = 0;
    for (const keys::Info* info : keys::All())
        for (const std::string& name : info->Names()) {
            ++names;
            EXPECT_EQ(seen[name], 1) << name;
        }
    EXPECT_EQ(seen.size(), names);

    TempDir dir;
    PrefsStore p(dir.path());
    keys::Sources sources;
    sources.Provide(keys::medal.info, [] { return 12.5; });
    keys::heroLevel.Set(p, 3, 9);
    keys::systemUpgradeCount.Set(p, 2, 4);
    keys::barrackItemCount.Set(p, 1, 6);
    keys::WriteRebirth(p, sources);
    EXPECT_EQ(keys::heroLevel.Get(p, 3), 9);           // kept
    EXPECT_EQ(keys::systemUpgradeCount.Get(p, 2), 4);  // written again as it stands
    EXPECT_EQ(keys::barrackItemCount.Get(p, 1), 0);    // reset
    EXPECT_EQ(keys::medal.Text(p), "12.5");            // from memory
    EXPECT_FALSE(p.HasKey("timeNow"));
}

TEST(SavedGame, ComesBackAtTheNextStart) {
    TempDir dir;
    Inject(dir.path(), {{"FirstGame", "int", "1"},
                        {"season2", "int", "1"},
                        {"gold", "string", "123456"},
                        {"medal", "string", "7.5"},
                        {"diamond", "int", "321"},
                        {"soldierPop3", "int", "40"},
                        {"soldierPop20", "int", "2"},
                        {"popBefore3", "int", "9"},
                        {"independence5", "int", "1"},
                        {"independence6", "int", "2"},  // only exactly 1 is true
                        {"infrastructure21", "int", "1"},
                        {"barrackItemCount1", "int", "2"},
                        {"space", "int", "1"},
                        {"timeNow", "int", std::to_string(kLoadSecond - 30)}});  // away half a minute: no reward
    auto game = MakeGame(dir.path());
    game->Frame();
    const GameScene& s = game->scene();
    EXPECT_TRUE(s.slr->Loaded());
    EXPECT_EQ(s.slr->time, kLoadSecond - 30.0);  // when the game last ran: the start of the absence
    EXPECT_EQ(s.main->gold, 123456.0);
    EXPECT_EQ(s.main->medal, 7.5);
    EXPECT_EQ(s.main->diamond, 321);
    EXPECT_EQ(s.main->space, 1);
    EXPECT_EQ(s.saw->soldierPop[3], 40);
    EXPECT_EQ(s.saw->soldierPop[20], 2);
    EXPECT_EQ(s.war->popBefore[3], 9);
    EXPECT_TRUE(s.map->region[5].independence);
    EXPECT_FALSE(s.map->region[6].independence);
    EXPECT_TRUE(s.map->infrastructure[21]);
    EXPECT_FALSE(s.map->warButton[5]->button->enabled);  // the map shows the conquest
    EXPECT_TRUE(s.map->warButton[6]->button->enabled);
    EXPECT_EQ(s.barracks[1]->count, 2);
    EXPECT_EQ(keys::timeNow.Get(game->prefs()), kLoadSecond);
    game->Frame();
    EXPECT_EQ(s.main->goldDisplay->content, "123 K");
    EXPECT_EQ(s.main->diamondDisplay->content, "321");
    // A load writes no new-game save over the player's keys.
    EXPECT_FALSE(keys::heroItemSoldOut.Get(game->prefs(), 0));
    EXPECT_EQ(keys::gold.Text(game->prefs()), "123456");
}

TEST(SavedGame, AWarInProgressComesBackAndItsStartIsNeverInTheFuture) {
    TempDir dir;
    const int future = static_cast<int>(test::kTestClockStart) + 5000;
    Inject(dir.path(), {{"FirstGame", "int", "1"},
                        {"season2", "int", "1"},
                        {"warOver", "int", "1"},
                        {"warRegion", "int", "110"},
                        {"adjustedAttackerRatio", "float", "1.25"},
                        {"constantTimeValue", "float", "0.5"},
                        {"startBattleTime", "int", std::to_string(future)}});
    auto game = MakeGame(dir.path());
    War& war = *game->scene().war;
    // The steps run in the first frame, before anything else can settle the war.
    game->engine().Activate();
    game->scene().slr->FirstCheck();
    EXPECT_TRUE(war.Running());
    EXPECT_EQ(war.region, 110);
    EXPECT_EQ(war.adjustedAttackerRatio, 1.25f);
    EXPECT_EQ(war.constantTimeValue, 0.5f);
    EXPECT_LE(war.startBattleTime, game->engine().clock().Now());
    EXPECT_TRUE(game->engine().Find("Canvas/WarTimer")->ActiveSelf());
}

TEST(SavedGame, OlderLayoutIsMigratedOnce) {
    TempDir dir;
    Inject(dir.path(), {{"FirstGame", "int", "1"},
                        {"medal", "int", "42"},
                        {"heroItemCode0", "int", "3"},    // 18 - 3 = 15
                        {"heroItemCode1", "int", "50"},   // 18 - 50 is no hero: -1
                        {"equipHeroCode0", "int", "0"},   // 0 was the empty slot
                        {"equipHeroCode1", "int", "5"},   // 18 - 5 = 13
                        {"equipHeroCode2", "int", "-7"},  // 25 is no hero: -1
                        {"itemUpgradeCount0", "int", "1"},
                        {"itemUpgradeCount7", "int", "2"},
                        {"itemUpgradeCount10", "int", "3"},
                        {"itemUpgradeCount12", "int", "4"},
                        {"itemUpgradeCount4", "int", "5"}});
    for (int r = 96; r <= 103; ++r) Inject(dir.path(), {{"independence" + std::to_string(r), "int", "1"}});
    auto check = [](const PrefsStore& p) {
        EXPECT_EQ(keys::season2.Get(p), 1);
        EXPECT_EQ(keys::medal.Text(p), "42");
        EXPECT_EQ(keys::heroItemCode.Get(p, 0), 15);
        EXPECT_EQ(keys::heroItemCode.Get(p, 1), -1);
        EXPECT_EQ(keys::heroItemCode.Get(p, 2), 18);  // missing read as 0
        EXPECT_EQ(keys::equipHeroCode.Get(p, 0), -1);
        EXPECT_EQ(keys::equipHeroCode.Get(p, 1), 13);
        EXPECT_EQ(keys::equipHeroCode.Get(p, 2), -1);
        EXPECT_EQ(keys::equipHeroCode.Get(p, 3), -1);
        EXPECT_EQ(keys::itemUpgradeCount.Get(p, 0), 6);
        for (int i = 7; i <= 12; ++i) EXPECT_EQ(keys::itemUpgradeCount.Get(p, i), 0) << i;
        EXPECT_EQ(keys::itemUpgradeCount.Get(p, 4), 5);
        EXPECT_EQ(keys::space.Get(p), 1);
    };
    {
        auto game = MakeGame(dir.path());
        game->Frames(2);
        check(game->prefs());
        EXPECT_EQ(game->scene().main->medal, 42.0);
        EXPECT_EQ(game->scene().main->space, 1);
    }
    // The next start reads the current layout: nothing is converted a second time.
    auto again = MakeGame(dir.path());
    again->Frames(2);
    check(again->prefs());
    EXPECT_EQ(again->scene().main->medal, 42.0);
}

TEST(SavedGame, CurrentLayoutHeroCodesOutOfRangeBecomeNone) {
    TempDir dir;
    Inject(dir.path(), {{"FirstGame", "int", "1"},
                        {"season2", "int", "1"},
                        {"heroItemCode0", "int", "30"},
                        {"heroItemCode1", "int", "24"},
                        {"heroItemCode2", "int", "-2"},
                        {"equipHeroCode0", "int", "25"},
                        {"equipHeroCode1", "int", "0"}});
    auto game = MakeGame(dir.path());
    game->Frame();
    const PrefsStore& p = game->prefs();
    EXPECT_EQ(keys::heroItemCode.Get(p, 0), -1);
    EXPECT_EQ(keys::heroItemCode.Get(p, 1), 24);
    EXPECT_EQ(keys::heroItemCode.Get(p, 2), -1);
    EXPECT_EQ(keys::equipHeroCode.Get(p, 0), -1);
    EXPECT_EQ(keys::equipHeroCode.Get(p, 1), 0);  // hero 0 in the current layout
}

// Makes load step `step` fail `times` times (every time with a negative count) and then run.
void FailStep(SaveLoadRebirth& slr, int step, int times) {
    auto& entry = slr.loadSteps[static_cast<std::size_t>(step)];
    entry.run = [real = entry.run, left = times](int& marker) mutable {
        if (left != 0) {
            if (left > 0) --left;
            marker = 7;
            throw std::runtime_error("not ready yet");
        }
        real(marker);
    };
}

TEST(LoadErrors, AStepThatFailsOnceIsReportedAndSucceedsOnALaterFrame) {
    TempDir dir;
    Inject(dir.path(), {{"FirstGame", "int", "1"}, {"season2", "int", "1"}, {"barrackItemCount2", "int", "4"},
                        {"gold", "string", "77"}, {"timeNow", "int", std::to_string(kLoadSecond)}});
    auto game = MakeGame(dir.path());
    SaveLoadRebirth& slr = *game->scene().slr;
    FailStep(slr, 6, 1);
    game->Frame();
    const std::string text = "Load Error 5 : 7, not ready yet";
    Node& overlay = *game->engine().Find("Canvas/ETCCanvas/LoadError");
    EXPECT_TRUE(overlay.IsShown());
    EXPECT_EQ(game->engine().Find("Canvas/ETCCanvas/LoadError/Text")->text->content, text);
    EXPECT_EQ(game->engine().device.Clipboard(), text);
    EXPECT_EQ(slr.queueLog().back(), text);
    EXPECT_EQ(slr.nLoadCount, 1);
    // The other steps went on: the gold is there, the barracks not yet.
    EXPECT_EQ(game->scene().main->gold, 77.0);
    EXPECT_FALSE(slr.isLoading[6]);
    EXPECT_EQ(game->scene().barracks[2]->count, 0);
    game->Frame();
    EXPECT_TRUE(slr.Loaded());
    EXPECT_EQ(game->scene().barracks[2]->count, 4);
    // The catch-up ran once, from the step that comes after the barracks.
    EXPECT_TRUE(slr.isFirst);
    // Closing the report leaves the game running with everything loaded.
    game->engine().Click(*overlay.Child("Close"));
    game->Frames(2);
    EXPECT_FALSE(overlay.IsShown());
    EXPECT_EQ(PopupManager::_stackCount(), 0);
}

TEST(LoadErrors, AStepThatAlwaysFailsNeverNestsAndIsShownOnce) {
    TempDir dir;
    Inject(dir.path(), {{"FirstGame", "int", "1"}, {"season2", "int", "1"}, {"timeNow", "int", std::to_string(kLoadSecond)}});
    auto game = MakeGame(dir.path());
    SaveLoadRebirth& slr = *game->scene().slr;
    FailStep(slr, 3, -1);
    const auto logged = slr.queueLog().size();
    game->Frames(120);
    EXPECT_EQ(slr.nLoadCount, 120);  // tried again on every frame
    EXPECT_EQ(slr.queueLog().size(), logged + 1);  // but reported once
    EXPECT_EQ(PopupManager::_stackCount(), 2);     // the overlay canvas and the report, once each
    for (int step = 0; step < kLoadSteps; ++step) EXPECT_EQ(slr.isLoading[static_cast<std::size_t>(step)], step != 3);
}

TEST(StoredNumbers, GoldKeepsFifteenDigitsAndATextThatIsNoNumberLoadsAsTheLargest) {
    TempDir dir;
    {
        auto game = MakeGame(dir.path());
        game->Frame();
        game->scene().main->gold = 1.234567890123456789E+17;
        game->Frames(2);
        EXPECT_EQ(keys::gold.Text(game->prefs()), "1.23456789012346E+17");
        EXPECT_EQ(game->scene().main->gold, 1.234567890123456789E+17);  // memory keeps every digit
    }
    {
        auto game = MakeGame(dir.path());
        game->Frame();
        EXPECT_EQ(game->scene().main->gold, 1.23456789012346E+17);
    }
    Inject(dir.path(), {{"gold", "string", "lots"}, {"diamond", "int", "5"}});
    auto game = MakeGame(dir.path());
    game->Frames(2);
    const Main& m = *game->scene().main;
    EXPECT_EQ(m.gold, std::numeric_limits<double>::max());
    EXPECT_EQ(m.diamond, 5);
    EXPECT_EQ(m.goldDisplay->content, game->scene().calculator->ChangeNumber(std::numeric_limits<double>::max()));
    EXPECT_EQ(keys::gold.Text(game->prefs()), "1.79769313486232E+308");
    EXPECT_TRUE(game->scene().slr->Loaded());
}

// The whole game, killed at random moments: what the next start shows is a frame that was
// written whole, never half a save.
TEST(Crash, AGameKilledAtAnyMomentStartsAgainFromItsLastFlushedFrame) {
    TempDir dir;
    {
        // A saved game with something worth keeping.
        Inject(dir.path(), {{"FirstGame", "int", "1"}, {"season2", "int", "1"}, {"gold", "string", "5000"},
                            {"diamond", "int", "12"}, {"soldierPop0", "int", "33"}, {"independence0", "int", "1"}});
    }
    const auto script = dir.path() / "run.txt";
    std::ofstream(script) << "wait 100000\n";
    std::mt19937 rng(11);
    double lastGold = 5000;
    for (int round = 0; round < 6; ++round) {
        const pid_t pid = test::StartHeadless(dir.path(), script);
        std::this_thread::sleep_for(std::chrono::milliseconds(150 + rng() % 400));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended on its own in round " << round;

        // The liberated region pays every second: the gold on disk only ever grows, frame by frame.
        const auto onDisk = FileRows(dir.path());
        const double gold = std::stod(onDisk.at("gold"));
        ASSERT_GE(gold, lastGold) << round;
        lastGold = gold;
        ASSERT_EQ(onDisk.at("diamond"), "12");
        ASSERT_EQ(onDisk.at("soldierPop0"), "33");
        ASSERT_EQ(onDisk.at("independence0"), "1");
        ASSERT_EQ(onDisk.at("FirstGame"), "1");
    }
    // The next start loads what the last frame wrote.
    const auto before = FileRows(dir.path());
    auto game = MakeGame(dir.path());
    game->Frame();
    EXPECT_TRUE(game->scene().slr->Loaded());
    EXPECT_EQ(game->scene().slr->time, std::stod(before.at("timeNow")));
    EXPECT_EQ(game->scene().main->gold, std::stod(before.at("gold")));
    EXPECT_GT(game->scene().main->gold, 5000.0);
    EXPECT_EQ(game->scene().main->diamond, 12);
    EXPECT_EQ(game->scene().saw->soldierPop[0], 33);
    EXPECT_TRUE(game->scene().map->region[0].independence);
}

}  // namespace
}  // namespace idlefront
