// The game's own client (ScoreManager and WordDefiner over libcurl, through the frame loop)
// against the game's own server, started in this process as the game starts it: loopback HTTPS
// with the self-signed certificate as the only trusted root and its key pinned.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ClientWorld.h"
#include "HttpsFixture.h"
#include "app/EmbeddedLeaderboard.h"
#include "online/AnalyticsSdk.h"
#include "online/CustomCertificateHandler.h"
#include "online/OnlineSettings.h"
#include "online/ScoreManager.h"
#include "online/WordDefiner.h"
#include "presentation/Appearer.h"
#include "presentation/ScoreString.h"
#include "testkit/LanguageSetting.h"

namespace zuno {
namespace {

// The world with the game's own server beside it. The country of the rows comes from the language
// settings the server starts under.
struct EmbeddedWorld : testkit::ClientWorld {
    // How long a wait on the real server may take, in seconds of real time.
    static constexpr double Patience = 10;

    testkit::LanguageSetting language{"en_US.UTF-8"};
    std::unique_ptr<EmbeddedLeaderboard> board;
    ScoreManager* manager = nullptr;
    WordDefiner* definer = nullptr;
    int loaded = 0;

    EmbeddedWorld() {
        std::string error;
        board = EmbeddedLeaderboard::Start(EmbeddedLeaderboard::DefaultFolder(), CheckConstants{}, error);
        EXPECT_TRUE(board) << error;
        if (board) board->Apply(OnlineSettings::Current());

        GameObject* menu = CreateGameObject("Leaderboard");
        manager = menu->AddComponent<ScoreManager>();
        manager->onLoaded.push_back([this] { ++loaded; });

        GameObject* panel = CreateGameObject("Definition");
        auto* appearer = panel->AddComponent<Appearer>();
        GameObject* visuals = CreateGameObject("Visuals", &panel->transform());
        appearer->visuals = Ref(visuals);
        definer = panel->AddComponent<WordDefiner>();
        definer->field = Ref(visuals->AddComponent<TextRenderer>());
        definer->appearer = Ref(appearer);
        definer->field->text = "before";
        world.Step();
    }
    ~EmbeddedWorld() {
        // The client's kept-alive connections close first, so the server stops at once.
        Disconnect();
        board.reset();
    }

    bool Submit(const std::string& name, std::int64_t score, std::int64_t moves, const std::string& id) {
        manager->SubmitScore(name, score, moves, id);
        return StepUntil([this] { return !manager->SubmissionPending(); }, Patience);
    }
    bool LoadFirstPage() {
        const int before = loaded;
        manager->LoadLeaderBoards(0);
        return StepUntil([&] { return loaded > before; }, Patience);
    }
    bool Settle() { return ClientWorld::Settle(Patience); }

    // Two usage events through a reporter of its own with the game's certificate rule for the
    // collector; the bytes of the events file the collector acknowledged.
    std::size_t DeliverEvents(const std::string& pin) {
        AnalyticsSdk reporter;
        reporter.Configure(dataDir / "analytics", board->AnalyticsUrl(), {pin, board->CertificateFile()});
        reporter.SetAnalyticsCollectionEnabled(true);
        reporter.LogEvent(AnalyticsSdk::EventAppOpen);
        reporter.LogEvent("game_over");
        reporter.Poll();
        EXPECT_TRUE(Settle());
        reporter.Poll();
        return reporter.DeliveredBytes();
    }
    std::size_t EventsFileSize() const { return std::filesystem::file_size(dataDir / "analytics" / "events.jsonl"); }
};

TEST(EmbeddedLeaderboard, TheGamesClientSubmitsLoadsRanksAndDefinesOverPinnedHttps) {
    EmbeddedWorld w;
    ASSERT_TRUE(w.board);
    EXPECT_EQ(CustomCertificateHandler::CA_FILE(), (w.dataDir / "server" / "embedded-server.pem").string());
    EXPECT_TRUE(CustomCertificateHandler::PUB_KEY().starts_with("sha256//"));

    ASSERT_TRUE(w.Submit("Bob", 3000, 20, "pid-bob"));
    EXPECT_EQ(w.manager->LocalRank(), 1);
    ASSERT_TRUE(w.Submit("Ada & Co", 1200, 14, "pid-ada"));
    EXPECT_EQ(w.manager->LocalRank(), 2);

    ASSERT_TRUE(w.LoadFirstPage());
    ASSERT_EQ(w.manager->Page().scores.size(), 2u);
    const LeaderBoardScore& first = w.manager->Page().scores[0];
    EXPECT_EQ(first.name, "Bob");
    EXPECT_EQ(first.score, "3000");
    EXPECT_EQ(first.level, "20");
    EXPECT_EQ(first.position, 1);
    EXPECT_EQ(first.locale, "us");
    const LeaderBoardScore& second = w.manager->Page().scores[1];
    EXPECT_EQ(second.name, "Ada & Co");
    EXPECT_EQ(second.score, "1200");
    EXPECT_EQ(second.position, 2);
    EXPECT_EQ(second.locale, "us");
    EXPECT_EQ(w.manager->PositionsText(), "1. Bob\n2. Ada & Co\n");
    EXPECT_EQ(w.manager->ScoresText(), ScoreString(3000) + "\n" + ScoreString(1200) + "\n");
    EXPECT_TRUE(w.manager->EndReached());

    // An inflected form answers with its headword's entry.
    w.definer->DefineWord("dogs");
    ASSERT_TRUE(w.Settle());
    w.world.Step();
    const std::string& shown = w.definer->field->text;
    EXPECT_TRUE(shown.starts_with("dog, ")) << shown;
    EXPECT_TRUE(shown.find(", noun, ") != std::string::npos || shown.find(", verb, ") != std::string::npos) << shown;
    EXPECT_GT(shown.size(), std::string("dog, noun, ").size()) << shown;

    const std::size_t delivered = w.DeliverEvents(w.board->PublicKeyPin());
    EXPECT_GT(delivered, 0u);
    EXPECT_EQ(delivered, w.EventsFileSize());
}

TEST(EmbeddedLeaderboard, AnotherPinnedKeyIsRefusedSilentlyAndNothingIsStored) {
    EmbeddedWorld w;
    ASSERT_TRUE(w.board);
    const std::string rightPin = CustomCertificateHandler::PUB_KEY();
    OnlineSettings::Current().pinnedKey = testkit::TestCertificates::Get().otherPin;

    ASSERT_TRUE(w.Submit("Eve", 5000, 30, "pid-eve"));
    EXPECT_EQ(w.manager->LocalRank(), -1);
    w.manager->LoadLeaderBoards(0);
    w.definer->DefineWord("dogs");
    ASSERT_TRUE(w.Settle());
    w.world.Step(10);
    EXPECT_EQ(w.loaded, 0);
    EXPECT_TRUE(w.manager->Page().scores.empty());
    EXPECT_EQ(w.definer->field->text, "before");
    EXPECT_EQ(w.DeliverEvents(CustomCertificateHandler::PUB_KEY()), 0u);
    EXPECT_GT(w.EventsFileSize(), 0u) << "the refused events stay in the file";

    // With the right key the server answers, and it never stored the refused submission.
    OnlineSettings::Current().pinnedKey = rightPin;
    ASSERT_TRUE(w.LoadFirstPage());
    EXPECT_TRUE(w.manager->Page().scores.empty());
    EXPECT_TRUE(w.manager->EndReached());
}

} // namespace
} // namespace zuno
