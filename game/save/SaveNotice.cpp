/*
 * Polls the preferences store every frame and mirrors its pending-write state onto the notice
 * object; with no store attached the notice stays hidden.
 */
#include "game/save/SaveNotice.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/storage/Preferences.h"
#include "game/save/Data.h"

namespace game {

engine::Ref<SaveNotice> SaveNotice::instance;

void SaveNotice::awake() {
    if (instance && instance.get() != this) {
        world().destroy(&object());
        return;
    }
    instance = this;
    world().dontDestroyOnLoad(&object());
}

void SaveNotice::update() {
    const engine::Preferences* store = Data::store();
    shown_ = store && store->pendingWrites() > 0;
    // Compared with the object's own state, so a toggle from elsewhere is corrected on the next
    // update.
    if (engine::Object* o = notice.get(); o && o->activeSelf() != shown_) o->setActive(shown_);
}

MOTOFLIP_COMPONENT(SaveNotice, FIELD(notice));

}  // namespace game
