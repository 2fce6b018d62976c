/*
 * Keeps an ordered list of actions with their key names and answers which actions a key presses.
 * Each map starts as a copy of one table shared by the whole program, then is edited entry by
 * entry or replaced from JSON. Lookups scan the list from the front, so table order carries
 * through to the answer of actionsFor.
 */
#include "engine/ui/ActionMap.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Built on first use, so it is ready even when called during the start-up of other static objects.
std::vector<ActionMap::Entry>& defaults() {
    static std::vector<ActionMap::Entry> table;
    return table;
}

}  // namespace

// Maps that already exist keep their own entries until resetToDefaults is called on them.
void ActionMap::setDefaults(std::vector<Entry> table) { defaults() = std::move(table); }

void ActionMap::resetToDefaults() { entries_ = defaults(); }

// An empty key list keeps the action in the table: has() stays true, though no key finds it.
void ActionMap::set(std::string_view action, std::vector<std::string> keys) {
    for (Entry& e : entries_)
        if (e.action == action) { e.keys = std::move(keys); return; }
    entries_.push_back({std::string(action), std::move(keys)});
}

void ActionMap::addKey(std::string_view action, std::string key) {
    for (Entry& e : entries_)
        if (e.action == action) {
            // A key the action already has is dropped, so adding "W" twice leaves one "W" in its
            // first place.
            if (std::find(e.keys.begin(), e.keys.end(), key) == e.keys.end()) e.keys.push_back(std::move(key));
            return;
        }
    entries_.push_back({std::string(action), {std::move(key)}});
}

bool ActionMap::loadJson(const nlohmann::json& table, std::string_view source) {
    if (!table.is_object()) {
        log::error(source, ": the action table expects an object of action names to arrays of key names");
        return false;
    }
    // Filled apart from entries_, so a return halfway through leaves the current table whole.
    std::vector<Entry> loaded;
    for (auto it = table.begin(); it != table.end(); ++it) {
        if (!it.value().is_array()) {
            log::error(source, ": action '", it.key(), "' expects an array of key names");
            return false;
        }
        Entry e{it.key(), {}};
        for (const auto& key : it.value()) {
            // One bad name refuses the whole table: ["Up", ""] fails, while an empty array passes.
            if (!key.is_string() || key.get<std::string>().empty()) {
                log::error(source, ": action '", it.key(), "' expects key names as non-empty strings");
                return false;
            }
            e.keys.push_back(key.get<std::string>());
        }
        loaded.push_back(std::move(e));
    }
    entries_ = std::move(loaded);
    return true;
}

bool ActionMap::has(std::string_view action) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.action == action; });
}

std::vector<std::string> ActionMap::actionsFor(std::string_view key) const {
    std::vector<std::string> out;
    for (const Entry& e : entries_)
        if (std::find(e.keys.begin(), e.keys.end(), key) != e.keys.end()) out.push_back(e.action);
    return out;
}

}  // namespace engine
