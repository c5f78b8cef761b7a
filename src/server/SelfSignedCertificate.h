#pragma once
#include <string>

namespace zuno::server {

// A P-256 key and a self-signed certificate for 127.0.0.1 and localhost, as one PEM text holding
// both, and the key's pin in libcurl's CURLOPT_PINNEDPUBLICKEY form.
class SelfSignedCertificate {
public:
    // A new key and certificate valid for ten years. Throws std::runtime_error if OpenSSL fails.
    static std::string Generate();
    // The PEM file at path, made first if it does not exist. Several processes may call this at
    // once: each writes a temporary file and links it into place, so all end up with one pair.
    static std::string LoadOrCreate(const std::string& path);
    // "sha256//" + base64 of the SHA-256 of the certificate's DER SubjectPublicKeyInfo.
    static std::string PublicKeyPin(const std::string& pem);
};

} // namespace zuno::server
