/*
 * Exports the game's sounds into a temporary folder and checks the outcome on disk: the number of
 * files, their sizes and a sample of names. A second test blocks the target path and checks the
 * form of the error.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "app/ExportSounds.h"

namespace zuno {
namespace {

namespace fs = std::filesystem;

// A fresh folder of its own under the system's temporary folder, removed at the end.
struct TempFolder {
    fs::path path;
    TempFolder() {
        // mkdtemp writes the chosen name over the six X characters, so it needs a modifiable
        // string.
        std::string pattern = (fs::temp_directory_path() / "zuno-export-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TempFolder() { fs::remove_all(path); }
};

TEST(ExportSounds, WritesEveryClipUnderItsIndexAndName) {
    TempFolder folder;
    std::string error;
    // The subfolder doesn't exist yet, so the export has to create it.
    ASSERT_TRUE(ExportSounds((folder.path / "sounds").string(), error)) << error;
    std::set<std::string> files;
    for (const auto& entry : fs::directory_iterator(folder.path / "sounds")) {
        files.insert(entry.path().filename().string());
        EXPECT_GT(entry.file_size(), 44u) << entry.path(); // more than a bare WAV header
    }
    EXPECT_EQ(files.size(), 32u);
    for (const char* name :
         {"effect_29_swoosh.wav", "effect_09_whoosh_low.wav", "effect_04_key_1.wav", "effect_11_game_over.wav",
          "effect_27_babble_16.wav", "music_0_play.wav", "music_1_menu.wav"})
        EXPECT_EQ(files.count(name), 1u) << name;
}

TEST(ExportSounds, AFolderThatCannotBeMadeFailsWithOneLine) {
    TempFolder folder;
    const fs::path blocker = folder.path / "file";
    // The temporary stream closes at the end of this statement, leaving a file where a parent
    // folder is needed.
    std::ofstream(blocker) << "not a folder";
    std::string error;
    EXPECT_FALSE(ExportSounds((blocker / "sounds").string(), error));
    EXPECT_EQ(error.rfind("zuno: ", 0), 0u) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

} // namespace
} // namespace zuno
