/*
 * Mixes two camera poses at one weight, for a view part-way between them.
 */
#include "engine/camera/CameraPose.h"

namespace engine {

CameraPose Blend(const CameraPose& a, const CameraPose& b, float t) {
    CameraPose out;
    out.position = Lerp(a.position, b.position, t);
    // Renormalised, so rounding in the slerp cannot build up a non-unit rotation.
    out.rotation = glm::normalize(glm::slerp(a.rotation, b.rotation, t));
    out.fieldOfView = Lerp(a.fieldOfView, b.fieldOfView, t);
    out.nearClip = Lerp(a.nearClip, b.nearClip, t);
    out.farClip = Lerp(a.farClip, b.farClip, t);
    return out;
}

}  // namespace engine
