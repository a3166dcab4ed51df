#pragma once
// RaceView: the race's name and the lap counter ("2 / 5"). Bound once per race by the installer after
// the race has been set up; its subscription lives with the view.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace Racing {
class Race;
}

namespace Racing::Views {

class RaceView : public engine::Component {
public:
    // --- Authored.
    engine::Ptr<engine::ui::Text> _lapText;
    engine::Ptr<engine::ui::Text> _raceText;

    void Bind(Race& race);
};

}  // namespace Racing::Views
