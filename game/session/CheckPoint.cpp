/*
 * Runs a checkpoint's lamp chase and plays a sound on the bike body's first contact. The chase
 * starts with the component and runs on its own, while the trigger path filters contacts down to
 * the bike body and latches isTouch.
 */
#include "game/session/CheckPoint.h"

#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "game/session/ContactObject.h"
#include "game/session/MusicBackground.h"

namespace game {
namespace {
constexpr size_t kLamps = 3;
constexpr float kLampStep = 0.2f;  // scaled seconds per lamp
constexpr const char* kBikeBodyTag = "shell";
}  // namespace

void CheckPoint::start() { startSequence(waitON()); }

// lit goes 0, 1, 2, 0, so one full round takes 0.6 scaled seconds and freezes while the time scale
// is 0.
engine::Sequence CheckPoint::waitON() {
    for (size_t lit = 0;; lit = (lit + 1) % kLamps) {
        for (size_t i = 0; i < kLamps; ++i) {
            // A missing lamp ends the chase; the checkpoint still works as a spawn point.
            engine::SpriteRenderer* lamp = i < listI.size() ? listI[i].get() : nullptr;
            if (!lamp) co_return;
            lamp->image = i == lit ? AF : DF;
        }
        co_await engine::wait(kLampStep);
    }
}

void CheckPoint::onTriggerEnter(engine::Collider& other) {
    if (const engine::Object* o = contactObject(other)) touchedBy(*o);
}

void CheckPoint::touchedBy(const engine::Object& other) {
    // Later entries stop here, so riding back and forth stays silent.
    if (isTouch || !other.compareTag(kBikeBodyTag)) return;
    isTouch = true;
    if (MusicBackground* music = MusicBackground::instance.get()) music->PlaySoundCheckPoint();
}

// isTouch is registered too, so content can author a checkpoint as already touched.
MOTOFLIP_COMPONENT(CheckPoint, FIELD(AF), FIELD(DF), FIELD(listI), FIELD(isTouch));

}  // namespace game
