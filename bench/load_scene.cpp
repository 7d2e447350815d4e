// Loading a 200-object scene (Single, so each load also tears the previous copy down): 20 root objects
// with 9 children each, every object with a component of registered fields and a reference.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundleFile.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/object/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneManager.h"

namespace {

// The names passed to Fields are the keys Object writes under "fields", so the two have to be
// changed together.
class ScenePart : public engine::Behaviour {
 public:
  float speed = 1;
  int32_t lane = 0;
  engine::Vector3 offset;
  engine::Ptr<engine::GameObject> target;
  template <class F>
  static void Fields(F& f) {
    f("speed", &ScenePart::speed)("lane", &ScenePart::lane)("offset", &ScenePart::offset)("target", &ScenePart::target);
  }
};

// children is the already joined text of the child objects; an empty string gives an empty array,
// which is how a leaf is made. Names go in unescaped, so they must not hold quotes or backslashes.
std::string Object(const std::string& name, const std::string& target, const std::string& children) {
  return R"({"name": ")" + name + R"(", "transform": {"localPosition": {"x": 1, "z": 3}, "localEulerAngles": {"y": 90}},
    "components": [{"type": "ScenePart", "fields": {"speed": 3, "lane": 2, "offset": {"y": 1}, "target": ")" + target +
         R"("}}], "children": [)" + children + "]}";
}

std::string SceneText() {
  std::string roots;
  for (int r = 0; r < 20; ++r) {
    const std::string root = "Root" + std::to_string(r);
    std::string children;
    // The comma goes before each element but the first, so none trails. Child names repeat under
    // every root, so the root's own target below is a path such as "Root3/Child0".
    for (int c = 0; c < 9; ++c) children += (c ? "," : "") + Object("Child" + std::to_string(c), root, "");
    roots += (r ? "," : "") + Object(root, root + "/Child0", children);
  }
  return R"({"name": "Bench", "roots": [)" + roots + "]}";
}

void BM_LoadScene200(benchmark::State& state) {
  engine::LogChannel::SetConsoleEnabled(false);
  engine::Engine::Reset();
  // Uses the same name as "type" in the scene text.
  engine::ComponentRegistry::Register<ScenePart>("ScenePart");
  const std::string path =
      (std::filesystem::temp_directory_path() / ("tibbo-bench-scene-" + std::to_string(::getpid()))).string();
  engine::BundleWriter writer(true);
  writer.add("Assets/Project_Assets/BundleScenes/Bench.scene", SceneText());
  writer.write(path);
  engine::AssetBundle* bundle = engine::AssetBundle::LoadFromFile(path);
  int n = 0;
  for (auto _ : state) {
    engine::SceneManager::LoadScene("Bench");
    benchmark::DoNotOptimize(engine::SceneManager::GetActiveScene());
    // One pause per 16 loads spreads the cost of stopping the timer, while at most 16 torn-down
    // copies wait to be freed.
    if (++n % 16 == 0) {
      state.PauseTiming();
      engine::Engine::Step();  // frees the torn-down objects
      state.ResumeTiming();
    }
  }
  // 20 roots x (1 + 9) objects; it has to follow the loop bounds in SceneText.
  state.SetItemsProcessed(state.iterations() * 200);
  bundle->Unload(true);
  std::filesystem::remove(path);
  engine::Engine::Reset();
}
BENCHMARK(BM_LoadScene200);

}  // namespace
