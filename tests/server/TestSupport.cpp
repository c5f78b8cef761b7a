/*
 * Gives the server tests scratch folders, file reading and ready-made submission URLs. A
 * Submission turns its fields into a save-score path, working out the check number itself unless
 * the test supplies one.
 */
#include "TestSupport.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zuno::server::test {

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zuno-test-XXXXXX").string();
    // mkdtemp replaces the X's in pattern itself, so the string holds the real path afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // The error_code form keeps the destructor from throwing.
    std::filesystem::remove_all(path, ignored);
}

std::string UrlEncode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        // A plain char may be negative, which isalnum does not allow and which would break the
        // table index below.
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += c;
        } else {
            out += '%';
            out += hex[byte >> 4];
            out += hex[byte & 15];
        }
    }
    return out;
}

std::string RightCheck(const std::string& name, std::int64_t score, std::int64_t level) {
    return std::to_string(protocol::CheckNumber(name, score, level));
}

std::string Submission::Path() const {
    std::string checkText = check;
    if (checkText.empty()) {
        // Text that is not a number counts as 0, so malformed scores still get a check number.
        const auto number = [](const std::string& t) { return std::strtoll(t.c_str(), nullptr, 10); };
        checkText = RightCheck(name, number(score), number(level));
    }
    // A comma inside a field becomes %2C and cannot split the record.
    std::string record = UrlEncode(name) + "," + UrlEncode(pid) + "," + UrlEncode(level) + "," + UrlEncode(score) +
                         "," + UrlEncode(checkText) + "," + UrlEncode(game);
    for (const std::string& field : extra) record += "," + UrlEncode(field);
    return "/leaderboards/save-score.php?str=" + record;
}

std::string FileText(const std::string& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace zuno::server::test
