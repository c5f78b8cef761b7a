#include "app/WebGame.h"

#include <emscripten/console.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>

#include "app/Autoplay.h"
#include "app/GameSetup.h"
#include "app/GameState.h"
#include "app/OnlineServices.h"
#include "content/GameAudio.h"
#include "content/scenes/BootScene.h"
#include "content/scenes/MainScene.h"
#include "content/scenes/StartScene.h"
#include "content/sounds/SoundSet.h"
#include "platform/audio/AudioDevice.h"
#include "platform/backends/openal/OpenAlDevice.h"
#include "platform/backends/sdl/SdlBackend.h"
#include "platform/backends/sdl/SdlFonts.h"
#include "platform/backends/web/WebCanvas.h"
#include "platform/backends/web/WebHook.h"
#include "platform/backends/web/WebMainLoop.h"
#include "platform/backends/web/WebPage.h"
#include "platform/backends/web/WebPreferences.h"
#include "platform/backends/web/WebProfile.h"
#include "platform/backends/web/WebTextEntry.h"
#include "platform/core/Device.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/store/Preferences.h"
#include "platform/store/ProfileFiles.h"
#include "play/DailyCard.h"
#include "play/Hand.h"
#include "play/Score.h"
#include "sceneflow/SceneNames.h"

namespace zuno {

namespace {
// Where the page's packaged data and the player's stored folder appear in its file system.
const char* const ProfileDir = "/profile";
const char* const ContentDirOnPage = "/content";
const char* const FontDirOnPage = "/fonts";

// Everything the page's frames use; made once the player's folder has loaded.
class WebGame {
public:
    WebGame(Options options, OnlineCommandLine online) : options(std::move(options)), online(std::move(online)) {}

    void Frame() {
        if (failed) return;
        if (!engine) {
            if (!WebProfile::Ready()) return;
            failed = !Start();
            return;
        }
        if (bot) {
            if (Hand* hand = FindPlayDriver(engine->scene()); hand != botHand) {
                botHand = hand;
                if (hand) bot->Attach(hand);
            }
            if (botHand) bot->BeforeFrame();
        }
        FitCanvas();
        engine->Step();
        WebTextEntry::Sync(engine->input().TextEntryRequest());
        if (!firstFrameShown) {
            firstFrameShown = true;
            WebPage::MarkFirstFrame();
        }
    }

private:
    // The frame is drawn at the canvas's size on the page in drawable pixels (see
    // WebCanvas::PixelScale), and the page's safe-area insets go to the layouts in those pixels.
    // SDL counts touches and the mouse over the same window size, so they land where drawn.
    void FitCanvas() {
        const WebCanvasLayout page = WebCanvas::Read();
        if (page.css.x < 1 || page.css.y < 1) return;
        const float scale = WebCanvas::PixelScale(page, backend->Software());
        const int w = static_cast<int>(std::lround(page.css.x * scale));
        const int h = static_cast<int>(std::lround(page.css.y * scale));
        const Vector2 now = backend->ScreenSize();
        if (static_cast<int>(now.x) != w || static_cast<int>(now.y) != h) backend->SetWindowSize(w, h);
        const ScreenInsets& css = page.insetsCss;
        backend->SetSafeInsets({css.left * scale, css.top * scale, css.right * scale, css.bottom * scale});
    }

    bool Start() {
        options.contentDir = ContentDirOnPage;
        std::string error;
        words = LoadWordList(options, error);
        if (!words) return Fail(error);
        // The folders, the preferences and the online services are the engine's, so it comes first.
        engine = std::make_unique<Engine>(
            EngineConfig{false, 1.0f / 60.0f, static_cast<std::uint64_t>(std::random_device{}())});
        Paths::SetConfigDirOverride(ProfileDir);
        // The device id lives in the data folder; kept with the profile, a reload keeps it.
        Paths::SetDataDirOverride(std::string(ProfileDir) + "/data");
        preferences = std::make_unique<WebPreferences>();
        Preferences::Use(preferences.get());
        // The game in progress lives beside the preferences and reaches IndexedDB the same way.
        ProfileFiles::Use(ProfileDir, [] { WebProfile::Save(); });
        WebProfile::SaveWhenHidden();
        services = std::make_unique<OnlineServices>(online);
        if (!services->Ok()) return Fail(services->Error());

        // SDL's GPU renderer runs on WebGL; without a GPU behind it, SDL draws in software.
        setenv("SDL_RENDER_DRIVER", WebPage::HasGpu() ? "opengles2" : "software", 0);
        SdlOptions window;
        window.fontDir = FontDirOnPage;
        window.highDpi = false;
        backend = std::make_unique<SdlBackend>(ContentDirOnPage, window);
        if (!backend->Ok()) return Fail("zuno: cannot draw on the page: " + backend->Error());
        FitCanvas();
        engine->SetBackend(backend.get());
        WebTextEntry::Attach(engine->input());
        SdlFonts::SetFallbackRequest(
            [] { WebPage::FetchFallbackFont(std::string(FontDirOnPage) + "/" + SdlFonts::FallbackFile); });
        Device::SetVibrateHook([](int ms) { WebPage::Vibrate(ms); });
        Device::SetClipboardHook([](const std::string& text) { WebPage::CopyText(text); });
        // A page cannot close its own tab.
        engine->SetCanQuit(false);
        Log::Write("Drawing with " + backend->RendererName());
        OpenSound();
        services->Start(*engine);

        sounds = std::make_unique<SoundSet>(SoundSet::Synthesize());
        Device::SetReducedMotion(WebPage::PrefersReducedMotion());
        // The same scenes as the desktop game: the start menu, the name entry, then play with
        // the mascot and the menu buttons.
        MainSceneOptions scene;
        scene.wordList = words;
        scene.unshownWords = LoadUnshownWords(options);
        scene.mascot = true;
        scene.menus = true;
        RegisterMainScene(engine->scenes(), scene);
        RegisterMenuScenes(engine->scenes(), words, scene.unshownWords);
        const SoundSet* set = sounds.get();
        BootScene::Register(
            engine->scenes(), [set] { AddAudioManager(*set); }, SceneNames::Start);
        engine->scenes().LoadNow(SceneNames::Boot);

        Engine* e = engine.get();
        WebHook::Expose("zunoState", [e](const std::string&) { return GameStateJson(*e); });
        // The bot plays from the next frame on, through the same input path as a player.
        WebHook::Expose("zunoAutoplay", [this](const std::string&) {
            if (!bot) bot = std::make_unique<AutoplayBot>(*engine);
            return std::string("true");
        });
        // The leaderboard submission that ends a game, made now: a whole game takes minutes.
        WebHook::Expose("zunoSubmitScore", [e](const std::string&) {
            Hand* hand = FindPlayDriver(e->scene());
            Score* score = hand ? hand->score.Get() : nullptr;
            if (score) score->UploadScore();
            return std::string(score ? "true" : "false");
        });
        // What the daily card's Share button does, without waiting for the game's end.
        WebHook::Expose("zunoShare", [e](const std::string&) {
            Hand* hand = FindPlayDriver(e->scene());
            const DailyCard* card = hand ? hand->gameObject().GetComponent<DailyCard>() : nullptr;
            if (card) card->Share();
            return std::string(card ? "true" : "false");
        });
        return true;
    }

    // Browsers start the page's audio on the first touch, click or key; emscripten's OpenAL
    // resumes it then by itself.
    void OpenSound() {
        std::string why;
        sound = OpenAlDevice::Open(&why);
        if (!sound) {
            Log::Write("No sound device (" + why + "); the game plays silently");
            return;
        }
        AudioDevice::SetCurrent(sound.get());
        AudioDevice::UpdateEachFrame(*engine);
    }

    static bool Fail(const std::string& line) {
        Log::Write(line);
        emscripten_console_error(line.c_str());
        return false;
    }

    Options options;
    OnlineCommandLine online;
    std::unique_ptr<OnlineServices> services;
    std::shared_ptr<const TextAsset> words;
    std::unique_ptr<PreferenceStore> preferences;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<SdlBackend> backend;
    std::unique_ptr<AudioDevice> sound;
    std::unique_ptr<SoundSet> sounds;
    std::unique_ptr<AutoplayBot> bot;
    Hand* botHand = nullptr;
    bool firstFrameShown = false;
    bool failed = false;
};
} // namespace

int RunWeb(const Options& options, const OnlineCommandLine& online) {
    WebProfile::Mount(ProfileDir);
    // The game lives as long as the page; the browser calls its frames from here on.
    auto* game = new WebGame(options, online);
    WebMainLoop::Run([game] { game->Frame(); });
    return 0;
}

} // namespace zuno
