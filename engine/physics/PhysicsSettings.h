#pragma once
// World-wide physics settings: gravity, solver iterations and the layer collision matrix, read
// from assets/physics.json:
//   { "gravity": [0, -9.81], "velocityIterations": 8, "positionIterations": 3,
//     "layerNames": { "0": "Default", "8": "Ground" },
//     "ignore": [[8, 12], ["Bike", "Spent"], [12, "*"]] }
// Every pair of layers collides unless "ignore" lists it ("*" stands for every layer). The
// matrix is symmetric. A bad entry is reported in the log with the file and the key, and skipped.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace engine {

class LayerMatrix {
public:
    static constexpr int kLayers = 32;
    LayerMatrix() { masks_.fill(0xffffffffu); }

    bool collides(int a, int b) const { return valid(a) && valid(b) && (masks_[a] >> b & 1u) != 0; }
    void set(int a, int b, bool collide);
    // The layers that `layer` meets, as a bit mask (bit n = layer n).
    uint32_t mask(int layer) const { return valid(layer) ? masks_[layer] : 0u; }
    static bool valid(int layer) { return layer >= 0 && layer < kLayers; }

private:
    std::array<uint32_t, kLayers> masks_;
};

struct PhysicsSettings {
    Vec2 gravity{0, -9.81f};
    int velocityIterations = 8;
    int positionIterations = 3;
    std::array<std::string, LayerMatrix::kLayers> layerNames{};
    LayerMatrix matrix;

    // Layer number by name, or by its number written as text; -1 when unknown.
    int layerByName(std::string_view name) const;
};

// Reads `doc` over the defaults in `out`; entries that do not fit are logged (naming `file`) and
// skipped. False when `doc` is not an object at all.
bool readPhysicsSettings(const nlohmann::json& doc, const std::string& file, PhysicsSettings& out);

}  // namespace engine
