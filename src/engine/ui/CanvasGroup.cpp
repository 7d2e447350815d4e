#include "engine/ui/CanvasGroup.h"

#include <vector>

#include "engine/object/GameObject.h"

namespace engine {

bool CanvasGroup::IsRaycastLocationValid(const Vector2&, const Camera*) const { return blocksRaycasts_; }

bool CanvasGroup::GroupsAllowInteraction(const GameObject* go) {
    std::vector<CanvasGroup*> groups;
    for (const GameObject* g = go; g; g = detail::ParentObject(g)) {
        g->GetComponents(groups);
        bool stop = false;
        for (CanvasGroup* group : groups) {
            if (!group->enabled()) continue;
            if (!group->interactable()) return false;
            if (group->ignoreParentGroups()) stop = true;
        }
        if (stop) break;
    }
    return true;
}

float CanvasGroup::GroupAlpha(const GameObject* go) {
    float a = 1.0f;
    std::vector<CanvasGroup*> groups;
    for (const GameObject* g = go; g; g = detail::ParentObject(g)) {
        g->GetComponents(groups);
        bool stop = false;
        for (CanvasGroup* group : groups) {
            if (!group->enabled()) continue;
            a *= group->alpha();
            if (group->ignoreParentGroups()) stop = true;
        }
        if (stop) break;
    }
    return a;
}

}  // namespace engine
