#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/HttpClient.h"

namespace zuno {

// An HTTP client without a network, for headless runs and tests: each URL gets a scripted
// answer that arrives after a number of polls, or never. Requests without a script fail
// with status 404 on the next poll. Every request is kept in `requests`.
class ScriptedHttpClient : public HttpClient {
public:
    static constexpr int Never = -1;

    // Answers every later request for `url` with `response` once `afterPolls` polls have passed.
    void Script(const std::string& url, HttpResponse response, int afterPolls = 1);
    // Answers requests for `url` with status 200 and `body`.
    void ScriptBody(const std::string& url, std::string body, int afterPolls = 1) {
        Script(url, {true, 200, std::move(body), {}}, afterPolls);
    }

    std::shared_ptr<HttpOperation> Send(HttpRequest request) override;
    void Poll() override;
    std::size_t InFlight() const override { return pending.size(); }

    std::vector<HttpRequest> requests;

private:
    struct Answer {
        HttpResponse response;
        int afterPolls = 1;
    };
    struct Pending {
        std::shared_ptr<HttpOperation> operation;
        HttpResponse response;
        int pollsLeft = 1;
    };
    std::map<std::string, Answer> answers;
    std::vector<Pending> pending;
};

} // namespace zuno
