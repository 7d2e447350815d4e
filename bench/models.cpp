// Authored models: packing (the glTF import and the bundle entries the packer writes) and loading a
// 50,000-triangle model with a 30-bone skin and a clip; 100 copies of its template (time and
// allocations); a frame of 200 animated skinned characters of 2,000 vertices with the null renderer.
// Baselines: copying the model's bytes (the least any packing does), decoding its mesh alone (the least
// any loading does; opening the bundle, its file read and hash check), 100 copies of a template of the same objects without the renderer, and a frame of
// the same characters standing still.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundleFile.h"
#include "engine/assets/GltfImport.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineTypes.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshData.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Instantiate.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

// Every allocation of the process is counted (the copies' allocations per iteration). The replaced
// operators pair malloc with free, which the compiler cannot see across the inlined standard allocator.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<int64_t> g_allocations{0};
void* Counted(std::size_t size) {
    // Relaxed order is enough: only the total matters, and no other data is published through it.
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would be taken for a failed allocation here, so a zero size
    // asks for one byte.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
}  // namespace
void* operator new(std::size_t size) { return Counted(size); }
void* operator new[](std::size_t size) { return Counted(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

using namespace engine;
using json = nlohmann::json;

namespace {

// A strip of (columns x rows) vertices along z, skinned to a chain of `bones` bones along z (each vertex
// blended between its two nearest bones), with one clip of 10 keys that bends every bone, as a ".glb".
std::string StripModel(int columns, int rows, int bones) {
    // bin collects the raw arrays and doc describes them; both grow together through add, and the
    // two are joined into one file at the end.
    std::string bin;
    json doc = {{"asset", {{"version", "2.0"}}}, {"scene", 0}, {"accessors", json::array()}, {"bufferViews", json::array()}};
    // Appends one array to bin with its own buffer view and accessor, and returns the accessor's
    // index, which the rest of the document uses to refer to the data. The padding before it keeps
    // every array on a 4-byte boundary.
    auto add = [&](const void* data, size_t bytes, int componentType, size_t count, const char* type) {
        while (bin.size() % 4) bin.push_back('\0');
        // Has to come before the append: bin.size() is still the offset at which this array
        // starts.
        doc["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", bin.size()}, {"byteLength", bytes}});
        bin.append(static_cast<const char*>(data), bytes);
        json a = {{"bufferView", doc["bufferViews"].size() - 1}, {"componentType", componentType}, {"count", count}, {"type", type}};
        doc["accessors"].push_back(a);
        return static_cast<int>(doc["accessors"].size()) - 1;
    };
    const float length = static_cast<float>(bones);
    std::vector<float> pos, nrm, uv, weights;
    std::vector<uint16_t> joints;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            // z runs from 0 to `bones`, both ends included, so there must be at least two rows.
            // With 201 rows and 30 bones, row 101 lies at 30 * 101 / 200 = 15.15.
            const float z = length * static_cast<float>(r) / static_cast<float>(rows - 1);
            pos.insert(pos.end(), {static_cast<float>(c) * 0.05f, std::sin(z) * 0.1f, z});
            nrm.insert(nrm.end(), {0, 1, 0});
            uv.insert(uv.end(), {static_cast<float>(c) / static_cast<float>(columns), static_cast<float>(r) / static_cast<float>(rows)});
            // Bone b sits at z = b, so the whole part picks the bone and the fraction is the
            // weight of the next one: z = 15.15 gives bones 15 and 16 with weights 0.85 and 0.15.
            // The last bone is at bones - 1, so rows beyond it are clamped: z = 30 gives at = 29,
            // bone 29 with weight 1, and the min below keeps the second index in range at weight
            // 0.
            const float at = std::min(z, length - 1.0f);
            const int b = static_cast<int>(at);
            const float t = at - static_cast<float>(b);
            joints.insert(joints.end(), {static_cast<uint16_t>(b), static_cast<uint16_t>(std::min(b + 1, bones - 1)), 0, 0});
            weights.insert(weights.end(), {1.0f - t, t, 0, 0});
        }
    std::vector<uint32_t> idx;
    for (int r = 0; r + 1 < rows; ++r)
        for (int c = 0; c + 1 < columns; ++c) {
            // Vertices are stored row by row, so the neighbour along z is `columns` further on.
            // Each cell gives two triangles, and the last row and column start no cell: 125 x 200
            // x 2 = 50,000 for the big model.
            const uint32_t i = static_cast<uint32_t>(r * columns + c);
            idx.insert(idx.end(), {i, i + 1, i + static_cast<uint32_t>(columns), i + 1, i + 1 + static_cast<uint32_t>(columns),
                                   i + static_cast<uint32_t>(columns)});
        }
    const size_t n = pos.size() / 3;
    // The code passed to add must agree with the element type and the byte factor: 5126 for 4-byte
    // floats, 5123 for the 2-byte joint indices, 5125 for the 4-byte triangle indices. n counts
    // vertices, not numbers, and is the same for all five attributes.
    json attributes = {{"POSITION", add(pos.data(), pos.size() * 4, 5126, n, "VEC3")},
                       {"NORMAL", add(nrm.data(), nrm.size() * 4, 5126, n, "VEC3")},
                       {"TEXCOORD_0", add(uv.data(), uv.size() * 4, 5126, n, "VEC2")},
                       {"JOINTS_0", add(joints.data(), joints.size() * 2, 5123, n, "VEC4")},
                       {"WEIGHTS_0", add(weights.data(), weights.size() * 4, 5126, n, "VEC4")}};
    const int indices = add(idx.data(), idx.size() * 4, 5125, idx.size(), "SCALAR");
    doc["materials"] = json::array({{{"name", "Skin"}}});
    doc["meshes"] = json::array({{{"name", "Strip"}, {"primitives", json::array({{{"attributes", attributes}, {"indices", indices}, {"material", 0}}})}}});
    // Nodes: 0 the armature, 1..bones the chain, then the mesh.
    json nodes = json::array({{{"name", "Armature"}, {"children", {1}}}});
    std::vector<float> ibm;
    json jointList = json::array();
    for (int b = 0; b < bones; ++b) {
        // Each translation is relative to the parent bone. The first stays at the origin and every
        // later one adds 1, which puts bone b at z = b, as the weights above assume.
        json node = {{"name", "Bone" + std::to_string(b)}, {"translation", {0, 0, b == 0 ? 0 : 1}}};
        // Bone b is node b + 1 because the armature takes index 0, so the next bone is node b + 2.
        // The last bone gets no children key.
        if (b + 1 < bones) node["children"] = {b + 2};
        nodes.push_back(node);
        jointList.push_back(b + 1);
        // The inverse of the bone's rest position, stored by columns, so the translation is in
        // elements 12 to 14. For bone 3 it moves a vertex at z = 3.4 to 0.4, its place relative to
        // that bone; with the bones at rest the skin therefore keeps its authored shape.
        const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -static_cast<float>(b), 1};
        ibm.insert(ibm.end(), m, m + 16);
    }
    // This node gets index bones + 1, which the scene's root list below names beside the armature.
    nodes.push_back({{"name", "Strip"}, {"mesh", 0}, {"skin", 0}});
    doc["nodes"] = nodes;
    doc["scenes"] = json::array({{{"nodes", {0, bones + 1}}}});
    // The matrices are matched to the joints by position, so ibm and jointList must be filled in
    // the same order, as the loop above does.
    doc["skins"] = json::array({{{"joints", jointList}, {"inverseBindMatrices", add(ibm.data(), ibm.size() * 4, 5126, static_cast<size_t>(bones), "MAT4")}}});
    std::vector<float> times, turns;
    for (int k = 0; k < 10; ++k) {
        times.push_back(static_cast<float>(k) * 0.1f);
        // The angle stays within 0.2 radians either way. The key is a quaternion about x in the
        // order x, y, z, w, hence the half angles.
        const float a = 0.2f * std::sin(static_cast<float>(k) * 0.7f);
        turns.insert(turns.end(), {std::sin(a / 2), 0, 0, std::cos(a / 2)});
    }
    const int input = add(times.data(), times.size() * 4, 5126, times.size(), "SCALAR");
    const int output = add(turns.data(), turns.size() * 4, 5126, times.size(), "VEC4");
    // A single sampler serves all the channels, so every bone turns by the same local angle and
    // the bend adds up along the chain.
    json samplers = json::array({{{"input", input}, {"output", output}}});
    json channels = json::array();
    for (int b = 0; b < bones; ++b) channels.push_back({{"sampler", 0}, {"target", {{"node", b + 1}, {"path", "rotation"}}}});
    doc["animations"] = json::array({{{"name", "Bend"}, {"samplers", samplers}, {"channels", channels}, {"extras", {{"loop", true}}}}});

    while (bin.size() % 4) bin.push_back('\0');
    // Written only now, after the last add and the final padding, because the length must cover
    // the whole of bin.
    doc["buffers"] = json::array({{{"byteLength", bin.size()}}});
    // The JSON is padded with spaces, which a parser skips, whereas bin is padded with zero bytes.
    // Both paddings come before the lengths are written, so the lengths include them.
    std::string text = doc.dump();
    while (text.size() % 4) text.push_back(' ');
    std::string out = "glTF";
    // Copies the number in the machine's own byte order; the format is little-endian, so this
    // relies on a little-endian machine.
    auto u32 = [&out](uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    u32(2);
    // The length of the whole file: the 12-byte header, then an 8-byte chunk header before the
    // text and another before bin.
    u32(static_cast<uint32_t>(12 + 8 + text.size() + 8 + bin.size()));
    u32(static_cast<uint32_t>(text.size()));
    u32(0x4E4F534A);
    out += text;
    u32(static_cast<uint32_t>(bin.size()));
    u32(0x004E4942);
    out += bin;
    return out;
}

// 126 x 201 vertices: 50,000 triangles; 30 bones.
const std::string& BigModel() {
    // Built on the first call and kept for the process. The benchmarks call this before their
    // timed loops, so that building the model is not measured.
    static const std::string glb = StripModel(126, 201, 30);
    return glb;
}

// A failed import gives an empty list and its messages are dropped, so a caller sees only that
// there are no entries.
std::vector<ModelBundleEntry> Pack(const std::string& glb, const std::string& path) {
    ImportedModel model;
    std::vector<std::string> errors, warnings;
    if (!ImportGltf(glb, path, model, errors)) return {};
    return ModelBundleEntries(model, path, [](const std::string&) { return std::string(); }, warnings);
}

// The caller removes the file. The name keeps the benchmarks' files apart and the process id keeps
// simultaneous runs apart.
std::string WriteBundle(const std::vector<ModelBundleEntry>& entries, const std::string& name) {
    BundleWriter writer;
    for (const ModelBundleEntry& e : entries) writer.add(e.path, e.bytes);
    const std::string path =
        (std::filesystem::temp_directory_path() / ("tibbo-bench-" + name + "-" + std::to_string(::getpid()))).string();
    writer.write(path);
    return path;
}

void Quiet() {
    LogChannel::SetConsoleEnabled(false);
    // The reset comes first, so the types and the clock are set up on a fresh engine. The fixed
    // clock makes each step advance 1/60 s however long it really took.
    Engine::Reset();
    RegisterEngineTypes();
    Time::SetClock(std::make_unique<FixedStepClock>(1.0 / 60.0));
}

void BM_PackModel(benchmark::State& state) {
    Quiet();
    const std::string& glb = BigModel();
    size_t bytes = 0;
    for (auto _ : state) {
        std::vector<ModelBundleEntry> entries = Pack(glb, "Models/Strip.glb");
        // Cleared each time, so the counter reports one packing and not the sum of all iterations.
        bytes = 0;
        for (const auto& e : entries) bytes += e.bytes.size();
        benchmark::DoNotOptimize(entries);
    }
    state.counters["model_bytes"] = static_cast<double>(glb.size());
    state.counters["entry_bytes"] = static_cast<double>(bytes);
    // Throughput is counted in bytes of the source model, as in the copying baseline, so the two
    // rates compare directly.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(glb.size()));
}
BENCHMARK(BM_PackModel)->Unit(benchmark::kMillisecond);

void BM_PackModel_CopyBytes(benchmark::State& state) {
    const std::string& glb = BigModel();
    for (auto _ : state) {
        // A new string each time: its allocation and zero fill are timed together with the copy.
        std::string copy(glb.size(), '\0');
        std::memcpy(copy.data(), glb.data(), glb.size());
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(glb.size()));
}
BENCHMARK(BM_PackModel_CopyBytes)->Unit(benchmark::kMillisecond);

// Opening the packed bundle and loading the model's template (its mesh and material with it) and clip.
void BM_LoadModel(benchmark::State& state) {
    Quiet();
    // Packing and writing happen once, before the loop, so only loading is timed.
    const std::string file = WriteBundle(Pack(BigModel(), "Models/Strip.glb"), "load");
    for (auto _ : state) {
        AssetBundle* bundle = AssetBundle::LoadFromFile(file);
        auto* prototype = bundle->LoadAsset<GameObject>("Models/Strip.glb");
        // The clip's entry is the model's path followed by the animation's name from StripModel;
        // renaming "Bend" there means changing it here.
        auto* clip = bundle->LoadAsset<AnimationClip>("Models/Strip.glb/Bend.asset");
        benchmark::DoNotOptimize(prototype);
        benchmark::DoNotOptimize(clip);
        // Unloading is inside the timed part, and it makes the next iteration load everything
        // again. Only the engine step that follows is left out.
        bundle->Unload(true);
        state.PauseTiming();
        Engine::Step();
        state.ResumeTiming();
    }
    std::filesystem::remove(file);
}
BENCHMARK(BM_LoadModel)->Unit(benchmark::kMillisecond);

// Opening the bundle alone: reading the file and checking its hash.
void BM_LoadModel_OpenBundleOnly(benchmark::State& state) {
    Quiet();
    const std::string file = WriteBundle(Pack(BigModel(), "Models/Strip.glb"), "open");
    for (auto _ : state) {
        std::string error;
        benchmark::DoNotOptimize(BundleFile::Open(file, &error));
    }
    std::filesystem::remove(file);
}
BENCHMARK(BM_LoadModel_OpenBundleOnly)->Unit(benchmark::kMillisecond);

void BM_LoadModel_DecodeMeshOnly(benchmark::State& state) {
    std::string meshBytes;
    // The bytes are copied because the packed entries live only as long as this loop.
    for (const ModelBundleEntry& e : Pack(BigModel(), "Models/Strip.glb"))
        if (e.path.ends_with(".mesh")) meshBytes = e.bytes;
    for (auto _ : state) {
        // A fresh target each time, so the decoder cannot reuse the arrays of the previous
        // iteration.
        MeshData d;
        benchmark::DoNotOptimize(DecodeMesh(meshBytes, d));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(meshBytes.size()));
}
BENCHMARK(BM_LoadModel_DecodeMeshOnly)->Unit(benchmark::kMillisecond);

// 100 copies of a template per iteration; the allocations of one iteration are reported.
void Instantiate100(benchmark::State& state, const std::string& templatePath, AssetBundle* bundle) {
    auto* prototype = bundle ? bundle->LoadAsset<GameObject>(templatePath) : nullptr;
    if (!prototype) return state.SkipWithError("the template did not load");
    // Sized before the loop, so the array's own allocation is not in the count.
    std::vector<GameObject*> copies(100);
    int64_t allocations = 0;
    for (auto _ : state) {
        const int64_t before = g_allocations.load();
        for (int i = 0; i < 100; ++i) copies[static_cast<size_t>(i)] = Instantiate(prototype, {static_cast<float>(i), 0, 0}, Quaternion::identity());
        // Assigned, not added: the counter reports the last iteration alone. It is read before the
        // copies are destroyed, so the clean-up's allocations stay out of it.
        allocations = g_allocations.load() - before;
        state.PauseTiming();
        // Without this the scene would grow by 100 trees each iteration.
        for (GameObject* c : copies) Object::DestroyImmediate(c);
        Engine::Step();
        state.ResumeTiming();
    }
    state.counters["allocations_per_100"] = static_cast<double>(allocations);
    // Every object has one transform, so their number is the number of objects; true includes
    // inactive ones. It needs the prototype alive, so callers unload the bundle only after this
    // function returns.
    state.counters["objects_per_copy"] = static_cast<double>(prototype->GetComponentsInChildren<Transform>(true).size());
    state.SetItemsProcessed(state.iterations() * 100);
}

void BM_InstantiateModel100(benchmark::State& state) {
    Quiet();
    const std::string file = WriteBundle(Pack(BigModel(), "Models/Strip.glb"), "copies");
    AssetBundle* bundle = AssetBundle::LoadFromFile(file);
    Instantiate100(state, "Models/Strip.glb", bundle);
    bundle->Unload(true);
    std::filesystem::remove(file);
}
BENCHMARK(BM_InstantiateModel100)->Unit(benchmark::kMillisecond);

// The same tree of objects without the skinned renderer.
void BM_InstantiateModel100_TransformsOnly(benchmark::State& state) {
    Quiet();
    std::vector<ModelBundleEntry> entries = Pack(BigModel(), "Models/Strip.glb");
    // Relies on the packer putting the template first in the list; the other entries are left as
    // they are.
    json templ = json::parse(entries[0].bytes);
    // Held in a std::function and captured by reference so that it can call itself for the
    // children.
    std::function<void(json&)> strip = [&strip](json& node) {
        node.erase("components");
        // The check matters because indexing a missing key would add a null "children" to the
        // node.
        if (node.contains("children"))
            for (json& c : node["children"]) strip(c);
    };
    strip(templ);
    entries[0].bytes = templ.dump();
    const std::string file = WriteBundle(entries, "plain");
    AssetBundle* bundle = AssetBundle::LoadFromFile(file);
    Instantiate100(state, "Models/Strip.glb", bundle);
    bundle->Unload(true);
    std::filesystem::remove(file);
}
BENCHMARK(BM_InstantiateModel100_TransformsOnly)->Unit(benchmark::kMillisecond);

// 200 characters of 40 x 50 vertices and 30 bones in a grid before a camera; animated or standing still.
void SkinnedFrame(benchmark::State& state, bool animated, bool bake) {
    Quiet();
    const std::string file = WriteBundle(Pack(StripModel(40, 50, 30), "Models/Character.glb"), "crowd");
    AssetBundle* bundle = AssetBundle::LoadFromFile(file);
    auto* prototype = bundle->LoadAsset<GameObject>("Models/Character.glb");
    auto* clip = bundle->LoadAsset<AnimationClip>("Models/Character.glb/Bend.asset");
    GameObject* camera = GameObject::Create("Main Camera");
    camera->AddComponent<Camera>()->farClipPlane(1000);
    // The grid covers x from 0 to 57 and z from 0 to 288, plus the 30 units of the last strips.
    // The camera looks straight down from 400 above, near the middle, so the far plane must be
    // well beyond 400.
    camera->transform()->position({30, 400, 175});
    camera->transform()->eulerAngles({90, 0, 0});
    std::vector<SkinnedMeshRenderer*> renderers;
    for (int i = 0; i < 200; ++i) {
        // Twenty to a row, with steps just larger than a strip, which is about 2 wide and 30 long.
        // Character 47 stands at x = 7 * 3 = 21 and z = 2 * 32 = 64.
        GameObject* c = Instantiate(prototype, {static_cast<float>(i % 20) * 3.0f, 0, static_cast<float>(i / 20) * 32.0f},
                                    Quaternion::identity());
        renderers.push_back(c->GetComponentInChildren<SkinnedMeshRenderer>(true));
        if (animated) {
            auto* player = c->AddComponent<Animation>();
            player->AddClip(clip, "Bend");
            player->wrapMode(WrapMode::Loop);
            player->Play("Bend");
        }
    }
    RenderPipeline::SetBackend(nullptr);
    // One untimed frame first, so work done only on the first frame after creation is not
    // measured.
    Engine::Step();
    // One target shared by all the characters: each bake replaces the last, and the loop measures
    // the skinning without making a mesh per character.
    Mesh baked("Baked");
    for (auto _ : state) {
        Engine::Step();
        if (bake)
            for (SkinnedMeshRenderer* r : renderers) r->BakeMesh(&baked);
    }
    // Taken from the last frame, before the bundle is unloaded. It shows how many characters were
    // really drawn, which should be checked if the grid or camera changes.
    state.counters["renderers"] = RenderPipeline::lastFrameStats().renderersDrawn;
    state.counters["vertices"] = static_cast<double>(renderers[0]->sharedMesh()->vertexCount());
    state.SetItemsProcessed(state.iterations() * 200);
    bundle->Unload(true);
    std::filesystem::remove(file);
}

// The flags are animated, then bake. This run and the next differ only in the first, so the gap
// between them is the cost of playing the clips and what follows from the moving bones.
void BM_Frame200SkinnedNullRenderer(benchmark::State& state) { SkinnedFrame(state, true, false); }
BENCHMARK(BM_Frame200SkinnedNullRenderer)->Unit(benchmark::kMillisecond);

void BM_Frame200SkinnedNullRenderer_StandingStill(benchmark::State& state) { SkinnedFrame(state, false, false); }
BENCHMARK(BM_Frame200SkinnedNullRenderer_StandingStill)->Unit(benchmark::kMillisecond);

// The same frame with every character skinned on the CPU, as the window backend does each frame it draws.
void BM_Frame200SkinnedWithCpuSkinning(benchmark::State& state) { SkinnedFrame(state, true, true); }
BENCHMARK(BM_Frame200SkinnedWithCpuSkinning)->Unit(benchmark::kMillisecond);

}  // namespace
