/*
 * Ties an object's lifetime to the World's slot table: constructors register it, the destructor
 * releases it, and the destroy calls go to the World, queued or at once.
 */
#include "engine/object/Object.h"

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/object/World.h"
#include "engine/scene/Scene.h"

namespace engine {

Object::Object() { detail::World::Get().Register(this); }

Object::Object(std::string_view name) : name_(name) { detail::World::Get().Register(this); }

// Does nothing for an object the World already released when it was destroyed.
Object::~Object() { detail::World::Get().Release(this); }

void Object::Destroy(Object* obj, float delaySeconds) {
    if (obj == nullptr || !obj->isAlive()) return;
    // Only the transform its game object currently uses is refused.
    if (auto* t = dynamic_cast<Transform*>(obj); t && t->gameObject() && t == t->gameObject()->transform()) {
        Debug::LogError("Destroying the transform component is not permitted. Destroy the GameObject instead ('" +
                        t->gameObject()->name() + "').");
        return;
    }
    detail::World::Get().ScheduleDestroy(obj, delaySeconds);
}

void Object::DestroyImmediate(Object* obj) {
    if (obj == nullptr) return;
    detail::World::Get().DestroyNow(obj);
}

void Object::DontDestroyOnLoad(Object* obj) {
    if (obj == nullptr || !obj->isAlive()) return;
    GameObject* go = dynamic_cast<GameObject*>(obj);
    if (go == nullptr) {
        if (auto* c = dynamic_cast<Component*>(obj)) go = c->gameObject();
    }
    if (go == nullptr) return;
    Transform* t = go->transform();
    if (t->parent() != nullptr) {
        Debug::LogWarning("DontDestroyOnLoad only works for root GameObjects or components on root GameObjects ('" +
                          go->name() + "').");
        return;
    }
    Scene* target = Scenes::persistent();
    if (go->scene_ == target) return;
    // Only a root is listed in a scene and carries scene_, so moving this one entry takes the
    // whole subtree along.
    std::erase(go->scene_->roots_, t);
    target->roots_.push_back(t);
    go->scene_ = target;
}

}  // namespace engine
