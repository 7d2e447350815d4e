// Parsing one JSON object of n members ("k0": 0, "k1": 1, ...) into a document, beside the library's own
// parsers as the baseline: its sorted-map JSON type (no member order) and its ordered type, whose
// member search makes parsing quadratic (100,000 members take many seconds, so it stops at 10,000).
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <string>

#include "engine/serialize/JsonValue.h"

namespace {

std::string ObjectOf(int64_t members) {
  std::string text = "{";
  for (int64_t i = 0; i < members; ++i) {
    if (i > 0) text += ',';
    text += "\"k" + std::to_string(i) + "\":" + std::to_string(i);
  }
  return text + "}";
}

void BM_JsonDocumentParse(benchmark::State& state) {
  const std::string text = ObjectOf(state.range(0));
  for (auto _ : state) {
    engine::JsonDocument doc;
    benchmark::DoNotOptimize(doc.parse(text));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_JsonDocumentParse)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_LibrarySortedJsonParse(benchmark::State& state) {
  const std::string text = ObjectOf(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LibrarySortedJsonParse)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_LibraryOrderedJsonParse(benchmark::State& state) {
  const std::string text = ObjectOf(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::ordered_json::parse(text));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LibraryOrderedJsonParse)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
