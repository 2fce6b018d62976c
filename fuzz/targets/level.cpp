// The content loader on one level, prefab or scene file, and the world it builds run for a few
// frames: whatever the file holds, nothing crashes, no Box2D assertion fires, and no sanitizer
// speaks. The physics settings reader gets the same text.
#include <optional>

#include "FuzzSupport.h"
#include "engine/core/Content.h"
#include "engine/core/JsonText.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSettings.h"

MOTOFLIP_FUZZ_JSON_MUTATOR

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(fuzz::asText(data, size));
    fuzz::store(false);
    std::optional<nlohmann::json> doc = engine::json_text::parse(text);
    if (doc) {
        engine::PhysicsSettings settings;
        engine::readPhysicsSettings(*doc, "fuzz/physics.json", settings);
    }
    engine::World world;
    const bool scene = doc && doc->is_object() && doc->contains("objects") &&
                       !((*doc)["objects"].is_array() && (*doc)["objects"].size() == 1);
    if (scene)
        world.content().loadSceneJson(*doc, "fuzz/Scene.json");
    else
        world.content().instantiateText(text, "fuzz/Level.json", nullptr);
    // A bike dropped in, so that the level's shapes meet a body that moves.
    world.content().instantiate("Bike/Bike0", engine::Vec3(0, 3, 0), 0.0f, nullptr);
    for (int i = 0; i < 8; ++i) world.frame(1.0f / 60.0f);
    return 0;
}
