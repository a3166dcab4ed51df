#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

void CanvasGroup::SetAlpha(float a) { alpha_ = Clamp01(a); }

GroupState EffectiveGroup(const GameObject& g) {
    GroupState state;
    const Canvas* root = FindRootCanvas(g);
    const GameObject* stop = root ? &root->gameObject() : nullptr;
    for (const GameObject* p = &g; p; p = p->Parent()) {
        for (auto* group : p->GetComponents<CanvasGroup>())
            if (group->Enabled()) state.Add(*group);
        if (p == stop) break;
    }
    return state;
}

}  // namespace engine::ui
