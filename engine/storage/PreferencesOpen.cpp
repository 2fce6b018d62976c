// Opening the preferences database: locking the folder, checking the file, and moving a
// corrupt file aside so that the game starts from defaults instead of failing.
#include <sqlite3.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Preferences.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
    // fvalue has no declared type on purpose: REAL affinity would store integral values
    // as integers on disk and lose the sign of -0.0.
    "ivalue INTEGER, fvalue, svalue TEXT) WITHOUT ROWID";
constexpr const char* kSelect = "SELECT type, ivalue, fvalue, svalue FROM prefs WHERE key = ?1";
constexpr const char* kExists = "SELECT 1 FROM prefs WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT OR REPLACE INTO prefs(key, type, ivalue, fvalue, svalue) VALUES(?1, ?2, ?3, ?4, ?5)";

// Files SQLite keeps beside the database; they belong to it and move with it.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

enum class Verdict { Ok, Corrupt, Failed };

struct Connection {
    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* exists = nullptr;
    sqlite3_stmt* upsert = nullptr;

    void close() {
        for (sqlite3_stmt* s : {select, exists, upsert}) sqlite3_finalize(s);
        select = exists = upsert = nullptr;
        sqlite3_close_v2(db);
        db = nullptr;
    }
};

Verdict verdictFor(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ? Verdict::Corrupt
                                                                 : Verdict::Failed;
}

std::string describe(sqlite3* db, int rc) {
    const std::string message = sqlite3_errmsg(db), code = sqlite3_errstr(rc);
    return message == code ? message : concat(message, " (", code, ")");
}

// Runs a statement that returns at most one interesting text in its first row.
Verdict runPragma(sqlite3* db, const char* sql, std::string& firstRow, std::string& reason) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            firstRow = text ? reinterpret_cast<const char*>(text) : "";
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {}
        }
    }
    if (rc != SQLITE_DONE && rc != SQLITE_OK) reason = concat(sql, ": ", describe(db, rc));
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE || rc == SQLITE_OK ? Verdict::Ok : verdictFor(rc);
}

Verdict prepare(Connection& c, const char* sql, sqlite3_stmt** out, std::string& reason) {
    const int rc = sqlite3_prepare_v3(c.db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr);
    if (rc == SQLITE_OK) return Verdict::Ok;
    reason = concat("unexpected table layout: ", describe(c.db, rc));
    // A readable database whose table does not match ours is as unusable as a damaged one.
    return (rc & 0xff) == SQLITE_ERROR ? Verdict::Corrupt : verdictFor(rc);
}

Verdict openChecked(const std::string& path, Connection& c, std::string& reason) {
    int rc = sqlite3_open_v2(path.c_str(), &c.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    if (rc != SQLITE_OK) {
        reason = c.db ? describe(c.db, rc) : std::string(sqlite3_errstr(rc));
        c.close();
        return Verdict::Failed;
    }
    sqlite3_extended_result_codes(c.db, 1);
    // Until the file has passed its check, closing must not fold a -wal into it: a corrupt
    // file is moved aside exactly as it was found.
    sqlite3_db_config(c.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(c.db, 200);
    if (sqlite3_db_readonly(c.db, "main") == 1) {
        reason = "the file is read-only";
        c.close();
        return Verdict::Failed;
    }

    // The folder lock already keeps other games out, so the connection may keep its file
    // locks for its whole life: reads then make no locking system calls and the WAL index
    // lives in memory, with no -shm file.
    std::string row;
    Verdict v = runPragma(c.db, "PRAGMA locking_mode=EXCLUSIVE", row, reason);
    if (v == Verdict::Ok) v = runPragma(c.db, "PRAGMA quick_check(1)", row, reason);
    if (v == Verdict::Ok && row != "ok") {
        std::replace(row.begin(), row.end(), '\n', ' ');
        reason = concat("quick_check: ", row);
        v = Verdict::Corrupt;
    }
    if (v == Verdict::Ok) v = runPragma(c.db, "PRAGMA journal_mode=WAL", row, reason);
    if (v == Verdict::Ok && row != "wal")
        log::error("prefs: ", path, ": journal mode is '", row, "', not wal; still durable");
    if (v == Verdict::Ok) v = runPragma(c.db, "PRAGMA synchronous=FULL", row, reason);
    if (v == Verdict::Ok) v = runPragma(c.db, kSchema, row, reason);
    if (v == Verdict::Ok) v = prepare(c, kSelect, &c.select, reason);
    if (v == Verdict::Ok) v = prepare(c, kExists, &c.exists, reason);
    if (v == Verdict::Ok) v = prepare(c, kUpsert, &c.upsert, reason);
    if (v != Verdict::Ok) {
        c.close();
        return v;
    }
    sqlite3_db_config(c.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return Verdict::Ok;
}

bool present(const std::string& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

// A name for the moved-aside file that collides with nothing already there (two
// corruptions in the same second must not overwrite the first one's evidence).
std::string asideName(const std::string& path) {
    const std::string stamp = concat(path, ".corrupt-", static_cast<long long>(std::time(nullptr)));
    for (int n = 1;; ++n) {
        std::string name = n == 1 ? stamp : concat(stamp, "-", n);
        bool taken = present(name);
        for (const char* suffix : kCompanions) taken = taken || present(name + suffix);
        if (!taken) return name;
    }
}

bool moveAside(const std::string& path, std::string& aside, std::string& reason) {
    aside = asideName(path);
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) {
        reason = concat("cannot move it aside as ", aside, ": ", ec.message());
        return false;
    }
    for (const char* suffix : kCompanions) {
        if (!present(path + suffix)) continue;
        fs::rename(path + suffix, aside + suffix, ec);
        // Without its database file SQLite discards a stray companion, so this is not fatal.
        if (ec) log::error("prefs: cannot move ", path, suffix, " aside: ", ec.message());
    }
    return true;
}

}  // namespace

std::unique_ptr<Preferences> Preferences::open(const std::string& dataDir, std::string* error) {
    auto fail = [error](std::string message) {
        log::error("prefs: ", message);
        if (error) *error = std::move(message);
        return std::unique_ptr<Preferences>();
    };
    if (dataDir.empty()) return fail("no data folder given");
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec || !fs::is_directory(dataDir, ec))
        return fail(concat("cannot create data folder ", dataDir, ": ",
                           ec ? ec.message() : std::string("not a folder")));

    std::string lockError;
    std::unique_ptr<DataFolderLock> lock = DataFolderLock::acquire(dataDir, &lockError);
    if (!lock) return fail(lockError);

    const std::string path = dataDir + "/" + kFileName;
    Connection c;
    std::string reason;
    Verdict v = openChecked(path, c, reason);
    if (v == Verdict::Corrupt) {
        std::string aside, moveError;
        if (!moveAside(path, aside, moveError))
            return fail(concat(path, " is corrupt (", reason, ") and ", moveError));
        log::error("prefs: ", path, " is corrupt (", reason, "); moved aside as ", aside,
                   "; starting from defaults");
        v = openChecked(path, c, reason);
    }
    if (v != Verdict::Ok) return fail(concat("cannot open ", path, ": ", reason));
    return std::unique_ptr<Preferences>(
        new Preferences(std::move(lock), path, c.db, c.select, c.exists, c.upsert));
}

std::unique_ptr<Preferences> Preferences::openInMemory(std::string* error) {
    constexpr const char* kPath = ":memory:";
    Connection c;
    std::string reason, row;
    Verdict v = Verdict::Failed;
    if (const int rc = sqlite3_open_v2(kPath, &c.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr); rc == SQLITE_OK) {
        v = runPragma(c.db, kSchema, row, reason);
        if (v == Verdict::Ok) v = prepare(c, kSelect, &c.select, reason);
        if (v == Verdict::Ok) v = prepare(c, kExists, &c.exists, reason);
        if (v == Verdict::Ok) v = prepare(c, kUpsert, &c.upsert, reason);
    } else {
        reason = sqlite3_errstr(rc);
    }
    if (v != Verdict::Ok) {
        c.close();
        const std::string message = concat("cannot open a store in memory: ", reason);
        log::error("prefs: ", message);
        if (error) *error = message;
        return nullptr;
    }
    return std::unique_ptr<Preferences>(new Preferences(nullptr, kPath, c.db, c.select, c.exists, c.upsert));
}

}  // namespace engine
