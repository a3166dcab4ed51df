#pragma once
// BallJoint: holds a point of its object's Rigidbody to a point of another body (ConnectedBody) or,
// without one, to a fixed point of the world: the two points stay together and the bodies turn
// freely about them, as a shoulder or a hip does. It needs a Rigidbody on its own object.
//
// The points are given in each body's own frame (Anchor on this object, ConnectedAnchor on the
// connected one's, or in world space without one). With AutoConnect (the default) the connected
// point is taken, when the joint first acts, where the anchor stands at that moment: the bodies are
// held in the pose they were built in. A joint acts while it is active and enabled.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Rigidbody;
class RigidbodyWorld;

class BallJoint : public Component {
public:
    // The other body; empty: the world.
    Ptr<Rigidbody> ConnectedBody;
    // The joint's point in this object's frame (scaled with it).
    Vec3 Anchor{0.0f};
    // The joint's point in the connected body's frame, or in world space without one.
    Vec3 ConnectedAnchor{0.0f};
    bool AutoConnect = true;
    // How much of the two bodies' turning against each other the joint takes away per second (a
    // joint's stiffness; 0: turns freely). Default 2.
    float Damping = 2.0f;

    Rigidbody* Body() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RigidbodyWorld;
    bool connected_ = false;  // ConnectedAnchor is set, by hand or by AutoConnect
    RigidbodyWorld* world_ = nullptr;
};

}  // namespace engine
