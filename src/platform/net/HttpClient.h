#pragma once
#include <cstddef>
#include <memory>

#include "platform/core/Routine.h"
#include "platform/net/HttpOperation.h"
#include "platform/net/HttpRequest.h"

namespace zuno {

class Engine;

// The game's HTTP client. A backend starts transfers without blocking and finishes them in
// Poll, which the frame loop calls once per frame; nothing waits on the network.
class HttpClient {
public:
    virtual ~HttpClient() = default;

    // Starts `request`; returns at once. The operation completes in a later Poll.
    virtual std::shared_ptr<HttpOperation> Send(HttpRequest request) = 0;
    // Moves every transfer on as far as it can go without waiting and completes those that ended.
    virtual void Poll() = 0;
    virtual std::size_t InFlight() const = 0;

    // Makes `client` the current engine's (not owned). nullptr means offline: every request fails
    // at once. With no engine running there is no client and this does nothing.
    static void Use(HttpClient* client);
    static HttpClient* Current();
    // Sends through the current client, or fails at once when there is none.
    static std::shared_ptr<HttpOperation> Start(HttpRequest request);
    // Polls the current client from the engine's frame hook, after the frame's routines.
    static void PollEachFrame(Engine& engine);
};

namespace detail {
// Suspends a routine until its request has completed; resumes with the response.
struct HttpAwaiter {
    std::shared_ptr<HttpOperation> operation;
    bool await_ready() const noexcept { return operation->IsDone(); }
    void await_suspend(Routine::Handle h) {
        auto op = operation;
        h.promise().wait = {RoutineWait::Kind::Until, 0, [op] { return op->IsDone(); }};
    }
    HttpResponse await_resume() const { return operation->Response(); }
};
} // namespace detail

// Inside a timed routine: `HttpResponse r = co_await Fetch(request);`. Pass a named request:
// g++ 12 mishandles temporaries built inside a co_await expression.
inline detail::HttpAwaiter Fetch(const HttpRequest& request) { return {HttpClient::Start(request)}; }

} // namespace zuno
