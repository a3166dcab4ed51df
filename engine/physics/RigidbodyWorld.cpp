#include "engine/physics/RigidbodyWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BallJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

constexpr int kIterations = 12;
// Of a contact's or a joint's error, the share corrected per second is kBaumgarte / step.
constexpr float kBaumgarte = 0.2f;
// Sinking this deep is let be, so that a body at rest keeps touching instead of jittering.
constexpr float kSlop = 0.005f;
// Contacts are kept this far before the surfaces touch, so a fast body stops on them.
constexpr float kMargin = 0.04f;
constexpr float kFriction = 0.6f;
// A body slower than this (and spinning slower than kSleepSpin) for kSleepAfter seconds sleeps.
constexpr float kSleepSpeed = 0.05f;
constexpr float kSleepSpin = 0.1f;
constexpr float kSleepAfter = 0.5f;

bool Simulated(const Rigidbody* b) {
    return b && !b->IsKinematic();
}

Vec3 Orthogonal(const Vec3& n) {
    const Vec3 t = std::abs(n.x) < 0.6f ? glm::cross(n, Vec3(1, 0, 0)) : glm::cross(n, Vec3(0, 1, 0));
    return glm::normalize(t);
}

glm::mat3 Skew(const Vec3& r) {
    return glm::mat3(0.0f, r.z, -r.y, -r.z, 0.0f, r.x, r.y, -r.x, 0.0f);
}

}  // namespace

// A body's inverse inertia in world axes; nothing for a kinematic body.
glm::mat3 RigidbodyWorld::InverseInertia(const Rigidbody& body) {
    if (body.kinematic_) return glm::mat3(0.0f);
    const glm::mat3 rot = glm::mat3_cast(body.rotation_);
    glm::mat3 diagonal(0.0f);
    for (int a = 0; a < 3; ++a) diagonal[a][a] = body.inverseInertiaLocal_[a];
    return rot * diagonal * glm::transpose(rot);
}

namespace {

// How far inside `box` the point `p` is, along the box's nearest face, and that face's normal. The
// depth is negative outside, down to -kMargin; false beyond.
bool PointInBox(const Vec3& p, const OrientedBox& box, Vec3& normal, float& depth) {
    const Vec3 d = p - box.center;
    float best = 1e30f;
    int axis = -1;
    float sign = 1.0f;
    for (int a = 0; a < 3; ++a) {
        const float along = glm::dot(d, box.axis[a]);
        const float inside = box.half[a] - std::abs(along);
        if (inside < -kMargin) return false;
        if (inside < best) {
            best = inside;
            axis = a;
            sign = along < 0.0f ? -1.0f : 1.0f;
        }
    }
    // Outside along more than one axis (near an edge) the nearest face still holds the body off.
    normal = box.axis[axis] * sign;
    depth = best;
    return true;
}

}  // namespace

RigidbodyWorld::~RigidbodyWorld() {
    for (Rigidbody* b : bodies_) b->world_ = nullptr;
    for (BallJoint* j : joints_) j->world_ = nullptr;
}

void RigidbodyWorld::Add(Rigidbody* b) {
    bodies_.push_back(b);
}
void RigidbodyWorld::Remove(Rigidbody* b) {
    std::erase(bodies_, b);
    std::erase_if(contacts_, [b](const Contact& c) { return c.body == b; });
}
void RigidbodyWorld::Add(BallJoint* j) {
    joints_.push_back(j);
}
void RigidbodyWorld::Remove(BallJoint* j) {
    std::erase(joints_, j);
}

size_t RigidbodyWorld::AwakeCount() const {
    return size_t(std::count_if(bodies_.begin(), bodies_.end(),
                                [](const Rigidbody* b) { return Simulated(b) && !b->IsSleeping(); }));
}

void RigidbodyWorld::Run(FramePhase, const Clock& clock) {
    pending_ += double(clock.deltaTime);
    int steps = 0;
    while (pending_ >= double(kStep) - 1e-9 && steps < kMaxStepsPerFrame) {
        Step();
        pending_ -= double(kStep);
        ++steps;
    }
    // A frame longer than the steps it may take drops the rest rather than falling behind for good.
    if (steps == kMaxStepsPerFrame) pending_ = std::min(pending_, double(kStep));
}

void RigidbodyWorld::FindContacts(Rigidbody& body) {
    PhysicsWorld& physics = PhysicsWorld::Of(scene_);
    static thread_local std::vector<PhysicsWorld::Overlapping> near;
    for (Collider* own : body.gameObject().GetComponents<Collider>()) {
        if (!own->IsActiveAndEnabled() || own->IsTrigger()) continue;
        const WorldVolume shape = own->ComputeWorldVolume();
        Aabb reach = shape.bounds;
        reach.min -= Vec3(kMargin);
        reach.max += Vec3(kMargin);
        physics.OverlapBounds(reach, body.CollisionMask(), near);
        for (const PhysicsWorld::Overlapping& o : near) {
            // Bodies meet the world only: colliders on objects without a body.
            if (o.collider->GetComponent<Rigidbody>()) continue;
            auto add = [&](const Vec3& point, const Vec3& normal, float depth) {
                Contact c{&body, point, normal, depth};
                c.tangent[0] = Orthogonal(normal);
                c.tangent[1] = glm::cross(normal, c.tangent[0]);
                contacts_.push_back(c);
            };
            const WorldVolume& world = o.volume;
            if (shape.shape == ColliderShape::Box) {
                const OrientedBox& b = shape.box;
                for (int corner = 0; corner < 8; ++corner) {
                    const Vec3 p = b.center + b.axis[0] * (corner & 1 ? b.half.x : -b.half.x) +
                                   b.axis[1] * (corner & 2 ? b.half.y : -b.half.y) +
                                   b.axis[2] * (corner & 4 ? b.half.z : -b.half.z);
                    Vec3 n;
                    float depth;
                    if (world.shape == ColliderShape::Box) {
                        if (PointInBox(p, world.box, n, depth)) add(p, n, depth);
                    } else {
                        const Vec3 d = p - world.sphere.center;
                        const float dist = glm::length(d);
                        if (dist > 1e-6f && dist < world.sphere.radius + kMargin)
                            add(p, d / dist, world.sphere.radius - dist);
                    }
                }
            } else {
                const Sphere& s = shape.sphere;
                if (world.shape == ColliderShape::Box) {
                    const Vec3 q = world.box.ClosestPoint(s.center);
                    const Vec3 d = s.center - q;
                    const float dist = glm::length(d);
                    if (dist > 1e-6f) {
                        if (dist < s.radius + kMargin) add(q, d / dist, s.radius - dist);
                    } else {
                        // The centre is inside the box: out through the nearest face.
                        Vec3 n;
                        float depth;
                        if (PointInBox(s.center, world.box, n, depth))
                            add(s.center - n * s.radius, n, depth + s.radius);
                    }
                } else {
                    const Vec3 d = s.center - world.sphere.center;
                    const float dist = glm::length(d);
                    const float reachOf = s.radius + world.sphere.radius;
                    if (dist > 1e-6f && dist < reachOf + kMargin) {
                        const Vec3 n = d / dist;
                        add(world.sphere.center + n * world.sphere.radius, n, reachOf - dist);
                    }
                }
            }
        }
    }
}

void RigidbodyWorld::SolveContact(Contact& c) {
    Rigidbody& b = *c.body;
    const Vec3 r = c.point - b.position_;
    const float invMass = b.InverseMass();
    auto velocityAt = [&] { return b.velocity_ + glm::cross(b.angularVelocity_, r); };
    auto effective = [&](const Vec3& dir) {
        return invMass + glm::dot(dir, glm::cross(b.ApplyInverseInertia(glm::cross(r, dir)), r));
    };
    auto apply = [&](const Vec3& impulse) {
        b.velocity_ += impulse * invMass;
        b.angularVelocity_ += b.ApplyInverseInertia(glm::cross(r, impulse));
    };

    // No sinking in: push out what is too deep; a contact not yet touching lets the body come as
    // near as the gap within this step.
    const float vn = glm::dot(velocityAt(), c.normal);
    const float bias =
        c.depth > kSlop ? kBaumgarte / kStep * (c.depth - kSlop) : (c.depth < 0.0f ? c.depth / kStep : 0.0f);
    const float kn = effective(c.normal);
    if (kn <= 0.0f) return;
    const float lambda = (-vn + bias) / kn;
    const float total = std::max(c.normalImpulse + lambda, 0.0f);
    apply(c.normal * (total - c.normalImpulse));
    c.normalImpulse = total;

    // Friction along the surface, up to the share of the pressing impulse.
    for (int k = 0; k < 2; ++k) {
        const Vec3& t = c.tangent[k];
        const float kt = effective(t);
        if (kt <= 0.0f) continue;
        const float lt = -glm::dot(velocityAt(), t) / kt;
        const float limit = kFriction * c.normalImpulse;
        const float next = std::clamp(c.tangentImpulse[k] + lt, -limit, limit);
        apply(t * (next - c.tangentImpulse[k]));
        c.tangentImpulse[k] = next;
    }
}

void RigidbodyWorld::SolveJoint(BallJoint& j, bool damp) {
    Rigidbody* a = j.Body();
    Rigidbody* b = j.ConnectedBody.get();
    if (!a) return;
    const Vec3 scaleA = glm::abs(a->transform().LossyScale());
    const Vec3 ra = a->rotation_ * (j.Anchor * scaleA - a->comLocal_);
    const Vec3 pa = a->position_ + ra;
    Vec3 rb(0.0f), pb = j.ConnectedAnchor;
    if (b) {
        const Vec3 scaleB = glm::abs(b->transform().LossyScale());
        rb = b->rotation_ * (j.ConnectedAnchor * scaleB - b->comLocal_);
        pb = b->position_ + rb;
    }
    const float ma = a->InverseMass(), mb = b ? b->InverseMass() : 0.0f;
    if (ma + mb <= 0.0f) return;

    // The bodies' turning against each other, taken away by the joint's damping once per step.
    if (damp && b && j.Damping > 0.0f) {
        const glm::mat3 ia = InverseInertia(*a), ib = InverseInertia(*b);
        const glm::mat3 k = ia + ib;
        if (std::abs(glm::determinant(k)) > 1e-12f) {
            const Vec3 relative = b->angularVelocity_ - a->angularVelocity_;
            const Vec3 impulse = glm::inverse(k) * (relative * (1.0f - std::exp(-j.Damping * kStep)));
            a->angularVelocity_ += ia * impulse;
            b->angularVelocity_ -= ib * impulse;
        }
    }

    // The two points together.
    const Vec3 va = a->velocity_ + glm::cross(a->angularVelocity_, ra);
    const Vec3 vb = b ? b->velocity_ + glm::cross(b->angularVelocity_, rb) : Vec3(0.0f);
    glm::mat3 k = glm::mat3(ma + mb);
    auto addArm = [&k](const Rigidbody& body, const Vec3& r) {
        const glm::mat3 s = Skew(r);
        k -= s * InverseInertia(body) * s;
    };
    addArm(*a, ra);
    if (b) addArm(*b, rb);
    if (std::abs(glm::determinant(k)) < 1e-12f) return;
    const Vec3 error = pb - pa;
    const Vec3 lambda = glm::inverse(k) * (-(vb - va) - error * (kBaumgarte / kStep));
    a->velocity_ -= lambda * ma;
    a->angularVelocity_ -= a->ApplyInverseInertia(glm::cross(ra, lambda));
    if (b) {
        b->velocity_ += lambda * mb;
        b->angularVelocity_ += b->ApplyInverseInertia(glm::cross(rb, lambda));
    }
}

void RigidbodyWorld::UpdateSleep() {
    for (Rigidbody* b : bodies_) {
        if (!Simulated(b) || b->sleeping_) continue;
        const bool still =
            glm::length(b->velocity_) < kSleepSpeed && glm::length(b->angularVelocity_) < kSleepSpin;
        b->stillFor_ = still ? b->stillFor_ + kStep : 0.0f;
    }
    // A jointed body sleeps only with its neighbours: a figure comes to rest as a whole.
    std::vector<Rigidbody*> restless;
    for (Rigidbody* b : bodies_)
        if (Simulated(b) && !b->sleeping_ && b->stillFor_ < kSleepAfter) restless.push_back(b);
    for (BallJoint* j : joints_) {
        Rigidbody* a = j->Body();
        Rigidbody* c = j->ConnectedBody.get();
        if (!a || !c) continue;
        const bool aRestless = std::find(restless.begin(), restless.end(), a) != restless.end();
        const bool cRestless = std::find(restless.begin(), restless.end(), c) != restless.end();
        if (aRestless && Simulated(c)) c->stillFor_ = std::min(c->stillFor_, kSleepAfter * 0.5f);
        if (cRestless && Simulated(a)) a->stillFor_ = std::min(a->stillFor_, kSleepAfter * 0.5f);
    }
    for (Rigidbody* b : bodies_) {
        if (!Simulated(b) || b->sleeping_ || b->stillFor_ < kSleepAfter) continue;
        b->sleeping_ = true;
        b->velocity_ = b->angularVelocity_ = Vec3(0.0f);
    }
}

void RigidbodyWorld::Step() {
    if (bodies_.empty()) return;
    // Poses: kinematic bodies stand where their transforms are; a simulated one is taken up again
    // when something else moved its transform.
    for (Rigidbody* b : bodies_) {
        if (b->kinematic_ || !b->posed_ || b->transform().WorldChangeStamp() != b->writtenStamp_)
            b->TakePose();
    }
    // A sleeping body jointed to an awake one wakes with it.
    for (BallJoint* j : joints_) {
        Rigidbody* a = j->Body();
        Rigidbody* c = j->ConnectedBody.get();
        if (!a || !c) continue;
        if (Simulated(a) && Simulated(c) && a->sleeping_ != c->sleeping_) {
            a->WakeUp();
            c->WakeUp();
        }
    }
    auto active = [](const Rigidbody* b) { return Simulated(b) && !b->IsSleeping(); };

    for (Rigidbody* b : bodies_) {
        if (!active(b)) continue;
        if (b->useGravity_) b->velocity_ += gravity_ * kStep;
        b->velocity_ /= 1.0f + b->drag_ * kStep;
        b->angularVelocity_ /= 1.0f + b->angularDrag_ * kStep;
    }

    contacts_.clear();
    for (Rigidbody* b : bodies_)
        if (active(b)) FindContacts(*b);

    std::vector<BallJoint*> acting;
    for (BallJoint* j : joints_) {
        Rigidbody* a = j->Body();
        if (!a) continue;
        Rigidbody* c = j->ConnectedBody.get();
        if (!j->connected_) {
            // Held in the pose they are in now.
            if (j->AutoConnect) {
                const Vec3 world = a->transform().TransformPoint(j->Anchor);
                j->ConnectedAnchor = c ? c->transform().InverseTransformPoint(world) : world;
            }
            j->connected_ = true;
        }
        if (active(a) || (c && active(c))) acting.push_back(j);
    }

    for (int i = 0; i < kIterations; ++i) {
        for (BallJoint* j : acting) SolveJoint(*j, i == 0);
        for (Contact& c : contacts_) SolveContact(c);
    }

    for (Rigidbody* b : bodies_) {
        if (!active(b)) continue;
        b->position_ += b->velocity_ * kStep;
        const Vec3 w = b->angularVelocity_;
        const Quat spin(0.0f, w.x, w.y, w.z);
        b->rotation_ = glm::normalize(b->rotation_ + (spin * b->rotation_) * (0.5f * kStep));
    }
    for (Rigidbody* b : bodies_)
        if (active(b)) b->PutPose();
    UpdateSleep();
}

}  // namespace engine
