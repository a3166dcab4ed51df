/*
 * Each read goes to the clock of the current scene, looked up anew per call, or to a constant
 * default clock while there is no scene.
 */
#include "engine/core/Time.h"

#include "engine/core/Scene.h"

namespace engine {

namespace {
const Clock kStopped{};
const Clock& C() {
    Scene* s = Scene::Current();
    return s ? s->clock() : kStopped;
}
}  // namespace

float Time::DeltaTime() { return C().deltaTime; }
float Time::UnscaledDeltaTime() { return C().unscaledDeltaTime; }
double Time::Now() { return C().time; }
double Time::UnscaledNow() { return C().unscaledTime; }
float Time::TimeScale() { return C().timeScale; }
void Time::SetTimeScale(float scale) {
    // Negative scales become 0; without a scene the call has no effect.
    if (Scene* s = Scene::Current()) s->clock().timeScale = scale < 0.0f ? 0.0f : scale;
}
bool Time::Paused() {
    return C().paused;
}
uint64_t Time::FrameCount() { return C().frameCount; }

}  // namespace engine
