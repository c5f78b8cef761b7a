#pragma once
#include <string>
#include <string_view>

namespace zuno::server {

// A read-only file mapped into memory; pages are read on first touch and shared between processes.
class MappedFile {
public:
    MappedFile() = default;
    // Throws std::runtime_error when the file cannot be opened or mapped.
    explicit MappedFile(const std::string& path);
    ~MappedFile();
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::string_view Text() const { return {data, size}; }

private:
    const char* data = nullptr;
    std::size_t size = 0;
};

} // namespace zuno::server
