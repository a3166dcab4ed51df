#pragma once
// Graphic: the base of everything the interface draws (Image, Text, ProgressRing, CornerCutPanel and
// custom graphics). It has a colour, says whether it takes taps (raycastTarget), and hands its
// geometry to the renderer through Mesh().
//
// Geometry is rebuilt only when asked: Mesh() calls Build again only after SetDirty() (which every
// setter of a drawing property calls, the colour's included) or when the element's rectangle changed
// size or pivot since the last build. Moving, rotating, scaling or fading an element never rebuilds.
// A custom graphic derives from Graphic, overrides Build and calls SetDirty when its own drawing state
// changes. Effects on the same object (Outline, Gradient: MeshEffect) are applied after Build.
//
// Text is laid out by the renderer, which knows the font: its Build adds nothing, and the renderer
// runs ApplyEffects over the glyph geometry it makes.
//
// Taps: a graphic takes a tap when raycastTarget is on, its object is active, it is enabled and its
// canvas groups block raycasts with an alpha above 0. Its own colour's alpha does not matter (an
// invisible graphic makes a hit area).

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiMesh.h"

namespace engine::ui {

class Button;
class RectTransform;

class Graphic : public Component {
public:
    const Color& GetColor() const { return color_; }
    void SetColor(const Color& c);
    float Alpha() const { return color_.w; }
    // Changes the colour's alpha only.
    void SetAlpha(float a);
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }

    // The RectTransform beside this graphic, or null (a graphic without one has an empty rectangle).
    RectTransform* rectTransform() const;
    // The graphic's rectangle in its own space (relative to the pivot).
    Rect LocalRect() const;

    // Asks for the geometry to be rebuilt before its next use.
    void SetDirty();
    // Counts the changes of drawing state (every SetDirty); lets a renderer cache what it lays out
    // itself (text).
    uint64_t Revision() const { return revision_; }
    // The geometry, with effects applied; rebuilt first when needed (see above).
    const UiMeshBuilder& Mesh();
    // Counts the rebuilds of Mesh().
    uint64_t MeshVersion() const { return meshVersion_; }
    // Runs the enabled MeshEffects on this object over `mesh`, in component order.
    void ApplyEffects(UiMeshBuilder& mesh) const;

    // The colour a button's state lays over the graphic (white unless this is a button's target).
    Color StateTint() const;
    // The same, for a graphic whose canvas groups' interactable flag is known (the button's groups are
    // the graphic's when both are on one object, as they usually are).
    Color StateTint(bool groupsInteractable) const;

    // A short name of the kind of graphic, for dumps of the interface.
    virtual const char* TypeName() const { return "Graphic"; }

protected:
    // Fills `mesh`, given empty, with the geometry in the graphic's own space; LocalRect() is the
    // rectangle to fill.
    virtual void Build(UiMeshBuilder& mesh) { (void)mesh; }
    // Called before the geometry is asked for: a graphic whose drawing depends on state outside
    // itself calls SetDirty here when that state changed.
    virtual void Refresh() {}
    void OnEnable() override { SetDirty(); }

private:
    friend class Button;

    Color color_{1.0f};
    bool raycastTarget_ = true;
    Ptr<Button> tintSource_;
    UiMeshBuilder mesh_;
    uint64_t revision_ = 1;
    uint64_t builtRevision_ = 0;
    uint64_t meshVersion_ = 0;
    Rect builtRect_;
};

}  // namespace engine::ui
