#include "online/ScoreManager.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>

#include "online/FlagManager.h"
#include "online/OnlineSettings.h"
#include "platform/core/Engine.h"
#include "platform/net/HttpClient.h"
#include "platform/net/JsonRecord.h"
#include "platform/store/DeviceId.h"
#include "platform/store/Preferences.h"
#include "platform/store/ProfileFiles.h"
#include "presentation/PreferenceKeys.h"
#include "presentation/ScoreString.h"
#include "protocol/Requests.h"
#include "protocol/SubmissionRecord.h"

#include <nlohmann/json.hpp>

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

// Whether the server has settled a submission: it took it, or refused it for good (a bad name or
// check number). No answer, a server error, a time-out or the rate limit leave it to send again.
bool Settled(const HttpResponse& response) {
    if (response.ok) return true;
    return response.status >= 400 && response.status < 500 && response.status != 408 && response.status != 429;
}

} // namespace

void ScoreManager::Awake() {
    if (!ClaimInstance(this)) return;
    const OnlineSettings& settings = OnlineSettings::Current();
    if (baseUrl.empty()) baseUrl = settings.offline ? std::string() : settings.leaderboardUrl;
    if (gameName.empty()) gameName = settings.gameName;
    checkConstants = settings.check;
    // Games a server that was down did not take, from this run or an earlier one.
    if (!baseUrl.empty() && !Unsent().empty()) StartRoutine(RetryLater(1));
}

std::string ScoreManager::PageUrl(std::int32_t p) const {
    return baseUrl + protocol::PageTarget(perPage, p, BoardOf(pageGame));
}

std::string ScoreManager::SubmissionUrl() const {
    const protocol::SubmissionRecord record{playerName, identifier, wave, score, check, BoardOf(lastGame)};
    return baseUrl + protocol::SubmissionTarget(record.Line());
}

std::string ScoreManager::SubmissionUrl(const Submission& s) const {
    const std::int64_t number = Secrets::GetVerificationNumber(s.entryName, s.scoreSub, s.levelSub, checkConstants);
    const protocol::SubmissionRecord record{
        s.entryName, s.id, s.levelSub, s.scoreSub, static_cast<std::int32_t>(number), BoardOf(s.game)};
    return baseUrl + protocol::SubmissionTarget(record.Line());
}

std::string ScoreManager::RankUrl() const {
    return baseUrl + protocol::RankTarget(score, playerName, DeviceId::Get(), BoardOf(lastGame));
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
        PageFailed(true);
        co_return;
    }
    data = std::move(*page);
    ShowPage();
    // The server answers again: the games it missed go now rather than at the next retry.
    if (!sendingUnsent && !Unsent().empty()) StartRoutine(SendUnsent());
}

void ScoreManager::PageFailed(bool unreadable) {
    lastPageUnreadable = unreadable;
    const auto handlers = onFailed;
    for (const auto& handler : handlers)
        if (handler) handler();
}

void ScoreManager::ShowPage() {
    leaderBoardPositionsString.clear();
    leaderBoardScoresString.clear();
    FlagManager* flags = FlagManager::Instance.Get();
    int shownRows = 0;
    for (const LeaderBoardScore& row : data.scores) {
        // A score that is not a 32-bit number (a crafted one) leaves its row out, not the page.
        const std::optional<std::int32_t> value = row.ScoreValue();
        if (!value) continue;
        if (flags) flags->SetPositionFlag(shownRows, row.locale);
        ++shownRows;
        leaderBoardPositionsString += std::to_string(row.position) + ". " + row.name + "\n";
        const float shown = static_cast<float>(*value);
        leaderBoardScoresString += ScoreString(shown) + "\n";
    }
    endReached = static_cast<std::int64_t>(data.RowsSent()) < perPage;
    const auto handlers = onLoaded;
    for (const auto& handler : handlers)
        if (handler) handler();
}

void ScoreManager::SubmitScore(std::string entryName, std::int64_t scoreSub, std::int64_t levelSub, std::string id,
                               std::string game) {
    submissions.push_back({entryName, scoreSub, levelSub, id, game});
    lastGame = std::move(game);
    // Kept before it is sent, so that the game closing mid-request loses nothing either.
    if (!baseUrl.empty()) Keep(submissions.back());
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
        const Submission sent = submissions.back();
        const HttpRequest request = Get(SubmissionUrl());
        const HttpResponse response = co_await Fetch(request);
        if (Settled(response)) {
            Forget(sent);
        } else {
            RetryUnsent();
        }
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

std::vector<ScoreManager::Submission> ScoreManager::Unsent() {
    std::vector<Submission> unsent;
    const nlohmann::json kept =
        nlohmann::json::parse(Preferences::GetString(PreferenceKeys::PendingScores, "[]"), nullptr, false);
    if (!kept.is_array()) return unsent;
    for (const nlohmann::json& item : kept) {
        if (!item.is_object()) continue;
        Submission s;
        try {
            s.entryName = item.at("name").get<std::string>();
            s.scoreSub = item.at("score").get<std::int64_t>();
            s.levelSub = item.at("level").get<std::int64_t>();
            s.id = item.at("id").get<std::string>();
            if (item.contains("game")) s.game = item.at("game").get<std::string>();
        } catch (const nlohmann::json::exception&) {
            continue; // a damaged entry is dropped, the others stay
        }
        unsent.push_back(std::move(s));
    }
    return unsent;
}

void ScoreManager::SaveUnsent(const std::vector<Submission>& unsent) {
    if (unsent.empty()) {
        Preferences::DeleteKey(PreferenceKeys::PendingScores);
        return;
    }
    nlohmann::json list = nlohmann::json::array();
    for (const Submission& s : unsent) {
        nlohmann::json item = {{"name", s.entryName}, {"score", s.scoreSub}, {"level", s.levelSub}, {"id", s.id}};
        if (!s.game.empty()) item["game"] = s.game;
        list.push_back(std::move(item));
    }
    Preferences::SetString(PreferenceKeys::PendingScores, list.dump());
}

void ScoreManager::Keep(const Submission& submission) {
    std::vector<Submission> unsent = Unsent();
    unsent.push_back(submission);
    if (unsent.size() > MaxPending) {
        const auto lowest = std::min_element(unsent.begin(), unsent.end(),
                                             [](const auto& a, const auto& b) { return a.scoreSub < b.scoreSub; });
        unsent.erase(lowest);
    }
    SaveUnsent(unsent);
}

void ScoreManager::Forget(const Submission& submission) {
    std::vector<Submission> unsent = Unsent();
    const auto found = std::find(unsent.begin(), unsent.end(), submission);
    if (found == unsent.end()) return;
    unsent.erase(found);
    SaveUnsent(unsent);
}

// One try at a time, so that a server that stays down costs one request per wait, not a burst.
void ScoreManager::RetryUnsent() {
    if (retryWaiting || sendingUnsent) return;
    StartRoutine(RetryLater(retrySeconds));
    retrySeconds = std::min(retrySeconds * 2, LongestRetrySeconds);
}

Routine ScoreManager::RetryLater(float seconds) {
    retryWaiting = true;
    // Real seconds: the menus may pause game time.
    co_await WaitRealSeconds(seconds);
    retryWaiting = false;
    if (!sendingUnsent) StartRoutine(SendUnsent());
}

// Oldest first; stops at the first that fails and waits before the next try.
Routine ScoreManager::SendUnsent() {
    if (baseUrl.empty()) co_return;
    sendingUnsent = true;
    for (const Submission& s : Unsent()) {
        const HttpRequest request = Get(SubmissionUrl(s));
        const HttpResponse response = co_await Fetch(request);
        if (!Settled(response)) {
            sendingUnsent = false;
            RetryUnsent();
            co_return;
        }
        Forget(s);
    }
    sendingUnsent = false;
    retrySeconds = FirstRetrySeconds;
    // One that failed while these were on their way.
    if (!Unsent().empty()) RetryUnsent();
}

void ScoreManager::ResetScores() {
    Preferences::DeleteAll();
    // The game in progress is progress too.
    ProfileFiles::Remove(PreferenceKeys::SavedGameFile);
    ProfileFiles::Remove(PreferenceKeys::SavedDailyFile);
    playerName.clear();
    score = 0;
}

} // namespace zuno
