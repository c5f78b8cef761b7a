/*
 * Tests the preference stores: one kept in memory, one kept in a JSON file, and the static facade
 * that forwards to whichever is in use. The fixture provides an engine, a fresh folder and a
 * captured log. Tests of the file store usually write through one store and open a second on the
 * same path, which plays the part of a restart. Damaged files, missing folders and leftover
 * temporaries are prepared by hand, and both the folder's contents and the number of log lines are
 * checked.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/store/FilePreferences.h"
#include "platform/store/MemoryPreferences.h"
#include "platform/store/Preferences.h"

namespace zuno {
namespace {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        // mkdtemp replaces the X's in place, so the pattern has to be a writable string of our
        // own.
        std::string pattern = (fs::temp_directory_path() / "zuno-prefs-XXXXXX").string();
        // On failure the path stays empty, which the fixture's SetUp turns into a test failure.
        path = ::mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
    }
    ~TempFolder() {
        std::error_code ignored;
        // The overload with an error code does not report a failed removal by throwing, which a
        // destructor must not do.
        fs::remove_all(path, ignored);
    }
    fs::path path;
};

std::string ReadFile(const fs::path& path) {
    // Binary mode keeps the bytes as they are, since some tests compare damaged content exactly.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary that closes at the end of the statement, so the text is written out
// before the function returns.
void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::vector<std::string> FolderEntries(const fs::path& folder) {
    std::vector<std::string> names;
    // The order of the names is unspecified, so callers that expect more than one entry must look
    // at the names.
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    return names;
}

// Sets an environment variable for one test and restores the old state after.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name(name) {
        // The old value is copied before the change, because setenv may invalidate the pointer
        // getenv returned.
        if (const char* old = std::getenv(name)) previous = old;
        // A null value removes the variable, which is not the same as setting it to an empty
        // string.
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnv() { previous ? ::setenv(name, previous->c_str(), 1) : ::unsetenv(name); }

private:
    // The text is not copied and must outlive this object; the tests pass string literals.
    const char* name;
    // Empty when the variable did not exist before, so that the destructor unsets it rather than
    // leaving an empty value.
    std::optional<std::string> previous;
};

class PreferencesTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running without a folder.
    void SetUp() override { ASSERT_FALSE(folder.path.empty()); }
    fs::path File() const { return folder.path / "preferences.json"; }

    // The log sink, the store in use and the folder override are an engine's.
    Engine engine;
    // Declared after the engine, so the folder and the log capture are both gone before the engine
    // is destroyed.
    TempFolder folder;
    LogCapture log;
};

// Both stores keep keys, types and defaults the same way.
using StoreFactory = std::function<std::unique_ptr<PreferenceStore>(const fs::path&)>;
// The fixture already derives from Test, so just the parameter interface is added; TestWithParam
// would bring in a second Test base.
class StoreBehaviourTest : public PreferencesTest, public ::testing::WithParamInterface<StoreFactory> {};

TEST_P(StoreBehaviourTest, DefaultsTypesAndDeletion) {
    auto store = GetParam()(File());

    EXPECT_FALSE(store->HasKey("HiScore"));
    EXPECT_EQ(store->GetInt("HiScore"), 0);
    EXPECT_EQ(store->GetString("PlayerName"), "");
    EXPECT_EQ(store->GetInt("HiScore", 42), 42);
    EXPECT_EQ(store->GetString("PlayerName", "nobody"), "nobody");

    // A key holds one value; reading it as the other type gives the default.
    store->SetString("Mixed", "text");
    EXPECT_TRUE(store->HasKey("Mixed"));
    EXPECT_EQ(store->GetInt("Mixed", 7), 7);
    // Setting the other type replaces the old value under the same key, as the string read below
    // shows.
    store->SetInt("Mixed", 3);
    EXPECT_EQ(store->GetInt("Mixed"), 3);
    EXPECT_EQ(store->GetString("Mixed", "gone"), "gone");

    store->SetInt("HiScore", -12);
    store->SetString("PlayerName", "");
    EXPECT_TRUE(store->HasKey("PlayerName")) << "an empty string is still a value";
    EXPECT_EQ(store->GetInt("HiScore"), -12);

    store->DeleteKey("HiScore");
    // Deleting a key that was never set is allowed and logs nothing.
    store->DeleteKey("NeverSet");
    EXPECT_FALSE(store->HasKey("HiScore"));
    EXPECT_TRUE(store->HasKey("Mixed"));

    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("Mixed"));
    EXPECT_FALSE(store->HasKey("PlayerName"));
    EXPECT_TRUE(log.Lines().empty());
}

// The memory factory ignores the path it is given. The test names depend on the position in this
// list, so a new store needs its own name in the lambda below.
INSTANTIATE_TEST_SUITE_P(
    Stores, StoreBehaviourTest,
    ::testing::Values(StoreFactory([](const fs::path&) { return std::make_unique<MemoryPreferences>(); }),
                      StoreFactory([](const fs::path& file) { return std::make_unique<FilePreferences>(file); })),
    [](const auto& info) { return info.index == 0 ? std::string("Memory") : std::string("File"); });

// The inner scope ends the first store before the second opens the file, so the values read back
// can only have come from disk.
TEST_F(PreferencesTest, ValuesAndTheirTypesSurviveARestart) {
    {
        FilePreferences store(File());
        store.SetInt("HiScore", 1234);
        store.SetInt("Music", 0);
        store.SetString("PlayerName", "Zoë \"the\" speller");
        // Digits stored as a string test that the file keeps the type as well as the text.
        store.SetString("Identifier", "1234");
        store.SetInt("Deleted", 1);
        store.DeleteKey("Deleted");
    }
    FilePreferences again(File());
    EXPECT_EQ(again.GetInt("HiScore"), 1234);
    // Zero is also the default, so GetInt could not tell a lost key from a kept one.
    EXPECT_TRUE(again.HasKey("Music"));
    EXPECT_EQ(again.GetString("PlayerName"), "Zoë \"the\" speller");
    EXPECT_EQ(again.GetString("Identifier"), "1234");
    EXPECT_EQ(again.GetInt("Identifier", -1), -1) << "a string of digits stays a string";
    EXPECT_EQ(again.GetString("HiScore", "none"), "none");
    EXPECT_FALSE(again.HasKey("Deleted"));

    // Every write went through a temporary file that was renamed away.
    EXPECT_EQ(FolderEntries(folder.path), std::vector<std::string>{"preferences.json"});
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PreferencesTest, DeleteAllSurvivesARestart) {
    {
        FilePreferences store(File());
        store.SetInt("HiScore", 5);
        store.SetString("PlayerName", "Ann");
        // The deletion has to reach the file too, or the reopened store would bring both values
        // back.
        store.DeleteAll();
    }
    FilePreferences again(File());
    EXPECT_FALSE(again.HasKey("HiScore"));
    EXPECT_FALSE(again.HasKey("PlayerName"));
}

TEST_F(PreferencesTest, UnreadableFileIsMovedAsideWithOneLogLine) {
    const std::vector<std::string> damaged = {
        "{\"HiScore\": 12",           // cut off
        "",                           // empty
        "[1, 2, 3]",                  // not an object
        std::string("\xff\xfe{}", 4), // not text
    };
    for (const std::string& text : damaged) {
        SCOPED_TRACE(text);
        // A folder for each case, so that the entry count below concerns this one damaged file.
        TempFolder scratch;
        const fs::path file = scratch.path / "preferences.json";
        WriteFile(file, text);
        log.Clear();

        FilePreferences store(file);

        EXPECT_FALSE(store.HasKey("HiScore"));
        // Fatal, because the lines below read the first entry.
        ASSERT_EQ(log.Lines().size(), 1u);
        std::vector<std::string> entries = FolderEntries(scratch.path);
        // A single entry means that the file was renamed rather than copied.
        ASSERT_EQ(entries.size(), 1u);
        const std::string& aside = entries[0];
        EXPECT_EQ(aside.rfind("preferences.json.corrupt-", 0), 0u) << aside;
        // The time in the name varies, so its length is checked instead of its digits.
        EXPECT_EQ(aside.size(), std::string("preferences.json.corrupt-YYYYmmdd-HHMMSS").size()) << aside;
        EXPECT_EQ(ReadFile(scratch.path / aside), text) << "the damaged file is kept as it was";
        EXPECT_NE(log.Lines()[0].find(file.string()), std::string::npos) << log.Lines()[0];
        EXPECT_NE(log.Lines()[0].find(aside), std::string::npos) << log.Lines()[0];

        // The store starts over with a good file.
        store.SetInt("HiScore", 8);
        // A second store reads the new file without adding to the log, so the count below is still
        // one.
        EXPECT_EQ(FilePreferences(file).GetInt("HiScore"), 8);
        EXPECT_EQ(log.Lines().size(), 1u);
    }
}

TEST_F(PreferencesTest, ValuesOfTheWrongTypeCostOnlyTheirKeys) {
    const std::vector<std::string> odd = {
        "1.5",         // not an integer
        "99999999999", // out of range
        "true",        // neither string nor integer
        "null",        "[1]",
    };
    for (const std::string& value : odd) {
        SCOPED_TRACE(value);
        TempFolder scratch;
        const fs::path file = scratch.path / "preferences.json";
        // The odd value stands under two keys with a good one between them, so the test sees that
        // reading goes on past a bad value and that one log line names both keys.
        const std::string text =
            "{\"HiScore\": 40, \"Music\": " + value + ", \"PlayerName\": \"Ann\", \"SoundFX\": " + value + "}";
        WriteFile(file, text);
        log.Clear();

        FilePreferences store(file);

        EXPECT_EQ(store.GetInt("HiScore"), 40);
        EXPECT_EQ(store.GetString("PlayerName"), "Ann");
        EXPECT_FALSE(store.HasKey("Music"));
        EXPECT_FALSE(store.HasKey("SoundFX"));
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find("'Music', 'SoundFX'"), std::string::npos) << log.Lines()[0];
        std::vector<std::string> entries = FolderEntries(scratch.path);
        // Unlike a file that cannot be parsed, this one stays in place, and a copy of the original
        // is put beside it.
        ASSERT_EQ(entries.size(), 2u);
        // The folder lists its entries in no fixed order, so the copy is the one that does not
        // have the plain name.
        const std::string& copy = entries[0] == "preferences.json" ? entries[1] : entries[0];
        EXPECT_EQ(copy.rfind("preferences.json.corrupt-", 0), 0u) << copy;
        EXPECT_EQ(ReadFile(scratch.path / copy), text) << "the copy keeps the odd values";
        EXPECT_NE(log.Lines()[0].find(copy), std::string::npos) << log.Lines()[0];

        // The file itself now reads back clean, without another line.
        log.Clear();
        // Opening the file again shows that the odd values were removed on disk and not merely
        // skipped in memory.
        FilePreferences again(file);
        EXPECT_EQ(again.GetInt("HiScore"), 40);
        EXPECT_FALSE(again.HasKey("Music"));
        EXPECT_TRUE(log.Lines().empty());
    }
}

TEST_F(PreferencesTest, MissingFoldersAreCreated) {
    const fs::path file = folder.path / "deep" / "er" / "preferences.json";
    FilePreferences store(file);
    // The folders exist as soon as the store is opened, before anything is set.
    EXPECT_TRUE(fs::is_directory(file.parent_path()));
    store.SetString("PlayerName", "Bo");
    EXPECT_EQ(FilePreferences(file).GetString("PlayerName"), "Bo");
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PreferencesTest, OpeningRemovesOnlyTheStaleTemporariesOfItsOwnFile) {
    WriteFile(File(), R"({"HiScore": 3})");
    // The three files differ in one point each: this one is old and belongs to the store, the next
    // is recent, and the third is old but carries another file's name.
    const fs::path stale = folder.path / "preferences.json.tmp-killed";
    const fs::path fresh = folder.path / "preferences.json.tmp-writing";
    const fs::path otherStore = folder.path / "settings.json.tmp-killed";
    for (const fs::path& p : {stale, fresh, otherStore}) WriteFile(p, "{");
    // Five seconds beyond the age limit, so the comparison does not depend on how long the test
    // takes.
    const auto old = fs::file_time_type::clock::now() - FilePreferences::StaleTemporaryAge - std::chrono::seconds(5);
    // The times are set after the files are written, since writing would make them recent again.
    fs::last_write_time(stale, old);
    fs::last_write_time(otherStore, old);

    FilePreferences store(File());
    EXPECT_EQ(store.GetInt("HiScore"), 3);
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(fresh)) << "a write in progress elsewhere lost its file";
    EXPECT_TRUE(fs::exists(otherStore));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PreferencesTest, FolderThatCannotBeMadeKeepsTheStoreInMemory) {
    // A regular file where the folder should be blocks it even for a privileged user.
    WriteFile(folder.path / "blocker", "x");
    FilePreferences store(folder.path / "blocker" / "zuno" / "preferences.json");

    EXPECT_FALSE(store.IsPersistent());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("blocker"), std::string::npos) << log.Lines()[0];
    // Without a place to save, the store still answers from memory, and further changes add no log
    // lines.
    store.SetInt("HiScore", 3);
    store.SetString("PlayerName", "Cy");
    EXPECT_EQ(store.GetInt("HiScore"), 3);
    EXPECT_EQ(store.GetString("PlayerName"), "Cy");
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(PreferencesTest, FolderLostAfterOpeningLogsOnceAndKeepsValues) {
    const fs::path sub = folder.path / "profile";
    FilePreferences store(sub / "preferences.json");
    store.SetInt("HiScore", 1);
    fs::remove_all(sub);
    // A regular file now holds the folder's name, so the folder cannot simply be created again.
    WriteFile(sub, "now a file");

    store.SetInt("HiScore", 2);
    // The second failed save in a row must not add a second log line.
    store.SetInt("Music", 1);
    EXPECT_EQ(store.GetInt("HiScore"), 2);
    EXPECT_EQ(store.GetInt("Music"), 1);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("cannot be saved"), std::string::npos) << log.Lines()[0];

    // Once the folder is back, the next change saves everything.
    fs::remove(sub);
    fs::create_directory(sub);
    store.SetString("PlayerName", "Di");
    FilePreferences again(sub / "preferences.json");
    // The value 2 was set while saving failed. Finding it here shows that a save writes all the
    // values and not just the latest change.
    EXPECT_EQ(again.GetInt("HiScore"), 2);
    EXPECT_EQ(again.GetString("PlayerName"), "Di");
}

TEST_F(PreferencesTest, ConfigFolderOverridesAndDefaults) {
    // The profile variable wins over the two below, so it has to be cleared before they can be
    // tested.
    ScopedEnv noProfile("ZUNO_PROFILE", nullptr);
    {
        ScopedEnv xdg("XDG_CONFIG_HOME", (folder.path / "xdg").c_str());
        // The program's own folder name is added to a shared configuration folder, while a profile
        // folder further down is used exactly as given.
        EXPECT_EQ(Paths::ConfigDir(), folder.path / "xdg" / "zuno");
    }
    {
        ScopedEnv xdg("XDG_CONFIG_HOME", "relative/is/ignored");
        // With a relative XDG path ignored, the answer falls back to .config under the home
        // folder.
        ScopedEnv home("HOME", (folder.path / "home").c_str());
        EXPECT_EQ(Paths::ConfigDir(), folder.path / "home" / ".config" / "zuno");
    }

    // Sets the variable that noProfile cleared. The guards are destroyed in reverse order, so this
    // one restores the cleared state and noProfile then restores the original.
    ScopedEnv profile("ZUNO_PROFILE", (folder.path / "from-env").c_str());
    EXPECT_EQ(Paths::ConfigDir(), folder.path / "from-env");

    // An override set from code comes before the environment, which still names the other folder.
    Paths::SetConfigDirOverride(folder.path / "from-code");
    EXPECT_EQ(Paths::ConfigDir(), folder.path / "from-code");
    {
        // Made without a path, the store takes its file from the configuration folder in force at
        // that moment.
        FilePreferences store;
        EXPECT_EQ(store.Path(), folder.path / "from-code" / "preferences.json");
        store.SetInt("HiScore", 9);
    }
    EXPECT_TRUE(fs::exists(folder.path / "from-code" / "preferences.json"));
    // An empty path removes the override, and the environment decides again.
    Paths::SetConfigDirOverride({});
    EXPECT_EQ(Paths::ConfigDir(), folder.path / "from-env");
}

TEST_F(PreferencesTest, FacadeForwardsToTheStoreInUse) {
    MemoryPreferences store;
    // The facade works on this very object, so its changes can be read from the store directly and
    // the other way round.
    Preferences::Use(&store);
    Preferences::SetInt("HiScore", 77);
    Preferences::SetString("PlayerName", "Ed");
    EXPECT_EQ(store.GetInt("HiScore"), 77);
    EXPECT_EQ(Preferences::GetString("PlayerName"), "Ed");
    EXPECT_TRUE(Preferences::HasKey("HiScore"));
    Preferences::DeleteKey("HiScore");
    EXPECT_FALSE(store.HasKey("HiScore"));

    // Without a store the engine's own memory store serves, and the old store is left alone.
    Preferences::Use(nullptr);
    // Clears the engine's own store. The name kept in the old one, checked at the end, shows that
    // the call did not reach it.
    Preferences::DeleteAll();
    EXPECT_EQ(Preferences::GetString("PlayerName", "none"), "none");
    Preferences::SetInt("Music", 1);
    EXPECT_EQ(Preferences::GetInt("Music"), 1);
    EXPECT_FALSE(store.HasKey("Music"));
    EXPECT_EQ(store.GetString("PlayerName"), "Ed");
}

} // namespace
} // namespace zuno
