#pragma once
// The player's preferences: 32-bit ints, 32-bit floats and strings under text keys, kept in
// <dataDir>/prefs.sqlite. There is no cache: every read asks the database (through prepared
// statements) and every write is its own committed, synced transaction, so a write that
// returned true survives a crash or power cut. A write of the value already stored changes
// nothing and costs only the read. Main thread only.
//
// A write that fails (disk full, I/O error) is not lost: it is kept in memory, reads of its key
// answer it, and it is tried again, together with every other kept write and in their order, in
// one transaction at the next write and whenever retryPending() is called (the app does at each
// scene change and at quit), until it lands.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class DataFolderLock;

class Preferences {
public:
    static constexpr const char* kFileName = "prefs.sqlite";

    // Creates dataDir when needed and locks it against a second running game. A missing store
    // starts empty; a corrupt one is moved aside (prefs.sqlite.corrupt-<unix time>) with an
    // error in the log, and an empty one takes its place. nullptr (and *error, when given) if
    // the folder is locked by another game or the store cannot be opened at all.
    static std::unique_ptr<Preferences> open(const std::string& dataDir,
                                             std::string* error = nullptr);
    // A store that lives in memory only and is gone when closed (a sandbox: nothing reaches
    // the player's file). No folder, no lock.
    static std::unique_ptr<Preferences> openInMemory(std::string* error = nullptr);
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    // A key that is missing, or that holds a value of another kind, answers def.
    int getInt(std::string_view key, int def) const;
    float getFloat(std::string_view key, float def) const;
    std::string getString(std::string_view key, std::string def) const;
    bool hasKey(std::string_view key) const;

    // Replace the key's value (and kind). False, with an error in the log, when the write was
    // not committed (disk full, I/O error): the value is then kept in memory and retried (see
    // above). NaN is refused outright: the database cannot hold it.
    bool setInt(std::string_view key, int value);
    bool setFloat(std::string_view key, float value);
    bool setString(std::string_view key, std::string_view value);

    // Tries the kept writes again; true when none is left waiting.
    bool retryPending();
    // Writes kept in memory, waiting to land.
    std::size_t pendingWrites() const { return pending_.size(); }
    // Writes that did not land when they were made (each counted once), since the store opened.
    int failedWrites() const { return failedWrites_; }

    const std::string& filePath() const { return path_; }

    // One stored value with its key, as the store holds it.
    struct Entry {
        enum class Kind { Int = 1, Float = 2, String = 3 };
        std::string key;
        Kind kind = Kind::Int;
        int intValue = 0;
        float floatValue = 0;
        std::string stringValue;
        bool operator==(const Entry&) const = default;
    };
    // Every key, in key order. Rows that are damaged are left out (with one log line each).
    std::vector<Entry> entries() const;
    // In one transaction, the store then holds exactly these (every other key is removed).
    // False, with an error in the log, when it was not committed; nothing changed then.
    bool replaceAll(const std::vector<Entry>& entries);

private:
    using Kind = Entry::Kind;
    using Pending = Entry;  // a write kept in memory until it lands

    Preferences(std::unique_ptr<DataFolderLock> lock, std::string path, sqlite3* db,
                sqlite3_stmt* select, sqlite3_stmt* exists, sqlite3_stmt* upsert);
    bool findValue(std::string_view key, Kind kind) const;
    bool bindKey(sqlite3_stmt* stmt, std::string_view key) const;
    bool finishWrite(std::string_view key, int bindResult);
    bool write(const Pending& value, bool report);  // one upsert
    bool store(Pending value);                      // write, or keep and retry
    const Pending* pendingFor(std::string_view key) const;
    bool holds(std::string_view key, Kind kind, long long i, double f, std::string_view text) const;
    void reportOnce(std::string_view key, std::string_view problem) const;
    void reportFailure(std::string_view what, std::string_view key, int rc) const;

    std::unique_ptr<DataFolderLock> lock_;  // released after the database is closed
    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;  // type, ivalue, fvalue, svalue of one key
    sqlite3_stmt* exists_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    mutable sqlite3_stmt* selectAll_ = nullptr;  // entries(): prepared at its first use, then kept
    // Keys whose stored value was unusable, so that a per-frame read logs once, not each frame.
    mutable std::unordered_set<std::string> reported_;
    std::vector<Pending> pending_;  // in the order written, one per key
    int failedWrites_ = 0;
    bool retryReported_ = false;    // the current spell of failed retries is in the log
};

}  // namespace engine
