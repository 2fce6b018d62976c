#pragma once
// The data of a state-machine animator: integer parameters, states that call operations of
// their object by name, and transitions guarded by parameter conditions.
//
// File format (assets/<path>.json):
//   { "parameters": { "State": 0 },
//     "entry": "Base",
//     "states": [ { "name": "Base", "enter": ["ttBase"],              // called on entering
//                   "events": [[0.5, "someOp"]] } ],                   // called 0.5 s after entering
//     "transitions": [ { "from": "Any", "to": "Up",                     // "Any": from every other state
//                        "when": [["State", "==", 1]],                  // all must hold; ==, !=, <, <=, >, >=
//                        "minTime": 0.1 } ] }                           // seconds spent in "from" first
// An operation is a name, or {"op": name, "arg": number or text}.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Registry.h"

namespace engine {

struct AnimatorCall {
    std::string operation;
    OpArg arg;
};

struct AnimatorEvent {
    float time = 0;
    AnimatorCall call;
};

struct AnimatorState {
    std::string name;
    std::vector<AnimatorCall> enter;
    std::vector<AnimatorEvent> events;  // sorted by time
};

struct AnimatorCondition {
    enum class Op { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };
    std::string parameter;
    Op op = Op::Equal;
    int value = 0;
    bool holds(int parameterValue) const;
};

struct AnimatorTransition {
    int from = -1;  // state index; -1 for any state
    int to = 0;
    std::vector<AnimatorCondition> when;
    float minTime = 0;
};

struct AnimatorController {
    std::map<std::string, int, std::less<>> parameters;  // defaults
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    int entry = 0;

    int findState(std::string_view name) const;
    static bool parse(const nlohmann::json& j, AnimatorController& out, std::string& error);
};

}  // namespace engine
