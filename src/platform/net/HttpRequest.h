#pragma once
#include <string>

namespace zuno {

// How the server's certificate is checked. Chain, host name and validity are always verified;
// these only add to that.
struct CertificatePolicy {
    // The server's public key in libcurl's pinned form, "sha256//<base64 of the key's SHA-256>";
    // several keys may be joined with ";". Empty: any key that passes the standard checks.
    std::string pinnedPublicKey;
    // A PEM file of trusted roots used instead of the system's (a deployment's own root).
    std::string caFile;
};

// How long a request may take before it counts as failed.
struct HttpTimeouts {
    long connectMs = 5000;
    long totalMs = 15000;
};

struct HttpRequest {
    enum class Method {
        Get,
        Post
    };
    Method method = Method::Get;
    std::string url;
    // POST only.
    std::string body;
    std::string contentType;
    CertificatePolicy certificate;
};

struct HttpResponse {
    // True when the transfer completed and the status was 2xx.
    bool ok = false;
    // The HTTP status, 0 when none arrived (no connection, TLS failure, time-out).
    long status = 0;
    std::string body;
    // Why the request failed, for diagnostics; empty when ok.
    std::string error;
};

} // namespace zuno
