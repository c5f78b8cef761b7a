// The server's query parsing: the query decoded as the HTTP core decodes it, then each value
// through the field rules the requests apply. A number it reads is plain digits that fit 64 bits
// and prints back as itself; a name or token it accepts is valid UTF-8 of the allowed length
// without commas or control characters.
#include <cstdint>
#include <string>

#include "FuzzScratch.h"
#include "protocol/FieldRules.h"
#include "server/HttpMessage.h"

namespace {

bool AllDigits(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zuno;
    using zuno::protocol::FieldRules;
    const std::string query = fuzz::Text(data, size);
    const zuno::server::HttpFields params = zuno::server::HttpMessage::ParseQuery(query);
    for (const auto& [key, value] : params) {
        for (const std::string* text : {&key, &value}) {
            if (const auto number = FieldRules::ParseNonNegative(*text)) {
                fuzz::Require(*number >= 0 && AllDigits(*text), "a number read from more than digits");
                const std::string printed = std::to_string(*number);
                const std::size_t zeros = std::min(text->find_first_not_of('0'), text->size() - 1);
                fuzz::Require(text->substr(zeros) == printed, "a number that does not print back as itself");
            } else if (AllDigits(*text)) {
                fuzz::Require(text->size() >= 19, "plain digits that fit 64 bits were refused");
            }
            const bool utf8 = FieldRules::IsValidUtf8(*text);
            if (FieldRules::IsValidName(*text)) {
                const std::size_t characters = FieldRules::CharacterCount(*text);
                fuzz::Require(utf8 && characters >= 1 && characters <= FieldRules::maxNameCharacters &&
                                  text->find(',') == std::string::npos && !FieldRules::HasControlCharacter(*text),
                              "an accepted name breaks the name rules");
            }
            if (FieldRules::IsValidToken(*text)) {
                fuzz::Require(utf8 && !text->empty() && text->size() <= FieldRules::maxTokenBytes &&
                                  text->find(',') == std::string::npos && !FieldRules::HasControlCharacter(*text),
                              "an accepted token breaks the token rules");
            }
            if (utf8) fuzz::Require(FieldRules::CharacterCount(*text) <= text->size(), "more characters than bytes");
        }
    }
    return 0;
}
