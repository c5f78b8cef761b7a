#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace zuno {

// The leaderboard client. For now it only keeps the finished games handed to it; the online
// screens will send them to the server.
class ScoreManager : public Component {
public:
    struct Submission {
        std::string entryName;
        std::int64_t scoreSub = 0;
        std::int64_t levelSub = 0;
        std::string id;
    };

    std::vector<Submission> submissions;

    // Remembers one finished game; returns at once.
    void SubmitScore(std::string entryName, std::int64_t scoreSub, std::int64_t levelSub, std::string id);
};

} // namespace zuno
