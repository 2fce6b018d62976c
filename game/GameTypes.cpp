/*
 * Keeps the one list of the game's component types and enters them in a registry. The list is a
 * macro that takes another macro and applies it to each name; it is expanded twice, first to
 * declare the binding functions, then to call them. A new type therefore needs one entry here and
 * a bind_ function of the same name in namespace game. An entry without that function fails at
 * link time, while a binding without an entry is simply not called from here. Registering again on
 * the same registry leaves the game types as they are.
 */
#include "game/GameTypes.h"

#include "engine/EngineTypes.h"
#include "engine/core/Registry.h"

// One line a type; each bind_<Type> sits next to its type's code (MOTOFLIP_COMPONENT).
#define GAME_TYPES(X)                                                                       \
    /* bike */                                                                              \
    X(newBikeController) X(Shell) X(HeadOfBike)                                             \
    X(ChangeReturnRatio) X(ChangeDrag) X(SetSpeed) X(ChangeG) X(SetGandChild) X(Bounce)     \
    /* session */                                                                           \
    X(GameController) X(LevelController) X(CanvasController) X(SeamlessData)                \
    X(MusicBackground) X(CameraFolow) X(CheckPoint) X(FinishFake) X(FinishTrap)             \
    /* level objects: platforms, vehicles, pads, presses, pendulums, saws */                \
    X(SolMove)                                                                              \
    X(CarMove)                                                                              \
    X(CarPro)                                                                               \
    X(Steeths)                                                                              \
    X(WoodMove)                                                                             \
    X(WallMove)                                                                             \
    X(jump)                                                                                 \
    X(Ladder)                                                                               \
    X(ChildLadder)                                                                          \
    X(Compression)                                                                          \
    X(ChildOfCompression)                                                                   \
    X(Pendulum)                                                                             \
    X(ChildOfPendulum)                                                                      \
    X(PendulumPro)                                                                          \
    X(SawInWater)                                                                           \
    X(Pressure)                                                                             \
    /* replays */                                                                           \
    X(ReplayRecorder) X(ReplayPlayer) X(GhostRider) X(ReplayOverlay)                        \
    /* save, config, analytics, ads */                                                           \
    X(SaveNotice) X(RemoteConfig) X(EventController) X(AdsController) X(HouseAdPanel)                     \
    /* menus */                                                                             \
    X(StartController) X(PopupSelectLV) X(SetStarForBT) X(ShopController) X(SetUnlock)       \
    X(ViewNewBike) X(SpinPopup) X(Setting) X(Rate)                                          \
    X(PopupNewSkinInGame) X(PopupTrySkin)                                                   \
    /* effects */                                                                           \
    X(BackdropLayer) X(FxEmitter) X(FxLife)                                                 \
    /* level objects: guns and explosives */                                                \
    X(TNT)                                                                                  \
    X(TNTsGun)                                                                              \
    X(TNTwithSaw)                                                                           \
    X(listNTNT)                                                                             \
    X(Gun)                                                                                  \
    X(GunPro)                                                                               \
    /* level objects: path movers and rotators */                                           \
    X(MoveDopath)                                                                           \
    X(MoveLoop)                                                                             \
    X(MoveSaw)                                                                              \
    X(SawMove)                                                                              \
    X(Rotation)                                                                             \
    X(RotationPro)                                                                          \
    X(RotationN)                                                                            \
    X(RotationDW)                                                                           \
    /* level objects: small pieces */                                                       \
    X(RockFly)                                                                              \
    X(ReduceBodyType)                                                                       \
    X(RigidbodyNomal)                                                                       \
    X(OnTrap)                                                                               \
    X(SoundFly)                                                                             \
    X(WaitDestroy)                                                                          \
    X(ScrollBar)                                                                            \
    X(ListBox)                                                                              \
    X(Bin)                                                                                  \
    X(ParentMove)                                                                           \
    X(ChangeRigidbody)                                                                      \
    /* level objects: background */                                                         \
    X(Prallax)                                                                              \
    /* level objects: trigger relays */                                                     \
    X(CollisionDetection)                                                                   \
    X(CollisionPro)

namespace game {

// Pastes the name onto bind_, so X(Shell) becomes void bind_Shell(engine::Registry&);. The
// semicolon belongs to the macro because the list puts nothing between its entries. Names are
// pasted exactly as spelled, so jump and listNTNT must keep their case in the list and in their
// bindings.
#define DECLARE_BINDING(Type) void bind_##Type(engine::Registry&);
// Declares the functions inside namespace game, where their definitions must be as well. Only the
// names are needed, so this code builds without the header of each component, and a change to a
// component does not touch it.
GAME_TYPES(DECLARE_BINDING)
#undef DECLARE_BINDING

void registerGameTypes(engine::Registry& registry) {
    // Engine types go in ahead of the game's. This call stands before the check below, so it runs
    // on every registration, also when the game types are already there; it has to accept being
    // repeated on the same registry.
    engine::registerEngineTypes(registry);
    // One type stands for the whole list: if it is found, the rest is taken as registered and
    // skipped. The string must match the name that type is registered under. After a rename it
    // would find nothing, and every binding would run again on each call. Registering this type
    // alone beforehand would keep all the others out.
    if (registry.find("newBikeController")) return;
// Here X(Shell) becomes bind_Shell(registry);. The parameter name is written into the macro, so it
// works only where a variable called `registry` is in scope, and it is undefined again right after
// use.
#define CALL_BINDING(Type) bind_##Type(registry);
    // Runs the bindings in list order, from newBikeController down to CollisionPro.
    GAME_TYPES(CALL_BINDING)
#undef CALL_BINDING
}

// Fills the process-wide registry, which is the one installGame and prepareStartScene rely on. The
// overload with a parameter does the same for a registry of the caller's choice.
void registerGameTypes() { registerGameTypes(engine::Registry::instance()); }

}  // namespace game
