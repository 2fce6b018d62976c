/*
 * Checks access to components by name: finding types, setting and reading fields as JSON, calling
 * operations with converted arguments, and firing bindings. The fixture gives each test a new
 * world with one CoreTestFields component, while the registry is the shared instance. The value
 * tests are tables run row by row against that one component, so a row starts from what the rows
 * before it left. Two further tests use no fixture: one registers the engine's types in a registry
 * of its own, the other checks random ranges.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/EngineTypes.h"

namespace engine::test {
namespace {

using nlohmann::json;

class Reflection : public ::testing::Test {
protected:
    // Quiet does not keep messages from log::Capture, which the tests below rely on.
    void SetUp() override { log::setQuiet(true); }
    void TearDown() override { log::setQuiet(false); }
    World world;
    // Members are initialised in declaration order: obj needs world and f needs obj, so these
    // lines cannot be reordered.
    Object* obj = world.createObject("obj");
    CoreTestFields* f = obj->addComponent<CoreTestFields>();
    Registry& reg = Registry::instance();
};

TEST_F(Reflection, TypesAreFoundByNameTypeAndInstance) {
    const TypeInfo* byName = reg.find("CoreTestFields");
    ASSERT_NE(byName, nullptr);
    // Lookup by name, by C++ type and by instance must give the same TypeInfo, so these compare
    // addresses, not contents.
    EXPECT_EQ(reg.find(std::type_index(typeid(CoreTestFields))), byName);
    EXPECT_EQ(reg.find(*f), byName);
    EXPECT_EQ(f->typeInfo(), byName);
    EXPECT_EQ(reg.find("NoSuchType"), nullptr);
    EXPECT_TRUE(byName->field("points")->kind == FieldKind::Array);
    EXPECT_TRUE(byName->field("other")->isReference);
    EXPECT_TRUE(byName->field("targets")->isReference);
    EXPECT_TRUE(byName->field("onHit")->isReference);
    EXPECT_FALSE(byName->field("prefab")->isReference);
    auto* made = obj->addComponent("CoreTestProbe");
    EXPECT_NE(dynamic_cast<CoreTestProbe*>(made), nullptr);
    log::Capture capture;
    EXPECT_EQ(obj->addComponent("NoSuchType"), nullptr);
    EXPECT_TRUE(capture.contains("object 'obj': unknown component type 'NoSuchType'"));
}

TEST_F(Reflection, SetThenGetRoundTripsEveryValueKind) {
    // readBack is what must come out after value is set, which may differ in form: {1, 2} into
    // spot reads back as {1, 2, 0}, and 1 into mode reads back as "Run", the second name.
    struct Case { const char* field; json value; json readBack; };
    const Case cases[] = {
        {"count", 7, 7},
        {"count", 7.0, 7},
        {"speed", 2, 2.0},
        {"on", true, true},
        {"on", 1, true},
        {"text", "hello", "hello"},
        {"offset", {1.5, -2}, {1.5, -2}},
        {"spot", {1, 2}, {1, 2, 0}},
        {"spot", {1, 2, 3}, {1, 2, 3}},
        {"tint", "#ff000080", {1, 0, 0, 128 / 255.0}},
        {"tint", {0, 0.5, 1}, {0, 0.5, 1, 1}},
        {"mode", "Jump", "Jump"},
        {"mode", 1, "Run"},
        {"prefab", "Fx/Seed", "Fx/Seed"},
        {"prefab", nullptr, nullptr},
        {"points", json::array({{0, 0}, {1, 2}}), json::array({{0, 0}, {1, 2}})},
        {"mass", 3, 3.0},
        {"mass", -3, 0.0},  // through the setter
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.value.dump());
        std::string error;
        EXPECT_TRUE(reg.setField(*f, c.field, c.value, &error)) << error;
        json out;
        ASSERT_TRUE(reg.getField(*f, c.field, out));
        if (c.readBack.is_array()) {
            ASSERT_EQ(out.size(), c.readBack.size());
            for (size_t i = 0; i < out.size(); ++i) {
                // Whole rows of points compare exactly. Single numbers get a tolerance, since 128
                // / 255.0 has no exact binary form and may not come back bit for bit.
                if (out[i].is_array()) EXPECT_EQ(out[i], c.readBack[i]);
                else EXPECT_NEAR(out[i].get<double>(), c.readBack[i].get<double>(), 1e-6);
            }
        } else if (c.readBack.is_number_float()) {
            EXPECT_NEAR(out.get<double>(), c.readBack.get<double>(), 1e-6);
        } else {
            EXPECT_EQ(out, c.readBack);
        }
    }
}

TEST_F(Reflection, BadValuesFailWithAReasonAndKeepTheField) {
    struct Case { const char* field; json value; const char* reason; };
    // Braces make a JSON array unless each element is a pair starting with a string: {{0, 0}, {1}}
    // is an array of arrays, but {{"target", nullptr}} is an object with one key.
    const Case cases[] = {
        {"nosuch", 1, "unknown field 'nosuch' on CoreTestFields"},
        {"count", 1.5, "expected an integer"},
        {"count", "7", "expected an integer"},
        {"speed", "fast", "expected a number"},
        {"speed", nullptr, "expected a number"},
        {"on", "yes", "expected a boolean"},
        {"text", 5, "expected a string"},
        {"offset", {1}, "expected [x, y]"},
        {"offset", {1, "a"}, "expected [x, y]"},
        {"spot", json::object(), "expected [x, y, z]"},
        {"tint", "#ff00", "expected a colour"},
        {"tint", {2, 0, 0}, "expected a colour"},
        {"mode", "Fly", "expected one of: Idle Run Jump"},
        {"mode", 3, "expected one of"},
        {"prefab", 3, "expected a prefab path"},
        {"points", {{0, 0}, {1}}, "[1]: expected [x, y]"},
        {"points", 5, "expected an array"},
        {"other", "someId", "only be resolved while loading"},
        {"onHit", {{"target", nullptr}}, "\"op\" must name an operation"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.value.dump());
        json before;
        // An unknown name such as "nosuch" has no value to read, so the comparison after the
        // failed set is skipped for it.
        bool known = reg.getField(*f, c.field, before);
        std::string error;
        EXPECT_FALSE(reg.setField(*f, c.field, c.value, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        json after;
        if (known) {
            reg.getField(*f, c.field, after);
            EXPECT_EQ(before, after);
        }
    }
    EXPECT_FALSE(reg.setField(*f, "count", 1.5)) << "no error string wanted: still no throw";
}

TEST_F(Reflection, OperationsByNameConvertTheirArgument) {
    struct Case { const char* op; OpArg arg; bool ok; const char* effect; };
    // The rows build on each other, so their order matters. Speed starts at 1.5, becomes 2.5 after
    // adding 1 and 3 after adding " 0.5 "; the rejected "1e999" must leave it at 3. A failing row
    // therefore repeats the value that was already there.
    const Case cases[] = {
        {"ping", {}, true, "pings=1"},
        {"ping", std::string("extra"), true, "pings=2"},  // a no-argument operation ignores one
        {"setCount", 4, true, "count=4"},
        {"setCount", 4.0f, true, "count=4"},
        {"setCount", std::string("12"), true, "count=12"},
        {"setCount", std::string("twelve"), false, "count=12"},
        {"setCount", {}, false, "count=12"},
        {"addSpeed", 1, true, "speed=2.5"},
        {"addSpeed", std::string(" 0.5 "), true, "speed=3"},
        {"addSpeed", std::string("1e999"), false, "speed=3"},
        {"rename", std::string("bob"), true, "text=bob"},
        {"rename", 7, true, "text=7"},
        {"rename", 0.5f, true, "text=0.5"},
        {"rename", {}, false, "text=0.5"},
        {"boom", {}, false, "text=0.5"},
        {"nothing", {}, false, "text=0.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        std::string error;
        EXPECT_EQ(reg.call(*f, c.op, c.arg, &error), c.ok) << error;
        if (!c.ok) {
            EXPECT_FALSE(error.empty());
        }
        std::string effect = c.effect;
        // Splits the expectation at the equals sign: "speed=2.5" gives key "speed" and want "2.5".
        // A key other than pings, count or speed reads text.
        std::string key = effect.substr(0, effect.find('=')), want = effect.substr(effect.find('=') + 1);
        std::string got = key == "pings" ? std::to_string(f->pings)
                        : key == "count" ? std::to_string(f->count)
                        : key == "speed" ? concat(f->speed)
                                         : f->text;
        EXPECT_EQ(got, want);
    }
    // The table only shows that boom fails; this also checks that the exception's own text reaches
    // the error string.
    std::string error;
    EXPECT_FALSE(reg.call(*f, "boom", {}, &error));
    EXPECT_NE(error.find("threw: boom"), std::string::npos);
}

TEST_F(Reflection, CallOnObjectAndBindings) {
    obj->addComponent<CoreTestProbe>();
    Object* target = world.createObject("target");
    auto* g = target->addComponent<CoreTestFields>();
    std::string error;
    EXPECT_TRUE(reg.callOnObject(*target, "setCount", 9, &error));
    EXPECT_EQ(g->count, 9);
    EXPECT_FALSE(reg.callOnObject(*target, "fly", {}, &error));
    EXPECT_NE(error.find("no component on 'target'"), std::string::npos);

    // With the component name left empty, the operation is looked for on the target's components;
    // naming one, as below, limits the call to that type.
    Binding b{Ref<Object>(target), "", "rename", std::string("bound")};
    EXPECT_TRUE(b.invoke());
    EXPECT_EQ(g->text, "bound");
    b.component = "CoreTestFields";
    b.arg = std::string("typed");
    EXPECT_TRUE(b.invoke());
    EXPECT_EQ(g->text, "typed");

    log::Capture capture;
    // The probe was added to obj, not to target, so this call finds no such component and logs the
    // first of the two captured lines.
    b.component = "CoreTestProbe";
    EXPECT_FALSE(b.invoke());
    world.destroy(target);
    world.frame(0.01f);
    // The binding holds a Ref, not a raw pointer, so it notices that its target has gone and fails
    // with a log line. From here on g dangles and must not be read.
    EXPECT_FALSE(b.invoke());
    EXPECT_TRUE(capture.contains("the target object is gone"));
    EXPECT_EQ(capture.lines().size(), 2u);
}

// The one list of the engine's types names each type once.
TEST(EngineTypes, EachTypeIsRegisteredOnce) {
    // A separate registry, so types already registered in the shared instance cannot be mistaken
    // for duplicates in the list.
    Registry fresh;
    log::Capture capture;
    registerEngineTypes(fresh);
    EXPECT_FALSE(capture.contains("registered twice"));
    EXPECT_TRUE(fresh.find("UiView"));
    EXPECT_TRUE(fresh.find("UiFocusScope"));
}

TEST(RandomRanges, BoundsAndDeterminism) {
    // Equal seeds must give equal draws. Both generators make the same calls in the same order,
    // integer then float, or they would fall out of step.
    Random a(42), b(42);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        int v = a.range(3, 7);
        EXPECT_EQ(v, b.range(3, 7));
        ASSERT_GE(v, 3);
        // Integer ranges leave out the upper bound, so 6 is the highest value from range(3, 7);
        // float ranges may return theirs.
        ASSERT_LT(v, 7);
        sawLow |= v == 3;
        sawHigh |= v == 6;
        float f = a.range(-1.0f, 2.0f);
        EXPECT_EQ(f, b.range(-1.0f, 2.0f));
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 2.0f);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    // An empty range returns its bound.
    EXPECT_EQ(a.range(5, 5), 5);
    EXPECT_EQ(a.range(2.5f, 2.5f), 2.5f);
    // Both ends of the float range are reachable: the extreme bit patterns map onto them.
    EXPECT_EQ(Random::unitInclusive(0), 0.0);
    EXPECT_EQ(Random::unitInclusive((uint64_t{1} << 53) - 1), 1.0);
}

}  // namespace
}  // namespace engine::test
