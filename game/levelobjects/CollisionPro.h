#pragma once
// A trigger relay that starts exactly one mechanism, once per level load, `timeDelay` seconds
// after the bike ("bike") first enters. The first that holds, in this order, is started:
//   gun1: Gun fire; GunPro set: fire; CarMove set: moveN; TNTwSaw: TNTwithSaw fire;
//   SolMove set: moveW; RFly: Fly of every RockFly; HCircle: ReduceBodyType Action;
//   moveDoP: MoveDopath MoveDoP; RotationP: RotationPro ActionC;
//   changeRB: move of ChangeRigidbody's ParentMove; _CarPro: CarPro movePro.
// gunPro, Car and Sol are kept with the level data; the references decide those steps.
//
// Content: {"type": "CollisionPro", "gun1": true, "Gun": "<id>", "timeDelay": 0.001, ...}
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Registry.h"

namespace game {

class CarMove;
class CarPro;
class ChangeRigidbody;
class Gun;
class GunPro;
class MoveDopath;
class ReduceBodyType;
class RockFly;
class RotationPro;
class SolMove;
class TNTwithSaw;

class CollisionPro : public engine::Component {
public:
    bool gun1 = false;
    bool gunPro = false;
    bool Car = false;
    bool TNTwSaw = false;
    bool Sol = false;
    bool RFly = false;
    bool HCircle = false;
    bool moveDoP = false;
    bool RotationP = false;
    bool changeRB = false;
    bool carProFlag = false;  // "_CarPro" in the level data
    engine::Ref<game::Gun> Gun;
    engine::Ref<game::GunPro> GunPro;
    engine::Ref<game::CarMove> CarMove;
    engine::Ref<game::TNTwithSaw> TNTwithSaw;
    engine::Ref<game::SolMove> SolMove;
    std::vector<engine::Ref<game::RockFly>> RockFly;
    engine::Ref<game::ReduceBodyType> ReduceBodyType;
    engine::Ref<game::MoveDopath> MoveDopath;
    engine::Ref<game::RotationPro> RotationPro;
    engine::Ref<game::ChangeRigidbody> ChangeRigidbody;
    engine::Ref<game::CarPro> CarPro;
    bool isF = false;  // fired
    float timeDelay = 0.001f;

    void onTriggerEnter(engine::Collider& other) override;

    // The one start, in the order above; called timeDelay after the first entry.
    void action();
};

}  // namespace game
