#include "game/Scenes/PlaceholderRace.h"

#include "engine/core/Log.h"
#include "engine/reactive/Timers.h"
#include "game/Game/GameCore.h"
#include "game/Game/MonetizationService.h"

namespace Scenes {

void PlaceholderRace::Start() {
    MonetizationService::IntersAvail = !IsTutorial;
    engine::Log::Info(Title + " started");
    // Bound to this component: a race destroyed early ends its timer with it.
    _end = engine::Timer(Duration, [this] {
        engine::Log::Info(Title + " finished");
        MonetizationService::ShowInter("race_end");
        GameCore::Instance().EndRace();
    });
}

}  // namespace Scenes
