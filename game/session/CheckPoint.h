#pragma once
// A checkpoint: a trigger tagged "checkPoint" (the bike moves the spawn point to it) with a
// chase of three lamps, and a sound on the bike body's first entry.
//
// Content: {"type": "CheckPoint", "AF": "Sprites/lampOn", "DF": "Sprites/lampOff",
//           "listI": ["<id of a SpriteRenderer>", ...three]}
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Registry.h"
#include "engine/core/Sequence.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class CheckPoint : public engine::Component {
public:
    std::string AF;  // the lit lamp picture
    std::string DF;  // the dark lamp picture
    std::vector<engine::Ref<engine::SpriteRenderer>> listI;
    bool isTouch = false;

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
    // A collider on `other` entered the trigger.
    void touchedBy(const engine::Object& other);

private:
    engine::Sequence waitON();
};

}  // namespace game
