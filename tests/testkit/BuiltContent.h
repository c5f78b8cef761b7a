#pragma once
#include <filesystem>

namespace zuno::testkit {

// The content the build lays beside the binaries, as the game finds it: the art and the word list.
inline std::filesystem::path BuiltContentDir() { return std::filesystem::path(ZUNO_BINARY_DIR) / "bin" / "content"; }

} // namespace zuno::testkit
