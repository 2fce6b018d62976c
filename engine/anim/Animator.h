#pragma once
// State-machine animator: integer parameters written by the object's code, states whose entry
// and timed events call operations of this object's components by name (through the Registry).
// Transitions are checked once per frame (update), in file order: first those from the current
// state, then those from any state (never to the current state itself).
//
// Content field: controller (resource path of an AnimatorController file, e.g. "Anim/RiderStates").
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

namespace engine {

class Animator : public Component {
public:
    std::string controller;

    void built() override;  // reads the file, so that waking mid-ride reads nothing

    void awake() override;
    void start() override;
    void update() override;

    void setController(AnimatorController c);  // data built in code (tests, tools)
    bool hasController() const { return controller_ != nullptr; }

    // Unknown parameters are added; reading one that was never set gives 0.
    void setInteger(std::string_view name, int value);
    int getInteger(std::string_view name) const;

    // Name of the current state ("" before the first frame or without a controller).
    std::string_view currentState() const;
    // Checks the transitions and due events now, after `deltaSeconds` in the current state.
    void step(float deltaSeconds);

private:
    void useController(std::shared_ptr<const AnimatorController> c);
    void enter(int state);
    void call(const AnimatorCall& c);
    std::shared_ptr<const AnimatorController> controller_;  // a file's is read once per world and shared
    std::map<std::string, int, std::less<>> values_;
    int current_ = -1;
    float timeInState_ = 0;
    size_t nextEvent_ = 0;
    bool loadTried_ = false;
};

}  // namespace engine
