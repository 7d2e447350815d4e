/*
 * Answers size queries by scanning an object's components on each call, with no caching. The
 * public getters turn the axis into a width or height accessor, where 0 means width and any other
 * value height, and hand it to one shared template that filters the components and settles
 * priorities.
 */
#include "engine/ui/layout/LayoutUtility.h"

#include <algorithm>
#include <limits>

#include "engine/object/Behaviour.h"
#include "engine/ui/ComponentKinds.h"
#include "engine/ui/layout/ILayoutElement.h"

namespace engine::LayoutUtility {

namespace {

template <class Get>
float Property(const RectTransform& rect, float fallback, Get get) {
    const GameObject* go = rect.gameObject();
    if (!go) return fallback;
    float best = fallback;
    int32_t bestPriority = std::numeric_limits<int32_t>::min();
    for (int32_t i = 0; i < go->componentCount(); ++i) {
        Component* c = go->GetComponentAtIndex(i);
        if (!c) continue;
        const uint16_t kinds = ComponentKinds(c);
        if (!(kinds & kLayoutElement)) continue;
        // Components without the behaviour bit have no enabled state to test here and always take
        // part.
        if ((kinds & kBehaviour) && !static_cast<Behaviour*>(c)->isActiveAndEnabled()) continue;
        auto* e = dynamic_cast<ILayoutElement*>(c);
        if (!e) continue;
        const float v = get(*e);
        // Skipped before priorities are compared, so an element that gives no value cannot hide a
        // lower one: priority 5 with -1 and priority 0 with 30 yield 30.
        if (v < 0.0f) continue;
        const int32_t p = e->layoutPriority();
        if (p > bestPriority) {
            bestPriority = p;
            best = v;
        } else if (p == bestPriority && v > best) {
            best = v;
        }
    }
    return best;
}

}  // namespace

float GetMinSize(const RectTransform& rect, int axis) {
    return axis == 0 ? Property(rect, 0.0f, [](const ILayoutElement& e) { return e.minWidth(); })
                     : Property(rect, 0.0f, [](const ILayoutElement& e) { return e.minHeight(); });
}

float GetPreferredSize(const RectTransform& rect, int axis) {
    const float pref = axis == 0 ? Property(rect, 0.0f, [](const ILayoutElement& e) { return e.preferredWidth(); })
                                 : Property(rect, 0.0f, [](const ILayoutElement& e) { return e.preferredHeight(); });
    // A minimum of 50 with a preferred size of 30 gives 50.
    return std::max(GetMinSize(rect, axis), pref);
}

float GetFlexibleSize(const RectTransform& rect, int axis) {
    return axis == 0 ? Property(rect, 0.0f, [](const ILayoutElement& e) { return e.flexibleWidth(); })
                     : Property(rect, 0.0f, [](const ILayoutElement& e) { return e.flexibleHeight(); });
}

}  // namespace engine::LayoutUtility
