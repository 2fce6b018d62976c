#pragma once
// Engine modules above core (physics, render, audio, ui) plug into the frame through this.
namespace engine {

class World;

class System {
public:
    virtual ~System() = default;
    virtual void input() {}                    // frame step 1
    virtual void physicsStep(float /*dt*/) {}  // step 4, after fixedUpdate: simulate, then dispatch contacts
    virtual void afterUpdate() {}              // after step 6 (tweens), before lateUpdate
    virtual void draw() {}                     // step 8 (the headless front end installs no drawer)
    virtual void endOfFrame() {}               // step 9, after deferred destroys
    // A scene load: the old scene is gone, the new one is not built yet.
    virtual void sceneUnloaded() {}
};

}  // namespace engine
