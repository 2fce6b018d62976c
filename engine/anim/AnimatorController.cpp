/*
 * Reads a state machine from JSON and checks it fully, so that an animator can run it by index
 * without looking up state names. parse works in a fixed order: parameters, states, entry, then
 * transitions, because the later parts refer to the earlier ones by name. The helpers return false
 * at the first problem and put its place in the error text, such as "transitions[2].when[0]". At
 * run time only the conditions are evaluated here, through holds.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {

using nlohmann::json;

// Pairs the text of an operator in the file with its enum value; parseTransition searches this
// table, so an operator missing from it is rejected.
struct OpName { const char* text; AnimatorCondition::Op op; };
constexpr OpName kOps[] = {
    {"==", AnimatorCondition::Op::Equal},  {"!=", AnimatorCondition::Op::NotEqual},
    {"<", AnimatorCondition::Op::Less},    {"<=", AnimatorCondition::Op::LessEqual},
    {">", AnimatorCondition::Op::Greater}, {">=", AnimatorCondition::Op::GreaterEqual},
};

// Accepts a bare name or an object with "op" and an optional "arg". An empty name fails in both
// forms, and without "arg" the argument keeps its default value.
bool readCall(const json& j, AnimatorCall& out) {
    if (j.is_string()) { out.operation = j.get<std::string>(); return !out.operation.empty(); }
    if (!j.is_object() || !j.contains("op") || !j["op"].is_string()) return false;
    out.operation = j["op"].get<std::string>();
    if (!j.contains("arg")) return !out.operation.empty();
    const json& a = j["arg"];
    // The integer test comes first because is_number is true for integers too. A 2 in the file
    // becomes an int argument and 2.0 a float.
    if (a.is_number_integer()) out.arg = static_cast<int>(a.get<long long>());
    else if (a.is_number()) out.arg = static_cast<float>(a.get<double>());
    else if (a.is_string()) out.arg = a.get<std::string>();
    else return false;
    return !out.operation.empty();
}

// Takes any number with a whole value, so 3.0 reads as 3 while 2.5 fails.
bool readInt(const json& j, int& out) {
    if (!j.is_number()) return false;
    double d = j.get<double>();
    // The 2e9 limit keeps the cast below within a 32-bit int, whose largest value is 2147483647.
    if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 2e9) return false;
    out = static_cast<int>(d);
    return true;
}

bool parseState(const json& s, const std::string& where, AnimatorState& st, std::string& error) {
    if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) {
        error = where + ": expected an object with a \"name\"";
        return false;
    }
    st.name = s["name"].get<std::string>();
    if (s.contains("enter")) {
        if (!s["enter"].is_array()) { error = where + ".enter: expected a list of operations"; return false; }
        for (size_t k = 0; k < s["enter"].size(); ++k) {
            AnimatorCall c;
            if (!readCall(s["enter"][k], c)) { error = concat(where, ".enter[", k, "]: expected an operation name or {\"op\", \"arg\"}"); return false; }
            st.enter.push_back(std::move(c));
        }
    }
    if (s.contains("events")) {
        if (!s["events"].is_array()) { error = where + ".events: expected [[time, operation], ...]"; return false; }
        for (size_t k = 0; k < s["events"].size(); ++k) {
            const json& e = s["events"][k];
            AnimatorEvent ev;
            if (!e.is_array() || e.size() != 2 || !e[0].is_number() || !readCall(e[1], ev.call)) {
                error = concat(where, ".events[", k, "]: expected [time, operation]");
                return false;
            }
            ev.time = e[0].get<float>();
            st.events.push_back(std::move(ev));
        }
        // The animator stops at the first event that is not yet due, so the list must be in time
        // order. The stable sort keeps events with equal times in file order.
        std::stable_sort(st.events.begin(), st.events.end(), [](auto& a, auto& b) { return a.time < b.time; });
    }
    return true;
}

// Resolves names against c, which must already hold all states and parameters. A transition may
// therefore name a state listed later in the file than the one it leaves.
bool parseTransition(const json& t, const std::string& where, const AnimatorController& c, AnimatorTransition& tr,
                     std::string& error) {
    if (!t.is_object() || !t.contains("to") || !t["to"].is_string()) { error = where + ": expected an object with \"to\""; return false; }
    std::string from = t.value("from", std::string("Any"));
    tr.from = from == "Any" ? -1 : c.findState(from);
    // -1 means both "any state" and "not found", so the text itself has to tell them apart. "Any"
    // is reserved here: a state of that name cannot be singled out as "from".
    if (from != "Any" && tr.from < 0) { error = where + ".from: no state named '" + from + "'"; return false; }
    tr.to = c.findState(t["to"].get<std::string>());
    if (tr.to < 0) { error = where + ".to: no state named '" + t["to"].get<std::string>() + "'"; return false; }
    if (t.contains("minTime")) {
        if (!t["minTime"].is_number()) { error = where + ".minTime: expected seconds"; return false; }
        tr.minTime = t["minTime"].get<float>();
    }
    // Without conditions only minTime holds the transition back.
    if (!t.contains("when")) return true;
    if (!t["when"].is_array()) { error = where + ".when: expected [[parameter, op, value], ...]"; return false; }
    for (size_t k = 0; k < t["when"].size(); ++k) {
        const json& w = t["when"][k];
        std::string place = concat(where, ".when[", k, "]");
        AnimatorCondition cond;
        if (!w.is_array() || w.size() != 3 || !w[0].is_string() || !w[1].is_string() || !readInt(w[2], cond.value)) {
            error = place + ": expected [parameter, op, integer]";
            return false;
        }
        cond.parameter = w[0].get<std::string>();
        // Animators accept undeclared parameters at run time, but a condition may use only
        // declared ones, so a misspelt name fails at load instead of reading as 0.
        if (!c.parameters.count(cond.parameter)) { error = place + ": no parameter named '" + cond.parameter + "'"; return false; }
        auto op = std::find_if(std::begin(kOps), std::end(kOps), [&](const OpName& o) { return w[1] == o.text; });
        if (op == std::end(kOps)) { error = place + ": the op must be one of == != < <= > >="; return false; }
        cond.op = op->op;
        tr.when.push_back(std::move(cond));
    }
    return true;
}

}  // namespace

// The parameter is on the left: ["State", "<", 3] holds for 2 and not for 3.
bool AnimatorCondition::holds(int v) const {
    switch (op) {
        case Op::Equal: return v == value;
        case Op::NotEqual: return v != value;
        case Op::Less: return v < value;
        case Op::LessEqual: return v <= value;
        case Op::Greater: return v > value;
        case Op::GreaterEqual: return v >= value;
    }
    return false;
}

// Returns the index that transitions and entry store, or -1. The order of states must not change
// once those indices have been taken.
int AnimatorController::findState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

// Clears out first and fills it as it goes, so after a failure it holds a partial machine that the
// caller must discard.
bool AnimatorController::parse(const json& j, AnimatorController& out, std::string& error) {
    out = {};
    // At least one state is required because entry defaults to 0, which must be a valid index.
    if (!j.is_object() || !j.contains("states") || !j["states"].is_array() || j["states"].empty()) {
        error = "expected an object with a non-empty \"states\" array";
        return false;
    }
    if (j.contains("parameters")) {
        const json& p = j["parameters"];
        if (!p.is_object()) { error = "parameters: expected {name: integer default}"; return false; }
        for (auto it = p.begin(); it != p.end(); ++it) {
            int v = 0;
            if (!readInt(it.value(), v)) { error = "parameters." + it.key() + ": expected an integer"; return false; }
            out.parameters[it.key()] = v;
        }
    }
    for (size_t i = 0; i < j["states"].size(); ++i) {
        AnimatorState st;
        if (!parseState(j["states"][i], concat("states[", i, "]"), st, error)) return false;
        // The lookup runs before the state is added, so it finds only earlier ones. Names must be
        // unique because transitions refer to states by name.
        if (out.findState(st.name) >= 0) { error = concat("states[", i, "]: state '", st.name, "' is listed twice"); return false; }
        out.states.push_back(std::move(st));
    }
    if (j.contains("entry")) {
        // An entry that is not text takes the same error path as an unknown name.
        out.entry = j["entry"].is_string() ? out.findState(j["entry"].get<std::string>()) : -1;
        if (out.entry < 0) { error = "entry: expected the name of a state"; return false; }
    }
    if (j.contains("transitions")) {
        if (!j["transitions"].is_array()) { error = "transitions: expected an array"; return false; }
        for (size_t i = 0; i < j["transitions"].size(); ++i) {
            AnimatorTransition tr;
            if (!parseTransition(j["transitions"][i], concat("transitions[", i, "]"), out, tr, error)) return false;
            out.transitions.push_back(std::move(tr));
        }
    }
    return true;
}

}  // namespace engine
