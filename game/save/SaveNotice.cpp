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
    if (engine::Object* o = notice.get()) o->setActive(false);
}

void SaveNotice::update() {
    const engine::Preferences* store = Data::store();
    const bool pending = store && store->pendingWrites() > 0;
    if (pending == shown_) return;
    shown_ = pending;
    if (engine::Object* o = notice.get()) o->setActive(pending);
}

MOTOFLIP_COMPONENT(SaveNotice, FIELD(notice));

}  // namespace game
