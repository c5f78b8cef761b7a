#include "online/ScoreManager.h"

#include <utility>

namespace zuno {

void ScoreManager::SubmitScore(std::string entryName, std::int64_t scoreSub, std::int64_t levelSub, std::string id) {
    submissions.push_back({std::move(entryName), scoreSub, levelSub, std::move(id)});
}

} // namespace zuno
