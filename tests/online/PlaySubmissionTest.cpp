#include <gtest/gtest.h>

#include <string>

#include "OnlineWorld.h"
#include "app/Autoplay.h"
#include "content/scenes/MainScene.h"
#include "online/ScoreManager.h"
#include "online/Secrets.h"
#include "platform/store/DeviceId.h"
#include "platform/store/Preferences.h"

namespace zuno {
namespace {

using testkit::OnlineWorld;

// A bot game in the real play scene: by the time the game is over for the bot, the server has
// had its submission and its rank lookup.
TEST(PlaySubmission, ABotGameIsSubmittedAndItsRankReadBeforeItEnds) {
    OnlineWorld w;
    w.server.Serve("/leaderboards/get-rank.php", "4");
    Preferences::SetString("PlayerName", "Bot & Co");
    std::string error;
    MainSceneOptions options;
    options.wordList = TextAsset::Load(ZUNO_BINARY_DIR "/bin/content/words.txt", &error);
    ASSERT_TRUE(options.wordList) << error;
    RegisterMainScene(w.world.engine().scenes(), options);
    AutoplaySession session(w.world.engine());
    const GameResult result = session.PlayGame(7, 0, nullptr);
    ASSERT_TRUE(result.finished);

    const auto seen = w.server.Requests();
    std::string submission, rank;
    for (const auto& s : seen) {
        if (s.target.rfind("/leaderboards/save-score.php?str=", 0) == 0) submission = s.target;
        if (s.target.rfind("/leaderboards/get-rank.php?", 0) == 0) rank = s.target;
    }
    const std::string check = std::to_string(Secrets::GetVerificationNumber("Bot & Co", result.score, result.moves));
    EXPECT_EQ(submission, "/leaderboards/save-score.php?str=Bot%20%26%20Co," + Preferences::GetString("Identifier") +
                              "," + std::to_string(result.moves) + "," + std::to_string(result.score) + "," + check +
                              ",zuno");
    if (result.score >= 1) {
        EXPECT_EQ(rank, "/leaderboards/get-rank.php?score=" + std::to_string(result.score) +
                            "&name=Bot%20%26%20Co&pid=" + DeviceId::Get() + "&game=zuno");
        EXPECT_EQ(ScoreManager::Instance->LocalRank(), 4);
    }
    EXPECT_GE(result.score, 1);
}

} // namespace
} // namespace zuno
