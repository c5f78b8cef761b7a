#pragma once
#include <utility>

#include "platform/net/HttpRequest.h"

namespace zuno {

// One request in flight. The client completes it during a frame's poll; the routine that
// waits for it reads the response on its next step.
class HttpOperation {
public:
    bool IsDone() const { return done; }
    const HttpResponse& Response() const { return response; }

    void Complete(HttpResponse result) {
        if (done) return;
        response = std::move(result);
        done = true;
    }

private:
    HttpResponse response;
    bool done = false;
};

} // namespace zuno
