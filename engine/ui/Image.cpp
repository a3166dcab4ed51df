/*
 * Builds the geometry of a sprite or plain colour as one rectangle, a nine-piece grid or a partial
 * fill. Setters that change a drawing property raise the graphic's revision; the next Mesh() first
 * runs Refresh, which picks up a sprite defined late, then Build. Build takes its rectangle from
 * DrawnRect and hands it to the builder for the image type, so the builders can count on a width
 * and height above zero.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Image::SetSprite(const Sprite& s) {
    if (s == sprite_) return;
    sprite_ = s;
    SetDirty();
}

void Image::SetSprite(std::string_view name) { SetSprite(Sprites::Get(name)); }

void Image::Refresh() {
    // Only a named sprite whose size is still zero waits for its definition, and the registry is
    // searched again only after its revision moved.
    if (sprite_.name.empty() || sprite_.size != Vec2(0.0f) || spritesSeen_ == Sprites::Revision()) return;
    // Noted before the search, so that a name still undefined is not looked up again until the
    // registry changes.
    spritesSeen_ = Sprites::Revision();
    if (!Sprites::Has(sprite_.name)) return;
    sprite_ = Sprites::Get(sprite_.name);
    SetDirty();
}

void Image::SetType(ImageType t) {
    if (t == type_) return;
    type_ = t;
    SetDirty();
}

void Image::SetFillMethod(FillMethod m) {
    if (m == fillMethod_) return;
    fillMethod_ = m;
    SetDirty();
}

void Image::SetFillOrigin(int origin) {
    if (origin == fillOrigin_) return;
    fillOrigin_ = origin;
    SetDirty();
}

void Image::SetFillAmount(float amount) {
    amount = Clamp01(amount);
    if (amount == fillAmount_) return;
    fillAmount_ = amount;
    SetDirty();
}

void Image::SetFillClockwise(bool on) {
    if (on == fillClockwise_) return;
    fillClockwise_ = on;
    SetDirty();
}

void Image::SetPreserveAspect(bool on) {
    if (on == preserveAspect_) return;
    preserveAspect_ = on;
    SetDirty();
}

void Image::SetNativeSize() {
    auto* rt = rectTransform();
    // A sprite of unknown size leaves the element's size alone instead of collapsing it to zero.
    if (!rt || sprite_.size.x <= 0.0f || sprite_.size.y <= 0.0f) return;
    rt->SetSize(sprite_.size);
}

Rect Image::DrawnRect() const {
    Rect r = LocalRect();
    // Sliced images always fill the whole rectangle. The size tests also keep the two divisions
    // below from dividing by zero.
    if (!preserveAspect_ || type_ == ImageType::Sliced || sprite_.size.x <= 0.0f || sprite_.size.y <= 0.0f ||
        r.w <= 0.0f || r.h <= 0.0f)
        return r;
    // Fit the picture's proportions inside the rectangle, aligned by the pivot.
    float spriteAspect = sprite_.size.x / sprite_.size.y;
    Vec2 pivot = rectTransform() ? rectTransform()->Pivot() : Vec2(0.5f);
    // Too wide for the sprite: the height stays and the spare width is shared out by the pivot. A
    // square sprite in 200 by 100 becomes 100 wide; pivot x 0.5 moves it right by 50, pivot 0
    // keeps it at the left edge.
    if (r.w / r.h > spriteAspect) {
        float w = r.h * spriteAspect;
        r.x += (r.w - w) * pivot.x;
        r.w = w;
    } else {
        float h = r.w / spriteAspect;
        r.y += (r.h - h) * pivot.y;
        r.h = h;
    }
    return r;
}

void Image::Build(UiMeshBuilder& mesh) {
    // A sprite named before the renderer defined it (an interface built before the first frame was
    // drawn) is looked up again, so that its size and slicing border count.
    if (!sprite_.Empty() && sprite_.size == Vec2(0.0f) && Sprites::Has(sprite_.name))
        sprite_ = Sprites::Get(sprite_.name);
    Rect r = DrawnRect();
    if (r.w <= 0.0f || r.h <= 0.0f) return;
    const Color& c = GetColor();
    switch (type_) {
        case ImageType::Simple: mesh.AddRect(r.Min(), r.Max(), c); break;
        case ImageType::Sliced: BuildSliced(mesh, r, c); break;
        case ImageType::Filled: BuildFilled(mesh, r, c); break;
    }
}

void Image::BuildSliced(UiMeshBuilder& mesh, const Rect& r, const Color& c) const {
    Vec4 b = sprite_.border;  // left, bottom, right, top
    if (sprite_.size.x <= 0.0f || sprite_.size.y <= 0.0f || b == Vec4(0.0f)) {
        mesh.AddRect(r.Min(), r.Max(), c);
        return;
    }
    // Borders wider than the rectangle shrink together.
    float sx = (b.x + b.z > r.w && b.x + b.z > 0.0f) ? r.w / (b.x + b.z) : 1.0f;
    // For example, top and bottom borders of 20 in a height of 30 give 0.75: each is drawn 15 high
    // and the middle row has no height left.
    float sy = (b.y + b.w > r.h && b.y + b.w > 0.0f) ? r.h / (b.y + b.w) : 1.0f;
    float xs[4] = {r.x, r.x + b.x * sx, r.x + r.w - b.z * sx, r.x + r.w};
    float ys[4] = {r.y, r.y + b.y * sy, r.y + r.h - b.w * sy, r.y + r.h};
    // The texture cuts use the unscaled borders, so a shrunken border still shows its whole part
    // of the sprite, squeezed.
    float us[4] = {0.0f, b.x / sprite_.size.x, 1.0f - b.z / sprite_.size.x, 1.0f};
    float vs[4] = {0.0f, b.y / sprite_.size.y, 1.0f - b.w / sprite_.size.y, 1.0f};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Drops pieces without area, such as the column of a zero border or a middle that the
            // borders have used up.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            mesh.AddRect(Vec2(xs[i], ys[j]), Vec2(xs[i + 1], ys[j + 1]), c, Vec2(us[i], vs[j]),
                         Vec2(us[i + 1], vs[j + 1]));
        }
}

namespace {

// The point where a ray from the centre of the square [-1, 1]^2 at `angle` (radians, counter-clockwise
// from +x) leaves it.
Vec2 SquareEdgePoint(float angle) {
    Vec2 d(std::cos(angle), std::sin(angle));
    // Dividing by the larger component puts that one at 1 or -1. At 30 degrees (0.866, 0.5)
    // becomes (1, 0.577), on the right side.
    float m = std::max(std::fabs(d.x), std::fabs(d.y));
    return d / m;
}

}  // namespace

void Image::BuildFilled(UiMeshBuilder& mesh, const Rect& r, const Color& c) const {
    const float a = fillAmount_;
    if (a <= 0.0f) return;
    if (a >= 1.0f) {
        mesh.AddRect(r.Min(), r.Max(), c);
        return;
    }
    // Texture coordinates follow the place in the full rectangle, so a partial fill uncovers the
    // sprite rather than squeezing it.
    auto uvOf = [&r](Vec2 p) { return Vec2((p.x - r.x) / r.w, (p.y - r.y) / r.h); };
    switch (fillMethod_) {
        case FillMethod::Horizontal: {
            // From the right, an amount of 0.25 over a width of 100 covers 75 to 100. An origin
            // other than 1 counts as left.
            float x0 = fillOrigin_ == 1 ? r.x + r.w * (1.0f - a) : r.x;
            Vec2 lo(x0, r.y), hi(x0 + r.w * a, r.y + r.h);
            mesh.AddRect(lo, hi, c, uvOf(lo), uvOf(hi));
            break;
        }
        case FillMethod::Vertical: {
            float y0 = fillOrigin_ == 1 ? r.y + r.h * (1.0f - a) : r.y;
            Vec2 lo(r.x, y0), hi(r.x + r.w, y0 + r.h * a);
            mesh.AddRect(lo, hi, c, uvOf(lo), uvOf(hi));
            break;
        }
        case FillMethod::Radial360: {
            // Origins bottom, right, top, left; angles in the rectangle's unit square, so an eighth of
            // the fill reaches a corner whatever the rectangle's proportions.
            static constexpr float kOriginAngle[4] = {-0.5f * kPi, 0.0f, 0.5f * kPi, kPi};
            // The clamp keeps the table index valid: origins below 0 act as bottom, those above 3
            // as left.
            float start = kOriginAngle[std::clamp(fillOrigin_, 0, 3)];
            float dir = fillClockwise_ ? -1.0f : 1.0f;
            float sweep = a * 2.0f * kPi;
            // Boundary points: the start, every corner passed, the end.
            std::vector<float> angles{start};
            const float quarter = 0.5f * kPi;
            // Corners sit at odd multiples of 45 degrees.
            float k = dir < 0 ? std::floor((start - 0.25f * kPi) / quarter) : std::ceil((start - 0.25f * kPi) / quarter);
            // Starts at the nearest corner in the turning direction. With origin bottom, clockwise
            // and amount 0.25, start is -90 degrees and k is -2: the corner at -135 is 45 degrees
            // along and is kept, the next at 135 and beyond the sweep of 90, so the loop ends. A
            // sweep below a full turn passes at most four corners, so six rounds are enough.
            for (int guard = 0; guard < 6; ++guard, k += dir) {
                float corner = 0.25f * kPi + k * quarter;
                float travelled = (corner - start) * dir;
                // A corner at the start itself would add a triangle without area.
                if (travelled <= 1e-6f) continue;
                if (travelled >= sweep) break;
                angles.push_back(corner);
            }
            angles.push_back(start + dir * sweep);
            Vec2 centre = r.Center();
            Vec2 half(r.w * 0.5f, r.h * 0.5f);
            uint32_t ci = mesh.AddVertex(centre, c, Vec2(0.5f));
            uint32_t prev = 0;
            // A fan round the centre: each point after the first closes a triangle with the one
            // before. Because every passed corner is a point, the outer edges run along the
            // rectangle's sides and do not cut across its corners.
            for (size_t i = 0; i < angles.size(); ++i) {
                Vec2 p = centre + SquareEdgePoint(angles[i]) * half;
                uint32_t vi = mesh.AddVertex(p, c, uvOf(p));
                if (i > 0) mesh.AddTriangle(ci, prev, vi);
                prev = vi;
            }
            break;
        }
    }
}

}  // namespace engine::ui
