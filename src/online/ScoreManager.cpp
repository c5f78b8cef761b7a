#include "online/ScoreManager.h"

#include <charconv>
#include <optional>
#include <utility>

#include "online/FlagManager.h"
#include "online/OnlineSettings.h"
#include "platform/core/Engine.h"
#include "platform/net/HttpClient.h"
#include "platform/net/JsonRecord.h"
#include "platform/net/UrlEncoding.h"
#include "platform/store/DeviceId.h"
#include "platform/store/Preferences.h"

namespace zuno {

namespace {

std::optional<std::int32_t> ReadInt32(std::string_view text) {
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// A number as the server writes it, allowing the blanks around it that int parsing allows.
std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string Q(std::string_view text) { return UrlEncoding::EncodeComponent(text); }

} // namespace

void ScoreManager::Awake() {
    if (Instance && Instance.Get() != this) {
        Destroy(&gameObject());
        return;
    }
    Instance = Ref(this);
    const OnlineSettings& settings = OnlineSettings::Current();
    if (baseUrl.empty()) baseUrl = settings.offline ? std::string() : settings.leaderboardUrl;
    if (gameName.empty()) gameName = settings.gameName;
    checkConstants = settings.check;
}

std::string ScoreManager::PageUrl(std::int32_t p) const {
    return baseUrl + "/leaderboards/load-scores.php?amt=" + Q(std::to_string(perPage)) + "&p=" + Q(std::to_string(p)) +
           "&game=" + Q(gameName);
}

std::string ScoreManager::SubmissionUrl() const {
    // Each field is encoded on its own so that the separating commas stay literal.
    const std::string record = Q(playerName) + "," + Q(identifier) + "," + Q(std::to_string(wave)) + "," +
                               Q(std::to_string(score)) + "," + Q(std::to_string(check)) + "," + Q(gameName);
    return baseUrl + "/leaderboards/save-score.php?str=" + record;
}

std::string ScoreManager::RankUrl() const {
    return baseUrl + "/leaderboards/get-rank.php?score=" + Q(std::to_string(score)) + "&name=" + Q(playerName) +
           "&pid=" + Q(DeviceId::Get()) + "&game=" + Q(gameName);
}

HttpRequest ScoreManager::Get(std::string url) const {
    HttpRequest request;
    request.url = std::move(url);
    request.certificate = certHandler.Policy();
    return request;
}

void ScoreManager::LoadLeaderBoards(std::int32_t p) { StartRoutine(LoadPage(p)); }

Routine ScoreManager::LoadPage(std::int32_t p) {
    if (FlagManager* flags = FlagManager::Instance.Get()) flags->HideAllFlags();
    if (baseUrl.empty()) {
        PageFailed();
        co_return;
    }
    const HttpRequest request = Get(PageUrl(p));
    const HttpResponse response = co_await Fetch(request);
    if (!response.ok) {
        PageFailed();
        co_return;
    }
    std::optional<LeaderBoard> page = ReadJsonRecord<LeaderBoard>(response.body);
    if (!page) {
        PageFailed();
        co_return;
    }
    data = std::move(*page);
    ShowPage();
}

void ScoreManager::PageFailed() {
    const auto handlers = onFailed;
    for (const auto& handler : handlers)
        if (handler) handler();
}

void ScoreManager::ShowPage() {
    leaderBoardPositionsString.clear();
    leaderBoardScoresString.clear();
    FlagManager* flags = FlagManager::Instance.Get();
    for (std::size_t i = 0; i < data.scores.size(); ++i) {
        const LeaderBoardScore& row = data.scores[i];
        if (flags) flags->SetPositionFlag(static_cast<int>(i), row.locale);
        leaderBoardPositionsString += std::to_string(row.position) + ". " + row.name + "\n";
        // A score that is not a 32-bit number ends the page here, with the rows before it shown.
        const std::optional<std::int32_t> value = ReadInt32(row.score);
        if (!value) return;
        const float shown = static_cast<float>(*value);
        leaderBoardScoresString += (scoreString ? scoreString(shown) : std::to_string(*value)) + "\n";
    }
    endReached = static_cast<std::int64_t>(data.scores.size()) < perPage;
    const auto handlers = onLoaded;
    for (const auto& handler : handlers)
        if (handler) handler();
}

void ScoreManager::SubmitScore(std::string entryName, std::int64_t scoreSub, std::int64_t levelSub, std::string id) {
    submissions.push_back({entryName, scoreSub, levelSub, id});
    check = static_cast<std::int32_t>(Secrets::GetVerificationNumber(entryName, scoreSub, levelSub, checkConstants));
    playerName = std::move(entryName);
    score = scoreSub;
    wave = levelSub;
    identifier = std::move(id);
    ++submissionsInFlight;
    StartRoutine(Submit());
}

Routine ScoreManager::Submit() {
    if (!baseUrl.empty()) {
        // The answer's body means nothing; success or failure, the rank lookup follows.
        const HttpRequest request = Get(SubmissionUrl());
        co_await Fetch(request);
    }
    Invoke("UploadingDone", 0.75f, [this] {
        UploadingDone();
        --submissionsInFlight;
    });
}

void ScoreManager::UploadingDone() { FindPlayerRank(); }

void ScoreManager::FindPlayerRank() {
    if (score >= 1) StartRoutine(LookUpRank());
}

Routine ScoreManager::LookUpRank() {
    if (baseUrl.empty()) co_return;
    ++submissionsInFlight;
    const HttpRequest request = Get(RankUrl());
    const HttpResponse response = co_await Fetch(request);
    --submissionsInFlight;
    if (!response.ok) co_return;
    if (const std::optional<std::int32_t> rank = ReadInt32(Trimmed(response.body))) localRank = *rank;
}

void ScoreManager::ResetScores() {
    Preferences::DeleteAll();
    playerName.clear();
    score = 0;
}

} // namespace zuno
