// A frame of 2,000 boxes in view: drawn by the OpenGL backend (under Mesa's software renderer when run
// with LIBGL_ALWAYS_SOFTWARE=1, e.g. `xvfb-run -a bench/bench_render_boxes`), and by the null renderer,
// whose cost is the culling and sorting every frame pays whatever draws it. A third case batches the
// boxes statically first, and a fourth culls the boxes bent by the curved world (their bounds moved by
// the bend at their z) against the flat null-renderer frame. The GPU case needs a display and is skipped
// without one.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderAsset.h"
#include "engine/render/StaticBatchingUtility.h"
#include "engine/render/gl/WindowBackend.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {

constexpr int kBoxes = 2000;

// A 40 x 50 grid of boxes under a camera looking straight down, all in view, in four materials.
GameObject* BuildScene() {
    Engine::Reset();
    Time::SetClock(std::make_unique<FixedStepClock>(1.0 / 60.0));
    GameObject* camera = GameObject::Create("Main Camera");
    camera->AddComponent<Camera>()->farClipPlane(500);
    camera->transform()->position({0, 100, 37});
    camera->transform()->eulerAngles({90, 0, 0});
    GameObject::Create("Sun")->AddComponent<Light>();
    static Material* materials[4] = {};
    for (int m = 0; m < 4; ++m) {
        if (materials[m] == nullptr) {
            materials[m] = new Material(ShaderAsset::Find(m % 2 ? "Standard" : "Unlit/Color"));
            materials[m]->color(Color(0.2f * m, 0.5f, 1.0f - 0.2f * m, 1.0f));
        }
    }
    GameObject* root = GameObject::Create("Boxes");
    for (int i = 0; i < kBoxes; ++i) {
        GameObject* box = GameObject::Create("Box");
        box->transform()->SetParent(root->transform());
        box->transform()->position({static_cast<float>(i % 40) * 1.5f - 29.25f, 0.0f, static_cast<float>(i / 40) * 1.5f});
        box->AddComponent<MeshFilter>()->sharedMesh(Primitives::Get(PrimitiveType::Cube));
        box->AddComponent<MeshRenderer>()->sharedMaterial(materials[i % 4]);
    }
    return root;
}

void Frame(benchmark::State& state) {
    for (auto _ : state) RenderPipeline::RenderFrame();
    state.counters["draw_calls"] = RenderPipeline::lastFrameStats().drawCalls;
    state.counters["renderers"] = RenderPipeline::lastFrameStats().renderersDrawn;
    state.SetItemsProcessed(state.iterations() * kBoxes);
}

void BM_NullRenderer(benchmark::State& state) {
    BuildScene();
    RenderPipeline::SetBackend(nullptr);
    Engine::Step();
    Frame(state);
}
BENCHMARK(BM_NullRenderer)->Unit(benchmark::kMillisecond);

// The same frame with the road bent (a constant bend and a section across the grid): every box is culled
// by its bent bounds.
void BM_NullRendererBent(benchmark::State& state) {
    BuildScene();
    RenderPipeline::SetBackend(nullptr);
    Shader::SetGlobalFloat("_ConstantVCurveStrength", -0.001f);
    Shader::SetGlobalFloat("_Curve1Start", 10.0f);
    Shader::SetGlobalFloat("_Curve1Length", 60.0f);
    Shader::SetGlobalFloat("_Curve1Strength", 0.002f);
    Engine::Step();
    Frame(state);
    Shader::ResetGlobals();
}
BENCHMARK(BM_NullRendererBent)->Unit(benchmark::kMillisecond);

void BM_NullRendererStaticBatched(benchmark::State& state) {
    StaticBatchingUtility::Combine(BuildScene());
    RenderPipeline::SetBackend(nullptr);
    Engine::Step();
    Frame(state);
}
BENCHMARK(BM_NullRendererStaticBatched)->Unit(benchmark::kMillisecond);

bool OpenWindow(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        state.SkipWithError("no display: run under xvfb-run -a (with LIBGL_ALWAYS_SOFTWARE=1)");
        return false;
    }
    WindowOptions o;
    o.vsync = false;
    std::string error;
    if (!Window::Open(o, error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    return true;
}

void BM_OpenGL(benchmark::State& state) {
    BuildScene();
    if (!OpenWindow(state)) return;
    Engine::Step();
    Frame(state);
    Window::Close();
}
BENCHMARK(BM_OpenGL)->Unit(benchmark::kMillisecond);

void BM_OpenGLStaticBatched(benchmark::State& state) {
    StaticBatchingUtility::Combine(BuildScene());
    if (!OpenWindow(state)) return;
    Engine::Step();
    Frame(state);
    Window::Close();
}
BENCHMARK(BM_OpenGLStaticBatched)->Unit(benchmark::kMillisecond);

}  // namespace
