/*
 * Builds one JSON text per request and offers a sink that writes it to standard error. Line stamps
 * the current UTC time and passes the path through LoggedPath, so the replaced word never reaches
 * the output.
 */
#include "server/RequestLog.h"

#include "protocol/Requests.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace zuno::server {

namespace {
constexpr std::string_view definitionsPrefix = protocol::DefinitionsPrefix;

std::string UtcNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // Whole seconds come from gmtime_r, so only the remainder below 1000 is kept here: 5042 ms
    // ends in 05.042Z.
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return text;
}
} // namespace

RequestLog::Sink RequestLog::StandardError() {
    return [](const std::string& line) {
        // One mutex serves every sink made here, so a line and its newline stay together.
        static std::mutex mutex;
        std::lock_guard lock(mutex);
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    };
}

std::string RequestLog::LoggedPath(std::string_view path) {
    if (path.starts_with(definitionsPrefix)) return std::string(definitionsPrefix) + ":word";
    return std::string(path);
}

std::string RequestLog::Line(std::string_view method, std::string_view path, int status, double milliseconds) {
    // The ordered type keeps the keys in this order. Times are cut, not rounded, to three
    // decimals: 1.23456 becomes 1.234.
    nlohmann::ordered_json line = {{"time", UtcNow()},
                                   {"method", method},
                                   {"path", LoggedPath(path)},
                                   {"status", status},
                                   {"ms", static_cast<double>(static_cast<long>(milliseconds * 1000)) / 1000}};
    // Invalid UTF-8 in a path becomes a replacement character; the default handler would throw.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

} // namespace zuno::server
