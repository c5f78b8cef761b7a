#pragma once
#include <chrono>
#include <filesystem>
#include <string>

#include "platform/store/MemoryPreferences.h"

namespace zuno {

// Preferences kept in a JSON file, by default ConfigDir()/preferences.json. Every change
// rewrites the file through a temporary file in the same folder that is flushed to disk and
// renamed over the old one, so a crash leaves either the old or the new file, never half a
// file. A file that cannot be read or parsed is moved aside and the store starts empty; a file
// with a few values of the wrong type keeps its other keys, and a copy of it is kept; when
// the folder cannot be created or written, the store keeps working in memory. Each of these
// troubles writes one log line; nothing throws. Temporary files that a killed write left beside
// the file are removed on opening once they are a minute old.
class FilePreferences : public MemoryPreferences {
public:
    FilePreferences();
    explicit FilePreferences(std::filesystem::path file);

    // Temporary files beside the file older than this are leftovers of a killed write and are
    // removed on opening.
    static constexpr std::chrono::seconds StaleTemporaryAge{60};

    const std::filesystem::path& Path() const { return file; }
    // False while changes cannot reach the file.
    bool IsPersistent() const { return persistent; }

protected:
    void Changed() override;

private:
    void Open();
    bool Read(std::string* reason);
    void MoveAside(const std::string& reason);
    void RemoveStaleTemporaries() const;
    std::filesystem::path AsideName() const;
    void KeepCopyAndRewrite(const std::string& droppedKeys);
    bool Write(std::string* reason) const;
    void ReportWriteTrouble(const std::string& reason);

    std::filesystem::path file;
    bool persistent = true;
    // True once the current run of write failures has been logged, so the log gets one line.
    bool writeTroubleLogged = false;
};

} // namespace zuno
