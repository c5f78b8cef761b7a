/*
 * Drives the start menu through its buttons and the frame loop against a loopback leaderboard,
 * then compares what the view shows with the requests the server saw. MenuWorld sets the server's
 * answer and the scenes before it loads the start scene, and keeps the view it finds there. A test
 * then swaps the answer with Serve, presses a caption or steps time, lets the requests settle, and
 * reads texts, flags, arrows or scene loads. Later tests cover the saved game and the word of the
 * day, the last one in a plain world without a server.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "content/scenes/StartScene.h"
#include "menus/StartView.h"
#include "online/AnalyticsManager.h"
#include "online/FlagManager.h"
#include "online/OnlineWorld.h"
#include "online/ScoreManager.h"
#include "platform/core/Time.h"
#include "platform/render/Renderers.h"
#include "platform/store/Preferences.h"
#include "platform/store/ProfileFiles.h"
#include "platform/ui/Selectable.h"
#include "play/WordDictionary.h"
#include "presentation/PreferenceKeys.h"
#include "sceneflow/SceneNames.h"

namespace zuno {
namespace {

using testkit::HttpsFixture;
using testkit::OnlineWorld;

const std::string PagePath = "/leaderboards/load-scores.php";

// The score goes out as a quoted string but the position as a bare number. The name is not
// escaped, so it must hold no quote or backslash.
std::string Row(const std::string& name, int score, int position, const std::string& locale) {
    return R"({"name":")" + name + R"(","score":")" + std::to_string(score) + R"(","level":"3","position":)" +
           std::to_string(position) + R"(,"pid":"p","locale":")" + locale + R"("})";
}

// A page of `count` rows ranked from `first`, every other row from a listed country.
std::string Page(int count, int first = 1) {
    // Scores follow the index and not the rank: Page(5, 6) names p6 to p10 yet scores them 10000
    // down to 6000. A count of 0 skips the loop and gives a valid page with an empty list.
    std::string body = R"({"scores":[)";
    for (int i = 0; i < count; ++i)
        body += (i ? "," : "") + Row("p" + std::to_string(first + i), 1000 * (10 - i), first + i, i % 2 ? "zz" : "us");
    return body + "]}";
}

// The start menu on its own against the loopback leaderboard, with "Main" and "Name" scenes
// that count their loads.
struct MenuWorld : OnlineWorld {
    // Looked up once, in the constructor. A test that loads the start scene a second time must not
    // read the new scene through it.
    StartView* view = nullptr;
    int mainLoads = 0;
    int nameLoads = 0;

    explicit MenuWorld(const std::string& firstPage = Page(5), bool online = true) {
        // Cleared before the start scene loads, so that the view finds no address from its very
        // first request.
        if (!online) OnlineSettings::Current().leaderboardUrl.clear();
        server.Serve(PagePath, firstPage);
        auto& scenes = world.engine().scenes();
        // These builders only count, so a press that leads here shows which scene was chosen
        // without building it.
        scenes.Register(SceneNames::Main, [this](Scene&) { ++mainLoads; });
        scenes.Register(SceneNames::Name, [this](Scene&) { ++nameLoads; });
        StartSceneOptions options;
        // The final line feed matters: it adds the empty entry that the word of the day test
        // needs.
        options.wordList = TextAsset::FromString("cat\ndog\nbird\n");
        options.mascot = false;
        StartScene::Register(scenes, options);
        // No frame is stepped in this constructor. Tests that replace the answer right after it
        // count on the first page still being unanswered.
        scenes.LoadNow(SceneNames::Start);
        view = testkit::FindComponent<StartView>(world.scene());
    }
    ScoreManager& Scores() { return *view->scoreManager; }
    std::string Names() { return view->leaderboardNames->text; }
    std::string ScoresColumn() { return view->leaderboardScores->text; }
    bool OfflineShown() { return view->offlineNote->ActiveSelf(); }
    int PageRequests() {
        int n = 0;
        // rfind with position 0 is a prefix test, so the query string does not matter and requests
        // for other paths are left out. The count runs from the start of the world and includes
        // retries.
        for (const auto& seen : server.Requests()) n += seen.target.rfind(PagePath, 0) == 0 ? 1 : 0;
        return n;
    }
    // The ampersands on both sides keep page 1 from matching page 10, and they need the parameter
    // to stand between two others in the query. The whole history is searched, so an early request
    // still counts later on.
    bool SawPage(int p) {
        for (const auto& seen : server.Requests())
            if (seen.target.find("&p=" + std::to_string(p) + "&") != std::string::npos) return true;
        return false;
    }
    int FlagsShown() {
        int n = 0;
        // Counts the enabled flags of the manager's list. The start scene must be loaded first,
        // because Instance is used without a check.
        for (const auto& f : FlagManager::Instance->flags) n += f->enabled ? 1 : 0;
        return n;
    }
    // Past the requests in flight and the frame that shows their answers.
    void Settle() {
        // These frames let a press just made start its request. Without them the wait below could
        // find nothing in flight and end at once.
        world.Step(2);
        OnlineWorld::Settle();
        world.Step(2);
    }
    void Press(const std::string& caption) {
        testkit::ClickButton(world, caption);
        Settle();
    }
};

TEST(StartView, TheColumnsSayLoadingUntilTheFirstPageArrivesThenShowItWithFlags) {
    MenuWorld m;
    ASSERT_NE(m.view, nullptr);
    m.world.Step();
    EXPECT_EQ(m.Names(), StartScene::LoadingText);
    EXPECT_EQ(m.FlagsShown(), 0);
    ASSERT_TRUE(m.StepUntil([&] { return m.Names() != StartScene::LoadingText; }));
    EXPECT_EQ(m.Names(), "1. p1\n2. p2\n3. p3\n4. p4\n5. p5\n");
    // Row i scores 1000 * (10 - i), from 10000 for the first to 6000 for the fifth, with a space
    // before the last three digits.
    EXPECT_EQ(m.ScoresColumn(), "10 000\n9 000\n8 000\n7 000\n6 000\n");
    EXPECT_EQ(m.FlagsShown(), 3) << "rows 0, 2 and 4 come from a listed country";
    EXPECT_FALSE(m.OfflineShown());
    EXPECT_TRUE(m.SawPage(0));
}

TEST(StartView, BackOnTheFirstPageDoesNothing) {
    MenuWorld m;
    m.Settle();
    // Taken after the first page has settled, so that any further request must come from the
    // press.
    const int before = m.PageRequests();
    m.Press("<");
    EXPECT_EQ(m.PageRequests(), before);
    EXPECT_EQ(m.view->page, 0);
}

TEST(StartView, ForwardAfterAShortPageDoesNothing) {
    MenuWorld m(Page(3));
    m.Settle();
    // Three rows are fewer than the five of a full page, which marks the end. Asserting it first
    // ties the ignored press to that cause.
    ASSERT_TRUE(m.Scores().EndReached());
    m.Press(">");
    EXPECT_EQ(m.PageRequests(), 1);
    EXPECT_EQ(m.view->page, 0);
}

// Five rows cannot tell whether more follow, so forward stays open and only the empty answer
// closes it. The requests add up as one for the first page, two after forward, still two after the
// blocked press, and three after back.
TEST(StartView, AFullPageLetsForwardLoadAnEmptyPageWhichEmptiesTheColumnsAndStopsForward) {
    MenuWorld m(Page(5));
    m.Settle();
    m.server.Serve(PagePath, Page(0));
    m.Press(">");
    EXPECT_EQ(m.view->page, 1);
    EXPECT_TRUE(m.SawPage(1));
    // Empty rows are padded so that a short page keeps its rows beside their flags.
    EXPECT_EQ(m.Names(), " \n \n \n \n \n");
    EXPECT_EQ(m.ScoresColumn(), " \n \n \n \n \n");
    m.Press(">");
    EXPECT_EQ(m.view->page, 1);
    EXPECT_EQ(m.PageRequests(), 2);
    m.Press("<");
    EXPECT_EQ(m.view->page, 0);
    EXPECT_TRUE(m.SawPage(0));
    EXPECT_EQ(m.PageRequests(), 3);
}

// Answers are shown in the order they arrive, whatever page was asked for last. The columns
// therefore end on ranks 6 to 10, the answer for page 1, while the page number stays 2.
TEST(StartView, TwoForwardPressesBeforeAnAnswerAskForPagesOneAndTwoAndTheLastAnswerStays) {
    MenuWorld m(Page(5));
    m.Settle();
    // Page 1's answer is held back; page 2 is answered at once, so page 1's arrives last.
    m.server.Serve(PagePath, HttpsFixture::Reply{200, Page(5, 6), true});
    // Clicked directly because Press would also settle, and this answer is held back until
    // Release.
    testkit::ClickButton(m.world, ">");
    // The server must have taken the request for page 1 before the next Serve, or that request
    // would get the answer meant for page 2.
    ASSERT_TRUE(m.StepUntil([&] { return m.SawPage(1); }));
    m.server.Serve(PagePath, Page(5, 11));
    testkit::ClickButton(m.world, ">");
    EXPECT_EQ(m.view->page, 2);
    ASSERT_TRUE(m.StepUntil([&] { return m.Names().rfind("11. ", 0) == 0; }));
    m.server.Release();
    ASSERT_TRUE(m.StepUntil([&] { return m.Names().rfind("6. ", 0) == 0; }));
    EXPECT_TRUE(m.SawPage(2));
    EXPECT_EQ(m.view->page, 2) << "the page number is the last one asked for";
}

struct FailedCase {
    // Becomes the end of the test's name, where googletest accepts only letters, digits and
    // underscores, and must be unique within the suite.
    const char* what;
    // False clears the leaderboard address, and the status below then plays no part.
    bool online;
    int status;
    // An answer that came but could not be read is not "offline".
    bool unreadable;
};

// Both tests on this fixture run with each case, one looking at the columns and the offline note,
// the other at the board's message and rows.
class StartViewFailure : public ::testing::TestWithParam<FailedCase> {};

TEST_P(StartViewFailure, AFailedFirstPageKeepsLoadingAndShowsTheOfflineNote) {
    MenuWorld m(Page(5), GetParam().online);
    // The body is not JSON. With status 200 that is what makes the page fail, while with 500 the
    // status already does.
    m.server.Serve(PagePath, HttpsFixture::Reply{GetParam().status, "nope"});
    m.Settle();
    m.world.Step(5);
    EXPECT_EQ(m.Names(), StartScene::LoadingText);
    EXPECT_EQ(m.OfflineShown(), !GetParam().unreadable);
    EXPECT_EQ(m.FlagsShown(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, StartViewFailure,
                         ::testing::Values(FailedCase{"ServerError", true, 500, false},
                                           FailedCase{"NotJson", true, 200, true},
                                           FailedCase{"NoServerSet", false, 200, false}),
                         [](const auto& info) { return std::string(info.param.what); });

// What the board's body says while it has no row to show.
std::string Message(MenuWorld& m) { return m.view->boardMessage->text; }
// Reads a row as the board shows it, whereas the overload above writes one as JSON. The index is
// not checked; callers pass 0 to 4.
std::string Row(MenuWorld& m, int i) { return m.view->nameRows[static_cast<std::size_t>(i)]->text; }

// An empty list is a good answer, not a failure: it has a text of its own and leaves the offline
// note hidden.
TEST(StartView, AnEmptyBoardSaysThereAreNoScoresYet) {
    MenuWorld m(R"({"scores":[]})");
    EXPECT_EQ(Message(m), StartScene::LoadingText);
    m.Settle();
    EXPECT_EQ(Message(m), StartView::EmptyText);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Row(m, i), "");
    EXPECT_FALSE(m.OfflineShown());
}

TEST_P(StartViewFailure, ABoardThatCannotBeReachedOrReadSaysSoInOneLineAndLoadsNoMore) {
    MenuWorld m(Page(5), GetParam().online);
    m.server.Serve(PagePath, HttpsFixture::Reply{GetParam().status, "nope"});
    m.Settle();
    m.world.Step(5);
    // A server error and a missing address share one text. Only an answer that came with status
    // 200 and could not be parsed gets the other.
    EXPECT_EQ(Message(m), GetParam().unreadable ? StartView::UnreadableText : StartView::UnreachableText);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Row(m, i), "");
}

TEST(StartView, TheRowsShowThePageLineByLine) {
    MenuWorld m(Page(2));
    m.Settle();
    EXPECT_EQ(Row(m, 0), "1. p1");
    EXPECT_EQ(Row(m, 1), "2. p2");
    // A missing row is an empty text here, while the joined column pads it with a space and a line
    // feed.
    EXPECT_EQ(Row(m, 2), "");
    EXPECT_EQ(m.view->scoreRows[0]->text, "10 000");
    EXPECT_EQ(Message(m), "");
}

// A failed page comes back by itself: the menu asks again every few seconds while it fails.
TEST(StartView, AFailedPageIsAskedForAgainUntilItLoads) {
    MenuWorld m;
    m.server.Serve(PagePath, HttpsFixture::Reply{500, ""});
    m.Settle();
    ASSERT_TRUE(m.OfflineShown());
    const int first = m.PageRequests();
    // Half the wait and then 0.6 of it make 1.1 in all: the first stop falls short of RetrySeconds
    // and the second is past it, so exactly one more request is due.
    m.world.StepSeconds(StartView::RetrySeconds * 0.5f);
    m.Settle();
    EXPECT_EQ(m.PageRequests(), first) << "not at once";
    m.world.StepSeconds(StartView::RetrySeconds * 0.6f);
    m.Settle();
    EXPECT_EQ(m.PageRequests(), first + 1);
    // Served before the next wait runs out, so the coming retry is the one that succeeds.
    m.server.Serve(PagePath, Page(3));
    m.world.StepSeconds(StartView::RetrySeconds + 0.1f);
    m.Settle();
    m.world.Step();
    EXPECT_FALSE(m.OfflineShown());
    EXPECT_EQ(Row(m, 0), "1. p1");
    const int loaded = m.PageRequests();
    m.world.StepSeconds(StartView::RetrySeconds * 2);
    m.Settle();
    EXPECT_EQ(m.PageRequests(), loaded) << "a page on screen is not asked for again";
}

// The arrows that cannot page any further are dimmed and take no press.
TEST(StartView, ArrowsThatCannotPageFurtherAreDimmed) {
    {
        // The enclosing block ends this world before the second one is built, so only one exists
        // at a time.
        MenuWorld m(Page(3));
        m.Settle();
        m.world.Step();
        Selectable* back = m.view->backButton.Get();
        Selectable* forward = m.view->forwardButton.Get();
        ASSERT_NE(back, nullptr);
        ASSERT_NE(forward, nullptr);
        EXPECT_FALSE(back->interactable) << "page 0";
        EXPECT_FALSE(forward->interactable) << "a short page is the last";
        // The bounds, below 0.5 when dimmed and above 0.9 when live, leave the exact tint free to
        // change.
        EXPECT_LT(back->GetComponent<Image>()->color.a, 0.5f);
    }
    MenuWorld full(Page(5));
    full.Settle();
    full.world.Step();
    EXPECT_TRUE(full.view->forwardButton->interactable);
    EXPECT_GT(full.view->forwardButton->GetComponent<Image>()->color.a, 0.9f);
    full.Press(">");
    full.world.Step();
    EXPECT_TRUE(full.view->backButton->interactable);
}

TEST(StartView, ALaterPageThatLoadsHidesTheOfflineNoteAgain) {
    MenuWorld m;
    m.server.Serve(PagePath, HttpsFixture::Reply{500, ""});
    m.Settle();
    ASSERT_TRUE(m.OfflineShown());
    m.server.Serve(PagePath, Page(2));
    // Asks for page 0 again directly, without waiting for the timed retry.
    m.view->ChangePage(0);
    m.Settle();
    m.world.Step();
    EXPECT_FALSE(m.OfflineShown());
    EXPECT_EQ(m.Names(), "1. p1\n2. p2\n \n \n \n");
}

TEST(StartView, AFailedPageIsAskedForAgainUntilTheServerAnswers) {
    MenuWorld m;
    m.server.Serve(PagePath, HttpsFixture::Reply{503, "down"});
    m.Settle();
    ASSERT_TRUE(m.OfflineShown());
    const int failed = m.PageRequests();
    // Still down at the next try: the note stays and another try follows.
    ASSERT_TRUE(m.StepUntil([&] { return m.PageRequests() > failed; }, 10));
    m.Settle();
    EXPECT_TRUE(m.OfflineShown());
    m.server.Serve(PagePath, Page(2));
    ASSERT_TRUE(m.StepUntil([&] { return !m.OfflineShown(); }, 10));
    EXPECT_EQ(m.Names(), "1. p1\n2. p2\n \n \n \n");
    EXPECT_EQ(m.view->page, 0);
    // Once a page is shown, no more tries come.
    const int shown = m.PageRequests();
    for (int i = 0; i < 600; ++i) m.world.Step();
    m.Settle();
    EXPECT_EQ(m.PageRequests(), shown);
}

struct StartCase {
    const char* what;
    bool hasName;
    // How often each of the two scenes must have been loaded after the press; one is 1 and the
    // other 0.
    int main;
    int name;
};

class StartViewStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartViewStart, StartLeadsToTheNameEntryOnlyWithoutAStoredName) {
    MenuWorld m;
    // Any value counts, even an empty one: the menu only asks whether the key is there.
    if (GetParam().hasName) Preferences::SetString("PlayerName", "");
    // MenuWorld adds no reporter, and the press needs one to record the session's start in.
    GameObject* reporter = CreateGameObject("Analytics");
    reporter->AddComponent<AnalyticsManager>();
    // Moves the clock well off zero, so that the check for more than 1.0 below tells a recorded
    // time from an untouched zero.
    m.world.StepSeconds(1.25f);
    const float pressedAt = Time::GameTime();
    testkit::ClickButton(m.world, "Start");
    m.world.Step(3);
    EXPECT_EQ(m.mainLoads, GetParam().main);
    EXPECT_EQ(m.nameLoads, GetParam().name);
    // The reporter has to outlive the change of scene that the press caused.
    ASSERT_TRUE(AnalyticsManager::Instance);
    EXPECT_NEAR(AnalyticsManager::Instance->startSession, pressedAt, 0.05f);
    EXPECT_GT(AnalyticsManager::Instance->startSession, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, StartViewStart,
                         ::testing::Values(StartCase{"WithAName", true, 1, 0}, StartCase{"WithoutAName", false, 0, 1}),
                         [](const auto& info) { return std::string(info.param.what); });

// With a game in progress Start continues it and "New game" beside it drops it first; without
// one there is no "New game".
struct KeptCase {
    const char* what;
    bool kept;
    const char* press;
    // Whether the saved game file is still there after the press. With none kept there is nothing
    // to leave behind, so it is false.
    bool keptAfter;
};

class StartViewKeptGame : public ::testing::TestWithParam<KeptCase> {};

TEST_P(StartViewKeptGame, StartContinuesItAndNewGameDropsIt) {
    MenuWorld m;
    // With a name stored, Start goes to Main and not to the name entry, so each case expects one
    // load of Main.
    Preferences::SetString("PlayerName", "ada");
    // mkdtemp overwrites the X characters in place, so this has to be a writable array and not a
    // string literal.
    char pattern[] = "/tmp/zuno-start-kept-XXXXXX";
    const std::filesystem::path folder = ::mkdtemp(pattern);
    ProfileFiles::Use(folder);
    if (GetParam().kept) {
        ASSERT_TRUE(ProfileFiles::Write(PreferenceKeys::SavedGameFile, "{}"));
    }
    // The constructor loaded the start scene before the folder and the file were set up. Loading
    // it again lets the menu see the saved game.
    m.world.engine().scenes().LoadNow(SceneNames::Start);
    m.world.StepSeconds(1.25f);
    EXPECT_EQ(testkit::FindButton(m.world.scene(), "New game") != nullptr, GetParam().kept);
    testkit::ClickButton(m.world, GetParam().press);
    m.world.Step(3);
    EXPECT_EQ(m.mainLoads, 1);
    // Main's builder only counts here, so a file that has gone was dropped by the menu itself.
    EXPECT_EQ(ProfileFiles::Exists(PreferenceKeys::SavedGameFile), GetParam().keptAfter);
    std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Cases, StartViewKeptGame,
                         ::testing::Values(KeptCase{"NoneKept", false, "Start", false},
                                           KeptCase{"StartContinues", true, "Start", true},
                                           KeptCase{"NewGameDrops", true, "New game", false}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(StartView, TheWordOfTheDayIsNeverTheEmptyEntryOfTheFinalLineFeed) {
    MenuWorld m;
    m.world.Step();
    ASSERT_NE(m.view->wotd->text, "");
    // "cat\ndog\nbird\n" holds four entries, one of them empty: a single draw meets it a quarter
    // of the time, the word of the day never.
    int emptyDraws = 0;
    // With one empty entry in four, 200 plain draws miss it with a chance of 0.75 to the power of
    // 200, about 1e-25.
    for (int i = 0; i < 200; ++i) {
        emptyDraws += m.view->dict->RandomWord().empty() ? 1 : 0;
        const std::string word = m.view->DrawWord();
        ASSERT_TRUE(WordDictionary::HasLetter(word)) << "draw " << i;
    }
    EXPECT_GT(emptyDraws, 0) << "the list must hold the empty entry for this test to mean something";
}

// The word of the day greets whoever opens the game, a child too: never a word of the profanity
// list built with the game, though those words stay playable.
TEST(StartView, TheWordOfTheDayIsNeverOnTheUnshownList) {
    testkit::TestWorld world;
    std::string error;
    StartSceneOptions options;
    // The other three words are on the unshown list, which leaves "cat" as the one possible result
    // and makes the draw predictable.
    options.wordList = TextAsset::FromString("orgy\ncat\nnude\nsexy\n");
    options.unshownWords = TextAsset::Load(ZUNO_BINARY_DIR "/bin/content/unshown.txt", &error);
    // Stops here if the list cannot be loaded, with the loader's message, since the rest depends
    // on it.
    ASSERT_TRUE(options.unshownWords) << error;
    options.mascot = false;
    StartScene::Register(world.engine().scenes(), options);
    world.engine().scenes().LoadNow(SceneNames::Start);
    StartView* view = testkit::FindComponent<StartView>(world.scene());
    ASSERT_NE(view, nullptr);
    world.Step();
    EXPECT_EQ(view->wotd->text, "cat");
    int unshownDraws = 0;
    for (int i = 0; i < 100; ++i) {
        const std::string drawn = view->dict->RandomWord();
        unshownDraws += drawn == "orgy" || drawn == "nude" || drawn == "sexy" ? 1 : 0;
        EXPECT_EQ(view->DrawWord(), "cat");
    }
    EXPECT_GT(unshownDraws, 0) << "a plain draw meets them";
    // The list narrows only what is drawn for display; the dictionary itself still accepts the
    // word.
    EXPECT_TRUE(view->dict->IsWord("orgy")) << "still playable";
}

} // namespace
} // namespace zuno
