#pragma once
#include <array>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "online/OnlineSettings.h"
#include "platform/core/Math.h"
#include "platform/net/HttpClient.h"
#include "platform/render/DrawList.h"
#include "testkit/TestWorld.h"

namespace zuno::testkit {

// One scene in one state, as a player meets it.
struct LayoutState {
    std::string scene; // "Start", "Name" or "Main"
    std::string state;
};

struct LayoutCase {
    LayoutState what;
    int width = 1280, height = 720;
    // "Start_FullPage_1280x720"
    std::string Name() const;
};
inline void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.Name(); }

// Every scene in every state the layout is checked in, on every screen: phones upright and on
// their side, a short browser window on a phone, tablets, desktops and an ultrawide monitor, down
// to 320 x 480.
const std::vector<LayoutState>& LayoutStates();
const std::vector<std::array<int, 2>>& LayoutSizes();
std::vector<LayoutCase> LayoutCases();

// The widest area the game lays itself out in: the whole screen up to 16:9, centred.
Rect GameAreaOf(Vector2 screen);

// An HTTP client with no network that answers at the next poll: leaderboard pages with a chosen
// body (or a failure), definitions with one fixed meaning, everything else 404.
class StageHttpClient : public HttpClient {
public:
    std::string pageBody = R"({"scores":[]})";
    bool boardReachable = true;

    std::shared_ptr<HttpOperation> Send(HttpRequest request) override;
    void Poll() override;
    std::size_t InFlight() const override { return pending.size(); }

private:
    std::vector<std::pair<std::shared_ptr<HttpOperation>, HttpResponse>> pending;
};

// A headless world of the case's size holding the case's scene in its state: loaded, played to
// the state and stepped a few seconds on.
class LayoutStage {
public:
    explicit LayoutStage(const LayoutCase& c);
    ~LayoutStage();
    LayoutStage(const LayoutStage&) = delete;
    LayoutStage& operator=(const LayoutStage&) = delete;

    // False with the reason when the state could not be reached.
    bool Build(std::string& why);
    TestWorld& World() { return *world; }
    // The frame's draw list as the backend would get it.
    const DrawList& Frame();

private:
    bool BuildStart(std::string& why);
    bool BuildName(std::string& why);
    bool BuildMain(std::string& why);
    void StepUntilCaret();

    LayoutCase what;
    std::unique_ptr<StageHttpClient> http;
    std::unique_ptr<TestWorld> world;
    // A profile folder holding a game in progress, for the start menu that offers to continue it.
    std::filesystem::path savedGameProfile;
    DrawList list;
};

} // namespace zuno::testkit
