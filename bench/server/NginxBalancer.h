#pragma once
#include <string>
#include <sys/types.h>
#include <vector>

namespace zuno::server::load {

// Debian's nginx as the deployment runs it: terminating TLS on a loopback port and balancing over
// zuno-server processes speaking plain HTTP. It runs as a child process with its own configuration,
// logs and temporary files in a folder of its own, as an unprivileged user when started by root.
class NginxBalancer {
public:
    // The configuration for a listening address, a certificate and key, and the upstream addresses
    // ("127.0.0.1:8080"); `folder` holds the pid file, logs and temporary files.
    static std::string Configuration(const std::string& folder, const std::string& listen,
                                     const std::string& certificate, const std::string& key,
                                     const std::vector<std::string>& upstreams);

    // Writes the configuration into `folder` (which it hands to the unprivileged user when root;
    // the folders above it must let that user through) and starts nginx on a free port it picks; throws
    // std::runtime_error when nginx does not start.
    NginxBalancer(const std::string& binary, const std::string& folder, const std::string& certificate,
                  const std::vector<std::string>& upstreams);
    // Stops nginx gracefully (SIGQUIT), or kills it when it does not end in time.
    ~NginxBalancer();
    NginxBalancer(const NginxBalancer&) = delete;
    NginxBalancer& operator=(const NginxBalancer&) = delete;

    int Port() const { return port; }
    std::string ErrorLog() const;

private:
    bool Launch(const std::string& binary, const std::string& configuration);
    bool Listening() const;
    void Stop();

    std::string folder;
    int port = 0;
    pid_t pid = -1;
};

} // namespace zuno::server::load
