/*
 * Helpers shared by the fuzz targets: reporting a broken invariant, a scratch folder, whole-file
 * reads and writes, and a silent log.
 */
#include "FuzzScratch.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/core/Log.h"

namespace zuno::fuzz {

void Fail(std::string_view what) {
    // A string_view need not end in a null byte, so its length is passed along.
    std::fprintf(stderr, "invariant broken: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

std::filesystem::path FreshFolder() {
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("zuno-fuzz-" + std::to_string(getpid()));
    // With an error code the calls report failure without throwing, and the path is returned
    // either way.
    std::error_code status;
    std::filesystem::remove_all(folder, status);
    std::filesystem::create_directories(folder, status);
    return folder;
}

void SilenceLog() {
    // The static's initializer runs once, so calling this for every input sets the sink only the
    // first time.
    static const bool silenced = [] {
        Log::SetSink([](std::string_view) {});
        return true;
    }();
    (void)silenced;
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace zuno::fuzz
