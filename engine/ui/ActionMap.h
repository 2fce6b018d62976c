#pragma once
// Which keys and gamepad inputs press which named action. A data table: the program's defaults
// (setDefaults), replaceable from JSON {"jump": ["Up", "W"], ...}.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class ActionMap {
public:
    struct Entry {
        std::string action;
        std::vector<std::string> keys;
    };

    ActionMap() { resetToDefaults(); }

    // The table every ActionMap starts from (empty unless the program sets one). Main thread,
    // before the first window or world.
    static void setDefaults(std::vector<Entry> defaults);
    void resetToDefaults();
    void clear() { entries_.clear(); }
    // Replaces the keys of an action (a new action goes last in the table).
    void set(std::string_view action, std::vector<std::string> keys);
    void addKey(std::string_view action, std::string key);
    // Replaces the table (a JSON object keeps its keys in alphabetical order, which then is the
    // table order). False (with the reason in the log, naming `source`) when the JSON is not
    // an object of arrays of key names; the table is then left as it was.
    bool loadJson(const nlohmann::json& table, std::string_view source);

    bool has(std::string_view action) const;
    // The actions this key presses, in table order. A key shared by two actions presses the first
    // one that has a live control at that moment (Pad:A confirms on a panel and drives otherwise).
    std::vector<std::string> actionsFor(std::string_view key) const;
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

}  // namespace engine
