/*
 * Parses JSON text through nlohmann's SAX interface, forwarding events to the library's tree
 * builder while counting the arrays and objects that are open. A handler that returns false ends
 * the parse, so excess depth and a syntax error both stop it at once. The caller then gets
 * nullopt, never a partly built tree.
 */
#include "server/JsonDepth.h"

namespace zuno::server {

namespace {

using Json = nlohmann::ordered_json;
using DomBuilder = nlohmann::detail::json_sax_dom_parser<Json>;

// The library's own tree builder, stopped at the first array or object past the depth: the
// parser itself keeps its state on the heap, so nothing recurses before the refusal.
class DepthLimitedBuilder {
public:
    DepthLimitedBuilder(Json& result, int maxDepth) : builder(result, false), maxDepth(maxDepth) {}

    bool null() { return builder.null(); }
    bool boolean(bool value) { return builder.boolean(value); }
    bool number_integer(Json::number_integer_t value) { return builder.number_integer(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return builder.number_unsigned(value); }
    bool number_float(Json::number_float_t value, const Json::string_t& text) {
        return builder.number_float(value, text);
    }
    bool string(Json::string_t& value) { return builder.string(value); }
    bool binary(Json::binary_t& value) { return builder.binary(value); }
    // Deeper runs first, so a refused container never reaches the tree builder.
    bool start_object(std::size_t elements) { return Deeper() && builder.start_object(elements); }
    bool key(Json::string_t& value) { return builder.key(value); }
    bool end_object() {
        --depth;
        return builder.end_object();
    }
    bool start_array(std::size_t elements) { return Deeper() && builder.start_array(elements); }
    bool end_array() {
        --depth;
        return builder.end_array();
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
        failed = true;
        return false;
    }

    bool tooDeep = false;
    bool failed = false;

private:
    // Counts the container being opened: with maxDepth 2, "[[" passes and a third "[" makes depth
    // 3 and is refused. The end handlers take the count back, so siblings as in "[[],[]]" reach
    // only 2.
    bool Deeper() {
        if (++depth <= maxDepth) return true;
        tooDeep = true;
        return false;
    }

    DomBuilder builder;
    int maxDepth;
    int depth = 0;
};

} // namespace

std::optional<Json> ParseJsonWithinDepth(std::string_view text, int maxDepth) {
    Json result;
    DepthLimitedBuilder builder(result, maxDepth);
    // The true asks for strict parsing, where text left after the first value is an error; the
    // false makes comments an error too.
    const bool complete =
        Json::sax_parse(text.begin(), text.end(), &builder, nlohmann::detail::input_format_t::json, true, false);
    if (!complete || builder.tooDeep || builder.failed) return std::nullopt;
    return result;
}

} // namespace zuno::server
