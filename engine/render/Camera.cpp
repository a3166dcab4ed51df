/*
 * Builds view and projection matrices from a camera's transform and fields, converts between world
 * and screen points, and picks the main camera. The matrices are worked out anew on each call, so
 * a changed field takes effect at once. OnEnable and OnDisable keep the camera in its scene's
 * RenderWorld, the list that Camera::Main and CameraFollower search. CameraFollower then copies
 * the brain's pose onto the main camera.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera/CameraBrain.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderWorld.h"

namespace engine {

Camera* Camera::Main() {
    Scene* s = Scene::Current();
    if (!s) return nullptr;
    Camera* best = nullptr;
    for (Camera* c : s->System<RenderWorld>().Cameras()) {
        if (c->gameObject().CompareTag("MainCamera")) return c;
        // The strict comparison keeps the first listed camera when depths are equal.
        if (!best || c->depth > best->depth) best = c;
    }
    return best;
}

float Camera::Aspect() const {
    // Uses the viewport's pixels, not the whole screen's: half the width of 1920x1080 gives 960 /
    // 1080, about 0.89. A zero height falls back to 1.
    float w = float(Screen::Width()) * viewport.z, h = float(Screen::Height()) * viewport.w;
    return h > 0.0f ? w / h : 1.0f;
}

Mat4 Camera::ViewMatrix() const {
    // Rigid inverse of the camera's pose; the world and view are both left-handed, +Z forward.
    const Transform& t = transform();
    // The conjugate inverts a unit quaternion. The translation applies first, then the rotation;
    // the object's scale plays no part.
    Mat4 rot = glm::mat4_cast(glm::conjugate(t.Rotation()));
    return rot * glm::translate(Mat4(1.0f), -t.Position());
}

Mat4 Camera::ProjectionMatrix() const { return ProjectionMatrix(Aspect()); }

Mat4 Camera::ProjectionMatrix(float aspect) const {
    if (orthographic) {
        float h = orthographicSize, w = h * aspect;
        return glm::orthoLH_NO(-w, w, -h, h, nearClip, farClip);
    }
    return glm::perspectiveLH_NO(fieldOfView * kDeg2Rad, aspect, nearClip, farClip);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    Vec4 view = ViewMatrix() * Vec4(world, 1.0f);
    Vec4 clip = ProjectionMatrix() * view;
    // Keeps the division finite for points in the camera's own plane. Behind a perspective camera
    // w is negative and x, y come out mirrored, so callers should check the sign of the returned
    // z.
    float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    Vec2 ndc(clip.x / w, clip.y / w);
    float sw = float(Screen::Width()), sh = float(Screen::Height());
    float x = (viewport.x + (ndc.x * 0.5f + 0.5f) * viewport.z) * sw;
    float y = (viewport.y + (ndc.y * 0.5f + 0.5f) * viewport.w) * sh;
    return Vec3(x, y, view.z);
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    ScreenRay r = ScreenPointToRay(Vec2(screen));
    Vec3 fwd = transform().Forward();
    // In perspective, z is depth along the forward axis, not length along the ray. A ray 60
    // degrees off axis has along = 0.5, so depth 10 needs 20 units of travel.
    float along = glm::dot(r.direction, fwd);
    return r.origin + r.direction * (along > 1e-6f ? screen.z / along : screen.z);
}

ScreenRay Camera::ScreenPointToRay(Vec2 screen) const {
    float sw = float(Screen::Width()), sh = float(Screen::Height());
    Vec2 ndc(((screen.x / sw) - viewport.x) / viewport.z * 2.0f - 1.0f,
             ((screen.y / sh) - viewport.y) / viewport.w * 2.0f - 1.0f);
    // Undoes the projection at depth -1 (near plane) and 1 (far plane), matching the _NO matrices.
    // Perspective rays start at the camera; orthographic ones are parallel, so each starts at its
    // own near-plane point.
    Mat4 inv = glm::inverse(ProjectionMatrix() * ViewMatrix());
    Vec4 a = inv * Vec4(ndc, -1.0f, 1.0f);
    Vec4 b = inv * Vec4(ndc, 1.0f, 1.0f);
    Vec3 pa = Vec3(a) / a.w, pb = Vec3(b) / b.w;
    ScreenRay r;
    r.origin = orthographic ? pa : transform().Position();
    Vec3 d = pb - r.origin;
    float l = glm::length(d);
    r.direction = l > 1e-9f ? d / l : transform().Forward();
    return r;
}

void Camera::OnEnable() {
    scene().System<RenderWorld>().Add(this);
    scene().System<CameraFollower>();
}

void CameraFollower::Run(FramePhase, const Clock&) {
    CameraBrain& brain = scene_.System<CameraBrain>();
    if (!brain.HasOutput()) return;
    // The main camera of this scene (Camera::Main works on the current scene, which may be another).
    Camera* main = nullptr;
    for (Camera* c : scene_.System<RenderWorld>().Cameras()) {
        if (c->gameObject().CompareTag("MainCamera")) {
            main = c;
            break;
        }
        if (!main || c->depth > main->depth) main = c;
    }
    if (!main || !main->followVirtualCameras) return;
    // These five values are overwritten on each run while following is on, so set them by hand
    // only with followVirtualCameras off.
    const CameraPose& pose = brain.Output();
    main->transform().SetPosition(pose.position);
    main->transform().SetRotation(pose.rotation);
    main->fieldOfView = pose.fieldOfView;
    main->nearClip = pose.nearClip;
    main->farClip = pose.farClip;
}
void Camera::OnDisable() { scene().System<RenderWorld>().Remove(this); }

}  // namespace engine
