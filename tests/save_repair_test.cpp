// What must never cost a save silently, as the real store, the real scene and the real program
// meet it: rows the store cannot read, a table with one bad row, a log another save wrote, a save
// replaced while the game runs, a lost lock, values that never settled, a disk that cannot be
// written at the start, a reader holding the save, a start without a display or a font. Each is
// told (the Load Error panel, the notice, or a message and an exit code), the save as it was is
// kept aside where the game writes over it, the soundest value is used, and the next start has
// nothing left to say.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <chrono>
#include <algorithm>
#include <vector>

#include "app/game.h"
#include "common/save_keys.h"
#include "core/main.h"
#include "platform/prefs_store.h"
#include "platform/resources.h"
#include "production/barrack_item.h"
#include "production/factory.h"
#include "production/item_upgrade_barracks.h"
#include "upgrades/item_upgrade.h"
#include "upgrades/system_upgrade.h"
#include "run_game.h"
#include "store_support.h"
#include "test_support.h"

namespace idlefront {
namespace {

namespace fs = std::filesystem;
using test::RawDb;
using test::TempDir;

// Copies the game kept of its save under `word`, without the files SQLite keeps beside them.
std::vector<fs::path> CopiesIn(const fs::path& dir, const std::string& word) {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name.starts_with("prefs.sqlite." + word + "-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
            found.push_back(e.path());
    }
    return found;
}

std::string PanelText(Game& game) { return game.engine().Find("Canvas/ETCCanvas/LoadError/Text")->text->content; }
bool PanelShown(Game& game) { return game.engine().Find("Canvas/ETCCanvas/LoadError")->IsShown(); }

std::size_t LogLinesWith(Game& game, const std::string& part) {
    std::size_t n = 0;
    for (const std::string& line : game.engine().log().Lines()) n += line.find(part) != std::string::npos ? 1 : 0;
    return n;
}

// A played game as the store writes it: a barracks at 5, diamonds, gold, a region, an army.
void PlayedGame(const fs::path& dir) {
    PrefsStore p(dir);
    keys::FirstGame.Set(p, 1);
    keys::season2.Set(p, 1);
    keys::barrackItemCount.Set(p, 0, 5);
    keys::diamond.Set(p, 99955);
    keys::gold.Set(p, 1500);
    keys::independence.Set(p, 0, true);
    keys::soldierPop.Set(p, 0, 40);
    keys::timeNow.Set(p, static_cast<int>(test::kTestClockStart));
    ASSERT_TRUE(p.Flush());
}

struct Unreadable {
    const char* what;
    std::vector<std::string> sql;  // run on the played save by another program
    const char* key;               // the key the panel's report is about
    double expected;               // what the game holds after the load
    std::function<double(Game&)> held;
    const char* keptAs;            // how the copy aside holds the row, as text
};

TEST(HostileSaves, RowsTheStoreCannotReadAreRepairedToldAndKeptAsideOnce) {
    const auto diamonds = [](Game& g) { return g.scene().main->diamond; };
    const auto barracks = [](Game& g) { return static_cast<double>(g.scene().barrackItems[0]->count); };
    const auto gold = [](Game& g) { return g.scene().main->gold; };
    const std::string withoutChecks = "PRAGMA ignore_check_constraints = 1";
    const std::vector<Unreadable> table = {
        {"diamonds past 32 bits", {"UPDATE prefs SET value = 2147483648 WHERE key = 'diamond'"}, "diamond",
         2147483647.0, diamonds, "2147483648"},
        {"diamonds far below 32 bits", {"UPDATE prefs SET value = -9000000000 WHERE key = 'diamond'"}, "diamond", 0.0,
         diamonds, "-9000000000"},
        {"diamonds cast to text", {"UPDATE prefs SET value = CAST(value AS TEXT) WHERE key = 'diamond'"}, "diamond",
         99955.0, diamonds, "99955"},
        {"a barracks level cast to text", {"UPDATE prefs SET value = '5' WHERE key = 'barrackItemCount0'"},
         "barrackItemCount0", 5.0, barracks, "5"},
        {"a barracks level as a real", {"UPDATE prefs SET value = 5.5 WHERE key = 'barrackItemCount0'"},
         "barrackItemCount0", 5.0, barracks, "5.5"},
        {"gold as a blob of its text", {"UPDATE prefs SET value = CAST('1e300' AS BLOB) WHERE key = 'gold'"}, "gold",
         1e300, gold, "1e300"},
        {"gold as a blob of no number", {"UPDATE prefs SET value = x'00ff' WHERE key = 'gold'"}, "gold", 0.0, gold,
         nullptr},
        {"a barracks level of another type",
         {withoutChecks, "UPDATE prefs SET type = 'imt' WHERE key = 'barrackItemCount0'"}, "barrackItemCount0", 5.0,
         barracks, "5"},
        {"diamonds with no type", {withoutChecks, "UPDATE prefs SET type = 'bool' WHERE key = 'diamond'"}, "diamond",
         99955.0, diamonds, "99955"},
        {"every value NULL but the barracks and a region, in a table without its checks",
         {"CREATE TABLE loose(key, type, value)", "INSERT INTO loose SELECT key, type, NULL FROM prefs",
          "UPDATE loose SET value = 5 WHERE key = 'barrackItemCount0'",
          "UPDATE loose SET value = 1 WHERE key IN ('FirstGame', 'season2', 'independence0')", "DROP TABLE prefs",
          "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT, value)", "INSERT INTO prefs SELECT * FROM loose",
          "DROP TABLE loose"},
         "diamond", 0.0, diamonds, nullptr},
    };
    for (const Unreadable& row : table) {
        SCOPED_TRACE(row.what);
        TempDir dir;
        PlayedGame(dir.path());
        {
            RawDb raw(dir.path() / "prefs.sqlite");
            for (const std::string& sql : row.sql) raw.Exec(sql);
        }
        {
            auto game = test::MakeGame(dir.path());
            game->Frames(2);
            ASSERT_TRUE(PanelShown(*game));
            const auto copies = CopiesIn(dir.path(), "repaired");
            ASSERT_EQ(copies.size(), 1U);
            EXPECT_TRUE(test::Contains(PanelText(*game), copies[0].filename().string()));
            EXPECT_TRUE(test::Contains(PanelText(*game), "Some saved values could not be used"));
            EXPECT_EQ(LogLinesWith(*game, std::string("Load: \"") + row.key + "\""), 1U);
            EXPECT_EQ(row.held(*game), row.expected);
            // The rest of the save came through as it was.
            if (std::string(row.key) != "barrackItemCount0") {
                EXPECT_EQ(game->scene().barrackItems[0]->count, 5);
            }
            EXPECT_TRUE(keys::independence.Get(game->prefs(), 0));
            if (row.keptAs) {
                EXPECT_EQ(test::FileRows(copies[0])[row.key], row.keptAs);
            }
        }
        auto again = test::MakeGame(dir.path());
        again->Frames(2);
        EXPECT_FALSE(PanelShown(*again)) << PanelText(*again);
        EXPECT_EQ(CopiesIn(dir.path(), "repaired").size(), 1U);
        EXPECT_EQ(LogLinesWith(*again, "Load: \""), 0U);
        EXPECT_EQ(LogLinesWith(*again, "Skipped"), 0U);
        EXPECT_EQ(row.held(*again), row.expected);
    }
}

// A save whose every value is NULL holds no game the load could use: a new game starts, but only
// once the file is kept aside, as over any save with something in it.
TEST(HostileSaves, ASaveOfNothingButNullsIsKeptAsideBeforeANewGame) {
    TempDir dir;
    PlayedGame(dir.path());
    {
        RawDb raw(dir.path() / "prefs.sqlite");
        for (const char* sql : {"CREATE TABLE loose(key, type, value)", "INSERT INTO loose SELECT key, type, NULL FROM prefs",
                                "DROP TABLE prefs", "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT, value)",
                                "INSERT INTO prefs SELECT * FROM loose", "DROP TABLE loose"})
            raw.Exec(sql);
    }
    {
        auto game = test::MakeGame(dir.path());
        game->Frames(2);
        const auto copies = CopiesIn(dir.path(), "replaced");
        ASSERT_EQ(copies.size(), 1U);
        ASSERT_TRUE(PanelShown(*game));
        EXPECT_TRUE(test::Contains(PanelText(*game), copies[0].filename().string()));
        EXPECT_EQ(test::FileRows(copies[0]).size(), 8U);
        EXPECT_EQ(game->scene().barrackItems[0]->count, 0);
    }
    auto again = test::MakeGame(dir.path());
    again->Frames(2);
    EXPECT_FALSE(PanelShown(*again)) << PanelText(*again);
    EXPECT_EQ(CopiesIn(dir.path(), "replaced").size(), 1U);
    EXPECT_EQ(LogLinesWith(*again, "Skipped"), 0U);
}

// A played game of many keys; one row of its table breaks the table's checks, or the table gained
// a column: every other key loads, the one row is repaired, and nothing is moved aside as damaged.
TEST(HostileSaves, OneBadRowOfTheTableCostsNoOtherKey) {
    const std::string kReopen = "(reopen)";
    struct BadRow {
        const char* what;
        std::vector<std::string> sql;
        const char* keptAs;  // the word of the copy kept aside
        const char* told;    // the start of the panel's text
        int barracks;        // the first barracks' level after the load
    };
    const char* today =
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK(type = ''int'' OR type = ''float'' "
        "OR type = ''string''), value NOT NULL) WITHOUT ROWID";
    const std::string loosened =
        "UPDATE sqlite_schema SET sql = 'CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT, value) WITHOUT "
        "ROWID' WHERE name = 'prefs'";
    const std::vector<BadRow> table = {
        {"a type of 'imt' written with the checks off",
         {"PRAGMA ignore_check_constraints = 1", "UPDATE prefs SET type = 'imt' WHERE key = 'barrackItemCount0'"},
         "repaired", "Some saved values could not be used", 5},
        {"a NULL value written past the table's NOT NULL",
         {"PRAGMA writable_schema = 1", loosened, kReopen, "UPDATE prefs SET value = NULL WHERE key = 'barrackItemCount0'",
          "PRAGMA writable_schema = 1", std::string("UPDATE sqlite_schema SET sql = '") + today + "' WHERE name = 'prefs'"},
         "repaired", "Some saved values could not be used", 0},
        {"an extra column added to the table", {"ALTER TABLE prefs ADD COLUMN note TEXT"}, "foreign", nullptr, 5},
        {"an extra column written into the schema by hand",
         {"PRAGMA writable_schema = 1",
          std::string("UPDATE sqlite_schema SET sql = '") +
              "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value NOT NULL, extra) WITHOUT "
              "ROWID' WHERE name = 'prefs'"},
         "foreign", nullptr, 5},
    };
    for (const BadRow& row : table) {
        SCOPED_TRACE(row.what);
        TempDir dir;
        PlayedGame(dir.path());
        {
            // Hundreds of sound keys around the one bad row.
            PrefsStore p(dir.path());
            for (int r = 0; r < keys::infrastructure.info.count; ++r) keys::infrastructure.Set(p, r, r % 2 == 0);
            ASSERT_TRUE(p.Flush());
        }
        {
            // A schema edited by hand holds for the connections opened after it.
            auto raw = std::make_unique<RawDb>(dir.path() / "prefs.sqlite");
            for (const std::string& sql : row.sql) {
                if (sql == kReopen)
                    raw = std::make_unique<RawDb>(dir.path() / "prefs.sqlite");
                else
                    raw->Exec(sql);
            }
        }
        {
            auto game = test::MakeGame(dir.path());
            game->Frames(2);
            EXPECT_TRUE(CopiesIn(dir.path(), "damaged").empty());
            ASSERT_EQ(CopiesIn(dir.path(), row.keptAs).size(), 1U);
            EXPECT_EQ(PanelShown(*game), row.told != nullptr);
            if (row.told) {
                EXPECT_TRUE(test::Contains(PanelText(*game), row.told));
            }
            EXPECT_EQ(game->scene().barrackItems[0]->count, row.barracks);
            EXPECT_EQ(game->scene().main->diamond, 99955);
            for (int r = 0; r < keys::infrastructure.info.count; ++r)
                ASSERT_EQ(keys::infrastructure.Get(game->prefs(), r), r % 2 == 0) << r;
        }
        test::RawDb raw(dir.path() / "prefs.sqlite");
        EXPECT_EQ(raw.Text("PRAGMA integrity_check"), "ok");
        EXPECT_EQ(raw.Text("SELECT count(*) FROM pragma_table_info('prefs')"), "3");
        auto again = test::MakeGame(dir.path());
        again->Frames(2);
        EXPECT_FALSE(PanelShown(*again)) << PanelText(*again);
        EXPECT_EQ(LogLinesWith(*again, "Load: \""), 0U);
        EXPECT_EQ(LogLinesWith(*again, "Skipped"), 0U);
        EXPECT_EQ(again->scene().barrackItems[0]->count, row.barracks);
        EXPECT_EQ(CopiesIn(dir.path(), row.keptAs).size(), 1U);
    }
}

// Leaves `dir`'s save with a write-ahead log that holds the barracks at `level`, as a game killed
// after its flush leaves it, and returns a copy of that log.
std::string KilledWithLog(const fs::path& dir, int level) {
    const fs::path copy = dir / "log-copy";
    const int code = test::InChild([&] {
        PrefsStore p(dir);
        keys::FirstGame.Set(p, 1);
        keys::season2.Set(p, 1);
        keys::barrackItemCount.Set(p, 0, level);
        if (!p.Flush()) return 1;
        fs::copy_file(dir / "prefs.sqlite-wal", copy);
        _exit(0);  // no close: the log stays as a kill leaves it
    });
    EXPECT_EQ(code, 0);
    std::string bytes = test::Slurp(copy);
    fs::remove(copy);
    return bytes;
}

void WriteFile(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// A log beside the save that another save wrote (a copy, a sync tool, a restore) is never
// replayed over it: the save and that log go aside together, the player is told, and the game
// goes on from the save's own file. The game's own log, left by a kill, is replayed as always.
TEST(HostileSaves, ALogFromAnotherSaveIsKeptAsideNotReplayed) {
    struct Log {
        const char* what;
        // Puts a log beside the played save in `save`; `other` is a folder to make it in.
        std::function<void(const fs::path& save, const fs::path& other)> make;
        bool stranger;     // kept aside and told
        int barracks;      // the first barracks' level after the load
        int asideReads;    // the level the copy aside reads as, with its log
    };
    const std::vector<Log> table = {
        {"the log of another game's save",
         [](const fs::path& save, const fs::path& other) {
             WriteFile(save / "prefs.sqlite-wal", KilledWithLog(other, 1));
         },
         true, 5, 1},
        {"the log of a database another program made",
         [](const fs::path& save, const fs::path& other) {
             {
                 RawDb raw(other / "prefs.sqlite");
                 raw.Exec("PRAGMA journal_mode = WAL");
                 raw.Exec("PRAGMA wal_autocheckpoint = 0");
                 raw.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT, value)");
                 raw.Exec("INSERT INTO prefs VALUES ('barrackItemCount0', 'int', 2)");
                 fs::copy_file(other / "prefs.sqlite-wal", save / "prefs.sqlite-wal");
             }
         },
         true, 5, 2},
        {"the log of a database of another page size",
         [](const fs::path& save, const fs::path& other) {
             {
                 RawDb raw(other / "prefs.sqlite");
                 raw.Exec("PRAGMA page_size = 8192");
                 raw.Exec("PRAGMA journal_mode = WAL");
                 raw.Exec("PRAGMA wal_autocheckpoint = 0");
                 raw.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT, value)");
                 raw.Exec("INSERT INTO prefs VALUES ('barrackItemCount0', 'int', 3)");
                 fs::copy_file(other / "prefs.sqlite-wal", save / "prefs.sqlite-wal");
             }
         },
         true, 5, 3},
        {"the game's own log, left by a kill", [](const fs::path& save, const fs::path&) { KilledWithLog(save, 7); },
         false, 7, 0},
    };
    for (const Log& row : table) {
        SCOPED_TRACE(row.what);
        TempDir dir;
        const fs::path save = dir.path() / "save", other = dir.path() / "other";
        fs::create_directories(save);
        fs::create_directories(other);
        PlayedGame(save);
        row.make(save, other);
        {
            auto game = test::MakeGame(save);
            game->Frames(2);
            EXPECT_EQ(game->scene().barrackItems[0]->count, row.barracks);
            EXPECT_EQ(game->scene().main->diamond, 99955);
            const auto kept = CopiesIn(save, "stranger");
            ASSERT_EQ(kept.size(), row.stranger ? 1U : 0U);
            EXPECT_EQ(PanelShown(*game), row.stranger);
            if (row.stranger) {
                EXPECT_TRUE(test::Contains(PanelText(*game), "belonged to another save"));
                EXPECT_TRUE(test::Contains(PanelText(*game), kept[0].filename().string()));
                EXPECT_EQ(LogLinesWith(*game, "belonged to another save"), 1U);
                // Together, as they were found: what the other save held.
                ASSERT_TRUE(fs::exists(kept[0].string() + "-wal"));
                EXPECT_EQ(test::FileRows(kept[0])["barrackItemCount0"], std::to_string(row.asideReads));
            }
        }
        auto again = test::MakeGame(save);
        again->Frames(2);
        EXPECT_FALSE(PanelShown(*again)) << PanelText(*again);
        EXPECT_EQ(CopiesIn(save, "stranger").size(), row.stranger ? 1U : 0U);
        EXPECT_EQ(again->scene().barrackItems[0]->count, row.barracks);
    }
}

// A save put in place of the game's while it runs is moved aside as it came, without the game's
// own log beside it (which would read as the game's data), and the game writes its own anew.
TEST(HostileSaves, ASaveReplacedWhileTheGameRunsIsKeptAsItCame) {
    struct Replacement {
        const char* what;
        bool withItsLog;  // the replacement came with a log of its own
    };
    for (const Replacement& row : {Replacement{"a save alone", false}, Replacement{"a save with its log", true}}) {
        SCOPED_TRACE(row.what);
        TempDir dir;
        const fs::path save = dir.path() / "save", other = dir.path() / "other";
        fs::create_directories(save);
        fs::create_directories(other);
        PlayedGame(save);
        std::string otherLog;
        if (row.withItsLog) {
            otherLog = KilledWithLog(other, 2);
        } else {
            PrefsStore p(other);
            keys::barrackItemCount.Set(p, 0, 2);
        }
        {
            auto game = test::MakeGame(save);
            game->Frames(2);
            ASSERT_TRUE(test::WaitWritten(game->prefs()));
            fs::rename(other / "prefs.sqlite", save / "prefs.sqlite");
            if (row.withItsLog) WriteFile(save / "prefs.sqlite-wal", otherLog);
            game->scene().main->EarnGold(10);
            game->Frames(2);
            ASSERT_TRUE(game->prefs().Flush());
            game->Frames(2);
            const auto kept = CopiesIn(save, "replaced");
            ASSERT_EQ(kept.size(), 1U);
            // (Before anything opens the copy: SQLite makes a log beside any file it opens.)
            EXPECT_EQ(fs::exists(kept[0].string() + "-wal"), row.withItsLog);
            EXPECT_EQ(test::FileRows(kept[0])["barrackItemCount0"], "2");
            EXPECT_TRUE(game->engine().Find("Canvas/SaveNotice")->IsShown());
        }
        EXPECT_EQ(test::FileRows(save / "prefs.sqlite")["barrackItemCount0"], "5");
        auto again = test::MakeGame(save);
        again->Frames(2);
        EXPECT_FALSE(PanelShown(*again)) << PanelText(*again);
        EXPECT_EQ(again->scene().barrackItems[0]->count, 5);
        EXPECT_EQ(CopiesIn(save, "replaced").size(), 1U);
    }
}

}  // namespace
}  // namespace idlefront

namespace idlefront {
namespace {

// Whether another game could take the folder now (it tries in a process of its own, as a second
// copy of the game would).
bool AnotherGameCouldStart(const fs::path& dir) {
    return test::InChild([&] {
               try {
                   const DataDirLock lock(dir);
                   return 0;
               } catch (const std::runtime_error&) {
                   return 7;
               }
           }) == 0;
}

// The save's folder deleted while the game runs is made anew with its lock taken again, so two
// games never write one save; a second game that took the new folder first keeps it, and the
// first says that another program is using the save until it has the folder again.
TEST(StoreFaults, TheLockIsTakenAgainWhenTheFolderIsMadeAnew) {
    struct Loss {
        const char* what;
        std::function<void(const fs::path& dir)> remove;
        bool secondGameFirst;  // a second game takes the new folder before the first's next frame
    };
    const std::vector<Loss> table = {
        {"the whole folder", [](const fs::path& dir) { fs::remove_all(dir); }, false},
        {"the files, not the folder",
         [](const fs::path& dir) {
             for (const auto& e : fs::directory_iterator(dir)) fs::remove(e.path());
         },
         false},
        {"the whole folder, and a second game takes it first", [](const fs::path& dir) { fs::remove_all(dir); }, true},
    };
    for (const Loss& row : table) {
        SCOPED_TRACE(row.what);
        TempDir tmp;
        const fs::path dir = tmp.path() / "save";
        fs::create_directories(dir);
        test::Reports reports;
        DataDirLock lock(dir);
        PrefsStore store(dir, reports.Sink());
        store.HoldFolderWith(lock);
        store.SetInt("barrackItemCount0", 6);
        ASSERT_TRUE(store.Flush());
        row.remove(dir);
        std::optional<DataDirLock> second;
        if (row.secondGameFirst) {
            fs::create_directories(dir);
            second.emplace(dir);
            PrefsStore theirs(dir);
            theirs.SetInt("barrackItemCount0", 8);
        }
        store.SetInt("barrackItemCount0", 7);
        EXPECT_EQ(store.Flush(), !row.secondGameFirst);
        if (row.secondGameFirst) {
            EXPECT_TRUE(store.Health().failing);
            EXPECT_EQ(store.Health().reason, "another program is using the save");
            // The second game's save is left as it wrote it.
            EXPECT_EQ(test::FileRows(dir / "prefs.sqlite")["barrackItemCount0"], "8");
            EXPECT_TRUE(CopiesIn(dir, "replaced").empty());
            second.reset();
            EXPECT_TRUE(store.Flush()) << reports.All();
        }
        EXPECT_FALSE(store.Health().failing);
        EXPECT_FALSE(AnotherGameCouldStart(dir)) << "the new folder's lock is not held";
        EXPECT_EQ(test::FileRows(dir / "prefs.sqlite")["barrackItemCount0"], "7");
        // A second start after this one is quiet: the lock file is a plain file of the folder.
        EXPECT_FALSE(fs::is_symlink(dir / "idlefront.lock"));
    }
}

// A lock file that is a link is never followed (it would make the file it points at), and the
// message names it; a plain lock file left by a game that ended is taken as it is.
TEST(StoreFaults, ALinkedLockFileIsRefusedByName) {
    struct Lock {
        const char* what;
        std::function<void(const fs::path& dir)> make;
        bool refused;
    };
    const std::vector<Lock> table = {
        {"a link to a file that is not there", [](const fs::path& dir) {
             fs::create_symlink(dir / "elsewhere", dir / "idlefront.lock");
         }, true},
        {"a link to a file that is", [](const fs::path& dir) {
             std::ofstream(dir / "target") << "x";
             fs::create_symlink(dir / "target", dir / "idlefront.lock");
         }, true},
        {"a lock a game left", [](const fs::path& dir) { std::ofstream(dir / "idlefront.lock"); }, false},
    };
    for (const Lock& row : table) {
        SCOPED_TRACE(row.what);
        TempDir dir;
        row.make(dir.path());
        try {
            const DataDirLock lock(dir.path());
            EXPECT_FALSE(row.refused);
        } catch (const std::runtime_error& e) {
            EXPECT_TRUE(row.refused) << e.what();
            EXPECT_TRUE(test::Contains(e.what(), (dir.path() / "idlefront.lock").string()));
            EXPECT_TRUE(test::Contains(e.what(), "symbolic link"));
        }
        EXPECT_FALSE(fs::exists(dir.path() / "elsewhere"));
        if (fs::exists(dir.path() / "target")) {
            EXPECT_EQ(test::Slurp(dir.path() / "target"), "x");
        }
    }
}

}  // namespace
}  // namespace idlefront

namespace idlefront {
namespace {

// Values that never settled: each is read as a sound value once, stored back, told on the panel
// with a copy kept, and the next start finds nothing to say.
TEST(HostileSaves, AValueOutsideItsRangeSettlesAtTheFirstStart) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Unsound {
        std::string what;
        std::function<void(PrefsStore&)> write;
        std::string key;
        std::function<double(const PrefsStore&)> stored;  // what the save holds after the load
        double expected;
    };
    const auto war = [](PrefsStore& p) {
        keys::warOver.Set(p, 1);
        keys::warRegion.Set(p, 3);
        keys::startBattleTime.Set(p, static_cast<int>(test::kTestClockStart) - 5);
    };
    const auto ratio = [](const PrefsStore& p) { return static_cast<double>(keys::adjustedAttackerRatio.Get(p)); };
    const auto rate = [](const PrefsStore& p) { return static_cast<double>(keys::constantTimeValue.Get(p)); };
    const std::vector<Unsound> table = {
        {"a war ratio of +inf", [&](PrefsStore& p) { war(p); keys::adjustedAttackerRatio.Set(p, kInf); },
         "adjustedAttackerRatio", ratio, 0.0},
        {"a war ratio of -inf", [&](PrefsStore& p) { war(p); keys::adjustedAttackerRatio.Set(p, -kInf); },
         "adjustedAttackerRatio", ratio, 0.0},
        {"a war rate of +inf", [&](PrefsStore& p) { war(p); keys::constantTimeValue.Set(p, kInf); },
         "constantTimeValue", rate, 0.0},
        {"a war rate of a denormal", [&](PrefsStore& p) { war(p); keys::constantTimeValue.Set(p, 1e-45f); },
         "constantTimeValue", rate, 0.0},
        // Only exactly 1 is true: any other flag is false, now told and stored as 0.
        {"a region flag of 2", [](PrefsStore& p) { p.SetInt("independence5", 2); }, "independence5",
         [](const PrefsStore& p) { return static_cast<double>(p.GetInt("independence5")); }, 0.0},
        {"a region flag far below", [](PrefsStore& p) { p.SetInt("independence6", std::numeric_limits<int>::min()); },
         "independence6", [](const PrefsStore& p) { return static_cast<double>(p.GetInt("independence6")); }, 0.0},
        {"a story past its last episode", [](PrefsStore& p) { keys::storyCount.Set(p, 999); }, "storyCount",
         [](const PrefsStore& p) { return static_cast<double>(keys::storyCount.Get(p)); }, 12.0},
        {"a shop hero past the last code", [](PrefsStore& p) { keys::heroItemCode.Set(p, 1, 30); }, "heroItemCode1",
         [](const PrefsStore& p) { return static_cast<double>(keys::heroItemCode.Get(p, 1)); }, -1.0},
        {"an equipped hero below no hero", [](PrefsStore& p) { keys::equipHeroCode.Set(p, 2, -999); }, "equipHeroCode2",
         [](const PrefsStore& p) { return static_cast<double>(keys::equipHeroCode.Get(p, 2)); }, -1.0},
        {"a hero waiting for the war past the last code", [](PrefsStore& p) { keys::heroWaiting.Set(p, 1, 25); },
         "heroWaiting1", [](const PrefsStore& p) { return static_cast<double>(keys::heroWaiting.Get(p, 1)); }, -1.0},
        {"gold too small for a double", [](PrefsStore& p) { p.SetString("gold", "1e-400"); }, "gold",
         [](const PrefsStore& p) { return keys::gold.Get(p); }, 0.0},
        {"medals too small for a double", [](PrefsStore& p) { p.SetString("medal", "-1e-400"); }, "medal",
         [](const PrefsStore& p) { return keys::medal.Get(p); }, 0.0},
    };
    // Levels past the balance tables: each is held to its table's top.
    struct Top {
        const char* key;
        int index;
        std::function<int(GameScene&)> top;
    };
    std::vector<Unsound> levels;
    {
        TempDir probeDir;
        auto probe = test::MakeGame(probeDir.path());
        const std::vector<Top> tops = {
            {"barrackItemCount", 1, [](GameScene& s) { return s.barrackItems[1]->maxCount; }},
            {"itemUpgradeCount", 12, [](GameScene& s) { return s.itemUpgrades[12]->maxCount; }},
            {"systemUpgradeCount", 6, [](GameScene& s) { return s.systemUpgrades[6]->maxCount; }},
            {"iubCount", 1, [](GameScene& s) { return s.iub[1]->maxCount; }},
            {"FactoryAddCount", 0, [](GameScene& s) { return s.factoryAdds[0]->maxCount; }},
        };
        for (const Top& t : tops) {
            const std::string name = t.key + std::to_string(t.index);
            ASSERT_GT(t.top(probe->scene()), 0) << name;
            levels.push_back({name + " past its table", [name](PrefsStore& p) { p.SetInt(name, std::numeric_limits<int>::max()); },
                              name, [name](const PrefsStore& p) { return static_cast<double>(p.GetInt(name)); },
                              static_cast<double>(t.top(probe->scene()))});
        }
    }
    std::vector<Unsound> all = table;
    all.insert(all.end(), levels.begin(), levels.end());
    for (const Unsound& row : all) {
        SCOPED_TRACE(row.what);
        TempDir dir;
        PlayedGame(dir.path());
        {
            PrefsStore p(dir.path());
            row.write(p);
            ASSERT_TRUE(p.Flush());
        }
        {
            auto game = test::MakeGame(dir.path());
            game->Frames(2);
            ASSERT_TRUE(PanelShown(*game));
            EXPECT_TRUE(test::Contains(PanelText(*game), "Some saved values could not be used"));
            EXPECT_EQ(LogLinesWith(*game, "Load: \"" + row.key + "\""), 1U);
            ASSERT_EQ(CopiesIn(dir.path(), "repaired").size(), 1U);
            EXPECT_EQ(game->scene().barrackItems[0]->count, 5);
        }
        const PrefsStore after(dir.path());
        EXPECT_EQ(row.stored(after), row.expected);
        for (const keys::Fix& f : keys::Check(after)) ADD_FAILURE() << "the save left " << f.Line();
        auto again = test::MakeGame(dir.path());
        again->Frames(2);
        EXPECT_FALSE(PanelShown(*again)) << PanelText(*again);
        EXPECT_EQ(LogLinesWith(*again, "Load: \""), 0U);
        EXPECT_EQ(CopiesIn(dir.path(), "repaired").size(), 1U);
    }
}

}  // namespace
}  // namespace idlefront

namespace idlefront {
namespace {

// Start-up without what the window or a language needs, as the real program meets it: the game
// starts where it can, and where it cannot it says why and how, and ends with an error.
TEST(StartUp, WithoutADisplayOrAFontTheGameSaysWhatToDo) {
    TempDir fonts;
    {
        // Only the built-in face: no fonts-nanum.
        Resources installed(test::SourceContent());
        fs::create_directories(fonts.path() / "fonts");
        const fs::path builtin = installed.GetFont("Arial.ttf").file;
        fs::create_symlink(builtin, fonts.path() / "fonts" / builtin.filename());
        std::ofstream(fonts.path() / "fonts.conf")
            << "<?xml version=\"1.0\"?>\n<fontconfig><dir>" << (fonts.path() / "fonts").string() << "</dir><cachedir>"
            << (fonts.path() / "cache").string() << "</cachedir></fontconfig>\n";
    }
    struct Start {
        const char* what;
        bool window;
        test::Environment environment;
        std::vector<std::string> args;
        int code;
        const char* says;  // on standard error
    };
    const test::Environment noDisplay = {
        {"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", std::nullopt}};
    const test::Environment deadDisplay = {
        {"DISPLAY", ":97"}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", std::nullopt}};
    const std::vector<Start> table = {
        {"a window without a display", true, noDisplay, {}, 1, "Start the game with --headless"},
        {"a window on a display that does not answer", true, deadDisplay, {}, 1, "Start the game with --headless"},
        {"Korean without its font", false, {{"FONTCONFIG_FILE", (fonts.path() / "fonts.conf").string()}},
         {"--headless", "--lang", "ko"}, 0, "apt-get install fonts-nanum"},
        {"English without its font", false, {{"FONTCONFIG_FILE", (fonts.path() / "fonts.conf").string()}},
         {"--headless", "--lang", "en"}, 0, "apt-get install fonts-nanum"},
    };
    for (const Start& row : table) {
        SCOPED_TRACE(row.what);
        TempDir dir;
        std::vector<std::string> args = row.args;
        for (const std::string& a : {std::string("--data-dir"), (dir.path() / "save").string()}) args.push_back(a);
        // A headless game looks for its fonts when it first draws: here, its screenshot.
        const std::string script =
            row.window ? "frames 3\nquit\n" : "frames 3\nscreenshot " + (dir.path() / "shot.png").string() + "\nquit\n";
        const test::Result run = test::RunGame(dir, args, script, row.window, IDLEFRONT_BINARY, row.environment);
        EXPECT_EQ(run.code, row.code) << run.err;
        EXPECT_TRUE(test::Contains(run.err, row.says));
        // A start that could play left its save.
        if (row.code == 0) {
            const PrefsStore save(dir.path() / "save");
            EXPECT_EQ(keys::FirstGame.Get(save), 1);
        }
    }
}

}  // namespace
}  // namespace idlefront

namespace idlefront {
namespace {

std::uintmax_t SizeOf(const fs::path& p) {
    std::error_code ec;
    const auto size = fs::file_size(p, ec);
    return ec ? std::uintmax_t{0} : size;
}

// Another program reading the save (an open sqlite3 shell in a transaction) keeps the log from
// being started over: the log keeps its cap, the changes wait in memory and the player is told
// that another program is using the save; once it lets go, everything is written.
TEST(StoreFaults, AReaderHoldingTheSaveNeverLetsTheLogPassItsCap) {
    struct Reader {
        const char* what;
        std::vector<std::string> hold;  // what the other program runs, and keeps open
    };
    const std::vector<Reader> table = {
        {"a shell in a read transaction", {"BEGIN", "SELECT count(*) FROM prefs"}},
        {"a shell between two reads of one transaction", {"BEGIN", "SELECT key FROM prefs LIMIT 1"}},
    };
    for (const Reader& row : table) {
        SCOPED_TRACE(row.what);
        TempDir dir;
        test::Reports reports;
        PrefsStore store(dir.path(), reports.Sink());
        for (int i = 0; i < 600; ++i) store.SetInt("key" + std::to_string(i), i);
        ASSERT_TRUE(store.Flush());
        std::uintmax_t largest = 0;
        {
            RawDb reader(dir.path() / "prefs.sqlite");
            for (const std::string& sql : row.hold) reader.Column(sql);
            bool told = false;
            for (int frame = 0; frame < 3000 && !told; ++frame) {
                store.SetInt("key" + std::to_string(frame % 600), 100000 + frame);
                store.Flush();
                largest = std::max(largest, SizeOf(dir.path() / "prefs.sqlite-wal"));
                told = store.Health().failing;
                if (frame % 50 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            ASSERT_TRUE(told) << "the log grew to " << largest << " bytes";
            EXPECT_EQ(store.Health().reason, "another program is using the save");
            for (int frame = 0; frame < 200; ++frame) {
                store.SetInt("key7", 7000 + frame);
                EXPECT_FALSE(store.Flush());
                largest = std::max(largest, SizeOf(dir.path() / "prefs.sqlite-wal"));
            }
        }
        EXPECT_LT(largest, std::uintmax_t{128} << 10);
        // Let go: the store's thread starts the log over at its next look, and the flushes get through.
        ASSERT_TRUE(test::WaitUntil([&] { return store.Flush(); }));
        EXPECT_FALSE(store.Health().failing);
        EXPECT_EQ(store.GetInt("key7"), 7199);
        EXPECT_EQ(test::FileRows(dir.path() / "prefs.sqlite")["key7"], "7199");
    }
}

}  // namespace
}  // namespace idlefront
