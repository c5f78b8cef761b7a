// The HTTP core's own readers on arbitrary bytes: a request target, a header list checked for
// ambiguous framing, a Range against a file size, an Accept-Encoding and an If-None-Match. The
// input is split at newlines into the target, header lines and a size. A decoded path never holds
// a NUL; a range served lies inside the file; framing with two lengths, or a length and chunks,
// is always refused.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzScratch.h"
#include "server/HttpMessage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zuno;
    using namespace zuno::server;
    const std::string text = fuzz::Text(data, size);
    std::vector<std::string> lines;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    const std::string& target = lines.front();
    if (const auto parsed = HttpMessage::ParseTarget(target)) {
        fuzz::Require(parsed->path.find('\0') == std::string::npos, "a decoded path holds a NUL");
        fuzz::Require(!parsed->path.empty() && parsed->path.front() == '/', "a path that does not start at the root");
        fuzz::Require(parsed->path.size() <= target.size(), "decoding made the path longer");
    }
    HttpMessage::ParseQuery(target);

    HttpFields headers;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::size_t colon = lines[i].find(':');
        if (colon == std::string::npos) continue;
        headers.emplace_back(lines[i].substr(0, colon), lines[i].substr(colon + 1));
    }
    const auto framing = HttpMessage::FramingError(headers);
    int lengths = 0, codings = 0;
    for (const auto& [name, value] : headers) {
        lengths += HttpMessage::EqualsIgnoringCase(name, "content-length");
        codings += HttpMessage::EqualsIgnoringCase(name, "transfer-encoding");
    }
    if (lengths > 1 || (lengths > 0 && codings > 0)) fuzz::Require(framing.has_value(), "ambiguous framing accepted");

    const std::uint64_t fileSize = lines.size() > 1 ? lines[1].size() * 977u : 0;
    for (const auto& [name, value] : headers) {
        const HttpMessage::ByteRange range = HttpMessage::ParseRange(value, fileSize);
        if (range.kind == HttpMessage::ByteRange::Kind::Part) {
            fuzz::Require(range.length > 0 && range.first < fileSize && range.length <= fileSize - range.first,
                          "a range outside the file");
        }
        HttpMessage::ParseAcceptEncoding(value);
        HttpMessage::MatchesEntityTag(value, "\"1-2\"");
        fuzz::Require(HttpMessage::MatchesEntityTag("*", value), "* does not match everything");
    }
    return 0;
}
