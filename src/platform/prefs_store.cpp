#include "platform/prefs_store.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <random>
#include <stdexcept>
#include <system_error>

namespace idlefront {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, "
    // Spelled with OR: an IN list makes SQLite build a temporary table for every row written.
    "type TEXT NOT NULL CHECK(type = 'int' OR type = 'float' OR type = 'string'), "
    "value NOT NULL) WITHOUT ROWID";

// The table as the game made it before the check was spelled with OR.
constexpr std::string_view kOlderTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, "
    "type TEXT NOT NULL CHECK(type IN ('int','float','string')), "
    "value NOT NULL) WITHOUT ROWID";

// Opening may have to wait for a game that is just closing the same save.
constexpr int kOpenBusyMs = 1000;
// A frame must never stall on a lock: a busy flush fails at once and is retried next frame.
constexpr int kFlushBusyMs = 0;
// Closing is the last chance to write, so it may wait a little.
constexpr int kCloseBusyMs = 2000;
// Unreadable rows reported one by one before the rest are only counted.
constexpr int kMaxSkipReports = 10;

// The log is started over once it holds this many frames (a frame is a page, 4 KiB, and a frame's
// flush writes one to four), so that the save, its log and its index fit in 200 KB together. A new
// game's first save is 8 frames: it alone does not start the log over in the game's first frames.
constexpr int kStartOverFrames = 16;
// Once the store's thread is due to start the log over, the game's writes may add this many
// frames more; past that they leave their changes for later until the thread has tried, so the log
// never holds more than about twice this, however fast the frames come. A big commit (a new game's
// first save, a rebirth) may pass kStartOverFrames at once: the frames after it still write.
constexpr int kMostFramesWhileDue = 8;
// For the game's own connection, which only starts the log over if the store's thread could not.
constexpr const char* kJournalSizeLimit = "PRAGMA journal_size_limit=131072";

// Files SQLite may keep beside the save; they belong to it and move with it.
constexpr std::array<const char*, 3> kSideSuffixes = {"-wal", "-shm", "-journal"};

struct Finalize {
    void operator()(sqlite3_stmt* stmt) const noexcept { sqlite3_finalize(stmt); }
};
using LocalStmt = std::unique_ptr<sqlite3_stmt, Finalize>;

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// The system's error behind a failed write, for the plain words. SQLite keeps it for a statement
// that failed (sqlite3_system_errno), not for a commit that failed; then the file system still
// holds it, right after the failing step.
int SystemError(sqlite3* db) {
    sqlite3_vfs* vfs = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_VFS_POINTER, &vfs) == SQLITE_OK && vfs != nullptr &&
        vfs->xGetLastError != nullptr) {
        if (const int err = vfs->xGetLastError(vfs, 0, nullptr); err != 0) return err;
    }
    return sqlite3_system_errno(db);
}

// What a failure means to the player, in plain words; empty when SQLite's own words are all there is.
// `err` is the system's error, which means something only for a failed call into the system.
std::string PlainReason(int rc, int err) {
    const int primary = rc & 0xff;
    if (primary != SQLITE_IOERR && primary != SQLITE_CANTOPEN) err = 0;
    if (primary == SQLITE_FULL || err == ENOSPC || err == EDQUOT) return "the disk is full";
    if (err == EROFS) return "the disk is read-only";
    if (err == EACCES || err == EPERM || primary == SQLITE_PERM) return "permission to write the save was denied";
    if (rc == SQLITE_READONLY_DBMOVED) return "the save's file was moved or deleted";
    if (rc == SQLITE_READONLY_DIRECTORY) return "the save's folder is read-only";
    if (primary == SQLITE_READONLY) return "the file is read-only";
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return "another program is using the save";
    if (primary == SQLITE_IOERR) return "the disk could not be read or written";
    if (primary == SQLITE_CANTOPEN) return "the save's file cannot be opened";
    if (IsDamage(rc)) return "the save's file is damaged";
    return {};
}

std::string PlainReason(sqlite3* db, int rc) { return PlainReason(rc, db != nullptr ? sqlite3_system_errno(db) : 0); }

std::string ErrorText(sqlite3* db, int rc, const std::string& plain) {
    if (plain.empty()) return fmt::format("{} (SQLite error {})", sqlite3_errmsg(db), rc);
    return fmt::format("{} ({}, SQLite error {})", plain, sqlite3_errmsg(db), rc);
}

std::string ErrorText(sqlite3* db, int rc) {
    const std::string plain = PlainReason(db, rc);
    if (plain.empty()) return fmt::format("{} (SQLite error {})", sqlite3_errmsg(db), rc);
    return fmt::format("{} ({}, SQLite error {})", plain, sqlite3_errmsg(db), rc);
}

// Runs one statement to the end, handing every row to onRow. Returns the SQLite result code
// (SQLITE_OK when it ran through) and, on failure, the message in *error.
template <class OnRow>
int Run(sqlite3* db, const char* sql, OnRow&& onRow, std::string* error) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    const LocalStmt stmt(raw);
    if (rc != SQLITE_OK) {
        *error = ErrorText(db, rc);
        return rc;
    }
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        onRow(raw);
    }
    if (rc != SQLITE_DONE) {
        *error = ErrorText(db, rc);
        return rc;
    }
    return SQLITE_OK;
}

std::string ColumnText(sqlite3_stmt* stmt, int col) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
    if (text == nullptr) {
        return {};
    }
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, col)));
}

const char* StorageClassName(int type) {
    switch (type) {
        case SQLITE_INTEGER:
            return "an integer";
        case SQLITE_FLOAT:
            return "a real";
        case SQLITE_TEXT:
            return "text";
        case SQLITE_BLOB:
            return "a blob";
        default:
            return "an empty (NULL) value";
    }
}

// Why a row that ReadValue refused cannot be loaded, as the report says it.
std::string SkipReason(sqlite3_stmt* row) {
    if (sqlite3_column_type(row, 1) == SQLITE_NULL) return "it has no type (NULL)";
    const std::string type = ColumnText(row, 1);
    const int storage = sqlite3_column_type(row, 2);
    if (type != "int" && type != "float" && type != "string") {
        return fmt::format("its type '{}' is none of 'int', 'float', 'string'", type);
    }
    // An integer too large for the game's 32 bits is an integer still: say what is wrong with it.
    if (type == "int" && storage == SQLITE_INTEGER) {
        return fmt::format(
            "its type is 'int' but its integer {} is out of the 32-bit range (-2147483648 to 2147483647)",
            sqlite3_column_int64(row, 2));
    }
    if (type == "float" && storage == SQLITE_FLOAT) {
        return fmt::format("its type is 'float' but its real {} is beyond the range of a float",
                           sqlite3_column_double(row, 2));
    }
    return fmt::format("its type is '{}' but it holds {}", type, StorageClassName(storage));
}

// What the load keeps of a row it skips, for the game's repair.
PrefsStore::SkippedRow Skip(const std::string& key, sqlite3_stmt* row) {
    PrefsStore::SkippedRow out{key, {}, SkipReason(row), std::nullopt, std::nullopt};
    switch (sqlite3_column_type(row, 2)) {
        case SQLITE_INTEGER:
            out.number = static_cast<double>(sqlite3_column_int64(row, 2));
            out.held = fmt::format("the integer {}", sqlite3_column_int64(row, 2));
            break;
        case SQLITE_FLOAT:
            out.number = sqlite3_column_double(row, 2);
            out.held = fmt::format("the real {}", sqlite3_column_double(row, 2));
            break;
        case SQLITE_TEXT:
            out.text = ColumnText(row, 2);
            out.held = fmt::format("the text \"{}\"", *out.text);
            break;
        case SQLITE_BLOB: {
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(row, 2));
            out.text = std::string(bytes != nullptr ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(row, 2)));
            out.held = fmt::format("a blob of {} bytes", out.text->size());
            break;
        }
        default:
            out.held = "NULL";
            break;
    }
    return out;
}

// A line of quick_check that blames one row for breaking a check of the table (a type of 'imt', a
// NULL value), not the file's pages.
bool IsRowProblem(std::string_view problem) {
    return problem == "ok" || problem.starts_with("CHECK constraint failed in prefs") ||
           problem.starts_with("NULL value in prefs.");
}

// The plain words of an error that only keeps the save from being written, or nothing.
std::string UnwritableReason(std::string_view error) {
    for (const char* plain : {"the disk is full", "the disk is read-only", "permission to write the save was denied",
                              "the save's folder is read-only", "the file is read-only"}) {
        if (error.find(plain) != std::string_view::npos) return plain;
    }
    return {};
}

// What stands at a path instead of a regular file, or nullptr for a regular file or nothing.
const char* OddFileKind(const fs::path& p) {
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return nullptr;
    if (S_ISFIFO(st.st_mode)) return "a FIFO";
    if (S_ISDIR(st.st_mode)) return "a folder";
    if (S_ISCHR(st.st_mode)) return "a character device";
    if (S_ISBLK(st.st_mode)) return "a block device";
    if (S_ISSOCK(st.st_mode)) return "a socket";
    return "not a file";
}

// Doubles the quotes, so that any name read from the schema is one identifier.
std::string QuotedName(std::string_view name) {
    std::string quoted = "\"";
    for (const char c : name) {
        quoted += c;
        if (c == '"') quoted += '"';
    }
    return quoted + '"';
}

// The value of one row if it fits the type the row claims.
std::optional<PrefsStore::Value> ReadValue(std::string_view type, sqlite3_stmt* stmt, int col) {
    const int storage = sqlite3_column_type(stmt, col);
    if (type == "int") {
        if (storage != SQLITE_INTEGER) {
            return std::nullopt;
        }
        const sqlite3_int64 v = sqlite3_column_int64(stmt, col);
        if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
            return std::nullopt;
        }
        return PrefsStore::Value{static_cast<std::int32_t>(v)};
    }
    if (type == "float") {
        if (storage == SQLITE_INTEGER) {  // written by hand as 3 instead of 3.0
            return PrefsStore::Value{static_cast<float>(sqlite3_column_int64(stmt, col))};
        }
        if (storage != SQLITE_FLOAT) {
            return std::nullopt;
        }
        const double v = sqlite3_column_double(stmt, col);
        if (std::isnan(v) || (std::isfinite(v) && std::fabs(v) > static_cast<double>(FLT_MAX))) {
            return std::nullopt;
        }
        return PrefsStore::Value{static_cast<float>(v)};
    }
    if (type == "string" && storage == SQLITE_TEXT) {
        return PrefsStore::Value{ColumnText(stmt, col)};
    }
    return std::nullopt;
}

std::string TimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::array<char, 32> text{};
    const std::size_t n = std::strftime(text.data(), text.size(), "%Y%m%d-%H%M%S", &local);
    return std::string(text.data(), n);
}

// SQLite looks for a -wal beside the file (and rewrites the -shm index) before it reads the
// header, so a file that plainly is not a database is recognised here without touching it.
// An empty file is a new database.
bool LooksLikeDatabase(const fs::path& file) {
    static constexpr std::string_view kMagic{"SQLite format 3\0", 16};
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (f == nullptr) {
        return true;  // missing, or unreadable: SQLite gives the precise error
    }
    std::array<char, 16> head{};
    const std::size_t n = std::fread(head.data(), 1, head.size(), f);
    std::fclose(f);
    return n == 0 || std::string_view(head.data(), n) == kMagic;
}

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}


// Every save the game makes carries a number of its own in the header's user version, so that a
// write-ahead log can be told to be its own: SQLite checks a log only against itself, and replays
// any log it finds beside the file, even one a copy, a sync tool or a restore left from another
// save. 0 is a save made before the number was given (or by another program): it tells nothing.
constexpr std::size_t kHeaderIdentityAt = 60;

std::uint32_t BigEndian32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
}

std::string ReadFileBytes(const fs::path& file, std::size_t most) {
    std::string bytes;
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (f == nullptr) return bytes;
    std::array<char, 65536> chunk{};
    std::size_t n = 0;
    while (bytes.size() < most && (n = std::fread(chunk.data(), 1, std::min(chunk.size(), most - bytes.size()), f)) > 0)
        bytes.append(chunk.data(), n);
    std::fclose(f);
    return bytes;
}

// The number of the save in a database file's header; nothing for a file too short to hold one.
std::optional<std::uint32_t> FileIdentity(const fs::path& file) {
    const std::string head = ReadFileBytes(file, 100);
    if (head.size() < 100) return std::nullopt;
    return BigEndian32(reinterpret_cast<const unsigned char*>(head.data()) + kHeaderIdentityAt);
}

// What a write-ahead log says of the database it belongs to: the page size of its header and the
// number in the first page as its latest committed frame of that page holds it. Only frames that
// SQLite would replay count: those with the header's salts whose checksums run unbroken.
struct LogOwner {
    std::uint32_t pageSize = 0;
    std::optional<std::uint32_t> identity;  // none: no committed frame of the first page
    bool firstPageIsDatabase = true;        // that frame starts with the SQLite header
};

std::optional<LogOwner> ReadLogOwner(const fs::path& log) {
    constexpr std::size_t kLogHeader = 32, kFrameHeader = 24;
    // A log past this is read only as far: the game's own stays far below it.
    const std::string bytes = ReadFileBytes(log, std::size_t{64} << 20);
    if (bytes.size() < kLogHeader) return std::nullopt;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::uint32_t magic = BigEndian32(b);
    if (magic != 0x377f0682 && magic != 0x377f0683) return std::nullopt;
    const bool bigEndianSums = (magic & 1) != 0;
    const auto word = [&](std::size_t at) {
        const unsigned char* p = b + at;
        return bigEndianSums ? BigEndian32(p)
                             : (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) |
                                   std::uint32_t{p[0]};
    };
    std::uint32_t s1 = 0, s2 = 0;
    const auto sum = [&](std::size_t at, std::size_t n) {
        for (std::size_t i = at; i < at + n; i += 8) {
            s1 += word(i) + s2;
            s2 += word(i + 4) + s1;
        }
    };
    sum(0, 24);
    if (s1 != BigEndian32(b + 24) || s2 != BigEndian32(b + 28)) return std::nullopt;  // SQLite ignores it
    LogOwner owner;
    owner.pageSize = BigEndian32(b + 8);
    if (owner.pageSize < 512 || owner.pageSize > 65536 || (owner.pageSize & (owner.pageSize - 1)) != 0)
        return std::nullopt;
    const std::uint32_t salt1 = BigEndian32(b + 16), salt2 = BigEndian32(b + 20);
    std::optional<std::size_t> firstPage;  // the latest frame of page 1, committed or not yet
    for (std::size_t at = kLogHeader; at + kFrameHeader + owner.pageSize <= bytes.size();
         at += kFrameHeader + owner.pageSize) {
        if (BigEndian32(b + at + 8) != salt1 || BigEndian32(b + at + 12) != salt2) break;
        sum(at, 8);
        sum(at + kFrameHeader, owner.pageSize);
        if (s1 != BigEndian32(b + at + 16) || s2 != BigEndian32(b + at + 20)) break;
        if (BigEndian32(b + at) == 1) firstPage = at + kFrameHeader;
        if (BigEndian32(b + at + 4) != 0 && firstPage) {  // a commit: what it holds is what SQLite replays
            owner.identity = BigEndian32(b + *firstPage + kHeaderIdentityAt);
            owner.firstPageIsDatabase = std::string_view(bytes.data() + *firstPage, 16) == std::string_view("SQLite format 3\0", 16);
        }
    }
    return owner;
}

// Why the log beside `file` is not that file's own, or nothing when it may be.
std::optional<std::string> StrangerLog(const fs::path& file) {
    const fs::path log = file.string() + "-wal";
    if (!Exists(log)) return std::nullopt;
    const std::optional<LogOwner> owner = ReadLogOwner(log);
    const std::optional<std::uint32_t> identity = FileIdentity(file);
    if (!owner || !identity) return std::nullopt;
    const std::string head = ReadFileBytes(file, 18);
    const auto* h = reinterpret_cast<const unsigned char*>(head.data());
    const std::uint32_t filePageSize = h[16] == 0 && h[17] == 1 ? 65536U : (std::uint32_t{h[16]} << 8) | h[17];
    if (owner->pageSize != filePageSize)
        return fmt::format("its pages are of {} bytes and the save's of {}", owner->pageSize, filePageSize);
    if (!owner->firstPageIsDatabase) return std::string("its first page is not a database's");
    if (*identity != 0 && owner->identity && *owner->identity != *identity)
        return fmt::format("it was written for save number {} and this save is number {}", *owner->identity, *identity);
    return std::nullopt;
}
}  // namespace

void PrefsStore::DbCloser::operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }
void PrefsStore::StmtFinalizer::operator()(sqlite3_stmt* stmt) const noexcept { sqlite3_finalize(stmt); }

// How the log stays small without a sync in the game's writes.
//
// SQLite appends every commit to the -wal file and can start the file over only once a
// checkpoint has copied all of it into the save. The writer that starts it over writes a new
// log header and fdatasyncs it before its frames, so that a power cut cannot mix old and new
// frames. With the game's connection as that writer, the sync landed inside a frame's flush
// (about once a second under fast frames), and under fast frames the checkpoint never caught
// up, so the log grew without end.
//
// So this thread owns both jobs, with two connections of its own:
//  - Once a second, if the game committed meanwhile, it copies the log into the save (a passive
//    checkpoint: the game's writes never wait for it). A reader of its own ("the guard") holds a
//    snapshot meanwhile: while any reader holds one, no writer may start the log over, so the
//    game's connection never meets a fully copied log it would restart itself.
//  - Once the log holds kStartOverFrames, it takes the store's write lock (a frame that flushes
//    then leaves its changes for the next frame instead of waiting), lets the guard go, copies
//    the few frames written since and empties the file (TRUNCATE), and writes one frame itself,
//    so the header and its sync happen here. The log then holds a frame again: the game's next
//    commit appends to it and syncs nothing. The game's commit that brings the log there wakes
//    this thread at once; the frames that came meanwhile, while the copy synced, were what let a
//    fresh game's log grow past a megabyte, so the flushes now stop adding to it past
//    kMostFramesWhileDue until this thread has tried (see WritePass).
class PrefsStore::Checkpointer {
public:
    Checkpointer(const std::filesystem::path& file, std::mutex& writeLock)
        : writeLock_(writeLock), thread_([this, file] { Loop(file); }) {}
    ~Checkpointer() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    Checkpointer(const Checkpointer&) = delete;
    Checkpointer& operator=(const Checkpointer&) = delete;

    // The game's connection committed; the log now holds `frames` frames. Called on the frame's
    // thread, so it only touches atomics unless the log is due to start over.
    void Committed(int frames) {
        committed_.store(true, std::memory_order_relaxed);
        if (frames >= kStartOverFrames && !nudged_.exchange(true)) {
            { std::lock_guard<std::mutex> lock(mutex_); }
            wake_.notify_one();
        }
    }

    // Runs on the game's connection while nothing else is open: a log left by a game that was
    // killed is copied into the save and emptied, and the fresh log gets its header now, at the
    // start, instead of in the first frame's flush.
    // Returns the checkpoint's SQLite result code.
    static int StartOver(sqlite3* db) {
        const int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        WriteOneFrame(db);
        return rc;
    }

    // How often this thread has tried to start the log over, well or not: a write holds
    // its changes back only until the next try.
    std::uint64_t Attempts() const { return attempts_.load(std::memory_order_acquire); }
    // False once the thread could not open its connections and so never starts the log over.
    bool Working() const { return working_.load(std::memory_order_acquire); }
    // Its latest try to start the log over met a reader of another program holding the save.
    bool Held() const { return held_.load(std::memory_order_acquire); }

private:
    struct Connection {
        std::unique_ptr<sqlite3, DbCloser> db;
        bool Open(const std::filesystem::path& file) {
            sqlite3* raw = nullptr;
            const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
            db.reset(raw);
            sqlite3_db_config(raw, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
            return rc == SQLITE_OK;
        }
    };

    // Setting the version to the value it holds rewrites the first page: the cheapest real write.
    static void WriteOneFrame(sqlite3* db) {
        std::string error;
        int version = 0;
        if (Run(db, "PRAGMA user_version", [&](sqlite3_stmt* s) { version = sqlite3_column_int(s, 0); }, &error) !=
            SQLITE_OK)
            return;
        const std::string sql = fmt::format("PRAGMA user_version = {}", version);
        Run(db, sql.c_str(), [](sqlite3_stmt*) {}, &error);
    }

    void HoldSnapshot(sqlite3* guard) {
        ReleaseSnapshot(guard);
        std::string error;
        if (Run(guard, "BEGIN", [](sqlite3_stmt*) {}, &error) != SQLITE_OK) return;
        // A transaction takes its snapshot at its first read.
        holding_ = Run(guard, "SELECT 1 FROM prefs LIMIT 1", [](sqlite3_stmt*) {}, &error) == SQLITE_OK;
        if (!holding_) Run(guard, "ROLLBACK", [](sqlite3_stmt*) {}, &error);
    }

    void ReleaseSnapshot(sqlite3* guard) {
        if (!holding_) return;
        std::string error;
        Run(guard, "ROLLBACK", [](sqlite3_stmt*) {}, &error);
        holding_ = false;
    }

    void Loop(const std::filesystem::path& file) {
        Connection copier, guard;
        if (!copier.Open(file) || !guard.Open(file)) {
            working_.store(false, std::memory_order_release);
            return;  // the frame's connection still works; the log is then copied when it closes
        }
        std::string error;
        const auto nothing = [](sqlite3_stmt*) {};
        // Its one write needs no sync of its own beyond the log header's.
        Run(copier.db.get(), "PRAGMA synchronous=NORMAL", nothing, &error);
        // A connection learns that the file keeps a log only when it first reads it.
        Run(copier.db.get(), "PRAGMA journal_mode", nothing, &error);
        sqlite3_busy_timeout(copier.db.get(), kBusyMs);
        sqlite3_busy_timeout(guard.db.get(), kBusyMs);
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait_for(lock, kCopyEvery, [this] { return stop_ || nudged_.load(); });
            if (stop_) break;
            nudged_.store(false);
            // Nothing new: an idle game costs nothing here. A log held by a reader is tried again
            // until it is let go, since the game's writes wait for that.
            if (!committed_.exchange(false) && !held_.load(std::memory_order_acquire)) continue;
            lock.unlock();
            // The new snapshot is taken while the log holds frames not yet copied, so the guard
            // keeps its hold even once the copy below has caught up.
            HoldSnapshot(guard.db.get());
            int frames = 0, copied = 0;
            const int rc =
                sqlite3_wal_checkpoint_v2(copier.db.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &frames, &copied);
            if (rc == SQLITE_OK && frames >= kStartOverFrames) {
                const std::lock_guard<std::mutex> writing(writeLock_);
                ReleaseSnapshot(guard.db.get());
                // Another program's reader (an open sqlite3 shell) keeps the log from being started
                // over for as long as it holds its snapshot.
                held_.store((StartOver(copier.db.get()) & 0xff) == SQLITE_BUSY, std::memory_order_release);
                attempts_.fetch_add(1, std::memory_order_release);
            }
            lock.lock();
        }
        lock.unlock();
        ReleaseSnapshot(guard.db.get());
    }

    static constexpr std::chrono::milliseconds kCopyEvery{1000};
    static constexpr int kBusyMs = 200;
    std::mutex& writeLock_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    bool holding_ = false;  // the guard holds a snapshot (this thread only)
    std::atomic<bool> committed_{false};
    std::atomic<bool> nudged_{false};
    std::atomic<std::uint64_t> attempts_{0};
    std::atomic<bool> working_{true};
    std::atomic<bool> held_{false};
    std::thread thread_;  // last: starts once everything above exists
};

// Writes what the frames flushed, one transaction at a time. Keys flushed while a transaction
// is on its way go with the next one, so under fast frames (a headless game) many frames share a
// transaction, and a slow disk delays the save without ever holding up a frame.
//
// Waking a sleeping thread costs the waker a system call and, on a virtual machine, more than the
// rest of the frame's flush together. So while the game keeps changing keys this thread looks
// for them on a short timer of its own, and a frame only raises a flag; after a while with
// nothing to write it sleeps until a frame wakes it.
class PrefsStore::Writer {
public:
    explicit Writer(PrefsStore& store) : store_(store), thread_([this] { Loop(); }) {}
    ~Writer() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // Called on the frame's thread.
    void Wake() {
        wanted_.store(true);
        // Paired with Loop: it marks itself asleep before it looks at the flag a last time, and
        // this looks at that mark after raising the flag, so one of the two always sees the other.
        if (asleep_.load()) {
            { std::lock_guard<std::mutex> lock(mutex_); }
            wake_.notify_one();
        }
    }

private:
    void Loop() {
        std::unique_lock<std::mutex> lock(mutex_);
        int idleLooks = 0;
        for (;;) {
            if (idleLooks >= kLooksBeforeSleep) {
                asleep_.store(true);
                wake_.wait(lock, [this] { return stop_ || wanted_.load(); });
                asleep_.store(false);
                idleLooks = 0;
            } else {
                wake_.wait_for(lock, kLookEvery, [this] { return stop_; });
            }
            if (stop_) return;
            if (!wanted_.exchange(false)) {
                ++idleLooks;
                continue;
            }
            idleLooks = 0;
            lock.unlock();
            // A write that failed waits for a frame to flush again, so a stuck disk is tried no
            // faster than the looks come; one the log's start-over put off goes at the next look.
            if (store_.WritePass() == Pass::deferred) wanted_.store(true);
            lock.lock();
        }
    }

    // About twice a frame at sixty frames a second: a frame's keys are on the disk before the next.
    static constexpr std::chrono::milliseconds kLookEvery{8};
    // Half a second with nothing to write.
    static constexpr int kLooksBeforeSleep = 60;
    PrefsStore& store_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::atomic<bool> wanted_{false};
    std::atomic<bool> asleep_{false};
    std::thread thread_;  // last: starts once everything above exists
};

PrefsStore::PrefsStore(const std::filesystem::path& dir, Reporter reporter)
    : file_(dir / "prefs.sqlite"), reporter_(std::move(reporter)), owner_(std::this_thread::get_id()) {
    Open();
    writer_ = std::make_unique<Writer>(*this);
}

PrefsStore::~PrefsStore() {
    // The writing thread ends first (a transaction on its way is finished), then the store's
    // other thread, so the last flush below never finds the write lock taken.
    writer_.reset();
    checkpointer_.reset();
    try {
        // A save that vanished with nothing dirty must still be written anew before the game ends.
        if (DirtyCount() > 0 || !db_ || HasVanished()) {
            if (db_) sqlite3_busy_timeout(db_.get(), kCloseBusyMs);
            if (WritePass() != Pass::written) {
                Report(fmt::format("Closing the save {} with {} change(s) that could not be written: {}",
                                   file_.string(), DirtyCount(), lastFailure_));
            }
        }
        DeliverReports();
    } catch (...) {
        // A destructor cannot pass on a failing reporter; the close below must still happen.
    }
    Close();
}

void PrefsStore::RefuseOddFiles() const {
    std::vector<std::string> paths{file_.string()};
    for (const char* suffix : kSideSuffixes) paths.push_back(file_.string() + suffix);
    for (const std::string& p : paths) {
        if (const char* kind = OddFileKind(p)) {
            throw std::runtime_error(
                fmt::format("The save {} is not a regular file ({} is {}); the game does not open it. Move it away, "
                            "or start with --data-dir pointing at another folder.",
                            file_.string(), p, kind));
        }
    }
}

void PrefsStore::Open() {
    RefuseOddFiles();
    KeepStrangerLogAside();
    try {
        std::string damage = TryOpen(values_, &skipped_);
        if (!damage.empty()) {
            MoveDamagedAside(damage);
            damage = TryOpen(values_, &skipped_);
            if (!damage.empty()) {
                throw std::runtime_error(fmt::format("A new save {} could not be started: {}", file_.string(), damage));
            }
        }
    } catch (const std::runtime_error& e) {
        std::string reason = UnwritableReason(e.what());
        // SQLite does not always keep why it could not open its log or index beside the file:
        // the folder tells.
        if (reason.empty() && std::string_view(e.what()).find("cannot be opened") != std::string_view::npos) {
            struct statvfs disk {};
            if (::statvfs(file_.parent_path().c_str(), &disk) == 0 && (disk.f_flag & ST_RDONLY) != 0)
                reason = "the disk is read-only";
            else if (::access(file_.parent_path().c_str(), W_OK) != 0)
                reason = "the save's folder is read-only";
        }
        if (reason.empty()) throw;
        StartInMemory(e.what(), reason);
        return;
    }
    StartWriting();
}

void PrefsStore::StartInMemory(const std::string& error, const std::string& reason) {
    Close();
    // What the file holds is read as it stands, with nothing written beside it (no log, no index).
    const std::string uri = "file:" + file_.string() + "?immutable=1";
    sqlite3* raw = nullptr;
    if (Exists(file_) && sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
        db_.reset(raw);
        try {
            if (!Load(values_, &skipped_).empty()) values_.clear();
        } catch (const std::runtime_error&) {
            values_.clear();
        }
    } else if (raw != nullptr) {
        sqlite3_close_v2(raw);
    }
    Close();
    inMemory_ = true;
    ++failedFlushes_;
    lastFailure_ = error;
    NoteFailure(reason);
    Report(fmt::format("The save {} cannot be written ({}); the game runs with its {} key(s) in memory and writes "
                       "them all as soon as it can",
                       file_.string(), error, values_.size()));
}

void PrefsStore::StartWriting() {
    Prepare();
    Checkpointer::StartOver(db_.get());
    logFrames_ = 0;
    dueAt_.reset();
    checkpointer_ = std::make_unique<Checkpointer>(file_, writeLock_);
    sqlite3_wal_hook(
        db_.get(),
        [](void* self, sqlite3*, const char*, int frames) {
            // Runs inside a flush, under the write lock: the store's thread cannot start the log
            // over between the commit and this count.
            auto& store = *static_cast<PrefsStore*>(self);
            store.logFrames_ = frames;
            if (const auto& keeper = store.checkpointer_) {
                if (frames < kStartOverFrames) {
                    store.dueAt_.reset();
                } else if (!store.dueAt_ || keeper->Attempts() != store.attemptsAtDue_) {
                    store.dueAt_ = frames;
                    store.attemptsAtDue_ = keeper->Attempts();
                }
                keeper->Committed(frames);
            }
            return SQLITE_OK;
        },
        this);
}

std::string PrefsStore::TryOpen(std::map<std::string, Value, std::less<>>& into,
                                std::map<std::string, SkippedRow, std::less<>>* skipped) {
    into.clear();  // nothing read from a file that then proved damaged may survive
    if (skipped) skipped->clear();
    // Before anything reads the file: opening a FIFO would wait for a writer for ever.
    RefuseOddFiles();
    if (!LooksLikeDatabase(file_)) {
        return "it does not start with a SQLite header";
    }
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db_.reset(raw);
    if (rc != SQLITE_OK) {
        const std::string message = raw != nullptr ? ErrorText(raw, rc) : sqlite3_errstr(rc);
        Close();
        throw std::runtime_error(fmt::format("Cannot open the save {}: {}", file_.string(), message));
    }
    sqlite3* db = db_.get();
    sqlite3_extended_result_codes(db, 1);
    // The store runs only its own statements: what a file's schema brings (a trigger, a view, a
    // function in an index) may not call functions with side effects or virtual tables.
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    // Until the file is known to be good nothing may be written into it, not even the
    // checkpoint SQLite does when the last connection closes.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db, kOpenBusyMs);

    // Reads only, in this order: is it a database, are its pages sound, is our table usable.
    const auto fail = [this](const std::string& what, int code, const std::string& error) -> std::string {
        Close();
        if (IsDamage(code)) {
            return error;
        }
        throw std::runtime_error(fmt::format("Cannot open the save {} ({}): {}", file_.string(), what, error));
    };
    std::string error;
    std::vector<std::string> problems;
    bool pagesSound = true;
    int code = Run(
        db, "PRAGMA quick_check",
        [&](sqlite3_stmt* s) {
            std::string problem = ColumnText(s, 0);
            pagesSound = pagesSound && IsRowProblem(problem);
            if (problems.size() < 3) problems.push_back(std::move(problem));
        },
        &error);
    if (code != SQLITE_OK) {
        return fail("checking it", code, error);
    }
    if (!pagesSound) {
        Close();
        std::string joined;
        for (const auto& p : problems) joined += (joined.empty() ? "" : "; ") + p;
        return "quick_check failed: " + joined;
    }
    // A row that breaks the table's checks (written with them switched off) is the load's to
    // skip and the game's to repair; the rows around it are sound and stay.

    std::string kind;
    code = Run(
        db, "SELECT type FROM sqlite_schema WHERE lower(name) = 'prefs'",
        [&](sqlite3_stmt* s) { kind = ColumnText(s, 0); }, &error);
    if (code != SQLITE_OK) {
        return fail("reading its schema", code, error);
    }
    if (!kind.empty() && kind != "table") {
        Close();
        return fmt::format("'prefs' is {} {}, not a table", kind == "index" ? "an" : "a", kind);
    }
    std::vector<std::string> extraColumns;
    if (kind == "table") {
        std::vector<std::string> columns;
        bool keyIsPrimary = false;
        int primaryColumns = 0;
        code = Run(
            db, "PRAGMA table_info(prefs)",
            [&](sqlite3_stmt* s) {
                std::string name = ColumnText(s, 1);
                for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                if (sqlite3_column_int(s, 5) != 0) {
                    ++primaryColumns;
                    keyIsPrimary = keyIsPrimary || name == "key";
                }
                columns.push_back(std::move(name));
            },
            &error);
        if (code != SQLITE_OK) {
            return fail("reading its schema", code, error);
        }
        const auto has = [&](std::string_view name) { return std::find(columns.begin(), columns.end(), name) != columns.end(); };
        if (!has("key") || !has("type") || !has("value") || !keyIsPrimary || primaryColumns != 1) {
            Close();
            std::string list;
            for (const auto& c : columns) list += (list.empty() ? "" : ", ") + c;
            return fmt::format("the prefs table has columns ({}) instead of (key, type, value) keyed by key", list);
        }
        for (const std::string& c : columns)
            if (c != "key" && c != "type" && c != "value") extraColumns.push_back(c);
        std::string damage = Load(into, skipped);
        if (!damage.empty()) {
            Close();
            return damage;
        }
    }
    std::vector<SchemaObject> foreign = ForeignObjects(error);
    if (!error.empty()) {
        return fail("reading its schema", SQLITE_ERROR, error);
    }
    // A column the game did not make leaves every row readable: it goes as the other foreign
    // objects do, with the table made again without it.
    const std::size_t foreignColumns = extraColumns.size();
    for (std::string& column : extraColumns) foreign.push_back({"column", std::move(column)});

    // The file is good: from here on it may be written.
    std::string mode;
    code = Run(
        db, "PRAGMA journal_mode=WAL", [&](sqlite3_stmt* s) { mode = ColumnText(s, 0); }, &error);
    if (code != SQLITE_OK) {
        return fail("switching it to WAL", code, error);
    }
    if (mode != "wal") {
        Report(fmt::format("The save {} could not use WAL (journal mode is '{}'); it still works, more slowly",
                           file_.string(), mode));
    }
    const auto nothing = [](sqlite3_stmt*) {};
    // Before the older table is made again: its rows go across by an INSERT, which a trigger sees.
    const bool copied = RemoveForeignObjects(foreign);
    if (kind == "table") {
        RemakeTable(copied && foreignColumns > 0);
    }
    code = Run(db, "PRAGMA synchronous=NORMAL", nothing, &error);
    // Checkpoints run on the store's own thread (see Checkpointer), not inside a flush.
    if (code == SQLITE_OK) code = Run(db, "PRAGMA wal_autocheckpoint=0", nothing, &error);
    // Only if an outside program kept the store's thread from starting the log over and this
    // connection did it instead: the file then shrinks back at once.
    if (code == SQLITE_OK) code = Run(db, kJournalSizeLimit, nothing, &error);
    if (code == SQLITE_OK) {
        code = Run(db, kCreateTable, nothing, &error);
    }
    if (code != SQLITE_OK) {
        return fail("creating its table", code, error);
    }
    code = Run(
        db, "PRAGMA user_version", [&](sqlite3_stmt* s) { identity_ = static_cast<std::uint32_t>(sqlite3_column_int(s, 0)); },
        &error);
    if (code != SQLITE_OK) {
        return fail("reading its number", code, error);
    }
    if (identity_ == 0) {
        // The save's own number, so that a log from another save is known for one (see StrangerLog).
        // A save another program holds locked now is numbered at a later start.
        std::random_device random;
        do identity_ = random(); while (identity_ == 0);
        const std::string sql = fmt::format("PRAGMA user_version = {}", static_cast<std::int32_t>(identity_));
        if (Run(db, sql.c_str(), nothing, &error) != SQLITE_OK) identity_ = 0;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    sqlite3_busy_timeout(db, kFlushBusyMs);
    return {};
}

void PrefsStore::RemakeTable(bool always) {
    sqlite3* db = db_.get();
    std::string sql, error;
    if (Run(
            db, "SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'",
            [&](sqlite3_stmt* s) { sql = ColumnText(s, 0); }, &error) != SQLITE_OK ||
        (sql != kOlderTable && !always)) {
        return;
    }
    // One transaction: the rows go across as they are (also those the load skipped, even one
    // whose type breaks today's check: the game repairs it by writing it), and a failure anywhere
    // leaves the table as it was.
    const auto nothing = [](sqlite3_stmt*) {};
    Run(db, "PRAGMA ignore_check_constraints = 1", nothing, &error);
    for (const char* step : {"BEGIN IMMEDIATE", "ALTER TABLE prefs RENAME TO prefs_older", kCreateTable,
                             "INSERT OR IGNORE INTO prefs(key, type, value) SELECT key, type, value FROM prefs_older",
                             "DROP TABLE prefs_older", "COMMIT"}) {
        if (Run(db, step, nothing, &error) != SQLITE_OK) {
            if (sqlite3_get_autocommit(db) == 0) {
                std::string ignored;
                Run(db, "ROLLBACK", nothing, &ignored);
            }
            Run(db, "PRAGMA ignore_check_constraints = 0", nothing, &error);
            Report(fmt::format("The save {} keeps its older table, which works but writes more slowly: it could not "
                               "be made again ({})",
                               file_.string(), error));
            return;
        }
    }
    Run(db, "PRAGMA ignore_check_constraints = 0", nothing, &error);
}

std::string PrefsStore::Load(std::map<std::string, Value, std::less<>>& into,
                             std::map<std::string, SkippedRow, std::less<>>* skippedRows) {
    std::map<std::string, Value, std::less<>> loaded;
    std::map<std::string, SkippedRow, std::less<>> rows;
    int skipped = 0;
    std::string error;
    const int code = Run(
        db_.get(), "SELECT key, type, value FROM prefs",
        [&](sqlite3_stmt* s) {
            std::string key = ColumnText(s, 0);
            const bool named = sqlite3_column_type(s, 0) != SQLITE_NULL;
            std::optional<Value> value;
            if (named) {
                value = ReadValue(ColumnText(s, 1), s, 2);
            }
            if (value) {
                loaded.insert_or_assign(std::move(key), std::move(*value));
                return;
            }
            if (++skipped <= kMaxSkipReports) {
                Report(named ? fmt::format("Skipped the saved key \"{}\" in {}: {}", key, file_.string(), SkipReason(s))
                             : fmt::format("Skipped a saved key with no name (NULL) in {}", file_.string()));
            }
            if (named) rows.insert_or_assign(key, Skip(key, s));
        },
        &error);
    if (code != SQLITE_OK) {
        if (IsDamage(code)) {
            return error;
        }
        throw std::runtime_error(fmt::format("Cannot read the save {}: {}", file_.string(), error));
    }
    if (skipped > kMaxSkipReports) {
        Report(fmt::format("Skipped {} more unreadable keys in {}", skipped - kMaxSkipReports, file_.string()));
    }
    into = std::move(loaded);
    if (skippedRows) *skippedRows = std::move(rows);
    return {};
}

std::string PrefsStore::FreeAsideName(std::string_view word) const {
    const std::string base = fmt::format("{}.{}-{}", file_.string(), word, TimeStamp());
    std::string aside = base;
    for (int n = 2;; ++n) {
        bool taken = Exists(aside);
        for (const char* suffix : kSideSuffixes) taken = taken || Exists(aside + suffix);
        if (!taken) return aside;
        aside = fmt::format("{}-{}", base, n);
    }
}

std::string PrefsStore::MoveAside(std::string_view word, const std::string& why) {
    const std::string aside = FreeAsideName(word);
    const auto move = [&](const std::string& from, const std::string& to) {
        std::error_code ec;
        fs::rename(from, to, ec);
        if (ec) {
            // Starting fresh beside such a file (or a stale log SQLite would replay into the
            // new save) would lose the player's data for good, so stop here.
            throw std::runtime_error(fmt::format("The save {} {} and {} could not be moved aside to {}: {}",
                                                 file_.string(), why, from, to, ec.message()));
        }
    };
    move(file_.string(), aside);
    for (const char* suffix : kSideSuffixes) {
        if (Exists(file_.string() + suffix)) {
            move(file_.string() + suffix, aside + suffix);
        }
    }
    return aside;
}

void PrefsStore::KeepStrangerLogAside() {
    const std::optional<std::string> why = StrangerLog(file_);
    if (!why) return;
    // The save goes aside as a copy with the log beside it, as they were found together; the
    // game goes on from the save's file alone, which holds everything the game had copied into it.
    const std::string aside = FreeAsideName("stranger");
    std::error_code ec;
    fs::copy_file(file_, aside, ec);
    const auto refuse = [&](const std::string& what) {
        // Opened with the log beside it, SQLite would replay it over the save.
        throw std::runtime_error(fmt::format("The save's log {}-wal belongs to another save ({}) and {}; the game does "
                                             "not open the save with it. Move the log away, or start with --data-dir "
                                             "pointing at another folder.",
                                             file_.string(), *why, what));
    };
    if (ec) refuse(fmt::format("the save could not be copied to {}: {}", aside, ec.message()));
    for (const char* suffix : {"-wal", "-shm"}) {
        if (!Exists(file_.string() + suffix)) continue;
        fs::rename(file_.string() + suffix, aside + suffix, ec);
        if (ec) refuse(fmt::format("it could not be moved to {}{}: {}", aside, suffix, ec.message()));
    }
    Report(fmt::format("The save's log {}-wal belonged to another save ({}); it was not applied. The save with that "
                       "log beside it is kept at {}, and the game goes on from the save's file",
                       file_.string(), *why, aside));
    strangerLogAside_ = aside;
}

void PrefsStore::MoveDamagedAside(const std::string& reason) {
    const std::string aside = MoveAside("damaged", fmt::format("is damaged ({})", reason));
    Report(fmt::format("The save {} was damaged ({}); it was moved aside to {} and a new empty save was started",
                       file_.string(), reason, aside));
}

std::vector<PrefsStore::SchemaObject> PrefsStore::ForeignObjects(std::string& error) const {
    std::vector<SchemaObject> foreign;
    Run(
        db_.get(), "SELECT type, name, sql IS NULL FROM sqlite_schema",
        [&](sqlite3_stmt* s) {
            SchemaObject object{ColumnText(s, 0), ColumnText(s, 1)};
            std::string lower = object.name;
            for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            const bool made = sqlite3_column_int(s, 2) != 0;  // an index SQLite makes for a key has no SQL
            const bool own =
                (object.type == "table" && (lower == "prefs" || lower == "sqlite_sequence" ||
                                            lower.starts_with("sqlite_stat"))) ||
                (object.type == "index" && made && lower.starts_with("sqlite_autoindex_"));
            if (!own) foreign.push_back(std::move(object));
        },
        &error);
    return foreign;
}

std::string PrefsStore::CopyTo(const std::string& copy) const {
    std::string failure;
    {
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(copy.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        const std::unique_ptr<sqlite3, DbCloser> target(raw);
        if (rc != SQLITE_OK) {
            failure = raw != nullptr ? ErrorText(raw, rc) : sqlite3_errstr(rc);
        } else if (sqlite3_backup* backup = sqlite3_backup_init(raw, "main", db_.get(), "main"); backup == nullptr) {
            failure = ErrorText(raw, sqlite3_errcode(raw));
        } else {
            const int stepped = sqlite3_backup_step(backup, -1);
            sqlite3_backup_finish(backup);
            if (stepped != SQLITE_DONE) failure = ErrorText(raw, stepped);
        }
    }
    if (!failure.empty()) {
        std::error_code ec;
        fs::remove(copy, ec);
        for (const char* suffix : kSideSuffixes) fs::remove(copy + suffix, ec);
    }
    return failure;
}

std::optional<fs::path> PrefsStore::KeepCopy(std::string_view word, std::string& why) const {
    const std::lock_guard<std::mutex> pass(passLock_);
    if (!db_) {
        why = "the save is not open";
        return std::nullopt;
    }
    const std::string copy = FreeAsideName(word);
    why = CopyTo(copy);
    if (!why.empty()) {
        Report(fmt::format("No copy of the save {} could be kept at {}: {}", file_.string(), copy, why));
        return std::nullopt;
    }
    return fs::path(copy);
}

// A trigger that empties the table on every insert wiped the save at every start; a view or an
// index may call what the game never asked for. Only the prefs table is the game's.
bool PrefsStore::RemoveForeignObjects(const std::vector<SchemaObject>& foreign) {
    if (foreign.empty()) return true;
    std::string list;
    for (const auto& o : foreign) list += fmt::format("{}{} \"{}\"", list.empty() ? "" : ", ", o.type, o.name);

    // Kept aside first, as it was: a copy, since the keys just loaded come from this file.
    const std::string copy = FreeAsideName("foreign");
    const std::string failure = CopyTo(copy);
    if (!failure.empty()) {
        // Without a copy nothing is removed; the triggers are kept from firing on the game's writes.
        sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
        Report(fmt::format("The save {} holds schema objects the game did not make ({}); they are left in place, "
                           "and kept from touching the save, because no copy of the file could be made at {}: {}",
                           file_.string(), list, copy, failure));
        return false;
    }

    // Dropped one by one, triggers and views before the tables they may name: one that cannot go
    // (a virtual table of an unknown module) leaves the others gone.
    std::string stuck;
    bool triggerStuck = false;
    for (const char* type : {"trigger", "view", "index", "table"}) {
        for (const auto& o : foreign) {
            if (o.type != type) continue;
            std::string error;
            const std::string drop = fmt::format("DROP {} IF EXISTS {}", type, QuotedName(o.name));
            if (Run(db_.get(), drop.c_str(), [](sqlite3_stmt*) {}, &error) != SQLITE_OK) {
                stuck += fmt::format("{}{} \"{}\" ({})", stuck.empty() ? "" : ", ", o.type, o.name, error);
                triggerStuck = triggerStuck || o.type == "trigger";
            }
        }
    }
    if (triggerStuck) sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    Report(fmt::format("The save {} held schema objects the game did not make ({}); a copy of the file as it was is "
                       "kept at {}, and {}",
                       file_.string(), list, copy,
                       stuck.empty() ? "they were removed" : "they were removed except " + stuck));
    return true;
}

PrefsStore::Stmt PrefsStore::PrepareOne(const char* sql) const {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    Stmt stmt(raw);
    if (rc != SQLITE_OK) {
        throw std::runtime_error(
            fmt::format("Cannot prepare the save {}: {}", file_.string(), ErrorText(db_.get(), rc)));
    }
    return stmt;
}

void PrefsStore::Prepare() {
    // IMMEDIATE takes the write lock up front, so a busy file fails before anything is written.
    begin_ = PrepareOne("BEGIN IMMEDIATE");
    commit_ = PrepareOne("COMMIT");
    rollback_ = PrepareOne("ROLLBACK");
    upsert_ = PrepareOne("INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)");
    erase_ = PrepareOne("DELETE FROM prefs WHERE key = ?1");
    wipe_ = PrepareOne("DELETE FROM prefs");
}

void PrefsStore::Close() {
    checkpointer_.reset();
    begin_.reset();
    commit_.reset();
    rollback_.reset();
    upsert_.reset();
    erase_.reset();
    wipe_.reset();
    db_.reset();
}

void PrefsStore::Report(const std::string& message) const {
    {
        const std::lock_guard<std::mutex> state(stateLock_);
        reports_.push_back(message);
    }
    if (std::this_thread::get_id() == owner_) DeliverReports();
}

void PrefsStore::DeliverReports() const {
    std::vector<std::string> due;
    {
        const std::lock_guard<std::mutex> state(stateLock_);
        due.swap(reports_);
    }
    for (const std::string& message : due) {
        if (reporter_) {
            reporter_(message);
        } else {
            std::fputs(("idlefront: " + message + "\n").c_str(), stderr);
        }
    }
}

std::int32_t PrefsStore::GetInt(std::string_view key, std::int32_t def) const {
    const Value* v = Find(key);
    const auto* i = v != nullptr ? std::get_if<std::int32_t>(v) : nullptr;
    return i != nullptr ? *i : def;
}

float PrefsStore::GetFloat(std::string_view key, float def) const {
    const Value* v = Find(key);
    const auto* f = v != nullptr ? std::get_if<float>(v) : nullptr;
    return f != nullptr ? *f : def;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view def) const {
    const Value* v = Find(key);
    const auto* s = v != nullptr ? std::get_if<std::string>(v) : nullptr;
    return s != nullptr ? *s : std::string(def);
}

bool PrefsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

const PrefsStore::Value* PrefsStore::Find(std::string_view key) const {
    const auto it = values_.find(key);
    return it != values_.end() ? &it->second : nullptr;
}

void PrefsStore::MarkDirty(std::string_view key) {
    if (dirty_.find(key) == dirty_.end()) {
        dirty_.emplace(key);
    }
}

void PrefsStore::Settle(std::string_view key) {
    if (skipped_.empty()) return;
    if (const auto it = skipped_.find(key); it != skipped_.end()) skipped_.erase(it);
}

void PrefsStore::SetValue(std::string_view key, Value value) {
    Settle(key);
    const auto it = values_.find(key);
    // The frame tick writes the same few keys every frame; a value that did not change is no
    // change, and a frame with no change commits nothing.
    if (it != values_.end() && it->second == value) {
        return;
    }
    const std::lock_guard<std::mutex> state(stateLock_);
    if (it != values_.end()) {
        it->second = std::move(value);
    } else {
        values_.emplace(std::string(key), std::move(value));
    }
    MarkDirty(key);
}

void PrefsStore::SetInt(std::string_view key, std::int32_t value) { SetValue(key, Value{value}); }

void PrefsStore::SetFloat(std::string_view key, float value) {
    if (std::isnan(value)) {
        Report(fmt::format("Refused to save NaN as \"{}\"; the key keeps its old value", key));
        return;
    }
    SetValue(key, Value{value});
}

void PrefsStore::SetString(std::string_view key, std::string_view value) { SetValue(key, Value{std::string(value)}); }

void PrefsStore::DeleteKey(std::string_view key) {
    Settle(key);
    const std::lock_guard<std::mutex> state(stateLock_);
    const auto it = values_.find(key);
    if (it != values_.end()) {
        values_.erase(it);
    }
    // Marked even when not in memory: the file may hold it as a row skipped on load.
    MarkDirty(key);
}

void PrefsStore::DeleteAll() {
    skipped_.clear();
    const std::lock_guard<std::mutex> state(stateLock_);
    values_.clear();
    dirty_.clear();  // the wipe covers every deletion
    wipePending_ = true;
}

std::size_t PrefsStore::DirtyCount() const {
    const std::lock_guard<std::mutex> state(stateLock_);
    return dirty_.size() + inFlight_ + (wipePending_ ? 1U : 0U);
}

PrefsStore::SaveHealth PrefsStore::Health() const {
    const std::lock_guard<std::mutex> state(stateLock_);
    return health_;
}

bool PrefsStore::FlushLater() {
    bool failing = false, due = false, toTell = false;
    {
        const std::lock_guard<std::mutex> state(stateLock_);
        failing = health_.failing;
        due = !dirty_.empty() || wipePending_;
        toTell = !reports_.empty();
    }
    if (toTell) DeliverReports();
    if (due) writer_->Wake();
    return !failing;
}

bool PrefsStore::Flush() {
    // Also what the store's thread has on its way: its failure leaves the keys dirty for this pass.
    const bool ok = DirtyCount() == 0 || WritePass() != Pass::failed;
    DeliverReports();
    return ok;
}

PrefsStore::Batch PrefsStore::TakeDirty() {
    Batch batch;
    const std::lock_guard<std::mutex> state(stateLock_);
    batch.wipe = wipePending_;
    batch.keys.reserve(dirty_.size());
    for (const std::string& key : dirty_) {
        const auto it = values_.find(key);
        batch.keys.emplace_back(key, it != values_.end() ? std::optional<Value>(it->second) : std::nullopt);
    }
    dirty_.clear();
    wipePending_ = false;
    inFlight_ = batch.keys.size() + (batch.wipe ? 1U : 0U);
    return batch;
}

void PrefsStore::GiveBack(const Batch& batch) {
    const std::lock_guard<std::mutex> state(stateLock_);
    inFlight_ = 0;
    // A DeleteAll since covers every key of the batch, and the wipe with it.
    if (batch.wipe) wipePending_ = true;
    for (const auto& entry : batch.keys) MarkDirty(entry.first);
}

bool PrefsStore::HasVanished() const {
    int moved = 0;
    return db_ && sqlite3_file_control(db_.get(), "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved != 0;
}

bool PrefsStore::WriteAnew(std::string& error) {
    // The connection writes a file that no path leads to any more: whatever it commits is lost at
    // the game's end. Memory holds the whole save, so a new file gets all of it.
    checkpointer_.reset();
    Close();
    try {
        std::error_code ec;
        fs::create_directories(file_.parent_path(), ec);
        if (ec) {
            error = fmt::format("Cannot make the save's folder {} again: {}", file_.parent_path().string(),
                                ec.message());
            NoteFailure(ec == std::errc::no_space_on_device ? "the disk is full"
                        : ec == std::errc::read_only_file_system ? "the disk is read-only"
                        : ec == std::errc::permission_denied   ? "permission to write the save was denied"
                                                               : "the save's folder cannot be made again");
            return false;
        }
        // Before anything in the folder is touched: a folder made anew has a lock file no game
        // holds, and a second game may have started on it meanwhile.
        if (folderLock_) folderLock_->Retake();
        if (inMemory_) {
            // The file there is the one the game read at the start: it is opened again as it is.
        } else if (Exists(file_)) {
            // The log beside it may still be the game's own, of the file that was replaced: it
            // would make the copy read as the game's data. Memory holds all of that.
            if (const std::optional<LogOwner> log = ReadLogOwner(file_.string() + "-wal");
                log && log->identity == identity_ && identity_ != 0) {
                for (const char* suffix : {"-wal", "-shm"}) {
                    std::error_code ec;
                    fs::remove(file_.string() + suffix, ec);
                }
            }
            // Something else was put in its place: kept, under a name of its own.
            const std::string aside = MoveAside("replaced", "was replaced while the game ran");
            Report(fmt::format("The save {} was replaced by another file while the game ran; that file was moved "
                               "aside to {}",
                               file_.string(), aside));
        } else {
            // A log or index left beside a vanished file is that file's: SQLite would replay it into the new one.
            for (const char* suffix : kSideSuffixes) {
                std::error_code ec;
                fs::remove(file_.string() + suffix, ec);
            }
        }
        // Memory keeps the game's keys; the new file has none to read.
        std::map<std::string, Value, std::less<>> none;
        const std::string damage = TryOpen(none);
        if (!damage.empty()) {
            throw std::runtime_error(fmt::format("A new save {} could not be started: {}", file_.string(), damage));
        }
        StartWriting();
    } catch (const std::runtime_error& e) {
        Close();
        error = e.what();
        // The open's message carries the plain words of its SQLite error, when there are any.
        std::string reason = "the save could not be made again";
        for (const char* plain : {"the disk is full", "the disk is read-only",
                                  "permission to write the save was denied", "the save's folder is read-only",
                                  "the file is read-only", "another program is using the save"}) {
            if (error.find(plain) != std::string::npos) {
                reason = plain;
                break;
            }
        }
        NoteFailure(reason);
        return false;
    }
    {
        const std::lock_guard<std::mutex> state(stateLock_);
        dirty_.clear();
        for (const auto& [key, value] : values_) dirty_.insert(key);
        wipePending_ = false;  // the new file holds nothing to wipe
    }
    // A save that could not be written from the start is written now, which is no vanishing.
    vanished_ = !inMemory_;
    inMemory_ = false;
    return true;
}

PrefsStore::Pass PrefsStore::WritePass() {
    const std::lock_guard<std::mutex> pass(passLock_);
    std::string error, reason;
    if ((!db_ || HasVanished()) && !WriteAnew(error)) {
        ++failedFlushes_;
        if (error != lastFailure_) {
            Report(fmt::format("Could not write the save {}: {}; {} change(s) kept, retrying at the next flush",
                               file_.string(), error, DirtyCount()));
            lastFailure_ = error;
        }
        return Pass::failed;
    }
    // The log has grown past what it may while the store's thread is due to start it over: the
    // changes go with a flush after the thread's try, as when that thread holds the write lock.
    if (dueAt_ && logFrames_ - *dueAt_ >= kMostFramesWhileDue && checkpointer_ && checkpointer_->Working() &&
        checkpointer_->Attempts() == attemptsAtDue_) {
        return Pass::deferred;
    }
    // A reader of another program holds the save, so the log cannot be started over: rather than
    // let it grow past its cap, the changes wait in memory and the player is told, until it lets go.
    if (logFrames_ >= kStartOverFrames + kMostFramesWhileDue && checkpointer_ && checkpointer_->Held()) {
        ++failedFlushes_;
        error = "another program is using the save: a reader holds it open, so its log cannot be started over";
        if (error != lastFailure_) {
            Report(fmt::format("Could not write the save {}: {}; {} change(s) kept, retrying at the next flush",
                               file_.string(), error, DirtyCount()));
            lastFailure_ = error;
        }
        NoteFailure("another program is using the save");
        return Pass::failed;
    }
    // Taken only while the store's thread starts the log over, which costs it one sync: rather
    // than wait for that, these changes stay dirty and go with a later flush.
    const std::unique_lock<std::mutex> writing(writeLock_, std::try_to_lock);
    if (!writing.owns_lock()) {
        return Pass::deferred;
    }
    const Batch batch = TakeDirty();
    // Nothing left to write, as when the other thread's pass took it all. A save just made again
    // has nothing to write either when it was emptied, but its empty commit is the rewrite the
    // player is told of.
    if (batch.keys.empty() && !batch.wipe && !vanished_) {
        const std::lock_guard<std::mutex> state(stateLock_);
        inFlight_ = 0;
        return Pass::written;
    }
    if (WriteDirty(batch, error, reason)) {
        if (failedFlushes_ > 0) {
            Report(
                fmt::format("The save {} is written again after {} failed attempt(s)", file_.string(), failedFlushes_));
        }
        failedFlushes_ = 0;
        lastFailure_.clear();
        if (vanished_) {
            const auto written = std::count_if(batch.keys.begin(), batch.keys.end(),
                                               [](const auto& entry) { return entry.second.has_value(); });
            Report(fmt::format("The save {} had vanished; it was written anew with {} keys", file_.string(), written));
        }
        NoteSuccess();
        // Only now is the pass done: whoever waits for the save to be written also finds its
        // health told (a save written anew, a failure over).
        const std::lock_guard<std::mutex> state(stateLock_);
        inFlight_ = 0;
        return Pass::written;
    }
    GiveBack(batch);
    ++failedFlushes_;
    if (error != lastFailure_) {
        Report(fmt::format("Could not write the save {}: {}; {} change(s) kept, retrying at the next flush",
                           file_.string(), error, DirtyCount()));
        lastFailure_ = error;
    }
    NoteFailure(reason);
    return Pass::failed;
}

void PrefsStore::NoteFailure(const std::string& reason) {
    const std::lock_guard<std::mutex> state(stateLock_);
    if (health_.failing && health_.reason == reason) return;
    health_.failing = true;
    health_.reason = reason;
    health_.rewritten = false;
    ++health_.changes;
}

void PrefsStore::NoteSuccess() {
    const std::lock_guard<std::mutex> state(stateLock_);
    if (!health_.failing && !vanished_) return;
    health_.failing = false;
    health_.reason.clear();
    health_.rewritten = vanished_;
    vanished_ = false;
    ++health_.changes;
}

bool PrefsStore::WriteDirty(const Batch& batch, std::string& error, std::string& reason) {
    sqlite3* db = db_.get();
    const auto check = [&](int rc, int good) {
        if (rc != good && error.empty()) {
            reason = PlainReason(rc, SystemError(db));
            error = ErrorText(db, rc, reason);
            if (reason.empty()) reason = sqlite3_errmsg(db);
        }
        return rc == good;
    };
    const auto step = [&](sqlite3_stmt* s) {
        const bool ok = check(sqlite3_step(s), SQLITE_DONE);
        sqlite3_reset(s);
        return ok;
    };

    bool ok = step(begin_.get());
    if (ok && batch.wipe) {
        ok = step(wipe_.get());
    }
    for (auto entry = batch.keys.begin(); ok && entry != batch.keys.end(); ++entry) {
        const std::string& key = entry->first;
        if (!entry->second) {
            if (!batch.wipe) {
                sqlite3_stmt* s = erase_.get();
                ok = check(sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8), SQLITE_OK) &&
                     step(s);
            }
            continue;
        }
        sqlite3_stmt* s = upsert_.get();
        const int bound = std::visit(
            Overloaded{
                [&](std::int32_t v) {
                    const int rc = sqlite3_bind_text(s, 2, "int", -1, SQLITE_STATIC);
                    return rc != SQLITE_OK ? rc : sqlite3_bind_int(s, 3, v);
                },
                [&](float v) {
                    const int rc = sqlite3_bind_text(s, 2, "float", -1, SQLITE_STATIC);
                    return rc != SQLITE_OK ? rc : sqlite3_bind_double(s, 3, static_cast<double>(v));
                },
                [&](const std::string& v) {
                    const int rc = sqlite3_bind_text(s, 2, "string", -1, SQLITE_STATIC);
                    return rc != SQLITE_OK ? rc
                                           : sqlite3_bind_text64(s, 3, v.data(), v.size(), SQLITE_STATIC, SQLITE_UTF8);
                },
            },
            *entry->second);
        ok = check(sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8), SQLITE_OK) &&
             check(bound, SQLITE_OK) && step(s);
    }
    if (ok) {
        ok = step(commit_.get());
    }
    if (!ok && sqlite3_get_autocommit(db) == 0) {
        sqlite3_step(rollback_.get());
        sqlite3_reset(rollback_.get());
    }
    return ok;
}

std::string PrefsStore::ToText(const Value& v) {
    return std::visit(Overloaded{
                          [](std::int32_t i) { return fmt::format("{}", i); },
                          [](float f) { return fmt::format("{}", f); },
                          [](const std::string& s) { return s; },
                      },
                      v);
}

std::filesystem::path ResolveDataDir(const std::optional<std::filesystem::path>& overrideDir) {
    fs::path dir;
    if (overrideDir) {
        if (overrideDir->empty()) {
            throw std::runtime_error("--data-dir was given an empty folder name");
        }
        dir = *overrideDir;
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && fs::path(xdg).is_absolute()) {
        dir = fs::path(xdg) / "idlefront";
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        dir = fs::path(home) / ".local" / "share" / "idlefront";
    } else {
        throw std::runtime_error(
            "Cannot tell where to keep the save: neither XDG_DATA_HOME nor HOME is set; start with --data-dir DIR");
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    std::error_code isDirEc;
    if (ec || !fs::is_directory(dir, isDirEc)) {
        throw std::runtime_error(fmt::format("Cannot create the save folder {}: {}", dir.string(),
                                             ec ? ec.message() : "a file of that name is in the way"));
    }
    return dir;
}

namespace {

// Opens DIR/idlefront.lock and takes it; the descriptor, or an error for the player. In a folder
// the game may not write, a lock file already there is taken as it is, and without one there is
// nothing to take (-1): nothing can be written there by this game or another.
int TakeLock(const fs::path& dir, bool mayLackOne) {
    const fs::path file = dir / "idlefront.lock";
    // Never through a link: O_CREAT would make whatever file it points at.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0 && mayLackOne && (errno == EACCES || errno == EROFS || errno == EPERM || errno == ENOSPC)) {
        fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0 && errno == ENOENT) return -1;
    }
    if (fd < 0) {
        const int err = errno;
        if (err == ELOOP) {
            throw std::runtime_error(fmt::format("The lock file {} is a symbolic link; the game does not follow it. "
                                                 "Remove the link, or start with --data-dir pointing at another folder.",
                                                 file.string()));
        }
        // In the player's words where there are any, so that the save's health names the same
        // reason as the save's own failure would.
        const char* plain = err == EROFS                     ? "the disk is read-only: "
                            : err == ENOSPC || err == EDQUOT ? "the disk is full: "
                            : err == EACCES || err == EPERM  ? "permission to write the save was denied: "
                                                             : "";
        throw std::runtime_error(fmt::format("Cannot open the lock file {}: {}{}", file.string(), plain,
                                             std::error_code(err, std::generic_category()).message()));
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) {
            throw std::runtime_error(
                fmt::format("Another Idle Front is already running on the save in {} (it holds {}): another program is "
                            "using the save. Close it first, or start this one with --data-dir pointing at another folder.",
                            dir.string(), file.string()));
        }
        throw std::runtime_error(
            fmt::format("Cannot lock {}: {}", file.string(), std::error_code(err, std::generic_category()).message()));
    }
    return fd;
}

// Whether `fd` is the file at `path` (not one deleted, or replaced, since it was opened).
bool IsFileAt(int fd, const fs::path& path) {
    struct stat held {}, there {};
    return ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &there) == 0 && held.st_dev == there.st_dev &&
           held.st_ino == there.st_ino;
}

}  // namespace

DataDirLock::DataDirLock(const std::filesystem::path& dir) : dir_(dir), fd_(TakeLock(dir, true)) {}

void DataDirLock::Retake() {
    if (fd_ >= 0 && IsFileAt(fd_, dir_ / "idlefront.lock")) return;
    const int fd = TakeLock(dir_, false);
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
}

DataDirLock::~DataDirLock() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

}  // namespace idlefront
