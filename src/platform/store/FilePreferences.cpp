/*
 * Loads a JSON object into the map inherited from MemoryPreferences on construction, and writes
 * the whole map back after a change. Open prepares the folder and calls Read, which hands its
 * result over with ReplaceValues; that does not call Changed, so loading a sound file writes
 * nothing. Later the base class's setters call Changed, which goes through Write to
 * WriteFileAtomically. Once opening sets `persistent` to false, saving is off for the object's
 * whole life, while a failed save is tried again at the next change.
 */
#include "platform/store/FilePreferences.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/store/AtomicFile.h"

namespace zuno {

namespace {

std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

std::string ErrnoText() { return std::strerror(errno); }

// The local time as YYYYmmdd-HHMMSS, for the name of a file moved aside.
std::string TimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// The parser stores non-negative integers as unsigned, so those are compared first, as unsigned:
// 2147483648 is refused there. Negative ones go through the signed range check, and 1.0 is a
// floating-point value, so it is refused.
bool FitsInt(const nlohmann::json& value) {
    if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX);
    if (!value.is_number_integer()) return false;
    const std::int64_t number = value.get<std::int64_t>();
    return number >= INT_MIN && number <= INT_MAX;
}

} // namespace

FilePreferences::FilePreferences() : FilePreferences(Paths::ConfigDir() / "preferences.json") {}

FilePreferences::FilePreferences(std::filesystem::path file) : file(std::move(file)) { Open(); }

void FilePreferences::Open() {
    const std::filesystem::path folder = file.parent_path();
    std::error_code status;
    // A bare file name has no parent path and lies in the working directory, so there is no folder
    // to create.
    if (!folder.empty() && !std::filesystem::is_directory(folder, status)) {
        std::filesystem::create_directories(folder, status);
        if (status) {
            persistent = false;
            writeTroubleLogged = true;
            Log::Write("Preferences folder " + Quoted(folder) + " cannot be created (" + status.message() +
                       "); preferences are kept in memory only.");
            return;
        }
    }
    RemoveStaleTemporaries();
    // No file yet is the normal first start: the map stays empty, nothing is logged, and the first
    // change creates the file.
    if (!std::filesystem::exists(file, status)) return;

    std::string reason;
    // Read fails only before it replaces any values, so the store is still empty here.
    if (!Read(&reason)) MoveAside(reason);
}

bool FilePreferences::Read(std::string* reason) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        *reason = "it cannot be opened: " + ErrnoText();
        return false;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        *reason = "it cannot be read to the end";
        return false;
    }
    // With exceptions turned off, a syntax error comes back as a discarded value; an empty file
    // ends up there too.
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        *reason = "it is not a JSON object";
        return false;
    }

    Values loaded;
    std::string dropped;
    for (const auto& [key, value] : document.items()) {
        if (value.is_string()) {
            loaded.emplace(key, value.get<std::string>());
        } else if (FitsInt(value)) {
            loaded.emplace(key, value.get<int>());
        } else {
            // One odd value (a hand edit such as 1.0) costs only that key, not the best score
            // and the player name beside it.
            dropped += (dropped.empty() ? "'" : ", '") + key + "'";
        }
    }
    // The values must be in place before KeepCopyAndRewrite, because its Write saves the current
    // map; in the other order the file would be overwritten with an empty object.
    ReplaceValues(std::move(loaded));
    if (!dropped.empty()) KeepCopyAndRewrite(dropped);
    return true;
}

void FilePreferences::RemoveStaleTemporaries() const {
    // A write lasts milliseconds; an older temporary was left by a write the process died in.
    // Younger ones may belong to another instance of the game writing at this moment.
    const std::string prefix = TemporaryPrefix(file);
    const auto stale = std::filesystem::file_time_type::clock::now() - StaleTemporaryAge;
    std::error_code status;
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    // An error while listing ends the scan quietly. Errors on a single file go to `ignored`, so
    // one that vanishes or cannot be removed does not stop the loop.
    for (std::filesystem::directory_iterator it(folder, status), end; !status && it != end; it.increment(status)) {
        if (!it->path().filename().string().starts_with(prefix)) continue;
        std::error_code ignored;
        const auto written = std::filesystem::last_write_time(it->path(), ignored);
        if (!ignored && written < stale) std::filesystem::remove(it->path(), ignored);
    }
}

std::filesystem::path FilePreferences::AsideName() const {
    const std::string base = file.string() + ".corrupt-" + TimeStamp();
    std::filesystem::path aside = base;
    std::error_code status;
    // Two files put aside within one second would share a name, so the second gets "-1", the next
    // "-2", up to "-99".
    for (int n = 1; std::filesystem::exists(aside, status) && n < 100; ++n) aside = base + "-" + std::to_string(n);
    return aside;
}

void FilePreferences::KeepCopyAndRewrite(const std::string& droppedKeys) {
    const std::filesystem::path aside = AsideName();
    std::error_code status;
    std::filesystem::copy_file(file, aside, status);
    std::string reason;
    // Write runs only if the copy succeeded, so the original is replaced only once its odd values
    // are kept elsewhere.
    if (status || !Write(&reason)) {
        // Without a copy the odd values would be lost, so the file stays as it is until a change.
        Log::Write("Preferences file " + Quoted(file) + " has values of the wrong type for " + droppedKeys +
                   "; they are ignored.");
        return;
    }
    Log::Write("Preferences file " + Quoted(file) + " has values of the wrong type for " + droppedKeys +
               "; dropped them, kept the other keys and a copy of the file in " + Quoted(aside) + ".");
}

void FilePreferences::MoveAside(const std::string& reason) {
    const std::filesystem::path aside = AsideName();
    std::error_code status;
    // Renaming frees the path, so saving stays on and the next change creates a new file there.
    std::filesystem::rename(file, aside, status);
    if (status) {
        // The unreadable file stays untouched: writing over it could destroy what is left of it.
        persistent = false;
        writeTroubleLogged = true;
        Log::Write("Preferences file " + Quoted(file) + " is unreadable (" + reason +
                   ") and could not be moved aside (" + status.message() +
                   "); starting with empty preferences kept in memory only.");
        return;
    }
    Log::Write("Preferences file " + Quoted(file) + " is unreadable (" + reason + "); moved it to " + Quoted(aside) +
               " and started with empty preferences.");
}

void FilePreferences::Changed() {
    if (!persistent) return;
    std::string reason;
    // Each attempt saves the whole map, so the first success also brings in changes whose own save
    // failed. Clearing the flag lets a later run of failures have its own log line.
    if (Write(&reason)) {
        writeTroubleLogged = false;
        return;
    }
    ReportWriteTrouble(reason);
}

bool FilePreferences::Write(std::string* reason) const {
    nlohmann::json document = nlohmann::json::object();
    for (const auto& [key, value] : values()) {
        if (const int* number = std::get_if<int>(&value)) {
            document[key] = *number;
        } else {
            document[key] = std::get<std::string>(value);
        }
    }
    // Bytes that are not UTF-8 (a name typed in some other encoding) are replaced, not thrown on.
    const std::string text = document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    return WriteFileAtomically(file, text, reason);
}

void FilePreferences::ReportWriteTrouble(const std::string& reason) {
    if (writeTroubleLogged) return;
    writeTroubleLogged = true;
    Log::Write("Preferences file " + Quoted(file) + " cannot be saved (" + reason +
               "); changes are kept in memory until it can.");
}

} // namespace zuno
