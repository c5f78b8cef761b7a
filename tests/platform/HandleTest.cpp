/*
 * Tests the checked handle type and the check for unset component fields. The static assertions
 * fix at compile time which conversions a handle allows, and the death tests run a misuse in a
 * child process and match its last message. For the field check, a component calls RequireFields
 * from Start, so a test adds the component, sets its fields, and then steps the world. Results are
 * read from the captured log and from the component's own counters and flags.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/Renderers.h"
#include "platform/ui/InputField.h"
#include "testkit/TestWorld.h"

namespace zuno {
namespace {

using testkit::TestWorld;

struct Target : Component {
    int hits = 0;
    void Hit() { ++hits; }
};
struct SpecialTarget : Target {};

// Raw pointers become handles only when asked; handles still widen to a base on their own.
static_assert(!std::is_convertible_v<Target*, Ref<Target>>);
static_assert(std::is_constructible_v<Ref<Target>, Target*>);
static_assert(std::is_convertible_v<Ref<SpecialTarget>, Ref<Target>>);
// A null pointer is the exception to the explicit rule: it converts unasked, so a handle can be
// cleared or passed as nullptr.
static_assert(std::is_convertible_v<std::nullptr_t, Ref<Target>>);

TEST(Ref, ALiveHandleReachesItsTarget) {
    TestWorld world;
    // The pointer has the derived type so that it can fill both a base handle and a derived one,
    // which must then compare equal.
    auto* target = CreateGameObject("t")->AddComponent<SpecialTarget>();
    Ref<Target> ref(target);
    ref->Hit();
    (*ref).Hit();
    EXPECT_EQ(target->hits, 2);
    Ref<Target> widened = Ref<SpecialTarget>(target);
    EXPECT_EQ(widened, ref);
}

TEST(RefDeathTest, UsingAStaleOrEmptyHandleStopsChecked) {
    // Without the checks nothing would end the process, so the expected deaths could not happen
    // and the test is skipped.
    if constexpr (!CheckHandles) GTEST_SKIP() << "handles are checked in debug and sanitizer builds";
    // In this style the child runs the test program afresh rather than going on from a fork. The
    // world is built inside the death statement, so it exists in the child alone.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            TestWorld world;
            auto* target = CreateGameObject("t")->AddComponent<Target>();
            Ref<Target> ref(target);
            Destroy(&target->gameObject());
            ref->Hit(); // the memory is still there until the frame ends: unchecked, this would run
        },
        "a stale handle to zuno::.*Target used");
    // An empty handle has its own message, and operator* is checked like operator->.
    EXPECT_DEATH(
        {
            Ref<Target> none;
            (*none).Hit();
        },
        "an empty handle to zuno::.*Target used");
}

// A component with fields a scene must set.
struct Wired : Component {
    // The four fields are of the four kinds tested here: handle, raw pointer, list and callback.
    // Left alone, all of them start out empty.
    Ref<Target> target;
    Target* helper = nullptr;
    std::vector<std::string> names;
    std::function<void()> onDone;
    int updates = 0;
    bool wired = false;

    void Start() override {
        // Each value is paired with the name the log line will show, and the names are reported in
        // this order. The result is kept so that a test can compare it with the enabled flag.
        wired = RequireFields({{"target", target}, {"helper", helper}, {"names", names}, {"onDone", onDone}});
    }
    // Stays at zero when Start found a field missing, because the component is then switched off
    // before its first update.
    void Update() override { ++updates; }
};

struct WiringCase {
    const char* name;
    // True means the test fills that field before the first frame, false leaves it empty.
    bool target, helper, names, onDone;
    std::vector<std::string> log; // the lines a mis-wired component writes
};

// GoogleTest finds this by argument type and prints the case's name instead of a dump of its
// bytes.
void PrintTo(const WiringCase& c, std::ostream* out) { *out << c.name; }

class Wiring : public ::testing::TestWithParam<WiringCase> {};

TEST_P(Wiring, MissingFieldsAreNamedOnceAndTheComponentStaysOff) {
    const WiringCase& c = GetParam();
    TestWorld world;
    auto* target = CreateGameObject("target")->AddComponent<Target>();
    auto* wired = CreateGameObject("wired")->AddComponent<Wired>();
    // The fields can still be set after AddComponent because Start waits for the first world step.
    if (c.target) wired->target = Ref(target);
    if (c.helper) wired->helper = target;
    if (c.names) wired->names = {"a"};
    if (c.onDone) wired->onDone = [] {};
    // Three frames show that the message does not repeat. A complete component updates in all
    // three, the one that starts it included.
    world.Step(3);

    EXPECT_EQ(world.log().Lines(), c.log);
    const bool complete = c.log.empty();
    EXPECT_EQ(wired->wired, complete);
    EXPECT_EQ(wired->enabled, complete);
    EXPECT_EQ(wired->updates, complete ? 3 : 0);
}

// The last case leaves out two fields and expects the plural wording in a single line. The case
// names become part of the test names, so they must be plain letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Component, Wiring,
    ::testing::Values(
        WiringCase{"AllSet", true, true, true, true, {}},
        WiringCase{"HandleMissing", false, true, true, true, {"Wired: field 'target' is not set"}},
        WiringCase{"PointerMissing", true, false, true, true, {"Wired: field 'helper' is not set"}},
        WiringCase{"ListEmpty", true, true, false, true, {"Wired: field 'names' is not set"}},
        WiringCase{"CallbackMissing", true, true, true, false, {"Wired: field 'onDone' is not set"}},
        WiringCase{"SeveralMissing", false, true, true, false, {"Wired: fields 'target', 'onDone' are not set"}}),
    [](const ::testing::TestParamInfo<WiringCase>& info) { return std::string(info.param.name); });

TEST(RequireFields, AHandleWhoseTargetWentBeforeStartCountsAsMissing) {
    TestWorld world;
    auto* target = CreateGameObject("target")->AddComponent<Target>();
    auto* wired = CreateGameObject("wired")->AddComponent<Wired>();
    wired->target = Ref(target);
    wired->helper = target;
    wired->names = {"a"};
    wired->onDone = [] {};
    // The target goes after wiring but before Start. The handle notices, while the raw helper
    // pointer to the same object is still non-null and so is not reported.
    Destroy(&target->gameObject());
    world.Step();
    EXPECT_EQ(world.log().Lines(), (std::vector<std::string>{"Wired: field 'target' is not set"}));
}

TEST(RequireFields, AnInputFieldWithoutItsTextSaysSo) {
    TestWorld world;
    CreateGameObject("field")->AddComponent<InputField>();
    // The second frame would show a repeated message, if there were one.
    world.Step(2);
    EXPECT_EQ(world.log().Lines(), (std::vector<std::string>{"InputField: field 'textComponent' is not set"}));
}

} // namespace
} // namespace zuno
