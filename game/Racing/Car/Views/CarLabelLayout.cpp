/*
 * Projects the cars of registered labels to canvas points, then packs the label rectangles so that
 * they overlap neither the interface nor one another. Layout first gathers the labels whose car
 * can be seen and sorts them by priority, then gives each the first free stack level and adds its
 * rectangle to the obstacles for those after it. An entry remembers its level between frames, and
 * its shown flag and rectangle answer ShownRects and IsShown until the next layout. A label left
 * without a place is not moved, only faded where it last stood.
 */
#include "game/Racing/Car/Views/CarLabelLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reactive/FrameStreams.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "game/Racing/Car/CarPropertyManager.h"
#include "game/Racing/Car/CarStateManager.h"
#include "game/Racing/Car/Views/CarHUD.h"

namespace Racing::Car::Views {

using engine::Vec2;
using engine::Vec3;
using engine::ui::Rect;

namespace {

// Strict comparisons, so boxes that only touch do not overlap. The gap widens the test on both
// axes: with a.x 0, a.w 10 and b.x 12, the x test passes for gap 5 (12 < 15) but not for gap 0.
bool Overlap(const Rect& a, const Rect& b, float gap) {
    return a.x < b.x + b.w + gap && b.x < a.x + a.w + gap && a.y < b.y + b.h + gap && b.y < a.y + a.h + gap;
}

Rect Grow(const Rect& r, float by) {
    return Rect{r.x - by, r.y - by, r.w + 2.0f * by, r.h + 2.0f * by};
}

// The screen box of a car, seen by `camera`, in canvas space; empty when it is behind the camera.
Rect CarBox(const engine::Transform& car, const engine::Camera& camera, const engine::ui::Canvas& canvas) {
    // Inverted bounds, so that the first corner sets both.
    Vec2 lo(1e9f), hi(-1e9f);
    for (float x : {-1.1f, 1.1f})
        for (float y : {0.0f, 1.2f})
            for (float z : {-2.6f, 2.6f}) {
                const Vec3 s = camera.WorldToScreenPoint(car.TransformPoint(Vec3(x, y, z)));
                // One corner behind the camera gives up the whole box, because its projection
                // would spoil the bounds; Layout reads the zero width as no box to avoid.
                if (s.z <= 0.0f) return Rect{};
                const Vec2 c = canvas.ScreenToCanvas(Vec2(s.x, s.y));
                lo = glm::min(lo, c);
                hi = glm::max(hi, c);
            }
    return Rect::FromMinMax(lo, hi);
}

}  // namespace

void CarLabelLayout::Start() {
    // At the end of the frame: after the cars have moved and the camera has taken its view.
    _routine = engine::StartRoutine([this] {
        Layout();
        return true;
    });
}

void CarLabelLayout::Register(CarHUD& label) {
    for (const Entry& e : _labels)
        if (e.hud.get() == &label) return;
    Entry e;
    e.hud = engine::Ptr<CarHUD>(&label);
    _labels.push_back(e);
}

std::vector<Rect> CarLabelLayout::Blockers() const {
    std::vector<Rect> out;
    auto add = [&](const engine::ui::RectTransform* r) {
        if (!r || !r->gameObject().ActiveInHierarchy()) return;
        // A panel can be active yet faded out, so its alpha is checked as well.
        if (engine::ui::EffectiveGroup(r->gameObject()).alpha <= 0.01f) return;
        const Rect box = r->CanvasRect();
        if (box.w < 1.0f || box.h < 1.0f) return;  // scaled away or edge-on
        out.push_back(Grow(box, _margin));
    };
    for (const auto& handle : _avoid) add(handle.get());
    for (const auto& handle : _avoidChildren)
        if (const engine::ui::RectTransform* parent = handle.get())
            for (const auto& child : parent->gameObject().Children())
                add(child->GetComponent<engine::ui::RectTransform>());
    return out;
}

void CarLabelLayout::Layout() {
    const engine::Camera* camera = engine::Camera::Main();
    const engine::ui::Canvas* canvas = engine::ui::FindRootCanvas(gameObject());
    const float dt = engine::Time::UnscaledDeltaTime();
    // With 0.2 s to fade, a frame of 0.02 s moves the fade by 0.1; a fade time of zero does it all
    // at once and avoids the division.
    const float fadeStep = _fadeTime > 0.0f ? dt / _fadeTime : 1.0f;

    struct Want {
        Entry* entry;
        CarHUD* hud;
        Vec2 at;  // canvas point over the car
        float distance;
        bool player;
    };
    // Stays empty without a camera or canvas, and then the last loop fades the labels out.
    std::vector<Want> wants;
    std::vector<Rect> blockers;
    Rect playerCar{};
    const Vec2 size = canvas ? canvas->Size() : Vec2(0.0f);
    if (camera && canvas) {
        blockers = Blockers();
        const Vec3 eye = camera->transform().Position();
        for (Entry& e : _labels) {
            CarHUD* hud = e.hud.get();
            CarStateManager* car = hud ? hud->BoundCar() : nullptr;
            if (!car || !car->gameObject().ActiveInHierarchy() || !hud->_label) continue;
            const Vec3 s = camera->WorldToScreenPoint(car->transform().Position() + hud->_labelOffset);
            if (s.z <= 0.0f) continue;
            const float distance = glm::length(car->transform().Position() - eye);
            if (distance > _maxDistance) continue;
            const Vec2 at = canvas->ScreenToCanvas(Vec2(s.x, s.y));
            // A car well off the screen has no label; one at its edge keeps its label inside.
            if (at.x < -_margin || at.x > size.x + _margin || at.y < -_margin || at.y > size.y + _margin)
                continue;
            const bool player = car->PropertyManager->Driver->IsPlayer;
            if (player) playerCar = CarBox(car->transform(), *camera, *canvas);
            wants.push_back(Want{&e, hud, at, distance, player});
        }
        // Earlier entries claim space first. The stable sort keeps equal distances in registration
        // order, so ties do not swap places between frames.
        std::stable_sort(wants.begin(), wants.end(), [](const Want& a, const Want& b) {
            if (a.player != b.player) return a.player;
            return a.distance < b.distance;
        });
    }

    for (Entry& e : _labels) e.shown = false;
    std::vector<Rect> placed;
    for (const Want& w : wants) {
        engine::ui::RectTransform& label = *w.hud->_label;
        const Rect local = label.LocalRect();
        const float width = local.w, height = local.h;
        // Level 0 stands on the car's point and each further level a label height plus margin
        // higher: height 40 and margin 10 put level 2 at 100 above it. The inner max keeps the
        // bounds in order, as std::clamp requires, when the label is too big for the screen.
        auto candidate = [&](int level) {
            Rect r{w.at.x - width * 0.5f, w.at.y + float(level) * (height + _margin), width, height};
            r.x = std::clamp(r.x, _margin, std::max(_margin, size.x - _margin - width));
            r.y = std::clamp(r.y, _margin, std::max(_margin, size.y - _margin - height));
            return r;
        };
        // The blockers already carry the margin, so they are tested without a gap. Neighbouring
        // stack levels stand a whole margin apart and so pass the half margin asked between
        // labels.
        auto free = [&](const Rect& r) {
            for (const Rect& b : blockers)
                if (Overlap(r, b, 0.0f)) return false;
            for (const Rect& p : placed)
                if (Overlap(r, p, _margin * 0.5f)) return false;
            if (!w.player && playerCar.w > 0.0f && Overlap(r, playerCar, 0.0f)) return false;
            return true;
        };
        // Last frame's level first, so that labels do not hop between levels from frame to frame.
        std::vector<int> levels{w.entry->level};
        // With _maxStack 2 and level 1 kept from last frame, the order is 1, 0, 2.
        for (int l = 0; l <= _maxStack; ++l)
            if (l != w.entry->level) levels.push_back(l);
        // A remembered level above this limit is skipped below, so a car that drops back beyond
        // _stackDistance has its label come down to level 0 or lose its place.
        const int maxLevel = w.distance < _stackDistance ? _maxStack : 0;
        for (int level : levels) {
            if (level > maxLevel) continue;
            const Rect r = candidate(level);
            if (!free(r)) continue;
            placed.push_back(r);
            w.entry->level = level;
            w.entry->shown = true;
            w.entry->rect = r;
            // The label's pivot is its bottom middle.
            label.transform().SetPosition(Vec3(r.x + r.w * 0.5f, r.y, 0.0f));
            w.hud->PointAt(Vec2(r.x + r.w * 0.5f, r.y), w.at);
            break;
        }
    }

    for (Entry& e : _labels) {
        CarHUD* hud = e.hud.get();
        if (!hud) continue;
        // A label that returns starts again right over its car.
        if (!e.shown) e.level = 0;
        hud->Fade(e.shown, fadeStep);
    }
}

std::vector<Rect> CarLabelLayout::ShownRects() const {
    std::vector<Rect> out;
    for (const Entry& e : _labels)
        if (e.shown) out.push_back(e.rect);
    return out;
}

bool CarLabelLayout::IsShown(const CarHUD& label) const {
    for (const Entry& e : _labels)
        if (e.hud.get() == &label) return e.shown;
    return false;
}

}  // namespace Racing::Car::Views
