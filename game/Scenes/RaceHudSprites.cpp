#include "game/Scenes/RaceHudSprites.h"

#include <cmath>

#include "engine/render/SpriteAtlas.h"

namespace Scenes {

using engine::Color;
using engine::Paint;
using engine::Painter;
using engine::Shape;
using engine::Vec2;
using namespace engine::shapes;

namespace {

Color Hex(uint32_t rgb, float a = 1.0f) {
    return Color(float((rgb >> 16) & 0xff) / 255.0f, float((rgb >> 8) & 0xff) / 255.0f, float(rgb & 0xff) / 255.0f, a);
}

const Vec2 C(64.0f, 64.0f);
const Paint kWhite = Paint::Solid(Color(1.0f));

Painter White(const Shape& s) {
    Painter p(128, 128);
    p.Fill(s, kWhite);
    return p;
}

// A button face: a rounded block lit from the top, with a bright top edge and a shaded lip below.
Painter Face(uint32_t top, uint32_t bottom, uint32_t rim) {
    Painter p(96, 96);
    const Shape block = RoundedRect({2, 2}, {94, 94}, 22);
    p.Fill(block, Paint::Linear({48, 2}, Hex(top), {48, 94}, Hex(bottom)));
    p.Fill(Subtract(block, RoundedRect({2, 2}, {94, 88}, 22)), Paint::Solid(Color(0, 0, 0, 0.28f)));
    p.Fill(Subtract(RoundedRect({2, 2}, {94, 94}, 22), RoundedRect({2, 5}, {94, 94}, 22)),
           Paint::Solid(Color(1, 1, 1, 0.45f)));
    p.Fill(Subtract(block, RoundedRect({4, 4}, {92, 92}, 20)), Paint::Solid(Hex(rim, 0.9f)));
    return p;
}

Painter KnockOut() {
    // Cross-hairs over an impact burst: aim, and hit.
    Shape burst = Star(C, 40, 19, 9, 0.2f);
    Shape sights = Union(Ring(C, 56, 48), Union(Union(Stroke({{64, 2}, {64, 22}}, 9), Stroke({{64, 106}, {64, 126}}, 9)),
                                               Union(Stroke({{2, 64}, {22, 64}}, 9), Stroke({{106, 64}, {126, 64}}, 9))));
    return White(Union(Subtract(burst, Circle(C, 9)), sights));
}

Painter Boost() {
    // A bolt with speed lines trailing behind it.
    Shape bolt = Polygon({{86, 6}, {44, 68}, {70, 68}, {58, 122}, {104, 54}, {78, 54}, {96, 6}});
    Shape lines = Union(Union(Stroke({{8, 40}, {38, 40}}, 9), Stroke({{2, 64}, {34, 64}}, 9)), Stroke({{10, 88}, {34, 88}}, 9));
    return White(Union(bolt, lines));
}

Painter CarTop() {
    // A single-seater from above: nose, body, wings and four wheels.
    Shape body = Union(RoundedRect({54, 14}, {74, 112}, 9), RoundedRect({46, 50}, {82, 96}, 12));
    Shape wings = Union(RoundedRect({34, 10}, {94, 22}, 4), RoundedRect({38, 104}, {90, 118}, 4));
    Shape wheels = Union(Union(RoundedRect({24, 28}, {40, 52}, 5), RoundedRect({88, 28}, {104, 52}, 5)),
                         Union(RoundedRect({22, 78}, {40, 106}, 5), RoundedRect({88, 78}, {106, 106}, 5)));
    return White(Subtract(Union(Union(body, wings), wheels), Circle({64, 66}, 7)));
}

Painter Stopwatch() {
    Shape watch = Union(Ring({64, 72}, 46, 36), Union(RoundedRect({54, 8}, {74, 20}, 4), RoundedRect({60, 16}, {68, 30}, 2)));
    Shape hand = Stroke({{64, 72}, {64, 46}}, 8);
    Shape marks = Union(Stroke({{64, 40}, {64, 44}}, 5), Stroke({{96, 72}, {92, 72}}, 5));
    return White(Union(Union(watch, hand), Union(marks, Circle({64, 72}, 7))));
}

Painter Radio() {
    // A headset: the band, two ear cups and the microphone.
    Shape band = Arc({64, 64}, 40, 10, -3.0f, -0.14f);
    Shape cups = Union(RoundedRect({16, 56}, {38, 96}, 10), RoundedRect({90, 56}, {112, 96}, 10));
    Shape mic = Union(Stroke({{100, 92}, {92, 110}, {70, 114}}, 7), Circle({66, 114}, 8));
    return White(Union(Union(band, cups), mic));
}

Painter Tap() {
    // A fingertip pressing, with the ripples of the tap round it.
    Shape ripples = Union(Arc({64, 46}, 38, 7, -2.6f, -0.54f), Arc({64, 46}, 24, 7, -2.5f, -0.64f));
    Shape finger = Union(RoundedRect({52, 40}, {76, 110}, 12), RoundedRect({44, 78}, {96, 124}, 18));
    return White(Union(ripples, Subtract(finger, RoundedRect({58, 46}, {70, 58}, 5))));
}

Painter Frame() {
    // A rounded frame, open in the middle: the mark round a chosen card.
    Painter p(96, 96);
    p.Fill(Subtract(RoundedRect({1, 1}, {95, 95}, 24), RoundedRect({9, 9}, {87, 87}, 17)), kWhite);
    return p;
}

Painter ArrowDown() {
    return White(Union(RoundedRect({44, 6}, {84, 70}, 8), Polygon({{14, 62}, {114, 62}, {64, 122}})));
}

Painter Lamp() {
    // A lamp's glass: bright in the middle, a darker ring and a highlight; its colour comes from the image.
    Painter p(128, 128);
    p.Fill(Circle(C, 62), Paint::Solid(Hex(0x5A5A5A)));
    p.Fill(Circle(C, 54), Paint::Radial({58, 54}, 58, Color(1.0f), Hex(0xB0B0B0)));
    p.Fill(Ellipse({50, 40}, {18, 10}), Paint::Solid(Color(1, 1, 1, 0.55f)));
    return p;
}

}  // namespace

const std::vector<HudPicture>& RaceHudPictures() {
    static const std::vector<HudPicture> pictures = {
        {"hud_face_light", [] { return Face(0xDCE3EA, 0x98A3AF, 0x6C7682); }, engine::Vec4(26.0f)},
        {"hud_face_orange", [] { return Face(0xFFB347, 0xE8650C, 0xA8460A); }, engine::Vec4(26.0f)},
        {"hud_face_red", [] { return Face(0xF25C45, 0xB31E1E, 0x7A1010); }, engine::Vec4(26.0f)},
        {"hud_face_dark", [] { return Face(0x3E4757, 0x232934, 0x5D6879); }, engine::Vec4(26.0f)},
        {"hud_frame", Frame, engine::Vec4(28.0f)},
        {"hud_ko", KnockOut},
        {"hud_boost", Boost},
        {"hud_car", CarTop},
        {"hud_stopwatch", Stopwatch},
        {"hud_radio", Radio},
        {"hud_tap", Tap},
        {"hud_arrow_down", ArrowDown},
        {"hud_lamp", Lamp},
    };
    return pictures;
}

void ProvideRaceHudSprites() {
    for (const HudPicture& p : RaceHudPictures()) engine::SpriteAtlas::Provide(p.name, p.paint, p.border);
}

}  // namespace Scenes
