/*
 * Keeps the world's list of scenes, where slot 0 is the persistent scene and the loaded ones
 * follow in creation order, so public indexes are shifted by one. Changes of the active scene are
 * made here without raising an event; SceneManager adds the events on top. Unloading destroys a
 * scene's objects first and only then takes it off the list.
 */
#include "engine/scene/Scene.h"

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/object/World.h"

namespace engine {

Scene::Scene(std::string_view name, int32_t handle, bool persistent)
    : name_(name), handle_(handle), persistent_(persistent) {}

void Scene::GetRootGameObjects(std::vector<GameObject*>& out) const {
    out.clear();
    out.reserve(roots_.size());
    for (Transform* t : roots_) out.push_back(t->gameObject());
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    GetRootGameObjects(out);
    return out;
}

Scene* Scenes::active() {
    auto& world = detail::World::Get();
    // Asking for the active scene can create one. Code that must only look reads world.activeScene
    // directly, as SceneManager's CurrentActive does.
    if (world.activeScene == nullptr) world.activeScene = world.MakeScene("Untitled", false);
    return world.activeScene;
}

bool Scenes::SetActive(Scene* scene) {
    auto& world = detail::World::Get();
    if (scene == nullptr || !scene->isLoaded() || scene->isPersistent()) {
        Debug::LogError("SetActiveScene: the scene is not loaded or cannot be active.");
        return false;
    }
    world.activeScene = scene;
    return true;
}

Scene* Scenes::persistent() { return detail::World::Get().persistentScene(); }

Scene* Scenes::Create(std::string_view name) { return detail::World::Get().MakeScene(name, false); }

void Scenes::Unload(Scene* scene) {
    auto& world = detail::World::Get();
    if (scene == nullptr || !scene->isLoaded()) return;
    if (scene->isPersistent()) {
        Debug::LogError("The persistent scene cannot be unloaded.");
        return;
    }
    // OnDisable and OnDestroy may create new roots in this scene, so teardown repeats until none
    // are left. Eight passes bound it when objects keep respawning.
    for (int guard = 0; guard < 8 && !scene->roots_.empty(); ++guard) {
        std::vector<GameObject*> roots;
        // Works on a snapshot, because destroying a root changes roots_ during the loop.
        scene->GetRootGameObjects(roots);
        for (GameObject* go : roots) Object::DestroyImmediate(go);
    }
    scene->roots_.clear();
    scene->loaded_ = false;
    if (world.activeScene == scene) world.activeScene = nullptr;
    for (size_t i = 1; i < world.scenes.size(); ++i) {
        if (world.scenes[i].get() == scene) {
            // Ownership passes to the world before the erase, which then removes only an emptied
            // slot.
            world.RetireScene(std::move(world.scenes[i]));
            world.scenes.erase(world.scenes.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
}

int32_t Scenes::count() { return static_cast<int32_t>(detail::World::Get().scenes.size()) - 1; }

Scene* Scenes::GetAt(int32_t index) {
    auto& world = detail::World::Get();
    // With scenes {persistent, A, B} count() is 2, index 0 gives A and index 2 gives nullptr.
    if (index < 0 || index >= count()) return nullptr;
    return world.scenes[static_cast<size_t>(index) + 1].get();
}

Scene* Scenes::GetByName(std::string_view name) {
    auto& world = detail::World::Get();
    // Exact, case-sensitive match; among scenes of the same name the oldest wins.
    for (size_t i = 1; i < world.scenes.size(); ++i)
        if (world.scenes[i]->name() == name) return world.scenes[i].get();
    return nullptr;
}

void Scenes::UnloadAll() { detail::World::Get().Clear(); }

}  // namespace engine
