/*
 * Loads the game's scenes at a range of screen sizes and measures where things land, in screen
 * pixels. For the interface, the walk starts at the canvases, takes the outermost drawn elements
 * as one level, checks them against their frame and each other, then repeats this inside each
 * element that is not a control. The board, the hand area and the mascot live in the world, so the
 * main camera projects them to screen rectangles first. Each test builds a world of the case's
 * size before it loads the scene, and lets it run a while before measuring.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "content/scenes/MainScene.h"
#include "content/scenes/NameScene.h"
#include "content/scenes/StartScene.h"
#include "layoutkit/LayoutCheck.h"
#include "mascot/Dude.h"
#include "mascot/DudeDemoer.h"
#include "menus/OptionsView.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderers.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Selectable.h"
#include "play/Board.h"
#include "play/Hand.h"

namespace zuno {
namespace {

using testkit::TestWorld;

// The smallest control a finger can hit reliably, in screen pixels.
constexpr float MinTouch = 44;
// Rounding of the layout to pixels.
constexpr float Slack = 0.5f;

// A named screen rectangle with its origin at the lower left, y growing upwards. Only elements
// marked as controls are held to the touch size, so projected world boxes leave the mark off.
struct Element {
    std::string name;
    Rect rect;
    bool control;
};

// An element that draws nothing (a switched-off renderer, an empty line) takes no room.
bool Drawn(const GameObject& go) {
    // A Selectable counts even when it has no picture or text of its own, since its rectangle is
    // what a finger has to hit.
    const auto* text = go.GetComponent<TextRenderer>();
    const auto* image = go.GetComponent<Image>();
    const auto* raw = go.GetComponent<RawImage>();
    return (image && image->enabled) || (raw && raw->enabled) || (text && text->enabled && !text->text.empty()) ||
           go.GetComponent<Selectable>();
}

// Rectangles of a pixel or less in either direction count as collapsed and are not checked.
bool HasArea(const Rect& r) { return r.width > 1 && r.height > 1; }

// This and Inside both pass the half-pixel Slack, so edges that merely meet after rounding are
// neither an overlap nor a cut-off.
float OverlapArea(const Rect& a, const Rect& b) { return testkit::OverlapArea(a, b, Slack); }
bool Inside(const Rect& inner, const Rect& outer) { return testkit::Inside(inner, outer, Slack); }

std::string Describe(const Element& e) {
    std::ostringstream out;
    out << "'" << e.name << "' at (" << e.rect.x << ", " << e.rect.y << ") size " << e.rect.width << " x "
        << e.rect.height;
    return out.str();
}

// The outermost drawn elements under `tf`: each drawn, active object with a visible rectangle,
// without looking into it. `skip` leaves a subtree out.
void Outermost(const Transform& tf, std::vector<const GameObject*>& out, const std::string& skip) {
    // The walk covers the children only; `tf` itself is never added. An inactive or skipped child
    // takes its whole subtree with it.
    for (const Transform* child : tf.Children()) {
        const GameObject& go = child->gameObject();
        if (!go.ActiveInHierarchy() || go.name == skip) continue;
        const auto* rect = go.GetComponent<RectTransform>();
        if (rect && Drawn(go)) {
            // The walk stops at a drawn element even when it has no area, so the children of a
            // collapsed element are not reported either.
            if (HasArea(rect->ScreenRect())) out.push_back(&go);
            continue;
        }
        // An object that draws nothing is only a holder: its children join the current level as if
        // they were direct ones.
        Outermost(*child, out, skip);
    }
}

// The object must have a RectTransform, as it is used without a test; Outermost hands out only
// such objects.
Element ToElement(const GameObject& go) {
    return {go.name, go.GetComponent<RectTransform>()->ScreenRect(), go.GetComponent<Selectable>() != nullptr};
}

// Checks one level: the elements lie inside `frame`, none overlaps another, controls are big
// enough to touch; then the same inside each element that is not a control.
void CheckLevel(const std::vector<const GameObject*>& level, const Rect& frame, const std::string& where,
                std::vector<Element> extra = {}) {
    // The extra elements are checked against the frame and against the level, but have no object
    // behind them, so the descent below leaves them out.
    std::vector<Element> elements = std::move(extra);
    for (const GameObject* go : level) elements.push_back(ToElement(*go));
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const Element& e = elements[i];
        EXPECT_TRUE(Inside(e.rect, frame)) << where << ": " << Describe(e) << " is cut off";
        if (e.control) {
            // With the slack taken off, 43.5 pixels is the least that passes.
            EXPECT_GE(e.rect.width, MinTouch - Slack) << where << ": " << Describe(e) << " is too narrow to touch";
            EXPECT_GE(e.rect.height, MinTouch - Slack) << where << ": " << Describe(e) << " is too low to touch";
        }
        // Starting after i compares each pair once: three elements give 0-1, 0-2 and 1-2.
        for (std::size_t j = i + 1; j < elements.size(); ++j)
            EXPECT_EQ(OverlapArea(e.rect, elements[j].rect), 0)
                << where << ": " << Describe(e) << " overlaps " << Describe(elements[j]);
    }
    for (const GameObject* go : level) {
        if (go->GetComponent<Selectable>()) continue; // a control's caption fills it
        std::vector<const GameObject*> inner;
        Outermost(go->transform(), inner, "");
        // The element's own rectangle becomes the frame, so its contents must stay within it, not
        // just on the screen. The path grows with each step, as in "Main_390x844 options /
        // Content".
        CheckLevel(inner, ToElement(*go).rect, where + " / " + go->name);
    }
}

// The board and the hand area of the play scene on screen, for the controls to keep clear of.
std::vector<Element> PlayArea() {
    // Needs a loaded scene, since both the main camera and the hand's position are taken from it.
    const Camera* cam = Camera::Main();
    auto box = [cam](const char* name, Vector3 min, Vector3 max) {
        // Two opposite corners are projected, then ordered by the smaller coordinate and the
        // absolute difference, so the rectangle is right whichever corner lands lower or further
        // left.
        const Vector3 a = cam->WorldToScreenPoint(min);
        const Vector3 b = cam->WorldToScreenPoint(max);
        return Element{name, {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)}, false};
    };
    const Vector3 first = MainSceneLayout::GridFirst;
    // The hand moves with the layout (below the board when the screen stands upright).
    const Hand* driver = FindPlayDriver(Engine::Require().scene());
    const Vector3 hand = driver ? driver->transform().Position() : MainSceneLayout::HandPosition;
    // The board's box reaches half a cell beyond the centres of its outer cells, with rows running
    // downwards from the first. Were there 5 rows, it would span y from 0.5 to -4.5 around that
    // first cell, 5 units in all. The hand area is a square of 5.4 units centred on the hand.
    return {
        box("board", first + Vector3{-0.5f, -(Board::Rows - 0.5f), 0}, first + Vector3{Board::Columns - 0.5f, 0.5f, 0}),
        box("hand area", hand - Vector3{2.7f, 2.7f, 0}, hand + Vector3{2.7f, 2.7f, 0})};
}

struct LayoutCase {
    const char* scene;
    int width;
    int height;
};

// Gives names such as "Start_390x844", built from letters, digits and underscores because
// GoogleTest accepts nothing else. The tests also call it to label their failures; it reads only
// the parameter, so they pass 0 as the index.
std::string CaseName(const ::testing::TestParamInfo<LayoutCase>& info) {
    return std::string(info.param.scene) + "_" + std::to_string(info.param.width) + "x" +
           std::to_string(info.param.height);
}

class Layout : public ::testing::TestWithParam<LayoutCase> {
protected:
    // The world comes from the test, already at the case's screen size. The second of stepping
    // lets the scene's opening movement finish, so that resting places are measured.
    void Load(TestWorld& world) {
        auto& scenes = world.engine().scenes();
        testkit::RegisterMenuScenes(scenes, TextAsset::FromString("cat\ndog\n"));
        scenes.LoadNow(GetParam().scene);
        world.StepSeconds(1);
    }
    // The elements of all canvases form a single level, so those on different canvases are checked
    // against each other too.
    static std::vector<const GameObject*> Level(const std::string& skip) {
        std::vector<const GameObject*> level;
        for (Canvas* canvas : Canvas::AllInDrawOrder()) Outermost(canvas->transform(), level, skip);
        return level;
    }
};

TEST_P(Layout, NothingOverlapsIsCutOffOrTooSmallToTouch) {
    const LayoutCase c = GetParam();
    TestWorld world(1, {static_cast<float>(c.width), static_cast<float>(c.height)});
    Load(world);
    const Rect screen{0, 0, static_cast<float>(c.width), static_cast<float>(c.height)};
    // Only the play scene has a board and a hand area to keep clear of; the menus start with no
    // extra elements.
    std::vector<Element> world2d = std::string(c.scene) == "Main" ? PlayArea() : std::vector<Element>{};
    // The options subtree is left out here; OptionsLayout measures the panel once it is open.
    const std::vector<const GameObject*> level = Level("Options Slide");
    // Together with the count of controls, this keeps the test from passing on a scene that shows
    // nothing, where the checks below would have nothing to compare.
    ASSERT_GE(level.size(), 2u);
    int controls = 0;
    for (const GameObject* go : level) controls += go->GetComponent<Selectable>() ? 1 : 0;
    EXPECT_GE(controls, 1);
    CheckLevel(level, screen, CaseName({c, 0}), world2d);
}

// The screen rectangle of a world box, from the main camera.
Rect ToScreen(const Rect& world) {
    const Camera* cam = Camera::Main();
    const Vector3 a = cam->WorldToScreenPoint({world.x, world.y, 0});
    const Vector3 b = cam->WorldToScreenPoint({world.x + world.width, world.y + world.height, 0});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// Every sprite drawn under `tf`, in its subtree.
void Sprites(const Transform& tf, std::vector<const SpriteRenderer*>& out) {
    // Unlike Outermost, this includes `tf` itself and goes on below a drawn sprite, because each
    // part of a figure has its own bounds.
    const GameObject& go = tf.gameObject();
    if (!go.ActiveInHierarchy()) return;
    if (const auto* sprite = go.GetComponent<SpriteRenderer>(); sprite && sprite->enabled) out.push_back(sprite);
    for (const Transform* child : tf.Children()) Sprites(*child, out);
}

// A suite of its own, so that it can run on its own list of cases while sharing the loading and
// the walk.
class MascotLayout : public Layout {};

// The demonstration mascot of the start menu pops up now and then, never over a button: every
// frame for a minute, each drawn part of it is checked against every control on screen.
TEST_P(MascotLayout, TheDemoMascotNeverCoversAButton) {
    const LayoutCase c = GetParam();
    TestWorld world(1, {static_cast<float>(c.width), static_cast<float>(c.height)});
    Load(world);
    const DudeDemoer* demo = testkit::FindComponent<DudeDemoer>(world.scene());
    ASSERT_NE(demo, nullptr);
    const Dude* dude = demo->dude.Get();
    ASSERT_NE(dude, nullptr);
    // The buttons are measured once, before the mascot moves, and taken to stay put for the whole
    // minute.
    std::vector<Element> buttons;
    for (const GameObject* go : Level("Options Slide"))
        if (go->GetComponent<Selectable>()) buttons.push_back(ToElement(*go));
    ASSERT_GE(buttons.size(), 3u);
    const float screenBottom = 0;
    int shownFrames = 0;
    int overlaps = 0;
    // 60 * 60 frames are a minute at 60 frames a second. The loop ends after the frame in which
    // the fifth overlap is found, to keep a broken layout from flooding the output.
    for (int frame = 0; frame < 60 * 60 && overlaps < 5; ++frame) {
        world.Step();
        bool onScreen = false;
        std::vector<const SpriteRenderer*> parts;
        Sprites(dude->transform(), parts);
        for (const SpriteRenderer* part : parts) {
            const Element e{part->gameObject().name, ToScreen(part->Bounds()), false};
            // A part shows once its top edge is more than a pixel above the bottom of the screen:
            // at y -40, a height of 41 does not count, 42 does.
            onScreen = onScreen || e.rect.y + e.rect.height > screenBottom + 1;
            for (const Element& b : buttons)
                if (OverlapArea(e.rect, b.rect) > 0) {
                    ++overlaps;
                    ADD_FAILURE() << CaseName({c, 0}) << ": the mascot's " << Describe(e) << " covers " << Describe(b)
                                  << " at x " << dude->transform().Position().x;
                }
        }
        shownFrames += onScreen ? 1 : 0;
    }
    // More than 300 frames, five seconds of the minute, must show the mascot; if it stayed hidden,
    // the overlap check would pass without testing anything.
    EXPECT_GT(shownFrames, 60 * 5) << "the mascot hardly ever shows at " << CaseName({c, 0});
}

class OptionsLayout : public Layout {};

TEST_P(OptionsLayout, TheOpenOptionsPanelFitsTheScreen) {
    const LayoutCase c = GetParam();
    TestWorld world(1, {static_cast<float>(c.width), static_cast<float>(c.height)});
    Load(world);
    OptionsView* view = testkit::FindComponent<OptionsView>(world.scene());
    ASSERT_NE(view, nullptr);
    view->ToggleOptions(true);
    // Gives the panel time to finish opening before it is measured.
    world.StepSeconds(2);
    const Rect screen{0, 0, static_cast<float>(c.width), static_cast<float>(c.height)};
    const GameObject* content = world.scene().Find("Content");
    ASSERT_NE(content, nullptr);
    // The panel is the only element of its level, so it is not compared with what it covers; it
    // must fit the screen, and its contents must fit the panel.
    CheckLevel({content}, screen, CaseName({c, 0}) + " options");
}

// From a phone held upright (9:19.5) and a tablet (3:4) to an ultrawide desktop (21:9).
INSTANTIATE_TEST_SUITE_P(Screens, Layout,
                         ::testing::Values(LayoutCase{"Start", 1280, 720}, LayoutCase{"Start", 390, 844},
                                           LayoutCase{"Start", 1680, 720}, LayoutCase{"Start", 1080, 1920},
                                           LayoutCase{"Start", 1024, 768}, LayoutCase{"Start", 768, 1024},
                                           LayoutCase{"Name", 1280, 720}, LayoutCase{"Name", 390, 844},
                                           LayoutCase{"Name", 1680, 720}, LayoutCase{"Name", 1080, 1920},
                                           LayoutCase{"Main", 1280, 720}, LayoutCase{"Main", 390, 844},
                                           LayoutCase{"Main", 1680, 720}),
                         CaseName);

// The same six sizes as the Start cases of Layout. The test insists on a DudeDemoer and at least
// three buttons, so the other scenes are not listed.
INSTANTIATE_TEST_SUITE_P(Screens, MascotLayout,
                         ::testing::Values(LayoutCase{"Start", 1280, 720}, LayoutCase{"Start", 390, 844},
                                           LayoutCase{"Start", 1680, 720}, LayoutCase{"Start", 1080, 1920},
                                           LayoutCase{"Start", 1024, 768}, LayoutCase{"Start", 768, 1024}),
                         CaseName);

// The panel is opened from both the start menu and the play scene, each in wide and upright
// shapes.
INSTANTIATE_TEST_SUITE_P(Screens, OptionsLayout,
                         ::testing::Values(LayoutCase{"Start", 1280, 720}, LayoutCase{"Start", 390, 844},
                                           LayoutCase{"Start", 1680, 720}, LayoutCase{"Start", 1080, 1920},
                                           LayoutCase{"Main", 1280, 720}, LayoutCase{"Main", 390, 844},
                                           LayoutCase{"Main", 1680, 720}),
                         CaseName);

} // namespace
} // namespace zuno
