#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "FaultServer.h"
#include "OnlineWorld.h"
#include "online/FlagManager.h"
#include "online/ScoreManager.h"
#include "online/Secrets.h"
#include "platform/store/DeviceId.h"
#include "platform/store/FilePreferences.h"
#include "platform/store/Preferences.h"
#include "platform/store/ProfileFiles.h"
#include "presentation/PreferenceKeys.h"
#include "protocol/KnownChecks.h"

namespace zuno {
namespace {

using testkit::HttpsFixture;
using testkit::OnlineWorld;

struct LeaderboardWorld : OnlineWorld {
    ScoreManager* manager = nullptr;
    FlagManager* flags = nullptr;
    int loaded = 0;

    explicit LeaderboardWorld(HttpTimeouts timeouts = {}) : OnlineWorld(timeouts) {
        GameObject* menu = CreateGameObject("Leaderboard");
        flags = menu->AddComponent<FlagManager>();
        for (int i = 0; i < 5; ++i) {
            auto* image = CreateGameObject("Flag " + std::to_string(i), &menu->transform())->AddComponent<RawImage>();
            image->uvRect = {0, 0, 1.0f / 15, 1.0f / 15};
            flags->flags.emplace_back(image);
        }
        manager = menu->AddComponent<ScoreManager>();
        manager->gameName = "zuno";
        manager->onLoaded.push_back([this] { ++loaded; });
    }
    std::string LastTarget() const {
        const auto seen = server.Requests();
        return seen.empty() ? std::string() : seen.back().target;
    }
    int EnabledFlags() const {
        int n = 0;
        for (const auto& f : flags->flags) n += f->enabled ? 1 : 0;
        return n;
    }
};

std::string Row(const std::string& name, const std::string& score, int position, const std::string& locale) {
    return R"({"name":")" + name + R"(","score":")" + score + R"(","level":"3","position":)" +
           std::to_string(position) + R"(,"pid":"p","locale":")" + locale + R"("})";
}

std::string Page(const std::vector<std::string>& rows) {
    std::string body = R"({"scores":[)";
    for (std::size_t i = 0; i < rows.size(); ++i) body += (i ? "," : "") + rows[i];
    return body + "]}";
}

// A name with every character that means something in a query, and a letter beyond ASCII.
const std::string TrickyName = "Zo\xC3\xAB & Co #1+2";
const std::string TrickyEncoded = "Zo%C3%AB%20%26%20Co%20%231%2B2";

TEST(ScoreManagerRequests, ThePageRequestCarriesAmountPageAndGameInOrder) {
    LeaderboardWorld w;
    w.server.Serve("/leaderboards/load-scores.php", Page({}));
    w.manager->perPage = 7;
    w.manager->gameName = "zuno+beta";
    w.manager->LoadLeaderBoards(3);
    ASSERT_TRUE(w.Settle());
    EXPECT_EQ(w.LastTarget(), "/leaderboards/load-scores.php?amt=7&p=3&game=zuno%2Bbeta");
}

TEST(ScoreManagerRequests, TheSubmissionEncodesEachFieldAndKeepsTheCommas) {
    LeaderboardWorld w;
    w.manager->SubmitScore(TrickyName, 1234, 20, "3f2a-id");
    ASSERT_TRUE(w.Settle());
    const std::int64_t check = Secrets::GetVerificationNumber(TrickyName, 1234, 20);
    EXPECT_EQ(w.manager->Check(), check);
    EXPECT_EQ(w.LastTarget(), "/leaderboards/save-score.php?str=" + TrickyEncoded + ",3f2a-id,20,1234," +
                                  std::to_string(check) + ",zuno");
}

// What the game sends for the names whose check numbers were worked out by hand, and the rank
// request that follows each.
TEST(ScoreManagerRequests, SubmissionsCarryTheHandWorkedRecordLines) {
    LeaderboardWorld w;
    w.server.Serve("/leaderboards/get-rank.php", "3");
    for (const known::KnownCheck& c : known::KnownChecks()) {
        const std::size_t before = w.server.Requests().size();
        w.manager->SubmitScore(c.name, c.score, c.level, known::Pid);
        EXPECT_EQ(w.manager->Check(), c.check) << c.label;
        ASSERT_TRUE(w.StepUntil([&] { return !w.manager->SubmissionPending() && w.client->InFlight() == 0; }));
        const auto seen = w.server.Requests();
        ASSERT_EQ(seen.size(), before + 2) << c.label;
        EXPECT_EQ(seen[before].target, "/leaderboards/save-score.php?str=" + c.recordLine) << c.label;
        EXPECT_EQ(seen[before + 1].target, "/leaderboards/get-rank.php?score=" + std::to_string(c.score) +
                                               "&name=" + c.encodedName + "&pid=" + DeviceId::Get() + "&game=zuno")
            << c.label;
    }
}

TEST(ScoreManagerRequests, TheRankIsAskedWithTheDeviceIdentifier75HundredthsAfterTheSubmission) {
    LeaderboardWorld w;
    w.server.Serve("/leaderboards/get-rank.php", "17");
    w.manager->SubmitScore(TrickyName, 1234, 20, "submitted-id");
    ASSERT_TRUE(w.Settle());
    ASSERT_EQ(w.server.Requests().size(), 1u);
    // The rank lookup waits 0.75 s of game time (45 frames) after the submission completed.
    w.world.Step(44);
    EXPECT_EQ(w.server.Requests().size(), 1u);
    ASSERT_TRUE(w.StepUntil([&] { return w.server.Requests().size() == 2 && w.client->InFlight() == 0; }));
    EXPECT_EQ(w.LastTarget(),
              "/leaderboards/get-rank.php?score=1234&name=" + TrickyEncoded + "&pid=" + DeviceId::Get() + "&game=zuno");
    EXPECT_NE(DeviceId::Get(), "submitted-id");
    EXPECT_TRUE(w.StepUntil([&] { return w.manager->LocalRank() == 17; }));
}

TEST(ScoreManagerRank, AScoreOfZeroIsNeverLookedUp) {
    LeaderboardWorld w;
    w.manager->SubmitScore("ada", 0, 4, "id");
    ASSERT_TRUE(w.Settle());
    w.world.StepSeconds(2);
    ASSERT_TRUE(w.Settle());
    ASSERT_EQ(w.server.Requests().size(), 1u);
    EXPECT_EQ(w.LastTarget().rfind("/leaderboards/save-score.php", 0), 0u);
    w.manager->FindPlayerRank();
    EXPECT_EQ(w.client->InFlight(), 0u);
}

TEST(ScoreManagerRank, AFailedSubmissionStillLooksUpTheRankAndABadRankBodyChangesNothing) {
    LeaderboardWorld w;
    w.server.Serve("/leaderboards/save-score.php", HttpsFixture::Reply{500, "down"});
    w.server.Serve("/leaderboards/get-rank.php", "not a number");
    w.manager->SubmitScore("ada", 5, 4, "id");
    w.world.StepSeconds(0.8f);
    ASSERT_TRUE(w.StepUntil([&] { return w.server.Requests().size() == 2 && w.client->InFlight() == 0; }));
    w.world.Step();
    EXPECT_EQ(w.manager->LocalRank(), -1);
    EXPECT_FALSE(w.manager->SubmissionPending());
}

struct PageCase {
    const char* name;
    std::vector<std::string> rows;
    std::string positions;
    std::string scores;
    bool endReached;
    int flagsShown;
};

// Cases print by name in test listings.
void PrintTo(const PageCase& c, std::ostream* out) { *out << c.name; }

class ScoreManagerPage : public ::testing::TestWithParam<PageCase> {};

TEST_P(ScoreManagerPage, BuildsTheColumnsAndFlags) {
    const PageCase& c = GetParam();
    LeaderboardWorld w;
    w.manager->perPage = 3;
    // A page shown before, which the new one replaces whole.
    w.server.Serve("/leaderboards/load-scores.php", Page({Row("old", "5", 1, "gb")}));
    w.manager->LoadLeaderBoards(0);
    ASSERT_TRUE(w.Settle());
    w.world.Step();
    ASSERT_FALSE(w.manager->PositionsText().empty());
    w.server.Serve("/leaderboards/load-scores.php", Page(c.rows));
    w.manager->LoadLeaderBoards(0);
    ASSERT_TRUE(w.Settle());
    w.world.Step();
    EXPECT_EQ(w.loaded, 2);
    EXPECT_EQ(w.manager->PositionsText(), c.positions);
    EXPECT_EQ(w.manager->ScoresText(), c.scores);
    EXPECT_EQ(w.manager->EndReached(), c.endReached);
    EXPECT_EQ(w.EnabledFlags(), c.flagsShown);
    EXPECT_EQ(w.manager->Page().scores.size(), c.rows.size());
}

INSTANTIATE_TEST_SUITE_P(
    Pages, ScoreManagerPage,
    ::testing::Values(PageCase{"Full",
                               {Row("ada", "1200000", 1, "gb"), Row("bo", "999", 2, "us"), Row("cy", "0", 3, "xx")},
                               "1. ada\n2. bo\n3. cy\n",
                               "1 200 000\n999\n0\n",
                               false,
                               2},
                      PageCase{"Short", {Row("ada", "45", 11, "fr")}, "11. ada\n", "45\n", true, 1},
                      PageCase{"Empty", {}, "", "", true, 0},
                      PageCase{"PositionZeroAndNegative",
                               {Row("z", "1", 0, "de"), Row("n", "2", -4, "DE")},
                               "0. z\n-4. n\n",
                               "1\n2\n",
                               true,
                               1}),
    [](const auto& info) { return std::string(info.param.name); });

struct UnreadableRow {
    const char* name;
    std::string row;
};

void PrintTo(const UnreadableRow& c, std::ostream* out) { *out << c.name; }

class ScoreManagerUnreadableRow : public ::testing::TestWithParam<UnreadableRow> {};

// One row the game cannot read, first on the page as a crafted best score would be or between two
// good rows: it is left out, the rest of the page shows, and it still counts towards a full page.
TEST_P(ScoreManagerUnreadableRow, IsSkippedAndTheRestOfThePageShows) {
    for (const bool first : {true, false}) {
        LeaderboardWorld w;
        w.manager->perPage = 3;
        const std::string ada = Row("ada", "10", 1, "gb"), cy = Row("cy", "5", 3, "fr");
        w.server.Serve("/leaderboards/load-scores.php",
                       Page(first ? std::vector{GetParam().row, ada, cy} : std::vector{ada, GetParam().row, cy}));
        w.manager->LoadLeaderBoards(0);
        ASSERT_TRUE(w.Settle());
        w.world.Step();
        EXPECT_EQ(w.loaded, 1) << first;
        EXPECT_EQ(w.manager->PositionsText(), "1. ada\n3. cy\n") << first;
        EXPECT_EQ(w.manager->ScoresText(), "10\n5\n") << first;
        EXPECT_FALSE(w.manager->EndReached()) << first;
        EXPECT_EQ(w.EnabledFlags(), 2) << first;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, ScoreManagerUnreadableRow,
                         ::testing::Values(UnreadableRow{"ScorePast32Bits", Row("x", "9223372036854775807", 1, "gb")},
                                           UnreadableRow{"ScoreJustPast32Bits", Row("x", "2147483648", 1, "gb")},
                                           UnreadableRow{"ScoreNotANumber", Row("x", "lots", 2, "us")},
                                           UnreadableRow{"ScoreAsJsonNumber", R"({"name":"x","score":5,"position":2})"},
                                           UnreadableRow{"PositionPast32Bits",
                                                         R"({"name":"x","score":"5","position":4294967296})"},
                                           UnreadableRow{"NameAsNumber", R"({"name":7,"score":"5","position":2})"},
                                           UnreadableRow{"NotAnObject", "[1,2]"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadPage {
    const char* name;
    HttpsFixture::Reply reply;
};

// Cases print by name in test listings.
void PrintTo(const BadPage& c, std::ostream* out) { *out << c.name; }

class ScoreManagerBadPage : public ::testing::TestWithParam<BadPage> {};

// Whatever goes wrong, the columns keep what they showed and the flags stay hidden.
TEST_P(ScoreManagerBadPage, ChangesNothing) {
    LeaderboardWorld w;
    w.server.Serve("/leaderboards/load-scores.php", Page({Row("ada", "10", 1, "gb")}));
    w.manager->LoadLeaderBoards(0);
    ASSERT_TRUE(w.Settle());
    w.world.Step();
    ASSERT_EQ(w.loaded, 1);
    ASSERT_EQ(w.EnabledFlags(), 1);

    w.server.Serve("/leaderboards/load-scores.php", GetParam().reply);
    w.manager->LoadLeaderBoards(1);
    ASSERT_TRUE(w.Settle());
    w.world.Step(2);
    EXPECT_EQ(w.loaded, 1);
    EXPECT_EQ(w.manager->PositionsText(), "1. ada\n");
    EXPECT_EQ(w.manager->ScoresText(), "10\n");
    EXPECT_TRUE(w.manager->EndReached());
    EXPECT_EQ(w.manager->Page().scores.size(), 1u);
    EXPECT_EQ(w.EnabledFlags(), 0);
}

INSTANTIATE_TEST_SUITE_P(Failures, ScoreManagerBadPage,
                         ::testing::Values(BadPage{"NotJson", {200, "<html>oops</html>"}},
                                           BadPage{"WrongShape", {200, R"({"scores":{"name":"x"}})"}},
                                           BadPage{"ScoreAsNumber", {200, R"({"scores":[{"name":"x","score":5}]})"}},
                                           BadPage{"TopLevelArray", {200, "[]"}},
                                           BadPage{"ServerError", {500, Page({Row("x", "1", 1, "gb")})}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScoreManagerTls, APinnedKeyThatMatchesIsAcceptedAndAWrongOneSilentlyRefused) {
    LeaderboardWorld w;
    w.server.Serve("/leaderboards/load-scores.php", Page({Row("ada", "10", 1, "gb")}));
    OnlineSettings::Current().pinnedKey = testkit::TestCertificates::Get().otherPin;
    w.manager->LoadLeaderBoards(0);
    ASSERT_TRUE(w.Settle());
    w.world.Step();
    EXPECT_EQ(w.loaded, 0);
    EXPECT_TRUE(w.server.Requests().empty()); // refused during the handshake

    OnlineSettings::Current().pinnedKey = testkit::TestCertificates::Get().pin;
    w.manager->LoadLeaderBoards(0);
    ASSERT_TRUE(w.Settle());
    w.world.Step();
    EXPECT_EQ(w.loaded, 1);
}

TEST(ScoreManagerTls, TheStandardChecksStayOnWithAPinnedKey) {
    LeaderboardWorld w;
    w.server.Serve("/leaderboards/load-scores.php", Page({}));
    // The right key, but the test root is not trusted: the chain check still refuses.
    OnlineSettings::Current().pinnedKey = testkit::TestCertificates::Get().pin;
    OnlineSettings::Current().caFile = (w.dataDir / "missing.pem").string();
    w.manager->LoadLeaderBoards(0);
    ASSERT_TRUE(w.Settle());
    w.world.Step();
    EXPECT_EQ(w.loaded, 0);
    EXPECT_TRUE(w.server.Requests().empty());
}

TEST(ScoreManagerTimeout, AServerThatStallsIsAbandonedAndTheFramesGoOn) {
    LeaderboardWorld w(HttpTimeouts{500, 400});
    w.server.Serve("/leaderboards/load-scores.php", HttpsFixture::Reply{200, Page({}), true});
    w.manager->LoadLeaderBoards(0);
    // Frames keep coming while the request hangs: none of them waits for it.
    for (int i = 0; i < 30; ++i) w.world.Step();
    EXPECT_EQ(w.client->InFlight(), 1u);
    EXPECT_TRUE(w.StepUntil([&] { return w.server.Requests().size() == 1; }));
    EXPECT_TRUE(w.Settle(5));
    w.world.Step();
    EXPECT_EQ(w.loaded, 0);
    EXPECT_EQ(w.manager->PositionsText(), "");
    w.server.Release();
}

TEST(ScoreManagerLifecycle, ASecondClientRemovesItsObjectAndTheFirstStays) {
    LeaderboardWorld w;
    GameObject* other = CreateGameObject("Another");
    other->AddComponent<ScoreManager>();
    EXPECT_FALSE(other->IsAlive());
    EXPECT_EQ(ScoreManager::Instance.Get(), w.manager);
}

TEST(ScoreManagerLifecycle, ResetScoresErasesEveryPreferenceAndTheLastSubmission) {
    LeaderboardWorld w;
    Preferences::SetInt("HiScore", 40);
    Preferences::SetString("PlayerName", "ada");
    Preferences::SetInt("TutorialWord", 1);
    w.manager->SubmitScore("ada", 40, 3, "id");
    w.manager->ResetScores();
    EXPECT_FALSE(Preferences::HasKey("HiScore"));
    EXPECT_FALSE(Preferences::HasKey("PlayerName"));
    EXPECT_FALSE(Preferences::HasKey("TutorialWord"));
    EXPECT_EQ(w.manager->playerName, "");
    EXPECT_EQ(w.manager->LastScore(), 0);
    ASSERT_TRUE(w.Settle());
    w.world.StepSeconds(1);
    ASSERT_TRUE(w.Settle());
    // With the score forgotten, the rank lookup after the submission is skipped.
    EXPECT_EQ(w.server.Requests().size(), 1u);
}

TEST(ScoreManagerLifecycle, ResetScoresErasesTheGameInProgress) {
    LeaderboardWorld w;
    char pattern[] = "/tmp/zuno-reset-XXXXXX";
    const std::filesystem::path folder = ::mkdtemp(pattern);
    ProfileFiles::Use(folder);
    ASSERT_TRUE(ProfileFiles::Write(PreferenceKeys::SavedGameFile, "{}"));
    w.manager->ResetScores();
    EXPECT_FALSE(ProfileFiles::Exists(PreferenceKeys::SavedGameFile));
    std::filesystem::remove_all(folder);
}

TEST(ScoreManagerOffline, WithoutAClientEveryRequestFailsAtOnceAndQuietly) {
    LeaderboardWorld w;
    HttpClient::Use(nullptr);
    w.manager->LoadLeaderBoards(0);
    w.manager->SubmitScore("ada", 10, 2, "id");
    w.world.StepSeconds(1);
    EXPECT_EQ(w.loaded, 0);
    EXPECT_FALSE(w.manager->SubmissionPending());
    EXPECT_TRUE(w.server.Requests().empty());
}

} // namespace
} // namespace zuno

namespace zuno {
namespace {

using testkit::FaultServer;

std::vector<std::string> SubmissionsSeen(const HttpsFixture& server) {
    std::vector<std::string> targets;
    for (const auto& seen : server.Requests())
        if (seen.target.starts_with("/leaderboards/save-score.php")) targets.push_back(seen.target);
    return targets;
}

using Unsent = std::vector<ScoreManager::Submission>;

// What the server's answer to a submission leaves kept for sending again: nothing once it took the
// game or refused it for good; the game when the server could not take it then.
struct AnswerCase {
    const char* name;
    HttpsFixture::Reply reply;
    bool kept;
};

void PrintTo(const AnswerCase& c, std::ostream* out) { *out << c.name; }

class ScoreManagerUnsentAnswer : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(ScoreManagerUnsentAnswer, KeepsTheGameOnlyWhenTheServerCouldNotTakeIt) {
    LeaderboardWorld w;
    w.server.Serve("/leaderboards/save-score.php", GetParam().reply);
    w.manager->SubmitScore("ada", 40, 3, "id-1");
    ASSERT_TRUE(w.StepUntil([&] { return !w.manager->SubmissionPending(); }));
    const Unsent expected = GetParam().kept ? Unsent{{"ada", 40, 3, "id-1"}} : Unsent{};
    EXPECT_EQ(ScoreManager::Unsent(), expected);
}

INSTANTIATE_TEST_SUITE_P(Answers, ScoreManagerUnsentAnswer,
                         ::testing::Values(AnswerCase{"Stored", {200, "stored\n"}, false},
                                           AnswerCase{"KeptAHigherScore", {200, "kept a higher score\n"}, false},
                                           AnswerCase{"BadCheckNumber", {403, R"({"error":"check"})"}, false},
                                           AnswerCase{"BadName", {400, R"({"error":"name"})"}, false},
                                           AnswerCase{"DatabaseDown", {503, R"({"error":"store"})"}, true},
                                           AnswerCase{"RateLimited", {429, ""}, true},
                                           AnswerCase{"ServerError", {500, "down"}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScoreManagerUnsent, AnAnsweredPageSendsTheKeptGamesAtOnce) {
    LeaderboardWorld w;
    w.server.Serve("/leaderboards/save-score.php", HttpsFixture::Reply{503, "down"});
    w.manager->SubmitScore("ada", 40, 3, "id-1");
    ASSERT_TRUE(w.StepUntil([&] { return !w.manager->SubmissionPending(); }));
    ASSERT_EQ(ScoreManager::Unsent().size(), 1u);

    w.server.Serve("/leaderboards/save-score.php", "stored\n");
    w.server.Serve("/leaderboards/load-scores.php", Page({Row("bo", "10", 1, "gb")}));
    w.manager->LoadLeaderBoards(0);
    // Well before the timed retry would come.
    EXPECT_TRUE(w.StepUntil([&] { return ScoreManager::Unsent().empty(); }, ScoreManager::FirstRetrySeconds / 2));
    const auto sent = SubmissionsSeen(w.server);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], sent[1]);
}

// A daily game the server missed goes again to its own day's board, not to the client's.
TEST(ScoreManagerUnsent, AKeptGameGoesAgainToTheBoardItWasFor) {
    LeaderboardWorld w;
    w.server.Serve("/leaderboards/save-score.php", HttpsFixture::Reply{503, "down"});
    w.manager->SubmitScore("ada", 40, 3, "id-1", "zuno-daily-2026-12-26");
    w.manager->SubmitScore("ada", 20, 2, "id-1");
    ASSERT_TRUE(w.StepUntil([&] { return !w.manager->SubmissionPending(); }));
    EXPECT_EQ(ScoreManager::Unsent(),
              (Unsent{{"ada", 40, 3, "id-1", "zuno-daily-2026-12-26"}, {"ada", 20, 2, "id-1"}}));

    w.server.Serve("/leaderboards/save-score.php", "stored\n");
    w.server.Serve("/leaderboards/load-scores.php", Page({}));
    w.manager->LoadLeaderBoards(0);
    EXPECT_TRUE(w.StepUntil([&] { return ScoreManager::Unsent().empty(); }, ScoreManager::FirstRetrySeconds / 2));
    const auto sent = SubmissionsSeen(w.server);
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_TRUE(sent[2].ends_with(",zuno-daily-2026-12-26")) << sent[2];
    EXPECT_TRUE(sent[3].ends_with(",zuno")) << sent[3];
}

TEST(ScoreManagerUnsent, KeepsAtMostTheLimitDroppingTheLowestScore) {
    LeaderboardWorld w;
    w.server.Serve("/leaderboards/save-score.php", HttpsFixture::Reply{503, "down"});
    for (std::size_t i = 0; i <= ScoreManager::MaxPending; ++i) {
        // The third game scores lowest.
        w.manager->SubmitScore("ada", i == 2 ? 1 : 100 + static_cast<std::int64_t>(i), 3, "id-1");
        ASSERT_TRUE(w.StepUntil([&] { return !w.manager->SubmissionPending(); }));
    }
    const Unsent kept = ScoreManager::Unsent();
    ASSERT_EQ(kept.size(), ScoreManager::MaxPending);
    for (const auto& s : kept) EXPECT_NE(s.scoreSub, 1);
    EXPECT_EQ(kept.back().scoreSub, 100 + static_cast<std::int64_t>(ScoreManager::MaxPending));
}

// A game whose preferences live in a file, as the desktop game's do, with its leaderboard client
// made after they are in place, as at the game's start.
struct RestartedGame : testkit::OnlineWorld {
    FilePreferences preferences;
    ScoreManager* manager = nullptr;

    RestartedGame(const std::filesystem::path& file, const std::string& leaderboard) : preferences(file) {
        Preferences::Use(&preferences);
        if (!leaderboard.empty()) OnlineSettings::Current().leaderboardUrl = leaderboard;
        OnlineSettings::Current().gameName = "zuno";
        manager = CreateGameObject("Leaderboard")->AddComponent<ScoreManager>();
    }
    ~RestartedGame() { Preferences::Use(nullptr); }
};

TEST(ScoreManagerUnsent, GamesSentWhileTheServerIsDownArriveAfterTheGameRestartsWithTheServerBack) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("zuno-unsent-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    const std::filesystem::path file = folder / "preferences.json";
    std::string firstUrl, secondUrl;
    {
        FaultServer down(FaultServer::Fault::Refuse);
        RestartedGame game(file, down.BaseUrl());
        game.manager->SubmitScore("ada", 40, 3, "id-1");
        ASSERT_TRUE(game.StepUntil([&] { return !game.manager->SubmissionPending(); }));
        game.manager->SubmitScore("ada", 55, 4, "id-1");
        ASSERT_TRUE(game.StepUntil([&] { return !game.manager->SubmissionPending(); }));
        EXPECT_EQ(ScoreManager::Unsent(), (Unsent{{"ada", 40, 3, "id-1"}, {"ada", 55, 4, "id-1"}}));
    }
    {
        RestartedGame game(file, "");
        game.server.Serve("/leaderboards/save-score.php", "stored\n");
        ASSERT_EQ(ScoreManager::Unsent().size(), 2u);
        EXPECT_TRUE(game.StepUntil([&] { return ScoreManager::Unsent().empty(); }, 5));
        const auto sent = SubmissionsSeen(game.server);
        const auto expected = [](std::int64_t score, std::int64_t level) {
            return "/leaderboards/save-score.php?str=ada,id-1," + std::to_string(level) + "," + std::to_string(score) +
                   "," +
                   std::to_string(static_cast<std::int32_t>(Secrets::GetVerificationNumber("ada", score, level))) +
                   ",zuno";
        };
        EXPECT_EQ(sent, (std::vector<std::string>{expected(40, 3), expected(55, 4)}));
    }
    {
        // Nothing is sent twice on the next start.
        Engine engine;
        FilePreferences again(file);
        Preferences::Use(&again);
        EXPECT_TRUE(ScoreManager::Unsent().empty());
        Preferences::Use(nullptr);
    }
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace zuno
