#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "online/AnalyticsManager.h"
#include "play/GameAnalytics.h"
#include "testkit/PlayFixture.h"

namespace zuno::testkit {
namespace {

TEST(GameAnalytics, RatesTheGameByItsLength) {
    const std::pair<float, const char*> cases[] = {{0, "Hard"},     {119, "Hard"}, {120, "Medium"},
                                                   {299, "Medium"}, {300, "Easy"}, {5000, "Easy"}};
    for (const auto& [seconds, rating] : cases) EXPECT_STREQ(GameAnalytics::GameRating(seconds), rating) << seconds;
}

// A finished game is reported once, rated by the time since the player last pressed Start; the
// full board ends this one about a second and a half after the scene's first frame.
TEST(GameAnalytics, ReportsAFinishedGameByTheTimeSinceStart) {
    const std::pair<float, const char*> cases[] = {{0, "Hard"}, {-200, "Medium"}, {-400, "Easy"}};
    for (const auto& [startedAt, rating] : cases) {
        PlayFixture play("cat\n", {OneTile()});
        auto* reporter = CreateGameObject("Analytics")->AddComponent<AnalyticsManager>();
        reporter->startSession = startedAt;
        play.FillBoardExcept({});
        play.world.StepSeconds(4);
        ASSERT_EQ(play.gameOvers, 1);
        EXPECT_EQ(reporter->events, (std::vector<std::string>{rating})) << startedAt;
    }
}

} // namespace
} // namespace zuno::testkit
