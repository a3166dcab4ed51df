#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

void CanvasGroup::SetAlpha(float a) { alpha_ = Clamp01(a); }

GroupState EffectiveGroup(const GameObject& g) {
    // One walk up: the groups are folded in from `g` upwards, and what they add up to at the outermost
    // canvas (the last one met) is the answer; with no canvas above, all of them.
    GroupState state, atRoot;
    bool inCanvas = false;
    for (const GameObject* p = &g; p; p = p->Parent()) {
        bool canvas = false;
        for (const auto& c : p->Components()) {
            if (c->IsDestroying()) continue;
            if (auto* group = dynamic_cast<const CanvasGroup*>(c.get())) {
                if (group->Enabled()) state.Add(*group);
            } else if (dynamic_cast<const Canvas*>(c.get())) {
                canvas = true;
            }
        }
        if (canvas) {
            atRoot = state;
            inCanvas = true;
        }
    }
    return inCanvas ? atRoot : state;
}

}  // namespace engine::ui
