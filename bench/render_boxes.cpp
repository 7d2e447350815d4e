// A frame of 2,000 boxes in view: drawn by the OpenGL backend (under Mesa's software renderer when run
// with LIBGL_ALWAYS_SOFTWARE=1, e.g. `xvfb-run -a bench/bench_render_boxes`), and by the null renderer,
// whose cost is the culling and sorting every frame pays whatever draws it. A third case batches the
// boxes statically first, and a fourth culls the boxes bent by the curved world (their bounds moved by
// the bend at their z) against the flat null-renderer frame. The GPU case needs a display and is skipped
// without one.
//
// The run's view: the draw lists a window's frame builds (RenderPipeline::BuildView) for a run's 2,000
// renderers on a bent road, the runner and camera moving on and the coins turning every frame, against
// the same lists built with nothing kept from frame to frame (BuildViewUncached, every bounds worked out
// and bent, every list sorted). Run with --benchmark_repetitions=5 for the ratio of the medians.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>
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
#include "BaselineRatios.h"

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

// A run's stretch of road, 2,000 renderers from 60 units behind the runner to 300 ahead: buildings and
// props beside the road (1,400, six materials, three meshes), obstacles on the three lanes (400), coins
// (150, turning) and transparent glows (50, in two sorting orders). The road is bent as in a level.
struct RunScene {
    Camera* camera = nullptr;
    Transform* runner = nullptr;
    std::vector<Transform*> coins;
    float z = 0.0f;
    CameraView view;

    RunScene() {
        Engine::Reset();
        Time::SetClock(std::make_unique<FixedStepClock>(1.0 / 60.0));
        GameObject* cam = GameObject::Create("Main Camera");
        camera = cam->AddComponent<Camera>();
        camera->farClipPlane(200);
        GameObject::Create("Sun")->AddComponent<Light>();
        static Material* opaque[6] = {};
        static Material* glow[2] = {};
        for (int m = 0; m < 6; ++m)
            if (opaque[m] == nullptr) {
                opaque[m] = new Material(ShaderAsset::Find(m % 2 ? "Standard" : "Unlit/Color"));
                opaque[m]->color(Color(0.15f * m, 0.6f, 1.0f - 0.15f * m, 1.0f));
            }
        for (int m = 0; m < 2; ++m)
            if (glow[m] == nullptr) glow[m] = new Material(ShaderAsset::Find("Unlit/Transparent"));
        Mesh* meshes[3] = {Primitives::Get(PrimitiveType::Cube), Primitives::Get(PrimitiveType::Cylinder),
                                 Primitives::Get(PrimitiveType::Sphere)};
        uint32_t seed = 12345u;
        auto next = [&seed](float lo, float hi) {
            seed = seed * 1664525u + 1013904223u;
            return lo + (hi - lo) * static_cast<float>(seed >> 8) / 16777216.0f;
        };
        GameObject* level = GameObject::Create("Level");
        auto add = [&](const char* name, Mesh* mesh, Material* mat, Vector3 pos, Vector3 scale) {
            GameObject* go = GameObject::Create(name);
            go->transform()->SetParent(level->transform());
            go->transform()->position(pos);
            go->transform()->localScale(scale);
            go->AddComponent<MeshFilter>()->sharedMesh(mesh);
            go->AddComponent<MeshRenderer>()->sharedMaterial(mat);
            return go->transform();
        };
        for (int i = 0; i < 1400; ++i) {
            const float side = i % 2 ? 1.0f : -1.0f;
            add("Prop", meshes[i % 3], opaque[i % 6], {side * next(5.0f, 25.0f), next(0.0f, 6.0f), next(-60.0f, 300.0f)},
                {next(1.0f, 4.0f), next(1.0f, 8.0f), next(1.0f, 4.0f)});
        }
        for (int i = 0; i < 400; ++i)
            add("Obstacle", meshes[0], opaque[i % 3], {2.0f * static_cast<float>(i % 3 - 1), 0.5f, next(-60.0f, 300.0f)},
                {1.5f, 1.0f, 0.5f});
        for (int i = 0; i < 150; ++i)
            coins.push_back(add("Coin", meshes[1], opaque[5],
                                {2.0f * static_cast<float>(i % 3 - 1), 1.0f, -60.0f + 2.4f * static_cast<float>(i)},
                                {0.6f, 0.05f, 0.6f}));
        for (int i = 0; i < 50; ++i) {
            Transform* t = add("Glow", Primitives::Get(PrimitiveType::Quad), glow[i % 2],
                               {next(-4.0f, 4.0f), next(0.5f, 3.0f), next(-60.0f, 300.0f)}, {1.0f, 1.0f, 1.0f});
            t->GetComponent<MeshRenderer>()->sortingOrder(i % 2);
        }
        runner = add("Runner", meshes[0], opaque[0], {0, 1, 0}, {0.8f, 1.8f, 0.8f});
        Shader::SetGlobalFloat("_ConstantVCurveStrength", -0.0006f);
        Shader::SetGlobalFloat("_Curve1Start", 40.0f);
        Shader::SetGlobalFloat("_Curve1Length", 120.0f);
        Shader::SetGlobalFloat("_Curve1Strength", 0.0015f);
        Shader::SetGlobalFloat("_VCurve1Start", 80.0f);
        Shader::SetGlobalFloat("_VCurve1Length", 90.0f);
        Shader::SetGlobalFloat("_VCurve1Strength", 4.0f);
        Place();
        Engine::Step();
    }
    ~RunScene() { Shader::ResetGlobals(); }

    // One frame of the run: the runner 0.2 units on (back to the start after 60), the camera behind it,
    // the bend's view point with it, the coins a few degrees further round.
    void Advance() {
        z += 0.2f;
        if (z > 60.0f) z = 0.0f;
        Place();
        for (Transform* c : coins) c->Rotate(0.0f, 3.0f, 0.0f);
    }

    void Place() {
        runner->position({0.0f, 1.0f, z});
        camera->transform()->position({0.0f, 5.0f, z - 7.0f});
        camera->transform()->eulerAngles({15.0f, 0.0f, 0.0f});
        Shader::SetGlobalVector("_ViewPoint", Vector4(0.0f, 0.0f, z, 1.0f));
    }
};

template <void (*Build)(Camera&, CameraView&)>
void RunView(benchmark::State& state) {
    RunScene scene;
    for (auto _ : state) {
        scene.Advance();
        Build(*scene.camera, scene.view);
        benchmark::DoNotOptimize(scene.view.opaque.data());
    }
    state.counters["opaque"] = static_cast<double>(scene.view.opaque.size());
    state.counters["transparent"] = static_cast<double>(scene.view.transparent.size());
    state.SetItemsProcessed(state.iterations() * 2000);
}

void BM_RunView(benchmark::State& state) { RunView<&RenderPipeline::BuildView>(state); }
BENCHMARK(BM_RunView)->Unit(benchmark::kMicrosecond);

void BM_RunViewUncached(benchmark::State& state) { RunView<&RenderPipeline::BuildViewUncached>(state); }
BENCHMARK(BM_RunViewUncached)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv, {{"run's view / built from nothing kept", "BM_RunView", "BM_RunViewUncached"}});
}
