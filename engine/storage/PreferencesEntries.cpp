// The whole store at once: every entry read out, or the store made to hold a given set.
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"

namespace engine {
namespace {

// The key order matters: entries() binary-searches this result to merge in waiting writes.
// SQLite's default text order compares bytes, as std::string's < does.
constexpr const char* kSelectAll = "SELECT key, type, ivalue, fvalue, svalue FROM prefs ORDER BY key";

// Leaves the kept statement ready for its next use whatever path the caller takes.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    ~Statement() {
        // Reset, not finalize: selectAll_ keeps the statement for the next call, and the reset
        // ends the read it held open.
        if (stmt) sqlite3_reset(stmt);
    }
};

bool exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// The length comes from SQLite, not from a terminator, so a zero byte inside a value survives. A
// null pointer, as for NULL or a zero-length blob, gives an empty string.
std::string columnText(sqlite3_stmt* stmt, int column) {
    const void* bytes = sqlite3_column_blob(stmt, column);
    const int size = sqlite3_column_bytes(stmt, column);
    return bytes ? std::string(static_cast<const char*>(bytes), static_cast<size_t>(size)) : std::string();
}

}  // namespace

std::vector<Preferences::Entry> Preferences::entries() const {
    std::vector<Entry> out;
    // Kept: a replay reads the whole store at the start of every attempt.
    if (!selectAll_ && sqlite3_prepare_v3(db_, kSelectAll, -1, SQLITE_PREPARE_PERSISTENT, &selectAll_, nullptr) != SQLITE_OK) {
        log::error("prefs: ", path_, ": reading every key failed: ", sqlite3_errmsg(db_));
        // Clearing the pointer makes the next call prepare again instead of stepping a dead
        // statement.
        sqlite3_finalize(selectAll_);
        selectAll_ = nullptr;
        return out;
    }
    Statement s{selectAll_};
    int rc;
    while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
        Entry e;
        e.key = columnText(s.stmt, 0);
        const int type = sqlite3_column_int(s.stmt, 1);
        bool usable = false;
        // The type tag and the column's storage class must agree; a row where they differ stays
        // unusable and is reported instead of being converted.
        if (type == static_cast<int>(Kind::Int) && sqlite3_column_type(s.stmt, 2) == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(s.stmt, 2);
            // A stored 3000000000 is outside a 32-bit int, so its row is reported and its narrowed
            // value never leaves this loop.
            usable = v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
            e.kind = Kind::Int;
            e.intValue = static_cast<int>(v);
        } else if (type == static_cast<int>(Kind::Float) && sqlite3_column_type(s.stmt, 3) == SQLITE_FLOAT) {
            const double v = sqlite3_column_double(s.stmt, 3);
            // The number must survive the trip through float: 0.5 does, a double 0.1 does not.
            // Infinities are let through by name.
            usable = !std::isnan(v) && (std::isinf(v) || static_cast<double>(static_cast<float>(v)) == v);
            e.kind = Kind::Float;
            e.floatValue = static_cast<float>(v);
        } else if (type == static_cast<int>(Kind::String)) {
            const int t = sqlite3_column_type(s.stmt, 4);
            usable = t == SQLITE_TEXT || t == SQLITE_BLOB;
            e.kind = Kind::String;
            e.stringValue = columnText(s.stmt, 4);
        }
        if (usable)
            out.push_back(std::move(e));
        else
            reportOnce(e.key, "holds a damaged value");
    }
    // A failed read still returns the rows gathered so far, with the waiting writes laid over
    // them.
    if (rc != SQLITE_DONE) log::error("prefs: ", path_, ": reading every key failed: ", sqlite3_errmsg(db_));
    // Writes still waiting to land are what the store answers for their keys.
    for (const Pending& p : pending_) {
        // Each insertion lands at its sorted place, so the next search still works: with a and c
        // read, a waiting b goes between them.
        auto at = std::lower_bound(out.begin(), out.end(), p.key, [](const Entry& e, const std::string& k) { return e.key < k; });
        if (at != out.end() && at->key == p.key) *at = p;
        else out.insert(at, p);
    }
    return out;
}

bool Preferences::replaceAll(const std::vector<Entry>& entries) {
    // IMMEDIATE takes the write lock now, before anything is deleted.
    if (!exec(db_, "BEGIN IMMEDIATE")) {
        log::error("prefs: ", path_, ": cannot begin replacing every key: ", sqlite3_errmsg(db_));
        return false;
    }
    bool ok = exec(db_, "DELETE FROM prefs");
    for (const Entry& e : entries) {
        if (!ok) break;
        const bool known = e.kind == Kind::Int || e.kind == Kind::Float || e.kind == Kind::String;
        // NaN is refused because SQLite would store it as NULL, which entries() rejects as
        // damaged. The first bad entry or failed write ends the loop and undoes the whole
        // replacement.
        ok = known && !(e.kind == Kind::Float && std::isnan(e.floatValue)) && write(e, true);
    }
    if (ok && exec(db_, "COMMIT")) {
        // Cleared only after the commit; on failure the waiting writes must go on answering for
        // their keys.
        pending_.clear();  // what was waiting is replaced with the rest
        return true;
    }
    // The message is read before ROLLBACK, which would overwrite the connection's last error.
    log::error("prefs: ", path_, ": replacing every key failed: ", sqlite3_errmsg(db_), "; nothing changed");
    exec(db_, "ROLLBACK");
    return false;
}

}  // namespace engine
