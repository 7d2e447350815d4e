#pragma once
// Loading and unloading scenes. A scene is a ".scene" JSON document, {"name": ..., "roots": [objects]}
// (objects as in ObjectBuilder.h), found by name or path: first among the built-in resources (the boot
// scene), then in the open bundles that hold scenes ("Assets/Project_Assets/BundleScenes/init.scene",
// or just "init"). Names and paths ignore case; the extension may be left out.
//
// Order of a load:
//   - LoadScene takes effect at the end of the frame (in the frame's scene-activation step); called
//     outside a frame it takes effect at once.
//   - Single: the loaded scenes are torn down first (OnDisable, OnDestroy; the persistent scene and its
//     objects stay), the new scene becomes the active one, then Awake and OnEnable run over the whole
//     new scene, then the sceneLoaded listeners are called. Start comes before the next Update.
//   - Additive: the new scene is added (it becomes active only when no scene was), then Awake/OnEnable,
//     then sceneLoaded.
//   - LoadSceneAsync reads and parses the document on the loader's worker thread; its progress stays at
//     0.9 until allowSceneActivation is true, then the scene is activated at the end of a frame as above
//     and the operation is done. Asynchronous loads activate in the order they were asked for.
//   - UnloadSceneAsync tears the scene down at the end of the frame; when it was the active scene, the
//     first scene left becomes active.
// A scene that cannot be found, or whose document does not parse, is an Error and nothing is loaded
// (LoadSceneAsync answers nullptr). Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Event.h"
#include "engine/scene/Scene.h"

namespace engine {

enum class LoadSceneMode : int32_t { Single = 0, Additive = 1 };

class SceneManager {
 public:
  static void LoadScene(std::string_view nameOrPath, LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view nameOrPath,
                                                        LoadSceneMode mode = LoadSceneMode::Single);
  // nullptr (and an Error) for a scene that is not loaded, the persistent scene or the last loaded scene.
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);

  static Scene* GetActiveScene();
  static bool SetActiveScene(Scene* scene);
  // Loaded scenes, the persistent one excepted.
  static int32_t sceneCount();
  static Scene* GetSceneAt(int32_t index);
  static Scene* GetSceneByName(std::string_view name);
  // The scene of DontDestroyOnLoad objects.
  static Scene* persistentScene();

  // Whether a scene of that name or path can be loaded.
  static bool SceneExists(std::string_view nameOrPath);

  // Listeners: sceneLoaded(scene, mode) after a scene woke; sceneUnloaded(scene name) after one was torn
  // down; activeSceneChanged(previous, next) when the active scene changes through a load or SetActiveScene.
  static Event<Scene*, LoadSceneMode>& sceneLoaded();
  static Event<const std::string&>& sceneUnloaded();
  static Event<Scene*, Scene*>& activeSceneChanged();

  // The scene-activation step of the frame (run by the frame loop; tests may call it).
  static void ProcessPending();
};

}  // namespace engine
