#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Paths.h"
#include "platform/render/Cursor.h"
#include "platform/render/DrawList.h"
#include "platform/ui/FrameDrawList.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Cursor;
union SDL_Event;

namespace zuno {

class SdlBlitter;

struct SdlOptions {
    std::string title = "Zuno";
    int width = 1280; // window size in logical (desktop) pixels; landscape by default
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool software = false; // force the software renderer even when there is a GPU
    // SDL's offscreen video driver with the software renderer: no display needed, pixels can be
    // read back. Used for screenshots and tests.
    bool offscreen = false;
    // Whether SDL gives the window the screen's full density itself. The browser turns it off
    // and sizes the window in drawable pixels instead (SetWindowSize), for both renderers alike.
    bool highDpi = true;
    std::filesystem::path fontDir; // empty: Paths::FontDir of the content folder
};

// The pixels of one drawn frame, rows from the top, 0xRRGGBBAA per pixel.
struct FrameCapture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    // The colour at (x, y) counted from the top-left, like the PNG; transparent black outside.
    Color At(int x, int y) const;
};

// The desktop and phone platform: one SDL2 window with an SDL2 renderer (hardware when there is
// one), drawing each frame's draw list through SdlBlitter, and the window's mouse, touch and
// keyboard events fed to the engine's input. Failures never throw: a backend that could not open reports it in Error()
// and then draws nothing and asks to quit.
class SdlBackend : public DrawingBackend {
public:
    explicit SdlBackend(std::filesystem::path contentDir = Paths::DefaultContentDir(), SdlOptions options = {});
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // Whether a window can be opened here; `why` says what is missing when not. When it can, the
    // connection to the window system is kept open for the window that follows (connecting takes
    // tens of milliseconds), so call it only before opening a window on the screen.
    static bool DisplayAvailable(std::string* why);
    // Puts `text` on the desktop's clipboard (with a window open).
    static void CopyToClipboard(const std::string& text);

    bool Ok() const { return renderer != nullptr; }
    const std::string& Error() const { return error; }
    std::string RendererName() const;
    // True when presenting waits for the display's refresh, so the loop needs no pacing.
    bool PacedByDisplay() const;

    void PollEvents(InputState& input) override;
    bool QuitRequested() const override { return quit || !Ok(); }
    Vector2 ScreenSize() const override;
    ScreenInsets SafeInsets() const override { return insets; }
    // The edges a notch or the system's bars cover, in drawable pixels, for the layouts.
    void SetSafeInsets(ScreenInsets covered) { insets = covered; }
    // Whether the frame is drawn by SDL's software renderer.
    bool Software() const;

    // Handles one SDL event as PollEvents does (tests feed events through SDL_PushEvent).
    void HandleEvent(const SDL_Event& event, InputState& input);

    // Full screen on the desktop's resolution, and back to the window's earlier size.
    void ToggleFullscreen();
    bool IsFullscreen() const;
    // Resizes the window (logical pixels).
    void SetWindowSize(int width, int height);

    // Reads the last drawn frame back. Reliable with the software renderer (offscreen mode).
    bool ReadPixels(FrameCapture& out) const;
    // Writes the last drawn frame as a PNG.
    bool SaveScreenshot(const std::string& pngPath) const;

    SdlBlitter& blitter() { return *sdlBlitter; }

protected:
    bool Draws() const override { return renderer != nullptr; }
    void Draw(const DrawList& list) override;

private:
    void FeedWindowPoint(InputState& input, float x, float y);
    void ApplyCursor(const CursorImage* image, Vector2 hotSpot);

    SdlOptions options;
    std::filesystem::path contentDir;
    std::string error;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlBlitter> sdlBlitter;
    std::map<std::string, SDL_Cursor*> cursors; // by art name, size and hot spot
    std::int64_t activeFinger = 0;              // the touch that acts as the pointer, while hasFinger
    bool hasFinger = false;
    ScreenInsets insets;
    // The window's size before it went full screen, to return to; some window systems (or none)
    // leave the window at the full-screen size otherwise.
    int windowedWidth = 0, windowedHeight = 0;
    bool quit = false;
    bool videoInit = false;
};

} // namespace zuno
