// What a hostile player or a failing disk does to the save: an odd file in its place, schema
// objects the game did not make, the file or its folder deleted while the game runs, a full or
// failing disk. None of them may cost a key silently, and the player is told in plain words.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/prefs_store.h"
#include "store_support.h"
#include "temp_dir.h"
#include "test_support.h"
#include "core/main.h"
#include "production/barrack_item.h"

namespace idlefront {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::Contains;
using test::RawDb;
using test::Reports;




using Keys = std::map<std::string, PrefsStore::Value, std::less<>>;

// A save of every type, as a game in progress holds it.
Keys SomeKeys(int n) {
    // The index in each name keeps the keys distinct, so the map holds exactly n of them, and the
    // tests count on that: SomeKeys(30) must read back as "30" rows. The kinds rotate by i % 3,
    // giving level0, speed1, gold2, level3 and so on. Tests that later overwrite level0, gold2 or
    // level3 change a key that is already there, so the total stays the same.
    Keys keys;
    for (int i = 0; i < n; ++i) {
        switch (i % 3) {
            case 0:
                keys.emplace("level" + std::to_string(i), std::int32_t{i});
                break;
            case 1:
                // A quarter is exact in binary floating point, so 1.25 or 4.25 can be compared for
                // equality after a trip through the file.
                keys.emplace("speed" + std::to_string(i), static_cast<float>(i) + 0.25f);
                break;
            default:
                // Gold is kept as text such as "2e42", a size that a float could not hold.
                keys.emplace("gold" + std::to_string(i), std::to_string(i) + "e42");
                break;
        }
    }
    return keys;
}

// Picks the setter by the type each value holds, so the store records the same type that the map
// will be compared with. A value of a type without a line here would be skipped silently; a new
// type needs its own line.
void Put(PrefsStore& store, const Keys& keys) {
    for (const auto& [key, value] : keys) {
        if (const auto* i = std::get_if<std::int32_t>(&value)) store.SetInt(key, *i);
        if (const auto* f = std::get_if<float>(&value)) store.SetFloat(key, *f);
        if (const auto* s = std::get_if<std::string>(&value)) store.SetString(key, *s);
    }
}

// Looks at the folder's direct entries, in no particular order, and throws if the folder is
// missing. The prefix is compared literally: "prefs.sqlite." with its dot finds files set aside
// under a longer name, but not the save itself nor its "-wal" and "-shm" companions.
std::vector<fs::path> FilesStartingWith(const fs::path& dir, const std::string& prefix) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
    }
    return found;
}


// Opening a FIFO can block for good, so each case opens the store in a child process with a time
// limit. The child answers 0 when the constructor threw and 1 when the store opened; the parent
// reads -1 as an open that blocked.
TEST(StoreFaults, AFifoFolderOrDeviceInPlaceOfTheSaveIsRefusedBeforeSqliteOpensIt) {
    struct Case {
        const char* name;
        const char* path;  // in the save folder
        std::function<void(const fs::path&)> make;
    };
    const std::vector<Case> cases = {
        {"a FIFO as the save", "prefs.sqlite", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }},
        {"a folder as the save", "prefs.sqlite", [](const fs::path& p) { fs::create_directory(p); }},
        {"a link to a device as the save", "prefs.sqlite",
         [](const fs::path& p) { fs::create_symlink("/dev/null", p); }},
        {"a FIFO as the save's log", "prefs.sqlite-wal",
         [](const fs::path& p) {
             {
                 // A real save has to exist beside the odd log, so a store makes one first. The
                 // inner scope closes it before mkfifo runs, since mkfifo fails if a file of that
                 // name is still there.
                 PrefsStore store(p.parent_path());
                 store.SetInt("gold", 5);
             }
             ASSERT_EQ(mkfifo(p.c_str(), 0644), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path odd = dir.path() / c.path;
        c.make(odd);
        const fs::path message = dir.path() / "message.txt";
        const int code = test::InChild([&] {
            try {
                const PrefsStore store(dir.path(), [](const std::string&) {});
                return 1;
            } catch (const std::runtime_error& e) {
                // The child has its own memory, so the words of the exception come back to the
                // parent through a file.
                std::ofstream(message) << e.what();
                return 0;
            }
        }, 10);  // an open that blocks fails the test instead of hanging it
        ASSERT_EQ(code, 0) << (code == -1 ? "the open blocked" : "the store opened it");
        std::ifstream in(message);
        const std::string what{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_TRUE(Contains(what, "is not a regular file"));
        // The message must name the odd file itself: in the last case that is the log, not the
        // save beside it.
        EXPECT_TRUE(Contains(what, odd.string()));
        // symlink_status looks at the link and does not follow it, so this asks whether the link
        // to the device is still there, not whether the device is.
        EXPECT_TRUE(fs::exists(fs::symlink_status(odd))) << "the odd file was moved or removed";
        EXPECT_TRUE(FilesStartingWith(dir.path(), "prefs.sqlite.").empty()) << "something was moved aside";
    }
}

TEST(StoreFaults, SchemaObjectsTheGameDidNotMakeAreCopiedAsideAndRemovedWithEveryKeyKept) {
    // The CHECK is what tells this table from the present one: here it is spelled with IN (...),
    // while the query at the end of the test looks for a table spelled with type = 'int' OR.
    const std::string olderTable =
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK(type IN ('int','float','string')), "
        "value NOT NULL) WITHOUT ROWID";
    struct Case {
        const char* name;
        bool olderTable;  // a save of an older version, whose table is made again once they are gone
        std::vector<std::string> objects;
        // Names appear in the report as they are, without SQL's doubled quotes: the trigger
        // created as "it's ""odd""" is reported as "it's "odd"".
        std::vector<std::string> named;  // as the report names them
    };
    // The objects are chosen to do harm if they stay. Trigger t empties the table after any
    // insert, and the second trigger makes updates do nothing without an error. The quotes in its
    // name also break a DROP statement that does not escape them. The INSERT makes no object; it
    // puts a row in the extra table, so five objects are named for six statements.
    const std::vector<Case> cases = {
        {"triggers, a view, a table and an index",
         false,
         {"CREATE TRIGGER t AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END",
          "CREATE TRIGGER \"it's \"\"odd\"\"\" BEFORE UPDATE ON prefs BEGIN SELECT RAISE(IGNORE); END",
          "CREATE VIEW everything AS SELECT * FROM prefs", "CREATE TABLE extra(x)", "INSERT INTO extra VALUES (42)",
          "CREATE INDEX by_value ON prefs(value)"},
         {"trigger \"t\"", "trigger \"it's \"odd\"\"", "view \"everything\"", "table \"extra\"", "index \"by_value\""}},
        {"an older table with a table in the way of its remake",
         true,
         {"CREATE TABLE prefs_older(x)", "CREATE TRIGGER t AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END"},
         {"table \"prefs_older\"", "trigger \"t\""}},
    };
    const Keys keys = SomeKeys(30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = dir.path() / "prefs.sqlite";
        {
            // The temporary connection closes at the end of this statement, so the store below
            // finds the older table already in the file and nobody else using it.
            if (c.olderTable) RawDb(file).Exec(olderTable);
            PrefsStore store(dir.path());
            Put(store, keys);
        }
        {
            // The objects go in after the keys are written and the store is closed; otherwise
            // trigger t would already have deleted keys while the save was being filled.
            RawDb raw(file);
            for (const std::string& sql : c.objects) raw.Exec(sql);
        }
        Reports reports;
        {
            PrefsStore store(dir.path(), reports.Sink());
            EXPECT_EQ(store.Entries(), keys);
            // One line covers all the objects of a case, and it also gives the path of the copy.
            ASSERT_EQ(reports.lines.size(), 1U) << reports.All();
            for (const std::string& named : c.named) EXPECT_TRUE(Contains(reports.lines[0], named));
            const auto copies = FilesStartingWith(dir.path(), "prefs.sqlite.foreign-");
            ASSERT_EQ(copies.size(), 1U);
            EXPECT_TRUE(Contains(reports.lines[0], copies[0].string()));
            RawDb copy(copies[0]);
            // The copy must be taken before the clean-up: it still has trigger t and all thirty
            // keys.
            EXPECT_EQ(copy.Column("SELECT name FROM sqlite_schema WHERE type = 'trigger' AND name = 't'").size(), 1U);
            EXPECT_EQ(copy.Column("SELECT count(*) FROM prefs"), std::vector<std::string>{"30"});
            // One new key and one changed key, because the triggers attack inserts and updates
            // separately.
            store.SetInt("written", 1);
            store.SetInt("level0", 100);
            EXPECT_TRUE(store.Flush());
            // This write comes after the flush, so closing the store has to save it.
            store.SetString("gold2", "more");
        }
        Keys expected = keys;
        expected["written"] = std::int32_t{1};
        expected["level0"] = std::int32_t{100};
        expected["gold2"] = std::string("more");
        Reports again;
        // A second opening must find nothing left to report, which shows that the clean-up reached
        // the file and was not just done in memory.
        const PrefsStore reopened(dir.path(), again.Sink());
        EXPECT_EQ(reopened.Entries(), expected) << "the writes did not stick";
        EXPECT_TRUE(again.lines.empty()) << again.All();
        RawDb raw(file);
        // The whole schema has to be this single row. A leftover object, or an automatic index for
        // the primary key, would show as another one.
        EXPECT_EQ(raw.Column("SELECT type || ' ' || name FROM sqlite_schema"), std::vector<std::string>{"table prefs"});
        // Inside the SQL literal a doubled quote stands for one, so the pattern searched for is
        // type = 'int' OR.
        EXPECT_EQ(raw.Column("SELECT count(*) FROM sqlite_schema WHERE sql LIKE '%type = ''int'' OR%'"),
                  std::vector<std::string>{"1"})
            << "the older table was not made again";
    }
}

// On Linux an open file that is deleted goes on accepting writes, which are lost when it is
// closed. The store therefore cannot rely on a write error here; it has to notice that the path no
// longer leads to its file and write every key again, not just the changed ones.
TEST(StoreFaults, ASaveWhoseFileOrFolderVanishedIsWrittenAnewWithEveryKey) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& dir)> remove;
        bool changeAfter;  // a key changes after the removal; else only the close finds it gone
    };
    // Builds a removal for the given names. The inner lambda holds the names by copy because it
    // runs long after this call has returned. fs::remove gives false when there was nothing to
    // delete, so the assertion also proves that the log and index existed at that moment.
    const auto removeFiles = [](std::vector<const char*> names) {
        return [names](const fs::path& dir) {
            for (const char* n : names) ASSERT_TRUE(fs::remove(dir / n)) << n;
        };
    };
    // remove_all counts the folder itself, so more than 3 means that at least three entries were
    // inside it.
    const std::vector<Case> cases = {
        {"the file", removeFiles({"prefs.sqlite"}), true},
        {"the file, its log and its index", removeFiles({"prefs.sqlite", "prefs.sqlite-wal", "prefs.sqlite-shm"}),
         true},
        {"the whole folder with its lock", [](const fs::path& dir) { ASSERT_GT(fs::remove_all(dir), 3U); }, true},
        {"the whole folder, then the game closes", [](const fs::path& dir) { fs::remove_all(dir); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        const fs::path dir = tmp.path() / "save";
        fs::create_directories(dir);
        Keys keys = SomeKeys(40);
        Reports reports;
        {
            // The lock is declared before the store and so is released after it: the store's
            // closing write still happens under the lock.
            const DataDirLock lock(dir);
            PrefsStore store(dir, reports.Sink());
            Put(store, keys);
            ASSERT_TRUE(store.Flush());
            c.remove(dir);
            if (c.changeAfter) {
                store.SetInt("level0", 7);
                keys["level0"] = std::int32_t{7};
                // One key is dirty, yet this flush must write all 40; the report checked below
                // gives that number.
                EXPECT_TRUE(store.Flush());
                EXPECT_EQ(store.DirtyCount(), 0U);
                const PrefsStore::SaveHealth& health = store.Health();
                EXPECT_FALSE(health.failing);
                EXPECT_TRUE(health.rewritten);
                EXPECT_EQ(health.changes, 1U);
                // level3 is already among the 40 keys, so this is an ordinary change to the new
                // file and must not raise the count of changes again.
                store.SetInt("level3", 8);
                keys["level3"] = std::int32_t{8};
                EXPECT_TRUE(store.Flush());
                EXPECT_EQ(store.Health().changes, 1U) << "a later flush counted as a change again";
            }
        }
        // Counted after the store has closed, because in the last case the close is what finds the
        // folder gone. In the other cases it proves that the close adds no second report.
        EXPECT_EQ(reports.CountWith("had vanished; it was written anew with 40 keys"), 1U) << reports.All();
        EXPECT_EQ(reports.lines.size(), 1U) << reports.All();
        Reports after;
        const PrefsStore reopened(dir, after.Sink());
        EXPECT_EQ(reopened.Entries(), keys);
        EXPECT_TRUE(after.lines.empty()) << after.All();
    }
}

// An emptied save holds no key to write into the new file, yet making that file is the write the
// player is told of, then and only then.
TEST(StoreFaults, AnEmptiedSaveWhoseFolderVanishedIsToldAtOnceThatItWasWrittenAnew) {
    TempDir tmp;
    const fs::path dir = tmp.path() / "save";
    fs::create_directories(dir);
    Reports reports;
    {
        PrefsStore store(dir, reports.Sink());
        Put(store, SomeKeys(12));
        ASSERT_TRUE(store.Flush());
        store.DeleteAll();
        fs::remove_all(dir);
        // Nothing is left to store, but the flush still has to make the folder and an empty save;
        // without that, a later start could not tell an emptied save from a lost one.
        EXPECT_TRUE(store.Flush());
        EXPECT_EQ(store.DirtyCount(), 0U);
        EXPECT_TRUE(store.Health().rewritten);
        EXPECT_EQ(store.Health().changes, 1U);
        EXPECT_EQ(reports.CountWith("had vanished; it was written anew with 0 keys"), 1U) << reports.All();

        store.SetInt("level0", 3);
        EXPECT_TRUE(store.Flush());
        EXPECT_EQ(store.Health().changes, 1U) << "a later flush counted as a change again";
    }
    // Asked again after the close, which must not report the same loss a second time.
    EXPECT_EQ(reports.CountWith("had vanished"), 1U) << reports.All();
    EXPECT_EQ(reports.lines.size(), 1U) << reports.All();
    const PrefsStore reopened(dir);
    // The twelve deleted keys must not come back with the new file; just the key set afterwards is
    // there.
    EXPECT_EQ(reopened.Entries(), (Keys{{"level0", std::int32_t{3}}}));
}

// While armed, fails every write with the given SQLite code and system error, as a full or
// failing disk does.
class FailingDisk : public test::DiskShim {
public:
    FailingDisk() : DiskShim("idlefront-failing-disk") {}

    // The system error is stored first because code_ is what arms the fault: whoever sees the code
    // set then finds the matching error already in place.
    void Fail(int code, int err) {
        errno_ = err;
        code_ = code;
    }
    // The old system error may stay behind, since it is not consulted while the code is SQLITE_OK.
    void Heal() { code_ = SQLITE_OK; }

private:
    // The code is read once into a local. Reading it twice would let a Heal() in between turn the
    // answer into SQLITE_OK for bytes that were not written.
    int OnWrite(sqlite3_file* real, const void* b, int n, sqlite3_int64 at) override {
        const int code = code_;
        return code != SQLITE_OK ? code : DiskShim::OnWrite(real, b, n, at);
    }
    // Several faults share SQLITE_IOERR_WRITE and differ just in this number, so it is what lets
    // the store tell a full disk from a read-only or a denied one.
    int OnLastError(int n, char* text) override { return code_ != SQLITE_OK ? errno_.load() : DiskShim::OnLastError(n, text); }

    std::atomic<int> code_{SQLITE_OK};
    std::atomic<int> errno_{0};
};

// A real small disk: a tmpfs mounted in the test's folder, when this process may mount one.
class SmallDisk {
public:
    SmallDisk(const fs::path& at, std::string_view size) : at_(at) {
        fs::create_directories(at);
        const std::string options = "size=" + std::string(size);
        // Mounting needs a privilege that many test runs lack. A failure is not an error here: the
        // path is then an ordinary folder, and callers must ask Mounted() before they rely on the
        // size limit.
        mounted_ = ::mount("tmpfs", at.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~SmallDisk() {
        // A detached mount leaves the tree at once even if a file on it is still open, so the
        // temporary folder around it can be deleted. For this the SmallDisk must be declared after
        // its TempDir.
        if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
    }
    // A copy would unmount the same folder a second time.
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return mounted_; }
    // Takes every free byte, down to the last one.
    void Fill() const {
        // Call this only when Mounted() is true: in an ordinary folder the loop below would go on
        // until the machine's own disk is full.
        const int fd = ::open(Filler().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        const std::string block(4096, 'x');
        // Whole blocks first for speed, then single bytes for the space a block no longer fits in.
        // Each pass ends at the first write that fails.
        for (std::size_t chunk : {block.size(), std::size_t{1}}) {
            while (::write(fd, block.data(), chunk) > 0) {
            }
        }
        ::close(fd);
    }
    // Fill() has closed its descriptor, so deleting the file gives the space back at once.
    void Free() const { fs::remove(Filler()); }

private:
    fs::path Filler() const { return at_ / "filler"; }
    fs::path at_;
    bool mounted_ = false;
};

// One way to make the disk fail under the store, and to make it well again.
struct Fault {
    const char* name;
    const char* reason;  // what Health() says meanwhile
    // Makes the fault come for the save in `dir`; the store is already open.
    std::function<void(const fs::path& dir)> start;
    // Must undo exactly what start did, since the test expects the very next flush to succeed.
    std::function<void()> stop;
};

// Each fault goes through the same round: a good flush, three failing ones, then the cure and one
// more flush. The health must count two changes in all, one when saving breaks and one when it
// works again, however many frames fail in between.
TEST(StoreFaults, FailedWritesAreShownInPlainWordsAndWrittenOnceTheDiskIsWell) {
    TempDir tmp;
    const SmallDisk small(tmp.path() / "small", "768k");
    FailingDisk disk;  // before every store, which must open through it
    // Holds the other program's connection from a fault's start to its stop, which are separate
    // calls.
    std::optional<RawDb> writer;
    // code and err are captured by copy because the returned function outlives this call; the disk
    // is captured by reference because all rounds share it.
    const auto failing = [&](int code, int err) {
        return [&disk, code, err](const fs::path&) { disk.Fail(code, err); };
    };
    const auto heal = [&disk] { disk.Heal(); };
    std::vector<Fault> faults = {
        {"an error out of space", "the disk is full", failing(SQLITE_IOERR_WRITE, ENOSPC), heal},
        {"an error over quota", "the disk is full", failing(SQLITE_IOERR_WRITE, EDQUOT), heal},
        {"a read-only disk", "the disk is read-only", failing(SQLITE_IOERR_WRITE, EROFS), heal},
        {"a write denied", "permission to write the save was denied", failing(SQLITE_IOERR_WRITE, EACCES), heal},
        {"an I/O error", "the disk could not be read or written", failing(SQLITE_IOERR_WRITE, EIO), heal},
        {"another program writing the save", "another program is using the save",
         [&](const fs::path& dir) {
             // BEGIN IMMEDIATE takes SQLite's write lock without changing anything, so the store's
             // own writes are turned away as busy. Closing the connection ends the transaction and
             // releases the lock.
             writer.emplace(dir / "prefs.sqlite");
             writer->Exec("BEGIN IMMEDIATE");
         },
         [&] { writer.reset(); }},
    };
    if (small.Mounted()) {
        faults.push_back(
            {"a full disk", "the disk is full", [&](const fs::path&) { small.Fill(); }, [&] { small.Free(); }});
    } else {
        // No tmpfs without the right to mount: the disk's answer is simulated.
        faults.push_back({"a full disk (simulated)", "the disk is full", failing(SQLITE_FULL, ENOSPC), heal});
    }
    int round = 0;
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        const fs::path dir = tmp.path() / "small" / std::to_string(++round);
        fs::create_directories(dir);
        Keys keys = SomeKeys(60);
        Reports reports;
        {
            PrefsStore store(dir, reports.Sink());
            Put(store, keys);
            ASSERT_TRUE(store.Flush());
            EXPECT_EQ(store.Health().changes, 0U);

            fault.start(dir);
            // The same two keys change in each frame, so the later check finds 2 dirty keys, not
            // 6, and the values that must survive are those of the last frame: 1000 + 2 = 1002.
            for (int frame = 0; frame < 3; ++frame) {
                store.SetInt("level0", 1000 + frame);
                store.SetString("gold2", "gold of frame " + std::to_string(frame));
                EXPECT_FALSE(store.Flush());
            }
            keys["level0"] = std::int32_t{1002};
            keys["gold2"] = std::string("gold of frame 2");
            // A copy, not a reference, so that it keeps the state during the failure when the
            // store recovers.
            const PrefsStore::SaveHealth failed = store.Health();
            EXPECT_TRUE(failed.failing);
            EXPECT_EQ(failed.reason, fault.reason);
            EXPECT_EQ(failed.changes, 1U) << "every failed frame counted as news";
            EXPECT_FALSE(failed.rewritten);
            // Three flushes failed, but the player's log gets a single line about it.
            EXPECT_EQ(reports.CountWith(fault.reason), 1U) << reports.All();
            EXPECT_EQ(store.DirtyCount(), 2U);

            fault.stop();
            EXPECT_TRUE(store.Flush());
            const PrefsStore::SaveHealth well = store.Health();
            EXPECT_FALSE(well.failing);
            EXPECT_TRUE(well.reason.empty()) << well.reason;
            EXPECT_EQ(well.changes, 2U);
            EXPECT_FALSE(well.rewritten);
            // The number of attempts is the three frames above.
            EXPECT_EQ(reports.CountWith("written again after 3 failed attempt(s)"), 1U) << reports.All();
        }
        // A fresh store reads the file itself, so keys that lived just in the first store's memory
        // would be missed here.
        EXPECT_EQ(PrefsStore(dir).Entries(), keys);
        fs::remove_all(dir);  // the small disk holds one round at a time
    }
}

// A save that cannot be written from the start (a full disk, a read-only disk) does not keep the
// game from starting: it is read as it stands, the game runs on memory and the notice says that
// the progress cannot be saved; once the disk is well, everything is written, and the next start
// finds it all.
TEST(StoreFaults, ASaveThatCannotBeWrittenAtTheStartRunsInMemoryAndIsWrittenLater) {
    struct Start {
        const char* what;
        bool saved;          // a game was saved there before
        const char* reason;  // what the save's health says meanwhile
        const char* told;    // the notice's words for it
        // Makes the disk fail, and well again.
        std::function<void(const SmallDisk&, const fs::path& at, FailingDisk&)> fail, heal;
    };
    // A remount replaces the flags, so passing 0 takes read-only off again. Linux refuses to make
    // a mount read-only while a file on it is open for writing, so this has to run before the game
    // opens its save.
    const auto remount = [](const fs::path& at, unsigned long flags) {
        ASSERT_EQ(::mount("tmpfs", at.c_str(), "tmpfs", MS_REMOUNT | flags, nullptr), 0) << std::strerror(errno);
    };
    const std::vector<Start> table = {
        {"a full disk, no save yet", false, "the disk is full", "the disk is full",
         [](const SmallDisk& d, const fs::path&, FailingDisk& f) {
             if (d.Mounted()) d.Fill(); else f.Fail(SQLITE_IOERR_SHMSIZE, ENOSPC);
         },
         [](const SmallDisk& d, const fs::path&, FailingDisk& f) {
             if (d.Mounted()) d.Free(); else f.Heal();
         }},
        {"a read-only disk under a saved game", true, "the disk is read-only", "read-only",
         [&](const SmallDisk& d, const fs::path& at, FailingDisk& f) {
             if (d.Mounted()) remount(at, MS_RDONLY); else f.Fail(SQLITE_IOERR_WRITE, EROFS);
         },
         [&](const SmallDisk& d, const fs::path& at, FailingDisk& f) {
             if (d.Mounted()) remount(at, 0); else f.Heal();
         }},
    };
    for (const Start& row : table) {
        SCOPED_TRACE(row.what);
        TempDir tmp;
        const fs::path at = tmp.path() / "small";
        const SmallDisk small(at, "4m");
        if (!small.Mounted() && row.saved) continue;  // a simulated disk cannot be read-only and readable
        FailingDisk disk;
        const fs::path dir = at / "save";
        fs::create_directories(dir);
        // The save is made while the disk still works; the failure starts on the next line, before
        // the game opens the folder.
        if (row.saved) test::SavedGame(dir, {{"barrackItemCount0", 4}, {"diamond", 77}});
        row.fail(small, at, disk);
        {
            auto game = test::MakeGame(dir);
            game->Frames(2);
            // The saved count of 4 shows that the game read the file it cannot write, and did not
            // start from nothing.
            EXPECT_EQ(game->scene().barrackItems[0]->count, row.saved ? 4 : 0);
            EXPECT_TRUE(game->prefs().Health().failing);
            EXPECT_EQ(game->prefs().Health().reason, row.reason);
            // A retry while the disk is still bad tells the same reason, not a vaguer one.
            EXPECT_FALSE(game->prefs().Flush());
            EXPECT_EQ(game->prefs().Health().reason, row.reason);
            game->Frames(70);
            const Node* notice = game->engine().Find("Canvas/SaveNotice");
            ASSERT_TRUE(notice->IsShown());
            EXPECT_TRUE(Contains(notice->Child("Text")->text->content, "cannot be saved"));
            EXPECT_TRUE(Contains(notice->Child("Text")->text->content, row.told));
            // Earned while nothing can be written, so the diamonds exist just in memory: 77 + 3 =
            // 80 over the saved game, 0 + 3 = 3 without one. The second game below must find these
            // totals.
            game->scene().main->EarnDiamond(3);
            game->Frame();
            row.heal(small, at, disk);
            game->Frame();
            ASSERT_TRUE(game->prefs().Flush());
            game->Frames(2);
            EXPECT_FALSE(game->prefs().Health().failing);
            EXPECT_TRUE(Contains(game->engine().Find("Canvas/SaveNotice/Text")->text->content, "Saving works again"));
        }
        // The first game is closed by now, so this one knows nothing but what reached the disk.
        auto again = test::MakeGame(dir);
        again->Frame();
        EXPECT_FALSE(again->prefs().Health().failing);
        EXPECT_EQ(again->scene().main->diamond, row.saved ? 80 : 3);
        EXPECT_EQ(again->scene().barrackItems[0]->count, row.saved ? 4 : 0);
        EXPECT_FALSE(again->engine().Find("Canvas/ETCCanvas/LoadError")->IsShown());
    }
}

TEST(StoreFaults, AReadOnlySaveSaysSo) {
    // Root is not held back by permission bits, so the write would succeed and there would be
    // nothing to check.
    if (geteuid() == 0) GTEST_SKIP() << "root writes a read-only file all the same";
    TempDir dir;
    {
        PrefsStore store(dir.path());
        store.SetInt("gold", 5);
    }
    // Changed after the first store has closed, so the next one meets a file that is read-only
    // from the start.
    fs::permissions(dir.path() / "prefs.sqlite", fs::perms::owner_read | fs::perms::group_read);
    // Two outcomes are accepted: the store opens and its flush fails, or the constructor throws.
    // Either way the player must be given the same words.
    try {
        PrefsStore store(dir.path(), [](const std::string&) {});
        store.SetInt("gold", 6);
        EXPECT_FALSE(store.Flush());
        EXPECT_EQ(store.Health().reason, "the file is read-only");
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(Contains(e.what(), "the file is read-only"));
    }
}

}  // namespace
}  // namespace idlefront
