/*
 * Opens one SDL window with a renderer, translates SDL's events into engine input, and shows each
 * frame's draw list by rasterizing it through the blitter and presenting it. The constructor goes
 * from hints to video, window, renderer and blitter, and stops at the first failure with a message
 * in `error`; a null `renderer` then marks the backend as unusable. `ScreenSize` is the shared
 * measure: pointer positions, touches and pixel captures are all scaled by it, in drawable pixels.
 * Engine points count y upwards while SDL counts it downwards, so input is flipped on its way in.
 */
#include "platform/backends/sdl/SdlBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstring>

#include "platform/backends/sdl/SdlBlitter.h"
#include "platform/core/Log.h"
#include "platform/render/TextMeasure.h"
#include "platform/ui/FrameDrawList.h"

namespace zuno {

namespace {
// Letters, digits and F1 to F12 are mapped by their distance from the first of the run, so `Key`
// must keep each run unbroken and in the same order: SDLK_c lies 2 past SDLK_a and gives Key::A +
// 2. Everything else goes through the switch, and `HandleEvent` drops what comes back as Unknown.
Key MapKey(SDL_Keycode code) {
    if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Digit0) + (code - SDLK_0));
    if (code >= SDLK_F1 && code <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    switch (code) {
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_SPACE: return Key::Space;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_TAB: return Key::Tab;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_RSHIFT: return Key::RightShift;
    case SDLK_LALT: return Key::LeftAlt;
    case SDLK_RALT: return Key::RightAlt;
    case SDLK_LCTRL: return Key::LeftControl;
    case SDLK_RCTRL: return Key::RightControl;
    // The Android back button is the phone's Escape.
    case SDLK_AC_BACK: return Key::Escape;
    default: return Key::Unknown;
    }
}

// Touch and mouse must never both report one finger: SDL would otherwise turn touches into
// mouse events and mouse clicks into touches.
void SetInputHints() {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

// Picks a system cursor from words in the art's name, for when the art itself gives no cursor.
// "grab" is tested first, so a name holding both words gets the four-way arrow.
SDL_SystemCursor FallbackCursor(const std::string& name) {
    if (name.find("grab") != std::string::npos) return SDL_SYSTEM_CURSOR_SIZEALL;
    if (name.find("hand") != std::string::npos) return SDL_SYSTEM_CURSOR_HAND;
    return SDL_SYSTEM_CURSOR_ARROW;
}
} // namespace

// Unpacks one pixel, red in the top byte and alpha in the lowest: 0xFF8000FF gives red 255, green
// 128, blue 0, alpha 255. The bounds test comes first, so an empty capture answers every point
// with the clear colour.
Color FrameCapture::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
    const std::uint32_t p =
        pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    return Color::Rgb(static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255),
                      static_cast<int>(p & 255));
}

void SdlBackend::CopyToClipboard(const std::string& text) { SDL_SetClipboardText(text.c_str()); }

// Reads the environment first, then starts SDL's video, then asks which driver SDL really took.
// `why` may be null and is written only on failure.
bool SdlBackend::DisplayAvailable(std::string* why) {
    auto fail = [why](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    // These two drivers start without trouble on a machine that has no screen, so success in
    // starting video would prove nothing and they are ruled out by name.
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0))
        return fail(std::string("SDL_VIDEODRIVER is set to ") + driver + ", which has no screen");
    // Probing a window system that is not there only prints noise from its client library.
    if (!driver && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY"))
        return fail("no window system is running: DISPLAY and WAYLAND_DISPLAY are unset");
    if (!driver) {
        // Only the window systems the environment names are probed, so a display that is not
        // there gives the player our one line, not another client library's complaint first.
        std::string lastError;
        // Wayland is tried before X11. With both variables set and Wayland out of reach, X11 still
        // gets its turn; with only DISPLAY set, Wayland is skipped. The hint of the driver that
        // worked stays set.
        for (const char* candidate : {"wayland", "x11"}) {
            const char* variable = std::strcmp(candidate, "wayland") == 0 ? "WAYLAND_DISPLAY" : "DISPLAY";
            if (!SDL_getenv(variable)) continue;
            SDL_SetHint(SDL_HINT_VIDEODRIVER, candidate);
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
                driver = candidate;
                break;
            }
            lastError =
                std::string("cannot reach ") + variable + "=" + SDL_getenv(variable) + " (" + SDL_GetError() + ")";
        }
        // At least one of the two variables is set at this point, so a failed attempt has already
        // filled `lastError`.
        if (!driver) return fail(lastError);
    } else if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return fail(std::string("no display: ") + SDL_GetError());
    }
    // Without a window system SDL may fall back on a driver that has no screen at all.
    const char* chosen = SDL_GetCurrentVideoDriver();
    // SDL returns null when no driver is running, and a std::string must not be built from null.
    const std::string name = chosen ? chosen : "";
    const int displays = SDL_GetNumVideoDisplays();
    const bool screenless = name == "offscreen" || name == "dummy";
    if (screenless || displays < 1) {
        // Balances the successful start above, since SDL counts starts and stops of a subsystem.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail(screenless ? "no window system is running" : "no display found");
    }
    return true;
}

namespace {
// Without a GPU, SDL's "accelerated" renderer is GL emulated on the CPU: slower to start, far
// heavier in memory and no faster to draw than the software renderer, so that one is used.
bool HasGpu() {
    // Looks for a render node, an entry such as renderD128. The error code keeps a missing
    // /dev/dri from throwing: the loop then has no entries and the answer is false.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
    return false;
}
} // namespace

SdlBackend::SdlBackend(std::filesystem::path contentDir, SdlOptions opts)
    : options(std::move(opts)), contentDir(std::move(contentDir)) {
    // The parameter of the same name has been moved from by now, so the member must be named
    // through `this`.
    if (options.fontDir.empty()) options.fontDir = Paths::FontDir(this->contentDir);
    SetInputHints();
    // Setting SDL_RENDER_DRIVER skips the GPU check, so a renderer chosen from outside is not
    // overruled here.
    if (!options.software && !SDL_getenv("SDL_RENDER_DRIVER") && !HasGpu()) options.software = true;
    if (options.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (options.offscreen || options.software) {
        // Without this SDL would show the software frame through an emulated GPU context, which
        // costs more than drawing it (and offscreen shows nothing anyway).
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    // Phones and tablets may be held either way: the play scene has a layout for each.
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight Portrait PortraitUpsideDown");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("SDL video: ") + SDL_GetError();
        return;
    }
    // Set only once SDL has started, so the destructor stops nothing that never ran; `PollEvents`
    // and `ApplyCursor` do nothing without it.
    videoInit = true;
    IMG_Init(IMG_INIT_PNG);

    Uint32 windowFlags = SDL_WINDOW_RESIZABLE;
    if (options.highDpi) windowFlags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.offscreen) windowFlags |= SDL_WINDOW_HIDDEN;
    if (options.fullscreen) windowFlags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Sizes under 64 are raised, so a zero or negative option still asks for a usable window.
    window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              std::max(options.width, 64), std::max(options.height, 64), windowFlags);
    if (!window) {
        error = std::string("SDL window: ") + SDL_GetError();
        return;
    }
    SDL_SetWindowMinimumSize(window, 320, 180);

    // Offscreen mode implies the software renderer, whatever `options.software` says, and does not
    // ask to wait for a display refresh.
    const bool software = options.software || options.offscreen;
    Uint32 rendererFlags = software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
    if (options.vsync && !options.offscreen) rendererFlags |= SDL_RENDERER_PRESENTVSYNC;
    renderer = SDL_CreateRenderer(window, -1, rendererFlags);
    // A failed hardware renderer gets a second chance in software, without the vsync flag. If
    // software was the first choice, there is nothing left to try.
    if (!renderer && !software) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        error = std::string("SDL renderer: ") + SDL_GetError();
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    sdlBlitter = std::make_unique<SdlBlitter>(renderer, this->contentDir, options.fontDir);
    // The game fits its texts with the sizes they are drawn at.
    if (sdlBlitter->texts().Ready()) TextMeasure::Use(&sdlBlitter->texts().fonts());
    // SDL sends SDL_TEXTINPUT events only while text input is on, and typed text reaches the
    // engine through them rather than through the key events.
    SDL_StartTextInput();
    // The hook holds a bare `this`, so it must be cleared before this object goes away.
    Cursor::SetHook([this](const CursorImage* image, Vector2 hotSpot) { ApplyCursor(image, hotSpot); });
}

// Takes things down in the reverse of their dependence: the cursor hook and the text measure,
// which point into this object, then the blitter before the renderer it draws with, the renderer
// before its window, and SDL's video last. Each step checks what exists, so a constructor that
// stopped halfway is undone properly.
SdlBackend::~SdlBackend() {
    Cursor::SetHook(nullptr);
    // Another backend may have installed its own fonts since; only ours are withdrawn.
    if (sdlBlitter && TextMeasure::Current() == &sdlBlitter->texts().fonts()) TextMeasure::Use(nullptr);
    sdlBlitter.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    // The default cursor is put back first, so that none of the cursors freed next is still
    // showing.
    SDL_SetCursor(SDL_GetDefaultCursor());
    for (auto& [key, cursor] : cursors) SDL_FreeCursor(cursor);
    if (window) SDL_DestroyWindow(window);
    if (videoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

std::string SdlBackend::RendererName() const {
    SDL_RendererInfo info;
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0) return "none";
    return info.name;
}

// Asks the renderer that was really created, not the options, because the constructor may have
// fallen back to software.
bool SdlBackend::Software() const {
    SDL_RendererInfo info;
    return renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

// Vsync is a request a renderer may not honour, so the flag is read back from the renderer itself.
bool SdlBackend::PacedByDisplay() const {
    SDL_RendererInfo info;
    return renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
}

// Without a renderer, or while its output has no area, the requested window size stands in, which
// spares callers a zero size.
Vector2 SdlBackend::ScreenSize() const {
    int w = 0, h = 0;
    if (renderer) SDL_GetRendererOutputSize(renderer, &w, &h);
    if (w <= 0 || h <= 0) return {static_cast<float>(options.width), static_cast<float>(options.height)};
    return {static_cast<float>(w), static_cast<float>(h)};
}

// Needs a renderer and blitter, which `Draws` stands for: the blitter is made as soon as the
// renderer exists.
void SdlBackend::Draw(const DrawList& list) {
    list.Rasterize(*sdlBlitter);
    SDL_RenderPresent(renderer);
}

void SdlBackend::PollEvents(InputState& input) {
    if (!videoInit) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event, input);
}

// Window coordinates (logical pixels, y down) to screen pixels of the drawable, y up.
void SdlBackend::FeedWindowPoint(InputState& input, float x, float y) {
    int ww = 0, wh = 0;
    if (window) SDL_GetWindowSize(window, &ww, &wh);
    const Vector2 drawable = ScreenSize();
    // On a dense screen the two sizes differ. With a 1280x720 window over a 2560x1440 drawable
    // both factors are 2, so the window point (100, 50) becomes (200, 1440 - 100) = (200, 1340). A
    // window without a size keeps the factor at 1 instead of dividing by zero.
    const float sx = ww > 0 ? drawable.x / static_cast<float>(ww) : 1.0f;
    const float sy = wh > 0 ? drawable.y / static_cast<float>(wh) : 1.0f;
    input.FeedPointer({x * sx, drawable.y - y * sy});
}

void SdlBackend::HandleEvent(const SDL_Event& event, InputState& input) {
    const Vector2 drawable = ScreenSize();
    switch (event.type) {
    case SDL_QUIT: quit = true; break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) quit = true;
        // The frame is drawn at the renderer's output size, asked afresh every frame; a viewport
        // left from the old size would crop or letterbox the new one.
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && renderer) SDL_RenderSetViewport(renderer, nullptr);
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) break;
        FeedWindowPoint(input, static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
        // The position goes in before the button, so the press counts where the click happened
        // even if no motion event came first.
        FeedWindowPoint(input, static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        input.FeedPrimary(event.type == SDL_MOUSEBUTTONDOWN);
        break;
    case SDL_FINGERDOWN:
        // The first finger down is the pointer until it lifts; other fingers are ignored.
        if (hasFinger) break;
        hasFinger = true;
        activeFinger = event.tfinger.fingerId;
        // Touches arrive as fractions of the window with y down, so they scale straight to the
        // drawable: (0.5, 0.25) on 1280x720 becomes (640, 540).
        input.FeedPointer({event.tfinger.x * drawable.x, (1 - event.tfinger.y) * drawable.y});
        input.FeedPrimary(true);
        break;
    case SDL_FINGERMOTION:
        if (!hasFinger || event.tfinger.fingerId != activeFinger) break;
        input.FeedPointer({event.tfinger.x * drawable.x, (1 - event.tfinger.y) * drawable.y});
        break;
    case SDL_FINGERUP:
        if (!hasFinger || event.tfinger.fingerId != activeFinger) break;
        // The next finger to come down becomes the pointer; one already resting on the screen does
        // not take over.
        hasFinger = false;
        input.FeedPointer({event.tfinger.x * drawable.x, (1 - event.tfinger.y) * drawable.y});
        input.FeedPrimary(false);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const bool down = event.type == SDL_KEYDOWN;
        const SDL_Keycode code = event.key.keysym.sym;
        const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
        // Ignoring repeats makes a held key toggle once. F11 also goes on to the input below as an
        // ordinary key, while Alt+Enter stops at the next check, both on press and release.
        if (down && !event.key.repeat && (code == SDLK_F11 || (alt && code == SDLK_RETURN))) ToggleFullscreen();
        // Alt+Enter belongs to the window, not to a focused text field.
        if (alt && code == SDLK_RETURN) break;
        // A held key is fed as one press and one release; repeated characters still arrive as text
        // events.
        if (event.key.repeat) break;
        const Key key = MapKey(code);
        if (key != Key::Unknown) input.FeedKey(key, down);
        break;
    }
    case SDL_TEXTINPUT: input.FeedText(event.text.text); break;
    default: break;
    }
}

// The windowed size must be noted before the switch, while the window still has it. A window that
// opened in full screen has none noted, so leaving full screen then sets no size.
void SdlBackend::ToggleFullscreen() {
    if (!window) return;
    if (!IsFullscreen()) {
        SDL_GetWindowSize(window, &windowedWidth, &windowedHeight);
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        SDL_SetWindowFullscreen(window, 0);
        if (windowedWidth > 0 && windowedHeight > 0) SDL_SetWindowSize(window, windowedWidth, windowedHeight);
    }
    SDL_PumpEvents();
}

bool SdlBackend::IsFullscreen() const {
    return window && (SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void SdlBackend::SetWindowSize(int width, int height) {
    if (!window) return;
    SDL_SetWindowSize(window, std::max(width, 1), std::max(height, 1));
    // The software renderer picks the new window surface up with the resize event.
    SDL_PumpEvents();
}

// Replaces what `out` held. The packed format puts red in the top byte, as `FrameCapture::At`
// expects, and each row takes four bytes per pixel with no padding, 5120 for a width of 1280.
// After a failed read `out` has its new size but no dependable picture.
bool SdlBackend::ReadPixels(FrameCapture& out) const {
    if (!renderer) return false;
    const Vector2 size = ScreenSize();
    out.width = static_cast<int>(size.x);
    out.height = static_cast<int>(size.y);
    out.pixels.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);
    return SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA8888, out.pixels.data(), out.width * 4) == 0;
}

bool SdlBackend::SaveScreenshot(const std::string& pngPath) const {
    FrameCapture frame;
    if (!ReadPixels(frame)) {
        Log::Write("Screenshot failed: " + std::string(renderer ? SDL_GetError() : "no renderer"));
        return false;
    }
    // The surface borrows the capture's pixels instead of copying them, so `frame` must outlive
    // it, and freeing the surface leaves them alone.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(frame.pixels.data(), frame.width, frame.height, 32,
                                                              frame.width * 4, SDL_PIXELFORMAT_RGBA8888);
    if (!surface) return false;
    const bool saved = IMG_SavePNG(surface, pngPath.c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!saved) Log::Write("Screenshot failed: " + pngPath + ": " + IMG_GetError());
    return saved;
}

// Makes each cursor once and keeps it until the destructor; a null image brings back the system's
// default.
void SdlBackend::ApplyCursor(const CursorImage* image, Vector2 hotSpot) {
    if (!videoInit) return;
    if (!image) {
        SDL_SetCursor(SDL_GetDefaultCursor());
        return;
    }
    const int w = std::max(1, static_cast<int>(std::lround(image->size.x)));
    const int h = std::max(1, static_cast<int>(std::lround(image->size.y)));
    // The hot spot must lie inside the picture or SDL refuses the cursor: at a width of 32, a hot
    // spot of 32 becomes 31.
    const int hx = Mathf::Clamp(static_cast<int>(std::lround(hotSpot.x)), 0, w - 1);
    const int hy = Mathf::Clamp(static_cast<int>(std::lround(hotSpot.y)), 0, h - 1);
    // One art may be shown at several sizes and hot spots, each needing its own cursor, so all of
    // them go into the key, as in "hand@32x32+5,3".
    const std::string key = image->name + '@' + std::to_string(w) + 'x' + std::to_string(h) + '+' + std::to_string(hx) +
                            ',' + std::to_string(hy);
    auto found = cursors.find(key);
    if (found == cursors.end()) {
        SDL_Cursor* cursor = nullptr;
        if (SDL_Surface* surface = sdlBlitter ? sdlBlitter->sprites().LoadSurface(image->name, w, h) : nullptr) {
            cursor = SDL_CreateColorCursor(surface, hx, hy);
            SDL_FreeSurface(surface);
        }
        if (!cursor) cursor = SDL_CreateSystemCursor(FallbackCursor(image->name));
        // A null result is stored too, so art that failed is not loaded again on each change; the
        // cursor already showing then stays.
        found = cursors.emplace(key, cursor).first;
    }
    if (found->second) SDL_SetCursor(found->second);
}

} // namespace zuno
