/*
 * Queues a prepared answer for each request in Send and counts it down in Poll, which completes
 * those that are due.
 */
#include "platform/backends/headless/ScriptedHttpClient.h"

#include <utility>

namespace zuno {

void ScriptedHttpClient::Script(const std::string& url, HttpResponse response, int afterPolls) {
    answers[url] = {std::move(response), afterPolls};
}

std::shared_ptr<HttpOperation> ScriptedHttpClient::Send(HttpRequest request) {
    auto operation = std::make_shared<HttpOperation>();
    Pending entry{operation, {false, 404, {}, "no scripted answer"}, 1};
    if (auto it = answers.find(request.url); it != answers.end()) {
        // The answer is copied, so one script serves repeated requests.
        entry.response = it->second.response;
        entry.pollsLeft = it->second.afterPolls;
    }
    requests.push_back(std::move(request));
    pending.push_back(std::move(entry));
    return operation;
}

void ScriptedHttpClient::Poll() {
    std::vector<Pending> still;
    std::vector<Pending> due;
    for (auto& p : pending) {
        if (p.pollsLeft == Never) {
            still.push_back(std::move(p));
        } else if (--p.pollsLeft <= 0) {
            due.push_back(std::move(p));
        } else {
            still.push_back(std::move(p));
        }
    }
    // The list is replaced before completing, so a Send made during a completion joins the new
    // list and waits for a later poll.
    pending = std::move(still);
    for (auto& p : due) p.operation->Complete(std::move(p.response));
}

} // namespace zuno
