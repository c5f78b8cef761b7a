#pragma once
#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

namespace zuno::server {

// JSON from outside, refused while it is read when it nests deeper than maxDepth arrays and
// objects: serializing and destroying a value recurse, and a line of a hundred thousand "[" would
// overflow the stack.
std::optional<nlohmann::ordered_json> ParseJsonWithinDepth(std::string_view text, int maxDepth);

} // namespace zuno::server
