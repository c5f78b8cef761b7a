#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <iostream>
#include <memory>
#include <random>
#include <vector>

#include "app/Autoplay.h"
#include "app/ExportSounds.h"
#include "app/GameSetup.h"
#include "app/OnlineServices.h"
#include "app/Options.h"
#include "app/Settings.h"
#ifdef __EMSCRIPTEN__
#include "app/WebGame.h"
#endif
#include "content/GameAudio.h"
#include "content/scenes/BootScene.h"
#include "content/scenes/MainScene.h"
#include "content/scenes/StartScene.h"
#include "content/sounds/SoundSet.h"
#include "platform/audio/AudioDevice.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/backends/openal/OpenAlDevice.h"
#include "platform/backends/sdl/SdlBackend.h"
#include "platform/core/Device.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/store/MemoryPreferences.h"
#include "platform/store/Preferences.h"
#include "platform/store/ProfileFiles.h"
#include "play/DailyGame.h"
#include "play/Hand.h"
#include "sceneflow/SceneNames.h"

namespace zuno {
namespace {

// Taken before main runs, so start-up times count the whole of the game's own start.
const auto ProcessStart = std::chrono::steady_clock::now();

int Fail(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    return 2;
}

// What a run keeps beside its engine. Declared before the engine, so the engine ends first: its
// components write preferences and finish requests to the last.
struct RunState {
    std::unique_ptr<PreferenceStore> preferences;
    std::unique_ptr<OnlineServices> services;
};

// Makes `store` the engine's preferences, then the online services; false with the reason in
// `error` when a command-line value is bad.
bool StartServices(RunState& run, std::unique_ptr<PreferenceStore> store, const OnlineCommandLine& online,
                   OnlineMode mode, std::string& error) {
    run.preferences = std::move(store);
    Preferences::Use(run.preferences.get());
    run.services = std::make_unique<OnlineServices>(online, mode);
    if (run.services->Ok()) return true;
    error = run.services->Error();
    return false;
}

// Opens the sound device and makes it the one `engine` plays through; nullptr with the reason
// in `why` when there is none.
std::unique_ptr<AudioDevice> OpenSoundDevice(Engine& engine, std::string& why) {
    auto device = OpenAlDevice::Open(&why);
    if (!device) return nullptr;
    AudioDevice::SetCurrent(device.get());
    AudioDevice::UpdateEachFrame(engine);
    return device;
}

// Opens the sound device, or runs silently with one log line when there is none.
std::unique_ptr<AudioDevice> OpenSound(Engine& engine) {
    std::string why;
    auto device = OpenSoundDevice(engine, why);
    if (!device) Log::Write("No sound device (" + why + "); the game plays silently");
    return device;
}

// Plays games with the bot at full speed and prints one JSON line per game.
int RunAutoplay(const Options& options, const OnlineCommandLine& online) {
    std::string error;
    auto words = LoadWordList(options, error);
    if (!words) return Fail(error);
    std::ofstream traceFile;
    if (!options.traceFile.empty()) {
        traceFile.open(options.traceFile, std::ios::out | std::ios::trunc);
        if (!traceFile) return Fail("zuno: cannot write the trace file " + options.traceFile);
    }
    RunState run;
    Engine engine(EngineConfig{true, 1.0f / 60.0f, options.seed});
    // Bot games reach the game's own leaderboard only when asked (--leaderboard embedded).
    if (!StartServices(run, OpenPreferences(options), online, {.embeddedByDefault = false, .lockstep = true}, error))
        return Fail(error);
    // The game's own log lines would only interleave with the results.
    Log::SetSink([](std::string_view) {});

    int status = 0;
    HeadlessBackend backend;
    engine.SetBackend(&backend);
    // With --sound the games are mixed through the real device, every effect and track as a
    // player hears them; the sounds draw only from the looks' random stream, so the results
    // stay the same.
    std::unique_ptr<AudioDevice> sound;
    if (options.sound) {
        std::string why;
        sound = OpenSoundDevice(engine, why);
        if (!sound) return Fail("zuno: --sound found no sound device (" + why + ")");
        AddAudioManager(SoundSet::Synthesize());
    }
    run.services->Start(engine);
    MainSceneOptions scene;
    scene.wordList = words;
    scene.unshownWords = LoadUnshownWords(options);
    if (!options.decorations) scene.decorations = 0;
    scene.mascot = true;
    RegisterMainScene(engine.scenes(), scene);
    // Every game of a daily run is that day's: the first one finished counts, the rest are practice.
    std::optional<std::uint64_t> dailySeed;
    if (options.daily) {
        const std::string date = options.date.empty() ? Device::TodayUtc() : options.date;
        Daily::Choose(DailyGame{date});
        dailySeed = Daily::Seed(date);
    }
    // With a profile the bot keeps its game in progress there, and plays on a game it finds.
    if (!options.profileDir.empty()) ProfileFiles::Use(Paths::ConfigDir());
    AutoplaySession session(engine);
    for (int g = 0; g < options.games; ++g) {
        const std::uint64_t seed = dailySeed ? *dailySeed : options.seed + static_cast<std::uint64_t>(g);
        const GameResult result =
            session.PlayGame(seed, g, traceFile ? &traceFile : nullptr, 5'000'000, options.stopAfterTurns);
        std::cout << AutoplaySession::ResultJson(result) << '\n' << std::flush;
        // Leaving after some turns is leaving the program, as a player closing the window does.
        if (result.stopped) break;
        if (!result.finished) status = 1;
    }
    // The sources let go of the device before it closes.
    engine.scene().DestroyAllButPersistent();
    AudioDevice::SetCurrent(nullptr);
    return status;
}

// The game in a window: the first scene holds the long-lived services and goes on to "Main".
[[maybe_unused]] int RunDesktop(const Options& options, const OnlineCommandLine& online) {
    std::string why;
    if (!SdlBackend::DisplayAvailable(&why))
        return Fail("zuno: the game needs a display (" + why +
                    "); to watch the bot play without one, run: zuno --headless --autoplay");
    std::string error;
    auto words = LoadWordList(options, error);
    if (!words) return Fail(error);
    // The sounds take longer to synthesize than the window takes to open and the first scene to
    // show: they are made on a worker thread and reach the audio manager when ready.
    std::shared_future<SoundSet> sounds = std::async(std::launch::async, [] { return SoundSet::Synthesize(); });
    RunState run;
    Engine engine(EngineConfig{false, 1.0f / 60.0f, static_cast<std::uint64_t>(std::random_device{}())});
    if (!StartServices(run, OpenPreferences(options), online, {}, error)) return Fail(error);
    ProfileFiles::Use(Paths::ConfigDir());

    SdlOptions window;
    window.width = options.width;
    window.height = options.height;
    SdlBackend backend(ContentDir(options), window);
    if (!backend.Ok()) return Fail("zuno: cannot open the window: " + backend.Error());
    engine.SetBackend(&backend);
    if (!backend.PacedByDisplay()) engine.SetMaxFrameRate(60);
    Device::SetClipboardHook([](const std::string& text) { SdlBackend::CopyToClipboard(text); });
    auto sound = OpenSound(engine);
    run.services->Start(engine);

    MainSceneOptions scene;
    scene.wordList = words;
    scene.unshownWords = LoadUnshownWords(options);
    if (!options.decorations) scene.decorations = 0;
    scene.mascot = true;
    scene.mascotMoodKeys = options.debug;
    scene.menus = true;
    RegisterMainScene(engine.scenes(), scene);
    RegisterMenuScenes(engine.scenes(), words, scene.unshownWords);
    BootScene::Register(
        engine.scenes(), [sounds] { AddAudioManager(sounds); }, SceneNames::Start);
    engine.scenes().LoadNow(SceneNames::Boot);
    if (options.quitAfterFrames > 0) {
        engine.Step(1);
        // ZUNO_STARTUP_TIME=1 with --frames: how long the game took to show its first frame.
        if (std::getenv("ZUNO_STARTUP_TIME"))
            std::fprintf(
                stderr, "zuno: first frame drawn %.1f ms after start\n",
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - ProcessStart).count());
        engine.Step(options.quitAfterFrames - 1);
    } else {
        engine.Run();
    }
    engine.scene().DestroyAllButPersistent();
    AudioDevice::SetCurrent(nullptr);
    return 0;
}

// Shows a menu scene as it stands `--seconds` (2 by default) after it was loaded.
int ShootMenu(const Options& options, Engine& engine, SdlBackend& backend, std::shared_ptr<const TextAsset> words) {
    RegisterMenuScenes(engine.scenes(), std::move(words), LoadUnshownWords(options));
    engine.scenes().LoadNow(options.screenshotScene);
    const float seconds = options.screenshotSeconds >= 0 ? options.screenshotSeconds : 2;
    engine.Step(static_cast<int>(std::ceil(seconds * 60 - 1e-3)));
    engine.SetBackend(&backend);
    engine.Step();
    if (!backend.SaveScreenshot(options.screenshotFile))
        return Fail("zuno: cannot write the screenshot " + options.screenshotFile);
    return 0;
}

// Renders the play scene offscreen after the bot has played some turns, and writes a PNG.
int RunScreenshot(const Options& options, const OnlineCommandLine& online) {
    std::string error;
    auto words = LoadWordList(options, error);
    if (!words) return Fail(error);
    RunState run;
    Engine engine(EngineConfig{true, 1.0f / 60.0f, options.seed});
    if (!StartServices(run, std::make_unique<MemoryPreferences>(), online, {.lockstep = true}, error))
        return Fail(error);
    Log::SetSink([](std::string_view) {});

    SdlOptions window;
    window.width = options.width;
    window.height = options.height;
    window.offscreen = true;
    window.software = true;
    window.vsync = false;
    SdlBackend backend(ContentDir(options), window);
    if (!backend.Ok()) return Fail("zuno: cannot render offscreen: " + backend.Error());
    // The turns play without drawing; only the frame that is kept is drawn.
    HeadlessBackend quiet(backend.ScreenSize());
    engine.SetBackend(&quiet);
    run.services->Start(engine);

    if (options.screenshotScene != SceneNames::Main) return ShootMenu(options, engine, backend, words);

    MainSceneOptions scene;
    scene.wordList = words;
    scene.unshownWords = LoadUnshownWords(options);
    if (!options.decorations) scene.decorations = 0;
    scene.mascot = true;
    scene.menus = true;
    RegisterMainScene(engine.scenes(), scene);
    engine.scenes().LoadNow(SceneNames::Main);
    Hand* hand = FindPlayDriver(engine.scene());
    if (!hand) return Fail("zuno: the play scene has no play driver to show");
    AutoplayBot bot(engine);
    bot.Attach(hand);
    // Let the bot place its blocks, then wait for the next block to rest in the hand.
    for (int frame = 0; frame < 200000 && bot.Placements() < options.autoplayTurns && !hand->IsGameOver(); ++frame) {
        bot.BeforeFrame();
        engine.Step();
    }
    if (options.screenshotSeconds >= 0)
        engine.Step(static_cast<int>(std::ceil(options.screenshotSeconds * 60 - 1e-3)));
    else
        engine.Step(options.autoplayTurns > 0 ? 200 : 60);
    engine.SetBackend(&backend);
    engine.Step();
    if (!backend.SaveScreenshot(options.screenshotFile))
        return Fail("zuno: cannot write the screenshot " + options.screenshotFile);
    return 0;
}

int Run(int argc, char** argv) {
    std::string error;
    const auto options = ParseOptions(argc, argv, error);
    if (!options) return Fail(error);
    const OnlineCommandLine& online = options->online;
    switch (options->mode) {
    case Options::Mode::Help: std::fputs(UsageText().c_str(), stdout); return 0;
    case Options::Mode::Version: std::puts(VersionText().c_str()); return 0;
    case Options::Mode::ExportSounds: return ExportSounds(options->exportDir, error) ? 0 : Fail(error);
    case Options::Mode::Autoplay: return RunAutoplay(*options, online);
    case Options::Mode::Screenshot: return RunScreenshot(*options, online);
#ifdef __EMSCRIPTEN__
    case Options::Mode::Play: return RunWeb(*options, online);
#else
    case Options::Mode::Play: return RunDesktop(*options, online);
#endif
    }
    return 0;
}

} // namespace
} // namespace zuno

int main(int argc, char** argv) { return zuno::Run(argc, argv); }
