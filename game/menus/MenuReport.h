#pragma once
// The menus' part of the headless run report: in the start scene the panel or popup on top
// ("panel"), every open one, the shop's tab and the wheel's state; everywhere the chosen and the
// tried skin, and in a level the bike template ridden.
#include <nlohmann/json.hpp>

namespace game {

void fillMenuReport(nlohmann::ordered_json& report);

}  // namespace game
