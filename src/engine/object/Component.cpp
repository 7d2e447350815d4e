/*
 * Forwards name and tag to the owning game object, so all components of one object share them.
 */
#include "engine/object/Component.h"

#include "engine/object/GameObject.h"

namespace engine {

Component::~Component() = default;

// Falls back to the component's own name until it is attached.
const std::string& Component::name() const { return gameObject_ ? gameObject_->name() : Object::name(); }

void Component::name(std::string_view newName) {
    if (gameObject_) {
        gameObject_->name(newName);
    } else {
        Object::name(newName);
    }
}

// The tag functions have no fallback and need an attached component.
const std::string& Component::tag() const { return gameObject_->tag(); }
void Component::tag(std::string_view newTag) { gameObject_->tag(newTag); }
bool Component::CompareTag(std::string_view t) const { return gameObject_->CompareTag(t); }

}  // namespace engine
