#pragma once
// The settings panel: music, sound and ghost switches (their ticks show while they are on), the
// policy link and the way to the rating popup.
//
// Content (on the panel): imgVOffSound, imgVOffMusic, imgVGhost (tick objects), PopupRate (the
// rating popup). Buttons bind offSound, offMusic, offGhost, OnRate and BtPolicie (the link as argument).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Registry.h"

namespace game {

class Setting : public engine::Component {
public:
    engine::Ref<engine::Object> imgVOffSound, imgVOffMusic, imgVGhost;
    engine::Ref<engine::Object> PopupRate;

    void onEnable() override { Open(); }

    void Open();
    void offSound();
    void offMusic();
    // The ghost of a level's best run rides along, or not.
    void offGhost();
    void OnRate();
    void BtPolicie(const std::string& URL);
};

}  // namespace game
