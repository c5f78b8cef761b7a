#include "platform/backends/web/WebHttpClient.h"

#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace zuno {

struct WebHttpClient::Transfer {
    // Open from the start of the request until the browser reports its end.
    emscripten_fetch_t* fetch = nullptr;
    HttpRequest request;
    std::string contentTypeHeader = "Content-Type";
    std::shared_ptr<HttpOperation> operation;
    // Set by the browser's report; the operation completes in the next Poll.
    bool ended = false;
    HttpResponse response;
};

namespace {

// Takes what the browser answered and releases the browser's request.
void Ended(emscripten_fetch_t* fetch) {
    auto* transfer = static_cast<WebHttpClient::Transfer*>(fetch->userData);
    if (transfer) {
        HttpResponse& response = transfer->response;
        response.status = fetch->status;
        response.ok = response.status >= 200 && response.status < 300;
        if (fetch->data && fetch->numBytes > 0)
            response.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
        if (!response.ok)
            response.error = response.status == 0 ? "no answer (refused, unreachable or timed out)"
                                                  : "HTTP status " + std::to_string(response.status);
        transfer->fetch = nullptr;
        transfer->ended = true;
    }
    // The request has ended, so closing it must not report it once more.
    fetch->__attributes.onerror = nullptr;
    emscripten_fetch_close(fetch);
}

} // namespace

WebHttpClient::WebHttpClient(HttpTimeouts limits) : timeouts(limits) {}

WebHttpClient::~WebHttpClient() {
    // Closing a request in flight would leave the browser's callbacks holding freed memory, so
    // each one is only detached here; its end, when it comes, just releases it.
    for (auto& t : transfers) {
        if (t->fetch) t->fetch->userData = nullptr;
        t->operation->Complete({false, 0, {}, "client closed"});
    }
}

std::shared_ptr<HttpOperation> WebHttpClient::Send(HttpRequest request) {
    auto operation = std::make_shared<HttpOperation>();
    auto transfer = std::make_unique<Transfer>();
    transfer->request = std::move(request);
    transfer->operation = operation;
    const HttpRequest& r = transfer->request;

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, r.method == HttpRequest::Method::Post ? "POST" : "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    // The browser has one limit for the whole request; it has no separate connect time-out.
    attr.timeoutMSecs = static_cast<unsigned long>(timeouts.totalMs);
    attr.userData = transfer.get();
    attr.onsuccess = Ended;
    attr.onerror = Ended;
    const char* headers[] = {transfer->contentTypeHeader.c_str(), r.contentType.c_str(), nullptr};
    if (r.method == HttpRequest::Method::Post) {
        attr.requestData = r.body.data();
        attr.requestDataSize = r.body.size();
        if (!r.contentType.empty()) attr.requestHeaders = headers;
    }
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, r.url.c_str());
    // A request the browser refuses at once has already ended inside emscripten_fetch.
    if (!transfer->ended) {
        if (!fetch) {
            operation->Complete({false, 0, {}, "the browser could not start the request"});
            return operation;
        }
        transfer->fetch = fetch;
    }
    transfers.push_back(std::move(transfer));
    return operation;
}

void WebHttpClient::Poll() {
    // Completed in the order they were sent; the operations' waiters run on their next step.
    auto done = std::stable_partition(transfers.begin(), transfers.end(),
                                      [](const std::unique_ptr<Transfer>& t) { return !t->ended; });
    std::vector<std::unique_ptr<Transfer>> ended;
    std::move(done, transfers.end(), std::back_inserter(ended));
    transfers.erase(done, transfers.end());
    for (auto& t : ended) t->operation->Complete(std::move(t->response));
}

} // namespace zuno
