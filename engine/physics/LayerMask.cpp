/*
 * Keeps one table of 32 layer names and turns names into layer numbers and mask bits. An empty
 * string marks an unnamed layer, so lookups and naming both refuse it.
 */
#include "engine/physics/LayerMask.h"

#include <array>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Built on first call, so it is ready even for callers running during static initialization.
std::array<std::string, kLayerCount>& Names() {
    static std::array<std::string, kLayerCount> names = [] {
        std::array<std::string, kLayerCount> n;
        n[kDefaultLayer] = "Default";
        return n;
    }();
    return names;
}
}  // namespace

LayerMask LayerMask::Named(std::initializer_list<std::string_view> names) {
    uint32_t b = 0;
    // Names on layers 3 and 5 give 8 | 32 = 40; an unknown name gives -1, for which Bit returns 0.
    for (auto n : names) b |= Bit(Layers::NameToLayer(n));
    return LayerMask(b);
}

bool Layers::SetName(int layer, std::string name) {
    if (layer <= kDefaultLayer || layer >= kLayerCount) {
        Log::Error("Layers: cannot name layer " + std::to_string(layer) + " (layers 1 .. 31 can be named)");
        return false;
    }
    if (name.empty()) {
        Log::Error("Layers: layer " + std::to_string(layer) + " needs a non-empty name");
        return false;
    }
    int existing = NameToLayer(name);
    // Giving a layer the name it already has passes and succeeds.
    if (existing >= 0 && existing != layer) {
        Log::Error("Layers: the name \"" + name + "\" is already layer " + std::to_string(existing));
        return false;
    }
    Names()[size_t(layer)] = std::move(name);
    return true;
}

int Layers::NameToLayer(std::string_view name) {
    // Without this, an empty name would match the first unnamed layer.
    if (name.empty()) return -1;
    auto& names = Names();
    for (int i = 0; i < kLayerCount; ++i)
        if (names[size_t(i)] == name) return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string kNone;
    if (layer < 0 || layer >= kLayerCount) return kNone;
    return Names()[size_t(layer)];
}

void Layers::ResetNames() {
    auto& names = Names();
    for (auto& n : names) n.clear();
    names[kDefaultLayer] = "Default";
}

}  // namespace engine
