/*
 * Brings the game into one named state at one screen size with canned network answers, so that the
 * frame it draws can be examined. The constructor installs the answering client and its addresses.
 * Build then registers the scenes and hands over to one builder per scene, which sets answers and
 * preferences first, loads the scene, and steps the world until the state is reached. Frame turns
 * the scene as it then stands into a draw list, so it belongs after a Build that returned true.
 */
#include "layoutkit/LayoutStage.h"

#include <stdlib.h>

#include <algorithm>

#include "app/Autoplay.h"
#include "app/GameSetup.h"
#include "content/scenes/Blocks.h"
#include "content/scenes/MainScene.h"
#include "content/scenes/StartScene.h"
#include "mascot/Dude.h"
#include "menus/OptionsView.h"
#include "menus/StartView.h"
#include "menus/UIManager.h"
#include "platform/core/Device.h"
#include "platform/core/TextAsset.h"
#include "platform/store/Preferences.h"
#include "platform/store/ProfileFiles.h"
#include "platform/ui/FrameDrawList.h"
#include "platform/ui/GameAreaFrame.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "play/Board.h"
#include "play/DailyGame.h"
#include "play/Hand.h"
#include "play/Tile.h"
#include "presentation/PreferenceKeys.h"
#include "sceneflow/SceneNames.h"
#include "testkit/BuiltContent.h"

namespace zuno::testkit {

namespace {

// The constructor puts these two into the online settings and Send recognises requests by the same
// prefixes, so both sides must keep using the constants.
const std::string BoardUrl = "https://board.test";
const std::string DictionaryUrl = "https://dictionary.test";

// The text is pasted in unescaped, so a name or locale must hold no quote or backslash. The score
// goes out as a quoted string but the position as a bare number: Row("Ada", 1200, 1, "gb") gives
// "score":"1200" and "position":1.
std::string Row(const std::string& name, int score, int position, const std::string& locale) {
    return R"({"name":")" + name + R"(","score":")" + std::to_string(score) + R"(","level":"3","position":)" +
           std::to_string(position) + R"(,"pid":"p","locale":")" + locale + R"("})";
}

// A full page holds the names that are hardest to fit: the longest the entry takes, in wide
// letters and with a space, and one in a script the game's own font lacks.
std::string PageOf(const std::string& state) {
    if (state == "OneRow") return R"({"scores":[)" + Row("Ada", 1200, 1, "gb") + "]}";
    if (state == "FullPage")
        return R"({"scores":[)" + Row("Maximilian Alexandrowitz", 1234567, 1, "de") + "," +
               Row("WWWWWWWWWWWWWWWWWWWWWWWW", 987654, 2, "us") + "," + Row("山田太郎", 45678, 3, "jp") + "," +
               Row("Lena", 3210, 4, "se") + "," + Row("Omar", 99, 5, "zz") + "]}";
    // Any other state gets a valid page with no rows; BuildStart replaces it for the states that
    // need something else.
    return R"({"scores":[]})";
}

// Loaded on the first call and shared by every stage in the process. A null result is kept as
// well, so later calls do not try again; Build checks for it.
std::shared_ptr<const TextAsset> Words() {
    static std::shared_ptr<const TextAsset> words = TextAsset::Load(BuiltContentDir() / "words.txt", nullptr);
    return words;
}

// The list is written out by hand: a tutorial missing from it stays unseen and may start talking
// in states that are meant to be quiet.
void SeeEveryTutorial() {
    for (Tutorial t : {Tutorial::Intro, Tutorial::Word, Tutorial::Multiplier, Tutorial::Three, Tutorial::MultiReset,
                       Tutorial::HiScore, Tutorial::BigRound})
        Preferences::SetInt(Dude::GetTutorialName(t), 1);
}

} // namespace

std::string LayoutCase::Name() const {
    return what.scene + "_" + what.state + "_" + std::to_string(width) + "x" + std::to_string(height);
}

// The builders compare these strings literally, and an unmatched one is no error: "Hand",
// "EmptyBoard" and "Empty" are named nowhere else and simply get the plain scene. A misspelt state
// would do the same.
const std::vector<LayoutState>& LayoutStates() {
    static const std::vector<LayoutState> states = {
        {"Start", "EmptyBoard"},   {"Start", "OneRow"},     {"Start", "FullPage"},      {"Start", "Unreachable"},
        {"Name", "Empty"},         {"Name", "LongName"},    {"Main", "Hand"},           {"Main", "WordDefined"},
        {"Main", "MascotTalking"}, {"Main", "OptionsOpen"}, {"Main", "OptionsVolumes"}, {"Main", "MusicOff"},
        {"Main", "GameOver"},      {"Start", "Unreadable"}, {"Start", "DailyBoard"},    {"Main", "DailyGameOver"},
        {"Main", "DailyPractice"}, {"Start", "SavedGame"}};
    return states;
}

const std::vector<std::array<int, 2>>& LayoutSizes() {
    static const std::vector<std::array<int, 2>> sizes = {{1280, 720},  {390, 844}, {600, 1000}, {1024, 768},
                                                          {2560, 1080}, {320, 480}, {844, 390},  {390, 600}};
    return sizes;
}

// The full product, sizes varying fastest: 18 states on 8 screens make 144 cases.
std::vector<LayoutCase> LayoutCases() {
    std::vector<LayoutCase> cases;
    for (const LayoutState& s : LayoutStates())
        for (const auto& size : LayoutSizes()) cases.push_back({s, size[0], size[1]});
    return cases;
}

Rect GameAreaOf(Vector2 screen) { return GameAreaFrame::Of(screen); }

// The answer is settled here, when the request is made, and only delivered by Poll. Changing
// pageBody or boardReachable afterwards leaves requests already in flight as they were.
std::shared_ptr<HttpOperation> StageHttpClient::Send(HttpRequest request) {
    auto operation = std::make_shared<HttpOperation>();
    HttpResponse response{false, 404, {}, "not here"};
    if (request.url.rfind(BoardUrl + "/leaderboards/load-scores.php", 0) == 0) {
        response = boardReachable ? HttpResponse{true, 200, pageBody, {}} : HttpResponse{false, 0, {}, "unreachable"};
    } else if (request.url.rfind(DictionaryUrl, 0) == 0) {
        // Whatever follows the last slash is taken as the word, so an address ending in "/cat"
        // gets a definition of "cat".
        const std::string word = request.url.substr(request.url.rfind('/') + 1);
        response = {
            true,
            200,
            R"([{"word":")" + word +
                R"(","meanings":[{"partOfSpeech":"noun","definitions":[{"definition":"a small animal with soft fur and a long tail, kept as a pet"}]}]}])",
            {}};
    }
    pending.emplace_back(operation, std::move(response));
    return operation;
}

// The list is moved out before anything completes, because a completion may send a new request,
// and growing the vector being walked would invalidate the loop. Such a request waits for the next
// poll.
void StageHttpClient::Poll() {
    auto due = std::move(pending);
    pending.clear();
    for (auto& [operation, response] : due) operation->Complete(std::move(response));
}

LayoutStage::LayoutStage(const LayoutCase& c) : what(c) {
    http = std::make_unique<StageHttpClient>();
    world = std::make_unique<TestWorld>(7, Vector2{static_cast<float>(c.width), static_cast<float>(c.height)});
    HttpClient::Use(http.get());
    HttpClient::PollEachFrame(world->engine());
    OnlineSettings::Current().leaderboardUrl = BoardUrl;
    OnlineSettings::Current().dictionaryUrl = DictionaryUrl;
}

// The client in use and the settings end with the world's engine.
LayoutStage::~LayoutStage() {
    // The world goes first, while the client its engine polls still exists and before the profile
    // folder is deleted. The error code keeps a failed removal from throwing out of the
    // destructor.
    world.reset();
    std::error_code ignored;
    if (!savedGameProfile.empty()) std::filesystem::remove_all(savedGameProfile, ignored);
}

// Scene names other than "Start" and "Name" fall through to the play scene.
bool LayoutStage::Build(std::string& why) {
    auto& scenes = world->engine().scenes();
    MainSceneOptions main;
    main.wordList = Words();
    if (!main.wordList) {
        why = "no built word list in " + BuiltContentDir().string();
        return false;
    }
    main.decorations = 0;
    main.mascot = true;
    main.menus = true;
    RegisterMainScene(scenes, main);
    RegisterMenuScenes(scenes, main.wordList);
    if (what.what.scene == "Start") return BuildStart(why);
    if (what.what.scene == "Name") return BuildName(why);
    return BuildMain(why);
}

bool LayoutStage::BuildStart(std::string&) {
    // Set before the scene loads, since Send copies the body at the moment of asking.
    http->pageBody = PageOf(what.what.state);
    http->boardReachable = what.what.state != "Unreachable";
    // An answer cut off half way: its first rows came, the rest never did.
    if (what.what.state == "Unreadable") http->pageBody = PageOf("FullPage").substr(0, 160);
    if (what.what.state == "DailyBoard") http->pageBody = PageOf("FullPage");
    if (what.what.state == "SavedGame") {
        http->pageBody = PageOf("FullPage");
        // mkdtemp writes the folder's name over the X's, so this has to be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/zuno-layout-saved-XXXXXX";
        savedGameProfile = ::mkdtemp(pattern);
        ProfileFiles::Use(savedGameProfile);
        ProfileFiles::Write(PreferenceKeys::SavedGameFile, "{}");
    }
    world->engine().scenes().LoadNow(SceneNames::Start);
    world->StepSeconds(1);
    // Today's board, switched to as a player does.
    if (what.what.state == "DailyBoard")
        for (const auto& o : world->scene().Objects())
            if (auto* view = o->GetComponent<StartView>()) view->SwitchBoard();
    world->StepSeconds(2);
    return true;
}

// The caret is waited for last, with no step after it, so that Frame catches it showing. The
// search for a field only proves that there is one.
bool LayoutStage::BuildName(std::string& why) {
    world->engine().scenes().LoadNow(SceneNames::Name);
    world->StepSeconds(1.5f);
    if (what.what.state == "LongName") {
        world->Type("Maximilian Alexandrowitz");
        world->Step();
    }
    world->StepSeconds(1.5f);
    StepUntilCaret();
    InputField* field = nullptr;
    for (const auto& o : world->scene().Objects())
        if (auto* f = o->GetComponent<InputField>()) field = f;
    if (!field) {
        why = "the name entry has no field";
        return false;
    }
    return true;
}

// Looks before each step, so a caret already showing costs no time. After 120 steps without one it
// gives up silently and leaves the failure to the caller.
void LayoutStage::StepUntilCaret() {
    for (int i = 0; i < 120; ++i) {
        bool caret = false;
        for (const auto& o : world->scene().Objects())
            if (auto* f = o->GetComponent<InputField>(); f && f->CaretVisible()) caret = true;
        if (caret) return;
        world->Step();
    }
}

// Preferences and the daily choice come before the load, so the scene starts with them. After it
// there are three ways on: a bot plays until a word is formed, the board is filled to end the
// game, or the scene just runs, with the options opened where asked.
bool LayoutStage::BuildMain(std::string& why) {
    const std::string& state = what.what.state;
    Preferences::SetString("PlayerName", "Ada");
    if (state != "MascotTalking") SeeEveryTutorial();
    const bool daily = state == "DailyGameOver" || state == "DailyPractice";
    if (daily) {
        // Pinned to the day of the chosen daily game, so the result does not depend on when the
        // check runs.
        Device::SetTodayClock([] { return std::string("2026-12-26"); });
        // The practice card comes after the day's first game; the first one after yesterday's.
        Preferences::SetString("DailyLast", state == "DailyPractice" ? "2026-12-26" : "2026-12-25");
        Preferences::SetInt("DailyStreak", 11);
        Daily::Choose(DailyGame{"2026-12-26"});
    }
    world->engine().scenes().LoadNow(SceneNames::Main);
    Hand* hand = FindPlayDriver(world->scene());
    if (!hand) {
        why = "the play scene has no play driver";
        return false;
    }
    if (state == "WordDefined") {
        bool scored = false;
        // Kept and called first from the replacement, so whoever was already listening still hears
        // of each turn.
        auto earlier = hand->onTurnScored;
        hand->onTurnScored = [&scored, earlier](const TurnRecord& r) {
            if (earlier) earlier(r);
            scored = scored || !r.words.empty();
        };
        AutoplayBot bot(world->engine());
        bot.Attach(hand);
        // Ends at the first turn with a word, at game over, or after 36,000 frames, ten minutes at
        // 60 a second.
        for (int frame = 0; frame < 60 * 600 && !scored && !hand->IsGameOver(); ++frame) {
            bot.BeforeFrame();
            world->Step();
        }
        if (!scored) {
            why = "the bot formed no word";
            return false;
        }
        // Leaves time for the definition to be requested and answered.
        world->StepSeconds(1);
        return true;
    }
    if (state == "GameOver" || daily) {
        for (int r = 0; r < Board::Rows; ++r)
            for (int c = 0; c < Board::Columns; ++c) {
                // Cells are given column first. The position and LayTile below must use the same
                // pair, or a tile would be drawn in one cell and counted in another.
                Tile* tile = MakeTile(nullptr, Board::CellCentre(MainSceneLayout::GridFirst, {c, r}));
                tile->gameObject().layer = PlayLayers::Placed;
                tile->SetLetter("e");
                hand->LayTile({c, r}, tile);
            }
        // Laying tiles does not end the game by itself here; the game gets up to 600 frames to
        // notice the full board.
        for (int i = 0; i < 60 * 10 && !hand->IsGameOver(); ++i) world->Step();
        if (!hand->IsGameOver()) {
            why = "the game did not end on a full board";
            return false;
        }
        world->StepSeconds(3);
        return true;
    }
    world->StepSeconds(state == "MascotTalking" ? 5 : 3);
    // MusicOff belongs here too: its frame is taken with the options open.
    if (state == "OptionsOpen" || state == "OptionsVolumes" || state == "MusicOff") {
        OptionsView* view = nullptr;
        for (const auto& o : world->scene().Objects())
            if (auto* v = o->GetComponent<OptionsView>()) view = v;
        if (!view) {
            why = "the play scene has no options panel";
            return false;
        }
        view->ToggleOptions(true);
        if (state == "OptionsVolumes") {
            if (Slider* music = view->musicSlider.Get()) music->SetValue(0.7f);
            if (Slider* sound = view->soundSlider.Get()) sound->SetValue(0.3f);
        }
        if (state == "MusicOff")
            for (const auto& o : world->scene().Objects())
                if (auto* ui = o->GetComponent<UIManager>()) ui->ChangeMusic();
        world->StepSeconds(2);
    }
    return true;
}

// Each call rebuilds the same member, so an earlier reference then shows the new frame. The world
// is not stepped.
const DrawList& LayoutStage::Frame() {
    FrameDrawList::Build(world->scene(), world->engine().ScreenSize(), list);
    return list;
}

} // namespace zuno::testkit
