#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace zuno {

// Files the game keeps in the player's profile folder beside the preferences (the game in
// progress). A run that keeps its preferences in memory (the bot without a profile, screenshots,
// tests) sets no folder, and then nothing is read or written. Each write is atomic; the hook
// runs after every change, so the browser can copy the folder to its storage.
class ProfileFiles {
public:
    // Makes `folder` the current engine's profile folder; an empty path turns the files off.
    static void Use(const std::filesystem::path& folder, std::function<void()> afterChange = {});
    static bool Enabled();
    static std::filesystem::path PathOf(const std::string& name);

    // The file's text; nullopt when it does not exist (or nothing is kept), with `why` set when
    // it exists but cannot be read. Temporaries that killed writes left beside it go first.
    static std::optional<std::string> Read(const std::string& name, std::string* why = nullptr);
    static bool Exists(const std::string& name);
    // Replaces the file atomically; false with `reason` on failure.
    static bool Write(const std::string& name, const std::string& text, std::string* reason = nullptr);
    static void Remove(const std::string& name);
    // Renames the file to NAME.aside-N beside it, so a file the game cannot use is kept for a
    // look but never read again; returns the new path (empty when it could not be moved, in
    // which case it is removed).
    static std::filesystem::path SetAside(const std::string& name);
    // Runs the hook once more, for a page about to be hidden.
    static void Flush();
};

} // namespace zuno
