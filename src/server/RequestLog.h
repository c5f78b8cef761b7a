#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace zuno::server {

// One JSON line per request: time, method, path, status and milliseconds. Query strings are never
// written (they carry names), and a definitions path shows ":word" in place of the word.
class RequestLog {
public:
    using Sink = std::function<void(const std::string& line)>;

    // A sink writing whole lines to standard error, safe from many threads.
    static Sink StandardError();
    static std::string Line(std::string_view method, std::string_view path, int status, double milliseconds);
    // The path as logged: the word of a definitions request replaced.
    static std::string LoggedPath(std::string_view path);
};

} // namespace zuno::server
