#include "engine/ui/CanvasGroup.h"

#include "engine/object/GameObject.h"
#include "engine/ui/ComponentKinds.h"

namespace engine {

bool CanvasGroup::IsRaycastLocationValid(const Vector2&, const Camera*) const { return blocksRaycasts_; }

namespace {
// Calls visit(group) for the enabled groups at and above the object, nearest first, up to and
// including the first level that has a group ignoring its parents; visit returns false to stop.
template <class F>
void ForEachGroup(const GameObject* go, F visit) {
    for (const GameObject* g = go; g; g = detail::ParentObject(g)) {
        bool lastLevel = false;
        for (int32_t i = 0; i < g->componentCount(); ++i) {
            Component* c = g->GetComponentAtIndex(i);
            if (!c || !(ComponentKinds(c) & kGroup)) continue;
            auto* group = static_cast<CanvasGroup*>(c);
            if (!group->enabled()) continue;
            if (!visit(*group)) return;
            if (group->ignoreParentGroups()) lastLevel = true;
        }
        if (lastLevel) return;
    }
}
}  // namespace

bool CanvasGroup::GroupsAllowInteraction(const GameObject* go) {
    bool allowed = true;
    ForEachGroup(go, [&](const CanvasGroup& g) {
        if (!g.interactable()) allowed = false;
        return allowed;
    });
    return allowed;
}

float CanvasGroup::GroupAlpha(const GameObject* go) {
    float a = 1.0f;
    ForEachGroup(go, [&](const CanvasGroup& g) {
        a *= g.alpha();
        return true;
    });
    return a;
}

}  // namespace engine
