#pragma once
#include <string>

#include "online/OnlineSettings.h"
#include "platform/net/HttpRequest.h"

namespace zuno {

// The certificate check attached to every leaderboard and dictionary request. The standard
// checks (chain to a trusted root, host name, validity) always run; when PUB_KEY is set, the
// server's public key must also match it. The HTTP client performs the check during the TLS
// handshake with the policy this handler gives. Both values are the current engine's online
// settings (`pinnedKey`, `caFile`), so they are set in one place and end with the engine.
class CustomCertificateHandler {
public:
    // The pinned public key, "sha256//<base64 of the SHA-256 of the DER key>"; empty: none.
    static const std::string& PUB_KEY() { return OnlineSettings::Current().pinnedKey; }
    // A PEM file of trusted roots used instead of the system's; empty: the system's.
    static const std::string& CA_FILE() { return OnlineSettings::Current().caFile; }

    CertificatePolicy Policy() const { return {PUB_KEY(), CA_FILE()}; }
};

} // namespace zuno
