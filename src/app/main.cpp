#include <cstdio>
#include <fstream>
#include <iostream>

#include "app/Autoplay.h"
#include "app/ExportSounds.h"
#include "app/GameSetup.h"
#include "app/Options.h"
#include "content/scenes/MainScene.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/core/Log.h"
#include "platform/store/Preferences.h"

namespace zuno {
namespace {

int Fail(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    return 2;
}

// Plays games with the bot at full speed and prints one JSON line per game.
int RunAutoplay(const Options& options) {
    std::string error;
    auto words = LoadWordList(options, error);
    if (!words) return Fail(error);
    std::ofstream traceFile;
    if (!options.traceFile.empty()) {
        traceFile.open(options.traceFile, std::ios::out | std::ios::trunc);
        if (!traceFile) return Fail("zuno: cannot write the trace file " + options.traceFile);
    }
    auto preferences = OpenPreferences(options);
    Preferences::Use(preferences.get());
    // The game's own log lines would only interleave with the results.
    Log::SetSink([](std::string_view) {});

    int status = 0;
    {
        Engine engine(EngineConfig{true, 1.0f / 60.0f, options.seed});
        HeadlessBackend backend;
        engine.SetBackend(&backend);
        MainSceneOptions scene;
        scene.wordList = words;
        RegisterMainScene(engine.scenes(), scene);
        AutoplaySession session(engine);
        for (int g = 0; g < options.games; ++g) {
            const GameResult result =
                session.PlayGame(options.seed + static_cast<std::uint64_t>(g), g, traceFile ? &traceFile : nullptr);
            std::cout << AutoplaySession::ResultJson(result) << '\n' << std::flush;
            if (!result.finished) status = 1;
        }
    }
    Preferences::Use(nullptr);
    return status;
}

int Run(int argc, char** argv) {
    std::string error;
    const auto options = ParseOptions(argc, argv, error);
    if (!options) return Fail(error);
    switch (options->mode) {
    case Options::Mode::Help: std::fputs(UsageText().c_str(), stdout); return 0;
    case Options::Mode::ExportSounds: return ExportSounds(options->exportDir, error) ? 0 : Fail(error);
    case Options::Mode::Autoplay: return RunAutoplay(*options);
    case Options::Mode::Screenshot:
    case Options::Mode::Play: break;
    }
    return Fail("zuno: the desktop front end is not built yet; run zuno --headless --autoplay");
}

} // namespace
} // namespace zuno

int main(int argc, char** argv) { return zuno::Run(argc, argv); }
