#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Autoplay.h"
#include "audio/AudioManager.h"
#include "audio/SoundNames.h"
#include "content/GameAudio.h"
#include "content/scenes/MainScene.h"
#include "platform/physics/Physics2D.h"
#include "play/Board.h"
#include "play/Hand.h"
#include "play/LatticeProbe.h"
#include "play/TileBlock.h"
#include "testkit/TestWorld.h"
#include "testkit/sdl/OffscreenSdl.h"

namespace zuno {
namespace {

std::shared_ptr<const TextAsset> ShippedWords() {
    std::string error;
    auto words = TextAsset::Load(ZUNO_BINARY_DIR "/bin/content/words.txt", &error);
    EXPECT_TRUE(words) << error;
    return words;
}

// Whether the block in the hand could be dropped anywhere, asked of the physics world the way
// a drop asks it: a check of the play driver's board from outside.
bool BlockFitsSomewhere(const Hand& hand) {
    const TileBlock* block = hand.Current();
    if (!block) return false;
    const Vector3 first = hand.gridFirst->Position();
    const auto isFree = [&](Cell c) {
        return ProbeLatticePoint(Board::CellCentre(first, c).xy(), hand.gridMask, hand.blockMask) == PointState::Free;
    };
    const std::vector<Cell> offsets = block->LetterOffsets();
    for (int r = 0; r < Board::Rows; ++r)
        for (int c = 0; c < Board::Columns; ++c)
            if (Board::Fits(isFree, offsets, {c, r})) return true;
    return false;
}

TEST(Autoplay, EveryGameKeepsItsBooksAndEndsOnlyWhenNothingFits) {
    testkit::TestWorld world(3);
    MainSceneOptions options;
    options.wordList = ShippedWords();
    RegisterMainScene(world.engine().scenes(), options);
    AutoplaySession session(world.engine());

    for (int game = 0; game < 3; ++game) {
        std::stringstream trace;
        const GameResult result = session.PlayGame(100 + game, game, &trace);
        ASSERT_TRUE(result.finished);
        EXPECT_GT(result.moves, 5);

        int sum = 0, placements = 0, lastScore = 0;
        std::string line;
        nlohmann::json over;
        while (std::getline(trace, line)) {
            const auto j = nlohmann::json::parse(line);
            EXPECT_EQ(j["game"], game);
            if (j.contains("over")) {
                over = j;
                continue;
            }
            ++placements;
            EXPECT_EQ(j["move"], placements);
            sum += j["points"].get<int>();
            lastScore = j["score"].get<int>();
            EXPECT_EQ(lastScore, sum);
            EXPECT_EQ(j["letters"].size(), j["cells"].size());
        }
        EXPECT_EQ(result.score, sum);
        EXPECT_EQ(result.moves, placements);
        ASSERT_FALSE(over.is_null());
        EXPECT_FALSE(over["block"].empty());

        const Hand* hand = FindPlayDriver(world.scene());
        ASSERT_NE(hand, nullptr);
        EXPECT_TRUE(hand->IsGameOver());
        EXPECT_FALSE(BlockFitsSomewhere(*hand));
    }
}

// The bot judges a placement by the game's own rules: the words and points it expects of each
// move are the words and points the game then scores, over whole seeded games.
TEST(Autoplay, TheBotExpectsExactlyWhatTheGameScores) {
    testkit::TestWorld world(5);
    MainSceneOptions options;
    options.wordList = ShippedWords();
    RegisterMainScene(world.engine().scenes(), options);
    Engine& engine = world.engine();
    for (const std::uint64_t seed : {7u, 19u, 2024u}) {
        engine.random().Seed(seed);
        engine.cosmeticRandom().Seed(Random::CosmeticSeed(seed));
        engine.scenes().LoadNow("Main");
        Hand* hand = FindPlayDriver(engine.scene());
        ASSERT_NE(hand, nullptr);
        AutoplayBot bot(engine);
        bot.Attach(hand);
        int turns = 0, scoring = 0;
        bool over = false;
        hand->onTurnScored = [&](const TurnRecord& turn) {
            ++turns;
            const std::optional<Placement>& plan = bot.LastPlan();
            ASSERT_TRUE(plan) << "seed " << seed << " move " << turns;
            EXPECT_EQ(turn.points, plan->points) << "seed " << seed << " move " << turns;
            EXPECT_EQ(turn.words, plan->words) << "seed " << seed << " move " << turns;
            scoring += turn.points > 0 ? 1 : 0;
        };
        hand->onGameOver = [&] { over = true; };
        for (std::uint64_t frame = 0; !over && frame < 2'000'000; ++frame) {
            bot.BeforeFrame();
            engine.Step();
        }
        EXPECT_TRUE(over) << "seed " << seed;
        EXPECT_EQ(turns, bot.Placements()) << "seed " << seed;
        EXPECT_GT(scoring, 2) << "seed " << seed;
        hand->onTurnScored = nullptr;
        hand->onGameOver = nullptr;
    }
}

TEST(Autoplay, TheSameSeedPlaysTheSameGame) {
    testkit::TestWorld world;
    MainSceneOptions options;
    options.wordList = ShippedWords();
    RegisterMainScene(world.engine().scenes(), options);
    AutoplaySession session(world.engine());
    const std::string first = AutoplaySession::ResultJson(session.PlayGame(42, 0, nullptr));
    Random looksAfterFirst = world.engine().cosmeticRandom();
    const std::string second = AutoplaySession::ResultJson(session.PlayGame(42, 1, nullptr));
    EXPECT_EQ(first, second);
    // The looks replay too: both streams are seeded from the game's seed.
    EXPECT_EQ(looksAfterFirst.Range(0, 1 << 30), world.engine().cosmeticRandom().Range(0, 1 << 30));
    EXPECT_NE(first, AutoplaySession::ResultJson(session.PlayGame(43, 2, nullptr)));
}

// A persistent audio manager with a short clip per sound index, heard by the world's recording
// device: every sound a game plays then draws its pitch shift.
void AddAudio() {
    auto* audio = CreateGameObject("AudioManager")->AddComponent<AudioManager>();
    for (std::string_view name : SoundNames)
        audio->effects.push_back(std::make_shared<AudioClip>(std::string(name), std::vector<float>(2205, 0.1f)));
    audio->SetTemplate(EmitterTemplate());
}

struct Played {
    std::string result; // the game's result line
    std::string trace;  // every placement: letters, cells, words, points, score
};

// One seeded game, or its first `frameLimit` frames, in a world that `setUp` has dressed.
template <class SetUp>
Played PlaySeeded(std::uint64_t seed, MainSceneOptions options, SetUp setUp, std::uint64_t frameLimit = 5'000'000) {
    testkit::TestWorld world(seed, {480, 270});
    options.wordList = ShippedWords();
    RegisterMainScene(world.engine().scenes(), options);
    setUp(world);
    AutoplaySession session(world.engine());
    std::stringstream trace;
    const GameResult result = session.PlayGame(seed, 0, &trace, frameLimit);
    return {AutoplaySession::ResultJson(result), trace.str()};
}

void Headless(testkit::TestWorld&) {}

std::size_t Lines(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(Autoplay, SoundAndDrawingChangeNoLetterOfASeededGame) {
    // Long enough for a dozen placements with their words, sounds and particles.
    constexpr std::uint64_t Frames = 2400;
    const Played quiet = PlaySeeded(11, {}, Headless, Frames);
    std::size_t sounds = 0;
    const Played heard = PlaySeeded(
        11, {},
        [&](testkit::TestWorld& world) {
            AddAudio();
            world.engine().AddFrameHook([&world, &sounds] {
                sounds += world.audio.CallsOf(RecordingAudioDevice::CallKind::PlayOneShot).size();
                world.audio.ClearCalls();
            });
        },
        Frames);
    EXPECT_GT(sounds, 50u); // the game was heard: every one of these drew a pitch

    const auto backend = testkit::OpenOffscreenSdl(480, 270);
    ASSERT_TRUE(backend->Ok()) << backend->Error();
    const Played drawn = PlaySeeded(
        11, {},
        [&](testkit::TestWorld& world) {
            AddAudio();
            world.engine().SetBackend(backend.get());
        },
        Frames);

    EXPECT_GT(Lines(quiet.trace), 8u);
    EXPECT_EQ(heard.trace, quiet.trace);
    EXPECT_EQ(drawn.trace, quiet.trace);
    EXPECT_EQ(heard.result, quiet.result);
    EXPECT_EQ(drawn.result, quiet.result);
}

TEST(Autoplay, DecorationsChangeNoLetterOfASeededGame) {
    for (std::uint64_t seed : {7u, 8u}) {
        SCOPED_TRACE(seed);
        MainSceneOptions bare, one, more;
        bare.decorations = 0;
        one.decorations = MainSceneOptions::DefaultDecorations - 1;
        more.decorations = MainSceneOptions::DefaultDecorations + 1;
        const Played usual = PlaySeeded(seed, {}, Headless);
        EXPECT_NE(usual.result.find("\"moves\""), std::string::npos);
        EXPECT_EQ(usual.result.find("unfinished"), std::string::npos);
        for (const MainSceneOptions& options : {bare, one, more}) {
            SCOPED_TRACE(options.decorations);
            const Played other = PlaySeeded(seed, options, Headless);
            EXPECT_EQ(other.result, usual.result);
            EXPECT_EQ(other.trace, usual.trace);
        }
    }
}

// A fresh profile: the bot reads and closes every tutorial message the way a player does, each
// step is traced once when it is accepted, and the same seed still plays the same game.
TEST(Autoplay, ReadsThroughTheTutorialsOfAFreshProfile) {
    std::string traces[2], results[2];
    for (int run = 0; run < 2; ++run) {
        testkit::TestWorld world;
        MainSceneOptions options;
        options.wordList = ShippedWords();
        options.mascot = true;
        RegisterMainScene(world.engine().scenes(), options);
        AutoplaySession session(world.engine());
        std::stringstream trace;
        const GameResult result = session.PlayGame(7, 0, &trace);
        ASSERT_TRUE(result.finished);
        results[run] = AutoplaySession::ResultJson(result);
        std::vector<std::string> steps;
        std::string line;
        while (std::getline(trace, line)) {
            const auto j = nlohmann::json::parse(line);
            if (!j.contains("tutorial")) continue;
            steps.push_back(j["tutorial"].get<std::string>());
            if (steps.size() == 1) {
                EXPECT_EQ(j["after_move"], 0);
            }
            EXPECT_GE(j["after_move"].get<int>(), 0);
            EXPECT_TRUE(world.preferences.HasKey("Tutorial" + steps.back()));
            traces[run] += line + "\n";
        }
        ASSERT_GE(steps.size(), 3u);
        EXPECT_EQ(steps.front(), "Intro");
        EXPECT_EQ(std::set<std::string>(steps.begin(), steps.end()).size(), steps.size()) << "each step once";
    }
    EXPECT_EQ(traces[0], traces[1]);
    EXPECT_EQ(results[0], results[1]);
}

} // namespace
} // namespace zuno
