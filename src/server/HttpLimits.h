#pragma once
#include <cstddef>

namespace zuno::server {

// How much one client may take. Every figure is a setting of zuno-server.
struct HttpLimits {
    std::size_t headerBytes = 16 * 1024;     // all header lines together
    std::size_t requestLineBytes = 8 * 1024; // method, target and version
    std::size_t bodyBytes = 1 << 20;         // whatever the transfer coding
    int headerSeconds = 10;                  // from the connection (or the last answer) to the header's end
    int idleSeconds = 5;                     // a kept-alive connection between requests, or a stalled read
    int connections = 4096;                  // open at once, in all
    int connectionsPerAddress = 64;          // open at once from one client address
};

} // namespace zuno::server
