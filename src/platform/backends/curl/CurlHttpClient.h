#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/HttpClient.h"

namespace zuno {

// HTTP over libcurl's multi interface, on the main thread: Send adds a transfer, Poll lets
// libcurl do what it can without waiting and completes the transfers that ended. Only HTTPS
// is spoken, with full certificate verification, no redirects and the client's time-outs.
class CurlHttpClient : public HttpClient {
public:
    // The longest answer taken in. Pages and definitions are a few kilobytes; a longer answer
    // fails instead of filling memory and then stalling a frame while it is parsed.
    static constexpr std::size_t MaxBodyBytes = 256u << 10;

    explicit CurlHttpClient(HttpTimeouts timeouts = {});
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    std::shared_ptr<HttpOperation> Send(HttpRequest request) override;
    void Poll() override;
    std::size_t InFlight() const override { return transfers.size(); }

private:
    struct Transfer;
    void Finish(Transfer* transfer, int result);

    void* multi = nullptr;
    HttpTimeouts timeouts;
    std::vector<std::unique_ptr<Transfer>> transfers;
};

} // namespace zuno
