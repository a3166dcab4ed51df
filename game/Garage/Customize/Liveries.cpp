/*
 * Derives a livery's colours and number from its name alone, then paints the texture on first
 * request. LiveryTexture keeps each result in a static map for the rest of the run, so callers
 * asking for the same name share one texture.
 */
#include "game/Garage/Customize/Liveries.h"

#include <functional>
#include <map>

#include "engine/render/VehicleModels.h"

namespace Garage::Customize {

LiveryColors LiveryColorsOf(const std::string& skin) {
    static const engine::Color kBases[] = {
        engine::Rgba(214, 30, 40),  engine::Rgba(20, 90, 200),  engine::Rgba(245, 245, 245),
        engine::Rgba(30, 150, 90),  engine::Rgba(255, 130, 20), engine::Rgba(120, 40, 160),
        engine::Rgba(20, 190, 200), engine::Rgba(40, 44, 52),   engine::Rgba(250, 200, 30),
        engine::Rgba(230, 90, 150),
    };
    // Paired with kBases by index, so both tables must keep the same length.
    static const engine::Color kAccents[] = {
        engine::Rgba(250, 250, 250), engine::Rgba(255, 200, 40), engine::Rgba(20, 20, 24),
        engine::Rgba(240, 240, 240), engine::Rgba(30, 30, 36),   engine::Rgba(255, 210, 60),
        engine::Rgba(20, 30, 60),    engine::Rgba(255, 120, 30), engine::Rgba(20, 20, 24),
        engine::Rgba(250, 250, 250),
    };
    int number = 0;
    size_t digits = skin.size();
    while (digits > 0 && skin[digits - 1] >= '0' && skin[digits - 1] <= '9') --digits;
    // Reads at most three digits, so the number cannot overflow: "livery_1234" gives 123.
    for (size_t i = digits; i < skin.size() && i < digits + 3; ++i) number = number * 10 + (skin[i] - '0');
    const bool numbered = digits != skin.size();
    const size_t pick = numbered ? size_t(number) : std::hash<std::string>{}(skin);
    constexpr size_t kPalette = sizeof(kBases) / sizeof(kBases[0]);
    // Numbers count from 1: 7 gives (7 + 9) % 10 = 6, the seventh pair, and 12 gives index 1.
    // Adding kPalette before taking 1 away keeps a number of 0 from wrapping below zero; it picks
    // the last pair.
    const size_t k = (pick + kPalette - 1) % kPalette;
    return LiveryColors{kBases[k], kAccents[k], numbered ? number : -1};
}

engine::TexturePtr LiveryTexture(const std::string& skin) {
    static std::map<std::string, engine::TexturePtr> liveries;
    if (auto it = liveries.find(skin); it != liveries.end()) return it->second;
    const LiveryColors colors = LiveryColorsOf(skin);
    engine::TexturePtr texture = engine::LiveryTexture(colors.Base, colors.Accent, colors.Number);
    return liveries.emplace(skin, texture).first->second;
}

}  // namespace Garage::Customize
