// The input-script parser on any text: it answers an error or events in time order, each at a
// finite time from 0 with one of the three actions and a name.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "app/Script.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<app::ScriptEvent> events;
    std::string error;
    if (!app::parseScript(std::string(fuzz::asText(data, size)), "fuzz.script", events, error)) {
        if (error.empty() || error.size() > 4096) std::abort();
        return 0;
    }
    for (size_t i = 0; i < events.size(); ++i) {
        const app::ScriptEvent& e = events[i];
        if (!std::isfinite(e.time) || e.time < 0 || e.name.empty()) std::abort();
        if (i > 0 && events[i - 1].time > e.time) std::abort();
    }
    return 0;
}
