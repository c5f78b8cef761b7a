#pragma once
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
