#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "platform/backends/curl/CurlHttpClient.h"
#include "platform/core/Engine.h"
#include "platform/net/HttpClient.h"
#include "testkit/TestWorld.h"

namespace zuno {
namespace {

// A loopback port that takes connections and never says a word, so requests to it stay in flight.
class SilentServer {
public:
    SilentServer() {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(fd, 16);
        socklen_t length = sizeof address;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
    }
    ~SilentServer() { ::close(fd); }
    std::string Url() const { return "https://127.0.0.1:" + std::to_string(port) + "/leaderboards/load-scores.php"; }

private:
    int fd = -1;
    int port = 0;
};

// A component with a routine waiting on one request, as the leaderboard client's are.
class Waiter : public Component {
public:
    void Wait(const std::string& url) { StartRoutine(Run(url)); }

private:
    Routine Run(std::string url) {
        HttpRequest request;
        request.url = std::move(url);
        co_await Fetch(request);
    }
};

// One headless frame with the libcurl client polled from the frame hook and `range(0)`
// requests in flight to a server that never answers.
void BM_FrameWithRequestsInFlight(benchmark::State& state) {
    testkit::TestWorld world;
    SilentServer silent;
    CurlHttpClient client(HttpTimeouts{60000, 60000});
    HttpClient::Use(&client);
    HttpClient::PollEachFrame(world.engine());
    auto* waiter = CreateGameObject("Waiter")->AddComponent<Waiter>();
    const auto wanted = static_cast<std::size_t>(state.range(0));
    for (std::size_t i = 0; i < wanted; ++i) waiter->Wait(silent.Url());
    world.Step(10); // connected and waiting for the server's hello
    for (auto _ : state) world.Step();
    if (client.InFlight() != wanted) state.SkipWithError("a request left flight during the run");
    HttpClient::Use(nullptr);
}
BENCHMARK(BM_FrameWithRequestsInFlight)->Arg(0)->Arg(5);

} // namespace
} // namespace zuno
