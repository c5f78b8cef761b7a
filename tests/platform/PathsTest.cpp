/*
 * Tests where fonts and game content are looked for. The fixture gives each test an empty content
 * folder under the system's temporary folder, and tests put files in it before they ask for the
 * font folder. The last test checks the real program's default location and needs no such folder.
 */
#include "platform/core/Paths.h"

#include <gtest/gtest.h>

#include <fstream>

namespace zuno {
namespace {

class FontDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        content = std::filesystem::temp_directory_path() /
                  ("zuno-paths-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears whatever an interrupted run may have left under the same name, since a leftover
        // font would change the answer.
        std::filesystem::remove_all(content);
        std::filesystem::create_directories(content);
    }
    void TearDown() override { std::filesystem::remove_all(content); }
    void Touch(const std::filesystem::path& file) {
        // Opening a file for writing does not create its folders, so they are made first.
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << "font";
    }
    std::filesystem::path content;
};

TEST_F(FontDirTest, FontsShippedWithTheContentComeFirst) {
    Touch(content / "fonts" / "DejaVuSans.ttf");
    EXPECT_EQ(Paths::FontDir(content), content / "fonts");
}

TEST_F(FontDirTest, WithoutShippedFontsTheSystemFolderIsUsed) {
    EXPECT_EQ(Paths::FontDir(content), std::filesystem::path("/usr/share/fonts/truetype/dejavu"));
    // A fonts folder without the regular face is not the game's.
    std::filesystem::create_directories(content / "fonts" / "DejaVuSans.ttf.d");
    Touch(content / "fonts" / "Other.ttf");
    EXPECT_EQ(Paths::FontDir(content), std::filesystem::path("/usr/share/fonts/truetype/dejavu"));
}

TEST(DefaultContentDirTest, TheBuildFolderKeepsItsContentBesideTheProgram) {
    // This test program runs from the build folder's bin, which has no ../share/zuno.
    EXPECT_EQ(Paths::DefaultContentDir(), Paths::ExecutableDir() / "content");
}

} // namespace
} // namespace zuno
