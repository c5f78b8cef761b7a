#pragma once
#include "server/HttpServer.h"

#include <string>

namespace zuno::server {

// The web build's files under one folder, as a browser should get them: the precompressed copy
// beside a file (FILE.br, FILE.gz) when the client takes it, the right type, a validator (ETag and
// Last-Modified) answered with 304, long-lived caching for content-hashed names and revalidation
// for the rest, and at most one byte range. Nothing outside the folder is reachable, through
// ".." or a symbolic link.
class StaticFiles {
public:
    // Throws std::runtime_error when root is not a readable folder.
    explicit StaticFiles(const std::string& root);

    // Answers a GET or HEAD for the decoded path (which HttpMessage::ParseTarget has checked).
    HttpResponse Serve(const HttpRequest& request) const;

    static std::string ContentType(const std::string& name);
    // "name.0123abcd.wasm": eight or more hex digits between dots before the extension.
    static bool IsContentHashed(const std::string& name);

private:
    std::string root; // canonical, without a trailing slash
};

} // namespace zuno::server
