/*
 * The local pose is what is stored; world values are derived from it by walking up the parents,
 * which GameObject holds. World position and rotation of a parented transform are cached and
 * checked against change stamps, while scale, matrices and point conversions are worked out on
 * each call. The world setters convert their argument into the parent's space, store it as a local
 * value and mark the change, which also makes the cached poses of descendants stale.
 */
#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"

namespace engine {

uint64_t Transform::WorldChangeStamp() const {
    uint64_t newest = changeStamp_;
    for (GameObject* g = gameObject().Parent(); g; g = g->Parent()) {
        // A change stamps only the transform it was made on, so a child must look at its
        // ancestors: own stamp 5 under a parent stamped 9 gives 9.
        uint64_t s = g->transform().changeStamp_;
        if (s > newest) newest = s;
    }
    return newest;
}

Transform* Transform::Parent() const {
    GameObject* p = gameObject().Parent();
    return p ? &p->transform() : nullptr;
}

void Transform::RefreshWorldPose() const {
    if (WorldChangeStamp() <= worldStamp_) return;
    Transform* p = Parent();
    worldPosition_ = p ? p->TransformPoint(localPosition_) : localPosition_;
    worldRotation_ = p ? p->Rotation() * localRotation_ : localRotation_;
    // Takes the global counter, not the newest stamp found on the path, since the next change
    // anywhere gets a higher number. With the counter at 12 and the path's newest at 9, the pose
    // stays valid until a change at 13 or later touches this path.
    worldStamp_ = s_globalStamp;
}

Vec3 Transform::Position() const {
    if (!gameObject().Parent()) return localPosition_;
    RefreshWorldPose();
    return worldPosition_;
}

void Transform::SetPosition(const Vec3& pos) {
    Transform* p = Parent();
    localPosition_ = p ? p->InverseTransformPoint(pos) : pos;
    MarkChanged();
}

Quat Transform::Rotation() const {
    if (!gameObject().Parent()) return localRotation_;
    RefreshWorldPose();
    return worldRotation_;
}

void Transform::SetRotation(const Quat& q) {
    Transform* p = Parent();
    // World rotation is parent times local, so the parent's inverse goes on the left. Normalizing
    // keeps rounding errors from building up over repeated sets.
    localRotation_ = p ? glm::normalize(glm::inverse(p->Rotation()) * q) : q;
    MarkChanged();
}

Vec3 Transform::LossyScale() const {
    Transform* p = Parent();
    return p ? p->LossyScale() * localScale_ : localScale_;
}

void Transform::LookAt(const Vec3& target, const Vec3& up) {
    Vec3 d = target - Position();
    // A target within about 1e-6 units gives no usable direction, so the rotation is kept.
    if (glm::dot(d, d) < 1e-12f) return;
    SetRotation(LookRotation(d, up));
}

void Transform::Rotate(const Vec3& axis, float degrees, bool worldSpace) {
    Quat r = AngleAxis(degrees, glm::normalize(axis));
    // The side of the product picks the space: on the left the turn is about a world axis, on the
    // right about the transform's own.
    if (worldSpace)
        SetRotation(r * Rotation());
    else
        SetLocalRotation(glm::normalize(localRotation_ * r));
}

Mat4 Transform::LocalToWorldMatrix() const {
    // Applied right to left: scale, rotation, then translation, the same order as in
    // TransformPoint.
    Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1.0f), localScale_);
    Transform* p = Parent();
    return p ? p->LocalToWorldMatrix() * local : local;
}

Mat4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

Vec3 Transform::TransformPoint(const Vec3& p) const {
    Vec3 local = localRotation_ * (localScale_ * p) + localPosition_;
    Transform* parent = Parent();
    return parent ? parent->TransformPoint(local) : local;
}

Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
    Transform* parent = Parent();
    // Undoes TransformPoint in reverse, so the outermost ancestor's pose comes off first and this
    // one's last.
    Vec3 inParent = parent ? parent->InverseTransformPoint(p) : p;
    Vec3 v = glm::inverse(localRotation_) * (inParent - localPosition_);
    // An axis scaled to 0 has no inverse; its coordinate becomes 0 instead of infinity or NaN.
    auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return Vec3(safeDiv(v.x, localScale_.x), safeDiv(v.y, localScale_.y), safeDiv(v.z, localScale_.z));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    gameObject().SetParent(parent ? &parent->gameObject() : nullptr, worldPositionStays);
}

int Transform::ChildCount() const { return int(gameObject().Children().size()); }

// A negative index turns into a huge size_t, so at() throws for it just as for one past the end.
Transform* Transform::GetChild(int i) const { return &gameObject().Children().at(size_t(i))->transform(); }

Transform* Transform::Find(std::string_view path) const {
    GameObject* g = gameObject().FindChild(path);
    return g ? &g->transform() : nullptr;
}

}  // namespace engine
