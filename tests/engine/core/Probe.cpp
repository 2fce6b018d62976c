/*
 * Keeps the one call log the probes write to and registers the two test components, so tests can
 * reach their fields and operations by name.
 */
#include "Probe.h"

namespace engine::test {

std::vector<std::string>& CallLog::lines() {
    static std::vector<std::string> l;
    return l;
}

std::string CallLog::joined(const std::string& prefix) {
    std::string out;
    for (auto& l : lines()) {
        // With an empty prefix this compares zero characters, which counts as equal, so every line
        // is kept.
        if (l.compare(0, prefix.size(), prefix) != 0) continue;
        if (!out.empty()) out += ' ';
        out += l;
    }
    return out;
}

MOTOFLIP_TEST_COMPONENT(CoreTestProbe, FIELD(label));
MOTOFLIP_TEST_COMPONENT(CoreTestFields, FIELD(count), FIELD(speed), FIELD(on), FIELD(text), FIELD(offset), FIELD(spot),
                   FIELD(tint), FIELD_ENUM(mode, "Idle", "Run", "Jump"), FIELD(other), FIELD(probe), FIELD(prefab),
                   FIELD(onHit), FIELD(points), FIELD(targets), PROPERTY(mass, float, mass, setMass), OPERATION(ping),
                   OPERATION(setCount), OPERATION(addSpeed), OPERATION(rename), OPERATION(boom));

}  // namespace engine::test
