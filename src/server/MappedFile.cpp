/*
 * Maps a whole file for reading and owns that mapping: a move hands it over and leaves the source
 * empty, so munmap runs once for each mapping.
 */
#include "server/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>
#include <utility>

namespace zuno::server {

MappedFile::MappedFile(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("cannot open " + path);
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        close(fd);
        throw std::runtime_error("cannot read " + path);
    }
    size = static_cast<std::size_t>(info.st_size);
    // mmap rejects a length of zero, so an empty file keeps data null and Text() returns an empty
    // view.
    if (size > 0) {
        void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (mapped == MAP_FAILED) {
            close(fd);
            throw std::runtime_error("cannot map " + path);
        }
        data = static_cast<const char*>(mapped);
    }
    // The mapping stays valid after its descriptor is closed.
    close(fd);
}

MappedFile::~MappedFile() {
    if (data) munmap(const_cast<char*>(data), size);
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : data(std::exchange(other.data, nullptr)), size(std::exchange(other.size, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    // Without this test a self-move would unmap the pages and then keep the stale pointer.
    if (this != &other) {
        if (data) munmap(const_cast<char*>(data), size);
        data = std::exchange(other.data, nullptr);
        size = std::exchange(other.size, 0);
    }
    return *this;
}

} // namespace zuno::server
