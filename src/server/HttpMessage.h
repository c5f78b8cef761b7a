#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zuno::server {

using HttpFields = std::vector<std::pair<std::string, std::string>>;

// The pieces of a request the server reads itself, from the raw bytes the client sent: the target
// (path and query), the framing headers, a Range and an Accept-Encoding. Pure functions, so the
// fuzz targets can drive them without a socket.
namespace HttpMessage {

// A request target split and decoded. The path is percent-decoded strictly: a malformed escape
// or an encoded NUL makes the whole target unreadable.
struct Target {
    std::string path;
    HttpFields query;
};
std::optional<Target> ParseTarget(std::string_view raw);

// "a=1&b=x+y": "+" is a space and bad escapes stay as written, as browsers and curl send them.
HttpFields ParseQuery(std::string_view query);
std::string DecodeQueryComponent(std::string_view text);

// The value of the first field named name (case-insensitive), or null.
const std::string* Find(const HttpFields& fields, std::string_view name);
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

// Why the body's framing is ambiguous (two Content-Lengths, one that is not a number, both
// Content-Length and Transfer-Encoding, a coding other than chunked), or nothing when it is clear.
std::optional<std::string> FramingError(const HttpFields& headers);

// A Range header against a representation of size bytes. Only one "bytes=" range is served.
struct ByteRange {
    enum class Kind {
        Whole,
        Part,
        Unsatisfiable
    } kind = Kind::Whole;
    std::uint64_t first = 0;
    std::uint64_t length = 0;
};
ByteRange ParseRange(std::string_view header, std::uint64_t size);

// Which precompressed copies the client takes, from its Accept-Encoding.
struct Encodings {
    bool brotli = false;
    bool gzip = false;
};
Encodings ParseAcceptEncoding(std::string_view header);

// Whether an If-None-Match list names the entity tag (weak comparison; "*" matches anything).
bool MatchesEntityTag(std::string_view ifNoneMatch, std::string_view etag);

} // namespace HttpMessage

} // namespace zuno::server
