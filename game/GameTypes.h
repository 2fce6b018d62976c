#pragma once
// The game's component types, registered from one list.
namespace engine {
class Registry;
}

namespace game {
// Registers the engine's types and then every game component type; a second call does nothing.
void registerGameTypes(engine::Registry& registry);
void registerGameTypes();  // with Registry::instance()
}  // namespace game
