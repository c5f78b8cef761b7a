#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "testkit/TestWorld.h"

namespace zuno {
namespace {

using testkit::TestWorld;

Canvas* MakeCanvas(int sortingOrder = 0) {
    GameObject* go = CreateGameObject("Canvas");
    auto* canvas = go->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    return canvas;
}

// A fixed-size rectangle centred on `center` (canvas units from the parent's bottom-left).
RectTransform* MakeRect(const char* name, Transform& parent, Vector2 center, Vector2 size) {
    GameObject* go = CreateGameObject(name, &parent);
    auto* rect = go->AddComponent<RectTransform>();
    rect->Place({0, 0}, {0.5f, 0.5f}, center, size);
    return rect;
}

Button* MakeButton(Transform& parent, Vector2 center, int* clicks) {
    RectTransform* rect = MakeRect("Button", parent, center, {200, 80});
    auto* image = rect->gameObject().AddComponent<Image>();
    auto* button = rect->gameObject().AddComponent<Button>();
    button->targetGraphic = Ref(image);
    button->onClick.push_back([clicks] { ++*clicks; });
    return button;
}

void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

TEST(RectTransform, LaysOutByAnchorsPivotAndCanvasScaleAtEveryScreenSize) {
    TestWorld world;
    Canvas* canvas = MakeCanvas();

    // A panel in the top-right corner, 10 and 20 units in from the edges.
    GameObject* panelGo = CreateGameObject("Panel", &canvas->transform());
    auto* panel = panelGo->AddComponent<RectTransform>();
    panel->Place({1, 1}, {1, 1}, {-10, -20}, {200, 100});
    // A child filling the panel less a 10-unit border.
    GameObject* innerGo = CreateGameObject("Inner", &panelGo->transform());
    auto* inner = innerGo->AddComponent<RectTransform>();
    inner->Stretch(10);

    struct Case {
        Vector2 screen;
        float scale;
    };
    // Width and height matched half and half: the scale is the geometric mean of both ratios.
    for (const Case& c : {Case{{1280, 720}, 1}, Case{{2560, 1440}, 2}, Case{{1920, 720}, 1.2247449f}}) {
        SCOPED_TRACE(c.screen.x);
        world.backend.size = c.screen;
        const float s = c.scale;
        EXPECT_NEAR(canvas->ScaleFactor(), s, 1e-4f);
        ExpectRect(panel->ScreenRect(), {c.screen.x - (10 + 200) * s, c.screen.y - (20 + 100) * s, 200 * s, 100 * s});
        ExpectRect(inner->ScreenRect(), {c.screen.x - 200 * s, c.screen.y - 110 * s, 180 * s, 80 * s});
        EXPECT_NEAR(inner->PixelScale().y, s, 1e-4f);
    }

    // Matching width only: a taller screen keeps the width's scale.
    canvas->matchWidthOrHeight = 0;
    world.backend.size = {640, 720};
    EXPECT_NEAR(canvas->ScaleFactor(), 0.5f, 1e-5f);
}

TEST(RectTransform, LocalScaleScalesTheRectAndItsChildrenAboutThePivot) {
    TestWorld world;
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = MakeRect("Panel", canvas->transform(), {640, 360}, {400, 200});
    RectTransform* child = MakeRect("Child", panel->transform(), {100, 50}, {100, 50});

    panel->transform().SetLocalScale({0.5f, 0.5f, 1});
    ExpectRect(panel->ScreenRect(), {540, 310, 200, 100});
    // The child's offset from the panel's corner shrinks with the panel.
    ExpectRect(child->ScreenRect(), {540 + 25, 310 + 12.5f, 50, 25});

    panel->transform().SetLocalScale({0, 2, 1});
    EXPECT_EQ(panel->ScreenRect().width, 0);
    EXPECT_EQ(child->Size().x, 100); // the own size stays, only the drawing shrinks
}

TEST(EventSystem, ClickRunsOnlyWhenPressAndReleaseAreOnTheButton) {
    TestWorld world;
    Canvas* canvas = MakeCanvas();
    int clicks = 0;
    Button* button = MakeButton(canvas->transform(), {640, 360}, &clicks);
    auto* image = button->targetGraphic.Get();

    world.PointerToScreen({640, 360});
    world.Step();
    EXPECT_EQ(image->color, button->highlightedColor);
    world.Press();
    world.Step();
    EXPECT_EQ(image->color, button->pressedColor);
    world.Release();
    world.Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(EventSystem::Selected(), &button->gameObject());

    // Pressed on the button, released after leaving it: no click, and the look goes back.
    world.Press();
    world.Step();
    world.PointerToScreen({100, 100});
    world.Step();
    world.Release();
    world.Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(image->color, button->normalColor);

    // Pressed outside, released on the button: no click either; the press cleared the selection.
    world.Press();
    world.Step();
    EXPECT_EQ(EventSystem::Selected(), nullptr);
    world.PointerToScreen({640, 360});
    world.Step();
    world.Release();
    world.Step();
    EXPECT_EQ(clicks, 1);

    // A tap within one frame counts; a button that is not interactable ignores it.
    world.Press();
    world.Release();
    world.Step();
    EXPECT_EQ(clicks, 2);
    button->interactable = false;
    world.Press();
    world.Release();
    world.Step();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(image->color, button->disabledColor);
}

TEST(EventSystem, TheTopmostActiveControlTakesThePointer) {
    TestWorld world;
    Canvas* top = MakeCanvas(10);
    Canvas* bottom = MakeCanvas(0); // made later, but drawn below
    int topClicks = 0, bottomClicks = 0, laterClicks = 0;
    Button* onTop = MakeButton(top->transform(), {640, 360}, &topClicks);
    MakeButton(bottom->transform(), {640, 360}, &bottomClicks);

    world.PointerToScreen({640, 360});
    world.Press();
    world.Release();
    world.Step();
    EXPECT_EQ(topClicks, 1);
    EXPECT_EQ(bottomClicks, 0);

    // Later in the same canvas draws on top; an inactive object takes nothing.
    Button* later = MakeButton(top->transform(), {640, 360}, &laterClicks);
    world.Press();
    world.Release();
    world.Step();
    EXPECT_EQ(laterClicks, 1);
    later->gameObject().SetActive(false);
    onTop->gameObject().SetActive(false);
    world.Press();
    world.Release();
    world.Step();
    EXPECT_EQ(bottomClicks, 1);
    EXPECT_EQ(topClicks, 1);
    EXPECT_EQ(laterClicks, 1);
}

TEST(EventSystem, EventsBubbleFromAnImageToTheNearestHandlerAndHoverFollowsTheChain) {
    TestWorld world;
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = MakeRect("Panel", canvas->transform(), {640, 360}, {600, 400});
    auto* trigger = panel->gameObject().AddComponent<EventTrigger>();
    std::vector<std::string> seen;
    trigger->onPointerEnter.push_back([&] { seen.push_back("enter"); });
    trigger->onPointerExit.push_back([&] { seen.push_back("exit"); });
    trigger->onPointerDown.push_back([&] { seen.push_back("down"); });
    trigger->onPointerUp.push_back([&] { seen.push_back("up"); });
    trigger->onPointerClick.push_back([&] { seen.push_back("click"); });
    // An icon on the panel has no handler of its own: its events go to the panel.
    RectTransform* icon = MakeRect("Icon", panel->transform(), {300, 200}, {50, 50});
    icon->gameObject().AddComponent<Image>();
    // A button on the panel keeps the panel hovered while the pointer is over it.
    int clicks = 0;
    MakeButton(panel->transform(), {100, 100}, &clicks);

    world.PointerToScreen({640, 360}); // on the icon
    world.Step();
    world.Press();
    world.Step();
    world.Release();
    world.Step();
    world.PointerToScreen({440, 260}); // on the button, still on the panel
    world.Step();
    world.PointerToScreen({10, 10}); // off everything
    world.Step();

    EXPECT_EQ(seen, (std::vector<std::string>{"enter", "down", "up", "click", "exit"}));
    EXPECT_EQ(clicks, 0);
}

TEST(Slider, PressAndDragSetTheValueAndReportEveryChange) {
    TestWorld world;
    Canvas* canvas = MakeCanvas();
    RectTransform* rect = MakeRect("Slider", canvas->transform(), {640, 360}, {400, 40}); // x 440..840
    RectTransform* fill = MakeRect("Fill", rect->transform(), {0, 0}, {0, 0});
    fill->anchorMin = {0, 0};
    fill->anchorMax = {1, 1};
    RectTransform* handle = MakeRect("Handle", rect->transform(), {0, 0}, {20, 40});
    rect->gameObject().AddComponent<Image>();
    auto* slider = rect->gameObject().AddComponent<Slider>();
    slider->fillRect = Ref(fill);
    slider->handleRect = Ref(handle);
    std::vector<float> reported;
    slider->onValueChanged.push_back([&](float v) { reported.push_back(v); });

    world.PointerToScreen({540, 360});
    world.Press();
    world.Step();
    EXPECT_FLOAT_EQ(slider->Value(), 0.25f);
    world.PointerToScreen({740, 380});
    world.Step();
    EXPECT_FLOAT_EQ(slider->Value(), 0.75f);
    // Dragging past the end clamps, also outside the slider's rectangle.
    world.PointerToScreen({2000, 100});
    world.Step();
    world.Step(); // held still: no new report
    world.Release();
    world.Step();
    EXPECT_EQ(reported, (std::vector<float>{0.25f, 0.75f, 1.0f}));
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 1.0f);
    EXPECT_FLOAT_EQ(handle->anchorMin.x, 1.0f);

    // Set by code: reported when it changes, not when it stays; the range is kept.
    slider->SetValue(0.5f);
    slider->SetValue(0.5f);
    slider->SetValue(-3);
    EXPECT_EQ(reported, (std::vector<float>{0.25f, 0.75f, 1.0f, 0.5f, 0.0f}));
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.0f);
}

struct FieldFixture {
    InputField* field = nullptr;
    TextRenderer* shown = nullptr;
    TextRenderer* hint = nullptr;
    std::vector<std::string> submitted;

    FieldFixture() {
        Canvas* canvas = MakeCanvas();
        RectTransform* rect = MakeRect("Field", canvas->transform(), {640, 360}, {400, 60});
        rect->gameObject().AddComponent<Image>();
        RectTransform* textRect = MakeRect("Text", rect->transform(), {200, 30}, {380, 50});
        shown = textRect->gameObject().AddComponent<TextRenderer>();
        RectTransform* hintRect = MakeRect("Placeholder", rect->transform(), {200, 30}, {380, 50});
        hint = hintRect->gameObject().AddComponent<TextRenderer>();
        hint->text = "Your name";
        field = rect->gameObject().AddComponent<InputField>();
        field->textComponent = Ref(shown);
        field->placeholder = Ref(hint);
        field->caretBlinkRate = 0; // a steady caret keeps the shown text predictable
        field->onEndEdit.push_back([this](const std::string& s) { submitted.push_back(s); });
    }
};

void Click(TestWorld& world, Vector2 at) {
    world.PointerToScreen(at);
    world.Press();
    world.Release();
    world.Step();
}

TEST(InputField, TypingNeedsFocusAndReturnSubmits) {
    TestWorld world;
    FieldFixture f;
    world.Type("ignored");
    world.Step();
    EXPECT_EQ(f.field->Text(), "");
    EXPECT_TRUE(f.hint->enabled);

    Click(world, {640, 360});
    EXPECT_TRUE(f.field->IsFocused());
    world.Type("Ana");
    world.Step();
    world.Type("s");
    world.KeyDown(Key::Backspace);
    world.Step();
    world.KeyUp(Key::Backspace);
    world.Type("\n\tx");
    world.Step();
    EXPECT_EQ(f.field->Text(), "Anax");
    EXPECT_EQ(f.shown->text, "Anax|");
    EXPECT_FALSE(f.hint->enabled);

    world.KeyDown(Key::Return);
    world.Step();
    EXPECT_EQ(f.submitted, (std::vector<std::string>{"Anax"}));
    EXPECT_FALSE(f.field->IsFocused());
    EXPECT_EQ(f.shown->text, "Anax");
}

TEST(InputField, LimitCountsCharactersAndValidationFiltersThem) {
    TestWorld world;
    FieldFixture f;
    f.field->characterLimit = 5;
    f.field->characterValidation = [](const std::string& c) { return c != ","; };
    Click(world, {640, 360});
    world.Type("J,o\xC3\xABl\xE2\x82\xAC"
               "xyz"); // "J,oël€xyz"
    world.Step();
    EXPECT_EQ(f.field->Text(), "Jo\xC3\xABl\xE2\x82\xAC");
    // Backspace removes a whole character, not a byte.
    world.KeyDown(Key::Backspace);
    world.Step();
    EXPECT_EQ(f.field->Text(), "Jo\xC3\xABl");

    // Clicking elsewhere ends the edit with the text as it is.
    Click(world, {10, 10});
    world.Step();
    EXPECT_FALSE(f.field->IsFocused());
    EXPECT_EQ(f.submitted, (std::vector<std::string>{"Jo\xC3\xABl"}));
}

// A phone's keyboard edits the page's own text box; the field asks for it while focused, with
// its text, and takes each whole new text through the same limit and validation as typing.
TEST(InputField, AskedForTextBoxEditsReplaceTheTextThroughTheSameRules) {
    TestWorld world;
    FieldFixture f;
    f.field->characterLimit = 5;
    f.field->characterValidation = [](const std::string& c) { return c != ","; };
    int changes = 0;
    f.field->onValueChanged.push_back([&changes](const std::string&) { ++changes; });
    world.Step();
    EXPECT_FALSE(world.engine().input().TextEntryRequest());

    Click(world, {640, 360});
    world.Type("Jo");
    world.Step();
    ASSERT_TRUE(world.engine().input().TextEntryRequest());
    EXPECT_EQ(*world.engine().input().TextEntryRequest(), "Jo");

    // An input method rewrote the word: the whole text is replaced, not appended to.
    world.engine().input().FeedTextReplacement("J,o\xC3\xABlle\n!");
    world.Step();
    EXPECT_EQ(f.field->Text(), "Jo\xC3\xABll");
    EXPECT_EQ(*world.engine().input().TextEntryRequest(), "Jo\xC3\xABll");
    const int before = changes;
    world.engine().input().FeedTextReplacement("Jo\xC3\xABll");
    world.Step();
    EXPECT_EQ(changes, before) << "the same text again is no change";

    world.KeyDown(Key::Return);
    world.Step();
    EXPECT_EQ(f.submitted, (std::vector<std::string>{"Jo\xC3\xABll"}));
    EXPECT_FALSE(world.engine().input().TextEntryRequest()) << "the text box goes once the edit ends";
    world.engine().input().FeedTextReplacement("late");
    world.Step();
    EXPECT_EQ(f.field->Text(), "Jo\xC3\xABll") << "an unfocused field ignores the text box";
}

} // namespace
} // namespace zuno
