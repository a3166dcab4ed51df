/*
 * Keeps a surface's values under property names. Well-known names and their aliases lead to plain
 * fields, and other names go into ordered maps. Each setter and its getter test the same aliases,
 * so a new alias has to be added to both.
 */
#include "engine/render/Material.h"

namespace engine {

Material::Material(std::string n, const Color& c, ShaderKind s) : name(std::move(n)), shader(s), color(c) {}

std::shared_ptr<Material> Material::Create(std::string name, const Color& color, ShaderKind shader) {
    return std::make_shared<Material>(std::move(name), color, shader);
}

std::shared_ptr<Material> Material::Clone() const {
    // The maps are copied, but the texture pointers in them still refer to the same textures.
    auto m = std::make_shared<Material>(*this);
    m->name = name + " (Instance)";
    return m;
}

void Material::SetTexture(std::string_view slot, TexturePtr texture) {
    if (slot == kBaseMap || slot == "_MainTex") {
        baseMap_ = std::move(texture);
        return;
    }
    // The map's transparent comparison lets a string_view be looked up directly; a std::string is
    // built just for a new slot.
    auto it = textures_.find(slot);
    if (it != textures_.end())
        it->second = std::move(texture);
    else
        textures_.emplace(std::string(slot), std::move(texture));
}

TexturePtr Material::GetTexture(std::string_view slot) const {
    if (slot == kBaseMap || slot == "_MainTex") return baseMap_;
    auto it = textures_.find(slot);
    return it == textures_.end() ? nullptr : it->second;
}

void Material::SetColor(std::string_view property, const Color& c) {
    if (property == "_BaseColor" || property == "_Color") {
        color = c;
    } else if (property == "_EmissionColor") {
        emission = c;
    } else {
        auto it = colors_.find(property);
        if (it != colors_.end())
            it->second = c;
        else
            colors_.emplace(std::string(property), c);
    }
}

Color Material::GetColor(std::string_view property) const {
    if (property == "_BaseColor" || property == "_Color") return color;
    if (property == "_EmissionColor") return emission;
    auto it = colors_.find(property);
    // An unset property reads as zero in all four channels, which cannot be told from a stored
    // zero.
    return it == colors_.end() ? Color(0.0f) : it->second;
}

void Material::SetFloat(std::string_view property, float v) {
    if (property == "_Smoothness" || property == "_Glossiness") {
        smoothness = v;
        return;
    }
    auto it = floats_.find(property);
    if (it != floats_.end())
        it->second = v;
    else
        floats_.emplace(std::string(property), v);
}

float Material::GetFloat(std::string_view property) const {
    if (property == "_Smoothness" || property == "_Glossiness") return smoothness;
    auto it = floats_.find(property);
    // An unknown name gives 0, just like a stored 0.
    return it == floats_.end() ? 0.0f : it->second;
}

}  // namespace engine
