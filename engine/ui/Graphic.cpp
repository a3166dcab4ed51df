/*
 * Caches a graphic's geometry and rebuilds it when Mesh() finds a new revision or rectangle, then
 * runs the object's enabled effects over it. State tints are read from the button separately and
 * need no rebuild. Effects ask for one through MarkGraphicDirty, which raises the same revision.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/MeshEffect.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Graphic::SetColor(const Color& c) {
    if (c == color_) return;
    color_ = c;
    SetDirty();
}

void Graphic::SetAlpha(float a) {
    Color c = color_;
    c.w = a;
    SetColor(c);
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Rect Graphic::LocalRect() const {
    auto* rt = rectTransform();
    return rt ? rt->LocalRect() : Rect{};
}

void Graphic::SetDirty() { ++revision_; }

const UiMeshBuilder& Graphic::Mesh() {
    // Must come before the revision test, so that a SetDirty made in Refresh counts in this same
    // call.
    Refresh();
    Rect r = LocalRect();
    if (revision_ != builtRevision_ || r != builtRect_) {
        builtRevision_ = revision_;
        builtRect_ = r;
        mesh_.Clear();
        Build(mesh_);
        ApplyEffects(mesh_);
        ++meshVersion_;
    }
    return mesh_;
}

void Graphic::ApplyEffects(UiMeshBuilder& mesh) const {
    if (mesh.vertices.empty()) return;
    Rect r = LocalRect();
    for (auto* effect : gameObject().GetComponents<MeshEffect>())
        if (effect->Enabled()) effect->Modify(mesh, r);
}

Color Graphic::StateTint() const {
    Button* b = tintSource_.get();
    return (b && b->Enabled() && b->TargetGraphic() == this) ? b->CurrentTint() : Color(1.0f);
}

Color Graphic::StateTint(bool groupsInteractable) const {
    Button* b = tintSource_.get();
    if (!b || !b->Enabled() || b->TargetGraphic() != this) return Color(1.0f);
    // A button on another object may stand under other groups, so the caller's flag is used only
    // when both share one object.
    return &b->gameObject() == &gameObject() ? b->TintWithGroups(groupsInteractable) : b->CurrentTint();
}

void MeshEffect::MarkGraphicDirty() const {
    const uint64_t stamp = scene().HierarchyStamp();
    // graphicSeen_ starts at all ones, so that the first call searches; a null result is also kept
    // until the hierarchy changes.
    if (stamp != graphicSeen_) {
        graphic_ = GetComponent<Graphic>();
        graphicSeen_ = stamp;
    }
    if (Graphic* g = graphic_.get()) g->SetDirty();
}

}  // namespace engine::ui
