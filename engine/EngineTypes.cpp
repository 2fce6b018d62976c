/*
 * Turns one list of type names into two expansions: a declaration of each bind function, then a
 * call of each with the given registry. A type added to the list therefore gets both, and fails to
 * link if its bind function is not defined.
 */
#include "engine/EngineTypes.h"

#include "engine/core/Registry.h"

// One line a type; each bind_<Type> sits next to its type's code (MOTOFLIP_COMPONENT).
#define ENGINE_TYPES(X)                                                                     \
    X(UiRect) X(UiImage) X(UiText) X(UiButton) X(UiSlider) X(UiMask) X(UiFilm) X(Canvas)   \
    X(UiView) X(UiFocusScope)                                                               \
    X(AudioSource)                                                                          \
    X(RigidBody) X(BoxCollider) X(CircleCollider) X(PolygonCollider) X(EdgeCollider)        \
    X(CapsuleCollider) X(HingeJoint) X(WheelJoint)                                          \
    X(Camera) X(FollowCamera) X(CameraNoise) X(ShapeRenderer) X(ShapeBatch) X(SpriteRenderer) \
    X(TextRenderer)                                                                         \
    X(SkeletonAnimation) X(Animator)

namespace engine {

#define DECLARE_BINDING(Type) void bind_##Type(Registry&);
ENGINE_TYPES(DECLARE_BINDING)
#undef DECLARE_BINDING

void registerEngineTypes(Registry& registry) {
    // RigidBody stands for the whole list: once the registry finds it, all the bind calls are
    // skipped. It must stay in the list for this check to work.
    if (registry.find("RigidBody")) return;
#define CALL_BINDING(Type) bind_##Type(registry);
    ENGINE_TYPES(CALL_BINDING)
#undef CALL_BINDING
}

void registerEngineTypes() { registerEngineTypes(Registry::instance()); }

}  // namespace engine
