/*
 * Draws the start and name scenes in an offscreen window at several sizes and measures the pixels
 * that come out. Open makes the backend, then a world of the same size, loads one scene and runs
 * it for a second; Draw and Look then read frames from that pair. ExpectReadable judges contrast,
 * while ScreenBox puts layout rectangles into the pixel coordinates of the measured ink, so the
 * two can be compared. A test that loops over sizes ends each pass with TearDown before the next
 * Open.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "MenuFixture.h"
#include "content/scenes/NameScene.h"
#include "content/scenes/StartScene.h"
#include "menus/NameInput.h"
#include "menus/StartView.h"
#include "platform/ui/InputField.h"
#include "sceneflow/SceneNames.h"
#include "testkit/TextLook.h"
#include "testkit/sdl/OffscreenSdl.h"

namespace zuno::testkit {
namespace {

// The menus drawn by the real renderer into an offscreen window, the way a player sees them.
class MenuLook : public ::testing::Test {
protected:
    void Open(const char* scene, int width, int height) {
        backend = OpenOffscreenSdl(width, height);
        ASSERT_TRUE(backend->Ok()) << backend->Error();
        world = std::make_unique<TestWorld>(1, Vector2{static_cast<float>(width), static_cast<float>(height)});
        // The engine gets a plain pointer while the fixture keeps ownership, so the backend has to
        // outlive the world.
        world->engine().SetBackend(backend.get());
        auto& scenes = world->engine().scenes();
        StartSceneOptions start;
        start.wordList = TextAsset::FromString("channelize\n");
        start.mascot = false;
        StartScene::Register(scenes, start);
        NameScene::Register(scenes);
        scenes.LoadNow(scene);
        world->StepSeconds(1);
        size = std::to_string(width) + "x" + std::to_string(height);
    }
    // The world goes first because its engine still points at the backend. The tests call this
    // after each size and the framework calls it once more at the end; resetting an empty pointer
    // does nothing, so the second call has no effect.
    void TearDown() override {
        world.reset();
        backend.reset();
    }

    FrameCapture Draw(const std::string& saveAs = "") { return DrawAndRead(*backend, world->scene(), saveAs); }
    // LookAt gets a way to draw the scene, not a finished picture, so it can ask for frames
    // itself.
    TextLook Look(TextRenderer* text) {
        return LookAt(text, [this] { return Draw(); });
    }

    // The shown text that reads `caption`, or nullptr.
    TextRenderer* TextReading(const std::string& caption) const {
        // The caption must match exactly, and the first match in scene order wins. Texts on
        // inactive objects are passed over, so a hidden label is reported as missing.
        for (const auto& o : world->scene().Objects())
            if (auto* t = o->GetComponent<TextRenderer>(); t && t->text == caption && o->ActiveInHierarchy()) return t;
        return nullptr;
    }

    // The screen rectangle of `rect` in PNG pixels (from the top-left).
    PixelBox ScreenBox(const RectTransform& rect) const {
        // Layout counts y from the bottom and pictures count it from the top, so the upper edge
        // comes from y plus height. On a screen 720 high, a rectangle at y 100 and 50 high spans
        // rows 570 to 620.
        const Rect r = rect.ScreenRect();
        const float height = backend->ScreenSize().y;
        PixelBox box;
        box.Add(static_cast<int>(r.x), static_cast<int>(height - (r.y + r.height)));
        box.Add(static_cast<int>(r.x + r.width), static_cast<int>(height - r.y));
        return box;
    }

    struct Expect {
        std::string name;
        TextRenderer* text;
        float minContrast;
    };
    // A missing or undrawn text ends the list, since there is no contrast to measure. Low contrast
    // is only noted, so one run reports each weak text after it as well.
    void ExpectReadable(const std::vector<Expect>& expects) {
        for (const Expect& e : expects) {
            ASSERT_NE(e.text, nullptr) << e.name << " at " << size;
            const TextLook look = Look(e.text);
            ASSERT_GT(look.pixels, 0) << e.name << " at " << size << " is not drawn";
            EXPECT_GE(look.contrast, e.minContrast) << e.name << " at " << size;
            // The measured ratio goes into the test report even on success. The size is part of
            // the key because a repeated key would overwrite the value of the pass before.
            RecordProperty(e.name + " " + size, std::to_string(look.contrast) + ":1");
        }
    }

    // Declared before the world so that, if TearDown never ran, members destroyed in reverse order
    // would still drop the world first.
    std::unique_ptr<SdlBackend> backend;
    std::unique_ptr<TestWorld> world;
    std::string size;
};

// A wide shape, a tall one, and the wide one again at half size, where letters have far fewer
// pixels to stand out with.
constexpr std::pair<int, int> Screens[] = {{1280, 720}, {390, 844}, {640, 360}};

// Every text of the start menu stands out from the sky or the card behind it: 4.5:1 for the
// texts of body size, 3:1 for the title.
TEST_F(MenuLook, EveryTextOfTheStartMenuReadsAgainstWhatIsBehindIt) {
    for (const auto& [w, h] : Screens) {
        Open(SceneNames::Start, w, h);
        Draw("start_" + size + ".png");
        StartView* view = FindComponent<StartView>(world->scene());
        ASSERT_NE(view, nullptr);
        // Fixed captions are found by their words; the word of the day and the board message come
        // from the view's own fields, because their text can vary.
        ExpectReadable({{"title", TextReading("ZUNO"), 3},
                        {"word of the day label", TextReading("Word of the day"), 4.5f},
                        {"word of the day", view->wotd.Get(), 4.5f},
                        {"leaderboard title", TextReading("Leaderboard"), 4.5f},
                        {"leaderboard message", view->boardMessage.Get(), 4.5f},
                        {"offline note", TextReading("offline"), 4.5f},
                        {"Start label", TextReading("Start"), 4.5f},
                        {"Quit label", TextReading("Quit"), 4.5f},
                        {"Options label", TextReading("Options"), 4.5f}});
        TearDown();
    }
}

TEST_F(MenuLook, TheNamePromptReadsAgainstTheSky) {
    for (const auto& [w, h] : Screens) {
        Open(SceneNames::Name, w, h);
        ExpectReadable({{"prompt", TextReading("Your name for the leaderboard"), 4.5f},
                        {"Play label", TextReading("Play"), 4.5f}});
        TearDown();
    }
}

// With the field empty and focused, the caret waits at the field's start and the placeholder
// begins after it, the two apart.
TEST_F(MenuLook, TheCaretOfAnEmptyNameFieldStandsBeforeThePlaceholder) {
    for (const auto& [w, h] : Screens) {
        Open(SceneNames::Name, w, h);
        NameInput* entry = FindComponent<NameInput>(world->scene());
        ASSERT_NE(entry, nullptr);
        InputField& field = *entry->field;
        ASSERT_TRUE(field.IsFocused()) << size;
        // The caret is not visible in every frame, so this waits for it, giving up after 120
        // frames.
        for (int i = 0; i < 120 && !field.CaretVisible(); ++i) world->Step();
        ASSERT_TRUE(field.CaretVisible()) << size;
        world->Step(); // the field shows the caret on its next update
        ASSERT_TRUE(field.CaretVisible()) << size;
        Draw("name_caret_" + size + ".png");

        // The field holds no text, so whatever ink its text component leaves is the caret.
        const TextLook caret = Look(field.textComponent.Get());
        const TextLook hint = Look(field.placeholder.Get());
        ASSERT_GT(caret.pixels, 0) << "no caret drawn at " << size;
        ASSERT_GT(hint.pixels, 0) << "no placeholder drawn at " << size;
        EXPECT_FALSE(caret.ink.Overlaps(hint.ink)) << "the caret crosses the placeholder at " << size;
        EXPECT_LT(caret.ink.right, hint.ink.left) << "the caret does not come first at " << size;
        const PixelBox box = ScreenBox(*field.GetComponent<RectTransform>());
        EXPECT_GE(caret.ink.left, box.left) << size;
        // In a field 400 pixels wide, the caret must begin less than 50 pixels from the left edge.
        EXPECT_LT(caret.ink.left - box.left, box.Width() / 8) << "the caret is not at the field's start at " << size;
        TearDown();
    }
}

// The line that says why Return did nothing reads under the field, clear of it and of the Play
// button, at every shape.
TEST_F(MenuLook, TheNameNoticeReadsBetweenTheFieldAndTheButton) {
    for (const auto& [w, h] :
         {std::pair{1280, 720}, std::pair{390, 844}, std::pair{600, 1000}, std::pair{2560, 1080}}) {
        Open(SceneNames::Name, w, h);
        NameInput* entry = FindComponent<NameInput>(world->scene());
        ASSERT_NE(entry, nullptr);
        Tap(*world, Key::Return);
        world->StepSeconds(0.2f);
        ASSERT_TRUE(entry->notice && entry->notice->enabled) << size;
        Draw("name_notice_" + size + ".png");
        ExpectReadable({{"notice", entry->notice.Get(), 4.5f}});
        const TextLook notice = Look(entry->notice.Get());
        const PixelBox field = ScreenBox(*entry->field->GetComponent<RectTransform>());
        TextRenderer* play = TextReading("Play");
        ASSERT_NE(play, nullptr);
        // The label is only part of the button, so the parent's rectangle is the one the notice
        // has to clear.
        Transform* button = play->transform().Parent();
        ASSERT_NE(button, nullptr);
        const PixelBox ok = ScreenBox(*button->gameObject().GetComponent<RectTransform>());
        EXPECT_FALSE(notice.ink.Overlaps(field)) << "the notice covers the field at " << size;
        EXPECT_FALSE(notice.ink.Overlaps(ok)) << "the notice covers the Play button at " << size;
        // Rows count downward here, so a larger top means the notice lies lower than the field.
        EXPECT_GT(notice.ink.top, field.bottom) << size;
        EXPECT_LT(notice.ink.bottom, ok.top) << size;
        TearDown();
    }
}

} // namespace
} // namespace zuno::testkit
