/*
 * Asks the dictionary service for a word, picks one definition at random from its JSON answer and
 * puts it on the panel. DefineWord only starts the Lookup routine, which suspends at the fetch and
 * while the panel shrinks, so several can be under way at once. They share hiddenAt, which
 * HidePanel stamps and Lookup reads before it shows anything.
 */
#include "online/WordDefiner.h"

#include <optional>
#include <utility>

#include "online/DefinitionData.h"
#include "online/OnlineSettings.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/net/HttpClient.h"
#include "platform/net/JsonRecord.h"
#include "presentation/Appearer.h"
#include "protocol/Requests.h"

namespace zuno {

void WordDefiner::Awake() {
    const OnlineSettings& settings = OnlineSettings::Current();
    // An address set beforehand wins. Offline it stays empty, which makes Lookup return before any
    // request.
    if (baseUrl.empty() && !settings.offline) baseUrl = settings.dictionaryUrl;
}

void WordDefiner::Start() { RequireFields({{"field", field}, {"appearer", appearer}}); }

std::string WordDefiner::WordUrl(const std::string& word) const { return baseUrl + protocol::DefinitionTarget(word); }

void WordDefiner::DefineWord(std::string word) { StartRoutine(Lookup(std::move(word))); }

void WordDefiner::HidePanel() {
    hiddenAt = Time::GameTime();
    if (Appearer* panel = appearer.Get()) panel->Hide();
}

Routine WordDefiner::Lookup(std::string word) {
    if (baseUrl.empty()) co_return;
    HttpRequest request;
    request.url = WordUrl(word);
    request.certificate = certHandler.Policy();
    const HttpResponse response = co_await Fetch(request);
    if (!response.ok) co_return;
    // The record reader needs a named member, so a body `[...]` becomes `{"words":[...]}`.
    const std::string wrapped = "{\"words\":" + response.body + "}";
    const std::optional<DefinitionData> answer = ReadJsonRecord<DefinitionData>(wrapped);
    if (!answer || answer->words.empty()) co_return;
    // Which definition shows is decoration, so the draws never touch the rules' stream.
    Random& random = Random::Cosmetic();
    const WordOption& entry =
        answer->words[static_cast<std::size_t>(random.Range(0, static_cast<int>(answer->words.size())))];
    if (entry.meanings.empty()) co_return;
    const WordMeaning& meaning =
        entry.meanings[static_cast<std::size_t>(random.Range(0, static_cast<int>(entry.meanings.size())))];
    if (meaning.definitions.empty()) co_return;
    const WordDefinition& definition =
        meaning.definitions[static_cast<std::size_t>(random.Range(0, static_cast<int>(meaning.definitions.size())))];
    std::string shown = entry.word + ", " + meaning.partOfSpeech + ", " + definition.definition;
    // The dictionary often answers within the drop's hide: a Show now would be switched off by
    // that hide a moment later, so the definition waits until the panel is away.
    bool waited = false;
    // Checked again after each wait because another HidePanel may have moved hiddenAt: hidden at
    // 10.0, an answer at 10.05 waits 0.15 s, but a second hide at 10.1 extends that to 10.3.
    while (hiddenAt >= 0 && Time::GameTime() < hiddenAt + SwitchOffSeconds) {
        co_await WaitSeconds(hiddenAt + SwitchOffSeconds - Time::GameTime());
        waited = true;
    }
    // One more frame lets a switch-off due at this same moment go before the Show.
    if (waited) co_await NextFrame();
    field->text = std::move(shown);
    appearer->Show();
}

} // namespace zuno
