#include <gtest/gtest.h>

#include <string>

#include "content/scenes/MainScene.h"
#include "mascot/Dude.h"
#include "platform/render/Camera.h"
#include "platform/store/Preferences.h"
#include "play/Board.h"
#include "play/Hand.h"
#include "testkit/TestWorld.h"

namespace zuno::testkit {
namespace {

struct Screen {
    float width, height;
};

// The mascot's reaction to a word comes up inside the view, whichever column the word is in
// and however the screen is held: mirrored about the middle of the view, not about x = 0.
TEST(MascotReaction, ComesUpInsideTheViewForAWordInEveryColumn) {
    for (const Screen screen : {Screen{1280, 720}, Screen{390, 844}, Screen{600, 1000}, Screen{2560, 1080},
                                Screen{1024, 768}, Screen{320, 480}}) {
        const std::string name =
            std::to_string(static_cast<int>(screen.width)) + "x" + std::to_string(static_cast<int>(screen.height));
        TestWorld world(1, {screen.width, screen.height});
        Preferences::SetInt(Dude::GetTutorialName(Tutorial::Intro), 1); // no introduction
        MainSceneOptions options;
        options.wordList = TextAsset::FromString("cat\n", "words");
        options.decorations = 0;
        options.mascot = true;
        BuildMainScene(options);
        world.Step();
        Hand* hand = world.scene().Find("Hand")->GetComponent<Hand>();
        Dude* dude = hand->dude.Get();
        ASSERT_NE(dude, nullptr);
        const Camera* cam = Camera::Main();
        const float centre = cam->transform().Position().x;
        const float half = cam->HalfWidth();
        for (int column = 0; column < Board::Columns; ++column) {
            // The play driver's call for a word whose first tile is in this column.
            const Vector3 p = Board::CellCentre(MainSceneLayout::GridFirst, {column, 2});
            dude->NiceAt(-p.x, p.y > 0, false);
            const float x = dude->transform().Position().x;
            // The body is 2.8 units wide: all of it shows.
            EXPECT_GE(x - 1.4f, centre - half) << "column " << column << " at " << name;
            EXPECT_LE(x + 1.4f, centre + half) << "column " << column << " at " << name;
            // A 16:9 screen keeps the plain mirror image.
            if (name == "1280x720") EXPECT_EQ(x, -p.x) << "column " << column;
            world.StepSeconds(1.5f);
        }
    }
}

} // namespace
} // namespace zuno::testkit
