// The house ad's panel plays over a silent game and gives the sound back as it found it.
#include <gtest/gtest.h>

#include "engine/audio/AudioModule.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/ads/HouseAdPanel.h"

namespace game::test {
namespace {

TEST(HouseAdPanel, TheGameIsSilentWhileTheVideoShowsAndComesBackAsItWas) {
    engine::log::setQuiet(true);
    engine::AudioModule::useSilent(true);
    for (bool mutedBefore : {false, true}) {
        engine::World world;
        engine::AudioModule& audio = world.module<engine::AudioModule>();
        audio.setMasterMute(mutedBefore);
        auto* panel = world.createObject("HouseAdPanel")->addComponent<HouseAdPanel>();
        panel->canvas = world.createObject("VideoCanvas", &panel->object());
        panel->canvas->setActive(false);

        bool closeAsked = false;
        panel->open(5, [&] { closeAsked = true; });
        EXPECT_TRUE(panel->showing());
        EXPECT_TRUE(audio.masterMute());
        panel->btCloseVideo();  // the network answers by closing it
        EXPECT_TRUE(closeAsked);
        panel->close();
        EXPECT_FALSE(panel->showing());
        EXPECT_EQ(audio.masterMute(), mutedBefore) << "muted before: " << mutedBefore;
    }
    engine::AudioModule::useSilent(false);
}

}  // namespace
}  // namespace game::test
