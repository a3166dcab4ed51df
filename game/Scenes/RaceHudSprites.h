#pragma once
// The race interface's own pictures, painted in code: the faces of its buttons, the icons of its
// actions, the start lamp, the pointers of the tutorial's cards. White pictures take the colour of the
// image that shows them; the faces are shaded, so a tint keeps their depth.
//   hud_face_light, hud_face_orange, hud_face_red, hud_face_dark   (sliced button faces)
//   hud_frame                                                        (sliced, white, to tint)
//   hud_ko, hud_boost, hud_car, hud_stopwatch, hud_radio, hud_tap, hud_arrow_down, hud_lamp   (white)

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Painter.h"

namespace Scenes {

struct HudPicture {
    std::string name;
    std::function<engine::Painter()> paint;
    engine::Vec4 border{0.0f};  // left, bottom, right, top: the slices of a face
};

// Every picture above, in that order.
const std::vector<HudPicture>& RaceHudPictures();
// Makes them known to the interface, painted when it first draws them. Safe to call again.
void ProvideRaceHudSprites();

}  // namespace Scenes
