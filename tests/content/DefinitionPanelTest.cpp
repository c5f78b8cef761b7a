#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "online/WordDefiner.h"
#include "platform/backends/headless/RecordingBlitter.h"
#include "platform/backends/headless/ScriptedHttpClient.h"
#include "testkit/PlayFixture.h"

namespace zuno {
namespace {

using testkit::PlayFixture;

constexpr const char* DefinitionUrl = "https://dictionary.test/api/v2/entries/en_US/cat";
constexpr const char* Shown = "cat, noun, A small furry animal.";

// The play scene with its definition panel asking a scripted dictionary, drawn into a recorder.
struct DefinitionScene {
    PlayFixture play{"cat\ndog\n"};
    ScriptedHttpClient http;
    RecordingBlitter recorder;

    explicit DefinitionScene(int answerPolls) {
        HttpClient::Use(&http);
        HttpClient::PollEachFrame(play.world.engine());
        play.world.backend.blitter = &recorder;
        play.hand->definer->baseUrl = "https://dictionary.test";
        http.ScriptBody(DefinitionUrl,
                        R"([{"word":"cat","meanings":[{"partOfSpeech":"noun",)"
                        R"("definitions":[{"definition":"A small furry animal."}]}]}])",
                        answerPolls);
    }
    ~DefinitionScene() { HttpClient::Use(nullptr); }

    bool Drawn(const std::string& text) const {
        const std::vector<std::string> names = recorder.Names();
        return std::find(names.begin(), names.end(), text) != names.end();
    }
};

// The definition of a word is read from the moment its answer arrives until the next block is
// dropped, whether the dictionary answers in the frame it is asked or seconds later.
class DefinitionStays : public ::testing::TestWithParam<int> {};

TEST_P(DefinitionStays, FromItsAnswerUntilTheNextDrop) {
    DefinitionScene s(GetParam());
    TileBlock* block = s.play.NextBlock("cat");
    ASSERT_NE(block, nullptr);
    s.play.DragTo(block, 2, 3);
    ASSERT_NE(s.play.WaitForTurn(), nullptr);

    // Wait for the answer to be drawn.
    int frames = 0;
    while (!s.Drawn(Shown) && frames < 60 * 10) {
        s.play.world.Step();
        ++frames;
    }
    ASSERT_TRUE(s.Drawn(Shown)) << "the definition never showed";
    // It stays, frame after frame, while the player looks at the next block.
    for (int i = 0; i < 60 * 4; ++i) {
        s.play.world.Step();
        ASSERT_TRUE(s.Drawn(Shown)) << "the definition vanished " << i << " frames after it showed";
    }
    // The next drop puts it away.
    TileBlock* next = s.play.NextBlock("dog", block);
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(s.Drawn(Shown));
    s.play.DragTo(next, 2, 5);
    s.play.world.StepSeconds(0.5f);
    EXPECT_FALSE(s.Drawn(Shown));
}

// Answers in the frame after the request, and five seconds later.
INSTANTIATE_TEST_SUITE_P(AnswerDelays, DefinitionStays, ::testing::Values(0, 1, 300));

} // namespace
} // namespace zuno
