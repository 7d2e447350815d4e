/*
 * Flips the component's own switch and leaves the follow-up to the World; being active also
 * depends on the object.
 */
#include "engine/object/Behaviour.h"

#include "engine/object/World.h"

namespace engine {

void Behaviour::enabled(bool value) {
    if (enabledFlag_ == value) return;
    enabledFlag_ = value;
    // A component without an object has nothing to refresh.
    if (gameObject() != nullptr) detail::World::Get().Refresh(this);
}

bool Behaviour::isActiveAndEnabled() const { return enabledFlag_ && gameObject() && gameObject()->activeInHierarchy(); }

}  // namespace engine
