#pragma once
// The two front ends: a window (SDL) or headless (fixed frame time, no devices).
#include <memory>
#include <string>

#include "app/Options.h"
#include "app/Script.h"

namespace engine {
class World;
}

namespace app {

class Frontend {
public:
    virtual ~Frontend() = default;
    virtual bool open(std::string& error) = 0;
    // Handles platform input; returns the frame time to run.
    virtual float beginFrame() = 0;
    virtual void endFrame() = 0;
    virtual bool quitRequested() const = 0;
    virtual bool screenshot(const std::string& path) = 0;
    // Presses, releases or clicks a driving control or interface object by name.
    virtual bool scriptEvent(const ScriptEvent& event) = 0;
};

std::unique_ptr<Frontend> makeFrontend(const Options& options, engine::World& world);

}  // namespace app
