#pragma once
#include <filesystem>
#include <memory>
#include <string>

namespace zuno {

// A text file's whole content, loaded once and shared read-only by the components that use it.
struct TextAsset {
    std::string path;
    std::string text;

    // Reads the file as bytes. On failure returns nullptr and, when `error` is given, sets it to
    // one sentence naming the path.
    static std::shared_ptr<const TextAsset> Load(const std::filesystem::path& p, std::string* error);
    // Wraps text made in code (tests, built-in content); `name` stands in for the path.
    static std::shared_ptr<const TextAsset> FromString(std::string text, std::string name = "inline");
};

} // namespace zuno
