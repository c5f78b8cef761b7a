/*
 * Replaces a file's content by way of a neighbour: create, write, fsync, close, rename, with `ok`
 * letting a later step count only while the earlier ones succeeded. The first failure puts its
 * cause in `reason`, and one shared cleanup removes the temporary. FilePreferences saves through
 * this and finds leftovers by the prefix.
 */
#include "platform/store/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace zuno {

namespace {

std::string ErrnoText() { return std::strerror(errno); }

// Writes all of `text` to a descriptor, retrying short writes and interruptions.
bool WriteAll(int descriptor, const std::string& text) {
    // A write may take only part: of 10 bytes with 4 written, the next call starts at offset 4 and
    // asks for 6.
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(descriptor, text.data() + done, text.size() - done);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace

// Must match the start of the name template in WriteFileAtomically, or leftover temporaries are no
// longer recognised.
std::string TemporaryPrefix(const std::filesystem::path& file) { return file.filename().string() + ".tmp-"; }

bool WriteFileAtomically(const std::filesystem::path& file, const std::string& text, std::string* reason) {
    std::string temporary = file.string() + ".tmp-XXXXXX";
    const int descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0) {
        *reason = "cannot create a temporary file beside it: " + ErrnoText();
        return false;
    }
    bool ok = WriteAll(descriptor, text);
    if (!ok) *reason = "cannot write the temporary file: " + ErrnoText();
    if (ok && ::fsync(descriptor) != 0) {
        ok = false;
        *reason = "cannot flush the temporary file: " + ErrnoText();
    }
    // The descriptor is closed after a failure too, but a close error then leaves the first cause
    // in `reason`.
    if (::close(descriptor) != 0 && ok) {
        ok = false;
        *reason = "cannot close the temporary file: " + ErrnoText();
    }
    if (ok && std::rename(temporary.c_str(), file.c_str()) != 0) {
        ok = false;
        *reason = "cannot rename the temporary file over it: " + ErrnoText();
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }

    // Flushing the folder makes the rename itself survive a power loss.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    // The new content is already in place here, so trouble with the folder does not make the call
    // fail.
    const int folderDescriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderDescriptor >= 0) {
        ::fsync(folderDescriptor);
        ::close(folderDescriptor);
    }
    return true;
}

} // namespace zuno
