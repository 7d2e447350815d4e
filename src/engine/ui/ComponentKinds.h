#pragma once
// Engine-internal: what a component is to the UI code that walks trees every frame (the canvas update,
// raycast filters, canvas groups), found once per component type so that casts are only made for the
// kinds a type has.
#include <cstdint>

namespace engine {

class Component;

enum UiKind : uint16_t {
    kBehaviour = 1 << 0,
    kGraphic = 1 << 1,
    kCanvas = 1 << 2,
    kGroup = 1 << 3,
    kMask = 1 << 4,
    kRectMask = 1 << 5,
    kLayoutElement = 1 << 6,
    kSelfController = 1 << 7,
    kController = 1 << 8,
    kMaskable = 1 << 9,
    kRaycastFilter = 1 << 10,
};

uint16_t ComponentKinds(Component* c);

}  // namespace engine
