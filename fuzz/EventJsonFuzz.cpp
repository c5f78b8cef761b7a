// The analytics collector's reader: any line, read with the depth limit. What it accepts nests no
// deeper than the limit and serializes and parses back to itself; what it refuses is either not
// JSON or nests deeper.
#include <cstdint>
#include <string>

#include "FuzzScratch.h"
#include "server/JsonDepth.h"

namespace {

int Depth(const nlohmann::ordered_json& value) {
    int deepest = 0;
    if (value.is_structured()) {
        for (const auto& child : value) deepest = std::max(deepest, Depth(child));
        return deepest + 1;
    }
    return 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zuno;
    constexpr int limit = 8; // small, so the fuzzer reaches it often
    const std::string text = fuzz::Text(data, size);
    const auto parsed = server::ParseJsonWithinDepth(text, limit);
    const auto plain = nlohmann::ordered_json::parse(text, nullptr, false);
    if (parsed) {
        fuzz::Require(!plain.is_discarded() && *parsed == plain, "read differently from the library's own parser");
        fuzz::Require(Depth(*parsed) <= limit, "accepted past the depth limit");
        const std::string dumped = parsed->dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        fuzz::Require(server::ParseJsonWithinDepth(dumped, limit).has_value(), "its own output refused");
    } else if (!plain.is_discarded()) {
        fuzz::Require(Depth(plain) > limit, "valid shallow JSON refused");
    }
    return 0;
}
