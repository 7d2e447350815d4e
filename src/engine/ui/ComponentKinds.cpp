/*
 * Tells which UI kinds a component has, as a bit set. The first component of each type goes
 * through a chain of dynamic_casts, and the result is kept in a static map under the address of
 * its type entry. The map has no lock, so calls have to stay on one thread.
 */
#include "engine/ui/ComponentKinds.h"

#include <unordered_map>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ICanvasRaycastFilter.h"
#include "engine/ui/Mask.h"
#include "engine/ui/layout/ILayoutElement.h"

namespace engine {

uint16_t ComponentKinds(Component* c) {
    // Keyed by the type entry a component was made with: one per concrete type.
    static std::unordered_map<const ComponentType*, uint16_t> cache;
    const ComponentType* type = &c->type();
    if (auto it = cache.find(type); it != cache.end()) return it->second;
    uint16_t k = 0;
    if (dynamic_cast<Behaviour*>(c)) k |= kBehaviour;
    if (dynamic_cast<Graphic*>(c)) k |= kGraphic;
    if (dynamic_cast<MaskableGraphic*>(c)) k |= kMaskable;
    if (dynamic_cast<Canvas*>(c)) k |= kCanvas;
    if (dynamic_cast<CanvasGroup*>(c)) k |= kGroup;
    if (dynamic_cast<Mask*>(c)) k |= kMask;
    if (dynamic_cast<RectMask2D*>(c)) k |= kRectMask;
    if (dynamic_cast<ILayoutElement*>(c)) k |= kLayoutElement;
    // The two controller bits exclude each other: a component that passes both casts gets
    // kSelfController alone.
    if (dynamic_cast<ILayoutSelfController*>(c))
        k |= kSelfController;
    else if (dynamic_cast<ILayoutController*>(c))
        k |= kController;
    if (dynamic_cast<ICanvasRaycastFilter*>(c)) k |= kRaycastFilter;
    cache.emplace(type, k);
    return k;
}

}  // namespace engine
