#pragma once
#include <string>

#include "platform/net/HttpRequest.h"

namespace zuno {

// The certificate check attached to every leaderboard and dictionary request. The standard
// checks (chain to a trusted root, host name, validity) always run; when PUB_KEY is set, the
// server's public key must also match it. The HTTP client performs the check during the TLS
// handshake with the policy this handler gives.
class CustomCertificateHandler {
public:
    // The pinned public key, "sha256//<base64 of the SHA-256 of the DER key>"; empty: none.
    static inline std::string PUB_KEY;
    // A PEM file of trusted roots used instead of the system's; empty: the system's.
    static inline std::string CA_FILE;

    CertificatePolicy Policy() const { return {PUB_KEY, CA_FILE}; }
};

} // namespace zuno
