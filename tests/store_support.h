#pragma once
// What the save's tests share: the store's reports collected, and the save's file as another
// program sees it (a second SQLite connection, a writer holding the lock, its rows).

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prefs_store.h"

namespace idlefront::test {

// Runs `body` in a child process and returns its exit code (98 when it threw, 99 when it returned
// nothing); with `seconds`, an alarm ends a child that hangs (it then reads as killed, −1).
inline int InChild(const std::function<int()>& body, unsigned seconds = 0) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (seconds > 0) alarm(seconds);
        int code = 99;
        try {
            code = body();
        } catch (...) {
            code = 98;
        }
        _exit(code);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Collects what the store reports.
struct Reports {
    std::vector<std::string> lines;
    PrefsStore::Reporter Sink() {
        return [this](const std::string& line) { lines.push_back(line); };
    }
    std::size_t CountWith(std::string_view part) const {
        return static_cast<std::size_t>(std::count_if(
            lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; }));
    }
    std::string All() const {
        std::string all;
        for (const auto& l : lines) all += l + "\n";
        return all;
    }
};

inline testing::AssertionResult Contains(const std::string& text, std::string_view part) {
    if (text.find(part) != std::string::npos) return testing::AssertionSuccess();
    return testing::AssertionFailure() << '"' << text << "\" does not contain \"" << part << '"';
}

// A second, plain SQLite connection to the save: what another writer (or the disk) sees.
class RawDb {
public:
    explicit RawDb(const std::filesystem::path& file) {
        if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) throw std::runtime_error("cannot open " + file.string());
    }
    ~RawDb() { sqlite3_close_v2(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    void Exec(const std::string& sql) {
        char* err = nullptr;
        const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err);
        const std::string message = err != nullptr ? err : "";
        sqlite3_free(err);
        if (rc != SQLITE_OK) throw std::runtime_error(sql + ": " + message);
    }
    // Every row's first column, as text.
    std::vector<std::string> Column(const std::string& sql) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(sql + ": " + sqlite3_errmsg(db_));
        std::vector<std::string> out;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            out.emplace_back(t != nullptr ? t : "");
        }
        sqlite3_finalize(stmt);
        return out;
    }
    // The first column of the first row as text; nothing when there is no row.
    std::optional<std::string> Text(const std::string& sql) {
        const std::vector<std::string> column = Column(sql);
        if (column.empty()) return std::nullopt;
        return column.front();
    }

private:
    sqlite3* db_ = nullptr;
};

// Another program holds the save's write lock: no flush can get through while it does.
class SaveWriteLock {
public:
    explicit SaveWriteLock(const std::filesystem::path& file) {
        EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~SaveWriteLock() { Release(); }
    SaveWriteLock(const SaveWriteLock&) = delete;
    SaveWriteLock& operator=(const SaveWriteLock&) = delete;

    void Release() {
        if (!db_) return;
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
};

// A save file's rows as another program reads them, each value as text.
inline std::map<std::string, std::string> FileRows(const std::filesystem::path& file) {
    std::map<std::string, std::string> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, CAST(value AS TEXT) FROM prefs", -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW) {
                const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
                const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
                if (key) rows[key] = value ? value : "";
            }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return rows;
}

// Stands in for the default file system while it lives, passing everything on to it; a test
// derives from it to count or fail what SQLite asks of the disk.
class DiskShim {
public:
    explicit DiskShim(const char* name) : real_(sqlite3_vfs_find(nullptr)) {
        shim_.vfs = *real_;
        shim_.vfs.zName = name;
        shim_.vfs.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        shim_.vfs.xOpen = &Open;
        shim_.vfs.xGetLastError = &LastError;
        shim_.owner = this;
        sqlite3_vfs_register(&shim_.vfs, 1);
    }
    virtual ~DiskShim() { sqlite3_vfs_unregister(&shim_.vfs); }
    DiskShim(const DiskShim&) = delete;
    DiskShim& operator=(const DiskShim&) = delete;

protected:
    // What the shim does in place of the disk's own; each passes on by default.
    virtual int OnWrite(sqlite3_file* real, const void* b, int n, sqlite3_int64 at) {
        return real->pMethods->xWrite(real, b, n, at);
    }
    virtual int OnSync(sqlite3_file* real, int flags) { return real->pMethods->xSync(real, flags); }
    // The system error behind the last failure, as SQLite asks the file system for it.
    virtual int OnLastError(int n, char* text) { return real_->xGetLastError(real_, n, text); }

private:
    struct Shim {
        sqlite3_vfs vfs;  // first: SQLite hands this back to Open
        DiskShim* owner;
    };
    // The real file sits right behind ours in the block SQLite gives Open.
    struct File {
        sqlite3_file base;
        DiskShim* owner;
        sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };
    static sqlite3_file* R(sqlite3_file* f) { return reinterpret_cast<File*>(f)->Real(); }
    static DiskShim& Owner(sqlite3_file* f) { return *reinterpret_cast<File*>(f)->owner; }

    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        DiskShim* self = reinterpret_cast<Shim*>(vfs)->owner;
        auto* f = reinterpret_cast<File*>(file);
        f->owner = self;
        f->base.pMethods = nullptr;
        f->Real()->pMethods = nullptr;
        const int rc = self->real_->xOpen(self->real_, name, f->Real(), flags, outFlags);
        if (f->Real()->pMethods != nullptr) f->base.pMethods = &kMethods;
        return rc;
    }
    static int LastError(sqlite3_vfs* vfs, int n, char* text) {
        return reinterpret_cast<Shim*>(vfs)->owner->OnLastError(n, text);
    }
    // Member functions, not lambdas in the table below: a body there is read before the class is
    // complete, and the call would not reach the test's override.
    static int Write(sqlite3_file* f, const void* b, int n, sqlite3_int64 at) {
        return Owner(f).OnWrite(R(f), b, n, at);
    }
    static int Sync(sqlite3_file* f, int flags) { return Owner(f).OnSync(R(f), flags); }

    static constexpr sqlite3_io_methods kMethods = {
        3,
        [](sqlite3_file* f) { return R(f)->pMethods->xClose(R(f)); },
        [](sqlite3_file* f, void* b, int n, sqlite3_int64 at) { return R(f)->pMethods->xRead(R(f), b, n, at); },
        &Write,
        [](sqlite3_file* f, sqlite3_int64 size) { return R(f)->pMethods->xTruncate(R(f), size); },
        &Sync,
        [](sqlite3_file* f, sqlite3_int64* size) { return R(f)->pMethods->xFileSize(R(f), size); },
        [](sqlite3_file* f, int level) { return R(f)->pMethods->xLock(R(f), level); },
        [](sqlite3_file* f, int level) { return R(f)->pMethods->xUnlock(R(f), level); },
        [](sqlite3_file* f, int* out) { return R(f)->pMethods->xCheckReservedLock(R(f), out); },
        [](sqlite3_file* f, int op, void* arg) { return R(f)->pMethods->xFileControl(R(f), op, arg); },
        [](sqlite3_file* f) { return R(f)->pMethods->xSectorSize(R(f)); },
        [](sqlite3_file* f) { return R(f)->pMethods->xDeviceCharacteristics(R(f)); },
        [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
            return R(f)->pMethods->xShmMap(R(f), page, size, extend, out);
        },
        [](sqlite3_file* f, int at, int n, int how) { return R(f)->pMethods->xShmLock(R(f), at, n, how); },
        [](sqlite3_file* f) { R(f)->pMethods->xShmBarrier(R(f)); },
        [](sqlite3_file* f, int drop) { return R(f)->pMethods->xShmUnmap(R(f), drop); },
        [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) { return R(f)->pMethods->xFetch(R(f), at, n, out); },
        [](sqlite3_file* f, sqlite3_int64 at, void* p) { return R(f)->pMethods->xUnfetch(R(f), at, p); },
    };

    sqlite3_vfs* real_;
    Shim shim_{};
};

}  // namespace idlefront::test
