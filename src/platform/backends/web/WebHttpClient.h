#pragma once
#include <memory>
#include <vector>

#include "platform/net/HttpClient.h"

namespace zuno {

// HTTP through the browser (emscripten's fetch API). Send starts the browser's request and
// returns; the browser reports the end between frames, and Poll completes those operations on
// the next frame, so a routine sees an answer at the same point in a frame as on the desktop.
// The browser does TLS with its own trust store, so the request's certificate policy (key pin,
// CA file) does not apply here; the browser's same-origin rules decide what the page may reach.
class WebHttpClient : public HttpClient {
public:
    explicit WebHttpClient(HttpTimeouts timeouts = {});
    ~WebHttpClient() override;
    WebHttpClient(const WebHttpClient&) = delete;
    WebHttpClient& operator=(const WebHttpClient&) = delete;

    std::shared_ptr<HttpOperation> Send(HttpRequest request) override;
    void Poll() override;
    std::size_t InFlight() const override { return transfers.size(); }

    struct Transfer;

private:
    HttpTimeouts timeouts;
    std::vector<std::unique_ptr<Transfer>> transfers;
};

} // namespace zuno
