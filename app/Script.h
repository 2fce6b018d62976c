#pragma once
// Timed input for headless runs: one event a line, "<seconds> <down|up|click|key> <name>"; a key
// event presses and lets go of a key by its name ("Return", "Left", "Pad:A").
#include <string>
#include <vector>

namespace engine {
class UiModule;
}

namespace app {

struct ScriptEvent {
    double time = 0;
    enum class Action { Down, Up, Click, Key } action = Action::Down;
    std::string name;
};

// Blank lines and lines starting with '#' are skipped. False with "FILE:LINE: reason" on a bad line.
bool parseScript(const std::string& text, const std::string& file, std::vector<ScriptEvent>& out, std::string& error);
// Only a regular file of at most kMaxScriptBytes.
constexpr std::size_t kMaxScriptBytes = 1u << 20;
bool loadScript(const std::string& path, std::vector<ScriptEvent>& out, std::string& error);

// Hands one event to the interface; false while its control cannot take it yet (not shown, not
// enabled), so the caller tries again next frame.
bool sendScript(engine::UiModule& ui, const ScriptEvent& e);

}  // namespace app
