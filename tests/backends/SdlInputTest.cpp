#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

#include "platform/backends/sdl/SdlBackend.h"
#include "platform/core/Engine.h"
#include "platform/render/Cursor.h"
#include "testkit/sdl/OffscreenSdl.h"

namespace zuno {
namespace {

// Events pushed into SDL's queue the way the window system delivers them, read back through
// PollEvents into an InputState as the engine does at the start of a frame.
class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend = testkit::OpenOffscreenSdl(800, 400);
        ASSERT_TRUE(backend->Ok()) << backend->Error();
        backend->PollEvents(input); // drop the window's own start-up events
        input.Latch();
    }

    void Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        e.tfinger.pressure = 1;
        SDL_PushEvent(&e);
    }
    void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
    void KeyEvent(Uint32 type, SDL_Keycode code, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = code;
        e.key.keysym.mod = mod;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&e);
    }
    // One frame's input.
    void Frame() {
        backend->PollEvents(input);
        input.Latch();
    }

    Engine engine; // the cursor hook the backend installs lives in the engine, so it comes first
    std::unique_ptr<SdlBackend> backend;
    InputState input;
};

TEST_F(SdlInputTest, FirstFingerDragsLikeTheMouseWithYUp) {
    Finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f);
    Frame();
    EXPECT_TRUE(input.primaryDown);
    EXPECT_TRUE(input.primaryHeld);
    EXPECT_FLOAT_EQ(input.pointer.x, 200);
    EXPECT_FLOAT_EQ(input.pointer.y, 200);

    // A second finger neither moves the pointer nor presses or releases it.
    Finger(SDL_FINGERMOTION, 7, 0.5f, 0.25f);
    Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);
    Finger(SDL_FINGERUP, 8, 0.9f, 0.9f);
    Frame();
    EXPECT_FALSE(input.primaryDown);
    EXPECT_FALSE(input.primaryUp);
    EXPECT_TRUE(input.primaryHeld);
    EXPECT_FLOAT_EQ(input.pointer.x, 400);
    EXPECT_FLOAT_EQ(input.pointer.y, 300);

    Finger(SDL_FINGERUP, 7, 0.75f, 0.25f);
    Frame();
    EXPECT_TRUE(input.primaryUp);
    EXPECT_FALSE(input.primaryHeld);
    EXPECT_FLOAT_EQ(input.pointer.x, 600);

    // The same drag with the mouse gives the same pointer and edges.
    Mouse(SDL_MOUSEBUTTONDOWN, 200, 200);
    Frame();
    EXPECT_TRUE(input.primaryDown);
    EXPECT_FLOAT_EQ(input.pointer.x, 200);
    EXPECT_FLOAT_EQ(input.pointer.y, 200);
    Mouse(SDL_MOUSEMOTION, 400, 100);
    Frame();
    EXPECT_TRUE(input.primaryHeld);
    EXPECT_FLOAT_EQ(input.pointer.y, 300);
    Mouse(SDL_MOUSEBUTTONUP, 600, 100);
    Frame();
    EXPECT_TRUE(input.primaryUp);
}

TEST_F(SdlInputTest, MouseEventsMadeFromTouchesAreIgnored) {
    Mouse(SDL_MOUSEMOTION, 10, 10, SDL_TOUCH_MOUSEID);
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID);
    Frame();
    EXPECT_FALSE(input.primaryDown);
    EXPECT_FALSE(input.primaryHeld);
    EXPECT_FLOAT_EQ(input.pointer.x, 0);
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_TOUCH_MOUSE_EVENTS), "0");
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_MOUSE_TOUCH_EVENTS), "0");
}

// The name entry saves on Return and on the keypad's Enter alike: both reach the game as Return.
TEST_F(SdlInputTest, TheKeypadEnterIsReturnForTheGame) {
    KeyEvent(SDL_KEYDOWN, SDLK_KP_ENTER);
    Frame();
    EXPECT_TRUE(input.KeyDown(Key::Return));
    Frame();
    EXPECT_FALSE(input.KeyDown(Key::Return)) << "held, it went down only once";
    EXPECT_TRUE(input.KeyHeld(Key::Return));
    KeyEvent(SDL_KEYUP, SDLK_KP_ENTER);
    Frame();
    EXPECT_TRUE(input.KeyUp(Key::Return));
}

TEST_F(SdlInputTest, KeysTextAndWindowCloseReachTheGame) {
    KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE);
    KeyEvent(SDL_KEYDOWN, SDLK_q);
    KeyEvent(SDL_KEYDOWN, SDLK_7);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "é");
    SDL_PushEvent(&text);
    Frame();
    EXPECT_TRUE(input.KeyDown(Key::Escape));
    EXPECT_TRUE(input.KeyDown(Key::Q));
    EXPECT_TRUE(input.KeyDown(Key::Digit7));
    EXPECT_EQ(input.text, "é");

    KeyEvent(SDL_KEYUP, SDLK_ESCAPE);
    // Alt+Enter switches the window to full screen and is not a Return for the game.
    KeyEvent(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT);
    Frame();
    EXPECT_TRUE(input.KeyUp(Key::Escape));
    EXPECT_FALSE(input.KeyDown(Key::Return));

    EXPECT_FALSE(backend->QuitRequested());
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&close);
    Frame();
    EXPECT_TRUE(backend->QuitRequested());
}

TEST_F(SdlInputTest, CursorImagesBecomeSystemCursors) {
    if (SDL_Cursor* probe = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW))
        SDL_FreeCursor(probe);
    else
        GTEST_SKIP() << "this video driver has no cursors: " << SDL_GetError();
    auto hand = std::make_shared<CursorImage>(CursorImage{"cursor_hand", {64, 64}});
    Cursor::Set(hand, {24, 4});
    SDL_Cursor* shown = SDL_GetCursor();
    EXPECT_NE(shown, SDL_GetDefaultCursor());
    // Setting it again reuses the cursor made the first time.
    Cursor::Set(hand, {24, 4});
    EXPECT_EQ(SDL_GetCursor(), shown);
    // Missing art falls back to a system cursor instead of failing.
    Cursor::Set(std::make_shared<CursorImage>(CursorImage{"no_such_cursor", {64, 64}}), {0, 0});
    EXPECT_NE(SDL_GetCursor(), shown);
    Cursor::Set(nullptr, {0, 0});
    EXPECT_EQ(SDL_GetCursor(), SDL_GetDefaultCursor());
}

} // namespace
} // namespace zuno
