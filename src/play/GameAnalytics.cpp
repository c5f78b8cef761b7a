#include "play/GameAnalytics.h"

#include "online/AnalyticsManager.h"
#include "platform/core/Time.h"

namespace zuno {

// A game the board closed quickly was a hard one for the player.
const char* GameAnalytics::GameRating(float seconds) {
    if (seconds < 120) return "Hard";
    if (seconds < 300) return "Medium";
    return "Easy";
}

// A game played without a reporter (a scene started on its own) reports nothing.
void GameAnalytics::GameEnded() {
    if (AnalyticsManager* analytics = AnalyticsManager::Instance.Get())
        analytics->LogEvent(GameRating(Time::GameTime() - analytics->startSession));
}

} // namespace zuno
