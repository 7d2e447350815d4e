// One mesh-combine request from CombineMeshes to Done, stepping frames with the fixed clock, for N meshes
// of M vertices under one parent in three materials (positions, normals, UVs, colours, triangles):
//   60 x 200    a block's lane pieces and props
//   200 x 500   a dense block
//   20 x 5,000  outputs split at the vertex limit
//   60 x 20     the same outputs as 60 x 200 with a tenth of the vertices (allocations do not follow M)
// Counters: frames per request, the largest main-thread part of one frame (ms of the main thread's CPU
// time, so that a busy machine's preemption does not count; over all iterations),
// allocations per request on every thread, and vertices per second (items). The floor, BM_PlainCopy,
// copies the same vertex data into preallocated arrays.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "assets/MeshCombiner.h"
#include "app/GameRegistration.h"
#include "core/ProcessHeap.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineTypes.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RuntimeAssets.h"
#include "engine/render/ShaderAsset.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

// ---- allocations on every thread ----

namespace {
std::atomic<uint64_t> g_allocations{0};

void* CountedAlloc(std::size_t size, std::size_t align) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (size == 0) size = 1;
    void* p = align <= alignof(std::max_align_t) ? std::malloc(size)
                                                  : std::aligned_alloc(align, (size + align - 1) / align * align);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}
}  // namespace

void* operator new(std::size_t size) { return CountedAlloc(size, alignof(std::max_align_t)); }
void* operator new[](std::size_t size) { return CountedAlloc(size, alignof(std::max_align_t)); }
void* operator new(std::size_t size, std::align_val_t a) { return CountedAlloc(size, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return CountedAlloc(size, static_cast<std::size_t>(a)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return CountedAlloc(size, alignof(std::max_align_t));
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return CountedAlloc(size, alignof(std::max_align_t));
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

using engine::Color32;

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}
using engine::Vector2;
using engine::Vector3;

constexpr int kMaterials = 3;

// N source meshes of M vertices and the objects that draw them, spread over 180 units of z.
struct Scene {
    Scene(int meshes, int vertices) {
        // The heap settings the game applies at start-up (freed block meshes stay in the process).
        ProcessHeap::KeepFreedMemory();
        engine::LogChannel::SetConsoleEnabled(false);
        engine::Engine::Reset();
        engine::Time::SetClock(std::make_unique<engine::FixedStepClock>(1.0 / 60.0));
        engine::RegisterEngineTypes();
        RegisterGameComponents();
        for (int i = 0; i < kMaterials; ++i) {
            materials.push_back(std::make_unique<engine::Material>(engine::ShaderAsset::Find("Unlit/Color")));
        }
        parent = engine::GameObject::Create("Block")->transform();
        combiner = engine::GameObject::Create("Level")->AddComponent<MeshCombiner>();
        for (int i = 0; i < meshes; ++i) {
            auto mesh = std::make_unique<engine::Mesh>("Piece");
            std::vector<Vector3> v(static_cast<size_t>(vertices));
            for (int k = 0; k < vertices; ++k) {
                v[static_cast<size_t>(k)] = Vector3(static_cast<float>(k % 16), static_cast<float>(k / 16 % 16), 0.1f * static_cast<float>(k % 3));
            }
            mesh->SetVertices(v);
            mesh->SetNormals(std::vector<Vector3>(v.size(), Vector3(0, 1, 0)));
            mesh->SetUVs(0, std::vector<Vector2>(v.size(), Vector2(0.5f, 0.5f)));
            mesh->SetColors(std::vector<Color32>(v.size(), Color32(200, 180, 160, 255)));
            std::vector<int32_t> tris;
            tris.reserve(static_cast<size_t>(vertices));
            for (int k = 0; k + 2 < vertices; k += 3) tris.insert(tris.end(), {k, k + 1, k + 2});
            mesh->triangles(tris);
            engine::GameObject* go = engine::GameObject::Create("Piece");
            go->transform()->SetParent(parent, false);
            go->transform()->localPosition({static_cast<float>(i % 5), 0, 180.0f * static_cast<float>(i) / static_cast<float>(meshes)});
            go->AddComponent<engine::MeshFilter>()->sharedMesh(mesh.get());
            auto* renderer = go->AddComponent<engine::MeshRenderer>();
            renderer->sharedMaterial(materials[static_cast<size_t>(i % kMaterials)].get());
            renderers.push_back(renderer);
            sources.push_back(std::move(mesh));
        }
        engine::Engine::Step();  // the Start pass
    }

    ~Scene() {
        engine::Engine::Reset();
        engine::RuntimeAssets::Clear();
    }

    // Takes the outputs away so that the next request finds the same sources.
    void Reset(MeshCombiner::CombineGroupList& list) {
        MeshCombiner::DestroyCombinedMeshes(list);
        for (int i = parent->childCount() - 1; i >= 0; --i) {
            engine::GameObject* child = parent->GetChild(i)->gameObject();
            if (child->name() == "MeshCombineGroup") engine::Object::DestroyImmediate(child);
        }
        for (engine::MeshRenderer* r : renderers) r->enabled(true);
        engine::Engine::Step();
        engine::RuntimeAssets::Collect();
    }

    std::vector<std::unique_ptr<engine::Material>> materials;
    std::vector<std::unique_ptr<engine::Mesh>> sources;
    std::vector<engine::MeshRenderer*> renderers;
    engine::Transform* parent = nullptr;
    MeshCombiner* combiner = nullptr;
};

void BM_CombineRequest(benchmark::State& state) {
    const int meshes = static_cast<int>(state.range(0));
    const int vertices = static_cast<int>(state.range(1));
    Scene scene(meshes, vertices);
    double maxFrameMs = 0.0;
    int64_t frames = 0;
    uint64_t allocations = 0;
    int64_t outputs = 0;
    for (auto _ : state) {
        auto list = std::make_shared<MeshCombiner::CombineGroupList>(scene.parent);
        const uint64_t before = g_allocations.load();
        scene.combiner->CombineMeshes(list);
        while (!list->Done()) {
            const double start = ThreadCpuMs();
            engine::Engine::Step();
            maxFrameMs = std::max(maxFrameMs, ThreadCpuMs() - start);
            ++frames;
            // A game's frames are paced; this loop is not, so it leaves the core to the worker between them.
            std::this_thread::yield();
        }
        allocations += g_allocations.load() - before;
        state.PauseTiming();
        outputs = 0;
        for (const auto& group : list->listGroups) outputs += static_cast<int64_t>(group.ListOutput.size());
        scene.Reset(*list);
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["frames"] = static_cast<double>(frames) / n;
    state.counters["max_frame_ms"] = maxFrameMs;
    state.counters["allocs"] = static_cast<double>(allocations) / n;
    state.counters["outputs"] = static_cast<double>(outputs);
    state.SetItemsProcessed(state.iterations() * meshes * vertices);
}

// The same vertex data copied into arrays made beforehand: the least a combine can cost.
void BM_PlainCopy(benchmark::State& state) {
    const int meshes = static_cast<int>(state.range(0));
    const int vertices = static_cast<int>(state.range(1));
    Scene scene(meshes, vertices);
    const size_t total = static_cast<size_t>(meshes) * static_cast<size_t>(vertices);
    std::vector<Vector3> positions(total), normals(total);
    std::vector<Vector2> uvs(total);
    std::vector<Color32> colors(total);
    std::vector<int32_t> tris(total);
    for (auto _ : state) {
        size_t offset = 0, triOffset = 0;
        for (const auto& mesh : scene.sources) {
            const auto& v = mesh->vertices();
            std::copy(v.begin(), v.end(), positions.begin() + static_cast<ptrdiff_t>(offset));
            std::copy(mesh->normals().begin(), mesh->normals().end(), normals.begin() + static_cast<ptrdiff_t>(offset));
            std::copy(mesh->GetUVs(0).begin(), mesh->GetUVs(0).end(), uvs.begin() + static_cast<ptrdiff_t>(offset));
            std::copy(mesh->colors32().begin(), mesh->colors32().end(), colors.begin() + static_cast<ptrdiff_t>(offset));
            const auto& t = mesh->rawIndices(0);
            std::copy(t.begin(), t.end(), tris.begin() + static_cast<ptrdiff_t>(triOffset));
            offset += v.size();
            triOffset += t.size();
        }
        benchmark::DoNotOptimize(positions.data());
        benchmark::DoNotOptimize(tris.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * meshes * vertices);
}

// With --benchmark_repetitions=N the fastest repetition ("_min") stands for an idle machine.
double Fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

void Sizes(benchmark::internal::Benchmark* b) {
    b->Args({60, 200})->Args({200, 500})->Args({20, 5000})->Args({60, 20});
}

}  // namespace

BENCHMARK(BM_CombineRequest)->Apply(Sizes)->Unit(benchmark::kMicrosecond)->UseRealTime()->ComputeStatistics("min", Fastest);
BENCHMARK(BM_PlainCopy)->Apply(Sizes)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
