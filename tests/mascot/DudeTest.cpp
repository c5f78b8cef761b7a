/*
 * Tests the mascot from outside: which tutorial step it accepts, when its messages come up and
 * close, how it holds back the hand's next block, and how it moves, sounds and picks its places.
 * Steps run through a real play scene in TutorialPlay, or on the mascot alone in MascotWorld where
 * no hand is needed. The seen steps live in the preferences, so a test must write them before it
 * asks for a step. Time moves only by stepping the world at sixty frames a second, and the checks
 * read game time, animator flags, positions and recorded sounds between steps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "mascot/DudeDemoer.h"
#include "mascot/MascotFixture.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/store/Preferences.h"
#include "testkit/PlayFixture.h"

namespace zuno::testkit {
namespace {

// The preferences key that marks a step as seen. Inside this namespace the name hides the keyboard
// enum, which is why the tests below write zuno::Key for a key press.
std::string Key(Tutorial tut) { return Dude::GetTutorialName(tut); }

// The play scene with a real mascot whose play driver is the scene's hand. Steps listed as
// seen are in the preferences before the first frame, as after an earlier run.
struct TutorialPlay {
    PlayFixture play;
    MascotParts parts;

    // The order matters: the scene comes first because its world holds the preferences and its
    // hand goes into the options, then the seen steps are written, and the mascot is built last.
    // No frame runs in here, so the first step of a test is also the mascot's first.
    explicit TutorialPlay(const std::string& words, const std::vector<Tutorial>& seen = {})
        : play(words, {BarOfThree()}) {
        for (const Tutorial tut : seen) play.world.preferences.SetInt(Key(tut), 1);
        AddTestAudio();
        MascotOptions options;
        options.hand = play.hand;
        parts = BuildMascot(options);
    }
    TestWorld& world() { return play.world; }
    SpeechBubble& bubble() { return *parts.bubble; }
    Dude& dude() { return *parts.dude; }

    // Press and release each get a frame of their own, so one click takes two frames, about 0.033
    // s of game time.
    void Click() {
        world().Press();
        world().Step();
        world().Release();
        world().Step();
    }
    // Takes absolute game time, not a duration. It stops on the first frame at or past that time,
    // so it can overshoot by up to a frame, and does nothing if the time has already passed.
    void StepUntil(float gameTime) {
        while (Time::GameTime() < gameTime) world().Step();
    }
    // Waits for the message of `tut` to come up (at most `seconds`), then closes it the way a
    // player does: one click finishes the typing, the next goes on.
    bool ReadAndClose(Tutorial tut, float seconds = 4) {
        // Counts frames, not time: the default 4 seconds give at most 240 steps, fewer once the
        // message is up.
        for (int i = 0; i < static_cast<int>(seconds * 60) && !dude().Showing(); ++i) world().Step();
        // Fails when nothing came up or when another step's message did, and leaves that message
        // open.
        if (!dude().Showing() || bubble().Message() != Dude::FirstMessage(tut)) return false;
        // Two messages take four clicks, two for each. The limit of six leaves room to spare and
        // keeps a message that will not close from hanging the test.
        for (int clicks = 0; clicks < 6 && dude().Showing(); ++clicks) Click();
        return !dude().Showing();
    }
};

// The hand waits on the mascot, not on a promise from it: a mascot that goes away with its
// message up does not leave the game without a block.
TEST(IntroFlow, AMascotThatGoesAwayWithItsMessageUpLetsTheHandDeal) {
    // The mascot stands in for a new player's first run: no step is seen, so the introduction
    // comes up and holds the hand back.
    TutorialPlay t("cat\n");
    t.StepUntil(1.8f);
    ASSERT_TRUE(t.dude().Showing());
    EXPECT_FALSE(t.play.hand->Current());
    // Takes away the whole game object, not just the component. One frame later the hand must have
    // dealt, without a closing click ever coming.
    Destroy(&t.dude().gameObject());
    t.world().Step();
    EXPECT_TRUE(t.play.hand->Current());
}

// The two ways a player can press: each test of the suite below runs once with a click and once
// with the space bar.
enum class PressKind {
    Pointer,
    Key
};

// The parameterized tests run under the prefix Presses, so they can share the suite name with the
// plain IntroFlow tests, which need no parameter.
class IntroFlow : public ::testing::TestWithParam<PressKind> {};

TEST_P(IntroFlow, ComesAtOnePointSevenSecondsAndTheFirstBlockWaitsForItsClosing) {
    TutorialPlay t("cat\n");
    // Both kinds of press take two frames, one down and one up, so the timing below is the same
    // for either.
    const auto press = [&] {
        if (GetParam() == PressKind::Pointer) {
            t.Click();
        } else {
            t.world().KeyDown(zuno::Key::Space);
            t.world().Step();
            t.world().KeyUp(zuno::Key::Space);
            t.world().Step();
        }
    };
    // A single frame is enough for the step to be accepted and marked as seen, although its
    // balloon stays away until about 1.7 s.
    t.world().Step();
    EXPECT_TRUE(t.dude().HasSomething());
    EXPECT_EQ(Preferences::GetInt(Key(Tutorial::Intro)), 1);
    // Presses before the message is up are ignored: neither skips nor closes anything.
    t.StepUntil(1.0f);
    // Three presses take six frames, 0.1 s, so they end near 1.1 s, well before the balloon is
    // due. If they counted, the first message would not be there untouched at 1.75 s.
    press();
    press();
    press();
    // The checks at 1.69 s and 1.75 s close in on the 1.7 s of the test's name with a few frames
    // to spare.
    t.StepUntil(1.69f);
    EXPECT_FALSE(t.bubble().Shown());
    t.StepUntil(1.75f);
    ASSERT_TRUE(t.bubble().Shown());
    EXPECT_EQ(t.bubble().Message(), Dude::FirstMessage(Tutorial::Intro));
    EXPECT_TRUE(t.dude().anim->GetBool(Dude::ShowParameter));
    EXPECT_FALSE(t.play.hand->Current());

    // While letters are still coming a press only completes them: done turns true and the message
    // stays the same. The next press moves on, and done is false again because the second message
    // starts typing.
    press(); // finishes the typing
    EXPECT_TRUE(t.bubble().done);
    EXPECT_EQ(t.bubble().Message(), Dude::FirstMessage(Tutorial::Intro));
    press(); // the second message
    EXPECT_EQ(t.bubble().Message(), Dude::SecondMessage(Tutorial::Intro));
    EXPECT_FALSE(t.bubble().done);
    // Again two presses: the first finishes the typing of the second message, the second closes
    // it.
    press();
    press(); // closes the tutorial
    EXPECT_FALSE(t.dude().Showing());
    EXPECT_FALSE(t.bubble().Shown());
    EXPECT_FALSE(t.dude().HasSomething());
    EXPECT_FALSE(t.dude().anim->GetBool(Dude::ShowParameter));
    // No extra step runs between the closing press and this check, so the block has to be dealt
    // within that press's two frames.
    EXPECT_TRUE(t.play.hand->Current());
}

INSTANTIATE_TEST_SUITE_P(Presses, IntroFlow, ::testing::Values(PressKind::Pointer, PressKind::Key),
                         [](const auto& info) { return info.param == PressKind::Pointer ? "Pointer" : "Key"; });

// With the introduction already seen the mascot has nothing to say, so the hand waits just its own
// delay: no block at 0.95 s, one at 1.05 s. Stepping on to 3 s goes past the 1.7 s at which a
// balloon would have come.
TEST(IntroFlow, ASecondRunRefusesTheIntroAndTheHandDealsAfterOneSecond) {
    TutorialPlay t("cat\n", {Tutorial::Intro});
    t.StepUntil(0.95f);
    EXPECT_FALSE(t.play.hand->Current());
    t.StepUntil(1.05f);
    EXPECT_TRUE(t.play.hand->Current());
    EXPECT_FALSE(t.dude().HasSomething());
    t.StepUntil(3);
    EXPECT_FALSE(t.bubble().Shown());
}

TEST(TurnTutorials, AFirstWordlessTurnShowsThreeAndTheNextShowsMultiplier) {
    TutorialPlay t("cat\n", {Tutorial::Intro});
    // The word list holds just "cat", so letters like these make the turn a wordless one.
    TileBlock* first = t.play.NextBlock("qqq");
    t.play.DragTo(first, 0, 0);
    ASSERT_NE(t.play.WaitForTurn(), nullptr);
    ASSERT_TRUE(t.ReadAndClose(Tutorial::Three));
    // One turn brings one step. Multiplier becomes possible once Three is seen, but must wait for
    // the next wordless turn instead of following in this one.
    EXPECT_FALSE(t.world().preferences.HasKey(Key(Tutorial::Multiplier)));

    TileBlock* second = t.play.NextBlock("qqq", first);
    ASSERT_NE(second, nullptr);
    t.play.DragTo(second, 0, 2);
    ASSERT_NE(t.play.WaitForTurn(), nullptr);
    // While the message is up the hand deals nothing.
    t.world().StepSeconds(2);
    // Two seconds is twice the delay after which the hand deals at the start of a second run, yet
    // the placed block is still the current one. A new block comes only after the message has been
    // closed.
    EXPECT_EQ(t.play.hand->Current(), second);
    ASSERT_TRUE(t.ReadAndClose(Tutorial::Multiplier));
    EXPECT_NE(t.play.NextBlock("", second), nullptr);
}

TEST(TurnTutorials, AFirstWordWorthMoreThanTwoHundredShowsWordAndBigRoundWaits) {
    TutorialPlay t("crate\n", {Tutorial::Intro});
    // The two letters lie at 0 and 1 of row 3, so the block "ate" dropped at 2 of that row
    // completes "crate".
    t.play.PlaceWord(0, 3, "cr");
    TileBlock* block = t.play.NextBlock("ate");
    // Set before the drag, so the turn is scored with it: the result of 225 lies above the two
    // hundred of the test's name, which makes the turn big enough for BigRound as well as Word.
    t.play.score->Restore(0, 9, 0);
    t.play.DragTo(block, 2, 3);
    const TurnRecord* turn = t.play.WaitForTurn();
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(turn->points, 225);
    ASSERT_TRUE(t.ReadAndClose(Tutorial::Word, 5));
    // The losing steps are not marked as seen, so they remain free to come after a later turn.
    EXPECT_FALSE(t.world().preferences.HasKey(Key(Tutorial::BigRound)));
    EXPECT_FALSE(t.world().preferences.HasKey(Key(Tutorial::MultiReset)));
}

TEST(TurnTutorials, MultiResetIsNotShownAfterWordsUntilMultiplierWasSeen) {
    // Marks the other steps that a word could bring, so that MultiReset is the one left to watch.
    // Three and Multiplier stay unseen, and the turns here form words, so neither gets its chance.
    TutorialPlay t("cat\n", {Tutorial::Intro, Tutorial::Word, Tutorial::BigRound, Tutorial::HiScore});
    TileBlock* previous = nullptr;
    for (int turn = 0; turn < 3; ++turn) {
        TileBlock* block = t.play.NextBlock("cat", previous);
        ASSERT_NE(block, nullptr) << "turn " << turn;
        // Drops the three blocks at 0, 2 and 4, so no turn lands on the place of the one before.
        t.play.DragTo(block, 0, 2 * turn);
        ASSERT_NE(t.play.WaitForTurn(), nullptr);
        EXPECT_FALSE(t.dude().HasSomething());
        previous = block;
    }
    EXPECT_FALSE(t.world().preferences.HasKey(Key(Tutorial::MultiReset)));
}

// One row of the table below: the steps already seen, the step asked for, and whether it is
// accepted. The name becomes part of the test's name, so it must be unique and made of letters and
// digits.
struct RuleCase {
    const char* name;
    std::vector<Tutorial> seen;
    Tutorial asked;
    bool accepted;
};

class TutorialRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(TutorialRules, AcceptOrRefuseAStep) {
    const RuleCase& c = GetParam();
    MascotWorld m;
    for (const Tutorial tut : c.seen) m.world.preferences.SetInt(Key(tut), 1);
    // Asked directly, without a turn, so the row tests the mascot's own rules and not what the
    // game would have triggered.
    m.dude().ShowTutorial(c.asked);
    EXPECT_EQ(m.dude().HasSomething(), c.accepted);
    const bool seenBefore = std::find(c.seen.begin(), c.seen.end(), c.asked) != c.seen.end();
    // A refusal leaves no trace: the key exists afterwards only if the step was accepted or had
    // been seen before. In MultiplierNeedsWordOrThree neither holds, so no key may appear and the
    // step can still come later.
    EXPECT_EQ(m.world.preferences.HasKey(Key(c.asked)), c.accepted || seenBefore);
    if (c.accepted) {
        EXPECT_EQ(m.world.preferences.GetInt(Key(c.asked)), 1);
    }
}

// The rows spell out two prerequisites: Multiplier needs Word or Three, either will do, and
// MultiReset needs Multiplier itself, so Word and Three together are not enough. A step already
// seen is refused even when nothing else stands in its way.
INSTANTIATE_TEST_SUITE_P(
    Table, TutorialRules,
    ::testing::Values(RuleCase{"IntroFresh", {}, Tutorial::Intro, true},
                      RuleCase{"IntroSeen", {Tutorial::Intro}, Tutorial::Intro, false},
                      RuleCase{"WordFresh", {}, Tutorial::Word, true},
                      RuleCase{"ThreeFresh", {}, Tutorial::Three, true},
                      RuleCase{"MultiplierNeedsWordOrThree", {Tutorial::Intro}, Tutorial::Multiplier, false},
                      RuleCase{"MultiplierAfterWord", {Tutorial::Word}, Tutorial::Multiplier, true},
                      RuleCase{"MultiplierAfterThree", {Tutorial::Three}, Tutorial::Multiplier, true},
                      RuleCase{
                          "MultiResetNeedsMultiplier", {Tutorial::Word, Tutorial::Three}, Tutorial::MultiReset, false},
                      RuleCase{"MultiResetAfterMultiplier", {Tutorial::Multiplier}, Tutorial::MultiReset, true},
                      RuleCase{"HiScoreFresh", {}, Tutorial::HiScore, true},
                      RuleCase{"BigRoundSeen", {Tutorial::BigRound}, Tutorial::BigRound, false}),
    [](const auto& info) { return std::string(info.param.name); });

// These strings are what a player's preferences hold. A renamed step would not find its old key,
// so it would count as unseen and be shown again.
TEST(TutorialRules, TheKeysAreTutorialAndTheStepName) {
    const std::pair<Tutorial, const char*> names[] = {
        {Tutorial::Intro, "TutorialIntro"},           {Tutorial::Word, "TutorialWord"},
        {Tutorial::Multiplier, "TutorialMultiplier"}, {Tutorial::Three, "TutorialThree"},
        {Tutorial::MultiReset, "TutorialMultiReset"}, {Tutorial::HiScore, "TutorialHiScore"},
        {Tutorial::BigRound, "TutorialBigRound"},
    };
    for (const auto& [tut, name] : names) EXPECT_EQ(Dude::GetTutorialName(tut), name);
}

TEST(TutorialRules, TheObserverHearsOfEachAcceptedStepOnce) {
    MascotWorld m;
    std::vector<Tutorial> heard;
    m.dude().onTutorialAccepted = [&](Tutorial tut) { heard.push_back(tut); };
    // Three requests, one accepted: Multiplier is refused because neither Word nor Three was seen,
    // Three goes through, and BigRound is refused because Three is still waiting to be shown. The
    // observer hears nothing of the refusals.
    m.dude().ShowTutorial(Tutorial::Multiplier);
    m.dude().ShowTutorial(Tutorial::Three);
    m.dude().ShowTutorial(Tutorial::BigRound);
    EXPECT_EQ(heard, std::vector<Tutorial>{Tutorial::Three});
    EXPECT_STREQ(Dude::StepName(Tutorial::MultiReset), "MultiReset");
}

// The presence of the key decides, not its value. Word stored as 0 is refused as already seen, and
// it also counts as the earlier step that Multiplier needs.
TEST(TutorialRules, AKeyOfAnyValueCountsAsSeen) {
    MascotWorld m;
    m.world.preferences.SetInt(Key(Tutorial::Word), 0);
    m.dude().ShowTutorial(Tutorial::Word);
    EXPECT_FALSE(m.dude().HasSomething());
    m.dude().ShowTutorial(Tutorial::Multiplier);
    EXPECT_TRUE(m.dude().HasSomething());
}

// Both requests come without a frame between them, so the first one must take the place and write
// its key right inside the call. BigRound is refused without a key and is not queued.
TEST(TutorialRules, OneStepAtATimeAndSeenFromTheMomentItIsAccepted) {
    MascotWorld m;
    m.dude().ShowTutorial(Tutorial::Word);
    m.dude().ShowTutorial(Tutorial::BigRound);
    EXPECT_TRUE(m.world.preferences.HasKey(Key(Tutorial::Word)));
    EXPECT_FALSE(m.world.preferences.HasKey(Key(Tutorial::BigRound)));
    // Nothing is shown yet, and the step still counts as seen.
    EXPECT_FALSE(m.bubble().Shown());
    EXPECT_EQ(m.world.preferences.GetInt(Key(Tutorial::Word)), 1);
}

// Compares the exact strings, parentheses included, so a change of wording has to be made here as
// well.
TEST(TutorialTexts, AreTheMascotsOwnWords) {
    EXPECT_STREQ(Dude::FirstMessage(Tutorial::Word), "You get (more points) the (more letters) are removed at once!");
    EXPECT_STREQ(Dude::FirstMessage(Tutorial::Multiplier),
                 "Every time you don't form a word, the (multiplier) increases!");
    EXPECT_STREQ(Dude::FirstMessage(Tutorial::Three), "Only words with (three letters) and up are counted!");
    EXPECT_STREQ(Dude::FirstMessage(Tutorial::MultiReset), "When you form a (word), your (multiplier) will (reset)!");
    EXPECT_STREQ(Dude::SecondMessage(Tutorial::MultiReset),
                 "You can use this as kind of a (risk) vs. (reward) tactic!");
    EXPECT_STREQ(Dude::FirstMessage(Tutorial::HiScore),
                 "(Good), you're already (doing better) than your previous best!");
    EXPECT_STREQ(Dude::FirstMessage(Tutorial::BigRound),
                 "(Wow)! That was a (majestic play). You're really getting the hang of this.");
    EXPECT_STREQ(Dude::SecondMessage(Tutorial::Word), "");
}

// down chooses the bottom edge over the top, veryNice the raised thumb, with its own sound and a
// longer stay.
struct NiceCase {
    const char* name;
    bool down;
    bool veryNice;
};

class DudeReaction : public ::testing::TestWithParam<NiceCase> {};

TEST_P(DudeReaction, PopsUpSpeaksAndGoesAway) {
    const NiceCase& c = GetParam();
    MascotWorld m;
    m.world.Step();
    // Empties the record first, so sounds from the opening frame are not counted among the
    // reactions.
    TakeSounds(m.world);
    m.dude().NiceAt(2.5f, c.down, c.veryNice);
    const float start = Time::GameTime();
    // These are set inside the call, before a frame runs. From below the mascot stands at y -5;
    // from above it hangs at y 5 with its y scale turned to -1, which puts it upside down.
    EXPECT_EQ(m.dude().transform().Position(), Vector3(2.5f, c.down ? -5.0f : 5.0f, 0));
    EXPECT_EQ(m.dude().transform().LocalScale(), Vector3(1, c.down ? 1.0f : -1.0f, 1));
    EXPECT_TRUE(m.anim().GetBool(Dude::ShowParameter));
    EXPECT_EQ(m.anim().GetBool(Dude::ThumbParameter), c.veryNice);

    while (Time::GameTime() < start + 0.51f) m.world.Step();
    // The swoosh of the move is recorded too, so the loop picks out just the reaction sounds: 0 to
    // 3 for a nice turn, 28 for a very nice one. Exactly one must have come within 0.51 s, placed
    // at the mouth.
    std::vector<int> reactions;
    for (const PlayedSound& s : TakePlacedSounds(m.world))
        if (s.index <= 3 || s.index == 28) {
            reactions.push_back(s.index);
            EXPECT_EQ(s.position, m.face().mouth->Position());
        }
    ASSERT_EQ(reactions.size(), 1u);
    if (c.veryNice)
        EXPECT_EQ(reactions[0], 28);
    else
        EXPECT_LE(reactions[0], 3);
    EXPECT_TRUE(m.face().OpenInProgress());

    // Measured from the call, not from the sound: 1.2 s for a very nice turn, 0.8 s otherwise. The
    // flag is checked about 0.02 s before that time and again just after it, and the thumb must go
    // down together with the mascot.
    const float stay = c.veryNice ? 1.2f : 0.8f;
    while (Time::GameTime() < start + stay - 0.02f) m.world.Step();
    EXPECT_TRUE(m.anim().GetBool(Dude::ShowParameter));
    m.world.StepSeconds(0.04f);
    EXPECT_FALSE(m.anim().GetBool(Dude::ShowParameter));
    EXPECT_FALSE(m.anim().GetBool(Dude::ThumbParameter));
}

INSTANTIATE_TEST_SUITE_P(Table, DudeReaction,
                         ::testing::Values(NiceCase{"FromTheBottom", true, false},
                                           NiceCase{"HangingFromTheTop", false, false},
                                           NiceCase{"VeryNice", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DudeMoves, SoundTheSwooshPairAtTheMascotAndSometimesAVoiceAtTheMouth) {
    MascotWorld m;
    m.world.Step();
    int voices = 0;
    for (int i = 0; i < 40; ++i) {
        TakeSounds(m.world);
        // Even rounds show the mascot and odd ones hide it, so both kinds of move are tested for
        // the same sounds, twenty times each.
        if (i % 2 == 0)
            m.dude().ShowAt(static_cast<float>(i % 5), true, false);
        else
            m.dude().Hide();
        const float asked = Time::GameTime();
        std::vector<PlayedSound> played;
        // Steps frame by frame until something sounds, giving up after 0.3 s. The sound is due 0.2
        // s after the call; the tolerance of 0.02 s covers a little more than one frame.
        while (played.empty() && Time::GameTime() < asked + 0.3f) {
            m.world.Step();
            played = TakePlacedSounds(m.world);
        }
        EXPECT_NEAR(Time::GameTime() - asked, 0.2f, 0.02f);
        ASSERT_GE(played.size(), 2u);
        const Vector3 at = m.dude().transform().Position();
        // The order counts: 29 comes first and 9 second, both at the mascot's own position. A
        // third sound is optional and, if present, is a voice from 12 to 27 at the mouth.
        EXPECT_EQ(played[0], (PlayedSound{29, at}));
        EXPECT_EQ(played[1], (PlayedSound{9, at}));
        if (played.size() == 3) {
            ++voices;
            EXPECT_GE(played[2].index, 12);
            EXPECT_LE(played[2].index, 27);
            EXPECT_EQ(played[2].position, m.face().mouthSprite->transform().Position());
        }
        EXPECT_LE(played.size(), 3u);
    }
    // The voice is a matter of chance, so the limits are wide: 9 to 31 of the 40 moves may have
    // one. They rule out a voice that comes nearly always or hardly ever.
    EXPECT_GT(voices, 8);
    EXPECT_LT(voices, 32);
}

TEST(DudeMoves, WithoutAPlayDriverHideStillHides) {
    MascotWorld m;
    m.dude().ShowAt(0, true, true);
    m.world.StepSeconds(0.5f);
    // No hand is given here, and the flags are read without another frame, so Hide itself has to
    // clear them.
    m.dude().Hide();
    EXPECT_FALSE(m.anim().GetBool(Dude::ShowParameter));
    EXPECT_FALSE(m.anim().GetBool(Dude::ThumbParameter));
}

TEST(DudeMoves, AnIntroWithoutAPlayDriverStillCloses) {
    // Left at their defaults, the options give the mascot its introduction, as the check of main
    // confirms, but no hand to hold back.
    MascotOptions options;
    MascotWorld m(options);
    ASSERT_TRUE(m.dude().main);
    m.world.StepSeconds(1.8f);
    ASSERT_TRUE(m.dude().Showing());
    // Two messages at two clicks each: finish the typing, go on, finish, close.
    for (int i = 0; i < 4; ++i) m.Click();
    EXPECT_FALSE(m.dude().Showing());
    EXPECT_FALSE(m.dude().HasSomething());
    EXPECT_FALSE(m.anim().GetBool(Dude::ShowParameter));
}

TEST(DudeClips, SlideTheBodyInAndRaiseTheThumbThenTurnBack) {
    MascotWorld m;
    DudeClips& clips = *m.parts.clips;
    Transform& body = *clips.body;
    EXPECT_FLOAT_EQ(body.LocalPosition().y, clips.hiddenY);
    // After 0.1 s the body must have left its hidden place; after 0.5 s it has to stand exactly at
    // shownY with the thumb at its raised angle. Hiding takes the same way back within another 0.5
    // s.
    m.dude().ShowAt(0, true, true);
    m.world.StepSeconds(0.1f);
    EXPECT_GT(body.LocalPosition().y, clips.hiddenY);
    m.world.StepSeconds(0.4f);
    EXPECT_FLOAT_EQ(body.LocalPosition().y, clips.shownY);
    EXPECT_NEAR(clips.thumbHand->LocalRotation().ZDegrees(), clips.handRaisedAngle, 1e-3f);
    m.dude().Hide();
    m.world.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(body.LocalPosition().y, clips.hiddenY);
    EXPECT_NEAR(clips.thumbHand->LocalRotation().ZDegrees(), clips.handRestAngle, 1e-3f);
}

// A square screen shows more height than ten units; the body still comes in from the real edge.
TEST(DudeClips, KeepTheBodyAtTheViewEdgeOnScreensThatShowMoreHeight) {
    for (const bool down : {true, false}) {
        MascotWorld m(MascotWorld::NoIntro(), {720, 720});
        const float half = Camera::Main()->VisibleHalfHeight();
        // Guards the test itself: if the view were the usual five units to either side, the real
        // edge and the fixed one would be the same and the check below would prove nothing.
        ASSERT_GT(half, 6);
        m.dude().ShowAt(1, down, false);
        m.world.StepSeconds(0.5f);
        const float bodyY = m.parts.clips->body->Position().y;
        const float shown = m.parts.clips->shownY;
        // The body is measured from the edge it comes from, so the top is the mirror of the
        // bottom: -half + shownY below, half - shownY above.
        EXPECT_NEAR(bodyY, down ? -half + shown : half - shown, 1e-4f) << (down ? "bottom" : "top");
    }
}

// A phone held upright shows a view centred below the origin and narrower than the balloon's
// home: the hidden body stays out of sight, and a tutorial's balloon is whole on screen, over
// the mascot, near the real bottom edge. On 16:9 nothing moves.
TEST(DudeClips, OnAnUprightOffCentreViewTheBodyHidesAndTheBalloonFits) {
    // A screen in pixels, the camera's centre and orthographic size, and the height of the strip
    // kept free at the bottom edge.
    struct Case {
        Vector2 screen;
        Vector3 camera;
        float size;
        float inset;
    };
    // The second as the play scene lays out an upright screen, with the menu buttons' strip.
    for (const Case& c : {Case{{1280, 720}, {0, 0, -10}, 5, 0}, Case{{390, 844}, {-2, -0.8f, -10}, 8.8f, 1.7f}}) {
        MascotOptions options;
        MascotWorld m(options, c.screen);
        Camera* cam = Camera::Main();
        cam->transform().SetPosition(c.camera);
        cam->orthographicSize = c.size;
        // 17.6 is twice the size of 8.8, so this asks for the shape of a view 10.8 wide: a ratio
        // of 0.614. The phone's 390 by 844 is narrower, 0.462, so the test asks the camera for the
        // half height it really shows instead of using 8.8.
        if (c.size > 5) cam->minVisibleAspect = 10.8f / 17.6f;
        // Read before the first frame, as the balloon's place to compare with at the end.
        const Vector3 home = m.parts.bubble->transform().Position();
        const float half = cam->VisibleHalfHeight();
        const float bottom = c.camera.y - half;
        // The mascot and its clips each keep an inset of their own, and both must get the same
        // value, or body and balloon would be placed against different edges.
        m.dude().bottomInset = m.parts.clips->bottomInset = c.inset;
        m.world.Step();
        const float hiddenTop = m.parts.clips->body->Position().y + 1.3f; // the body is 2.6 tall
        EXPECT_LE(hiddenTop, bottom + 1e-3f) << "the hidden body peeks out at " << c.screen.x;

        m.world.StepSeconds(2.5f); // the introduction comes up
        ASSERT_TRUE(m.dude().Showing());
        const Vector3 balloon = m.parts.bubble->transform().Position();
        const float halfWidth = cam->HalfWidth();
        // The balloon counts as 9 units wide, so it reaches 4.5 to either side of its middle.
        EXPECT_GE(balloon.x - 4.5f, c.camera.x - halfWidth) << c.screen.x;
        EXPECT_LE(balloon.x + 4.5f, c.camera.x + halfWidth) << c.screen.x;
        EXPECT_NEAR(m.dude().transform().Position().x, balloon.x, 1e-4f) << "the mascot stands under its balloon";
        const float bodyY = m.parts.clips->body->Position().y;
        EXPECT_NEAR(bodyY, bottom + c.inset + m.parts.clips->shownY, 1e-3f) << "the mascot rises above the strip";
        EXPECT_GT(balloon.y, bodyY);
        // Exact equality on purpose: where the view has room the balloon must not be moved at all,
        // not even by a rounding error.
        if (c.screen.x == 1280) {
            EXPECT_EQ(balloon.x, home.x);
            EXPECT_EQ(balloon.y, home.y);
        }
    }
}

TEST(DudeDemoer, PopsTheMascotUpAndAwayAtRandomTimesAndPlaces) {
    MascotWorld m;
    auto* demoer = CreateGameObject("Demoer")->AddComponent<DudeDemoer>();
    demoer->dude = Ref<Dude>(&m.dude());
    demoer->min = 2;
    demoer->max = 6;
    float lastChange = 0;
    bool up = false;
    int shows = 0, hides = 0;
    // 60 * 60 frames are one minute of play. The loop looks only at frames where the show flag
    // changes and measures the time since the change before.
    for (int f = 0; f < 60 * 60; ++f) {
        m.world.Step();
        const bool now = m.anim().GetBool(Dude::ShowParameter);
        if (now == up) continue;
        const float t = Time::GameTime();
        const float gap = t - lastChange;
        if (now) {
            EXPECT_GE(gap, 1 - 0.02f);
            // The first pop-up comes after 1 to 3 s, later ones 1 to 5 s after the mascot went
            // away. The 0.02 s allow for changes being seen only at whole frames.
            EXPECT_LE(gap, (shows == 0 ? 3 : 5) + 0.02f);
            // min and max are distances from the middle, so the place may lie on either side: -6
            // to -2 or 2 to 6.
            const float x = std::fabs(m.dude().transform().Position().x);
            EXPECT_GE(x, 2);
            EXPECT_LE(x, 6);
            ++shows;
        } else {
            EXPECT_GE(gap, 1 - 0.02f);
            EXPECT_LE(gap, 5 + 0.02f);
            ++hides;
        }
        up = now;
        lastChange = t;
    }
    // Even at the longest waits six of each fit into the minute: shows at 3, 13, 23, 33, 43 and 53
    // s, hides five seconds after each.
    EXPECT_GE(shows, 6);
    EXPECT_GE(hides, 6);
}

// The stretches a control at the bottom edge takes away: the control's width plus half the
// mascot's on either side; a control above the mascot's reach takes nothing.
TEST(DudeDemoer, LeavesOutThePlacesUnderTheControlsItKeepsClearOf) {
    MascotWorld m;
    auto* demoer = CreateGameObject("Demoer")->AddComponent<DudeDemoer>();
    demoer->dude = Ref<Dude>(&m.dude());
    demoer->reach = {3, 3};
    struct Case {
        const char* name;
        std::vector<Rect> controls;
        std::vector<Vector2> free;
    };
    // Each free span is a start and an end along x. With a reach 3 wide a control loses 1.5 more
    // on either side: one from 1 to 3 takes -0.5 to 4.5, leaving 4.5 to 6, and one from -4.25 to
    // -3.75 takes -5.75 to -2.25, splitting the left side. The reach is 3 high, from the edge at
    // -5 up to -2, so a control that starts at -1.9 takes nothing.
    const std::vector<Case> cases{
        {"none", {}, {{-6, -2}, {2, 6}}},
        {"one on the right", {{1, -4.5f, 2, 1}}, {{-6, -2}, {4.5f, 6}}},
        {"one in a gap", {{3, -5, 1, 0.5f}}, {{-6, -2}, {5.5f, 6}}},
        {"one splitting a side", {{-4.25f, -3, 0.5f, 0.5f}}, {{-6, -5.75f}, {-2.25f, -2}, {2, 6}}},
        {"one above the reach", {{-6, -1.9f, 12, 1}}, {{-6, -2}, {2, 6}}},
        {"one across the edge", {{-8, -4, 16, 1}}, {}},
    };
    for (const Case& c : cases) {
        demoer->keepClear = [&c] { return c.controls; };
        const std::vector<Vector2> free = demoer->FreeSpans();
        // Asserted before the loop, which uses the same index for both lists.
        ASSERT_EQ(free.size(), c.free.size()) << c.name;
        for (std::size_t i = 0; i < free.size(); ++i) {
            EXPECT_NEAR(free[i].x, c.free[i].x, 1e-5f) << c.name;
            EXPECT_NEAR(free[i].y, c.free[i].y, 1e-5f) << c.name;
        }
    }
}

// On a narrow view (a phone held upright) every pop-up keeps the whole mascot in sight, the hand
// beside its body included; a view too narrow for it keeps it away.
TEST(DudeDemoer, KeepsTheWholeMascotInsideANarrowView) {
    for (const Vector2 screen : {Vector2{390, 844}, Vector2{320, 480}, Vector2{600, 1000}}) {
        MascotWorld m(MascotWorld::NoIntro(), screen);
        auto* demoer = CreateGameObject("Demoer")->AddComponent<DudeDemoer>();
        demoer->dude = Ref<Dude>(&m.dude());
        demoer->min = 0.2f;
        demoer->max = 1.2f;
        // As the menus' backdrop sets it: ten units high whatever the width.
        Camera* cam = Camera::Main();
        cam->orthographicSize = 5;
        cam->minVisibleAspect = 0;
        // Taken after the camera has its final size. Ten units of height make the three views
        // about 4.62, 6.67 and 6 units wide.
        const float left = cam->transform().Position().x - cam->HalfWidth();
        const float right = cam->transform().Position().x + cam->HalfWidth();
        int shows = 0;
        bool up = false;
        for (int f = 0; f < 60 * 40; ++f) {
            m.world.Step();
            const bool now = m.anim().GetBool(Dude::ShowParameter);
            // Looks at the frame where the mascot starts to show; while it stays up, one pop-up is
            // counted once.
            if (now && !up) {
                ++shows;
                const float x = m.dude().transform().Position().x;
                // The thumb reaches 1.65 units from the body's middle.
                EXPECT_GE(x - 1.65f, left) << screen.x << "x" << screen.y;
                EXPECT_LE(x + 1.65f, right) << screen.x << "x" << screen.y;
            }
            up = now;
        }
        // A view of at least 3.8 units must really get pop-ups, since the loop above would also
        // pass if the mascot never came. Forty seconds hold four even at the longest waits, the
        // fourth at 33 s.
        if (right - left >= 3.4f + 0.4f) {
            EXPECT_GE(shows, 4) << screen.x << "x" << screen.y;
        }
    }
}

TEST(DudeDemoer, PopsUpOnlyInThePlacesLeftFreeAndNotAtAllWhenNoneIs) {
    for (const bool blockAll : {false, true}) {
        MascotWorld m;
        auto* demoer = CreateGameObject("Demoer")->AddComponent<DudeDemoer>();
        demoer->dude = Ref<Dude>(&m.dude());
        // A control under the whole right side and one under the whole edge.
        const Rect right{0, -5, 8, 1};
        const Rect all{-8, -5, 16, 1};
        demoer->keepClear = [&] { return std::vector<Rect>{blockAll ? all : right}; };
        int shows = 0;
        bool up = false;
        for (int f = 0; f < 60 * 60; ++f) {
            m.world.Step();
            const bool now = m.anim().GetBool(Dude::ShowParameter);
            if (now && !up) {
                ++shows;
                const float x = m.dude().transform().Position().x;
                EXPECT_GE(x, -6);
                EXPECT_LE(x, -2);
            }
            up = now;
        }
        // With no free place the mascot has to stay away for the whole minute. Otherwise six shows
        // are due as before: losing one side must narrow the places, not make the pop-ups rarer.
        if (blockAll)
            EXPECT_EQ(shows, 0);
        else
            EXPECT_GE(shows, 6);
    }
}

} // namespace
} // namespace zuno::testkit

namespace zuno::testkit {
namespace {

// The play scene with its mascot switched on greets a new player before the first block.
TEST(PlayScene, WithTheMascotOnGreetsANewPlayerBeforeTheFirstBlock) {
    TestWorld world;
    MainSceneOptions options;
    options.wordList = TextAsset::FromString("cat\n", "words");
    options.mascot = true;
    BuildMainScene(options);
    // The hand is found by its name in the built scene and leads to the mascot, so this also tests
    // that the scene connects the two.
    Hand* hand = world.scene().Find("Hand")->GetComponent<Hand>();
    Dude* dude = hand->dude.Get();
    ASSERT_NE(dude, nullptr);
    world.StepSeconds(1.8f);
    ASSERT_TRUE(dude->Showing());
    EXPECT_FALSE(hand->Current());
    // Clicks until the message is closed, at most six times, though the introduction needs four.
    for (int i = 0; i < 6 && dude->Showing(); ++i) {
        world.Press();
        world.Step();
        world.Release();
        world.Step();
    }
    EXPECT_FALSE(dude->Showing());
    EXPECT_TRUE(hand->Current());
}

} // namespace
} // namespace zuno::testkit
