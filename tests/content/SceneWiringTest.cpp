/*
 * Takes a scene or a single bare component, clears references that one component needs, runs a few
 * frames and checks what was logged and switched off. Each table entry supplies a layout, a
 * function that breaks the wiring, and the exact log lines expected. The shared test body lays out
 * the scene, calls that function, and only then steps the world, so the component meets the gap on
 * its first frame. Two entries break nothing and expect silence, which shows that the lines in the
 * other entries come from the cleared fields.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "content/scenes/BootScene.h"
#include "content/scenes/MainScene.h"
#include "input/HoverChecker.h"
#include "mascot/Dude.h"
#include "mascot/DudeClips.h"
#include "mascot/DudeDemoer.h"
#include "mascot/SpeechBubble.h"
#include "online/WordDefiner.h"
#include "platform/core/TextAsset.h"
#include "play/Hand.h"
#include "play/Score.h"
#include "play/TileBlock.h"
#include "presentation/BoxOutlinerScript.h"
#include "presentation/HudManager.h"
#include "sceneflow/ActionButton.h"
#include "sceneflow/Blinders.h"
#include "sceneflow/SceneChanger.h"
#include "sceneflow/SceneNames.h"
#include "testkit/TestAudio.h"
#include "testkit/TestWorld.h"

namespace zuno {
namespace {

using testkit::TestWorld;

// How much exists before a case breaks something: the main scene built directly, the boot scene
// loaded through the scene registry, or no objects at all.
enum class Layout {
    Play,
    Boot,
    // Lay does nothing for this one. The case's own unwire creates an object and adds the
    // component with no reference set, so its line names every field the component reports as
    // missing.
    Bare
};

// A scene as the game lays it out (or nothing), then one field cleared before the first frame.
// `unwire` returns the component that must switch itself off, or none when all stays wired.
struct WiringCase {
    // Also the last part of the generated test name, so it must be unique in the table and hold
    // only letters, digits or underscores, as GoogleTest requires.
    const char* name;
    Layout layout;
    // The returned pointer is not owned here and is read again after the frames have run, so the
    // component must outlive them.
    std::function<Component*(TestWorld&)> unwire;
    // Compared whole and in log order: a missing, extra or repeated line fails, and an empty list
    // demands that no such line is logged.
    std::vector<std::string> lines; // what the log says about fields that are not set
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// WiringCase. A failure then shows the case's name instead of raw bytes.
void PrintTo(const WiringCase& c, std::ostream* out) { *out << c.name; }

// Depends on an object named "Hand" and has no null check, so it fits Layout::Play cases only.
Hand* PlayHand(TestWorld& world) { return world.scene().Find("Hand")->GetComponent<Hand>(); }
// Goes through the hand's own reference, so it needs a hand whose dude is still set.
Dude* PlayMascot(TestWorld& world) { return PlayHand(world)->dude.Get(); }

void Lay(Layout layout, TestWorld& world) {
    if (layout == Layout::Play) {
        MainSceneOptions options;
        // Two words held in memory keep these cases independent of the built word list file.
        options.wordList = TextAsset::FromString("cat\ndog\n", "wiring");
        // The mascot, bubble and clips cases reach their components through the hand's dude, so
        // the scene has to include it.
        options.mascot = true;
        BuildMainScene(options);
    } else if (layout == Layout::Boot) {
        // The scene must be registered before it can be loaded by name. The callback supplies test
        // audio in place of the game's.
        BootScene::Register(
            world.engine().scenes(), [] { testkit::AddTestAudio(); }, "");
        // The load has to be complete on return, because the boot cases use SceneChanger::Instance
        // straight afterwards, before any frame is stepped.
        world.engine().scenes().LoadNow(SceneNames::Boot);
    }
}

// Keeps the log's order and drops unrelated lines. The search text matches both forms, "field 'x'
// is not set" and "fields 'x', 'y' are not set".
std::vector<std::string> NotSetLines(const TestWorld& world) {
    std::vector<std::string> lines;
    for (const std::string& line : world.log().Lines())
        if (line.find(" not set") != std::string::npos) lines.push_back(line);
    return lines;
}

class SceneWiring : public ::testing::TestWithParam<WiringCase> {};

TEST_P(SceneWiring, AMissingFieldIsNamedOnceAndItsComponentStaysOff) {
    const WiringCase& c = GetParam();
    TestWorld world;
    Lay(c.layout, world);
    // Must come before the first Step; a field cleared later would already have been seen as set.
    Component* off = c.unwire(world);
    // Several frames rather than one, so a component that complained on each frame would log its
    // line three times and fail the comparison below.
    world.Step(3);

    EXPECT_EQ(NotSetLines(world), c.lines);
    // Null for the as-built cases, which have no component to check.
    if (off) {
        EXPECT_FALSE(off->enabled);
    }
}

// The last argument names each test after its case, for example
// Components/SceneWiring.AMissingFieldIsNamedOnceAndItsComponentStaysOff/HandWithoutItsBoard, so a
// single case can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(
    Components, SceneWiring,
    ::testing::Values(
        WiringCase{"PlaySceneAsBuilt", Layout::Play, [](TestWorld&) -> Component* { return nullptr; }, {}},
        WiringCase{"BootSceneAsBuilt", Layout::Boot, [](TestWorld&) -> Component* { return nullptr; }, {}},
        WiringCase{"HandWithoutItsBoard",
                   Layout::Play,
                   [](TestWorld& w) -> Component* {
                       Hand* hand = PlayHand(w);
                       hand->gridFirst.Reset();
                       return hand;
                   },
                   {"Hand: field 'gridFirst' is not set"}},
        WiringCase{"HandWithoutDictionaryAndScore",
                   Layout::Play,
                   [](TestWorld& w) -> Component* {
                       Hand* hand = PlayHand(w);
                       // Two gaps in one component must give one line that lists both fields, not
                       // a line for each.
                       hand->dict.Reset();
                       hand->score.Reset();
                       return hand;
                   },
                   {"Hand: fields 'dict', 'score' are not set"}},
        WiringCase{"ScoreWithoutItsLeaderboard",
                   Layout::Play,
                   [](TestWorld& w) -> Component* {
                       Score* score = PlayHand(w)->score.Get();
                       // Only the score's own reference is cleared. The hand still points to the
                       // score, so the hand has nothing to report.
                       score->scoreManager.Reset();
                       return score;
                   },
                   {"Score: field 'scoreManager' is not set"}},
        WiringCase{"DefinerWithoutItsPanel",
                   Layout::Play,
                   [](TestWorld& w) -> Component* {
                       WordDefiner* definer = PlayHand(w)->definer.Get();
                       definer->appearer.Reset();
                       return definer;
                   },
                   {"WordDefiner: field 'appearer' is not set"}},
        WiringCase{"PointerWithoutItsGrabCursor",
                   Layout::Play,
                   [](TestWorld& w) -> Component* {
                       auto* picker = w.scene().Find("Pointer")->GetComponent<HoverChecker>();
                       picker->grabCursor = nullptr;
                       return picker;
                   },
                   {"HoverChecker: field 'grabCursor' is not set"}},
        WiringCase{"MascotWithoutItsBubble",
                   Layout::Play,
                   [](TestWorld& w) -> Component* {
                       Dude* dude = PlayMascot(w);
                       dude->bubble.Reset();
                       return dude;
                   },
                   {"Dude: field 'bubble' is not set"}},
        WiringCase{"BubbleWithoutItsVoice",
                   Layout::Play,
                   [](TestWorld& w) -> Component* {
                       SpeechBubble* bubble = PlayMascot(w)->bubble.Get();
                       bubble->soundPosition.Reset();
                       return bubble;
                   },
                   {"SpeechBubble: field 'soundPosition' is not set"}},
        WiringCase{"ClipsWithoutTheThumb",
                   Layout::Play,
                   [](TestWorld& w) -> Component* {
                       // The clips component sits on the same object as the Dude, so no further
                       // reference is followed.
                       auto* clips = PlayMascot(w)->GetComponent<DudeClips>();
                       clips->thumbHand.Reset();
                       return clips;
                   },
                   {"DudeClips: field 'thumbHand' is not set"}},
        WiringCase{"ChangerWithoutItsSpinner",
                   Layout::Boot,
                   [](TestWorld&) -> Component* {
                       // The instance exists only once the boot scene is loaded, which is why this
                       // case uses Layout::Boot.
                       SceneChanger* changer = SceneChanger::Instance.Get();
                       changer->spinner.Reset();
                       return changer;
                   },
                   {"SceneChanger: field 'spinner' is not set"}},
        WiringCase{"BlindersWithoutTheRightPanel",
                   Layout::Boot,
                   [](TestWorld&) -> Component* {
                       // Reached through the changer, whose own reference stays set, so the single
                       // expected line comes from the blinders.
                       Blinders* blinders = SceneChanger::Instance->blinders.Get();
                       blinders->right.Reset();
                       return blinders;
                   },
                   {"Blinders: field 'right' is not set"}},
        WiringCase{"BareActionButton",
                   Layout::Bare,
                   [](TestWorld&) -> Component* { return CreateGameObject("Action")->AddComponent<ActionButton>(); },
                   {"ActionButton: field 'border' is not set"}},
        WiringCase{"BareHud",
                   Layout::Bare,
                   [](TestWorld&) -> Component* { return CreateGameObject("HUD")->AddComponent<HudManager>(); },
                   {"HudManager: fields 'worldCanvas', 'flyingText' are not set"}},
        WiringCase{"BareOutliner",
                   Layout::Bare,
                   [](TestWorld&) -> Component* { return CreateGameObject("Box")->AddComponent<BoxOutlinerScript>(); },
                   {"BoxOutlinerScript: field 'innerObject' is not set"}},
        WiringCase{"BareDemoer",
                   Layout::Bare,
                   [](TestWorld&) -> Component* { return CreateGameObject("Demoer")->AddComponent<DudeDemoer>(); },
                   {"DudeDemoer: field 'dude' is not set"}},
        WiringCase{"BareBlock",
                   Layout::Bare,
                   [](TestWorld&) -> Component* { return CreateGameObject("Block")->AddComponent<TileBlock>(); },
                   {"TileBlock: fields 'tiles', 'sortingGroup' are not set"}}),
    [](const ::testing::TestParamInfo<WiringCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace zuno
