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

namespace mf {
class SpriteRenderer;
}

namespace moto {

class CheckPoint : public mf::Component {
public:
    std::string AF;  // the lit lamp picture
    std::string DF;  // the dark lamp picture
    std::vector<mf::Ref<mf::SpriteRenderer>> listI;
    bool isTouch = false;

    void start() override;
    void onTriggerEnter(mf::Collider& other) override;
    // A collider on `other` entered the trigger.
    void touchedBy(const mf::Object& other);

private:
    mf::Sequence waitON();
};

}  // namespace moto
