/*
 * Finds scene documents in the built-in resources and open bundles, decodes them and turns them
 * into live scenes, and carries out unloads. Requests share one state: loads wait in a queue
 * served strictly in order, unloads in a list, and a hook on the SceneActivation phase runs
 * ProcessPending to work through both, unloads first. Outside a frame, LoadScene activates at once
 * and UnloadSceneAsync processes the queues itself. Activation builds the whole tree inactive,
 * resolves references, applies lighting, wakes the roots and then raises the events, and that
 * order must hold.
 */
#include "engine/scene/SceneManager.h"

#include <deque>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetDecode.h"
#include "engine/assets/AssetLoader.h"
#include "engine/assets/AssetPath.h"
#include "engine/assets/AssetResolve.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/serialize/Serialize.h"

namespace engine {

namespace {

// Where a scene document was found.
struct SceneSource {
  Ptr<AssetBundle> bundle;
  // Shared ownership keeps the file's data available to a queued load and to the worker that
  // decodes it.
  std::shared_ptr<const BundleFile> file;
  // Position of the entry in the file; -1 means not found, which is what the bool conversion
  // tests.
  int32_t index = -1;
  explicit operator bool() const { return index >= 0; }
};

struct PendingLoad {
  SceneSource source;
  LoadSceneMode mode = LoadSceneMode::Single;
  std::shared_ptr<AsyncOperation> operation;  // nullptr for LoadScene
  std::shared_ptr<DecodedAsset> decoded;      // filled by the worker (async) or at once
  // Set once decoding has finished, even if it failed; success is told by decoded->ok.
  bool parsed = false;
};

// Holds the handle, not a pointer, so a scene that is already gone by processing time is simply
// not found.
struct PendingUnload {
  int32_t handle;
  std::shared_ptr<AsyncOperation> operation;
};

struct State {
  std::deque<std::shared_ptr<PendingLoad>> loads;
  std::vector<PendingUnload> unloads;
  Event<Scene*, LoadSceneMode> sceneLoaded;
  Event<const std::string&> sceneUnloaded;
  Event<Scene*, Scene*> activeSceneChanged;
  bool hookAdded = false;
  // Keeps ProcessPending from running inside itself when a callback or listener reaches it again.
  bool processing = false;
};

State& state() {
  static State s;
  return s;
}

void EnsureHook() {
  State& s = state();
  if (s.hookAdded) return;
  s.hookAdded = true;
  Engine::AddPhaseHook(FramePhase::SceneActivation, [] { SceneManager::ProcessPending(); });
}

// An entry "Scenes/Level1.scene" is found as "scenes/level1.scene", "Scenes/Level1" or "level1".
// Entries of other asset kinds never match, even with the same name.
bool Matches(const BundleFile::Entry& entry, std::string_view wanted) {
  if (AssetKindOf(entry.key) != AssetKind::Scene) return false;
  if (AssetPath::EqualsIgnoreCase(entry.path, wanted)) return true;
  if (AssetPath::EqualsIgnoreCase(AssetPath::WithoutExtension(entry.path), wanted)) return true;
  return AssetPath::EqualsIgnoreCase(AssetPath::FileNameWithoutExtension(entry.path), wanted);
}

// The first entry that matches in any of the accepted ways wins, so a bare file name shared by two
// folders gives the earlier entry.
SceneSource FindIn(AssetBundle* bundle, std::string_view wanted) {
  SceneSource source;
  if (!bundle) return source;
  const BundleFile& file = bundle->file();
  for (size_t i = 0; i < file.entryCount(); ++i) {
    if (Matches(file.entry(i), wanted)) {
      source.bundle = bundle;
      source.file = bundle->fileShared();
      source.index = static_cast<int32_t>(i);
      return source;
    }
  }
  return source;
}

// Built-in resources take precedence over loaded bundles, which are searched in the order they are
// listed.
SceneSource FindScene(std::string_view nameOrPath) {
  if (Resources::available())
    if (SceneSource s = FindIn(Resources::bundle(), nameOrPath)) return s;
  for (AssetBundle* b : AssetBundle::GetAllLoadedAssetBundles())
    if (SceneSource s = FindIn(b, nameOrPath)) return s;
  return {};
}

// May return nullptr; unlike Scenes::active() it doesn't create an "Untitled" scene as a side
// effect.
Scene* CurrentActive() { return detail::World::Get().activeScene; }

Scene* SceneByHandle(int32_t handle) {
  for (int32_t i = 0; i < Scenes::count(); ++i)
    if (Scene* s = Scenes::GetAt(i); s->handle() == handle) return s;
  return nullptr;
}

// Raises activeSceneChanged only for a real change: nothing is sent when the scene is already
// active or Scenes::SetActive refuses it.
void SetActiveNotifying(Scene* next) {
  Scene* previous = CurrentActive();
  if (previous == next) return;
  if (!Scenes::SetActive(next)) return;
  state().activeSceneChanged.Invoke(previous, next);
}

// Builds, wakes and announces one scene.
void Activate(PendingLoad& load) {
  const BundleFile::Entry& entry = load.source.file->entry(static_cast<size_t>(load.source.index));
  JsonValue root = load.decoded->json->root();
  std::string name(AssetPath::FileNameWithoutExtension(entry.path));
  // A non-empty "name" in the document overrides the file name.
  if (std::string_view n = root.find("name").string(); !n.empty()) name = std::string(n);

  Scene* previous = CurrentActive();
  // The new scene exists and is active before old ones are torn down, so objects created by their
  // OnDestroy don't land in an automatically made "Untitled" scene.
  Scene* scene = Scenes::Create(name);
  Scenes::SetActive(scene);  // new objects go here while it is built

  if (load.mode == LoadSceneMode::Single) {
    // Collected first because each Unload erases from the list that GetAt indexes, which would
    // make a direct loop skip scenes.
    std::vector<Scene*> old;
    for (int32_t i = 0; i < Scenes::count(); ++i)
      if (Scene* s = Scenes::GetAt(i); s != scene) old.push_back(s);
    for (Scene* s : old) {
      // Copied because the listeners are told the name after the scene has been unloaded.
      std::string oldName = s->name();
      Scenes::Unload(s);
      state().sceneUnloaded.Invoke(oldName);
    }
    // OnDestroy code or a sceneUnloaded listener may have switched the active scene; the build
    // below needs the new one active, as root objects go to the active scene.
    Scenes::SetActive(scene);
  }

  detail::BundleAssetResolver resolver(load.source.bundle.get());
  detail::TreeBuilder builder(entry.path, &resolver);
  std::vector<GameObject*> roots;
  std::vector<bool> active;
  root.forEachMember([&](std::string_view key, JsonValue value) {
    if (key == "roots") {
      if (!value.isArray()) return builder.context().mismatch("array of objects", value);
      for (size_t i = 0; i < value.size(); ++i) {
        bool authored = true;
        // Build leaves the root inactive and reports its authored flag. Both lists grow together,
        // so roots[i] and active[i] belong to the same object even when Build returns nullptr for
        // one.
        if (GameObject* go = builder.Build(value[i], nullptr, "GameObject", &authored)) {
          roots.push_back(go);
          active.push_back(authored);
        }
      }
    } else if (key == "renderSettings") {
      SceneRenderSettings settings;
      ReadJson(settings, value, builder.context());
      scene->renderSettings(settings);
    } else if (key != "name") {
      builder.context().unknownField(key);
    }
  });
  // Runs after the last root is built, so a reference in the first root can point into a later
  // one.
  builder.ResolveInScene(roots);

  // Additive loads leave the active scene as it was (unless there was none).
  if (load.mode == LoadSceneMode::Additive && previous && previous->isLoaded() && previous != scene) {
    Scenes::SetActive(previous);
  }
  // The active scene's lighting is in place before its objects wake.
  if (const SceneRenderSettings* lighting = scene->renderSettings(); lighting != nullptr && CurrentActive() == scene) {
    RenderSettings::ambientLight(lighting->ambientLight);
    RenderSettings::ambientIntensity(lighting->ambientIntensity);
  }
  // Waking one root can destroy another, hence the isAlive check. Roots authored as inactive stay
  // asleep.
  for (size_t i = 0; i < roots.size(); ++i)
    if (roots[i]->isAlive() && active[i]) roots[i]->SetActive(true);

  // Read again, since Awake or OnEnable may have changed the active scene.
  Scene* nowActive = CurrentActive();
  if (nowActive != previous) {
    // A Single load has unloaded the former scene by now, so listeners get nullptr instead of a
    // pointer to it.
    Scene* before = (load.mode == LoadSceneMode::Single) ? nullptr : previous;
    state().activeSceneChanged.Invoke(before, nowActive);
  }
  state().sceneLoaded.Invoke(scene, load.mode);
}

// Looks the scene up and prepares an empty result for the caller to decode into. Returns nullptr,
// with the error already logged, when nothing matches.
std::shared_ptr<PendingLoad> MakeLoad(std::string_view nameOrPath, LoadSceneMode mode) {
  SceneSource source = FindScene(nameOrPath);
  if (!source) {
    Debug::LogError("Scene '" + std::string(nameOrPath) +
                    "' couldn't be loaded: it is neither among the built-in resources nor in an open scene bundle");
    return nullptr;
  }
  auto load = std::make_shared<PendingLoad>();
  load->source = source;
  load->mode = mode;
  load->decoded = std::make_shared<DecodedAsset>();
  return load;
}

// A synchronous load has no operation and is ready once parsed; an asynchronous one also waits for
// allowSceneActivation.
bool Ready(PendingLoad& load) {
  if (!load.parsed) return false;
  return !load.operation || load.operation->allowSceneActivation();
}

}  // namespace

// Decoding happens within the call, so a broken document is logged here and leaves the loaded
// scenes untouched.
void SceneManager::LoadScene(std::string_view nameOrPath, LoadSceneMode mode) {
  auto load = MakeLoad(nameOrPath, mode);
  if (!load) return;
  *load->decoded = DecodeAsset(AssetKind::Scene, load->source.file->payload(static_cast<size_t>(load->source.index)));
  load->parsed = true;
  if (!load->decoded->ok) {
    Debug::LogError(load->source.file->entry(static_cast<size_t>(load->source.index)).path + ": " + load->decoded->error);
    return;
  }
  // Inside a frame, replacing scenes now would destroy objects that are still being updated, so
  // the load is queued for the activation phase.
  if (!Engine::insideFrame()) {
    Activate(*load);
    return;
  }
  EnsureHook();
  state().loads.push_back(std::move(load));
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view nameOrPath, LoadSceneMode mode) {
  auto load = MakeLoad(nameOrPath, mode);
  if (!load) return nullptr;
  EnsureHook();
  load->operation = std::make_shared<AsyncOperation>();
  std::shared_ptr<const BundleFile> file = load->source.file;
  int32_t index = load->source.index;
  // The job holds the result by shared pointer and so has a valid place to write even if the queue
  // drops the load meanwhile.
  std::shared_ptr<DecodedAsset> decoded = load->decoded;
  // The queue owns the load; the completion callback only observes it and does nothing if it is
  // gone.
  std::weak_ptr<PendingLoad> weak = load;
  AssetLoader::Submit([file, index, decoded] { *decoded = DecodeAsset(AssetKind::Scene, file->payload(static_cast<size_t>(index))); },
                      [weak] {
                        auto l = weak.lock();
                        if (!l) return;
                        // Set on failure too: otherwise the load would never become ready, its
                        // operation would never complete and every later load would stay blocked
                        // behind it.
                        l->parsed = true;
                        if (!l->decoded->ok) {
                          Debug::LogError(l->source.file->entry(static_cast<size_t>(l->source.index)).path + ": " +
                                          l->decoded->error);
                        }
                        // Read and built up to activation: held here until it is allowed.
                        l->operation->SetProgress(0.9f);
                      });
  // Taken before load is moved into the queue, after which it can no longer be read.
  std::shared_ptr<AsyncOperation> op = load->operation;
  state().loads.push_back(std::move(load));
  return op;
}

// Refuses the last loaded scene, so with only one scene open a replacement has to be loaded first.
// Refusals log an error and return nullptr.
std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
  if (!scene || !scene->isLoaded() || scene->isPersistent()) {
    Debug::LogError("UnloadSceneAsync: the scene is not loaded or cannot be unloaded.");
    return nullptr;
  }
  if (Scenes::count() <= 1) {
    Debug::LogError("UnloadSceneAsync: unloading the last loaded scene '" + scene->name() + "' is not supported.");
    return nullptr;
  }
  EnsureHook();
  auto op = std::make_shared<AsyncOperation>();
  state().unloads.push_back({scene->handle(), op});
  // Outside a frame the request is carried out before returning, along with any loads that are
  // ready. If ProcessPending is already running, this call returns at once and the request stays
  // listed for the next run.
  if (!Engine::insideFrame()) ProcessPending();
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
  // An unknown name gives nullptr, which the other overload reports as an error.
  return UnloadSceneAsync(GetSceneByName(name));
}

void SceneManager::ProcessPending() {
  State& s = state();
  if (s.processing) return;
  s.processing = true;
  // Loads asked for while this runs (from Awake, OnEnable or a listener) wait for the next frame.
  std::vector<PendingUnload> unloads;
  // Taking the whole list leaves s.unloads empty for requests made by callbacks, which can then
  // append without disturbing the loop.
  unloads.swap(s.unloads);
  for (PendingUnload& u : unloads) {
    // If the same scene was requested twice, the second request finds nothing here and just
    // completes its operation.
    if (Scene* scene = SceneByHandle(u.handle)) {
      // Must be read before Unload, which clears the active scene.
      const bool wasActive = CurrentActive() == scene;
      std::string name = scene->name();
      Scenes::Unload(scene);
      s.sceneUnloaded.Invoke(name);
      // The oldest remaining scene takes over, so that new objects have a loaded scene to go to.
      if (wasActive && Scenes::count() > 0) SetActiveNotifying(Scenes::GetAt(0));
    }
    u.operation->Complete();
  }
  // The count is fixed up front: with two loads queued, a third added by an Awake during the first
  // is left for the next run.
  size_t count = s.loads.size();
  for (size_t i = 0; i < count && !s.loads.empty(); ++i) {
    std::shared_ptr<PendingLoad> load = s.loads.front();
    if (!Ready(*load)) break;  // later loads wait for this one
    // Removed before activation, so callbacks see a queue without it; the local pointer keeps the
    // load alive.
    s.loads.pop_front();
    if (load->decoded->ok) Activate(*load);
    // Completes even when decoding failed, so code waiting on the operation is released;
    // completion alone doesn't mean the scene was loaded.
    if (load->operation) load->operation->Complete();
  }
  s.processing = false;
}

// Makes and activates an "Untitled" scene when none is active, so this getter can change state.
Scene* SceneManager::GetActiveScene() { return Scenes::active(); }

bool SceneManager::SetActiveScene(Scene* scene) {
  if (!scene || !scene->isLoaded() || scene->isPersistent()) {
    Debug::LogError("SetActiveScene: the scene is not loaded or cannot be active.");
    return false;
  }
  SetActiveNotifying(scene);
  // Compares instead of returning true, because an activeSceneChanged listener may have switched
  // to another scene. Asking for the scene that is already active gives true without an event.
  return CurrentActive() == scene;
}

int32_t SceneManager::sceneCount() { return Scenes::count(); }

Scene* SceneManager::GetSceneAt(int32_t index) { return Scenes::GetAt(index); }

Scene* SceneManager::GetSceneByName(std::string_view name) { return Scenes::GetByName(name); }

Scene* SceneManager::persistentScene() { return Scenes::persistent(); }

// Only looks for an entry and decodes nothing, so true doesn't promise that the document is valid.
bool SceneManager::SceneExists(std::string_view nameOrPath) { return static_cast<bool>(FindScene(nameOrPath)); }

Event<Scene*, LoadSceneMode>& SceneManager::sceneLoaded() { return state().sceneLoaded; }

Event<const std::string&>& SceneManager::sceneUnloaded() { return state().sceneUnloaded; }

Event<Scene*, Scene*>& SceneManager::activeSceneChanged() { return state().activeSceneChanged; }

}  // namespace engine
