/*
 * Reads, writes, removes and sets aside named files in one folder chosen per engine. The folder
 * and its change hook live in a ProfileFolder in the current engine's registry: Use fills it in,
 * and the other operations look it up again on each call through Current, so they do nothing or
 * return an empty result until Use has set a non-empty folder. Write, Remove and SetAside run the
 * hook through Changed once their file work is over, and Flush runs it with no file work at all.
 */
#include "platform/store/ProfileFiles.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/core/Engine.h"
#include "platform/store/AtomicFile.h"
#include "platform/store/FilePreferences.h"

namespace zuno {

namespace {
struct ProfileFolder {
    std::filesystem::path folder;
    std::function<void()> afterChange;
};

// Folds two cases into nullptr, no current engine and an empty folder, so callers need a single
// test before they touch the disk.
ProfileFolder* Current() {
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    ProfileFolder& profile = engine->registry().Get<ProfileFolder>();
    return profile.folder.empty() ? nullptr : &profile;
}

// A write lasts milliseconds; a temporary older than the preferences' limit was left by a write
// the process died in.
void RemoveStaleTemporaries(const std::filesystem::path& file) {
    const std::string prefix = TemporaryPrefix(file);
    const auto stale = std::filesystem::file_time_type::clock::now() - FilePreferences::StaleTemporaryAge;
    std::error_code status;
    // Opening and stepping both report through the error code, so a folder that does not exist yet
    // just ends the loop instead of throwing.
    for (std::filesystem::directory_iterator it(file.parent_path(), status), end; !status && it != end;
         it.increment(status)) {
        if (!it->path().filename().string().starts_with(prefix)) continue;
        // Kept apart from `status`, which drives the loop: a failure on one temporary must not
        // stop the search for the others.
        std::error_code ignored;
        const auto written = std::filesystem::last_write_time(it->path(), ignored);
        if (!ignored && written < stale) std::filesystem::remove(it->path(), ignored);
    }
}

void Changed(const ProfileFolder& profile) {
    if (profile.afterChange) profile.afterChange();
}
} // namespace

void ProfileFiles::Use(const std::filesystem::path& folder, std::function<void()> afterChange) {
    Engine* engine = Engine::Current();
    if (!engine) return;
    ProfileFolder& profile = engine->registry().Get<ProfileFolder>();
    profile.folder = folder;
    profile.afterChange = std::move(afterChange);
}

bool ProfileFiles::Enabled() { return Current() != nullptr; }

std::filesystem::path ProfileFiles::PathOf(const std::string& name) {
    const ProfileFolder* profile = Current();
    return profile ? profile->folder / name : std::filesystem::path();
}

std::optional<std::string> ProfileFiles::Read(const std::string& name, std::string* why) {
    const ProfileFolder* profile = Current();
    if (!profile) return std::nullopt;
    const std::filesystem::path file = profile->folder / name;
    RemoveStaleTemporaries(file);
    std::error_code status;
    // A lookup that fails with an error also counts as absent, and `why` is then left untouched.
    if (!std::filesystem::exists(file, status)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // An empty file passes this test and gives an empty string, which callers can tell apart from
    // nullopt.
    if (!in.is_open() || in.bad()) {
        if (why) *why = "it cannot be read";
        return std::nullopt;
    }
    return text;
}

bool ProfileFiles::Exists(const std::string& name) {
    const ProfileFolder* profile = Current();
    std::error_code status;
    return profile && std::filesystem::exists(profile->folder / name, status);
}

bool ProfileFiles::Write(const std::string& name, const std::string& text, std::string* reason) {
    const ProfileFolder* profile = Current();
    std::string ignored;
    std::string& why = reason ? *reason : ignored;
    if (!profile) {
        why = "no profile folder";
        return false;
    }
    std::error_code status;
    // The result is not checked here: if the folder could not be made, the write below fails and
    // gives the reason.
    std::filesystem::create_directories(profile->folder, status);
    if (!WriteFileAtomically(profile->folder / name, text, &why)) return false;
    Changed(*profile);
    return true;
}

void ProfileFiles::Remove(const std::string& name) {
    const ProfileFolder* profile = Current();
    if (!profile) return;
    std::error_code status;
    // remove returns false when there was no such file, so the hook runs only if something was
    // really deleted.
    if (std::filesystem::remove(profile->folder / name, status)) Changed(*profile);
}

std::filesystem::path ProfileFiles::SetAside(const std::string& name) {
    const ProfileFolder* profile = Current();
    if (!profile) return {};
    const std::filesystem::path file = profile->folder / name;
    std::error_code status;
    std::filesystem::path aside;
    // Takes the first free number: with .aside-1 and .aside-2 present, the file becomes .aside-3.
    for (int n = 1; n < 100; ++n) {
        aside = file.string() + ".aside-" + std::to_string(n);
        if (!std::filesystem::exists(aside, status)) break;
    }
    std::filesystem::rename(file, aside, status);
    if (status) {
        std::filesystem::remove(file, status);
        aside.clear();
    }
    Changed(*profile);
    return aside;
}

void ProfileFiles::Flush() {
    if (const ProfileFolder* profile = Current()) Changed(*profile);
}

} // namespace zuno
