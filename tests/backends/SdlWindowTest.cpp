#include <gtest/gtest.h>

#include <SDL.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/backends/sdl/SdlBackend.h"
#include "platform/render/Camera.h"
#include "testkit/PlayFixture.h"

extern char** environ;

namespace zuno::testkit {
namespace {

// A real X display of our own, on a number no one else uses, for as long as the test runs.
class VirtualDisplay {
public:
    VirtualDisplay() {
        const std::filesystem::path xvfb = "/usr/bin/Xvfb";
        if (!std::filesystem::exists(xvfb)) return;
        // A number whose lock and socket are free, so no one else's display is taken for ours.
        number = 90 + static_cast<int>(getpid() % 800);
        while (std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock") ||
               std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number)))
            ++number;
        const std::string display = ":" + std::to_string(number);
        const char* argv[] = {"Xvfb", display.c_str(), "-screen", "0", "1600x1000x24", "-nolisten", "tcp", nullptr};
        if (posix_spawn(&pid, xvfb.c_str(), nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
            pid = 0;
            return;
        }
        const std::filesystem::path socket = "/tmp/.X11-unix/X" + std::to_string(number);
        for (int i = 0; i < 100 && !std::filesystem::exists(socket); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ready = std::filesystem::exists(socket) && waitpid(pid, nullptr, WNOHANG) == 0;
        if (ready) {
            setenv("DISPLAY", display.c_str(), 1);
            setenv("SDL_VIDEODRIVER", "x11", 1);
        }
    }
    ~VirtualDisplay() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
    }
    bool ready = false;

private:
    pid_t pid = 0;
    int number = 0;
};

// Steps frames until the window reports `w` x `h` or a second has passed; a real window system
// answers a resize asynchronously.
bool WaitForWindow(TestWorld& world, SDL_Window* window, int w, int h) {
    for (int i = 0; i < 60; ++i) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        if (ww == w && wh == h) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
        world.Step();
    }
    return false;
}

// The player's full-screen key, as the window system reports it.
void PressF11() {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_F11;
    e.key.state = SDL_PRESSED;
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    SDL_PushEvent(&e);
}

// A window that changes size, by the program or by the window system, is drawn at its real
// size from then on: the frame, the picking and the layout all follow it.
TEST(SdlWindow, FollowsTheDrawableSizeThroughResizesAndFullScreen) {
    VirtualDisplay display;
    if (!display.ready) GTEST_SKIP() << "no Xvfb to open a real window on";
    SdlOptions options;
    options.width = 960;
    options.height = 540;
    options.software = true;
    options.vsync = false;
    SdlBackend backend(ZUNO_BINARY_DIR "/bin/content", options);
    ASSERT_TRUE(backend.Ok()) << backend.Error();
    SDL_Window* window = SDL_GetWindowFromID(1);
    ASSERT_NE(window, nullptr);

    PlayFixture play("cat\n");
    play.world.engine().SetBackend(&backend);
    play.world.StepSeconds(0.5f);

    const auto expectFollows = [&](int w, int h, const char* when) {
        ASSERT_TRUE(WaitForWindow(play.world, window, w, h)) << when << ": " << [window] {
            int a = 0, b = 0;
            SDL_GetWindowSize(window, &a, &b);
            return std::to_string(a) + "x" + std::to_string(b);
        }() << " drawable " << backend.ScreenSize().x << "x" << backend.ScreenSize().y;
        play.world.Step();
        EXPECT_EQ(backend.ScreenSize().x, static_cast<float>(w)) << when;
        EXPECT_EQ(backend.ScreenSize().y, static_cast<float>(h)) << when;
        FrameCapture frame;
        ASSERT_TRUE(backend.ReadPixels(frame)) << when;
        EXPECT_EQ(frame.width, w) << when;
        EXPECT_EQ(frame.height, h) << when;
        // The board's corner cells are drawn inside the frame, where the camera says they are.
        for (const Cell cell : {Cell{0, 0}, Cell{Board::Columns - 1, Board::Rows - 1}}) {
            const Vector3 s = Camera::Main()->WorldToScreenPoint(PlayFixture::Cell(cell.column, cell.row));
            EXPECT_GT(s.x, 0) << when;
            EXPECT_LT(s.x, static_cast<float>(w)) << when;
            EXPECT_GT(s.y, 0) << when;
            EXPECT_LT(s.y, static_cast<float>(h)) << when;
            // Drawing projects at the backend's drawable size; the pointer at the engine's.
            const Vector3 p = Camera::Main()
                                  ->Projection(backend.ScreenSize())
                                  .WorldToScreen(PlayFixture::Cell(cell.column, cell.row));
            EXPECT_NEAR(p.x, s.x, 1.0f) << when;
            EXPECT_NEAR(p.y, s.y, 1.0f) << when;
        }
    };
    expectFollows(960, 540, "as opened");

    backend.SetWindowSize(1280, 720);
    expectFollows(1280, 720, "after growing");
    backend.SetWindowSize(640, 900);
    expectFollows(640, 900, "upright");

    PressF11();
    expectFollows(1600, 1000, "full screen");
    PressF11();
    expectFollows(640, 900, "back from full screen");

    // Blocks still land where they are aimed.
    TileBlock* block = play.hand->Current();
    ASSERT_NE(block, nullptr);
    play.DragTo(block, 3, 5);
    const TurnRecord* turn = play.WaitForTurn();
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(turn->cells.front(), (std::array<int, 2>{3, 5}));
}

} // namespace
} // namespace zuno::testkit
