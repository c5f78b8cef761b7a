#pragma once
#include <filesystem>
#include <string>

namespace zuno {

// Replaces `file` with `text` through a temporary file in the same folder that is flushed to
// disk and renamed over the old one, so a crash leaves either the old or the new file, never
// half a file. On failure the old file is untouched, no temporary is left and `reason` says why.
bool WriteFileAtomically(const std::filesystem::path& file, const std::string& text, std::string* reason);

// The prefix of the temporary files WriteFileAtomically makes beside `file`.
std::string TemporaryPrefix(const std::filesystem::path& file);

} // namespace zuno
