#pragma once
// CanvasGroup: settings shared by the UI elements at and below its object: alpha (multiplies what they
// draw), interactable (selectables below are disabled when false) and blocksRaycasts (their graphics take
// no raycasts when false). Groups nest (the values of all groups above combine) unless a group has
// ignoreParentGroups, which cuts off the groups above it.
#include "engine/object/Behaviour.h"
#include "engine/serialize/Fields.h"
#include "engine/ui/ICanvasRaycastFilter.h"

namespace engine {

class CanvasGroup : public Behaviour, public ICanvasRaycastFilter {
public:
    float alpha() const { return alpha_; }
    void alpha(float a) { alpha_ = a < 0.0f ? 0.0f : (a > 1.0f ? 1.0f : a); }
    bool interactable() const { return interactable_; }
    void interactable(bool v) { interactable_ = v; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void blocksRaycasts(bool v) { blocksRaycasts_ = v; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void ignoreParentGroups(bool v) { ignoreParentGroups_ = v; }

    bool IsRaycastLocationValid(const Vector2& screenPoint, const Camera* eventCamera) const override;

    // Whether the enabled groups at and above the object allow interaction.
    static bool GroupsAllowInteraction(const GameObject* go);
    // The product of the enabled groups' alphas at and above the object.
    static float GroupAlpha(const GameObject* go);

    template <class F>
    static void Fields(F& f) {
        f.template property<float>(
            "alpha", [](const CanvasGroup& g) { return g.alpha(); }, [](CanvasGroup& g, float v) { g.alpha(v); });
        f.template property<bool>(
            "interactable", [](const CanvasGroup& g) { return g.interactable(); },
            [](CanvasGroup& g, bool v) { g.interactable(v); });
        f.template property<bool>(
            "blocksRaycasts", [](const CanvasGroup& g) { return g.blocksRaycasts(); },
            [](CanvasGroup& g, bool v) { g.blocksRaycasts(v); });
        f.template property<bool>(
            "ignoreParentGroups", [](const CanvasGroup& g) { return g.ignoreParentGroups(); },
            [](CanvasGroup& g, bool v) { g.ignoreParentGroups(v); });
    }

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace engine
