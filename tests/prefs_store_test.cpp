/*
 * Checks how the game's saved values live in one SQLite file. The common path is this: a
 * PrefsStore works in a temporary folder, takes values into memory, and writes the changed keys in
 * one transaction on Flush or on destruction; then a second store or a separate RawDb connection
 * reads the file back, so that the check does not lean on the memory of the first. Messages are
 * gathered in Reports and counted. Further tests cover the choice of the data folder, the lock
 * that gives a folder one holder, and a writer killed in the middle of its work.
 */
#include "platform/prefs_store.h"
#include "store_support.h"
#include "temp_dir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <thread>

namespace idlefront {
namespace {

namespace fs = std::filesystem;

using idlefront::test::TempDir;
using test::Contains;
using test::RawDb;
using test::Reports;




// Reads the file as raw bytes. A file that cannot be opened gives an empty string and no error.
std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Compares file contents without printing kilobytes of binary on failure.
testing::AssertionResult SameBytes(const std::string& got, const std::string& want) {
    if (got == want) return testing::AssertionSuccess();
    // Ends at the first differing byte, or at the shorter length when one text begins with the
    // other: "ab" against "abc" gives 2.
    std::size_t at = 0;
    while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
    return testing::AssertionFailure() << got.size() << " bytes instead of " << want.size()
                                       << ", first difference at byte " << at;
}

std::string Garbage(std::size_t size, unsigned seed) {
    // The generator's sequence is fixed by its seed, so each case damages the file the same way on
    // every run.
    std::mt19937 rng(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(rng() & 0xff);
    return bytes;
}

TEST(PrefsStore, TypedGetReadsDefaultForMissingKeyOrOtherType) {
    TempDir dir;
    struct Row {
        const char* key;
        std::int32_t asInt;
        float asFloat;
        const char* asString;
    };
    // Defaults: -1, -1.0f, "def".
    const Row rows[] = {
        {"i", 7, -1.0f, "def"},
        {"f", -1, 1.5f, "def"},
        {"s", -1, -1.0f, "hi"},
        {"missing", -1, -1.0f, "def"},
    };
    // Runs on the live store and again on a reopened one, so the type of each value has to survive
    // the file as well as the value.
    const auto check = [&](const PrefsStore& store) {
        for (const Row& r : rows) {
            SCOPED_TRACE(r.key);
            EXPECT_EQ(store.GetInt(r.key, -1), r.asInt);
            EXPECT_EQ(store.GetFloat(r.key, -1.0f), r.asFloat);
            EXPECT_EQ(store.GetString(r.key, "def"), r.asString);
            // The key is a plain pointer, so it is wrapped in a string_view to compare letters and
            // not addresses.
            EXPECT_EQ(store.HasKey(r.key), std::string_view(r.key) != "missing");
            EXPECT_EQ(store.Find(r.key) != nullptr, store.HasKey(r.key));
        }
    };
    {
        PrefsStore store(dir.path());
        store.SetInt("i", 7);
        store.SetFloat("f", 1.5f);
        store.SetString("s", "hi");
        check(store);
    }
    const PrefsStore reopened(dir.path());
    check(reopened);
}

TEST(PrefsStore, SetReplacesValueAndTypeAcrossReopenWithNativeStorage) {
    TempDir dir;
    struct Step {
        std::function<void(PrefsStore&)> set;
        PrefsStore::Value expect;
        const char* type;
        const char* storage;  // SQLite's typeof(value)
    };
    // Each step writes the same key in another type over what the previous step left. The explicit
    // length 3 keeps the zero byte inside the text, and the smallest int is written as -2147483647
    // - 1 because 2147483648 does not fit an int before the minus is applied.
    const std::vector<Step> steps = {
        {[](PrefsStore& s) { s.SetInt("k", 1); }, std::int32_t{1}, "int", "integer"},
        {[](PrefsStore& s) { s.SetString("k", std::string("x\0y", 3)); }, std::string("x\0y", 3), "string", "text"},
        {[](PrefsStore& s) { s.SetFloat("k", 0.1f); }, 0.1f, "float", "real"},
        {[](PrefsStore& s) { s.SetInt("k", -2147483647 - 1); }, std::int32_t{-2147483647 - 1}, "int", "integer"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.type);
        {
            PrefsStore store(dir.path());
            step.set(store);
            // No Flush: closing writes what is dirty.
        }
        const PrefsStore store(dir.path());
        ASSERT_NE(store.Find("k"), nullptr);
        EXPECT_EQ(*store.Find("k"), step.expect);
        EXPECT_EQ(store.Entries().size(), 1U);
        // A separate connection asks SQLite how the value is stored, which the store's own getters
        // could not show.
        RawDb raw(store.FilePath());
        EXPECT_EQ(raw.Text("SELECT type || '/' || typeof(value) FROM prefs WHERE key = 'k'"),
                  std::string(step.type) + "/" + step.storage);
    }
    RawDb raw(dir.path() / "prefs.sqlite");
    EXPECT_EQ(raw.Text("PRAGMA journal_mode"), "wal");
    // SQLite keeps the text of the CREATE statement, so this comparison holds the wording and
    // spacing of the table's definition too.
    EXPECT_EQ(raw.Text("SELECT sql FROM sqlite_schema WHERE name = 'prefs'"),
              "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK(type = 'int' OR "
              "type = 'float' OR type = 'string'), value NOT NULL) WITHOUT ROWID");
}

TEST(PrefsStore, DeletionsSurviveReopen) {
    TempDir dir;
    {
        PrefsStore store(dir.path());
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        store.SetInt("c", 3);
        // The three keys must be in the file before the deletions; otherwise deleting them would
        // only drop unsaved values and no row would have to go.
        ASSERT_TRUE(store.Flush());
        store.DeleteKey("a");
        store.DeleteKey("c");
        store.SetInt("c", 30);  // deleted then set again before the flush: the set wins
        EXPECT_FALSE(store.HasKey("a"));
    }
    {
        PrefsStore store(dir.path());
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_EQ(store.GetInt("b"), 2);
        EXPECT_EQ(store.GetInt("c"), 30);
        // A value set after DeleteAll must outlast it, though both are written in the same closing
        // flush.
        store.DeleteAll();
        EXPECT_TRUE(store.Entries().empty());
        store.SetString("after", "new game");
    }
    const PrefsStore store(dir.path());
    ASSERT_EQ(store.Entries().size(), 1U);
    EXPECT_EQ(store.GetString("after"), "new game");
}

TEST(PrefsStore, FlushWritesOnlyDirtyKeysAndNothingWhenClean) {
    TempDir dir;
    Reports reports;
    PrefsStore store(dir.path(), reports.Sink());
    store.SetInt("x", 1);
    store.SetInt("y", 1);
    EXPECT_EQ(store.DirtyCount(), 2U);
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(store.DirtyCount(), 0U);

    RawDb raw(store.FilePath());
    // data_version changes for a connection when another one commits. Read through raw, it moves
    // for the store's commits and stays put for raw's own UPDATE further down.
    const auto version = [&] { return raw.Text("PRAGMA data_version"); };
    const auto before = version();
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(version(), before) << "a clean flush committed something";

    // Writing a key the value it already holds changes nothing, and so writes nothing.
    store.SetInt("x", 1);
    EXPECT_EQ(store.DirtyCount(), 0U);
    store.SetFloat("x", 1.0f);  // another type is another value
    EXPECT_EQ(store.DirtyCount(), 1U);
    store.SetInt("x", 1);  // back as it was, but already marked: written once more, harmlessly
    ASSERT_TRUE(store.Flush());
    const auto afterRewrite = version();
    store.SetInt("x", 1);
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(version(), afterRewrite);

    // A clean flush does not even need the write lock.
    raw.Exec("BEGIN IMMEDIATE");
    EXPECT_TRUE(store.Flush());
    raw.Exec("ROLLBACK");

    // Someone else changes x in the file; the store only writes y, so x keeps the outside value.
    raw.Exec("UPDATE prefs SET value = 99 WHERE key = 'x'");
    store.SetInt("y", 2);
    EXPECT_EQ(store.DirtyCount(), 1U);
    ASSERT_TRUE(store.Flush());
    EXPECT_NE(version(), afterRewrite);
    EXPECT_EQ(raw.Text("SELECT value FROM prefs WHERE key = 'x'"), "99");
    EXPECT_EQ(raw.Text("SELECT value FROM prefs WHERE key = 'y'"), "2");
    EXPECT_TRUE(reports.lines.empty()) << reports.All();
}

TEST(PrefsStore, FlushBlockedByAnotherWriterIsReportedAndRetried) {
    TempDir dir;
    Reports reports;
    PrefsStore store(dir.path(), reports.Sink());
    RawDb raw(store.FilePath());
    raw.Exec("BEGIN IMMEDIATE");  // another writer holds the lock (works as root, unlike chmod)

    store.SetInt("a", 1);
    store.SetString("b", "two");
    EXPECT_FALSE(store.Flush());
    ASSERT_EQ(reports.lines.size(), 1U);
    EXPECT_TRUE(Contains(reports.lines[0], "database is locked"));
    EXPECT_EQ(store.DirtyCount(), 2U);

    // Still blocked, one frame later: still failing, kept, and not reported again.
    store.SetFloat("c", 3.0f);
    EXPECT_FALSE(store.Flush());
    EXPECT_EQ(store.DirtyCount(), 3U);
    EXPECT_EQ(reports.lines.size(), 1U) << reports.All();

    raw.Exec("ROLLBACK");
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(store.DirtyCount(), 0U);
    // The 2 counts both failed flushes, although only the first was reported; the success closes
    // the series with one message.
    EXPECT_EQ(reports.CountWith("written again after 2 failed"), 1U) << reports.All();
    // The inner SELECT sorts the rows so that the joined text has a known order; 3.0 shows that
    // the float was stored as a real.
    EXPECT_EQ(raw.Text("SELECT group_concat(key || '=' || value, ',') FROM (SELECT * FROM prefs ORDER BY key)"),
              "a=1,b=two,c=3.0");
}

TEST(PrefsStore, FlushFailingMidTransactionRollsBackAndKeepsEverything) {
    TempDir dir;
    Reports reports;
    PrefsStore store(dir.path(), reports.Sink());
    store.SetInt("old", 1);
    ASSERT_TRUE(store.Flush());

    // The write of one key fails after "a" was already written inside the transaction.
    RawDb raw(store.FilePath());
    // The trigger makes the insert of one key fail. RAISE(ABORT) undoes just that statement and
    // leaves the transaction open, so the rows written before it vanish only if the store rolls
    // back.
    raw.Exec(
        "CREATE TRIGGER poison BEFORE INSERT ON prefs WHEN NEW.key = 'poison' "
        "BEGIN SELECT RAISE(ABORT, 'disk is full (test)'); END");
    store.SetInt("a", 1);
    store.SetInt("poison", 2);
    store.SetInt("z", 3);
    store.DeleteKey("old");
    EXPECT_FALSE(store.Flush());
    EXPECT_EQ(reports.CountWith("disk is full (test)"), 1U) << reports.All();
    // Three values and one deletion: a deletion counts as a pending change too.
    EXPECT_EQ(store.DirtyCount(), 4U);
    EXPECT_EQ(raw.Text("SELECT group_concat(key) FROM prefs"), "old") << "a partial flush reached the file";

    raw.Exec("DROP TRIGGER poison");
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(raw.Text("SELECT group_concat(key) FROM (SELECT key FROM prefs ORDER BY key)"), "a,poison,z");
}

TEST(PrefsStore, RowsThatDoNotFitTheirTypeAreSkippedWithAReport) {
    TempDir dir;
    {
        RawDb raw(dir.path() / "prefs.sqlite");
        raw.Exec(
            "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK(type IN "
            "('int','float','string')), value NOT NULL) WITHOUT ROWID");
        // The table takes these rows because its check looks at the type's name and not at the
        // value beside it.
        raw.Exec(
            "INSERT INTO prefs VALUES"
            "('ok_int','int',5), ('ok_float','float',2.5), ('float_written_as_3','float',3), "
            "('ok_string','string','hi'),"
            "('int_as_text','int','5'), ('int_too_big','int',3000000000), ('int_as_real','int',1.5),"
            "('float_as_text','float','x'), ('float_too_big','float',1e300),"
            "('string_as_int','string',12), ('string_as_blob','string',x'00ff')");
    }
    Reports reports;
    {
        PrefsStore store(dir.path(), reports.Sink());
        std::vector<std::string> keys;
        for (const auto& [key, value] : store.Entries()) keys.push_back(key);
        // The entries come out in key order, so the expected list is sorted by name.
        // float_written_as_3 is kept: an integer is accepted where a float is due and read as 3.0.
        EXPECT_EQ(keys, (std::vector<std::string>{"float_written_as_3", "ok_float", "ok_int", "ok_string"}));
        EXPECT_EQ(store.GetFloat("float_written_as_3"), 3.0f);
        for (const char* bad : {"int_as_text", "int_too_big", "int_as_real", "float_as_text", "float_too_big",
                                "string_as_int", "string_as_blob"}) {
            EXPECT_EQ(reports.CountWith(std::string("\"") + bad + "\""), 1U) << bad << "\n" << reports.All();
        }
        EXPECT_EQ(reports.lines.size(), 7U) << reports.All();
        EXPECT_EQ(reports.CountWith("its integer 3000000000 is out of the 32-bit range"), 1U) << reports.All();
        // Starting over clears the unreadable rows too.
        store.DeleteAll();
    }
    // Counts every row in the file, including the seven that did not become entries, so DeleteAll
    // cannot have worked from the loaded keys alone.
    RawDb raw(dir.path() / "prefs.sqlite");
    EXPECT_EQ(raw.Text("SELECT count(*) FROM prefs"), "0");
}

// A table made by hand may hold what the game's table refuses; every skipped row says what is wrong with it.
TEST(PrefsStore, EverySkippedRowSaysWhatIsWrongWithIt) {
    TempDir dir;
    {
        RawDb raw(dir.path() / "prefs.sqlite");
        // There is no NOT NULL and no CHECK, so the rows below can hold NULLs and odd types. A
        // text primary key in an ordinary SQLite table even takes a NULL key.
        raw.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT, value)");
    }
    // One bad row and the message it must cause; % stands for the path of the save file, which is
    // known only at run time.
    struct Row {
        const char* values;  // key, type, value
        const char* says;
    };
    const Row rows[] = {
        {"'null_value', 'int', NULL", "\"null_value\" in %: its type is 'int' but it holds an empty (NULL) value"},
        {"'null_float', 'float', NULL", "\"null_float\" in %: its type is 'float' but it holds an empty (NULL) value"},
        {"NULL, 'int', 5", "a saved key with no name (NULL) in %"},
        {"'no_type', NULL, 5", "\"no_type\" in %: it has no type (NULL)"},
        {"'odd_type', 'bool', 1", "\"odd_type\" in %: its type 'bool' is none of 'int', 'float', 'string'"},
        {"'int_too_big', 'int', -3000000000",
         "\"int_too_big\" in %: its type is 'int' but its integer -3000000000 is out of the 32-bit range"},
        {"'float_too_big', 'float', 1e300",
         "\"float_too_big\" in %: its type is 'float' but its real 1e+300 is beyond the range of a float"},
        {"'int_as_real', 'int', 1.5", "\"int_as_real\" in %: its type is 'int' but it holds a real"},
        {"'string_as_blob', 'string', x'00'", "\"string_as_blob\" in %: its type is 'string' but it holds a blob"},
    };
    {
        RawDb raw(dir.path() / "prefs.sqlite");
        for (const Row& r : rows) raw.Exec(std::string("INSERT INTO prefs VALUES (") + r.values + ")");
        raw.Exec("INSERT INTO prefs VALUES ('ok', 'int', 1)");
    }
    Reports reports;
    const PrefsStore store(dir.path(), reports.Sink());
    EXPECT_EQ(store.Entries().size(), 1U);
    // There are as many messages as bad rows, and each expected one is found once below, so none
    // is doubled and none is left over.
    EXPECT_EQ(reports.lines.size(), std::size(rows)) << reports.All();
    for (const Row& r : rows) {
        std::string says = r.says;
        says.replace(says.find('%'), 1, store.FilePath().string());
        EXPECT_EQ(reports.CountWith(says), 1U) << says << "\n" << reports.All();
    }
}

// A save of an older version spelled the type check with IN; opening makes its table again in
// today's form, in one transaction, with every row as it was.
TEST(PrefsStore, OlderTableIsMadeAgainWithTheCheapCheckAndEveryRowAsItWas) {
    const std::string older =
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK(type IN ('int','float','string')), "
        "value NOT NULL) WITHOUT ROWID";
    const std::string today =
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK(type = 'int' OR type = 'float' OR "
        "type = 'string'), value NOT NULL) WITHOUT ROWID";
    // The columns fit, but this is not the game's older definition, so it must stay as it is and
    // work without a message.
    const std::string handMade =
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value NOT NULL)";
    struct Case {
        const char* name;
        std::string table;
        bool lockedWhileOpening;  // another program writes the save meanwhile: the remake cannot start
        std::string afterwards;
        std::size_t reports;
    };
    const Case cases[] = {
        {"older game's table", older, false, today, 0},
        {"older table, remake blocked", older, true, older, 1},
        {"a table made by hand", handMade, false, handMade, 0},
        {"today's table", today, false, today, 0},
    };
    const char* rows =
        "INSERT INTO prefs VALUES ('gold','string','1.5E+20'), ('diamond','int',12), ('speed','float',1.25), "
        "('int_as_text','int','5'), ('string_as_blob','string',x'00ff')";
    // Joins each row's key, type, storage class and quoted value into one text. quote() keeps '5'
    // and 5 apart, so a value converted on the way would show, also in rows the store cannot read.
    const char* everyRow =
        "SELECT group_concat(key || ':' || type || ':' || typeof(value) || ':' || quote(value), ' ') "
        "FROM (SELECT * FROM prefs ORDER BY key)";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = dir.path() / "prefs.sqlite";
        std::optional<std::string> before;
        {
            RawDb raw(file);
            raw.Exec(c.table);
            raw.Exec(rows);
            before = raw.Text(everyRow);
        }
        std::optional<RawDb> writer;
        if (c.lockedWhileOpening) {
            // In WAL mode a reader is not held up by a writer, so the store can load the rows
            // while the held write lock stops the remake.
            writer.emplace(file);
            writer->Exec("PRAGMA journal_mode=WAL");
            writer->Exec("BEGIN IMMEDIATE");
        }
        Reports reports;
        {
            PrefsStore store(dir.path(), reports.Sink());
            // Closing the connection ends its open transaction and frees the lock, so the flush
            // below can succeed on the table that was kept.
            writer.reset();
            EXPECT_EQ(store.GetInt("diamond"), 12);
            store.SetInt("diamond", 13);
            EXPECT_TRUE(store.Flush());
            // 13 has been flushed and 12 is written on closing, which puts the row back as it was,
            // so the comparison with the first reading covers two writes too.
            store.SetInt("diamond", 12);
        }
        EXPECT_EQ(reports.CountWith("keeps its older table"), c.reports) << reports.All();
        RawDb raw(file);
        EXPECT_EQ(raw.Text("SELECT sql FROM sqlite_schema WHERE name = 'prefs'"), c.afterwards);
        EXPECT_EQ(raw.Text(everyRow), before);
        EXPECT_EQ(raw.Text("PRAGMA integrity_check"), "ok");
    }
}

TEST(PrefsStore, NanIsRefusedSoTheSaveNeverJams) {
    TempDir dir;
    Reports reports;
    PrefsStore store(dir.path(), reports.Sink());
    store.SetFloat("speed", 1.25f);
    ASSERT_TRUE(store.Flush());
    // SQLite turns a NaN into NULL, and the value column is NOT NULL. Once accepted, it would make
    // each later flush fail, so the store turns it down with a report and keeps 1.25.
    store.SetFloat("speed", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(reports.CountWith("NaN"), 1U) << reports.All();
    EXPECT_EQ(store.GetFloat("speed"), 1.25f);
    store.SetFloat("range", std::numeric_limits<float>::infinity());  // infinity is storable
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(PrefsStore(dir.path()).GetFloat("range"), std::numeric_limits<float>::infinity());
}

// For "prefs.sqlite.damaged-YYYYMMDD-HHMMSS" returns "", for "...-HHMMSS-N" returns "-N";
// nullopt for any other name.
std::optional<std::string> DamagedCounter(const std::string& name) {
    const std::string prefix = "prefs.sqlite.damaged-";
    const std::string shape = "dddddddd-dddddd";
    if (name.size() < prefix.size() + shape.size() || name.compare(0, prefix.size(), prefix) != 0) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const char c = name[prefix.size() + i];
        // The length test above keeps the index inside the name. The cast matters because isdigit
        // is undefined for a negative char.
        if (shape[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(c)) : c != '-') return std::nullopt;
    }
    // What follows the stamp decides: nothing, or a dash with digits, marks a damaged save. "-wal"
    // fails at the w, so the side files moved along with a save are not counted as saves of their
    // own.
    std::string rest = name.substr(prefix.size() + shape.size());
    if (rest.empty()) return rest;
    if (rest.size() < 2 || rest[0] != '-') return std::nullopt;
    for (std::size_t i = 1; i < rest.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(rest[i]))) return std::nullopt;
    }
    return rest;
}

std::vector<fs::path> DamagedFiles(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (DamagedCounter(entry.path().filename().string())) found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

TEST(PrefsStore, DamagedFileIsMovedAsideIntactAndAFreshStoreStarts) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& file)> make;
    };
    const std::vector<Case> cases = {
        {"garbage bytes", [](const fs::path& f) { WriteBytes(f, Garbage(5000, 1)); }},
        {"garbage with its -wal and -shm",
         [](const fs::path& f) {
             WriteBytes(f, Garbage(8192, 2));
             WriteBytes(f.string() + "-wal", Garbage(4152, 3));
             WriteBytes(f.string() + "-shm", Garbage(32768, 4));
         }},
        {"a SQLite header over garbage",
         [](const fs::path& f) { WriteBytes(f, std::string("SQLite format 3", 16) + Garbage(4080, 5)); }},
        {"a database with another prefs table",
         [](const fs::path& f) {
             // A sound database whose prefs table lacks the expected columns; it has to be treated
             // as damaged, unlike the hand-made table that has key, type and value.
             RawDb raw(f);
             raw.Exec("CREATE TABLE prefs(name TEXT, val INTEGER)");
             raw.Exec("INSERT INTO prefs VALUES('gold', 5)");
         }},
        {"a store with a smashed page",
         [](const fs::path& f) {
             {
                 // The store is closed at the end of this block, so the file is whole before a
                 // page in it is overwritten.
                 PrefsStore store(f.parent_path());
                 for (int i = 0; i < 300; ++i) store.SetString("key" + std::to_string(i), std::string(40, 'v'));
             }
             std::string bytes = ReadBytes(f);
             ASSERT_GT(bytes.size(), 3 * 4096U);
             // Fills the second 4096-byte page and leaves the first, with the file header, as it
             // was; the size check above ensures that the page exists and is not the last.
             std::fill(bytes.begin() + 4096, bytes.begin() + 2 * 4096, '\x5a');
             WriteBytes(f, bytes);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = dir.path() / "prefs.sqlite";
        c.make(file);
        // Side files are remembered under their suffix, because each must turn up beside the moved
        // save with the same suffix.
        std::map<std::string, std::string> before;  // suffix -> bytes
        for (const char* suffix : {"", "-wal", "-shm"}) {
            if (fs::exists(file.string() + suffix)) before[suffix] = ReadBytes(file.string() + suffix);
        }
        Reports reports;
        {
            PrefsStore store(dir.path(), reports.Sink());
            EXPECT_TRUE(store.Entries().empty());
            ASSERT_EQ(reports.CountWith("damaged"), 1U) << reports.All();
            store.SetInt("fresh", 1);
        }
        const auto damaged = DamagedFiles(dir.path());
        ASSERT_EQ(damaged.size(), 1U);
        EXPECT_TRUE(Contains(reports.lines[0], damaged[0].filename().string()));
        for (const auto& [suffix, bytes] : before) {
            EXPECT_TRUE(SameBytes(ReadBytes(damaged[0].string() + suffix), bytes)) << "damaged file" << suffix;
        }
        // Opening again must find a healthy store: the value written after the move is there and
        // no second message comes.
        const PrefsStore reopened(dir.path(), reports.Sink());
        EXPECT_EQ(reopened.GetInt("fresh"), 1);
        EXPECT_EQ(reports.lines.size(), 1U) << reports.All();
    }
}

TEST(PrefsStore, DamagedFileNeverReplacesAnEarlierOneOfTheSameName) {
    TempDir dir;
    // Take the plain name for every second the test could run in, so a counter is needed.
    const auto now = std::chrono::system_clock::now();
    // Eleven names, from one second back to nine seconds ahead, so the plain name is taken
    // whenever the store opens within that time. Local time is used because the names have to
    // match the store's own stamp.
    for (int s = -1; s < 10; ++s) {
        const std::time_t t = std::chrono::system_clock::to_time_t(now + std::chrono::seconds(s));
        std::tm local{};
        localtime_r(&t, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
        WriteBytes(dir.path() / (std::string("prefs.sqlite.damaged-") + stamp), "earlier");
    }
    const std::string garbage = Garbage(3000, 9);
    WriteBytes(dir.path() / "prefs.sqlite", garbage);
    Reports reports;
    { const PrefsStore store(dir.path(), reports.Sink()); }

    std::size_t earlier = 0;
    std::vector<fs::path> moved;
    for (const auto& p : DamagedFiles(dir.path())) {
        const std::string bytes = ReadBytes(p);
        if (bytes == "earlier") {
            ++earlier;
        } else {
            moved.push_back(p);
        }
    }
    EXPECT_EQ(earlier, 11U);
    ASSERT_EQ(moved.size(), 1U);
    EXPECT_TRUE(SameBytes(ReadBytes(moved[0]), garbage));
    // The first counter is 2: the plain name counts as number one.
    EXPECT_EQ(DamagedCounter(moved[0].filename().string()), "-2") << moved[0];
}

TEST(PrefsStore, ToTextPrintsIntsAndStringsAsTheyAreAndFloatsShortest) {
    const std::pair<PrefsStore::Value, const char*> cases[] = {
        {std::int32_t{-42}, "-42"},
        {std::int32_t{2147483647}, "2147483647"},
        {0.1f, "0.1"},
        {1.0f, "1"},
        {1e-7f, "1e-07"},
        {3.4028235e38f, "3.4028235e+38"},
        {16777216.0f, "16777216"},
        {std::string("gold 1.5e3"), "gold 1.5e3"},
        {std::string(), ""},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(PrefsStore::ToText(value), text);
        // Shortest means the fewest digits that still read back as the same float: 0.1f is "0.1"
        // and not "0.100000001".
        if (const float* f = std::get_if<float>(&value)) {
            EXPECT_EQ(std::strtof(PrefsStore::ToText(value).c_str(), nullptr), *f) << "does not read back";
        }
    }
}

// Sets an environment variable (or removes it) and puts the old value back afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
        // The old value is copied before Set runs, because the pointer from getenv may not survive
        // a change of the environment.
        if (const char* old = std::getenv(name)) old_ = old;
        Set(value);
    }
    ~ScopedEnv() { Set(old_); }
    // A copy would put the old value back a second time, at a moment of its own.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void Set(const std::optional<std::string>& value) const {
        if (value) {
            setenv(name_, value->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    const char* name_;
    std::optional<std::string> old_;
};

TEST(ResolveDataDir, PicksTheFolderInOrderAndCreatesIt) {
    TempDir tmp;
    const fs::path xdg = tmp.path() / "xdg";
    const fs::path home = tmp.path() / "home";
    const fs::path fromHome = home / ".local" / "share" / "idlefront";
    struct Case {
        const char* name;
        std::optional<fs::path> overrideDir;
        std::optional<std::string> xdg;
        fs::path expect;
    };
    // The first row sets XDG_DATA_HOME as well, to show that the given folder comes before it. The
    // last three all fall back to the folder under HOME.
    const std::vector<Case> cases = {
        {"--data-dir wins", tmp.path() / "given" / "deep", xdg.string(), tmp.path() / "given" / "deep"},
        {"XDG_DATA_HOME", std::nullopt, xdg.string(), xdg / "idlefront"},
        {"relative XDG_DATA_HOME is ignored", std::nullopt, "relative/xdg", fromHome},
        {"empty XDG_DATA_HOME", std::nullopt, "", fromHome},
        {"no XDG_DATA_HOME", std::nullopt, std::nullopt, fromHome},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScopedEnv setXdg("XDG_DATA_HOME", c.xdg);
        const ScopedEnv setHome("HOME", home.string());
        EXPECT_EQ(ResolveDataDir(c.overrideDir), c.expect);
        EXPECT_TRUE(fs::is_directory(c.expect));
    }

    // An ordinary file cannot have children, so making the folder fails for root too.
    WriteBytes(tmp.path() / "a-file", "x");
    const fs::path blocked = tmp.path() / "a-file" / "save";
    try {
        ResolveDataDir(blocked);
        ADD_FAILURE() << "made a folder under a file";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(Contains(e.what(), blocked.string()));
    }
    // With no given folder and neither variable set there is nothing to choose from, and the call
    // must throw rather than pick a place.
    const ScopedEnv noXdg("XDG_DATA_HOME", std::nullopt);
    const ScopedEnv noHome("HOME", std::nullopt);
    EXPECT_THROW(ResolveDataDir(std::nullopt), std::runtime_error);
}


TEST(DataDirLock, RefusesASecondHolderUntilReleased) {
    TempDir dir;
    // Turns the outcome into a number that can come back from another process: 0 for a lock
    // gained, 7 for one refused. The lock is released on return.
    const auto tryLock = [&] {
        try {
            const DataDirLock lock(dir.path());
            return 0;
        } catch (const std::runtime_error&) {
            return 7;
        }
    };
    {
        const DataDirLock first(dir.path());
        try {
            const DataDirLock second(dir.path());
            ADD_FAILURE() << "two holders of one save";
        } catch (const std::runtime_error& e) {
            EXPECT_TRUE(Contains(e.what(), "Another Idle Front is already running"));
            EXPECT_TRUE(Contains(e.what(), dir.path().string()));
        }
        EXPECT_EQ(test::InChild(tryLock), 7) << "another process got the lock";
    }
    EXPECT_EQ(test::InChild(tryLock), 0);
    EXPECT_NO_THROW(DataDirLock again(dir.path()));
}

// A game killed at any moment leaves a save where every key belongs to one flushed round.
TEST(PrefsStore, KilledWhileFlushingNeverLeavesATornSave) {
    constexpr int kKeys = 50;
    constexpr int kKills = 40;
    const auto pad = std::string(150, '#');  // makes each round span several pages
    // Every value is computed from the round number, so one number read back tells what all the
    // others must be; the added half is exact in a float at these sizes.
    const auto floatOf = [](std::int32_t round) { return static_cast<float>(round) + 0.5f; };
    const auto stringOf = [&](std::int32_t round) { return std::to_string(round) + pad; };

    TempDir dir;
    const unsigned seed = std::random_device{}();
    // The seed goes into the failure output so that the same waits can be drawn again.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> waitMs(1, 25);

    std::int32_t lastRound = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            try {
                PrefsStore store(dir.path(), [](const std::string&) {});
                // Goes on from the round that the last child saved and has no end of its own: it
                // runs until the process is killed or a flush fails.
                for (std::int32_t round = store.GetInt("round") + 1;; ++round) {
                    store.SetInt("round", round);
                    for (int k = 0; k < kKeys; ++k) {
                        const std::string key = "k" + std::to_string(k);
                        switch (k % 3) {
                            case 0:
                                store.SetInt(key, round);
                                break;
                            case 1:
                                store.SetFloat(key, floatOf(round));
                                break;
                            default:
                                store.SetString(key, stringOf(round));
                                break;
                        }
                    }
                    if (!store.Flush()) _exit(3);
                }
            } catch (...) {
                // The child must not return into the test runner it was forked from. _exit also
                // skips the exit handlers and the buffered output it inherited from the parent.
                _exit(2);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(waitMs(rng)));
        // The global name is needed, since the loop counter kill hides it.
        ASSERT_EQ(::kill(pid, SIGKILL), 0);
        int status = 0;
        // Waiting ensures that the writer is gone, and its hold on the file with it, before the
        // parent opens the save.
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer stopped by itself, exit code " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);

        Reports reports;
        const PrefsStore store(dir.path(), reports.Sink());
        EXPECT_TRUE(reports.lines.empty()) << reports.All();
        const std::int32_t round = store.GetInt("round", 0);
        // The round may have moved on since the last check, but it must not go back: what Flush
        // has written survives the death of the process.
        ASSERT_GE(round, lastRound) << "a flushed round was lost";
        if (round == 0) {  // killed before its first flush
            EXPECT_TRUE(store.Entries().empty());
            continue;
        }
        ASSERT_EQ(store.Entries().size(), kKeys + 1U);
        for (int k = 0; k < kKeys; ++k) {
            const std::string key = "k" + std::to_string(k);
            SCOPED_TRACE(key);
            switch (k % 3) {
                case 0:
                    ASSERT_EQ(store.GetInt(key, -1), round);
                    break;
                case 1:
                    ASSERT_EQ(store.GetFloat(key, -1.0f), floatOf(round));
                    break;
                default:
                    ASSERT_EQ(store.GetString(key), stringOf(round));
                    break;
            }
        }
        lastRound = round;
    }
    // Kills that land before the first flush skip the checks, so a run made of nothing else must
    // not count as a pass.
    EXPECT_GT(lastRound, 0) << "the writer never got to flush, so nothing was tested";
}

}  // namespace
}  // namespace idlefront
