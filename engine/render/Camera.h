#pragma once
// Camera: the view the world is drawn from — its object's transform (looking along +Z), the field of
// view and the clip planes. The main camera (Camera::Main) is the enabled one tagged "MainCamera",
// or else the enabled one with the highest depth. Virtual cameras move it; the renderer reads it.
//
// Screen points are in pixels of the screen (engine::Screen), origin at the bottom left, y up.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"

namespace engine {

enum class CameraClear { Sky, SolidColor, DepthOnly, Nothing };

struct ScreenRay {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
};

class Camera : public Component {
public:
    float fieldOfView = 50.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view's height in world units
    CameraClear clearFlags = CameraClear::Sky;
    Color backgroundColor = Rgba(49, 77, 121);
    // Cameras draw in rising depth order; later ones draw over earlier ones.
    float depth = 0.0f;
    // Layers drawn: bit n for layer n.
    uint32_t cullingMask = 0xffffffffu;
    // Part of the screen drawn into, in 0..1 of the screen: x, y, width, height.
    Vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};
    // The main camera takes the view of the live virtual camera (position, rotation, field of view,
    // clip planes) every frame, after the camera brain has blended it; off, it stays where it is put.
    bool followVirtualCameras = true;

    static Camera* Main();

    float Aspect() const;
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;
    Mat4 ProjectionMatrix(float aspect) const;
    Mat4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }

    // x, y in screen pixels; z is the distance in front of the camera (negative behind it).
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    // The point at distance z in front of the camera under screen point (x, y).
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    ScreenRay ScreenPointToRay(Vec2 screen) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// Puts the camera brain's view on the main camera, each frame right after the brain has run, so
// that the game's own after-frame work and the renderer see the same view.
class CameraFollower : public FrameSystem {
public:
    static constexpr unsigned kPhases = PhaseBit(FramePhase::AfterLateUpdate);
    // After the camera brain (40).
    static constexpr int kOrder = 45;

    explicit CameraFollower(Scene& scene) : scene_(scene) {}
    void Run(FramePhase phase, const Clock& clock) override;

private:
    Scene& scene_;
};

}  // namespace engine
