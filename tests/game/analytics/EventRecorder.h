/*
 * Records analytics calls so that tests can compare them as text, count them or look one up by
 * name. The client is handed over to the code under test, while the log it writes to stays with
 * the test.
 */
#pragma once
// An analytics client that keeps every event it is handed, with the thread it came on.
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "engine/services/AnalyticsClient.h"

namespace game::test {

struct RecordedEvent {
    std::string name;
    std::vector<engine::AnalyticsParameter> parameters;
    std::thread::id thread;
    // "name(p1=text,p2=#1.5)": numbers marked with #.
    std::string text() const {
        std::ostringstream out;
        out << name << '(';
        for (size_t i = 0; i < parameters.size(); ++i) {
            if (i) out << ',';
            out << parameters[i].name << '=';
            // Text is tried first; the other branch expects a double, and std::get throws if the
            // variant holds anything else. Numbers print with the stream's default six digits, so
            // an exact check must read the value itself.
            if (const auto* t = std::get_if<std::string>(&parameters[i].value))
                out << *t;
            else
                out << '#' << std::get<double>(parameters[i].value);
        }
        out << ')';
        return out.str();
    }
};

struct EventLog {
    std::vector<RecordedEvent> events;
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : events) out.push_back(e.name);
        return out;
    }
    // Searches from the newest event back and returns null if there is none. The pointer leads
    // into events, so it is good only until the next event is added or the log is cleared.
    const RecordedEvent* last(const std::string& name) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->name == name) return &*it;
        return nullptr;
    }
    int count(const std::string& name) const {
        int n = 0;
        for (const auto& e : events) n += e.name == name;
        return n;
    }
};

class RecordingAnalyticsClient : public engine::AnalyticsClient {
public:
    explicit RecordingAnalyticsClient(EventLog& log) : log_(log) {}
    void logEvent(const std::string& name) override { log_.events.push_back({name, {}, std::this_thread::get_id()}); }
    void logEvent(const std::string& name, const std::vector<engine::AnalyticsParameter>& p) override {
        log_.events.push_back({name, p, std::this_thread::get_id()});
    }

private:
    // Held by reference, so the log must outlive the client.
    EventLog& log_;
};

}  // namespace game::test
