/*
 * Turns the raw text of a request's target and headers into values the server can act on, keeping
 * no state between calls. Small helpers trim, split at commas and read digits as views into the
 * caller's text, and the public functions build on them. Malformed input meets two policies:
 * ParseTarget and FramingError report it so that the request can be refused, while the query,
 * range and encoding readers fall back to a harmless reading. HttpServer::Access calls
 * FramingError first, because its later conversion of Content-Length relies on the digits having
 * been checked.
 */
#include "server/HttpMessage.h"

#include <charconv>
#include <limits>

namespace zuno::server::HttpMessage {

namespace {

// Gives -1 for anything but a hex digit; callers test for that before combining two digits into a
// byte.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// ASCII only, so the result does not depend on the locale and bytes above 0x7F pass through
// unchanged.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string_view TrimSpace(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Splits a comma-separated header value into its trimmed, non-empty items.
std::vector<std::string_view> ListItems(std::string_view value) {
    std::vector<std::string_view> items;
    std::size_t start = 0;
    // "<=" lets start reach the end after a trailing comma: "a," gives "a", then an empty last
    // item that is dropped.
    while (start <= value.size()) {
        const std::size_t comma = value.find(',', start);
        const std::string_view item =
            TrimSpace(value.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (!item.empty()) items.push_back(item);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return items;
}

// Nineteen digits at most: 9999999999999999999 still fits 64 bits, so the value cannot overflow.
// Signs, inner spaces and trailing text are refused; leading zeros are accepted but count towards
// the nineteen.
std::optional<std::uint64_t> Digits(std::string_view text) {
    if (text.empty() || text.size() > 19) return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

} // namespace

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

// The pointer leads into fields, so it lasts only while they are unchanged.
const std::string* Find(const HttpFields& fields, std::string_view name) {
    for (const auto& [key, value] : fields) {
        if (EqualsIgnoringCase(key, name)) return &value;
    }
    return nullptr;
}

std::string DecodeQueryComponent(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // "%41" becomes 4 * 16 + 1 = 65, "A". A cut-off "%4" or a bad "%zz" falls to the last
        // branch, which copies the "%" alone and lets the following characters be read normally.
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

HttpFields ParseQuery(std::string_view query) {
    HttpFields fields;
    std::size_t start = 0;
    while (start <= query.size()) {
        const std::size_t amp = query.find('&', start);
        const std::string_view pair =
            query.substr(start, amp == std::string_view::npos ? std::string_view::npos : amp - start);
        // Pairs are split before decoding, so an escaped "&" or "=" stays data. Only the first "="
        // divides: "a=b=c" gives "a" and "b=c", while a bare "a" gets an empty value.
        if (!pair.empty()) {
            const std::size_t equals = pair.find('=');
            fields.emplace_back(DecodeQueryComponent(pair.substr(0, equals)),
                                equals == std::string_view::npos ? std::string()
                                                                 : DecodeQueryComponent(pair.substr(equals + 1)));
        }
        if (amp == std::string_view::npos) break;
        start = amp + 1;
    }
    return fields;
}

std::optional<Target> ParseTarget(std::string_view raw) {
    if (raw.empty() || raw.front() != '/') return std::nullopt;
    // The query is cut off before decoding, so "%3F" puts a question mark in the path instead of
    // starting a query. "+" stays a plus in the path, unlike in the query.
    const std::size_t question = raw.find('?');
    const std::string_view encodedPath = raw.substr(0, question);
    Target target;
    target.path.reserve(encodedPath.size());
    for (std::size_t i = 0; i < encodedPath.size(); ++i) {
        const char c = encodedPath[i];
        if (c == '%') {
            if (i + 2 >= encodedPath.size()) return std::nullopt;
            const int high = HexValue(encodedPath[i + 1]);
            const int low = HexValue(encodedPath[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            const char decoded = static_cast<char>(high * 16 + low);
            // A NUL would end the name the file system sees early: "index.html%00.png" is index.html.
            if (decoded == '\0') return std::nullopt;
            target.path += decoded;
            i += 2;
        } else if (c == '\0') {
            return std::nullopt;
        } else {
            target.path += c;
        }
    }
    if (question != std::string_view::npos) target.query = ParseQuery(raw.substr(question + 1));
    return target;
}

// Two Content-Length fields are refused even when they agree. Passing also means that std::stoull
// in HttpServer::Access can neither throw nor overflow on the value.
std::optional<std::string> FramingError(const HttpFields& headers) {
    int lengths = 0;
    int codings = 0;
    for (const auto& [name, value] : headers) {
        if (EqualsIgnoringCase(name, "Content-Length")) {
            ++lengths;
            if (!Digits(TrimSpace(value))) return "the Content-Length is not a number";
        } else if (EqualsIgnoringCase(name, "Transfer-Encoding")) {
            ++codings;
            const std::vector<std::string_view> items = ListItems(value);
            if (items.size() != 1 || !EqualsIgnoringCase(items.front(), "chunked")) {
                return "only the chunked transfer coding is understood";
            }
        }
    }
    if (lengths > 1) return "more than one Content-Length";
    if (codings > 1) return "more than one Transfer-Encoding";
    if (lengths > 0 && codings > 0) return "both Content-Length and Transfer-Encoding";
    return std::nullopt;
}

// For size 1000, "bytes=0-499" gives first 0 and length 500, "bytes=990-2000" is clamped to first
// 990 and length 10, and "bytes=1000-" is Unsatisfiable. A header that cannot be parsed yields
// Whole, as if it had not been sent.
ByteRange ParseRange(std::string_view header, std::uint64_t size) {
    ByteRange whole;
    header = TrimSpace(header);
    if (header.size() < 6 || !EqualsIgnoringCase(header.substr(0, 6), "bytes=")) return whole;
    const std::vector<std::string_view> items = ListItems(header.substr(6));
    ByteRange refused;
    refused.kind = ByteRange::Kind::Unsatisfiable;
    // One range is all a player's browser asks for; a list of them only builds large answers.
    if (items.size() != 1) return items.empty() ? whole : refused;
    const std::string_view item = items.front();
    const std::size_t dash = item.find('-');
    if (dash == std::string_view::npos) return whole;
    const std::string_view from = TrimSpace(item.substr(0, dash));
    const std::string_view to = TrimSpace(item.substr(dash + 1));
    ByteRange part;
    part.kind = ByteRange::Kind::Part;
    // "-200" asks for the last 200 bytes: of 1000, first is 800. A suffix longer than the content
    // is cut to all of it.
    if (from.empty()) {
        const auto suffix = Digits(to);
        if (!suffix) return whole;
        if (*suffix == 0 || size == 0) return refused;
        part.length = std::min(*suffix, size);
        part.first = size - part.length;
        return part;
    }
    const auto first = Digits(from);
    if (!first) return whole;
    // An empty representation has no last byte, and size - 1 would wrap around; the check against
    // size below then refuses any first.
    std::uint64_t last = size == 0 ? 0 : size - 1;
    if (!to.empty()) {
        const auto given = Digits(to);
        // Compared before clamping, so a backwards "5-3" is ignored, while a start past the end is
        // refused below.
        if (!given || *given < *first) return whole;
        last = std::min(*given, last);
    }
    // Must come before the length is computed: with first beyond last the unsigned subtraction
    // would wrap.
    if (*first >= size) return refused;
    part.first = *first;
    part.length = last - *first + 1;
    return part;
}

// Weights only matter when they are zero: "gzip;q=0.5" counts as accepted like plain "gzip". When
// a coding is repeated the last mention wins, and "*" turns nothing on.
Encodings ParseAcceptEncoding(std::string_view header) {
    Encodings accepted;
    for (const std::string_view item : ListItems(header)) {
        const std::size_t semicolon = item.find(';');
        const std::string_view coding = TrimSpace(item.substr(0, semicolon));
        bool refused = false;
        if (semicolon != std::string_view::npos) {
            std::string_view parameter = TrimSpace(item.substr(semicolon + 1));
            if (parameter.size() >= 2 && Lower(parameter[0]) == 'q' && parameter[1] == '=') {
                const std::string_view q = parameter.substr(2);
                // q=0, q=0.0, q=0.000: "not acceptable".
                refused = !q.empty() && q.find_first_not_of("0.") == std::string_view::npos;
            }
        }
        if (EqualsIgnoringCase(coding, "br")) accepted.brotli = !refused;
        if (EqualsIgnoringCase(coding, "gzip") || EqualsIgnoringCase(coding, "x-gzip")) accepted.gzip = !refused;
    }
    return accepted;
}

bool MatchesEntityTag(std::string_view ifNoneMatch, std::string_view etag) {
    // Drops the weak mark from both sides, so W/"x" and "x" match. The quotes remain part of the
    // comparison, and etag must hold no comma, since ListItems would split it in the client's
    // list.
    const auto opaque = [](std::string_view tag) { return tag.starts_with("W/") ? tag.substr(2) : tag; };
    for (const std::string_view item : ListItems(ifNoneMatch)) {
        if (item == "*" || opaque(item) == opaque(etag)) return true;
    }
    return false;
}

} // namespace zuno::server::HttpMessage
