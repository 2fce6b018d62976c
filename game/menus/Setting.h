#pragma once
// The settings panel: music and sound switches (their ticks show while they are on), the
// policy link and the way to the rating popup.
//
// Content (on the panel): imgVOffSound, imgVOffMusic (tick objects), PopupRate (the rating popup).
// Buttons bind offSound, offMusic, OnRate and BtPolicie (the link as argument).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Registry.h"

namespace game {

class Setting : public engine::Component {
public:
    engine::Ref<engine::Object> imgVOffSound, imgVOffMusic;
    engine::Ref<engine::Object> PopupRate;

    void onEnable() override { Open(); }

    void Open();
    void offSound();
    void offMusic();
    void OnRate();
    void BtPolicie(const std::string& URL);
};

}  // namespace game
