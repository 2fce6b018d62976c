// The launch bookkeeping of SeamlessData: sessions, days and the launch events.
#include <cstdint>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/SocialClient.h"
#include "game/analytics/EventController.h"
#include "game/menus/StartController.h"
#include "game/replay/ReplayPlayer.h"
#include "game/save/Data.h"
#include "game/session/SeamlessData.h"

namespace game {

std::function<std::string()> SeamlessData::today;
SeamlessData::SocialFactory SeamlessData::socialFactory;

namespace {
constexpr int kLastMilestone = 30;  // sessions and days past this log no milestone

// A stored counter is outside input: it never wraps.
int raised(int value) { return value < INT32_MAX ? value + 1 : value; }

void logMilestone(const char* prefix, int count) {
    if (count > kLastMilestone) return;
    if (EventController* events = EventController::instance.get())
        events->LogEvent0ParamValue(engine::concat(prefix, count));
}
}  // namespace

SeamlessData::SeamlessData() = default;
SeamlessData::~SeamlessData() = default;

std::string SeamlessData::localDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%d-%m-%Y", &local);
    return text;
}

void SeamlessData::start() {
    // A replay is not a launch of the game: it counts no session and no day, and shows no menu.
    if (instance.get() != this || ReplayPlayer::instance) return;
    if (StartController* menu = StartController::instance.get()) menu->loadStart();
    countLaunch();
}

void SeamlessData::countLaunch() {
    const int session = raised(Data::session());
    Data::session(session);
    Data::session_in_day(raised(Data::session_in_day()));
    logMilestone("campaign_session_", session);
    const std::string date = today ? today() : localDate();
    if (Data::theFirstDay()) {
        saveDay = Data::now();
        // A different text is a new day, also when the clock was set back; days count launches
        // on a new date, not the dates in between.
        if (date != saveDay) {
            Data::session_in_day(1);
            Data::now(date);
            const int day = raised(Data::day());
            Data::day(day);
            logMilestone("campaign_day_", day);
        }
    } else {
        Data::theFirstDay(true);
        saveDay = date;
        Data::now(date);
        Data::day(0);
        if (EventController* events = EventController::instance.get()) events->LogEvent0ParamValue("campaign_first_open");
        engine::log::info("now = ", Data::now());
        activateSocial();
    }
    if (EventController* events = EventController::instance.get())
        events->LogEvent2ParamValue("general_user_active", "day", "session", std::to_string(Data::day()),
                                    std::to_string(Data::session()));
}

void SeamlessData::activateSocial() {
    social_ = socialFactory ? socialFactory(world()) : engine::makeDefaultSocialClient(world());
    if (!social_) return;
    if (social_->isInitialized()) {
        social_->activateApp();
        return;
    }
    engine::SocialClient* social = social_.get();
    const engine::Ref<SeamlessData> self(this);
    social_->initialize([self, social] {
        if (SeamlessData* s = self.get(); s && s->social_.get() == social) social->activateApp();
    });
}

}  // namespace game
