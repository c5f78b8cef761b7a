#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "platform/core/Engine.h"

namespace zuno {

namespace {
// The engine's log sink. The token lets a capture tell whether the engine it listened to is
// still there when it ends.
struct LogState {
    Log::Sink sink;
    std::shared_ptr<int> token = std::make_shared<int>(0);
};

LogState* State() {
    Engine* engine = Engine::Current();
    return engine ? &engine->registry().Get<LogState>() : nullptr;
}
} // namespace

void Log::Write(std::string_view line) {
    if (LogState* state = State(); state && state->sink) {
        state->sink(line);
        return;
    }
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

Log::Sink Log::SetSink(Sink sink) {
    LogState* state = State();
    if (!state) return {};
    Sink old = std::move(state->sink);
    state->sink = std::move(sink);
    return old;
}

LogCapture::LogCapture() {
    if (LogState* state = State()) engine = state->token;
    previous = Log::SetSink([this](std::string_view line) { lines.emplace_back(line); });
}

LogCapture::~LogCapture() {
    // An engine that ended first took its sink, and this capture's, with it.
    if (!engine.expired()) Log::SetSink(std::move(previous));
}

bool LogCapture::Contains(std::string_view line) const {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

} // namespace zuno
