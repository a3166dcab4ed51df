/*
 * Builds each picture as a stack of distance-field shapes on a square Painter canvas, filled from
 * back to front so that a later fill covers an earlier one. Coordinates are written for a 128-unit
 * square with y growing downwards; the tyre and portrait painters scale them to the size asked
 * for, the others use them as they are. PaintIconSet runs the painters and adds each result to the
 * atlas under the name by which it is looked up. Coloured pictures carry their own gradients,
 * while the shapes painted through White leave the colour to whoever draws them.
 */
#include "engine/render/IconSet.h"

#include <cmath>

#include "engine/render/Font.h"

namespace engine {

using namespace shapes;

namespace {

// Each byte of 0xRRGGBB is shifted down, masked and divided by 255: 0xF9D65C gives 249, 214 and 92
// over 255. Bits above the low 24 are masked away, so opacity comes from `a` alone.
Color Hex(uint32_t rgb, float a = 1.0f) {
    return Color(float((rgb >> 16) & 0xff) / 255.0f, float((rgb >> 8) & 0xff) / 255.0f, float(rgb & 0xff) / 255.0f, a);
}
// Scales the colour and keeps alpha; the clamp holds each channel within 0 to 1 when k is above 1.
Color Shade(const Color& c, float k) { return Color(glm::clamp(Vec3(c) * k, Vec3(0.0f), Vec3(1.0f)), c.w); }
// Moves the colour towards white: k = 0 leaves it as it is, k = 1 gives white. Alpha is kept.
Color Tint(const Color& c, float k) { return Color(glm::mix(Vec3(c), Vec3(1.0f), k), c.w); }

// The middle of the 128-unit square, about which the round shapes are laid out.
const Vec2 C(64.0f, 64.0f);
const Color kWhite(1.0f);

// Null when no fonts are available, so a caller has to test the result before drawing text with
// it.
const Font* BoldFont() { return Fonts::Available() ? Fonts::Default().GetFont(Fonts::kBold) : nullptr; }

// Turns a shape by turning the question instead: each point asked about is rotated by -angle round
// c and handed to the unturned shape. The radius r is the distance from c to the farthest corner
// of the old box, so the new square box holds the shape at any angle. It is worked out before the
// lambda takes over `s` by move.
Shape Rotated(Shape s, Vec2 c, float angle) {
    float ca = std::cos(angle), sa = std::sin(angle);
    // The box of the turned shape: round the box of the shape, turned.
    float r = std::max({glm::length(s.min - c), glm::length(s.max - c), glm::length(Vec2(s.min.x, s.max.y) - c),
                        glm::length(Vec2(s.max.x, s.min.y) - c)});
    return Shape(
        [s = std::move(s), c, ca, sa](Vec2 p) {
            Vec2 d = p - c;
            return s(c + Vec2(d.x * ca + d.y * sa, -d.x * sa + d.y * ca));
        },
        c - Vec2(r), c + Vec2(r));
}

Painter Coin() {
    Painter p(128, 128);
    p.Fill(Circle(C, 57), Paint::Linear({24, 12}, Hex(0xF9D65C), {104, 116}, Hex(0xA8650F)));
    p.Fill(Circle(C, 49), Paint::Linear({34, 22}, Hex(0xFFE9A0), {96, 108}, Hex(0xE8A317)));
    p.Fill(Ring(C, 44, 41), Paint::Solid(Hex(0xC4850F, 0.75f)));
    // The same star is filled twice, first dark and 2.5 units lower, so that a dark edge stays
    // visible below the bright one and it looks raised.
    p.Fill(Star(C + Vec2(0, 2.5f), 25, 10.5f, 5), Paint::Solid(Hex(0xA8650F)));
    p.Fill(Star(C, 25, 10.5f, 5), Paint::Linear({64, 38}, Hex(0xFFF8D6), {64, 88}, Hex(0xF6C445)));
    p.FillInside(Ellipse({48, 38}, {30, 16}), Paint::Solid(Color(1, 1, 1, 0.22f)));
    p.DropShadow({0, 3}, 6, Color(0, 0, 0, 0.35f));
    return p;
}

Painter Lock() {
    Painter p(128, 128);
    Paint steel = Paint::Linear({40, 20}, Hex(0xEEF1F5), {88, 70}, Hex(0x8A939E));
    // With y downwards, the angles from pi to 2 pi make the upper half of the circle. Its ends lie
    // at x = 64 - 22 = 42 and 64 + 22 = 86, where the two straight legs take over at the same
    // width.
    p.Fill(Arc({64, 54}, 22, 12, kPi, 2.0f * kPi), steel);
    p.Fill(Stroke({{42, 54}, {42, 66}}, 12), steel);
    p.Fill(Stroke({{86, 54}, {86, 66}}, 12), steel);
    // The body starts at y = 62 and the legs end at 66, so filling it after them hides their ends.
    p.Fill(RoundedRect({28, 62}, {100, 116}, 13), Paint::Linear({64, 62}, Hex(0xFFD866), {64, 116}, Hex(0xD98A0B)));
    p.FillInside(RoundedRect({28, 62}, {100, 74}, 13), Paint::Solid(Color(1, 1, 1, 0.28f)));
    p.Fill(Union(Circle({64, 84}, 8.5f), Polygon({{58.5f, 86}, {69.5f, 86}, {72, 104}, {56, 104}})),
           Paint::Solid(Hex(0x5C3A00)));
    p.DropShadow({0, 3}, 6, Color(0, 0, 0, 0.35f));
    return p;
}

Painter ChequeredFlag() {
    Painter p(128, 128);
    p.Fill(Stroke({{24, 16}, {24, 118}}, 7), Paint::Linear({20, 0}, Hex(0xF0F0F0), {28, 0}, Hex(0x7D8590)));
    p.Fill(Circle({24, 13}, 6.5f), Paint::Linear({20, 8}, Hex(0xFFE58A), {28, 18}, Hex(0xC98A12)));
    const int cols = 6, rows = 4;
    const float x0 = 28, x1 = 114, y0 = 18, y1 = 80;
    auto warp = [&](float u, float v) {
        // The cloth hangs from the pole and waves more towards its free end.
        float wave = std::sin(u * kPi * 2.2f) * 7.0f * u;
        return Vec2(x0 + (x1 - x0) * u, y0 + (y1 - y0) * v + wave);
    };
    for (int i = 0; i < cols; ++i)
        for (int j = 0; j < rows; ++j) {
            float u0 = float(i) / cols, u1 = float(i + 1) / cols, v0 = float(j) / rows, v1 = float(j + 1) / rows;
            std::vector<Vec2> cell;
            // Five points along the top edge, then five back along the bottom, give a closed
            // outline that does not cross itself and bends with the wave.
            for (int k = 0; k <= 4; ++k) cell.push_back(warp(u0 + (u1 - u0) * float(k) / 4.0f, v0));
            for (int k = 4; k >= 0; --k) cell.push_back(warp(u0 + (u1 - u0) * float(k) / 4.0f, v1));
            bool dark = (i + j) % 2 == 1;
            p.Fill(Polygon(cell), Paint::Solid(dark ? Hex(0x16181C) : Hex(0xFAFAFA)));
        }
    // Folds: light on the crests, shade in the troughs.
    for (int i = 0; i < 24; ++i) {
        float u = (float(i) + 0.5f) / 24.0f;
        // The cosine of the phase whose sine makes the wave: positive where the sine rises,
        // negative where it falls.
        float slope = std::cos(u * kPi * 2.2f);
        Vec2 a = warp(u, 0), b = warp(u, 1);
        // The minus sign makes the shade's alpha positive: slope 0.5 gives white at 0.05, slope
        // -0.5 gives black at 0.11.
        Color c = slope > 0 ? Color(1, 1, 1, 0.10f * slope) : Color(0, 0, 0, -0.22f * slope);
        // The strips are about 3.6 units apart (86 / 24) and 4.2 wide, so they overlap slightly
        // and leave no gaps.
        p.FillInside(Stroke({a, b}, 4.2f), Paint::Solid(c));
    }
    // The outline runs along the top, down the free end and back along the bottom; the side at the
    // pole is left out.
    std::vector<Vec2> edge;
    for (int k = 0; k <= 24; ++k) edge.push_back(warp(float(k) / 24.0f, 0));
    for (int k = 0; k <= 12; ++k) edge.push_back(warp(1, float(k) / 12.0f));
    for (int k = 24; k >= 0; --k) edge.push_back(warp(float(k) / 24.0f, 1));
    p.Fill(Stroke(edge, 2.0f), Paint::Solid(Hex(0x16181C, 0.9f)));
    p.DropShadow({0, 3}, 6, Color(0, 0, 0, 0.35f));
    return p;
}

Painter Trophy() {
    Painter p(128, 128);
    Paint gold = Paint::Linear({36, 16}, Hex(0xFFE58A), {92, 110}, Hex(0xC27C0E));
    // The handles mirror each other about x = 64: centres at 34 and 94, with the left half circle
    // on one and the right half on the other.
    p.Fill(Arc({34, 42}, 14, 7, kPi * 0.5f, kPi * 1.5f), gold);
    p.Fill(Arc({94, 42}, 14, 7, -kPi * 0.5f, kPi * 0.5f), gold);
    p.Fill(Union(Polygon({{32, 18}, {96, 18}, {92, 52}, {80, 70}, {48, 70}, {36, 52}}), Circle({64, 50}, 28)), gold);
    p.Fill(RoundedRect({58, 66}, {70, 94}, 2), gold);
    p.Fill(RoundedRect({40, 92}, {88, 112}, 5), Paint::Linear({64, 92}, Hex(0x6B4A2B), {64, 112}, Hex(0x3F2A16)));
    p.Fill(RoundedRect({50, 97}, {78, 106}, 2), Paint::Solid(Hex(0xF6C445)));
    p.FillInside(Ellipse({52, 34}, {10, 18}), Paint::Solid(Color(1, 1, 1, 0.35f)));
    p.Fill(Star({64, 40}, 11, 4.5f, 5), Paint::Solid(Hex(0xFFF8D6)));
    p.DropShadow({0, 3}, 6, Color(0, 0, 0, 0.35f));
    return p;
}

// Shared by both sound icons, so the speaker stays in place when one replaces the other. The cone
// starts at x = 36, inside the box that ends at 42, which joins them without a seam.
Shape Speaker() {
    return Union(RoundedRect({18, 48}, {42, 80}, 4), Polygon({{36, 50}, {64, 26}, {66, 28}, {66, 100}, {64, 102}, {36, 78}}));
}

Painter SoundOn() {
    Painter p(128, 128);
    p.Fill(Speaker(), Paint::Solid(kWhite));
    p.Fill(Arc({66, 64}, 17, 9, -0.85f, 0.85f), Paint::Solid(kWhite));
    p.Fill(Arc({66, 64}, 35, 9, -0.9f, 0.9f), Paint::Solid(kWhite));
    return p;
}

Painter SoundOff() {
    Painter p(128, 128);
    p.Fill(Speaker(), Paint::Solid(kWhite));
    p.Fill(Stroke({{80, 50}, {108, 78}}, 10), Paint::Solid(kWhite));
    p.Fill(Stroke({{108, 50}, {80, 78}}, 10), Paint::Solid(kWhite));
    return p;
}

// The screen is cut out of the body, so whatever lies behind the icon shows through it.
Shape Phone() { return Subtract(RoundedRect({44, 20}, {84, 108}, 10), RoundedRect({51, 31}, {77, 92}, 3)); }

Painter HapticsOn() {
    Painter p(128, 128);
    p.Fill(Phone(), Paint::Solid(kWhite));
    p.Fill(Circle({64, 100}, 3.5f), Paint::Solid(Color(0.0f)));
    p.Erase(Circle({64, 100}, 3.5f));
    // The two zigzags are mirror images about x = 64: x = 32 pairs with 96, and 22 with 106.
    p.Fill(Stroke({{32, 40}, {22, 52}, {32, 64}, {22, 76}, {32, 88}}, 6.5f), Paint::Solid(kWhite));
    p.Fill(Stroke({{96, 40}, {106, 52}, {96, 64}, {106, 76}, {96, 88}}, 6.5f), Paint::Solid(kWhite));
    return p;
}

Painter HapticsOff() {
    Painter p(128, 128);
    p.Fill(Phone(), Paint::Solid(kWhite));
    p.Erase(Circle({64, 100}, 3.5f));
    // A band 20 wide is cut first and a bar 9 wide is drawn in it, leaving about 5.5 units clear
    // on each side. Without the gap the white bar would merge with the white phone; in the other
    // order the cut would take the bar away.
    p.Erase(Stroke({{20, 20}, {108, 108}}, 20));
    p.Fill(Stroke({{22, 22}, {106, 106}}, 9), Paint::Solid(kWhite));
    return p;
}

// The shape is not scaled to `size`, so its coordinates have to fit the canvas: the 64-unit panel
// is drawn from 1 to 63.
Painter White(Shape s, int size = 128) {
    Painter p(size, size);
    p.Fill(s, Paint::Solid(kWhite));
    return p;
}

Painter Gear() {
    Shape teeth = Circle(C, 38);
    // One upright bar is turned in steps of 45 degrees. Its inner end is 24 units from the centre,
    // inside the disc of 38 and outside the hole of 16, so each tooth joins the disc and stays
    // clear of the hole.
    for (int i = 0; i < 8; ++i)
        teeth = Union(teeth, Rotated(RoundedRect({55, 14}, {73, 40}, 4), C, float(i) * kPi / 4.0f));
    return White(Subtract(teeth, Circle(C, 16)));
}

Painter Wrench() {
    Shape handle = Stroke({{34, 94}, {78, 50}}, 17);
    // The slot is turned by -45 degrees round (98, 30), so the jaw opens to the upper right, away
    // from the handle that comes in from the lower left.
    Shape head = Subtract(Circle({84, 44}, 24), Union(Circle({98, 30}, 13), Rotated(RoundedRect({88, 18}, {130, 34}, 2), {98, 30}, -kPi / 4)));
    return White(Subtract(Union(handle, head), Circle({34, 94}, 4.5f)));
}

Painter Fuel() {
    // A fuel can: body, spout and handle hole.
    Shape body = RoundedRect({30, 34}, {92, 112}, 10);
    Shape spout = Union(Stroke({{80, 30}, {96, 14}}, 9), RoundedRect({74, 24}, {92, 38}, 3));
    // Reaches down to y = 36, past the body's top at 34, so the two join. The hole cut from it
    // below leaves 6 units at the top and at each side.
    Shape handle = RoundedRect({38, 20}, {66, 36}, 6);
    Shape can = Subtract(Union(Union(body, spout), handle), RoundedRect({44, 26}, {60, 32}, 2));
    return White(Subtract(can, Stroke({{44, 52}, {78, 94}}, 6)));
}

}  // namespace

// Wraps any index into the eight colours. C++ `%` keeps the sign of the dividend, hence the added
// 8: -1 gives 7, and 9 gives 1. The 8 has to match the length of the table.
Color PortraitColor(int index) {
    static const Color colors[] = {Hex(0xE63946), Hex(0x1D7FE0), Hex(0xF4C430), Hex(0x2BB673),
                                   Hex(0xF2F4F7), Hex(0xFF7A1A), Hex(0x8E5CE0), Hex(0x23C8D9)};
    return colors[((index % 8) + 8) % 8];
}

// Every length and position is multiplied by k, so size 64 halves the 128-unit drawing. The discs
// shrink from 58 to 50 to 35 units, each covering the middle of the one before, with the coloured
// band between 45 and 36. An empty letter or a missing font gives a wheel hub instead of text.
Painter PaintTyreIcon(const Color& band, const std::string& letter, int size) {
    Painter p(size, size);
    float k = float(size) / 128.0f;
    Vec2 c = C * k;
    p.Fill(Circle(c, 58 * k), Paint::Linear(Vec2(30, 10) * k, Hex(0x34343A), Vec2(98, 118) * k, Hex(0x111114)));
    // Tread blocks round the rim: a ring whose coverage comes and goes with the angle.
    Shape tread(
        [c, k](Vec2 q) {
            Vec2 d = q - c;
            // Distance to a band 5 units wide round radius 55, from 52.5 to 57.5; negative means
            // inside.
            float ring = std::abs(glm::length(d) - 55.0f * k) - 2.5f * k;
            // The full turn is measured in 28 periods, from -14 to 14. Both ends are whole
            // numbers, so the pattern meets itself where atan2 jumps.
            float phase = std::atan2(d.y, d.x) / (2.0f * kPi) * 28.0f;
            // Negative while the fraction of the phase is between 0.25 and 0.75, so a block fills
            // half of each period. The factor is the arc length of one period, about 12.3 units at
            // k = 1, which turns the phase into a distance comparable with `ring`.
            float gap = (std::abs(phase - std::floor(phase) - 0.5f) - 0.25f) * 2.0f * kPi * 55.0f * k / 28.0f;
            // The larger of two distances is their intersection: a point has to be in the band and
            // in a block.
            return std::max(ring, gap);
        },
        c - Vec2(58 * k), c + Vec2(58 * k));
    p.FillInside(tread, Paint::Solid(Color(1, 1, 1, 0.10f)));
    p.Fill(Circle(c, 50 * k), Paint::Solid(Hex(0x1B1B1F)));
    p.Fill(Ring(c, 45 * k, 36 * k), Paint::Linear(Vec2(30, 20) * k, Tint(band, 0.15f), Vec2(98, 108) * k, Shade(band, 0.78f)));
    p.Fill(Circle(c, 35 * k), Paint::Linear(Vec2(40, 30) * k, Hex(0x2C2C31), Vec2(90, 100) * k, Hex(0x19191C)));
    const Font* font = BoldFont();
    if (font && !letter.empty()) {
        p.Text(*font, letter, c + Vec2(0, 1) * k, 44 * k, Paint::Solid(band));
    } else {
        p.Fill(Circle(c, 15 * k), Paint::Linear(Vec2(54, 50) * k, Hex(0xC9D0D8), Vec2(74, 78) * k, Hex(0x6E7781)));
        for (int i = 0; i < 5; ++i) {
            // Subtracting a quarter turn puts the first bolt at the top; the others follow 72
            // degrees apart.
            float a = float(i) * 2.0f * kPi / 5.0f - kPi * 0.5f;
            p.Fill(Circle(c + Vec2(std::cos(a), std::sin(a)) * 24.0f * k, 4 * k), Paint::Solid(Hex(0x6E7781)));
        }
    }
    // From about -155 to -86 degrees, which is the upper left, the side the gradients are
    // brightest on.
    p.FillInside(Arc(c, 47 * k, 5 * k, -2.7f, -1.5f), Paint::Solid(Color(1, 1, 1, 0.16f)));
    p.DropShadow(Vec2(0, 3) * k, 6 * k, Color(0, 0, 0, 0.35f));
    return p;
}

// Painted from back to front: disc, shoulders, neck, helmet, visor and rim, scaled by k like the
// tyre. The stripe and chin shading precede the visor, which covers the part of the stripe it
// crosses.
Painter PaintPortrait(const Color& helmet, int size) {
    Painter p(size, size);
    float k = float(size) / 128.0f;
    Vec2 c = C * k;
    Shape disc = Circle(c, 60 * k);
    p.Fill(disc, Paint::Linear(Vec2(64, 4) * k, Hex(0x43557A), Vec2(64, 124) * k, Hex(0x1A2133)));
    // Shoulders in the team colour, kept inside the disc.
    Color suit = Shade(helmet, 0.82f);
    // The rounded box runs down to y = 150, beyond the canvas, so its lower corners stay out of
    // sight and the disc's curve forms the bottom edge.
    p.Fill(Intersect(RoundedRect(Vec2(18, 94) * k, Vec2(110, 150) * k, 30 * k), disc),
           Paint::Linear(Vec2(64, 94) * k, suit, Vec2(64, 124) * k, Shade(suit, 0.7f)));
    p.Fill(Intersect(RoundedRect(Vec2(52, 90) * k, Vec2(76, 110) * k, 6 * k), disc), Paint::Solid(Hex(0x20242C)));
    // Helmet: dome and chin guard.
    Shape shell = Union(Circle(Vec2(64, 56) * k, 33 * k), RoundedRect(Vec2(31, 54) * k, Vec2(97, 96) * k, 16 * k));
    p.Fill(shell, Paint::Linear(Vec2(40, 22) * k, Tint(helmet, 0.35f), Vec2(90, 96) * k, Shade(helmet, 0.72f)));
    p.FillInside(RoundedRect(Vec2(58, 20) * k, Vec2(70, 96) * k, 4 * k), Paint::Solid(Color(1, 1, 1, 0.28f)));
    p.FillInside(RoundedRect(Vec2(24, 84) * k, Vec2(104, 100) * k, 2 * k), Paint::Solid(Color(0, 0, 0, 0.22f)));
    // Visor with a glint.
    Shape visor = RoundedRect(Vec2(36, 48) * k, Vec2(92, 72) * k, 11 * k);
    p.Fill(visor, Paint::Linear(Vec2(64, 48) * k, Hex(0x0C1220), Vec2(64, 72) * k, Hex(0x2E5C99)));
    p.FillInside(Polygon({Vec2(44, 50) * k, Vec2(58, 50) * k, Vec2(48, 70) * k, Vec2(38, 70) * k}),
                 Paint::Solid(Color(1, 1, 1, 0.30f)));
    p.Fill(Stroke({Vec2(36, 48) * k, Vec2(92, 48) * k}, 2.5f * k), Paint::Solid(Color(0, 0, 0, 0.35f)));
    // Goes on last, so the white rim also covers the edge where the shoulders meet the disc.
    p.Fill(Ring(c, 60 * k, 57 * k), Paint::Solid(Color(1, 1, 1, 0.85f)));
    return p;
}

// Names must be kept in step with the code that asks for them. Entries with a Vec4 are sliced
// pictures: the border must be wide enough to hold the rounded corners, so that stretching leaves
// them alone.
void PaintIconSet(SpriteAtlas& a) {
    a.Add("coin", Coin());
    a.Add("tyre", PaintTyreIcon(Hex(0xB8C0CA), ""));
    a.Add("tyre_soft", PaintTyreIcon(Hex(0xE8262E), "S"));
    a.Add("tyre_medium", PaintTyreIcon(Hex(0xF6CC1F), "M"));
    a.Add("tyre_hard", PaintTyreIcon(Hex(0xF2F4F7), "H"));
    a.Add("tyre_wet", PaintTyreIcon(Hex(0x2A84E8), "W"));
    a.Add("portrait", PaintPortrait(Hex(0xF2F4F7)));
    for (int i = 0; i < 8; ++i) a.Add("portrait_" + std::to_string(i), PaintPortrait(PortraitColor(i)));
    a.Add("lock", Lock());
    a.Add("flag_chequered", ChequeredFlag());
    a.Add("trophy", Trophy());
    a.Add("sound_on", SoundOn());
    a.Add("sound_off", SoundOff());
    a.Add("haptics_on", HapticsOn());
    a.Add("haptics_off", HapticsOff());
    a.Add("check", White(Stroke({{28, 66}, {54, 92}, {102, 38}}, 17)));
    a.Add("cross", White(Union(Stroke({{34, 34}, {94, 94}}, 17), Stroke({{94, 34}, {34, 94}}, 17))));
    a.Add("gear", Gear());
    a.Add("wrench", Wrench());
    a.Add("fuel", Fuel());
    a.Add("bolt", White(Polygon({{74, 10}, {32, 72}, {60, 72}, {50, 118}, {96, 52}, {68, 52}, {84, 10}})));
    {
        Shape ticks = Union(Union(Stroke({{64, 6}, {64, 30}}, 8), Stroke({{64, 98}, {64, 122}}, 8)),
                            Union(Stroke({{6, 64}, {30, 64}}, 8), Stroke({{98, 64}, {122, 64}}, 8)));
        a.Add("target", White(Union(Union(Ring(C, 46, 38), Ring(C, 25, 17)), Union(Circle(C, 7), ticks))));
    }
    a.Add("arrow_left", White(Stroke({{80, 26}, {42, 64}, {80, 102}}, 17)));
    a.Add("arrow_right", White(Stroke({{48, 26}, {86, 64}, {48, 102}}, 17)));
    a.Add("star", White(Star(C, 58, 25, 5)));
    a.Add("pause", White(Union(RoundedRect({34, 26}, {56, 102}, 5), RoundedRect({72, 26}, {94, 102}, 5))));
    a.Add("circle", White(Circle(C, 62)));
    {
        Painter soft(128, 128);
        // Both stops are white and the fade is in alpha alone, so a tint keeps its hue out to the
        // edge.
        soft.Fill(Circle(C, 63), Paint::Radial(C, 63, Color(1, 1, 1, 1), Color(1, 1, 1, 0)));
        a.Add("circle_soft", soft);
    }
    // The corner ends at 1 + 20 = 21, within the border of 24, which leaves 64 - 48 = 16 units in
    // the middle to stretch.
    a.Add("panel", White(RoundedRect({1, 1}, {63, 63}, 20), 64), Vec4(24.0f));
    a.Add("panel_small", White(RoundedRect({1, 1}, {31, 31}, 8), 32), Vec4(11.0f));
    {
        Painter b(96, 96);
        b.Fill(RoundedRect({1, 1}, {95, 95}, 24), Paint::Linear({48, 0}, Color(1.0f), {48, 96}, Hex(0xD4DAE2)));
        b.FillInside(RoundedRect({1, 1}, {95, 10}, 24), Paint::Solid(Color(1, 1, 1, 0.6f)));
        // Taking away the same box ending at y = 90 instead of 95 leaves a strip along the bottom,
        // the darker lower lip.
        b.FillInside(Subtract(RoundedRect({1, 1}, {95, 95}, 24), RoundedRect({1, 1}, {95, 90}, 24)),
                     Paint::Solid(Color(0, 0, 0, 0.18f)));
        a.Add("button", b, Vec4(30.0f));
    }
    {
        Painter s(96, 96);
        Shape box = RoundedRect({26, 26}, {70, 70}, 10);
        // Dividing the distance by 14 makes it change 14 times more slowly, which spreads the
        // sharp edge into a wide blur. The box keeps 26 units from the canvas edge to give that
        // blur room.
        s.Fill(Shape([box](Vec2 q) { return box(q) / 14.0f; }), Paint::Solid(Color(0, 0, 0, 0.5f)));
        a.Add("shadow", s, Vec4(40.0f));
    }
    a.Add("white", White(RoundedRect({0, 0}, {8, 8}, 0), 8), Vec4(2.0f));
}

}  // namespace engine
