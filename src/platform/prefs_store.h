#pragma once
// The saved game: a flat set of typed keys kept in memory and written to one SQLite file.
//
// Reads come from memory. Writes change memory at once and mark the key dirty; a flush writes
// every dirty key (and every deletion) in one transaction: FlushLater() on the store's own
// thread, so a frame never waits for the disk, Flush() on the caller's. A flush that fails keeps
// everything dirty and tries again next time, so nothing is ever dropped silently, and Health()
// tells the screen so the player knows too. The store is used from the thread that made it; its
// own thread only writes.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace idlefront {

class DataDirLock;

class PrefsStore {
public:
    using Value = std::variant<std::int32_t, float, std::string>;
    // A row the load could not read as the type it claims (a text in an int row, a NULL, a blob,
    // an integer past 32 bits, a type that is none of the three). It is not in memory, so the
    // game reads its default; the game repairs the keys it knows from what the row held.
    struct SkippedRow {
        std::string key;
        std::string held;               // what it holds, as the report says it ("the text \"5\"", "NULL")
        std::string why;                // why it could not be read
        std::optional<double> number;   // the number it holds, if any (an integer, a real)
        std::optional<std::string> text;  // the text it holds, if any (a blob's bytes too)
    };
    // Receives every problem the store meets (a failed flush, a damaged file moved aside).
    using Reporter = std::function<void(const std::string&)>;

    // Whether the save reaches the disk, for a notice on the game's screen. The log gets the
    // details through the Reporter; this is what the player must see.
    struct SaveHealth {
        // The latest flush could not write: the changes wait in memory and every flush retries.
        bool failing = false;
        // Why, in plain words ("the disk is full", "the disk is read-only", "the file is read-only",
        // "permission to write the save was denied", "another program is using the save", ...);
        // empty while the save is written.
        std::string reason;
        // Goes up by one each time something here is worth showing again: `failing` starts or
        // ends, its `reason` changes, or the save is written anew after it vanished. A screen
        // that remembers the last value it showed knows when to show the notice again.
        std::uint64_t changes = 0;
        // The latest change was the save written anew because its file or folder had vanished
        // while the game ran (then `failing` is false).
        bool rewritten = false;
    };

    // Opens (or creates) DIR/prefs.sqlite. A file that is not a valid store is renamed
    // aside with a timestamp, reported, and a fresh store is started. Schema objects the game
    // did not make (triggers, views, indexes, other tables) are reported, the file is copied
    // aside as it was, and they are removed; the keys stay loaded. A save that cannot be written
    // (DIR read-only, the disk full) is read as it stands and kept in memory, failing (Health())
    // until a flush can open it. Throws std::runtime_error when no store can be opened for
    // another reason, and when prefs.sqlite or a file SQLite keeps beside it is not a regular
    // file (a FIFO, a folder, a device), which is refused before SQLite touches it.
    PrefsStore(const std::filesystem::path& dir, Reporter reporter = {});
    ~PrefsStore();  // flushes what is still dirty
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // A missing key, or one that holds another type, reads as the default.
    std::int32_t GetInt(std::string_view key, std::int32_t def = 0) const;
    float GetFloat(std::string_view key, float def = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view def = {}) const;
    bool HasKey(std::string_view key) const;
    const Value* Find(std::string_view key) const;
    // The rows skipped at the load that nothing has written or deleted since, in name order.
    const std::map<std::string, SkippedRow, std::less<>>& Skipped() const { return skipped_; }

    // Writing replaces both value and type. A NaN cannot be saved (SQLite would store it as
    // NULL and every later flush would fail), so SetFloat refuses it, reports it and keeps the
    // key as it was.
    void SetInt(std::string_view key, std::int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    // Empties the save, including rows that were skipped on load because they were unreadable.
    void DeleteAll();

    // The frame's flush: hands the dirty keys to the store's thread, which writes them in one
    // transaction, and returns at once; the frame never waits for the disk. Keys that change
    // while the thread writes go with its next transaction. Returns false while the save is
    // failing (see Health()); what failed stays dirty and the next call tries again.
    bool FlushLater();
    // Writes the dirty keys in one transaction on the calling thread and returns whether they are
    // written; keys the store's thread is writing meanwhile are waited for. Returns false when the
    // write failed; the keys stay dirty and the next flush tries again. The game flushes every
    // frame, so a failure is reported once, again only when the error changes, and the recovery is
    // reported too. Never syncs: in the few milliseconds in which the store's thread starts the log
    // over, the changes stay dirty for the next flush (the destructor writes whatever is left).
    // If the file or its folder vanished since the last write (the player deleted them), the
    // folder is made again and every key in memory is written into a new file, reported once.
    bool Flush();
    // Keys waiting to be written or being written; a pending DeleteAll counts as one more.
    std::size_t DirtyCount() const;

    // Every key in name order, for the dump command and the cloud record.
    const std::map<std::string, Value, std::less<>>& Entries() const { return values_; }
    // A value as the dump prints it: integers and strings as they are, floats shortest.
    static std::string ToText(const Value& v);

    const std::filesystem::path& FilePath() const { return file_; }
    // Where the save was copied, with the log beside it, when its write-ahead log proved to be
    // another save's at the open (the log was then not applied); nothing otherwise.
    const std::optional<std::filesystem::path>& StrangerLogAside() const { return strangerLogAside_; }
    // Keeps a copy of the save as it stands on the disk (what was last written; nothing waiting in
    // memory) at FILE.WORD-TIMESTAMP[-N], before the game writes over what it could not use.
    // Returns where, or nothing (and `why`, also reported) when no copy could be made.
    std::optional<std::filesystem::path> KeepCopy(std::string_view word, std::string& why) const;
    // A copy: the store's thread changes it.
    SaveHealth Health() const;
    // The lock on the save's folder, which the store takes again when it makes the folder anew
    // (before it writes anything there). It must outlive the store.
    void HoldFolderWith(DataDirLock& lock) { folderLock_ = &lock; }

private:
    struct DbCloser {
        void operator()(sqlite3* db) const noexcept;
    };
    struct StmtFinalizer {
        void operator()(sqlite3_stmt* stmt) const noexcept;
    };
    using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

    // Copies the write-ahead log into the database and starts it over on a thread of its own,
    // so that no sync lands inside a flush and the log stays small.
    class Checkpointer;
    // The thread FlushLater hands the frame's keys to.
    class Writer;

    // The keys one transaction writes, taken out of dirty_ with their values at that moment (no
    // value: deleted).
    struct Batch {
        bool wipe = false;
        std::vector<std::pair<std::string, std::optional<Value>>> keys;
    };
    enum class Pass { written, deferred, failed };

    void Open();
    // Refuses a FIFO, folder or device as the save or beside it: SQLite would block on it forever.
    void RefuseOddFiles() const;
    // Opens file_ and checks it. Returns an empty string when the store is usable, else why the
    // file is damaged (the connection is then closed). Throws for errors that are not damage.
    // The rows it skips go to `skipped`, when given.
    std::string TryOpen(std::map<std::string, Value, std::less<>>& into,
                        std::map<std::string, SkippedRow, std::less<>>* skipped = nullptr);
    void MoveDamagedAside(const std::string& reason);
    // The save cannot be written at the start (a read-only folder, a full disk): what it holds is
    // read without writing, the game runs on memory, and every flush tries to open it again.
    void StartInMemory(const std::string& error, const std::string& reason);
    // A log beside the save that is another save's is moved aside, with a copy of the save,
    // before SQLite could replay it; throws if it cannot be.
    void KeepStrangerLogAside();
    // Moves file_ and its side files to a free name FILE.WORD-TIMESTAMP[-N]; returns that name.
    std::string MoveAside(std::string_view word, const std::string& why);
    // A name FILE.WORD-TIMESTAMP[-N] under which nothing lies yet, nor any of its side files.
    std::string FreeAsideName(std::string_view word) const;
    // Copies the open save into a new file at `copy` through SQLite; an error text, empty when done
    // (a copy that failed is removed).
    std::string CopyTo(const std::string& copy) const;
    // The schema objects the game did not make: kept in a copy of the file, then removed.
    struct SchemaObject {
        std::string type, name;
    };
    std::vector<SchemaObject> ForeignObjects(std::string& error) const;
    // Returns false when no copy could be made, and then removes nothing.
    bool RemoveForeignObjects(const std::vector<SchemaObject>& foreign);
    // Prepares the statements and starts the store's thread on the open connection.
    void StartWriting();
    void Close();
    // The file at file_ is no longer the one the connection writes (deleted, its folder too, or
    // replaced): costs one stat.
    bool HasVanished() const;
    // Makes the folder and a new file again after HasVanished(); every key becomes dirty.
    bool WriteAnew(std::string& error);
    // One write of whatever is dirty, on whichever thread calls it; one at a time.
    Pass WritePass();
    Batch TakeDirty();
    // A batch that could not be written: its keys are dirty again (a key changed meanwhile
    // already is, and memory holds its newer value).
    void GiveBack(const Batch& batch);
    void NoteFailure(const std::string& reason);
    void NoteSuccess();
    // Reads every row into memory; returns why the file is damaged, or an empty string.
    std::string Load(std::map<std::string, Value, std::less<>>& into,
                     std::map<std::string, SkippedRow, std::less<>>* skipped);
    // A write or a deletion settles a row that was skipped.
    void Settle(std::string_view key);
    // Saves of older versions spelled the table's type check with IN, which makes every write
    // build a temporary table; such a table is made again in today's form, and so is one with
    // columns the game did not make (`always`), once its copy is kept.
    void RemakeTable(bool always);
    void Prepare();
    Stmt PrepareOne(const char* sql) const;
    // Reports reach the reporter on the thread that made the store: at once from that thread,
    // from the store's thread at the next flush.
    void Report(const std::string& message) const;
    void DeliverReports() const;
    void MarkDirty(std::string_view key);
    void SetValue(std::string_view key, Value value);
    // On failure `error` is the whole message for the log and `reason` the plain words.
    bool WriteDirty(const Batch& batch, std::string& error, std::string& reason);

    std::filesystem::path file_;
    Reporter reporter_;
    std::optional<std::filesystem::path> strangerLogAside_;
    std::uint32_t identity_ = 0;  // the save's number in its header's user version
    DataDirLock* folderLock_ = nullptr;  // the store's thread uses it under passLock_
    std::unique_ptr<sqlite3, DbCloser> db_;
    // Kept prepared for the store's life: the game flushes a few keys every frame.
    Stmt begin_, commit_, rollback_, upsert_, erase_, wipe_;
    // Written on the store's owner thread only, under stateLock_; read there freely and by the
    // store's thread under stateLock_.
    std::map<std::string, Value, std::less<>> values_;
    std::map<std::string, SkippedRow, std::less<>> skipped_;  // the owner thread's only
    // stateLock_ guards these.
    std::set<std::string, std::less<>> dirty_;  // changed or deleted since the last good flush
    bool wipePending_ = false;                  // DeleteAll not yet written
    std::size_t inFlight_ = 0;                  // keys a transaction is writing right now
    SaveHealth health_;
    mutable std::vector<std::string> reports_;  // waiting for the owner thread
    mutable std::mutex stateLock_;
    std::thread::id owner_;

    // passLock_ guards these: the connection and everything a write touches.
    std::size_t failedFlushes_ = 0;    // failures in a row, for the recovery report
    std::string lastFailure_;          // last reported error, so a stuck disk is not spammed
    bool vanished_ = false;            // written anew but not yet reported
    bool inMemory_ = false;            // never opened for writing: the file there is the one read at the start
    int logFrames_ = 0;                // frames in the log after the game's latest commit
    std::optional<int> dueAt_;         // the log's frames when the store's thread became due to start it over
    std::uint64_t attemptsAtDue_ = 0;  // that thread's tries by then
    mutable std::mutex passLock_;
    std::mutex writeLock_;             // a write, or the store's thread starting the log over
    std::unique_ptr<Checkpointer> checkpointer_;
    std::unique_ptr<Writer> writer_;   // last: its thread stops before anything above goes
};

// The folder saves live in: --data-dir if given, else $XDG_DATA_HOME/idlefront, else
// ~/.local/share/idlefront. Created if missing.
std::filesystem::path ResolveDataDir(const std::optional<std::filesystem::path>& overrideDir);

// Holds DIR/idlefront.lock for as long as it lives, so that two games never write one save.
// The lock file is never followed through a symbolic link.
class DataDirLock {
public:
    explicit DataDirLock(const std::filesystem::path& dir);  // throws std::runtime_error if held
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    // Takes the lock file again if the one held is no longer in the folder (the folder was
    // deleted and made anew); throws std::runtime_error, saying "another program is using the
    // save", if another game holds the new one.
    void Retake();

private:
    std::filesystem::path dir_;
    int fd_ = -1;
};

}  // namespace idlefront
