#pragma once
// OstrelAnalytics: the analytics adapter over the publisher SDK. Sits on GameCore's own object, which
// looks it up there when it is created. No fields, no state.

#include "engine/core/Component.h"
#include "game/Vorlo/Services/IAnalyticsService.h"

namespace Vorlo::Services {

class OstrelAnalytics : public engine::Component, public IAnalyticsService {
public:
    // The SDK's level-start event, both detail strings empty.
    void LevelStarted(bool success, int level) override;
    // The SDK's level-complete event when `success`, else its level-fail event; details empty.
    void LevelFinished(bool success, int level) override;
};

}  // namespace Vorlo::Services
