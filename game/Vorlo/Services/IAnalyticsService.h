#pragma once
// IAnalyticsService: the analytics operations the game reports through. GameCore finds an
// implementation on its own scene object when it is created; with none there, nothing is reported.

namespace Vorlo::Services {

class IAnalyticsService {
public:
    virtual ~IAnalyticsService() = default;

    // A level (race) has started; `success` carries no meaning here.
    virtual void LevelStarted(bool success, int level) = 0;
    // A level has ended: completed when `success`, else failed.
    virtual void LevelFinished(bool success, int level) = 0;
};

}  // namespace Vorlo::Services
