#pragma once
// TrailRenderer: a ribbon laid behind its object as it moves (skid marks). While emitting, a point is
// added each time the object has moved `minVertexDistance` from the last one; every point fades out
// `time` seconds of game time after it was laid. Stopping and restarting the emission starts a new
// strip, so no ribbon bridges the gap. This is the model the renderer draws; it keeps no GPU state.
// Registers with the scene's RenderWorld while active and enabled.

#include <deque>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace engine {

class TrailRenderer : public Component {
public:
    // Seconds a point lives.
    float time = 5.0f;
    float width = 0.25f;
    float minVertexDistance = 0.1f;
    Color color{0.06f, 0.06f, 0.07f, 0.45f};
    MaterialPtr material;

    struct Point {
        Vec3 position{0.0f};
        double time = 0.0;      // the game time it was laid
        bool startsStrip = false;  // not joined to the point before it
    };

    bool Emitting() const { return emitting_; }
    void SetEmitting(bool on);
    // The live points, oldest first.
    const std::deque<Point>& Points() const { return points_; }
    void Clear() { points_.clear(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    std::deque<Point> points_;
    bool emitting_ = true;
    bool newStrip_ = true;
};

}  // namespace engine
