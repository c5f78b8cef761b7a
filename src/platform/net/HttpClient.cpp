#include "platform/net/HttpClient.h"

#include "platform/core/Engine.h"

namespace zuno {

namespace {
HttpClient* current = nullptr;
} // namespace

void HttpClient::Use(HttpClient* client) { current = client; }

HttpClient* HttpClient::Current() { return current; }

std::shared_ptr<HttpOperation> HttpClient::Start(HttpRequest request) {
    if (current) return current->Send(std::move(request));
    auto failed = std::make_shared<HttpOperation>();
    failed->Complete({false, 0, {}, "offline"});
    return failed;
}

void HttpClient::PollEachFrame(Engine& engine) {
    engine.AddFrameHook([] {
        if (current) current->Poll();
    });
}

} // namespace zuno
