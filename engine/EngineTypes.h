#pragma once
// The engine's component types, registered from one list.
namespace engine {
class Registry;
// Registers every engine component type with the registry; a second call does nothing.
void registerEngineTypes(Registry& registry);
void registerEngineTypes();  // with Registry::instance()
}  // namespace engine
