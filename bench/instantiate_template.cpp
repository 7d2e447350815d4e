// Copies of a 20-object template: root, 4 branches of 4 children each, and 3 leaves under the first
// child (20 objects), each with a component of registered fields, including references inside the tree.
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
#include "engine/scene/Instantiate.h"

namespace {

// Measures copying and destroying an object tree that is loaded from a bundle. Part and Template
// build the tree as JSON text, which the benchmark writes to a temporary bundle and loads back
// once as the prototype for every copy. The field names registered in Fields are the keys that
// Part writes, so the two must change together.
class BenchPart : public engine::Behaviour {
 public:
  float speed = 1;
  int32_t lane = 0;
  std::string label;
  engine::Vector3 offset;
  engine::Ptr<engine::Transform> target;
  std::vector<int32_t> values;
  template <class F>
  static void Fields(F& f) {
    f("speed", &BenchPart::speed)("lane", &BenchPart::lane)("label", &BenchPart::label)("offset", &BenchPart::offset);
    f("target", &BenchPart::target)("values", &BenchPart::values);
  }
};

// The arguments go into the JSON unescaped, so names and targets must hold no quotes; children is
// a comma-separated list, and empty text gives an empty array.
std::string Part(const std::string& name, const std::string& target, const std::string& children) {
  return R"({"name": ")" + name + R"(", "transform": {"localPosition": {"x": 1, "y": 2, "z": 3}},
    "components": [{"type": "BenchPart", "fields": {"speed": 2.5, "lane": 1, "label": ")" + name +
         R"(", "offset": {"x": 1}, "target": ")" + target + R"(", "values": [1, 2, 3]}}],
    "children": [)" + children + "]}";
}

std::string Template() {
  std::string branches;
  for (int b = 0; b < 4; ++b) {
    std::string kids;
    for (int c = 0; c < 4; ++c) {
      std::string leaves;
      if (b == 0 && c == 0) {
        for (int l = 0; l < 3; ++l) leaves += (l ? "," : "") + Part("L" + std::to_string(l), "B0", "");
      }
      kids += (c ? "," : "") + Part("C" + std::to_string(c), "B" + std::to_string(b), leaves);
    }
    branches += (b ? "," : "") + Part("B" + std::to_string(b), ".", kids);
  }
  // Child names repeat under each branch, so the target needs its branch: B1/C2 picks one of four
  // objects named C2.
  return Part("Root", "B1/C2", branches);
}

void BM_InstantiateTemplate(benchmark::State& state) {
  engine::LogChannel::SetConsoleEnabled(false);
  engine::Engine::Reset();
  engine::ComponentRegistry::Register<BenchPart>("BenchPart");
  // The process id keeps runs going on at the same time from sharing a file.
  const std::string path =
      (std::filesystem::temp_directory_path() / ("tibbo-bench-template-" + std::to_string(::getpid()))).string();
  engine::BundleWriter writer;
  writer.add("Prefabs/Bench.prefab", Template());
  writer.write(path);
  engine::AssetBundle* bundle = engine::AssetBundle::LoadFromFile(path);
  auto* prototype = bundle->LoadAsset<engine::GameObject>("Prefabs/Bench.prefab");
  int n = 0;
  for (auto _ : state) {
    engine::GameObject* copy = engine::Instantiate(prototype, {0, 0, 10}, engine::Quaternion::identity());
    benchmark::DoNotOptimize(copy);
    engine::Object::DestroyImmediate(copy);
    // Steps come after copies 256, 512 and so on, outside the timing; DestroyImmediate above stays
    // inside it.
    if (++n % 256 == 0) {
      state.PauseTiming();
      engine::Engine::Step();  // frees the destroyed copies
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations() * 20);
  // The prototype came from this bundle, so unloading waits until the last copy is made.
  bundle->Unload(true);
  std::filesystem::remove(path);
  engine::Engine::Reset();
}
BENCHMARK(BM_InstantiateTemplate);

}  // namespace
