/*
 * Answers typed reads and writes of single keys through prepared SQLite statements that the object
 * keeps and reuses. A getter looks first in pending_, the writes that have not landed, and only
 * then steps select_, checking the stored kind and value before it trusts them. A setter packs its
 * argument into a Pending and hands it to store, which skips a write that changes nothing, tries a
 * direct upsert, or keeps the value for retryPending. Because the statements are shared, each use
 * is wrapped in a StatementUse that resets it afterwards.
 */
#include "engine/storage/Preferences.h"

#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"

namespace engine {
namespace {

// Result columns count from 0 and must follow the column order of select_: type, ivalue, fvalue,
// svalue.
constexpr int kColType = 0, kColInt = 1, kColFloat = 2, kColString = 3;
// Bound parameters count from 1, unlike columns. The key is parameter 1 in all three statements
// that bindKey serves.
constexpr int kParamKey = 1, kParamType = 2, kParamInt = 3, kParamFloat = 4, kParamString = 5;

// Leaves a shared prepared statement ready for its next use, whatever path the caller takes.
class StatementUse {
public:
    // Create it before binding: its destructor then covers early returns too, and runs only after
    // the return value has been computed from the current row.
    explicit StatementUse(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~StatementUse() {
        // A statement that has been stepped refuses new bindings until it is reset. The result
        // code repeats the last step's error, so it is ignored here.
        sqlite3_reset(stmt_);
        // Reset alone keeps the bindings. Clearing them drops pointers to the caller's text and
        // leaves the value columns that the next upsert does not bind as NULL.
        sqlite3_clear_bindings(stmt_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;
private:
    sqlite3_stmt* stmt_;
};

// An empty string_view may carry a null pointer, which SQLite would bind as NULL, not "".
int bindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    // SQLITE_STATIC means SQLite makes no copy, so the text must stay alive and unchanged until
    // StatementUse clears the binding.
    return sqlite3_bind_text64(stmt, index, text.data() ? text.data() : "", text.size(),
                               SQLITE_STATIC, SQLITE_UTF8);
}

// True for a double that a float converts to and from without change (infinities included).
bool isExactFloat(double v) {
    if (std::isnan(v)) return false;
    if (std::isinf(v)) return true;
    // The range test comes first because casting a double beyond float's range is undefined. 0.5
    // passes; the double 0.1 fails, since its nearest float widens to about 0.10000000149.
    return std::fabs(v) <= std::numeric_limits<float>::max() &&
           static_cast<double>(static_cast<float>(v)) == v;
}

const char* kindName(int type) {
    // The numbers are those of Entry::Kind. The default is reachable because the type comes from
    // the database and may be any integer.
    switch (type) {
        case 1: return "an int";
        case 2: return "a float";
        case 3: return "a string";
        default: return "an unknown kind";
    }
}

}  // namespace

Preferences::Preferences(std::unique_ptr<DataFolderLock> lock, std::string path, sqlite3* db,
                         sqlite3_stmt* select, sqlite3_stmt* exists, sqlite3_stmt* upsert)
    : lock_(std::move(lock)), path_(std::move(path)), db_(db), select_(select), exists_(exists),
      upsert_(upsert) {}

Preferences::~Preferences() {
    // The last attempt needs db_ and upsert_, so it must come before the statements are finalized.
    if (!retryPending()) {
        std::string keys;
        for (const Pending& p : pending_) keys += (keys.empty() ? "" : ", ") + p.key;
        log::error("prefs: ", path_, ": closing with ", pending_.size(), " writes that could not be saved (", keys,
                   "); they are lost");
    }
    // sqlite3_close refuses with SQLITE_BUSY while statements remain. selectAll_ may still be
    // null, which sqlite3_finalize accepts.
    for (sqlite3_stmt* s : {select_, exists_, upsert_, selectAll_}) sqlite3_finalize(s);
    // The last connection folds the -wal back into the file as it closes.
    if (const int rc = sqlite3_close(db_); rc != SQLITE_OK)
        log::error("prefs: closing ", path_, ": ", sqlite3_errstr(rc));
}

void Preferences::reportOnce(std::string_view key, std::string_view problem) const {
    // emplace reports false for a key already in the set, so later reads stay silent until a
    // successful write of the key removes it.
    if (!reported_.emplace(key).second) return;
    log::error("prefs: ", path_, ": key '", key, "' ", problem, "; answering the default");
}

void Preferences::reportFailure(std::string_view what, std::string_view key, int rc) const {
    // sqlite3_errmsg describes the connection's most recent call, so call this before anything
    // else touches db_, the statement's reset included.
    log::error("prefs: ", path_, ": ", what, " key '", key, "' failed: ", sqlite3_errmsg(db_),
               " (", sqlite3_errstr(rc), ")");
}

bool Preferences::bindKey(sqlite3_stmt* stmt, std::string_view key) const {
    const int rc = bindText(stmt, kParamKey, key);
    if (rc != SQLITE_OK) reportFailure("binding", key, rc);
    return rc == SQLITE_OK;
}

// Steps select_ for key; true when it stands on a row of the wanted kind.
bool Preferences::findValue(std::string_view key, Kind kind) const {
    // The caller must already hold a StatementUse on select_, and may read the columns only while
    // it lives.
    if (!bindKey(select_, key)) return false;
    const int rc = sqlite3_step(select_);
    // No such key is an ordinary answer, so nothing is logged.
    if (rc == SQLITE_DONE) return false;
    if (rc != SQLITE_ROW) {
        reportFailure("reading", key, rc);
        return false;
    }
    const int stored = sqlite3_column_int(select_, kColType);
    if (stored == static_cast<int>(kind)) return true;
    reportOnce(key, concat("holds ", kindName(stored), ", read as ",
                           kindName(static_cast<int>(kind))));
    return false;
}

const Preferences::Pending* Preferences::pendingFor(std::string_view key) const {
    for (const Pending& p : pending_)
        if (p.key == key) return &p;
    return nullptr;
}

int Preferences::getInt(std::string_view key, int def) const {
    // A kept write hides the stored row even when its kind differs: after a kept setString, getInt
    // answers def and not the old int on disk.
    if (const Pending* p = pendingFor(key)) return p->kind == Kind::Int ? p->intValue : def;
    StatementUse use(select_);
    if (!findValue(key, Kind::Int)) return def;
    // Read as 64 bits so that an oversized value is noticed: 2147483648 is refused here, while a
    // 32-bit read would wrap it to -2147483648.
    const sqlite3_int64 v = sqlite3_column_int64(select_, kColInt);
    if (sqlite3_column_type(select_, kColInt) != SQLITE_INTEGER ||
        v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
        reportOnce(key, "holds a damaged int");
        return def;
    }
    return static_cast<int>(v);
}

float Preferences::getFloat(std::string_view key, float def) const {
    if (const Pending* p = pendingFor(key)) return p->kind == Kind::Float ? p->floatValue : def;
    StatementUse use(select_);
    if (!findValue(key, Kind::Float)) return def;
    const double v = sqlite3_column_double(select_, kColFloat);
    // We only ever write values that came from a float, so anything else is damage.
    if (sqlite3_column_type(select_, kColFloat) != SQLITE_FLOAT || !isExactFloat(v)) {
        reportOnce(key, "holds a damaged float");
        return def;
    }
    return static_cast<float>(v);
}

std::string Preferences::getString(std::string_view key, std::string def) const {
    if (const Pending* p = pendingFor(key)) return p->kind == Kind::String ? p->stringValue : def;
    StatementUse use(select_);
    if (!findValue(key, Kind::String)) return def;
    const int type = sqlite3_column_type(select_, kColString);
    if (type != SQLITE_TEXT && type != SQLITE_BLOB) {
        reportOnce(key, "holds a damaged string");
        return def;
    }
    // SQLite returns a null pointer for a zero-length value, hence the check below. The explicit
    // size keeps embedded zero bytes.
    const void* bytes = sqlite3_column_blob(select_, kColString);
    const int size = sqlite3_column_bytes(select_, kColString);
    return bytes ? std::string(static_cast<const char*>(bytes), size) : std::string();
}

bool Preferences::hasKey(std::string_view key) const {
    // A key counts as present whatever its kind, even if its only value is still waiting in
    // memory.
    if (pendingFor(key)) return true;
    StatementUse use(exists_);
    if (!bindKey(exists_, key)) return false;
    const int rc = sqlite3_step(exists_);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) reportFailure("looking up", key, rc);
    return rc == SQLITE_ROW;
}

// Whether the key already holds exactly this: such a write would change nothing, so it is
// skipped (no transaction, no sync). Nothing is logged here; a damaged value is simply rewritten.
bool Preferences::holds(std::string_view key, Kind kind, long long i, double f, std::string_view text) const {
    StatementUse use(select_);
    // Any failure answers false, which merely leads to a real write, and that one reports its own
    // errors.
    if (bindText(select_, kParamKey, key) != SQLITE_OK || sqlite3_step(select_) != SQLITE_ROW) return false;
    if (sqlite3_column_int(select_, kColType) != static_cast<int>(kind)) return false;
    switch (kind) {
        case Kind::Int:
            return sqlite3_column_type(select_, kColInt) == SQLITE_INTEGER && sqlite3_column_int64(select_, kColInt) == i;
        case Kind::Float:
        {  // bit for bit: -0.0 is not 0.0
            if (sqlite3_column_type(select_, kColFloat) != SQLITE_FLOAT) return false;
            const double stored = sqlite3_column_double(select_, kColFloat);
            return std::memcmp(&stored, &f, sizeof f) == 0;
        }
        case Kind::String: {
            // getString also accepts a blob, but here only text matches, so storing the same bytes
            // again turns the row into text.
            if (sqlite3_column_type(select_, kColString) != SQLITE_TEXT) return false;
            const void* bytes = sqlite3_column_blob(select_, kColString);
            const int size = sqlite3_column_bytes(select_, kColString);
            return static_cast<size_t>(size) == text.size() && (size == 0 || std::memcmp(bytes, text.data(), text.size()) == 0);
        }
    }
    return false;
}

// Autocommit: the statement is its own transaction, synced before step returns.
bool Preferences::finishWrite(std::string_view key, int bindResult) {
    if (bindResult != SQLITE_OK) {
        reportFailure("binding the value of", key, bindResult);
        return false;
    }
    const int rc = sqlite3_step(upsert_);
    if (rc != SQLITE_DONE) {
        reportFailure("writing", key, rc);
        return false;
    }
    // The stored value is good again, so damage found under this key later deserves a new log
    // line.
    reported_.erase(std::string(key));
    return true;
}

bool Preferences::write(const Pending& value, bool report) {
    StatementUse use(upsert_);
    // The key and string are bound without a copy, so value must outlive this call.
    if (!bindKey(upsert_, value.key)) return false;
    sqlite3_bind_int(upsert_, kParamType, static_cast<int>(value.kind));
    int bound = SQLITE_OK;
    switch (value.kind) {
        case Kind::Int: bound = sqlite3_bind_int64(upsert_, kParamInt, value.intValue); break;
        case Kind::Float: bound = sqlite3_bind_double(upsert_, kParamFloat, value.floatValue); break;
        case Kind::String: bound = bindText(upsert_, kParamString, value.stringValue); break;
    }
    // With report false a failed step is left to retryPending, which logs once for the whole
    // batch.
    if (report) return finishWrite(value.key, bound);
    if (bound != SQLITE_OK || sqlite3_step(upsert_) != SQLITE_DONE) return false;
    reported_.erase(value.key);
    return true;
}

// The skip is allowed only when nothing is kept for the key. With 5 on disk and 7 kept, setting 5
// must not return early, or the 7 would land later and win.
bool Preferences::store(Pending value) {
    // The value already stored (and none kept for the key): nothing to write.
    if (!pendingFor(value.key) &&
        holds(value.key, value.kind, value.intValue, value.floatValue, value.stringValue))
        return true;
    // With other writes waiting, a direct write would land ahead of older ones, so it is tried
    // only when none are kept.
    if (pending_.empty() && write(value, true)) return true;
    // Kept, in place of an earlier kept value of the key, and tried with the others in order.
    std::erase_if(pending_, [&](const Pending& p) { return p.key == value.key; });
    // The move empties value, so it must follow the erase, which still compares against value.key.
    pending_.push_back(std::move(value));
    if (pending_.size() > 1 && retryPending()) return true;
    ++failedWrites_;
    if (pending_.size() == 1)
        log::error("prefs: ", path_, ": the write of key '", pending_.back().key,
                   "' is kept in memory and will be tried again");
    return false;
}

// All kept writes in one transaction: they land together, in their order, or not at all.
bool Preferences::retryPending() {
    if (pending_.empty()) return true;
    // IMMEDIATE takes the write lock at the start, so a busy database fails here and not halfway
    // through the batch.
    bool ok = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (size_t i = 0; ok && i < pending_.size(); ++i) ok = write(pending_[i], false);
    if (ok) ok = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) {
        // Some errors, such as a full disk, can make SQLite roll back by itself. Autocommit is
        // then on again and there is no transaction left to end.
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        if (!retryReported_)
            log::error("prefs: ", path_, ": ", pending_.size(), " kept writes still cannot be saved: ",
                       sqlite3_errmsg(db_));
        retryReported_ = true;
        return false;
    }
    log::info("prefs: ", path_, ": ", pending_.size(), " kept writes saved");
    // Emptied only after COMMIT succeeded; until then the kept values are the only copy and
    // continue to answer reads.
    pending_.clear();
    retryReported_ = false;
    return true;
}

bool Preferences::setInt(std::string_view key, int value) {
    Pending p;
    p.key = key;
    p.kind = Kind::Int;
    p.intValue = value;
    return store(std::move(p));
}

bool Preferences::setFloat(std::string_view key, float value) {
    // Refused before store, so NaN is neither kept nor counted as a failed write, and the key's
    // earlier value stays. Infinities pass.
    if (std::isnan(value)) {
        log::error("prefs: ", path_, ": refusing to store NaN under key '", key, "'");
        return false;
    }
    Pending p;
    p.key = key;
    p.kind = Kind::Float;
    p.floatValue = value;
    return store(std::move(p));
}

bool Preferences::setString(std::string_view key, std::string_view value) {
    Pending p;
    p.key = key;
    p.kind = Kind::String;
    // Copied into the Pending, so the caller's text need not outlive the call even if the write
    // has to be kept.
    p.stringValue = value;
    return store(std::move(p));
}

}  // namespace engine
