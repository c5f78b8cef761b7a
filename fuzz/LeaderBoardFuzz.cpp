// The leaderboard page record: text that is not a JSON object gives no page; a page that is
// read writes back as JSON that reads as the same page.
#include <nlohmann/json.hpp>
#include <string>

#include "FuzzScratch.h"
#include "online/LeaderBoard.h"
#include "platform/net/JsonRecord.h"

namespace zuno {
bool operator==(const LeaderBoardScore& a, const LeaderBoardScore& b) {
    return a.name == b.name && a.score == b.score && a.level == b.level && a.position == b.position && a.pid == b.pid &&
           a.locale == b.locale;
}
} // namespace zuno

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zuno;
    const std::string text = fuzz::Text(data, size);
    const std::optional<LeaderBoard> page = ReadJsonRecord<LeaderBoard>(text);
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        fuzz::Require(!page, "a page from text that is no JSON object");
        return 0;
    }
    if (!page) return 0;
    const std::string written = nlohmann::json(*page).dump();
    const std::optional<LeaderBoard> again = ReadJsonRecord<LeaderBoard>(written);
    fuzz::Require(again && again->scores == page->scores, "a page changed on its way through JSON");
    return 0;
}
