/*
 * Turns a file or a ready string into a shared, read-only asset. Load checks the path step by step
 * and stops at the first failure with its own sentence.
 */
#include "platform/core/TextAsset.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace zuno {

namespace {
void Fail(std::string* error, std::string sentence) {
    if (error) *error = std::move(sentence);
}
} // namespace

std::shared_ptr<const TextAsset> TextAsset::Load(const std::filesystem::path& p, std::string* error) {
    // With an error code these checks return false instead of throwing, so a path that cannot be
    // examined is reported as missing.
    std::error_code status;
    if (!std::filesystem::exists(p, status)) {
        Fail(error, "The text file '" + p.string() + "' does not exist.");
        return nullptr;
    }
    if (std::filesystem::is_directory(p, status)) {
        Fail(error, "The text file '" + p.string() + "' is a folder, not a file.");
        return nullptr;
    }
    // Binary mode keeps line endings as they are in the file.
    std::ifstream in(p, std::ios::binary);
    if (!in) {
        Fail(error, "The text file '" + p.string() + "' cannot be opened: " + std::strerror(errno) + ".");
        return nullptr;
    }
    // An empty file is no failure: it gives an asset with empty text.
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        Fail(error, "The text file '" + p.string() + "' could not be read to the end.");
        return nullptr;
    }
    auto asset = std::make_shared<TextAsset>();
    asset->path = p.string();
    asset->text = std::move(text);
    return asset;
}

std::shared_ptr<const TextAsset> TextAsset::FromString(std::string text, std::string name) {
    auto asset = std::make_shared<TextAsset>();
    asset->path = std::move(name);
    asset->text = std::move(text);
    return asset;
}

} // namespace zuno
