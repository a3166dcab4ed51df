#include "game/Game/DriverPortraits.h"

#include <algorithm>
#include <cmath>

#include "engine/render/SpriteAtlas.h"

namespace Game {

using engine::Color;
using engine::Paint;
using engine::Painter;
using engine::Vec2;
using namespace engine::shapes;

namespace {

Color Hex(uint32_t rgb) {
    return Color(float((rgb >> 16) & 0xff) / 255.0f, float((rgb >> 8) & 0xff) / 255.0f, float(rgb & 0xff) / 255.0f,
                 1.0f);
}
Color Shade(const Color& c, float k) { return Color(glm::clamp(engine::Vec3(c) * k, 0.0f, 1.0f), c.w); }
Color Tint(const Color& c, float k) { return Color(glm::mix(engine::Vec3(c), engine::Vec3(1.0f), k), c.w); }
float Luma(const Color& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

// FNV-1a: a name's features must not depend on the standard library's hash.
uint32_t NameHash(const std::string& s) {
    uint32_t h = 2166136261u;
    for (unsigned char ch : s) h = (h ^ ch) * 16777619u;
    return h;
}

}  // namespace

PortraitLook LookOf(const Properties::DriverPropertiesSO& driver) {
    static const uint32_t kSkins[] = {0xF5D0B0, 0xE3B28E, 0xC68E64, 0x9C6644, 0x6E4630, 0xF0C8A8};
    static const uint32_t kVisors[] = {0x10161F, 0x1E3A66, 0x4A2A12, 0x0E3B2E};
    PortraitLook look;
    look.helmet = driver.Material.BaseColor;
    look.helmet.w = 1.0f;
    // The design's colour stands out from the helmet: dark on a light helmet, light on a dark one.
    look.accent = Luma(look.helmet) > 0.6f ? Hex(0x1C2440) : Hex(0xFFFFFF);
    const uint32_t h = NameHash(driver.Name);
    look.skin = Hex(kSkins[(h >> 3) % 6]);
    look.visor = Hex(kVisors[(h >> 7) % 4]);
    look.design = int((h >> 11) % uint32_t(kDesigns));
    look.brows = int((h >> 15) % 3);
    look.mouth = int((h >> 18) % 3);
    look.beard = int((h >> 21) % 3);
    return look;
}

Painter PaintDriverPortrait(const PortraitLook& look, int size) {
    Painter p(size, size);
    const float k = float(size) / 128.0f;
    auto P = [k](float x, float y) { return Vec2(x, y) * k; };
    const Vec2 c = P(64, 64);
    const auto disc = Circle(c, 61 * k);

    // Background: the driver's colour, lit from the top.
    p.Fill(disc, Paint::Radial(P(64, 34), 80 * k, Tint(look.helmet, 0.55f), Shade(look.helmet, 0.42f)));

    // Suit: shoulders in a deeper shade, a collar in the design colour.
    const Color suit = Shade(look.helmet, 0.78f);
    p.Fill(Intersect(RoundedRect(P(14, 98), P(114, 150), 28 * k), disc),
           Paint::Linear(P(64, 98), suit, P(64, 126), Shade(suit, 0.7f)));
    p.Fill(Intersect(Stroke({P(40, 104), P(64, 116), P(88, 104)}, 5 * k), disc), Paint::Solid(look.accent));
    p.Fill(RoundedRect(P(54, 84), P(74, 104), 6 * k), Paint::Solid(Shade(look.skin, 0.85f)));  // neck

    // Helmet: a dome over the head, open at the face.
    const auto shell = Union(Circle(P(64, 58), 37 * k), RoundedRect(P(27, 52), P(101, 98), 18 * k));
    const auto opening = RoundedRect(P(42, 50), P(86, 96), 16 * k);
    const auto helmet = Subtract(shell, opening);
    p.Fill(helmet, Paint::Linear(P(36, 20), Tint(look.helmet, 0.3f), P(92, 98), Shade(look.helmet, 0.7f)));

    // The design, kept on the shell.
    const Paint accent = Paint::Solid(look.accent);
    switch (look.design) {
        case 0:  // one broad stripe over the crown
            p.Fill(Intersect(RoundedRect(P(57, 12), P(71, 60), 3 * k), helmet), accent);
            break;
        case 1:  // twin stripes
            p.Fill(Intersect(Union(RoundedRect(P(48, 14), P(55, 60), 2 * k), RoundedRect(P(73, 14), P(80, 60), 2 * k)),
                             helmet),
                   accent);
            break;
        case 2:  // a chevron on the brow
            p.Fill(Intersect(Stroke({P(34, 30), P(64, 44), P(94, 30)}, 8 * k), helmet), accent);
            break;
        case 3:  // a star on each side
            p.Fill(Intersect(Union(Star(P(35, 66), 8 * k, 3.5f * k, 5), Star(P(93, 66), 8 * k, 3.5f * k, 5)), helmet),
                   accent);
            p.Fill(Intersect(Star(P(64, 30), 10 * k, 4.2f * k, 5), helmet), accent);
            break;
        case 4:  // the lower half in the design colour
            p.Fill(Intersect(RoundedRect(P(20, 72), P(108, 104), 0), helmet), accent);
            break;
        default:  // a ring round the crown
            p.Fill(Intersect(Ring(P(64, 58), 33 * k, 26 * k), Subtract(helmet, RoundedRect(P(20, 58), P(108, 104), 0))),
                   accent);
            break;
    }
    p.Fill(Intersect(Ellipse(P(48, 30), Vec2(12, 7) * k), helmet), Paint::Solid(Color(1, 1, 1, 0.3f)));  // shine

    // Face, in the opening.
    const auto face = Ellipse(P(64, 73), Vec2(21, 24) * k);
    p.Fill(face, Paint::Linear(P(64, 52), Tint(look.skin, 0.12f), P(64, 96), Shade(look.skin, 0.85f)));
    const Color dark = Shade(look.skin, 0.3f);
    // Eyes with a glint.
    for (float x : {55.0f, 73.0f}) {
        p.Fill(Ellipse(P(x, 70), Vec2(3.6f, 4.2f) * k), Paint::Solid(Hex(0x1A1A22)));
        p.Fill(Circle(P(x + 1.2f, 68.8f), 1.2f * k), Paint::Solid(Color(1.0f)));
    }
    // Brows.
    const float lift[] = {0.0f, -2.5f, 2.0f};  // level, raised, frowning (inner ends low)
    const float l = lift[look.brows];
    p.Fill(Stroke({P(49, 63), P(60, 62 + l)}, 2.6f * k), Paint::Solid(dark));
    p.Fill(Stroke({P(68, 62 + l), P(79, 63)}, 2.6f * k), Paint::Solid(dark));
    // Nose.
    p.Fill(Stroke({P(64, 72), P(62, 80), P(65, 81)}, 1.8f * k), Paint::Solid(Shade(look.skin, 0.7f)));
    // Beard or moustache under the mouth.
    if (look.beard == 2)
        p.Fill(Intersect(face, Subtract(RoundedRect(P(40, 80), P(88, 100), 8 * k), Ellipse(P(64, 86), Vec2(8, 4) * k))),
               Paint::Solid(Shade(look.skin, 0.4f)));
    if (look.beard >= 1) p.Fill(Stroke({P(56, 84.5f), P(64, 83), P(72, 84.5f)}, 3.4f * k), Paint::Solid(dark));
    // Mouth: a smile, a grin, or set straight.
    switch (look.mouth) {
        case 0: p.Fill(Arc(P(64, 83), 7 * k, 2.2f * k, 0.35f, 2.8f), Paint::Solid(Hex(0x6E2A2A))); break;
        case 1:
            p.Fill(Intersect(Ellipse(P(64, 88), Vec2(7, 4) * k), RoundedRect(P(50, 88), P(78, 96), 0)),
                   Paint::Solid(Hex(0x5A2222)));
            p.Fill(RoundedRect(P(58, 88), P(70, 89.6f), 0.5f * k), Paint::Solid(Color(1.0f)));
            break;
        default: p.Fill(Stroke({P(58, 88), P(70, 88)}, 2.2f * k), Paint::Solid(Hex(0x6E2A2A))); break;
    }

    // The raised visor across the brow, with a glint.
    const auto visor = Intersect(RoundedRect(P(36, 40), P(92, 54), 7 * k), shell);
    p.Fill(visor, Paint::Linear(P(64, 40), Tint(look.visor, 0.25f), P(64, 54), look.visor));
    p.Fill(Intersect(Polygon({P(44, 41), P(56, 41), P(52, 53), P(40, 53)}), visor), Paint::Solid(Color(1, 1, 1, 0.28f)));

    // A thin rim, so the portrait sits on any background.
    p.Fill(Ring(c, 62 * k, 59 * k), Paint::Solid(Color(1, 1, 1, 0.9f)));
    return p;
}

void ProvidePortrait(Properties::DriverPropertiesSO& driver) {
    if (driver.Icon.empty()) driver.Icon = "portrait_" + driver.Name;
    const PortraitLook look = LookOf(driver);
    engine::SpriteAtlas::Provide(driver.Icon, [look] { return PaintDriverPortrait(look); });
}

}  // namespace Game
