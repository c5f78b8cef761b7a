#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/scenes/PlayLayout.h"
#include "platform/core/Input.h"
#include "platform/store/Preferences.h"
#include "presentation/Appearer.h"
#include "presentation/PreferenceKeys.h"
#include "testkit/PlayFixture.h"
#include "testkit/TextLook.h"
#include "testkit/sdl/OffscreenSdl.h"

namespace zuno::testkit {
namespace {

class PlaySceneLook : public ::testing::Test {
protected:
    void Open(int width, int height) {
        backend = OpenOffscreenSdl(width, height);
        ASSERT_TRUE(backend->Ok()) << backend->Error();
        play = std::make_unique<PlayFixture>("cat\n", std::vector<Prefab<TileBlock>>{BarOfThree()}, 3);
        play->world.engine().SetBackend(backend.get());
        play->world.Step();
    }
    void TearDown() override {
        play.reset();
        backend.reset();
    }

    FrameCapture Draw(const std::string& saveAs = "") { return DrawAndRead(*backend, play->world.scene(), saveAs); }

    TextLook Look(TextRenderer* text) {
        return LookAt(text, [this] { return Draw(); });
    }

    TextRenderer* TextOf(const std::string& object) const {
        GameObject* go = play->world.scene().Find(object);
        return go ? go->GetComponentInChildren<TextRenderer>() : nullptr;
    }

    // The screen box of a board cell, from the top-left.
    PixelBox CellBox(int column, int row) const {
        PixelBox box;
        const Camera* cam = Camera::Main();
        const float height = static_cast<float>(backend->ScreenSize().y);
        for (const Vector3 corner : {Vector3{-0.5f, -0.5f, 0}, Vector3{0.5f, 0.5f, 0}}) {
            const Vector3 s = cam->WorldToScreenPoint(PlayFixture::Cell(column, row) + corner);
            box.Add(static_cast<int>(s.x), static_cast<int>(height - s.y));
        }
        return box;
    }

    // The screen box of a world rectangle centred on `centre`.
    PixelBox WorldBox(Vector3 centre, Vector2 size) const {
        PixelBox box;
        const Camera* cam = Camera::Main();
        const float height = static_cast<float>(backend->ScreenSize().y);
        for (const float sx : {-0.5f, 0.5f})
            for (const float sy : {-0.5f, 0.5f}) {
                const Vector3 s = cam->WorldToScreenPoint(centre + Vector3{sx * size.x, sy * size.y, 0});
                box.Add(static_cast<int>(s.x), static_cast<int>(height - s.y));
            }
        return box;
    }
    bool OnScreen(const PixelBox& box) const {
        const Vector2 size = backend->ScreenSize();
        return !box.Empty() && box.left >= 0 && box.top >= 0 && box.right <= static_cast<int>(size.x) &&
               box.bottom <= static_cast<int>(size.y);
    }
    PlayLayout* Layout() const {
        GameObject* go = play->world.scene().Find("Layout");
        return go ? go->GetComponent<PlayLayout>() : nullptr;
    }
    // Pixels of the bare camera colour: places no art covers.
    int BarePixels(const FrameCapture& frame) const {
        const Color bare = Camera::Main()->background;
        int count = 0;
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x) count += Difference(frame.At(x, y), bare) < 0.02f ? 1 : 0;
        return count;
    }
    // The portrait arrangement: the score column above the board, the board across the width,
    // the hand and its block below, everything on screen.
    void ExpectPortrait(const std::string& size) {
        ASSERT_NE(Layout(), nullptr);
        EXPECT_TRUE(Layout()->IsPortrait()) << size;
        const PixelBox topLeft = CellBox(0, 0);
        const PixelBox bottomRight = CellBox(Board::Columns - 1, Board::Rows - 1);
        EXPECT_TRUE(OnScreen(topLeft) && OnScreen(bottomRight)) << size;
        const float boardWidth = static_cast<float>(bottomRight.right - topLeft.left);
        EXPECT_GE(boardWidth, 0.9f * backend->ScreenSize().x) << size;
        for (const char* name : {"Score Label", "Score Display", "Multiplier"}) {
            const TextLook look = Look(TextOf(name));
            EXPECT_TRUE(OnScreen(look.ink)) << name << " at " << size;
            EXPECT_LT(look.ink.bottom, topLeft.top) << name << " lies above the board at " << size;
        }
        // The hand's frame as drawn: its art leaves 8 of its 256 units bare on each side.
        const float frame = 5.4f * 240 / 256;
        const PixelBox handArea =
            WorldBox(play->world.scene().Find("Hand Area")->transform().Position(), {frame, frame});
        EXPECT_TRUE(OnScreen(handArea)) << size;
        EXPECT_GT(handArea.top, bottomRight.bottom) << "the hand lies below the board at " << size;
        if (TileBlock* block = play->hand->Current())
            for (const Ref<Tile>& tile : block->tiles) {
                const PixelBox box = WorldBox(tile->transform().Position(), {1, 1});
                EXPECT_GT(box.top, handArea.top) << size;
                EXPECT_LT(box.bottom, handArea.bottom) << size;
            }
    }

    // Plays C, A, T into row 3, and steps until the word's letters light up and the points show.
    void ScoreAWord() {
        play->PlaceWord(0, 3, "ca");
        TileBlock* block = play->NextBlock("tqq");
        ASSERT_NE(block, nullptr);
        play->DragTo(block, 2, 3);
        ASSERT_NE(play->WaitForTurn(), nullptr);
        play->world.StepSeconds(0.6f);
        word = block->tiles.front().Get();
        plain = block->tiles.back().Get();
    }

    std::unique_ptr<SdlBackend> backend;
    std::unique_ptr<PlayFixture> play;
    Tile* word = nullptr;
    Tile* plain = nullptr;
};

struct Expect {
    std::string name;
    TextRenderer* text;
    float minContrast;
};

void CheckAll(PlaySceneLook* test, const std::vector<Expect>& expects, const std::string& size,
              const std::function<TextLook(TextRenderer*)>& look, int minHeight) {
    (void)test;
    for (const Expect& e : expects) {
        ASSERT_NE(e.text, nullptr) << e.name;
        const TextLook l = look(e.text);
        ASSERT_GT(l.pixels, 0) << e.name << " at " << size << " is not drawn";
        EXPECT_GE(l.contrast, e.minContrast) << e.name << " at " << size;
        ::testing::Test::RecordProperty(e.name + " " + size,
                                        std::to_string(l.contrast) + ":1, " + std::to_string(l.ink.Height()) + " px");
        if (minHeight > 0) {
            EXPECT_GE(l.ink.Height(), minHeight) << e.name << " at " << size;
        }
    }
}

// Every text of the play scene stands out from what lies behind it: 3:1 for the large texts,
// 4.5:1 for the button labels, and at 640 x 360 none is under 12 pixels tall.
TEST_F(PlaySceneLook, EveryTextOfThePlaySceneReadsAgainstWhatIsBehindIt) {
    for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{640, 360}, std::pair{390, 844}}) {
        Open(w, h);
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        const int minHeight = w == 640 ? 12 : 0;
        const auto look = [this](TextRenderer* t) { return Look(t); };
        ScoreAWord();
        Draw("play_" + size + ".png");
        CheckAll(this,
                 {{"score label", TextOf("Score Label"), 3},
                  {"score", TextOf("Score Display"), 3},
                  {"multiplier", TextOf("Multiplier"), 3},
                  {"points", TextOf("Points"), 3},
                  {"letter of a found word", word->letterText.Get(), 3},
                  {"letter", plain->letterText.Get(), 3}},
                 size, look, minHeight);

        // The hint shows while Escape is held, clear of the board's top row.
        play->world.KeyDown(Key::Escape);
        play->world.StepSeconds(0.5f);
        play->world.KeyUp(Key::Escape);
        play->world.Step();
        Draw("hint_" + size + ".png");
        TextRenderer* hint = TextOf("HoldEscHint");
        CheckAll(this, {{"hold-Escape hint", hint, 3}}, size, look, minHeight);
        const TextLook hintLook = Look(hint);
        for (int c = 0; c < Board::Columns; ++c)
            EXPECT_FALSE(hintLook.ink.Overlaps(CellBox(c, 0))) << "the hint covers cell " << c << " at " << size;

        Preferences::SetInt(PreferenceKeys::HiScore, 120);
        play->hand->gameOver->Show();
        play->world.StepSeconds(1.0f);
        Draw("gameover_" + size + ".png");
        CheckAll(this,
                 {{"game-over title", TextOf("Title"), 3},
                  {"final score", TextOf("Final Score"), 3},
                  {"best score", TextOf("Best Score"), 3},
                  {"Play again label", TextOf("Play again"), 4.5f},
                  {"Menu label", TextOf("Menu"), 4.5f}},
                 size, look, minHeight);
        // The title lies wholly on the card's header band.
        const TextLook title = Look(TextOf("Title"));
        const Color band{1.0f, 0.788f, 0.302f, 1};
        const auto offBand = std::count_if(title.behindCore.begin(), title.behindCore.end(),
                                           [&band](Color behind) { return Difference(behind, band) > 0.12f; });
        EXPECT_EQ(offBand, 0) << "the title leaves its band at " << size;
        TearDown();
    }
}

// A phone held upright gets its own arrangement, and an explosion draws nothing outside the art.
TEST_F(PlaySceneLook, PortraitPutsTheScoreAboveTheBoardAndTheHandBelow) {
    for (const auto& [w, h] : {std::pair{720, 1280}, std::pair{390, 844}}) {
        Open(w, h);
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        play->world.StepSeconds(0.5f);
        ExpectPortrait(size);
        ScoreAWord();
        play->world.StepSeconds(2.0f); // the tiles burst into sparks and shards
        const FrameCapture frame = Draw("portrait_" + size + ".png");
        EXPECT_EQ(BarePixels(frame), 0) << size;
        TearDown();
    }
}

// Upright, the welcome line reads between the board and the hand, in letters a phone shows large
// enough; turned back, it is where and as large as it was built.
TEST_F(PlaySceneLook, TheWelcomeLineReadsBetweenTheBoardAndTheHandUpright) {
    for (const auto& [w, h] : {std::pair{390, 844}, std::pair{720, 1280}}) {
        Open(w, h);
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        play->world.StepSeconds(0.5f);
        TextRenderer* welcome = TextOf("Definition Panel");
        ASSERT_NE(welcome, nullptr);
        ASSERT_FALSE(welcome->text.empty()) << size;
        Draw("welcome_" + size + ".png");
        const TextLook look = Look(welcome);
        ASSERT_GT(look.pixels, 0) << size;
        EXPECT_GE(look.contrast, 4.5f) << size;
        // A capital and a descender of a line: at least 14 pixels from top to bottom.
        EXPECT_GE(look.ink.Height(), 14) << size;
        EXPECT_TRUE(OnScreen(look.ink)) << size;
        const PixelBox lastRow = CellBox(0, Board::Rows - 1);
        EXPECT_GT(look.ink.top, lastRow.bottom) << "the line reaches into the board at " << size;
        // The hand's frame as drawn: its art leaves 8 of its 256 units bare on each side.
        const float frame = 5.4f * 240 / 256;
        const PixelBox handArea =
            WorldBox(play->world.scene().Find("Hand Area")->transform().Position(), {frame, frame});
        EXPECT_LT(look.ink.bottom, handArea.top) << "the line reaches into the hand's area at " << size;
        TearDown();
    }
    Open(1280, 720);
    play->world.StepSeconds(0.5f);
    const PixelBox wide = Look(TextOf("Definition Panel")).ink;
    backend->SetWindowSize(390, 844);
    play->world.Step();
    backend->SetWindowSize(1280, 720);
    play->world.Step();
    const PixelBox back = Look(TextOf("Definition Panel")).ink;
    EXPECT_EQ(back.left, wide.left);
    EXPECT_EQ(back.top, wide.top);
    EXPECT_EQ(back.Height(), wide.Height());
}

// Turning the screen lays the scene out again, the resting block moves with its hand, and the
// pointer still lands blocks where it aims.
TEST_F(PlaySceneLook, TurningTheScreenLaysTheSceneOutAgain) {
    Open(1280, 720);
    play->world.StepSeconds(0.5f);
    ASSERT_NE(Layout(), nullptr);
    EXPECT_FALSE(Layout()->IsPortrait());
    EXPECT_EQ(BarePixels(Draw()), 0);

    backend->SetWindowSize(390, 844);
    play->world.Step();
    ExpectPortrait("390x844 after turning");
    EXPECT_EQ(BarePixels(Draw("turned_390x844.png")), 0);
    TileBlock* block = play->hand->Current();
    ASSERT_NE(block, nullptr);
    play->DragTo(block, 4, 4);
    const TurnRecord* turn = play->WaitForTurn();
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(turn->cells.front(), (std::array<int, 2>{4, 4}));

    backend->SetWindowSize(1280, 720);
    play->world.Step();
    EXPECT_FALSE(Layout()->IsPortrait());
    EXPECT_NEAR(
        (play->world.scene().Find("Hand Area")->transform().Position() - MainSceneLayout::HandPosition).Length(), 0,
        1e-4);
}

} // namespace
} // namespace zuno::testkit
