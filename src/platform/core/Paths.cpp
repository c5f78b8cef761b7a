#include "platform/core/Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "platform/core/Engine.h"

namespace zuno {

namespace {
// The folders the current engine was told to use instead of the environment's.
struct PathOverrides {
    std::filesystem::path config;
    std::filesystem::path data;
};

// The current engine's overrides, or nullptr with no engine running.
PathOverrides* Overrides() {
    Engine* engine = Engine::Current();
    return engine ? &engine->registry().Get<PathOverrides>() : nullptr;
}

// A set, non-empty environment variable, or nullptr.
const char* Env(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

std::filesystem::path HomeDir() {
    if (const char* home = Env("HOME")) return home;
    // Without HOME (some service launchers) the password database still knows the folder.
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir) return entry->pw_dir;
    std::error_code ignored;
    return std::filesystem::current_path(ignored);
}
} // namespace

std::filesystem::path Paths::ExecutableDir() {
    std::error_code status;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", status);
    if (!status && exe.has_parent_path()) return exe.parent_path();
    std::error_code ignored;
    return std::filesystem::current_path(ignored);
}

std::filesystem::path Paths::DefaultContentDir() {
    // An installed program finds its content in PREFIX/share/zuno beside PREFIX/bin; a build
    // folder keeps it in bin/content beside the program.
    const std::filesystem::path exe = ExecutableDir();
    const std::filesystem::path installed = (exe / ".." / "share" / "zuno").lexically_normal();
    std::error_code ignored;
    if (std::filesystem::is_regular_file(installed / "words.txt", ignored)) return installed;
    return exe / "content";
}

std::filesystem::path Paths::FontDir(const std::filesystem::path& contentDir) {
    std::error_code ignored;
    if (std::filesystem::is_regular_file(contentDir / "fonts" / "DejaVuSans.ttf", ignored)) return contentDir / "fonts";
    return "/usr/share/fonts/truetype/dejavu";
}

std::filesystem::path Paths::ConfigDir() {
    if (const PathOverrides* set = Overrides(); set && !set->config.empty()) return set->config;
    if (const char* profile = Env("ZUNO_PROFILE")) return profile;
    // The XDG rules say a relative XDG_CONFIG_HOME is invalid and must be ignored.
    if (const char* xdg = Env("XDG_CONFIG_HOME"); xdg && xdg[0] == '/') return std::filesystem::path(xdg) / "zuno";
    return HomeDir() / ".config" / "zuno";
}

void Paths::SetConfigDirOverride(const std::filesystem::path& path) {
    if (PathOverrides* set = Overrides()) set->config = path;
}

std::filesystem::path Paths::DataDir() {
    if (const PathOverrides* set = Overrides(); set && !set->data.empty()) return set->data;
    if (const char* data = Env("ZUNO_DATA")) return data;
    if (const char* xdg = Env("XDG_DATA_HOME"); xdg && xdg[0] == '/') return std::filesystem::path(xdg) / "zuno";
    return HomeDir() / ".local" / "share" / "zuno";
}

void Paths::SetDataDirOverride(const std::filesystem::path& path) {
    if (PathOverrides* set = Overrides()) set->data = path;
}

} // namespace zuno
