/*
 * Checks the text of the speech bubble: how parentheses become colour tags, how a message is typed
 * out, cut short or skipped, and which mouth movements, sounds and queued messages go with it.
 * Apart from the colour table, which calls Highlight directly, a test builds its own MascotWorld
 * without the introduction, hands over a message, steps frames and reads the bubble back. The
 * second argument of ShowMessage switches the colouring on. MessagePos() is -1 both before typing
 * starts and after it has ended, so done is what tells the two apart.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "mascot/MascotFixture.h"

namespace zuno::testkit {
namespace {

constexpr const char* Intro = "Hi I'm (Zuno)! I'll guide you how to play this game...";

// Builds the expected text with Highlight itself and the bubble's own colour, so the typing tests
// hold for any highlight colour; the exact tag format is pinned by the table below.
std::string Tagged(const MascotWorld& m, const std::string& inner) {
    return SpeechBubble::Highlight("(" + inner + ")", m.parts.bubble->hiliteColor);
}

// Steps until the bubble has typed `count` characters.
void TypeUpTo(MascotWorld& m, int count) {
    // The -1 before typing keeps the loop going through the pop-up. Ask for fewer characters than
    // the message has: once it completes, the position drops back to -1 and the loop runs on to
    // its limit. Reaching the limit is silent, so the caller's next check has to notice.
    for (int i = 0; i < 2000 && m.bubble().MessagePos() < count; ++i) m.world.Step();
}

struct HighlightCase {
    const char* name;
    Color color;
    const char* text;
    const char* expected;
};

class BubbleHighlight : public ::testing::TestWithParam<HighlightCase> {};

TEST_P(BubbleHighlight, TurnsParenthesesIntoColourTags) {
    const HighlightCase& c = GetParam();
    EXPECT_EQ(SpeechBubble::Highlight(c.text, c.color), c.expected);
}

// Channels are scaled by 255 and rounded: 0.5 gives 127.5, so 128 or 80 in hex, 0.2 gives 51 or
// 33, and 0.9 gives 229.5, so 230 or E6. 1.4 and -0.3 are held to FF and 00. Each parenthesis is
// replaced on its own, with no search for a partner.
INSTANTIATE_TEST_SUITE_P(
    Table, BubbleHighlight,
    ::testing::Values(HighlightCase{"PureRed", {1, 0, 0, 1}, "a (b) c", "a <color=#FF0000>b</color> c"},
                      HighlightCase{"RoundsAndUpperCase", {0.5f, 0.2f, 0.9f, 1}, "(x)", "<color=#8033E6>x</color>"},
                      HighlightCase{"ClampsOutOfRange", {1.4f, -0.3f, 0.0f, 1}, "(x)", "<color=#FF0000>x</color>"},
                      HighlightCase{"UnpairedOneByOne", {0, 0, 1, 1}, ")a(", "</color>a<color=#0000FF>"},
                      HighlightCase{"NothingElseChanges", {0, 0, 1, 1}, "<b>#", "<b>#"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BubbleTyping, TheIntroNameIsColouredFromItsFirstLetter) {
    MascotWorld m;
    m.bubble().ShowMessage(Intro, true);
    TypeUpTo(m, 9);
    EXPECT_EQ(m.Text(), "Hi I'm " + Tagged(m, "Z"));
    m.TypeOut();
    EXPECT_EQ(m.Text(), "Hi I'm " + Tagged(m, "Zuno") + "! I'll guide you how to play this game...");
    EXPECT_EQ(m.Text().find('('), std::string::npos);
    EXPECT_TRUE(m.bubble().done);
    EXPECT_EQ(m.bubble().MessagePos(), -1);
}

TEST(BubbleTyping, StartsAfterTheBalloonHasPoppedUp) {
    MascotWorld m;
    m.world.Step();
    // Long enough not to finish in the 0.2 seconds of typing below, which would put MessagePos()
    // back to -1.
    m.bubble().ShowMessage(std::string(100, 'b'), true);
    EXPECT_TRUE(m.bubble().Shown());
    m.world.StepSeconds(0.18f);
    EXPECT_EQ(m.Text(), "");
    EXPECT_EQ(m.bubble().MessagePos(), -1);
    m.world.StepSeconds(0.2f);
    EXPECT_GT(m.bubble().MessagePos(), 0);
}

TEST(BubbleTyping, RevealsACharacterInAboutSixFramesOfTen) {
    MascotWorld m;
    // About 600 characters are due in the 1000 frames, so 2000 cannot run out and reset the
    // position in mid-count.
    m.bubble().ShowMessage(std::string(2000, 'b'), true);
    m.world.StepSeconds(0.25f);
    const int before = m.bubble().MessagePos();
    m.world.Step(1000);
    const int typed = m.bubble().MessagePos() - before;
    EXPECT_GT(typed, 550);
    EXPECT_LT(typed, 650);
}

TEST(BubbleTyping, StopsAtTheStopMarkerWithASpace) {
    MascotWorld m;
    m.bubble().ShowMessage("abc#def", true);
    TypeUpTo(m, 3);
    EXPECT_EQ(m.Text(), "abc");
    EXPECT_FALSE(m.bubble().done);
    // The marker itself is never shown: a space takes its place, the message counts as done and
    // "def" stays hidden.
    m.TypeOut();
    EXPECT_EQ(m.Text(), "abc ");
    EXPECT_TRUE(m.bubble().done);
    m.world.StepSeconds(1);
    EXPECT_EQ(m.Text(), "abc ");
}

TEST(BubbleTyping, ASkipBeforeTheStopMarkerShowsEverything) {
    MascotWorld m;
    m.bubble().ShowMessage("abc#d(e)f", true);
    TypeUpTo(m, 2);
    m.bubble().SkipMessage();
    // Skipping ignores the marker, which then appears as an ordinary character, while the
    // colouring still applies.
    EXPECT_EQ(m.Text(), "abc#d" + Tagged(m, "e") + "f");
    EXPECT_TRUE(m.bubble().done);
}

TEST(BubbleTyping, ASkipBeforeTypingShowsTheWholeMessageForGood) {
    MascotWorld m;
    m.bubble().ShowMessage(Intro, true);
    // One frame is well inside the pop-up, so the start of typing is still pending when the skip
    // comes.
    m.world.Step();
    m.bubble().SkipMessage();
    const std::string whole = "Hi I'm " + Tagged(m, "Zuno") + "! I'll guide you how to play this game...";
    EXPECT_EQ(m.Text(), whole);
    EXPECT_TRUE(m.bubble().done);
    // The pop-up's start of typing, still due, does not take the message back.
    m.world.StepSeconds(0.5f);
    EXPECT_EQ(m.Text(), whole);
    EXPECT_EQ(m.bubble().MessagePos(), -1);
}

TEST(BubbleTyping, AnEmptyMessageIsNeverCompletedByTyping) {
    MascotWorld m;
    m.bubble().ShowMessage("", true);
    // Far longer than the pop-up, so done is not merely late: with no last character to type, only
    // a skip sets it.
    m.world.StepSeconds(2);
    EXPECT_FALSE(m.bubble().done);
    m.bubble().SkipMessage();
    EXPECT_TRUE(m.bubble().done);
}

// Typing goes by characters, not bytes: no frame shows half of an accented letter or a sign.
TEST(BubbleTyping, RevealsWholeCharactersOfAnyLength) {
    MascotWorld m;
    // The literal is split before the 5 because a hex escape takes in every hex digit after it,
    // and 5 would become part of \xAC.
    const std::string message = "na\xC3\xAFve \xE2\x82\xAC"
                                "5 \xF0\x9F\x99\x82!"; // "naïve €5 🙂!"
    m.bubble().ShowMessage(message, false);
    std::vector<std::string> shown;
    for (int i = 0; i < 400 && !m.bubble().done; ++i) {
        m.world.Step();
        // Frames that reveal nothing repeat the text, so only changes are recorded.
        if (shown.empty() || shown.back() != m.Text()) shown.push_back(m.Text());
    }
    ASSERT_TRUE(m.bubble().done);
    EXPECT_EQ(shown.back(), message);
    for (const std::string& text : shown) {
        ASSERT_EQ(message.compare(0, text.size(), text), 0) << text;
        if (text.size() < message.size()) {
            // UTF-8 continuation bytes have 10 as their top two bits. If the next hidden byte is
            // one, the shown text ends inside a character.
            EXPECT_NE(static_cast<unsigned char>(message[text.size()]) & 0xC0, 0x80)
                << "cut inside a character: " << text;
        }
    }
    // The message has 11 characters in 16 bytes; with the empty text that makes 12 different
    // states.
    EXPECT_EQ(shown.size(), 12u) << "one step per character, the empty start included";
}

TEST(BubbleTyping, WithoutColoursParenthesesStayAsTyped) {
    MascotWorld m;
    m.bubble().ShowMessage("a (b) c", false);
    TypeUpTo(m, 4);
    EXPECT_EQ(m.Text(), "a (b");
    m.TypeOut();
    EXPECT_EQ(m.Text(), "a (b) c");
}

struct MouthCase {
    const char* name;
    const char* message;
    bool opens;
};

class BubbleMouth : public ::testing::TestWithParam<MouthCase> {};

TEST_P(BubbleMouth, OpensOnVowelsOfEitherCase) {
    const MouthCase& c = GetParam();
    MascotWorld m;
    m.bubble().ShowMessage(c.message, true);
    m.TypeOut();
    // Read as soon as done is set, without further frames, so an opening begun by the single
    // character is still under way.
    EXPECT_EQ(m.face().OpenInProgress(), c.opens);
}

INSTANTIATE_TEST_SUITE_P(Table, BubbleMouth,
                         ::testing::Values(MouthCase{"LowerA", "a", true}, MouthCase{"UpperA", "A", true},
                                           MouthCase{"LowerY", "y", true}, MouthCase{"UpperU", "U", true},
                                           MouthCase{"Consonant", "b", false}, MouthCase{"Space", " ", false}),
                         [](const auto& info) { return std::string(info.param.name); });

bool IsVoice(int sound) { return sound >= 12 && sound <= 27; }

// The voice sounds on the first character and on about half of the spaces; letters never sound.
TEST(BubbleVoice, SpeaksOnTheFirstCharacterAndOnHalfTheSpaces) {
    MascotWorld m;
    std::string message = "ab";
    for (int i = 0; i < 200; ++i) message += " cd";
    m.bubble().ShowMessage(message, true);
    // Drops whatever was played up to here, so the loop counts only sounds from its own frames.
    TakeSounds(m.world);
    int spaces = 0, spokenSpaces = 0, spokenLetters = 0, firstSpoken = 0;
    int last = 0;
    while (!m.bubble().done) {
        // On the last frame MessagePos() is already -1, so the full length stands in for it.
        m.world.Step();
        // Characters typed so far; nothing before the balloon has popped up.
        const int pos = m.bubble().done ? static_cast<int>(message.size()) : std::max(0, m.bubble().MessagePos());
        std::vector<int> voices;
        for (const PlayedSound& s : TakePlacedSounds(m.world))
            if (IsVoice(s.index)) {
                voices.push_back(s.index);
                EXPECT_EQ(s.position, m.face().mouth->Position());
            }
        if (pos == last) {
            // A frame that types nothing must be silent too.
            EXPECT_TRUE(voices.empty());
            continue;
        }
        // The position counts typed characters, so the newest one is at pos - 1.
        const char c = message[static_cast<std::size_t>(pos - 1)];
        if (pos == 1)
            firstSpoken += static_cast<int>(voices.size());
        else if (c == ' ') {
            ++spaces;
            spokenSpaces += static_cast<int>(voices.size());
        } else
            spokenLetters += static_cast<int>(voices.size());
        last = pos;
    }
    EXPECT_EQ(firstSpoken, 1);
    EXPECT_EQ(spokenLetters, 0);
    EXPECT_EQ(spaces, 200);
    // Half of 200 spaces is 100, and the bounds leave 30 either way for chance.
    EXPECT_GT(spokenSpaces, 70);
    EXPECT_LT(spokenSpaces, 130);
}

TEST(BubbleSound, ThePopAndTheHideSoundTheSwooshPairAtTheBalloon) {
    MascotWorld m;
    m.world.Step();
    TakeSounds(m.world);
    const Vector3 at = m.bubble().transform().Position();
    m.bubble().ShowMessage("x", true);
    m.world.Step();
    EXPECT_EQ(TakePlacedSounds(m.world), (std::vector<PlayedSound>{{29, at}, {9, at}}));
    m.world.StepSeconds(1);
    // Clears the pop-up's pair and the voice of the first character, so that only the sounds of
    // hiding remain.
    TakeSounds(m.world);
    m.bubble().Hide();
    m.world.Step();
    EXPECT_EQ(TakePlacedSounds(m.world), (std::vector<PlayedSound>{{29, at}, {9, at}}));
    EXPECT_EQ(m.Text(), "");
    EXPECT_FALSE(m.bubble().Shown());
}

TEST(BubbleQueue, PopsTheOldestMessageWithColoursOnAndKeepsTheRest) {
    MascotWorld m;
    SpeechBubble& bubble = m.bubble();
    bubble.ShowMessage("first", false);
    bubble.QueMessage("(second)");
    bubble.QueMessage("third");
    EXPECT_EQ(bubble.QueCount(), 2);
    // Replaces "first" while it is still showing. Message() keeps the raw parentheses; the colours
    // appear only in the typed text.
    bubble.PopMessage();
    EXPECT_EQ(bubble.Message(), "(second)");
    EXPECT_EQ(bubble.QueCount(), 1);
    m.TypeOut();
    EXPECT_EQ(m.Text(), Tagged(m, "second"));
    // Hiding leaves the queue alone; a check with nothing shown brings the next one up.
    bubble.Hide();
    EXPECT_EQ(bubble.QueCount(), 1);
    bubble.CheckQueuedMessages();
    EXPECT_EQ(bubble.Message(), "third");
    EXPECT_EQ(bubble.QueCount(), 0);
}

TEST(BubbleQueue, ANewMessageMidTypingStartsOver) {
    MascotWorld m;
    m.bubble().ShowMessage("a long first message", true);
    TypeUpTo(m, 5);
    m.bubble().ShowMessage("next", true);
    // The old text goes at once, before the new message types anything.
    EXPECT_EQ(m.Text(), "");
    EXPECT_FALSE(m.bubble().done);
    m.TypeOut();
    EXPECT_EQ(m.Text(), "next");
}

} // namespace
} // namespace zuno::testkit
