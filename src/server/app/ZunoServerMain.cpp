// zuno-server: the leaderboard, definitions and analytics service as a stand-alone program.
#include "server/StoreFactory.h"
#include "server/ZunoServer.h"

#include <csignal>
#include <cstdio>
#include <iostream>
#include <pthread.h>
#include <thread>

using namespace zuno::server;

namespace {

// Blocks SIGTERM and SIGINT in every thread; one thread waits for them and stops the server.
sigset_t BlockStopSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    return signals;
}

int Fail(const std::string& message) {
    std::cerr << "zuno-server: " << message << "\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    const OptionsParse parse = ServerOptionsParser::Parse(std::vector<std::string>(argv + 1, argv + argc));
    if (parse.help) {
        std::cout << ServerOptionsParser::HelpText();
        return 0;
    }
    if (parse.version) {
        std::cout << ServerOptionsParser::VersionText() << "\n";
        return 0;
    }
    if (!parse.error.empty()) return Fail(parse.error + " (see --help)");
    const ServerOptions& options = parse.options;
    std::signal(SIGPIPE, SIG_IGN);
    const sigset_t signals = BlockStopSignals();

    std::unique_ptr<ZunoServer> server;
    try {
        auto store = StoreFactory::Open(options.DatabaseUrl(), options.DatabaseConnections());
        const RequestLog::Sink log = RequestLog::StandardError();
        auto dictionary = ZunoServer::LoadDictionary(options.wordnetDir, log);
        server = std::make_unique<ZunoServer>(options, std::move(store), std::move(dictionary), log);
        server->Bind();
    } catch (const std::exception& error) {
        return Fail(error.what());
    }
    std::fprintf(stderr, "{\"listening\":\"%s:%d\",\"tls\":%s}\n", options.host.c_str(), server->Port(),
                 options.certFile.empty() ? "false" : "true");

    std::thread stopper([&] {
        int received = 0;
        sigwait(&signals, &received);
        server->Stop();
    });
    server->Run();
    // Run also returns when listening fails; wake the waiting thread so it can be joined.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    server.reset(); // closes the database
    std::fprintf(stderr, "{\"stopped\":true}\n");
    return 0;
}
