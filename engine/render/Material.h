#pragma once
// Material: how a surface is shaded — the shader, the base colour and the textures bound to named
// slots ("_BaseMap" is the base colour texture). Shared through MaterialPtr: changing a shared
// material changes every renderer that uses it; a renderer's own copy (MeshRenderer::GetMaterial)
// changes only that renderer.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

enum class ShaderKind {
    Lit,          // lit by the scene's light and ambient, opaque
    Unlit,        // colour only, opaque
    Transparent,  // lit, alpha blended, drawn after the opaque world
    Additive,     // unlit, added to what is behind (flames, glows)
    Fade,         // unlit, alpha blended (smoke, skid marks, blob shadows)
};

class Material {
public:
    explicit Material(std::string name = "Material", const Color& color = Color(1.0f),
                      ShaderKind shader = ShaderKind::Lit);
    static std::shared_ptr<Material> Create(std::string name = "Material", const Color& color = Color(1.0f),
                                            ShaderKind shader = ShaderKind::Lit);
    // An independent copy (same textures, same values).
    std::shared_ptr<Material> Clone() const;

    std::string name;
    ShaderKind shader = ShaderKind::Lit;
    Color color{1.0f};            // "_BaseColor" (also answers to "_Color")
    Color emission{0.0f, 0.0f, 0.0f, 1.0f};  // "_EmissionColor": added after lighting
    float smoothness = 0.35f;     // "_Smoothness": 0 matte, 1 glossy highlight
    bool doubleSided = false;
    // Within the transparent pass, lower queues draw first.
    int renderQueue = 0;

    static constexpr std::string_view kBaseMap = "_BaseMap";

    void SetTexture(std::string_view slot, TexturePtr texture);
    TexturePtr GetTexture(std::string_view slot) const;
    bool HasTexture(std::string_view slot) const { return GetTexture(slot) != nullptr; }
    TexturePtr BaseMap() const { return baseMap_; }

    // Named colour and float properties; the well-known names map onto the fields above, others are
    // kept for whoever reads them.
    void SetColor(std::string_view property, const Color& c);
    void SetColor(const Color& c) { color = c; }
    Color GetColor(std::string_view property) const;
    void SetFloat(std::string_view property, float v);
    float GetFloat(std::string_view property) const;

    bool IsTransparent() const {
        return shader == ShaderKind::Transparent || shader == ShaderKind::Additive || shader == ShaderKind::Fade;
    }

private:
    TexturePtr baseMap_;
    std::map<std::string, TexturePtr, std::less<>> textures_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
