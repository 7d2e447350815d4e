// A canvas the size of a shop screen: 300 elements (50 offers of a frame, an icon, a ribbon, a name and a
// buy button with its price label) in a grid inside a scroll view, on a 1080 x 1920 screen scaled from a
// reference resolution. One iteration is one frame's canvas update: layout of every group and fitter
// and the batches built from every graphic.
//   Steady:    nothing changed since the last frame (the usual case).
//   Scrolling: the content moved (every vertex lands somewhere else).
//   Relabel:   every price text changed (shaping, line breaking and glyph meshes again).
#include <benchmark/benchmark.h>

#include <string>

#include "ShopCanvas.h"

using namespace engine;
using shop_canvas::BuildShop;
using shop_canvas::Shop;

namespace {

void BM_UiCanvasSteady(benchmark::State& state) {
    Shop shop = BuildShop();
    for (auto _ : state) {
        Canvas::ForceUpdateCanvases();
        benchmark::DoNotOptimize(shop.canvas->batches().data());
    }
    state.counters["elements"] = shop.elements;
    state.counters["batches"] = static_cast<double>(shop.canvas->batches().size());
    Engine::Reset();
}
BENCHMARK(BM_UiCanvasSteady)->Unit(benchmark::kMicrosecond);

void BM_UiCanvasScrolling(benchmark::State& state) {
    Shop shop = BuildShop();
    float y = 0;
    for (auto _ : state) {
        y = y > 2000 ? 0 : y + 7;
        shop.content->anchoredPosition({0, y});
        Canvas::ForceUpdateCanvases();
        benchmark::DoNotOptimize(shop.canvas->batches().data());
    }
    state.counters["elements"] = shop.elements;
    Engine::Reset();
}
BENCHMARK(BM_UiCanvasScrolling)->Unit(benchmark::kMicrosecond);

void BM_UiCanvasRelabel(benchmark::State& state) {
    Shop shop = BuildShop();
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (size_t i = 0; i < shop.prices.size(); ++i) shop.prices[i]->text(std::to_string(round * 7 + i));
        Canvas::ForceUpdateCanvases();
        benchmark::DoNotOptimize(shop.canvas->batches().data());
    }
    state.counters["elements"] = shop.elements;
    Engine::Reset();
}
BENCHMARK(BM_UiCanvasRelabel)->Unit(benchmark::kMicrosecond);

}  // namespace
