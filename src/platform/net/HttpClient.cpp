/*
 * Routes requests to the client registered with the current engine. With no engine or client,
 * Start still returns an operation, already completed as failed, so callers need no separate
 * offline path.
 */
#include "platform/net/HttpClient.h"

#include "platform/core/Engine.h"

namespace zuno {

namespace {
// The engine's client in use; the client itself belongs to whoever made it.
struct HttpClientInUse {
    HttpClient* client = nullptr;
};
} // namespace

// Only the pointer is kept, so pass null before the client is deleted.
void HttpClient::Use(HttpClient* client) {
    if (Engine* engine = Engine::Current()) engine->registry().Get<HttpClientInUse>().client = client;
}

HttpClient* HttpClient::Current() {
    Engine* engine = Engine::Current();
    return engine ? engine->registry().Get<HttpClientInUse>().client : nullptr;
}

std::shared_ptr<HttpOperation> HttpClient::Start(HttpRequest request) {
    if (HttpClient* current = Current()) return current->Send(std::move(request));
    auto failed = std::make_shared<HttpOperation>();
    failed->Complete({false, 0, {}, "offline"});
    return failed;
}

void HttpClient::PollEachFrame(Engine& engine) {
    engine.AddFrameHook([] {
        // Looked up anew each time, so a client changed later is polled through the same hook.
        if (HttpClient* current = Current()) current->Poll();
    });
}

} // namespace zuno
