/*
 * Reads gravity, solver iterations, layer names and ignored layer pairs from a parsed JSON
 * document into settings that already hold usable values. An entry that does not fit is logged and
 * leaves its setting as it was, and reading goes on with the next. Names are taken before the
 * ignored pairs, because a pair may refer to a layer by its name. Each pair then clears bits in
 * the layer matrix, which is kept symmetric.
 */
#include "engine/physics/PhysicsSettings.h"

#include <cmath>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"

namespace engine {

// Both rows are written so that a lookup from either side agrees: set(1, 3, false) clears bit 3 of
// row 1 and bit 1 of row 3. A layer out of range changes nothing.
void LayerMatrix::set(int a, int b, bool collide) {
    if (!valid(a) || !valid(b)) return;
    if (collide) {
        masks_[a] |= 1u << b;
        masks_[b] |= 1u << a;
    } else {
        masks_[a] &= ~(1u << b);
        masks_[b] &= ~(1u << a);
    }
}

int PhysicsSettings::layerByName(std::string_view name) const {
    // Names go before numbers: if layer 3 is named "8", then "8" means layer 3. Of two layers with
    // the same name the lower one is found.
    for (int i = 0; i < LayerMatrix::kLayers; ++i)
        if (!layerNames[static_cast<size_t>(i)].empty() && layerNames[static_cast<size_t>(i)] == name) return i;
    int value = 0;
    // At most two digits, so the value cannot overflow: "31" gives 3 * 10 + 1 = 31, while "40" is
    // parsed but refused as no valid layer.
    if (name.empty() || name.size() > 2) return -1;
    for (char c : name) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return LayerMatrix::valid(value) ? value : -1;
}

namespace {

constexpr int kEveryLayer = -2;

// A layer given as a number or a name; kEveryLayer for "*"; -1 (logged) when it is neither.
int readLayer(const nlohmann::json& j, const PhysicsSettings& s, const std::string& file, const std::string& key) {
    if (j.is_number_integer()) {
        long long v = j.get<long long>();
        // The second test catches numbers that the cast to int would wrap: 4294967299 would
        // otherwise pass as layer 3.
        if (LayerMatrix::valid(static_cast<int>(v)) && v == static_cast<int>(v)) return static_cast<int>(v);
    } else if (j.is_string()) {
        const std::string& name = j.get_ref<const std::string&>();
        if (name == "*") return kEveryLayer;
        int layer = s.layerByName(name);
        if (layer >= 0) return layer;
    }
    log::error(file, ": ", key, ": expected a layer 0..31, a layer name or \"*\", got ", json_text::valueExcerpt(j));
    return -1;
}

bool readIterations(const nlohmann::json& doc, const char* key, const std::string& file, int& out) {
    auto it = doc.find(key);
    // A missing key is no error and leaves `out` alone. A value written as 8.0 is refused, since
    // it is not stored as an integer.
    if (it == doc.end()) return true;
    if (it->is_number_integer() && it->get<long long>() >= 1 && it->get<long long>() <= 100) {
        out = static_cast<int>(it->get<long long>());
        return true;
    }
    log::error(file, ": ", key, ": expected an integer 1..100, got ", json_text::valueExcerpt(*it), "; kept ", out);
    return false;
}

}  // namespace

bool readPhysicsSettings(const nlohmann::json& doc, const std::string& file, PhysicsSettings& out) {
    if (!doc.is_object()) {
        log::error(file, ": expected an object with gravity, layerNames and ignore; using the defaults");
        return false;
    }
    if (auto it = doc.find("gravity"); it != doc.end()) {
        bool ok = it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number() &&
                  std::isfinite((*it)[0].get<double>()) && std::isfinite((*it)[1].get<double>());
        if (ok)
            out.gravity = {(*it)[0].get<float>(), (*it)[1].get<float>()};
        else
            log::error(file, ": gravity: expected [x, y], got ", json_text::valueExcerpt(*it), "; kept the default");
    }
    readIterations(doc, "velocityIterations", file, out.velocityIterations);
    readIterations(doc, "positionIterations", file, out.positionIterations);

    if (auto it = doc.find("layerNames"); it != doc.end()) {
        if (!it->is_object()) {
            log::error(file, ": layerNames: expected an object {\"8\": \"Ground\"}");
        } else {
            for (auto& [key, value] : it->items()) {
                int layer = -1;
                // With one or two digits guaranteed, stoi cannot throw. Any other key leaves layer
                // at -1 and is reported below.
                if (key.size() <= 2 && !key.empty() && key.find_first_not_of("0123456789") == std::string::npos)
                    layer = std::stoi(key);
                if (!LayerMatrix::valid(layer) || !value.is_string() || value.get_ref<const std::string&>().empty()) {
                    log::error(file, ": layerNames.", key, ": expected a layer 0..31 with a non-empty name");
                    continue;
                }
                out.layerNames[static_cast<size_t>(layer)] = value.get<std::string>();
            }
        }
    }

    if (auto it = doc.find("ignore"); it != doc.end()) {
        if (!it->is_array()) {
            log::error(file, ": ignore: expected a list of layer pairs [[a, b], ...]");
        } else {
            for (size_t i = 0; i < it->size(); ++i) {
                const auto& pair = (*it)[i];
                std::string key = concat("ignore[", i, "]");
                if (!pair.is_array() || pair.size() != 2) {
                    log::error(file, ": ", key, ": expected a pair [a, b], got ", json_text::valueExcerpt(pair));
                    continue;
                }
                int a = readLayer(pair[0], out, file, key);
                int b = readLayer(pair[1], out, file, key);
                // Tested after both are read, so that a pair with two bad layers logs both.
                if (a == -1 || b == -1) continue;
                // Expands the wildcard on either side: ["*", 3] stops layer 3 from colliding with
                // every layer, itself included. Pairs only switch collisions off, so their order
                // does not matter.
                for (int x = 0; x < LayerMatrix::kLayers; ++x) {
                    if (a != kEveryLayer && a != x) continue;
                    for (int y = 0; y < LayerMatrix::kLayers; ++y)
                        if (b == kEveryLayer || b == y) out.matrix.set(x, y, false);
                }
            }
        }
    }
    // Also reached when single entries were refused; false is kept for a document that is no
    // object.
    return true;
}

}  // namespace engine
