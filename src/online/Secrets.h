#pragma once
#include <cstdint>
#include <string_view>

#include "protocol/CheckNumber.h"

namespace zuno {

// The check number under the name the leaderboard client knows it by; the rule and its constants
// are the protocol's, shared with the server.
class Secrets {
public:
    static std::int64_t GetVerificationNumber(std::string_view name, std::int64_t score, std::int64_t secondary,
                                              const CheckConstants& constants = {}) {
        return protocol::CheckNumber(name, score, secondary, constants);
    }
};

} // namespace zuno
