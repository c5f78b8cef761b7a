// The dictionary service's answer, read as the word definer reads it (its top-level array
// wrapped as {"words": ...}): an answer that reads writes back as JSON that reads the same.
#include <nlohmann/json.hpp>
#include <string>

#include "FuzzScratch.h"
#include "online/DefinitionData.h"
#include "platform/net/JsonRecord.h"

namespace {

std::string Flat(const zuno::DefinitionData& data) { return nlohmann::json(data).dump(); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zuno;
    const std::string body = fuzz::Text(data, size);
    for (const std::string& text : {"{\"words\":" + body + "}", body}) {
        const std::optional<DefinitionData> answer = ReadJsonRecord<DefinitionData>(text);
        if (!answer) continue;
        const std::string written = Flat(*answer);
        const std::optional<DefinitionData> again = ReadJsonRecord<DefinitionData>(written);
        fuzz::Require(again && Flat(*again) == written, "an answer changed on its way through JSON");
    }
    return 0;
}
