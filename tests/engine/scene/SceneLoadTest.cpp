/*
 * Checks how scenes are loaded, replaced, added and unloaded through SceneManager, with scene
 * documents written to temporary bundles. The fixture registers Recorder, whose hooks append to
 * the shared Events() log, and a sceneLoaded listener that appends to the same log, so a test
 * proves an order by comparing positions in it. A plain LoadScene made outside Engine::Step
 * finishes before it returns, while one made from an Update waits for the end of that frame. The
 * log outlives each test, so SetUp clears it.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TempBundles.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneTestSupport.h"
#include "engine/serialize/LogCapture.h"

using engine::GameObject;
using engine::LoadSceneMode;
using engine::LogType;
using engine::Scene;
using engine::SceneManager;
using scene_test::CountOf;
using scene_test::Events;
using scene_test::IndexOf;
using scene_test::Recorder;
using testing_support::LogCapture;
using testing_support::TempBundles;

namespace {

// `extra` is pasted into the roots array right after the first root, so it must open with its own
// comma. SceneDoc("Loader") gives {"roots": [{"name": "Loader", "components": [{"type":
// "Recorder"}]}]}. Names go in as they are and must need no JSON escaping.
std::string SceneDoc(const std::string& rootName, const std::string& extra = "") {
  return R"({"roots": [{"name": ")" + rootName + R"(", "components": [{"type": "Recorder"}]})" + extra + "]}";
}

class SceneLoads : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    scene_test::RegisterTestComponents();
    Events().clear();
    files.write("resources", {{"Scenes/Boot.scene", SceneDoc("Loader")}});
    // Boot is not in the scene bundle loaded below; it is found through this folder, which holds
    // the "resources" file just written.
    engine::Resources::folder(files.dir());
    const std::string prefix = "Assets/Project_Assets/BundleScenes/";
    // Broken.scene stops inside its roots array. The bundle still opens, so the parse error
    // appears only when that scene is loaded.
    scenes = engine::AssetBundle::LoadFromFile(files.write(
        "bundlescenes",
        {{prefix + "Menu.scene", SceneDoc("MenuRoot")},
         {prefix + "Game.scene",
          SceneDoc("Player", R"(, {"name": "Camera", "components": [{"type": "Recorder",
                                   "fields": {"target": "Player", "buddy": "Player"}}]},
                                   {"name": "Hidden", "active": false, "components": [{"type": "Recorder"}]})")},
         {prefix + "Broken.scene", R"({"roots": [)"}},
        true));
    ASSERT_NE(scenes, nullptr);
    // The "+" keeps additive loads apart: "sceneLoaded:Game" and "sceneLoaded:Game+" are different
    // entries to the exact matching of CountOf and IndexOf.
    loadedListener = SceneManager::sceneLoaded().Add([](Scene* s, LoadSceneMode mode) {
      Events().push_back("sceneLoaded:" + s->name() + (mode == LoadSceneMode::Additive ? "+" : ""));
    });
  }
  void TearDown() override {
    SceneManager::sceneLoaded().Remove(loadedListener);
    engine::AssetBundle::UnloadAllAssetBundles(true);
    engine::Resources::folder("");
    engine::Engine::Reset();
  }

  // Lists names by scene index, so comparing the result checks the order of the loaded scenes as
  // well as their number.
  std::vector<std::string> SceneNames() {
    std::vector<std::string> names;
    for (int32_t i = 0; i < SceneManager::sceneCount(); ++i) names.push_back(SceneManager::GetSceneAt(i)->name());
    return names;
  }

  TempBundles files;
  engine::AssetBundle* scenes = nullptr;
  engine::ListenerId loadedListener = 0;
};

// Loads a scene from inside a frame's Update.
class SceneSwitcher : public engine::Behaviour {
 public:
  // Scene to ask for in the next Update; while it is empty, Update does nothing.
  std::string next;
  void Update() override {
    if (next.empty()) return;
    SceneManager::LoadScene(next);
    next.clear();
    // Logged after LoadScene has returned. Had the switch happened inside the call,
    // "OnDisable:MenuRoot" would stand ahead of this entry.
    Events().push_back("asked");
  }
  // The entry carries the active scene's name, which shows which scene was still current this late
  // in the frame.
  void LateUpdate() override { Events().push_back("LateUpdate:" + SceneManager::GetActiveScene()->name()); }
};

}  // namespace

TEST_F(SceneLoads, BootSceneFromBuiltInResourcesThenSingleAndAdditive) {
  SceneManager::LoadScene("Boot");  // outside a frame: at once
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Boot");
  EXPECT_EQ(SceneManager::GetActiveScene()->rootCount(), 1);
  EXPECT_EQ(CountOf("Awake:Loader"), 1);

  // Lookup ignores letter case: "menu" finds Menu.scene, and the scene reports the stored
  // spelling.
  SceneManager::LoadScene("menu", LoadSceneMode::Additive);
  EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Boot", "Menu"}));
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Boot");  // additive loads leave the active scene

  // A full asset path works as well as a bare name. The default mode replaces every counted scene,
  // not just the active one, hence the OnDestroy of both Loader and MenuRoot below.
  SceneManager::LoadScene("Assets/Project_Assets/BundleScenes/Game.scene");
  EXPECT_EQ(SceneNames(), std::vector<std::string>{"Game"});
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Game");
  EXPECT_EQ(CountOf("OnDestroy:Loader"), 1);
  EXPECT_EQ(CountOf("OnDestroy:MenuRoot"), 1);

  // References between root objects; inactive roots stay asleep.
  std::vector<GameObject*> roots = SceneManager::GetActiveScene()->GetRootGameObjects();
  ASSERT_EQ(roots.size(), 3u);
  auto* camera = roots[1]->GetComponent<Recorder>();
  // Both fields hold the same path, "Player"; the field's type decides what it resolves to, the
  // Transform for `target` and the Recorder for `buddy`.
  EXPECT_EQ(camera->target.get(), roots[0]->transform());
  EXPECT_EQ(camera->buddy.get(), roots[0]->GetComponent<Recorder>());
  EXPECT_FALSE(roots[2]->activeSelf());
  EXPECT_EQ(CountOf("Awake:Hidden"), 0);
}

TEST_F(SceneLoads, PersistentObjectsSurviveSingleLoads) {
  SceneManager::LoadScene("Boot");
  GameObject* keeper = GameObject::Create("Keeper");
  keeper->AddComponent<Recorder>();
  engine::Object::DontDestroyOnLoad(keeper);
  // A Ptr tests false once its object is destroyed, which tells the survivor from the destroyed
  // root. The raw `keeper` may be used after the load only because its object lives on.
  engine::Ptr<GameObject> handle = keeper;
  engine::Ptr<GameObject> loader = SceneManager::GetActiveScene()->GetRootGameObjects()[0];

  SceneManager::LoadScene("Game");
  EXPECT_TRUE(handle);
  EXPECT_FALSE(loader);
  EXPECT_EQ(keeper->scene(), SceneManager::persistentScene());
  // The survivor is not switched off and on again while the scenes change around it.
  EXPECT_EQ(CountOf("OnDisable:Keeper"), 0);
  EXPECT_EQ(SceneManager::sceneCount(), 1);  // the persistent scene is not counted
}

TEST_F(SceneLoads, LoadOrderInsideAFrame) {
  SceneManager::LoadScene("Menu");
  GameObject* host = GameObject::Create("Host");
  engine::Object::DontDestroyOnLoad(host);
  auto* switcher = host->AddComponent<SceneSwitcher>();
  // A first step with `next` still empty gets the opening frame over, so that after the clear the
  // log holds just the frame that switches scenes.
  engine::Engine::Step();
  Events().clear();

  switcher->next = "Game";
  engine::Engine::Step();
  // The load waits for the end of the frame: LateUpdate still sees the old scene.
  const size_t asked = IndexOf("asked");
  const size_t late = IndexOf("LateUpdate:Menu");
  const size_t disable = IndexOf("OnDisable:MenuRoot");
  const size_t destroy = IndexOf("OnDestroy:MenuRoot");
  const size_t awake = IndexOf("Awake:Player");
  const size_t enable = IndexOf("OnEnable:Player");
  const size_t cameraAwake = IndexOf("Awake:Camera");
  const size_t loaded = IndexOf("sceneLoaded:Game");
  // IndexOf gives the log's size for a missing entry. Once "sceneLoaded:Game" is known to be
  // present, the chain of comparisons below also proves that every other entry exists.
  ASSERT_LT(loaded, Events().size());
  EXPECT_LT(asked, late);
  EXPECT_LT(late, disable);
  EXPECT_LT(disable, destroy);
  EXPECT_LT(destroy, awake);  // the old scene is gone before the new one wakes
  EXPECT_LT(awake, enable);
  EXPECT_LT(cameraAwake, loaded);
  EXPECT_LT(enable, loaded);  // the whole scene is awake before sceneLoaded
  // Start is left to the next frame, even though Awake and OnEnable ran during the load.
  EXPECT_EQ(CountOf("Start:Player"), 0);

  engine::Engine::Step();
  EXPECT_LT(IndexOf("Start:Player"), IndexOf("Update:Player"));
  // Camera comes after Player in the document, yet its Start still precedes Player's first Update:
  // the starts are not interleaved with the updates.
  EXPECT_LT(IndexOf("Start:Camera"), IndexOf("Update:Player"));
}

TEST_F(SceneLoads, AsyncLoadHeldAtNinetyPercent) {
  SceneManager::LoadScene("Menu");
  Events().clear();
  auto op = SceneManager::LoadSceneAsync("Game");
  ASSERT_NE(op, nullptr);
  op->allowSceneActivation(false);
  // While activation is held, further frames change nothing: progress stops at 0.9, Menu stays
  // active and no object of Game wakes.
  for (int i = 0; i < 3; ++i) engine::Engine::Step();
  EXPECT_FALSE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Menu");
  EXPECT_EQ(CountOf("Awake:Player"), 0);

  op->allowSceneActivation(true);
  engine::Engine::Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Game");
  EXPECT_EQ(CountOf("sceneLoaded:Game"), 1);
  // The asynchronous path keeps the same order as a plain load: old objects are destroyed before
  // new ones wake.
  EXPECT_LT(IndexOf("OnDestroy:MenuRoot"), IndexOf("Awake:Player"));
}

TEST_F(SceneLoads, AdditiveAsyncLoadAndUnload) {
  SceneManager::LoadScene("Menu");
  auto load = SceneManager::LoadSceneAsync("Game", LoadSceneMode::Additive);
  // Activation is not held here, so a single step completes the load.
  engine::Engine::Step();
  EXPECT_TRUE(load->isDone());
  EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Menu", "Game"}));
  EXPECT_EQ(CountOf("sceneLoaded:Game+"), 1);

  std::vector<std::string> unloaded;
  // The listener captures the local `unloaded` by reference, so it must be removed before the test
  // returns.
  auto id = SceneManager::sceneUnloaded().Add([&](const std::string& name) { unloaded.push_back(name); });
  GameObject* host = GameObject::Create("UnloadHost");
  // A persistent host cannot be taken away with Menu, so the operation it holds can still be read
  // after the step.
  engine::Object::DontDestroyOnLoad(host);
  // Unloading from inside a frame happens at the end of it.
  struct Unloader : engine::Behaviour {
    // Holds the result and also guards the request: once set, later Updates do not ask again.
    std::shared_ptr<engine::AsyncOperation> op;
    void Update() override {
      if (!op) op = SceneManager::UnloadSceneAsync("Menu");
    }
  };
  auto* unloader = host->AddComponent<Unloader>();
  engine::Engine::Step();
  ASSERT_NE(unloader->op, nullptr);
  EXPECT_TRUE(unloader->op->isDone());
  EXPECT_EQ(SceneNames(), std::vector<std::string>{"Game"});
  // Menu was still the active scene after the additive load; unloading it passes that role to
  // Game.
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Game");
  EXPECT_EQ(unloaded, std::vector<std::string>{"Menu"});
  SceneManager::sceneUnloaded().Remove(id);

  LogCapture log;
  // The persistent scene with the host in it does not count as a remaining scene, so Game is the
  // last one and the request is refused with null.
  EXPECT_EQ(SceneManager::UnloadSceneAsync("Game"), nullptr);  // the last scene stays
  EXPECT_TRUE(log.has(LogType::Error, {"last loaded scene"}));
}

TEST_F(SceneLoads, MissingAndBrokenScenes) {
  // Gives the failing loads below a live scene that they could have torn down.
  SceneManager::LoadScene("Menu");
  LogCapture log;
  EXPECT_FALSE(SceneManager::SceneExists("Nowhere"));
  EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
  EXPECT_TRUE(log.has(LogType::Error, {"'Nowhere'"}));
  // Unlike "Nowhere", this name is found, and the load fails only when the text is parsed.
  SceneManager::LoadScene("Broken");
  EXPECT_TRUE(log.has(LogType::Error, {"Broken.scene", "parse error"}));
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Menu");  // nothing was torn down
}

namespace {

// Records the ambient light it finds as it wakes.
class AmbientProbe : public engine::Behaviour {
 public:
  engine::Color seen;
  // The value is kept from Awake because a read after the load would look the same whether the
  // light was set before or after the objects woke.
  void Awake() override { seen = engine::RenderSettings::ambientLight(); }
};

}  // namespace

TEST_F(SceneLoads, ASceneBringsItsAmbientLightBeforeItsObjectsWake) {
  engine::ComponentRegistry::Register<AmbientProbe>("AmbientProbe");
  const std::string prefix = "Assets/Project_Assets/BundleScenes/";
  // `settings` lands between the opening brace and "roots", so it must be empty or end with a
  // comma.
  auto probe = [](const std::string& settings) {
    return "{" + settings + R"("roots": [{"name": "Probe", "components": [{"type": "AmbientProbe"}]}]})";
  };
  ASSERT_NE(engine::AssetBundle::LoadFromFile(files.write(
                "lit",
                {{prefix + "Lit.scene",
                  probe(R"("renderSettings": {"ambientLight": {"r": 0.5, "g": 0.25, "b": 1}, "ambientIntensity": 0.75}, )")},
                 {prefix + "Red.scene", probe(R"("renderSettings": {"ambientLight": {"r": 1, "g": 0, "b": 0}}, )")},
                 {prefix + "Plain.scene", probe("")}},
                true)),
            nullptr);
  auto seen = [] { return SceneManager::GetActiveScene()->GetRootGameObjects()[0]->GetComponent<AmbientProbe>()->seen; };

  LogCapture log;
  SceneManager::LoadScene("Lit");
  // The documents name no alpha; the colour arrives with an alpha of 1.
  EXPECT_EQ(seen(), engine::Color(0.5f, 0.25f, 1.0f, 1.0f));
  EXPECT_EQ(engine::RenderSettings::ambientLight(), engine::Color(0.5f, 0.25f, 1.0f, 1.0f));
  EXPECT_FLOAT_EQ(engine::RenderSettings::ambientIntensity(), 0.75f);
  ASSERT_NE(SceneManager::GetActiveScene()->renderSettings(), nullptr);

  // A scene without settings leaves the lighting in force; one that names only a colour brings the
  // default intensity with it.
  SceneManager::LoadScene("Plain");
  EXPECT_EQ(SceneManager::GetActiveScene()->renderSettings(), nullptr);
  EXPECT_EQ(seen(), engine::Color(0.5f, 0.25f, 1.0f, 1.0f));
  SceneManager::LoadScene("Red");
  EXPECT_EQ(seen(), engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
  // Lit had set 0.75, so reading 1 here shows that Red replaced the intensity although it names
  // only a colour.
  EXPECT_FLOAT_EQ(engine::RenderSettings::ambientIntensity(), 1.0f);

  // An additive scene is not the active one: the active scene's lighting stays.
  SceneManager::LoadScene("Lit", LoadSceneMode::Additive);
  EXPECT_EQ(engine::RenderSettings::ambientLight(), engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_EQ(log.count(LogType::Warning), 0);
}
