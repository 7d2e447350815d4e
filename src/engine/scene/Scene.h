#pragma once
// Scenes: the sets of root objects the engine holds. There is always the persistent scene
// ("DontDestroyOnLoad"), which keeps the objects that survive scene loads, and at most one active scene,
// where new objects go. Scene loading builds on these: it creates a scene, fills it, makes it active and
// unloads the old one; the persistent scene stays. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

class GameObject;
class Transform;
namespace detail {
class World;
}

// A scene's lighting, the "renderSettings" block of its document ({"ambientLight": colour,
// "ambientIntensity": number}; a member left out keeps the default). When a scene that has one is loaded as
// the active scene, it goes into RenderSettings before the scene's objects wake; a scene without one leaves
// the lighting in force as it is.
struct SceneRenderSettings {
    Color ambientLight{0.212f, 0.227f, 0.259f, 1.0f};
    float ambientIntensity = 1.0f;

    template <class F>
    static void Fields(F& f) {
        f("ambientLight", &SceneRenderSettings::ambientLight)("ambientIntensity", &SceneRenderSettings::ambientIntensity);
    }
};

class Scene {
public:
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    // Unique per scene in the process, > 0.
    int32_t handle() const { return handle_; }
    bool isLoaded() const { return loaded_; }
    bool isPersistent() const { return persistent_; }

    int32_t rootCount() const { return static_cast<int32_t>(roots_.size()); }
    // The root objects in sibling order (clears out first).
    void GetRootGameObjects(std::vector<GameObject*>& out) const;
    std::vector<GameObject*> GetRootGameObjects() const;

    // The scene's own lighting; nullptr when its document has none.
    const SceneRenderSettings* renderSettings() const { return hasRenderSettings_ ? &renderSettings_ : nullptr; }
    void renderSettings(const SceneRenderSettings& settings) {
        renderSettings_ = settings;
        hasRenderSettings_ = true;
    }

private:
    friend class Scenes;
    friend class Transform;
    friend class GameObject;
    friend class Object;
    friend class detail::World;

    Scene(std::string_view name, int32_t handle, bool persistent);

    std::string name_;
    int32_t handle_;
    bool persistent_;
    bool loaded_ = true;
    bool hasRenderSettings_ = false;
    SceneRenderSettings renderSettings_;
    std::vector<Transform*> roots_;
};

class Scenes {
public:
    // The scene new objects go to. When none is active, one named "Untitled" is made and activated on the
    // first request.
    static Scene* active();
    // False (with an error) for nullptr, an unloaded scene or the persistent scene.
    static bool SetActive(Scene* scene);
    static Scene* persistent();
    // A new, empty scene (not active until SetActive).
    static Scene* Create(std::string_view name);
    // Tears the scene down at once (OnDisable and OnDestroy of its objects) and forgets it. When it was
    // active, no scene is active afterwards. The persistent scene cannot be unloaded.
    static void Unload(Scene* scene);
    // The loaded scenes other than the persistent one, in creation order.
    static int32_t count();
    static Scene* GetAt(int32_t index);
    static Scene* GetByName(std::string_view name);

    // Engine use: every scene's objects are destroyed at once and only an empty persistent scene remains.
    static void UnloadAll();
};

}  // namespace engine
