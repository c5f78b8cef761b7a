#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "online/CustomCertificateHandler.h"
#include "online/LeaderBoard.h"
#include "online/Secrets.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/core/SingleInstance.h"

namespace zuno {

// The leaderboard client: loads pages into the two column texts the start menu shows (with a
// flag per row), submits finished games and looks up the rank of the last submission. Every
// request is a fire-and-forget timed routine; failures are silent and change nothing, except that
// a submission the server did not take is kept in the preferences and sent again later (the
// server keeps each player's best, so sending one twice is harmless).
class ScoreManager : public Component, public SingleInstance<ScoreManager> {
public:
    struct Submission {
        std::string entryName;
        std::int64_t scoreSub = 0;
        std::int64_t levelSub = 0;
        std::string id;
        // The board it goes to; empty: the client's `gameName`.
        std::string game = {};

        bool operator==(const Submission&) const = default;
    };

    // Kept at most; past that the lowest score goes, since the server keeps each player's best.
    static constexpr std::size_t MaxPending = 20;
    // The first try again after a failed send, doubled after each failure up to the longest.
    static constexpr float FirstRetrySeconds = 3;
    static constexpr float LongestRetrySeconds = 60;

    std::string gameName;
    // The board the pages come from when it is not `gameName` (the start menu's switch to
    // today's board); empty: `gameName`.
    std::string pageGame;
    std::int32_t perPage = 5;
    std::vector<std::function<void()>> onLoaded;
    // Raised when a page load ends without a page (offline, no answer, a body that cannot be
    // read); the start menu then tells the player the board is out of reach.
    std::vector<std::function<void()>> onFailed;
    // Whether the last failed page came as an answer that could not be read, rather than no answer
    // (offline, no server set, an error status).
    bool LastPageUnreadable() const { return lastPageUnreadable; }
    std::string playerName;
    CustomCertificateHandler certHandler;

    // The server's base address and the check constants; taken from the settings at creation.
    std::string baseUrl;
    CheckConstants checkConstants;

    // The first live client becomes the instance; a later one removes its scene object.
    void Awake() override;

    // Pages come from the board `game` from the next load on (empty: the game's own board), whose
    // end is not known yet.
    void ChooseBoard(std::string game) {
        pageGame = std::move(game);
        endReached = false;
    }
    // Starts loading page `p` (0 is the first); returns at once.
    void LoadLeaderBoards(std::int32_t p);
    // Remembers the submission and starts sending it; the rank is looked up 0.75 s after it ends.
    // `game` names the board when it is not `gameName` (a daily game's); empty: `gameName`.
    void SubmitScore(std::string entryName, std::int64_t scoreSub, std::int64_t levelSub, std::string id,
                     std::string game = {});
    // Starts a rank lookup when the last submission scored at least 1.
    void FindPlayerRank();
    void UploadingDone();
    // Erases every preference, then forgets the last submission's name and score.
    void ResetScores();

    // True while a submission or its rank lookup has not finished (the bot waits for it).
    bool SubmissionPending() const { return submissionsInFlight > 0; }
    // The submissions kept for sending again, oldest first.
    static std::vector<Submission> Unsent();

    // The check number and the score of the last submission (0 once forgotten).
    std::int32_t Check() const { return check; }
    std::int64_t LastScore() const { return score; }
    // The rank of the last submission once looked up; -1 before.
    std::int32_t LocalRank() const { return localRank; }
    // The page shown last, as its two columns (rank and name, score) of one line per row.
    const std::string& PositionsText() const { return leaderBoardPositionsString; }
    const std::string& ScoresText() const { return leaderBoardScoresString; }
    // Whether the page shown last is the board's last.
    bool EndReached() const { return endReached; }
    // The page shown last.
    const LeaderBoard& Page() const { return data; }
    // Every submission handed over, oldest first.
    const std::vector<Submission>& Submissions() const { return submissions; }

    std::string PageUrl(std::int32_t p) const;
    std::string SubmissionUrl() const;
    std::string SubmissionUrl(const Submission& submission) const;
    std::string RankUrl() const;

private:
    Routine LoadPage(std::int32_t p);
    Routine Submit();
    Routine LookUpRank();
    Routine SendUnsent();
    Routine RetryLater(float seconds);
    void RetryUnsent();
    static void Keep(const Submission& submission);
    static void Forget(const Submission& submission);
    static void SaveUnsent(const std::vector<Submission>& unsent);
    void ShowPage();
    void PageFailed(bool unreadable = false);
    HttpRequest Get(std::string url) const;
    const std::string& BoardOf(const std::string& game) const { return game.empty() ? gameName : game; }

    // The last submission as sent.
    std::int32_t check = 0;
    std::int64_t score = 0;
    std::int64_t wave = 0;
    std::string identifier;
    std::int32_t localRank = -1;
    std::string leaderBoardPositionsString;
    std::string leaderBoardScoresString;
    bool endReached = false;
    bool lastPageUnreadable = false;
    LeaderBoard data;
    std::vector<Submission> submissions;

    // The board of the last submission, for its rank lookup; empty: `gameName`.
    std::string lastGame;
    int submissionsInFlight = 0;
    bool sendingUnsent = false;
    bool retryWaiting = false;
    float retrySeconds = FirstRetrySeconds;
};

} // namespace zuno
