#pragma once
// Image: a sprite (or, without one, a plain colour) drawn over the element's rectangle.
//   Simple   the sprite stretched over the rectangle (or fitted into it, keeping its proportions, with
//            preserveAspect);
//   Sliced   nine pieces: the sprite's borders stay at their size, the middle stretches;
//   Filled   only a part is drawn, fillAmount (0 .. 1) of it: a bar that shrinks from one side
//            (Horizontal, Vertical) or a pie that turns round the centre (Radial360).
// Fill origins: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial360 0 bottom, 1 right,
// 2 top, 3 left. Radial fills run clockwise unless told otherwise.
//
// A sprite set by name before it was defined (an interface built before the renderer painted its
// sprites) is looked up again when the image is next built.
//
// Defaults: no sprite, white, Simple, fill Horizontal from the origin 0, fill amount 1, clockwise.

#include <string_view>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
    const Sprite& GetSprite() const { return sprite_; }
    void SetSprite(const Sprite& s);
    // Looks the name up in Sprites.
    void SetSprite(std::string_view name);

    ImageType Type() const { return type_; }
    void SetType(ImageType t);
    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m);
    int FillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin);
    float FillAmount() const { return fillAmount_; }
    // Clamped to 0 .. 1.
    void SetFillAmount(float amount);
    bool FillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool on);
    bool PreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool on);

    // Sizes the element to the sprite's size (when it has one).
    void SetNativeSize();

    const char* TypeName() const override { return "Image"; }

protected:
    void Build(UiMeshBuilder& mesh) override;
    // A sprite named before it was defined takes its size and slicing once it is.
    void Refresh() override;

private:
    void BuildSliced(UiMeshBuilder& mesh, const Rect& r, const Color& c) const;
    void BuildFilled(UiMeshBuilder& mesh, const Rect& r, const Color& c) const;
    Rect DrawnRect() const;

    Sprite sprite_;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    int fillOrigin_ = 0;
    float fillAmount_ = 1.0f;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
    uint64_t spritesSeen_ = 0;
};

}  // namespace engine::ui
