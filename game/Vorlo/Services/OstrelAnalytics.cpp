/*
 * Turns the game's two level events into publisher SDK calls, with the success flag choosing
 * between complete and fail at the end of a level.
 */
#include "game/Vorlo/Services/OstrelAnalytics.h"

#include "game/Vorlo/Services/PublisherSdk.h"

namespace Vorlo::Services {

void OstrelAnalytics::LevelStarted(bool success, int level) {
    (void)success;
    PublisherSdk::LevelStart(level, "", "");
}

void OstrelAnalytics::LevelFinished(bool success, int level) {
    if (success)
        PublisherSdk::LevelComplete(level, "", "");
    else
        PublisherSdk::LevelFail(level, "", "");
}

}  // namespace Vorlo::Services
