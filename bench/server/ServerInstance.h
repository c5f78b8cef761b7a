#pragma once
#include "serverkit/ServerProcess.h"

#include <memory>
#include <string>

namespace zuno::server::load {

// The zuno-server program on 127.0.0.1 with one database, as a child process that can be killed and
// started again on the same port, so clients that keep their address find it back.
class ServerInstance {
public:
    ServerInstance(std::string certificate, std::string databaseUrl);

    // Starts the program (the first time on a free port) and waits until it listens; false when it
    // ended or did not listen, with its output in Output().
    bool Start();
    // Ends the program with the signal and returns its exit code (128 + the signal when it died of it).
    int End(int signal);
    int Port() const { return port; }
    std::string Output() const;

private:
    std::string certificate;
    std::string databaseUrl;
    std::unique_ptr<test::ServerProcess> process;
    std::string lastOutput;
    int port = 0;
};

} // namespace zuno::server::load
