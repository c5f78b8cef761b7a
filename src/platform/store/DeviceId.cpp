#include "platform/store/DeviceId.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

#include "platform/core/Engine.h"
#include "platform/core/Paths.h"
#include "platform/core/Random.h"

namespace zuno {

namespace {

// The id as the current engine first read it, so the folder is read once per engine.
struct DeviceIdCache {
    std::optional<std::string> id;
};

// The current engine's cache; with no engine running, one that lasts for the call only.
std::optional<std::string>& Cached(std::optional<std::string>& scratch) {
    Engine* engine = Engine::Current();
    return engine ? engine->registry().Get<DeviceIdCache>().id : scratch;
}

bool LooksLikeId(const std::string& text) {
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

std::optional<std::string> ReadId(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    if (in && std::getline(in, line) && LooksLikeId(line)) return line;
    return std::nullopt;
}

// Written to a temporary file and renamed, so a crash never leaves half an id.
void WriteId(const std::filesystem::path& file, const std::string& id) {
    std::error_code status;
    std::filesystem::create_directories(file.parent_path(), status);
    const std::filesystem::path temp = file.string() + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::trunc);
        if (!out) return;
        out << id << '\n';
        if (!out.flush()) return;
    }
    std::filesystem::rename(temp, file, status);
    if (status) std::filesystem::remove(temp, status);
}

} // namespace

std::string DeviceId::Get() {
    std::optional<std::string> scratch;
    std::optional<std::string>& cached = Cached(scratch);
    if (cached) return *cached;
    const std::filesystem::path file = Paths::DataDir() / "device-id";
    if (auto stored = ReadId(file)) return *(cached = *stored);
    const std::string fresh = NewGuid();
    WriteId(file, fresh);
    return *(cached = fresh);
}

} // namespace zuno
