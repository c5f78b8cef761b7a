#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zuno {

// The game's log: plain lines without levels or prefixes. Lines go to stderr
// unless a sink is installed (tests capture them, the app may silence them).
class Log {
public:
    using Sink = std::function<void(std::string_view)>;

    static void Write(std::string_view line);
    // Installs a sink and returns the previous one.
    static Sink SetSink(Sink sink);
};

// Collects every line written while it lives; restores the previous sink after.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return lines; }
    bool Contains(std::string_view line) const;
    void Clear() { lines.clear(); }

private:
    std::vector<std::string> lines;
    Log::Sink previous;
};

} // namespace zuno
