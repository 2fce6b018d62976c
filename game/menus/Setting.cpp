/*
 * Shows and flips three saved switches. Opening the panel draws the ticks from the save, and each
 * press flips the saved value, then redraws its own tick. Sound and music are also passed to the
 * music object when there is one.
 */
#include "game/menus/Setting.h"

#include "engine/core/Object.h"
#include "engine/services/LinkOpener.h"
#include "game/menus/MenuActions.h"
#include "game/save/Data.h"
#include "game/session/MusicBackground.h"
#include "game/session/SessionUi.h"

namespace game {

void Setting::Open() {
    // The save holds "muted" while the tick means "on", hence the negation. The ghost is saved as
    // shown and needs none.
    ui::show(imgVOffMusic, !Data::muteMusic());
    ui::show(imgVOffSound, !Data::muteSound());
    ui::show(imgVGhost, Data::showGhost());
}

void Setting::offSound() {
    const bool mute = !Data::muteSound();
    if (MusicBackground* music = MusicBackground::instance.get()) music->MuteSoundFX(mute);
    Data::muteSound(mute);
    ui::show(imgVOffSound, !mute);
    menu::playClick();  // after the switch: a press that mutes is itself silent
}

void Setting::offMusic() {
    menu::playClick();
    const bool mute = !Data::muteMusic();
    // Without a music object the choice is still saved and the tick still follows it.
    if (MusicBackground* music = MusicBackground::instance.get()) music->MuteMusic(mute);
    Data::muteMusic(mute);
    ui::show(imgVOffMusic, !mute);
}

void Setting::offGhost() {
    menu::playClick();
    const bool shown = !Data::showGhost();
    Data::showGhost(shown);
    ui::show(imgVGhost, shown);
}

void Setting::OnRate() {
    ui::show(PopupRate);
    object().setActive(false);
}

void Setting::BtPolicie(const std::string& URL) { engine::links::open(URL); }

MOTOFLIP_COMPONENT(Setting, FIELD(imgVOffSound), FIELD(imgVOffMusic), FIELD(imgVGhost), FIELD(PopupRate),
                   OPERATION(Open), OPERATION(offSound), OPERATION(offMusic), OPERATION(offGhost), OPERATION(OnRate),
                   OPERATION(BtPolicie));

}  // namespace game
