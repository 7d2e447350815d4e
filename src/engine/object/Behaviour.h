#pragma once
// Behaviour: a component that can be switched on and off. Game components derive from it.
// Disabling stops Update/LateUpdate and calls OnDisable; enabling again calls OnEnable (and Start, once,
// if it never ran).
#include "engine/object/Component.h"

namespace engine {

class Behaviour : public Component {
public:
    bool enabled() const { return enabledFlag_; }
    void enabled(bool value);
    // Enabled and on an object that is active in the hierarchy (true from OnEnable to OnDisable).
    bool isActiveAndEnabled() const;

protected:
    Behaviour() = default;
};

}  // namespace engine
