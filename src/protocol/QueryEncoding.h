#pragma once
#include <string>
#include <string_view>

namespace zuno::protocol {

// Percent-encodes UTF-8 text as one query component: letters, digits and "-._~" stay, every other
// byte becomes %XX (upper-case hex), so "&", "#", "+", "," and spaces reach the server as data.
std::string EncodeComponent(std::string_view text);

} // namespace zuno::protocol
