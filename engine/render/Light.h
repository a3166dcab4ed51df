#pragma once
// Light: the sun. A directional light shines along its object's forward (+Z); the first enabled one
// lights the world and casts the shadows. The scene's ambient light is in RenderWorld::environment.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Light : public Component {
public:
    Color color = Rgba(255, 244, 229);
    float intensity = 1.0f;
    bool shadows = true;
    float shadowStrength = 0.7f;  // 0 no darkening, 1 black shadows

    Vec3 Direction() const;  // unit vector the light travels along

    // The light that lights the current scene: the first enabled one, or null.
    static Light* Sun();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
