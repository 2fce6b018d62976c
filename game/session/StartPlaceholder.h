#pragma once
// Stands in for the start screen until the menus exist: the start scene holds the persistent
// objects and this, which goes straight on to the gameplay scene.
//
// Content: {"type": "StartPlaceholder"} on any object of the start scene.
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace moto {

class StartPlaceholder : public mf::Component {
public:
    void start() override;
};

}  // namespace moto
