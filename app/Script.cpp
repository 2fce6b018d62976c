/*
 * Reads timed input events from text and passes them to the interface. Loading parses the whole
 * file and sorts it by time; the runner then takes events from the front as their time comes, and
 * a front end hands each one to sendScript.
 */
#include "app/Script.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/InputFile.h"
#include "engine/core/JsonText.h"
#include "engine/ui/UiModule.h"

namespace app {

// Adds to the list, and stops at the first bad line with the earlier events left in it. "1.5 click
// Play" becomes a click on "Play" at 1.5 s.
bool parseScript(const std::string& text, const std::string& file, std::vector<ScriptEvent>& out, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        auto first = line.find_first_not_of(" \t\r");
        // '#' starts a comment only as the first visible character; after a name it counts as
        // extra text and is refused.
        if (first == std::string::npos || line[first] == '#') continue;
        std::istringstream fields(line);
        std::string time, action, name, extra;
        // A missing field leaves its string empty, which the checks below catch.
        fields >> time >> action >> name;
        std::getline(fields, extra);
        auto where = file + ":" + std::to_string(number) + ": ";
        ScriptEvent e;
        char* end = nullptr;
        e.time = std::strtod(time.c_str(), &end);
        if (time.empty() || !end || *end != '\0' || !std::isfinite(e.time) || e.time < 0) {
            error = where + "expected '<seconds> <down|up|click|key> <name>', the time is not a number";
            return false;
        }
        if (action == "down") e.action = ScriptEvent::Action::Down;
        else if (action == "up") e.action = ScriptEvent::Action::Up;
        else if (action == "click") e.action = ScriptEvent::Action::Click;
        else if (action == "key") e.action = ScriptEvent::Action::Key;
        else {
            error = where + "the action must be down, up, click or key, got '" + engine::json_text::excerpt(action) + "'";
            return false;
        }
        // '\r' counts as blank here, so files with Windows line ends pass.
        if (name.empty() || extra.find_first_not_of(" \t\r") != std::string::npos) {
            error = where + "expected one name after the action";
            return false;
        }
        e.name = name;
        out.push_back(e);
    }
    // The runner stops at the first event not yet due, so times must ascend. Stable, so that a
    // down and an up at the same time keep their file order.
    std::stable_sort(out.begin(), out.end(), [](const ScriptEvent& a, const ScriptEvent& b) { return a.time < b.time; });
    return true;
}

bool loadScript(const std::string& path, std::vector<ScriptEvent>& out, std::string& error) {
    std::string text, why;
    if (!engine::readInputFile(path, text, why, kMaxScriptBytes)) {
        error = path + ": cannot read the script file: " + why;
        return false;
    }
    return parseScript(text, path, out, error);
}

// False means the target was not found; the runner keeps the event and tries again next frame.
bool sendScript(engine::UiModule& ui, const ScriptEvent& e) {
    switch (e.action) {
        case ScriptEvent::Action::Down: return ui.pressByName(e.name);
        case ScriptEvent::Action::Up: return ui.releaseByName(e.name);
        case ScriptEvent::Action::Click: return ui.clickByName(e.name);
        case ScriptEvent::Action::Key:
            // Down and up go out in one call, and true follows because a key has no target to
            // find.
            for (auto type : {engine::InputEvent::Type::KeyDown, engine::InputEvent::Type::KeyUp}) {
                engine::InputEvent key;
                key.type = type;
                key.key = e.name;
                ui.feed(key);
            }
            return true;
    }
    return false;
}

}  // namespace app
