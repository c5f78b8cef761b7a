#pragma once
#include <filesystem>

namespace zuno {

// Where the game finds its content and keeps its per-user files.
class Paths {
public:
    // The folder of the running program (from /proc/self/exe), or the current folder if unknown.
    static std::filesystem::path ExecutableDir();
    // The content that ships with the program: ExecutableDir()/../share/zuno when it holds the
    // word list (an installed program), else ExecutableDir()/content (a build folder).
    static std::filesystem::path DefaultContentDir();
    // The DejaVu fonts: contentDir/fonts when they ship there, else the system's DejaVu folder.
    static std::filesystem::path FontDir(const std::filesystem::path& contentDir);
    // The per-user settings folder. In order of precedence: the override set in code for the
    // current engine, the environment variable ZUNO_PROFILE, $XDG_CONFIG_HOME/zuno, ~/.config/zuno.
    static std::filesystem::path ConfigDir();
    // Overrides belong to the current engine and end with it; with no engine running they are
    // not kept. An empty path removes the override.
    static void SetConfigDirOverride(const std::filesystem::path& path);
    // The per-user data folder (device id, usage events). In order of precedence: the current
    // engine's override, $ZUNO_DATA, $XDG_DATA_HOME/zuno, ~/.local/share/zuno.
    static std::filesystem::path DataDir();
    static void SetDataDirOverride(const std::filesystem::path& path);
};

} // namespace zuno
