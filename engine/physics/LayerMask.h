#pragma once
// Layers and layer masks. Every GameObject sits on one layer, 0 .. 31 (GameObject::Layer()); a mask
// is a set of layers, one bit per layer, that a ray cast hits. Layers can be given names, once at
// start, so that content refers to "Car" rather than to a number.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

inline constexpr int kLayerCount = 32;
// Layer 0, where every new object starts.
inline constexpr int kDefaultLayer = 0;

struct LayerMask {
    uint32_t bits = 0xFFFFFFFFu;

    constexpr LayerMask() = default;
    // From raw bits: bit n set means layer n is in the mask.
    constexpr LayerMask(uint32_t b) : bits(b) {}

    static constexpr LayerMask Everything() { return LayerMask(0xFFFFFFFFu); }
    static constexpr LayerMask Nothing() { return LayerMask(0u); }
    // The mask of the given layers (each 0 .. 31).
    static constexpr LayerMask Of(std::initializer_list<int> layers) {
        uint32_t b = 0;
        for (int l : layers) b |= Bit(l);
        return LayerMask(b);
    }
    // The mask of named layers (see Layers). A name that is no layer's adds nothing: check content
    // names with Layers::NameToLayer where they are read.
    static LayerMask Named(std::initializer_list<std::string_view> names);

    constexpr bool Contains(int layer) const { return (bits & Bit(layer)) != 0; }
    constexpr LayerMask With(int layer) const { return LayerMask(bits | Bit(layer)); }
    constexpr LayerMask Without(int layer) const { return LayerMask(bits & ~Bit(layer)); }

    friend constexpr bool operator==(LayerMask a, LayerMask b) { return a.bits == b.bits; }

    // A layer outside 0 .. 31 has no bit: it is in no mask.
    static constexpr uint32_t Bit(int layer) { return (layer >= 0 && layer < kLayerCount) ? (1u << layer) : 0u; }
};

// The names of the layers, shared by the whole run. Layer 0 is "Default"; the others are unnamed
// until the game names them.
class Layers {
public:
    // Names layer `layer` (1 .. 31); the name must not be in use by another layer. Returns false (and
    // logs why) when it cannot.
    static bool SetName(int layer, std::string name);
    // The layer of that name, or -1.
    static int NameToLayer(std::string_view name);
    // The layer's name, or "" for an unnamed layer.
    static const std::string& LayerToName(int layer);
    // Forgets every name but "Default" (for tests).
    static void ResetNames();
};

}  // namespace engine
