#pragma once
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace zuno::server::test {

// The zuno-server program run as a child process, its standard error collected.
class ServerProcess {
public:
    explicit ServerProcess(const std::vector<std::string>& arguments);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // The port from the program's "listening" line, or 0 if it ended or did not say within 10 s.
    int WaitForPort();
    void Signal(int signal);
    // The exit code, or 128 + the signal that ended it.
    int Wait();
    std::string Output();

private:
    pid_t pid = -1;
    int exitCode = -1;
    std::thread reader;
    std::mutex mutex;
    std::string output;
};

} // namespace zuno::server::test
