#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace zuno::fuzz {

// Stops the run with `what` on stderr: libFuzzer keeps the input that got here as a crash.
[[noreturn]] void Fail(std::string_view what);
inline void Require(bool holds, std::string_view what) {
    if (!holds) Fail(what);
}

// The fuzzer's bytes as text.
inline std::string Text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// A folder of this process's own, emptied on every call, for readers that take a file.
std::filesystem::path FreshFolder();

// The game's log would print a line or two per input; a run keeps it quiet.
void SilenceLog();

std::string ReadFile(const std::filesystem::path& file);
void WriteFile(const std::filesystem::path& file, std::string_view bytes);

} // namespace zuno::fuzz
