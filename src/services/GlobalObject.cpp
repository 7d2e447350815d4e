/*
 * Keeps two process-wide lists, one of global objects and one of scene objects, each a
 * function-local static, so it exists as soon as a Retain needs it, even during static
 * initialisation. Retain appends, and Release empties both lists before it touches an entry,
 * finishing with the asset unload.
 */
#include "services/GlobalObject.h"

#include "engine/assets/Resources.h"
#include "engine/object/GameObject.h"
#include "engine/object/Object.h"

std::vector<IGlobalObject*>& GlobalObjectManager::globals() {
    static std::vector<IGlobalObject*> list;
    return list;
}

std::vector<engine::GameObject*>& GlobalObjectManager::gameObjects() {
    static std::vector<engine::GameObject*> list;
    return list;
}

void GlobalObjectManager::Retain(IGlobalObject* object) {
    if (object != nullptr) globals().push_back(object);
}

void GlobalObjectManager::Retain(engine::GameObject* object) {
    if (object == nullptr) return;
    engine::Object::DontDestroyOnLoad(object);
    gameObjects().push_back(object);
}

const std::vector<IGlobalObject*>& GlobalObjectManager::GlobalObjects() { return globals(); }

void GlobalObjectManager::Release() {
    // Taking the lists out first means that an object whose Release retains something new appends
    // to the emptied list instead of disturbing this loop.
    std::vector<IGlobalObject*> released = std::move(globals());
    std::vector<engine::GameObject*> objects = std::move(gameObjects());
    globals().clear();
    gameObjects().clear();
    // The objects stay allocated: a caller may still hold one it took before the release.
    for (IGlobalObject* object : released) object->Release();
    for (engine::GameObject* object : objects) engine::Object::Destroy(object);
    ResourcesCleanUp();
}

void GlobalObjectManager::ResourcesCleanUp() { engine::Resources::UnloadUnusedAssets(); }
