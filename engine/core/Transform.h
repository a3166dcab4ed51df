#pragma once
// Transform: position, rotation (a quaternion) and scale of a GameObject, relative to its parent.
// Every GameObject has exactly one, made with it. The hierarchy itself lives on GameObject; the
// transform reads its parent through it.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Transform : public Component {
public:
    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const Vec3& p) {
        localPosition_ = p;
        MarkChanged();
    }
    Quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const Quat& q) {
        localRotation_ = q;
        MarkChanged();
    }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(const Vec3& s) {
        localScale_ = s;
        MarkChanged();
    }
    Vec3 LocalEulerAngles() const { return ToEuler(localRotation_); }
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(Euler(degrees)); }

    // World space.
    Vec3 Position() const;
    void SetPosition(const Vec3& p);
    Quat Rotation() const;
    void SetRotation(const Quat& q);
    Vec3 EulerAngles() const { return ToEuler(Rotation()); }
    void SetEulerAngles(const Vec3& degrees) { SetRotation(Euler(degrees)); }
    // The product of the scales up the hierarchy (exact without rotated, non-uniform parents).
    Vec3 LossyScale() const;

    Vec3 Forward() const { return Rotation() * Vec3(0, 0, 1); }
    Vec3 Right() const { return Rotation() * Vec3(1, 0, 0); }
    Vec3 Up() const { return Rotation() * Vec3(0, 1, 0); }

    // Turns the transform so that its forward points at `target`, its up as close to `up` as possible.
    void LookAt(const Vec3& target, const Vec3& up = Vec3(0, 1, 0));
    // Rotates by `degrees` about `axis`, in the transform's own space (self) or in world space.
    void Rotate(const Vec3& axis, float degrees, bool worldSpace = false);
    void Translate(const Vec3& delta) { SetPosition(Position() + delta); }

    Mat4 LocalToWorldMatrix() const;
    Mat4 WorldToLocalMatrix() const;
    Vec3 TransformPoint(const Vec3& p) const;
    Vec3 InverseTransformPoint(const Vec3& p) const;
    Vec3 TransformDirection(const Vec3& d) const { return Rotation() * d; }
    Vec3 InverseTransformDirection(const Vec3& d) const { return glm::inverse(Rotation()) * d; }

    // The parent's transform, or null for a root.
    Transform* Parent() const;
    // Re-parents the object; with worldPositionStays the world pose is kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const;
    Transform* GetChild(int i) const;
    // Finds a descendant by a path of names separated by '/' ("Body/Wheel FL").
    Transform* Find(std::string_view path) const;

    // Change stamps, for caches of world poses (physics shapes, draw matrices). Every change of a
    // local pose or of a parent takes the next number of one counter shared by all transforms, so a
    // world pose computed when GlobalChangeStamp() read S is still exact while WorldChangeStamp() <= S.
    uint64_t ChangeStamp() const { return changeStamp_; }
    // The newest stamp on the way up to the root (walks the parents).
    uint64_t WorldChangeStamp() const;
    static uint64_t GlobalChangeStamp() { return s_globalStamp; }
    // Called by every setter and on re-parenting.
    void MarkChanged() {
        changeStamp_ = ++s_globalStamp;
        if (watch_ == s_watch) s_watchedStamp = changeStamp_;
    }

    // Watching, for a cache that reads many transforms (the physics world's still colliders and the
    // objects above them) and wants to learn at once that none of them changed. The cache starts a
    // watch, which ends the one before it (there is one at a time, whichever cache started it), and
    // marks the transforms it reads; from then on every change of a marked transform sets
    // WatchedChangeStamp(). So while CurrentWatch() is still the cache's own watch and
    // WatchedChangeStamp() is at most a GlobalChangeStamp() S read after the marking, none of its
    // transforms changed since S. Transforms marked by an ended watch cost nothing any more.
    static uint32_t StartWatch() { return ++s_watch; }
    static uint32_t CurrentWatch() { return s_watch; }
    void Watch() const { watch_ = s_watch; }
    bool IsWatched() const { return watch_ == s_watch; }
    static uint64_t WatchedChangeStamp() { return s_watchedStamp; }

private:
    // Brings the cached world pose up to date when a change on the way up to the root is newer than
    // it. The cache holds exactly what the uncached walk returns, so reads through it are unchanged.
    void RefreshWorldPose() const;

    Vec3 localPosition_{0.0f};
    Quat localRotation_ = QuatIdentity();
    Vec3 localScale_{1.0f};
    uint64_t changeStamp_ = ++s_globalStamp;
    // World position and rotation of a parented transform, as of global stamp worldStamp_ (0: never).
    mutable Vec3 worldPosition_{0.0f};
    mutable Quat worldRotation_ = QuatIdentity();
    mutable uint64_t worldStamp_ = 0;
    mutable uint32_t watch_ = 0;  // the watch that marked it (0: none)
    static inline uint64_t s_globalStamp = 0;
    static inline uint64_t s_watchedStamp = 0;
    static inline uint32_t s_watch = 1;
};

}  // namespace engine
