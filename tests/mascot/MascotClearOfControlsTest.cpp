#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/scenes/MainScene.h"
#include "mascot/Dude.h"
#include "mascot/DudeClips.h"
#include "mascot/SpeechBubble.h"
#include "online/WordDefiner.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/store/Preferences.h"
#include "platform/ui/FrameDrawList.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "play/Board.h"
#include "play/Hand.h"
#include "testkit/TestWorld.h"

namespace zuno::testkit {
namespace {

std::string SizeName(Vector2 s) {
    return std::to_string(static_cast<int>(s.x)) + "x" + std::to_string(static_cast<int>(s.y));
}

// The play scene with its menu buttons, the mascot and the definitions.
Hand* BuildPlay(bool intro) {
    if (!intro) Preferences::SetInt(Dude::GetTutorialName(Tutorial::Intro), 1);
    MainSceneOptions options;
    options.wordList = TextAsset::FromString("cat\n", "words");
    options.decorations = 0;
    options.mascot = true;
    options.menus = true;
    BuildMainScene(options);
    return Engine::Require().scene().Find("Hand")->GetComponent<Hand>();
}

// The world rectangles of the controls a player can press now.
std::vector<Rect> Controls(const Scene& scene) {
    std::vector<Rect> out;
    const Camera* cam = Camera::Main();
    for (const auto& object : scene.Objects()) {
        const Selectable* control = object->GetComponent<Selectable>();
        const RectTransform* rect = object->GetComponent<RectTransform>();
        if (!control || !rect || !control->IsInteractable()) continue;
        const Rect s = rect->ScreenRect();
        const Vector3 a = cam->ScreenToWorldPoint({s.x, s.y, 0});
        const Vector3 b = cam->ScreenToWorldPoint({s.x + s.width, s.y + s.height, 0});
        out.push_back({std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)});
    }
    return out;
}

// The body's drawn rectangle, 2.8 by 2.6 units about its centre.
Rect BodyRect(const DudeClips& clips) {
    const Vector3 at = clips.body->Position();
    return {at.x - 1.4f, at.y - 1.3f, 2.8f, 2.6f};
}

bool Overlap(const Rect& a, const Rect& b) {
    constexpr float e = 1e-3f;
    return a.x + e < b.x + b.width && b.x + e < a.x + a.width && a.y + e < b.y + b.height && b.y + e < a.y + a.height;
}

// A reaction to a word in any column comes up clear of the menu buttons: over one it stands on
// top of it instead of behind it, so the buttons stay whole and the face is not cut. Where
// nothing is in its way (the left of a 16:9 view) it rises as far as ever.
TEST(MascotClearOfControls, AReactionStandsOnTheMenuButtonsNotBehindThem) {
    for (const Vector2 screen : {Vector2{1280, 720}, Vector2{1024, 768}, Vector2{2560, 1080}, Vector2{844, 390},
                                 Vector2{390, 844}, Vector2{320, 480}}) {
        TestWorld world(1, screen);
        Hand* hand = BuildPlay(false);
        Dude* dude = hand->dude.Get();
        ASSERT_NE(dude, nullptr);
        DudeClips* clips = dude->clips.Get();
        ASSERT_NE(clips, nullptr);
        world.Step();
        const std::vector<Rect> controls = Controls(world.scene());
        ASSERT_GE(controls.size(), 2u) << "the Menu and Options buttons";
        const float bottom = Camera::Main()->transform().Position().y - Camera::Main()->VisibleHalfHeight();
        for (int column = 0; column < Board::Columns; ++column) {
            const Vector3 p = Board::CellCentre(MainSceneLayout::GridFirst, {column, 2});
            dude->NiceAt(-p.x, p.y > 0, false);
            world.StepSeconds(0.5f);
            const Rect body = BodyRect(*clips);
            for (const Rect& c : controls)
                EXPECT_FALSE(Overlap(body, c))
                    << "column " << column << " at " << SizeName(screen) << ": body (" << body.x << ", " << body.y
                    << ") control (" << c.x << ", " << c.y << ", " << c.width << ", " << c.height << ")";
            if (screen.x == 1280 && column == Board::Columns - 1) {
                // Far from the buttons: up from the bottom edge as before.
                EXPECT_NEAR(body.y + 1.3f, bottom + clips->shownY, 1e-3f);
            }
            world.StepSeconds(1.5f);
        }
    }
}

// While the mascot is up over the definitions' line (the introduction at 16:9 stands right on
// it), the line is drawn in front of the mascot's body and face, so nothing of it is hidden.
TEST(MascotClearOfControls, TheDefinitionsLineIsDrawnInFrontOfTheMascot) {
    for (const Vector2 screen : {Vector2{1280, 720}, Vector2{2560, 1080}, Vector2{844, 390}}) {
        TestWorld world(1, screen);
        Hand* hand = BuildPlay(true);
        world.StepSeconds(2.5f); // the introduction comes up
        ASSERT_TRUE(hand->dude->Showing());
        const TextRenderer* line = hand->definer->field.Get();
        ASSERT_NE(line, nullptr);
        DrawList list;
        FrameDrawList::Build(world.scene(), screen, list);
        int lineAt = -1, lastMascot = -1;
        const Transform* root = &hand->dude->transform();
        const auto& commands = list.Commands();
        for (int i = 0; i < static_cast<int>(commands.size()); ++i) {
            const Component* source = commands[i].source;
            if (!source) continue;
            if (source == line) lineAt = i;
            // The body and everything on it, not the balloon.
            for (const Transform* t = &source->transform(); t; t = t->Parent())
                if (t == root) lastMascot = i;
        }
        ASSERT_GE(lineAt, 0) << "the welcome line is drawn at " << SizeName(screen);
        ASSERT_GE(lastMascot, 0) << "the mascot is drawn at " << SizeName(screen);
        EXPECT_GT(lineAt, lastMascot) << "the mascot hides the line at " << SizeName(screen);
    }
}

// On any screen the balloon's texts read at 11 px or more and the balloon is whole in the view;
// upright it stands clear of the definitions' line above it, the mascot under it.
TEST(MascotClearOfControls, TheBalloonReadsOnASmallPhoneAndStaysInView) {
    for (const Vector2 screen : {Vector2{320, 480}, Vector2{390, 600}, Vector2{390, 844}, Vector2{600, 1000},
                                 Vector2{844, 390}, Vector2{1280, 720}}) {
        TestWorld world(1, screen);
        Hand* hand = BuildPlay(true);
        world.StepSeconds(2.5f);
        Dude* dude = hand->dude.Get();
        ASSERT_TRUE(dude->Showing());
        SpeechBubble* bubble = dude->bubble.Get();
        bubble->SkipMessage();
        world.StepSeconds(0.5f);
        const Camera* cam = Camera::Main();
        const float ppu = cam->Projection().pixelsPerUnit;
        const std::string name = SizeName(screen);
        EXPECT_GE(bubble->textArea->fontSize * ppu, 11) << name;
        ASSERT_TRUE(bubble->continueCue->enabled) << name;
        EXPECT_GE(bubble->continueCue->fontSize * ppu, 11) << name;
        const Vector3 at = bubble->transform().Position();
        const float centre = cam->transform().Position().x;
        EXPECT_GE(at.x - bubble->halfWidth, centre - cam->HalfWidth() - 1e-3f) << name;
        EXPECT_LE(at.x + bubble->halfWidth, centre + cam->HalfWidth() + 1e-3f) << name;
        const float balloonBottom = at.y - bubble->halfHeight;
        const DudeClips* clips = dude->clips.Get();
        EXPECT_LE(clips->body->Position().y + clips->bodyHalfHeight, balloonBottom + 0.31f)
            << "the mascot's head comes up behind the balloon's middle at " << name;
        if (screen.x < screen.y) {
            const Transform& line = hand->definer->transform();
            EXPECT_LT(at.y + bubble->halfHeight, line.Position().y) << "the balloon over the definitions at " << name;
        }
    }
}

} // namespace
} // namespace zuno::testkit
