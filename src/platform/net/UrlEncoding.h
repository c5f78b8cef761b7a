#pragma once
#include <string>
#include <string_view>

namespace zuno {

class UrlEncoding {
public:
    // Percent-encodes UTF-8 text for use as one query component: letters, digits and "-._~"
    // stay, every other byte becomes %XX, so "&", "#", "+", "," and spaces reach the server as data.
    static std::string EncodeComponent(std::string_view text);
};

} // namespace zuno
