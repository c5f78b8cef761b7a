#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zuno {

// The game's log: plain lines without levels or prefixes. Lines go to stderr unless the current
// engine has a sink installed (tests capture them, the app may silence them); the sink belongs to
// that engine and ends with it, and with no engine running lines always go to stderr.
class Log {
public:
    using Sink = std::function<void(std::string_view)>;

    static void Write(std::string_view line);
    // Installs a sink in the current engine and returns the previous one; with no engine it does
    // nothing.
    static Sink SetSink(Sink sink);
};

// Collects every line the current engine logs while both live; restores the previous sink after.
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
    std::weak_ptr<int> engine;
};

} // namespace zuno
