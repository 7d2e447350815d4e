// The mesh combiner: groups by material, the vertex and depth limits of an output, the join of every
// channel (defaults, mirrored winding, tangent handedness), the write-back and the renderer flags, the
// gathering slices, every early end (parent or output object destroyed, a failing worker, the combiner
// going away mid-request), meshes added by pose, and the game's combiner (lane objects, "NoAtlas", moving
// groups, widened bounds, adds by block promise).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/JobQueue.h"
#include "assets/MeshCombiner.h"
#include "assets/MeshCombinerJobs.h"
#include "assets/MeshCombinerPelo.h"
#include "core/CoreTestFixture.h"
#include "core/MainBase.h"
#include "core/Tools.h"
#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RuntimeAssets.h"
#include "engine/render/ShaderAsset.h"
#include "level/Block.h"
#include "level/BlockPromise.h"
#include "level/LaneObject.h"
#include "support/CountingAllocator.h"

namespace {

using engine::Color32;
using engine::GameObject;
using engine::Material;
using engine::Mesh;
using engine::MeshFilter;
using engine::MeshRenderer;
using engine::Quaternion;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;
using Flags = MeshCombiner::CombineFlags;
using List = MeshCombiner::CombineGroupList;
using Status = JobQueue::UPDATE_STATUS;

// What a source mesh carries besides positions.
struct MeshSpec {
    // MakeMesh turns consecutive triples into triangles and leaves a remainder unused: 14 vertices
    // give 4 triangles, or 12 indices, and the last two vertices belong to none.
    int vertices = 3;
    bool normals = true;
    bool colors = false;
    bool uv = true;
    bool tangents = false;
    // Vertices lie in [0, 1] on x and y and at z = +-depth / 2.
    float depth = 0.0f;
};

// The channels of an output mesh as they were handed over, before the upload made them unreadable.
struct Snapshot {
    std::vector<Vector3> vertices, normals;
    std::vector<Vector4> tangents;
    std::vector<Color32> colors;
    std::vector<Vector2> uv1, uv2;
    std::vector<int32_t> triangles;
    // Take fills this with the bounds at the time of the copy. RecordingPelo then overwrites it
    // with the value read ahead of the base call, so just there it tells what the bounds were
    // before they grew.
    engine::Bounds boundsBefore;
};

// The list fills Snapshot by position, so it must follow the order of the members. UV channel 0 of
// the mesh goes to uv1 and channel 1 to uv2, as the combiner counts its UV sets from 1.
Snapshot Take(const Mesh& mesh) {
    return {mesh.vertices(),  mesh.normals(), mesh.tangents(), mesh.colors32(),
            mesh.GetUVs(0), mesh.GetUVs(1), mesh.triangles(), mesh.bounds()};
}

// Records every output as the write-back hands it over.
class RecordingCombiner : public MeshCombiner {
public:
    // The base call comes first because it puts the data into the mesh. Taken before it, the
    // snapshot would be empty.
    void OutputDoneMeshDataSet(MeshCombineOutput& output, CombineGroupList& groupList) override {
        MeshCombiner::OutputDoneMeshDataSet(output, groupList);
        snapshots.push_back(Take(*output.GeneratedMesh.get()));
    }
    std::vector<Snapshot> snapshots;
};

class RecordingPelo : public MeshCombinerPelo {
public:
    void OutputDoneMeshDataSet(MeshCombineOutput& output, CombineGroupList& groupList) override {
        // The bounds are read before the base call, which widens them. Afterwards the original
        // size could not be told from the mesh any more.
        const engine::Bounds before = output.GeneratedMesh->bounds();
        MeshCombinerPelo::OutputDoneMeshDataSet(output, groupList);
        Snapshot s = Take(*output.GeneratedMesh.get());
        s.boundsBefore = before;
        snapshots.push_back(std::move(s));
    }
    std::vector<Snapshot> snapshots;
};

// Throws in the split rule the second time it is asked (the second group's second mesh below).
class ThrowingCombiner : public MeshCombiner {
public:
    // The split rule is not asked for the first mesh of a group. With two groups of two meshes the
    // first call is for S2, which passes, and the second for W2, which throws while the second
    // group is being worked on.
    bool BeginNewOutput_Threaded(const MeshCombineOutput& output, int32_t vertsNext) override {
        if (++calls == 2) throw std::runtime_error("split failed");
        return MeshCombiner::BeginNewOutput_Threaded(output, vertsNext);
    }
    // Atomic because the rule runs on the worker while the object belongs to the main thread.
    std::atomic<int> calls{0};
};

// Holds its worker in the first finished output until released; going away releases it first, as a
// worker still busy when the level unloads would be.
class HoldingCombiner : public MeshCombiner {
public:
    // The worker waits here for the test to release it. A frame that in turn waited for the worker
    // would never return, so that waiting is switched off.
    HoldingCombiner() { waitForWorkerOnFixedClock = false; }
    // The three flags mark the stages: entered tells the test that the worker is inside, released
    // lets it go on, and finished shows later whether somebody really waited for it to end.
    void OutputDone_Threaded(MeshCombineOutput&, CombineGroupList&) override {
        entered.store(true);
        while (!released.load()) std::this_thread::yield();
        finished.store(true);
    }
    // The release must precede the base call, which ends the requests and waits for the worker.
    // The other way round, the main thread would wait for a worker that is waiting for the main
    // thread.
    void OnDestroy() override {
        released.store(true);
        MeshCombiner::OnDestroy();
    }
    std::atomic<bool> entered{false}, released{false}, finished{false};
};

// Holds its worker before any join (in the split rule, asked from the second mesh of a group on) until
// released.
class HoldBeforeJoinCombiner : public MeshCombiner {
public:
    HoldBeforeJoinCombiner() { waitForWorkerOnFixedClock = false; }
    // Needs a group of at least two meshes, since a single one never reaches the split rule.
    // Unlike the class above, nothing here lets the worker go on destruction, so the test has to
    // set released itself.
    bool BeginNewOutput_Threaded(const MeshCombineOutput& output, int32_t vertsNext) override {
        entered.store(true);
        while (!released.load()) std::this_thread::yield();
        return MeshCombiner::BeginNewOutput_Threaded(output, vertsNext);
    }
    std::atomic<bool> entered{false}, released{false};
};

// Destroys itself while it sorts the first mesh it finds.
class SelfDestroyingCombiner : public MeshCombiner {
public:
    void HandleMeshFilter(engine::MeshFilter* meshFilter, CombineGroupList& groupList) override {
        // The flag is set before the object is destroyed so that a further mesh does not destroy
        // it a second time. The base call below then runs for a combiner that is already gone,
        // which is the situation its test is about.
        if (!destroyed) {
            destroyed = true;
            engine::Object::DestroyImmediate(gameObject());
        }
        MeshCombiner::HandleMeshFilter(meshFilter, groupList);
    }
    bool destroyed = false;
};

// The fixture owns the source meshes and materials, while components receive plain pointers to
// them. block_ is the parent whose meshes are combined, and several tests replace it to start with
// an empty one.
class MeshCombinerTest : public core_test::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        Log::ExceptionsToLog = 0;
        stone_ = NewMaterial("Stone");
        wood_ = NewMaterial("Wood");
        block_ = GameObject::Create("Block")->transform();
    }

    // The meshes and materials are freed after the base tear-down, since scene objects point at
    // them. The frame time is a static of MainBase that one test changes, so it is put back to
    // zero for the tests that follow.
    void TearDown() override {
        CoreTest::TearDown();
        engine::RuntimeAssets::Clear();
        meshes_.clear();
        materials_.clear();
        Brisko::Base::MainBase::unscaledDeltaTime = 0.0f;
    }

    // The pointer handed out stays valid when the vector grows, because the vector moves the
    // unique_ptr and not the material. The same holds for the meshes below.
    Material* NewMaterial(const char* name) {
        materials_.push_back(std::make_unique<Material>(engine::ShaderAsset::Find("Unlit/Color")));
        materials_.back()->name(name);
        return materials_.back().get();
    }

    Mesh* MakeMesh(const MeshSpec& spec) {
        meshes_.push_back(std::make_unique<Mesh>("Source"));
        Mesh* mesh = meshes_.back().get();
        const int n = spec.vertices;
        std::vector<Vector3> v(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            // The vertices walk over a 7 x 7 grid in steps of 1/6 and start again after 49, while
            // z alternates between the near and far side. With depth 2, vertex 8 lies at (1/6,
            // 1/6, -1): 8 % 7 and 8 / 7 are both 1, and 8 is even.
            v[static_cast<size_t>(i)] = Vector3(static_cast<float>(i % 7) / 6.0f, static_cast<float>(i / 7 % 7) / 6.0f,
                                                (i % 2 == 0 ? -0.5f : 0.5f) * spec.depth);
        }
        mesh->SetVertices(v);
        // The normals have length 3 and the tangents further down length 5 on purpose: the join
        // has to normalise them, which unit vectors would not show. The tangent's w of -1 lets a
        // test see that the handedness survives.
        if (spec.normals) mesh->SetNormals(std::vector<Vector3>(static_cast<size_t>(n), Vector3(0, 3, 0)));
        if (spec.colors) mesh->SetColors(std::vector<Color32>(static_cast<size_t>(n), Color32(10, 20, 30, 40)));
        if (spec.uv) mesh->SetUVs(0, std::vector<Vector2>(static_cast<size_t>(n), Vector2(0.25f, 0.75f)));
        if (spec.tangents) mesh->SetTangents(std::vector<Vector4>(static_cast<size_t>(n), Vector4(5, 0, 0, -1)));
        std::vector<int32_t> tris;
        for (int i = 0; i + 2 < n; i += 3) tris.insert(tris.end(), {i, i + 1, i + 2});
        mesh->triangles(tris);
        engine::Bounds b;
        // The box is set by hand and is the full unit square on x and y even when a small mesh
        // does not fill it: three vertices reach x = 1/3 and y = 0.
        b.SetMinMax({0, 0, -0.5f * spec.depth}, {1, 1, 0.5f * spec.depth});
        mesh->bounds(b);
        return mesh;
    }

    // The position is in the parent's space, because SetParent is told not to keep the world pose.
    // Mesh and material may both be null, which the tests on incomplete objects use.
    GameObject* MeshObject(Transform* parent, const char* name, Mesh* mesh, Material* material,
                           const Vector3& position = {}) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent, false);
        go->transform()->localPosition(position);
        go->AddComponent<MeshFilter>()->sharedMesh(mesh);
        go->AddComponent<MeshRenderer>()->sharedMaterial(material);
        return go;
    }

    // Each call makes a new object with a combiner of its own, so request ids start again at 1 and
    // one test can run several cases side by side.
    template <class T = MeshCombiner>
    T* Combiner() {
        return GameObject::Create("Level")->AddComponent<T>();
    }

    // The list takes the parent that block_ names at this moment. A test that wants another parent
    // must replace block_ before it calls this.
    std::shared_ptr<List> NewList(Flags flags = Flags::None) {
        auto list = std::make_shared<List>(block_);
        list->flags = flags;
        return list;
    }

    // Frames until the request is done (the worker runs on its own; the cap only keeps a broken build
    // from hanging).
    bool RunUntilDone(const List& list) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!list.Done() && std::chrono::steady_clock::now() < giveUp) {
            Frames(1);
            std::this_thread::yield();
        }
        return list.Done();
    }

    // Looks at direct children, not deeper ones. That suits the outputs, which hang straight under
    // the parent of their group.
    static int CountNamed(const Transform* parent, const std::string& name) {
        int n = 0;
        for (int i = 0; i < parent->childCount(); ++i) n += parent->GetChild(i)->gameObject()->name() == name ? 1 : 0;
        return n;
    }

    static bool Near(const Vector3& a, const Vector3& b) { return Vector3::Distance(a, b) < 1e-3f; }

    Material* stone_ = nullptr;
    Material* wood_ = nullptr;
    Transform* block_ = nullptr;
    std::vector<std::unique_ptr<Mesh>> meshes_;
    std::vector<std::unique_ptr<Material>> materials_;
};

// ---- requests through the combiner ----

TEST_F(MeshCombinerTest, AParentWithoutMeshesIsDoneAfterTheFirstStep) {
    // With nothing to combine, no data job and no worker are needed, so one frame is enough. The
    // link from the list to its combiner is set on submission and cleared at the end, also on this
    // short way.
    MeshCombiner* combiner = Combiner();
    auto list = NewList();
    combiner->CombineMeshes(list);
    EXPECT_EQ(list->Id, 1);
    EXPECT_EQ(list->meshCombiner.get(), combiner);
    Frames(1);
    EXPECT_TRUE(list->Done());
    EXPECT_TRUE(list->listGroups.empty());
    EXPECT_FALSE(list->meshCombiner);
    EXPECT_EQ(block_->childCount(), 0);

    // Ids count up per combiner.
    auto second = NewList();
    combiner->CombineMeshes(second);
    EXPECT_EQ(second->Id, 2);
}

TEST_F(MeshCombinerTest, MeshesOfOneMaterialBecomeOneOutputUnderTheParent) {
    auto* combiner = Combiner<RecordingCombiner>();
    // The parent stands away from the origin so that positions in its space differ from world
    // positions. A and B have world z 52 and 54, yet their first vertices are expected at z 2 and
    // 4.
    block_->position({3, 0, 50});
    GameObject* a = MeshObject(block_, "A", MakeMesh({.vertices = 30}), stone_, {1, 0, 2});
    GameObject* b = MeshObject(block_, "B", MakeMesh({.vertices = 60}), stone_, {-1, 0, 4});
    GameObject* c = MeshObject(block_, "C", MakeMesh({.vertices = 9}), wood_, {0, 0, 6});
    auto list = NewList();
    combiner->CombineMeshes(list);
    ASSERT_TRUE(RunUntilDone(*list));

    ASSERT_EQ(list->listGroups.size(), 2u);
    const auto& stone = list->listGroups[0];
    EXPECT_EQ(stone.Material.get(), stone_);
    ASSERT_EQ(stone.ListOutput.size(), 1u);
    // A brings 30 vertices and B 60. C has another material and goes to a group of its own, so it
    // does not count here.
    EXPECT_EQ(stone.ListOutput[0].VertexCount, 90);
    EXPECT_EQ(stone.ListOutput[0].TriangleIndiceCount, 90);
    EXPECT_EQ(CountNamed(block_, "MeshCombineGroup"), 2);

    // The output object: at the parent's origin, drawing the group's material with no probes, no motion
    // vectors and no occlusion as a dynamic object, its mesh uploaded and no longer readable.
    Transform* out = stone.ListOutput[0].ParentTransform.get();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->parent(), block_);
    EXPECT_TRUE(Near(out->localPosition(), {}));
    EXPECT_TRUE(Near(out->localScale(), Vector3::one()));
    auto* renderer = out->gameObject()->GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->sharedMaterial(), stone_);
    EXPECT_FALSE(renderer->allowOcclusionWhenDynamic());
    EXPECT_EQ(renderer->lightProbeUsage(), engine::LightProbeUsage::Off);
    EXPECT_EQ(renderer->reflectionProbeUsage(), engine::ReflectionProbeUsage::Off);
    EXPECT_EQ(renderer->motionVectorGenerationMode(), engine::MotionVectorGenerationMode::ForceNoMotion);
    Mesh* mesh = out->gameObject()->GetComponent<MeshFilter>()->sharedMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh, stone.ListOutput[0].GeneratedMesh.get());
    EXPECT_EQ(mesh->name(), "CombinedMesh");
    EXPECT_FALSE(mesh->isReadable());
    EXPECT_EQ(mesh->rawVertices().size(), 90u);

    // Sorted by world z (A before B), written in the parent's space.
    const Snapshot& s = combiner->snapshots[0];
    EXPECT_TRUE(Near(s.vertices[0], Vector3(1, 0, 2)));
    EXPECT_TRUE(Near(s.vertices[30], Vector3(-1, 0, 4)));
    // B's indices are shifted by the 30 vertices of A written before it: its index 0 becomes 30
    // and its last, 59, becomes 89.
    EXPECT_EQ(s.triangles[30], 30);
    EXPECT_EQ(s.triangles[89], 89);

    for (GameObject* source : {a, b, c}) EXPECT_FALSE(source->GetComponent<MeshRenderer>()->enabled());
    // The text after << is evaluated when the check fails, so the first entry is not read from an
    // empty log.
    EXPECT_TRUE(log.entries().empty()) << log.entries()[0].text;
}

TEST_F(MeshCombinerTest, OutputsSplitBeforeTwentyThousandVertices) {
    struct Case {
        int first, second;
        std::vector<int32_t> outputs;
    };
    // 12000 + 9000 = 21000 is over the limit and splits, while 12000 + 7999 = 19999 still fits one
    // output. A mesh that is over the limit alone, such as the one of 25000, is not cut but gets
    // an output to itself, and the 10 vertices after it open the next.
    for (const Case& c : {Case{12000, 9000, {12000, 9000}}, Case{12000, 7999, {19999}}, Case{25000, 10, {25000, 10}}}) {
        SCOPED_TRACE(std::to_string(c.first) + " + " + std::to_string(c.second));
        MeshCombiner* combiner = Combiner();
        block_ = GameObject::Create("Block")->transform();
        auto list = NewList();
        MeshCombiner::AddMeshToCombineList(*list, block_, MakeMesh({.vertices = c.first}), stone_, {0, 0, 0},
                                           Quaternion::identity(), Vector3::one());
        MeshCombiner::AddMeshToCombineList(*list, block_, MakeMesh({.vertices = c.second}), stone_, {0, 0, 1},
                                           Quaternion::identity(), Vector3::one());
        combiner->CombineMeshes(list);
        ASSERT_TRUE(RunUntilDone(*list));
        std::vector<int32_t> counts;
        for (const auto& output : list->listGroups[0].ListOutput) counts.push_back(output.VertexCount);
        EXPECT_EQ(counts, c.outputs);
        for (const auto& output : list->listGroups[0].ListOutput)
            EXPECT_EQ(output.GeneratedMesh->rawVertices().size(), static_cast<size_t>(output.VertexCount));
    }
    EXPECT_TRUE(log.entries().empty()) << log.entries()[0].text;
}

TEST_F(MeshCombinerTest, AnOutputEndsWhereItsDepthReaches210) {
    // Unit-deep meshes every 30 units from 0 to 300: with the one at z = 210 the extent is 211.
    MeshCombiner* combiner = Combiner();
    auto list = NewList();
    for (int k = 0; k <= 10; ++k) {
        // Up to the mesh at z = 180 the output reaches from -0.5 to 180.5, a depth of 181. The
        // next would bring it to 210.5 - (-0.5) = 211, so mesh 7 opens the second output.
        MeshCombiner::AddMeshToCombineList(*list, block_, MakeMesh({.vertices = 6, .depth = 1.0f}), stone_,
                                           {0, 0, 30.0f * static_cast<float>(k)}, Quaternion::identity(),
                                           Vector3::one());
    }
    combiner->CombineMeshes(list);
    ASSERT_TRUE(RunUntilDone(*list));
    const auto& outputs = list->listGroups[0].ListOutput;
    ASSERT_EQ(outputs.size(), 2u);
    EXPECT_EQ(outputs[0].ListMeshIndexesToCombine, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(outputs[1].ListMeshIndexesToCombine, (std::vector<int32_t>{7, 8, 9, 10}));
    // The mesh that opened the second output is counted in the first one's bounds.
    EXPECT_FLOAT_EQ(outputs[0].boundsCalculator.BoundsMaxZ, 210.5f);
    // The second output's bounds start with mesh 8, at 240 - 0.5, because mesh 7 was measured for
    // the first output. They are thus smaller than what the output really holds, which would begin
    // at 209.5.
    EXPECT_FLOAT_EQ(outputs[1].boundsCalculator.BoundsMinZ, 239.5f);
}

TEST_F(MeshCombinerTest, JoinFillsMissingChannelsAndKeepsTheTangentHandedness) {
    auto* combiner = Combiner<RecordingCombiner>();
    auto list = NewList();
    // The first mesh has every channel; the second none but positions, placed with scale 2.
    Mesh* full = MakeMesh({.vertices = 3, .normals = true, .colors = true, .uv = true, .tangents = true});
    Mesh* bare = MakeMesh({.vertices = 3, .normals = false, .colors = false, .uv = false, .tangents = false});
    MeshCombiner::AddMeshToCombineList(*list, block_, full, stone_, {0, 0, 0}, Quaternion::identity(), Vector3::one());
    MeshCombiner::AddMeshToCombineList(*list, block_, bare, stone_, {0, 0, 1}, Quaternion::identity(), {2, 2, 2});
    combiner->CombineMeshes(list);
    ASSERT_TRUE(RunUntilDone(*list));
    ASSERT_EQ(combiner->snapshots.size(), 1u);
    const Snapshot& s = combiner->snapshots[0];
    ASSERT_EQ(s.vertices.size(), 6u);

    EXPECT_TRUE(Near(s.normals[0], {0, 1, 0}));  // (0, 3, 0) normalised
    EXPECT_TRUE(Near(s.normals[3], {0, 2, 0}));  // M x up, not normalised
    ASSERT_EQ(s.tangents.size(), 6u);
    EXPECT_EQ(s.tangents[0], Vector4(1, 0, 0, -1));  // direction normalised, handedness kept
    EXPECT_EQ(s.tangents[3], Vector4(0, 0, 2, 1));   // (M x forward, 1)
    ASSERT_EQ(s.colors.size(), 6u);
    EXPECT_EQ(s.colors[0].r, 10);
    // A missing colour becomes opaque white, while a missing UV becomes (-1, -1) below, a value
    // outside the usual 0 to 1 range.
    EXPECT_EQ(s.colors[3].r, 255);
    EXPECT_EQ(s.colors[3].a, 255);
    ASSERT_EQ(s.uv1.size(), 6u);
    EXPECT_EQ(s.uv1[0], Vector2(0.25f, 0.75f));
    EXPECT_EQ(s.uv1[3], Vector2(-1, -1));
    EXPECT_TRUE(s.uv2.empty());
    // The flags hold bit 1 for UV 1, the mesh's channel 0. Neither mesh brings a second set, so no
    // other bit is set and uv2 stays empty.
    EXPECT_EQ(list->listGroups[0].ListOutput[0].HasUv, 1 << 1);

    // Without any mesh having them, colours, tangents and UV 2 to 5 are not made; UV 1 always is. (A new
    // parent: the first one now holds the first request's output, which a search there would find.)
    block_ = GameObject::Create("Bare")->transform();
    // The same bare mesh alone: no mesh in the group has colours or tangents, so these arrays are
    // left empty rather than filled with defaults. UV 1 is the exception and is written with -1
    // for each of the three vertices.
    auto bareList = NewList();
    MeshCombiner::AddMeshToCombineList(*bareList, block_, bare, wood_, {}, Quaternion::identity(), Vector3::one());
    combiner->CombineMeshes(bareList);
    ASSERT_TRUE(RunUntilDone(*bareList));
    const Snapshot& b = combiner->snapshots.back();
    EXPECT_TRUE(b.colors.empty());
    EXPECT_TRUE(b.tangents.empty());
    EXPECT_EQ(b.uv1, std::vector<Vector2>(3, Vector2(-1, -1)));
}

TEST_F(MeshCombinerTest, AMirroringMatrixReversesTheWinding) {
    auto* combiner = Combiner<RecordingCombiner>();
    auto list = NewList();
    Mesh* mesh = MakeMesh({.vertices = 6});
    MeshCombiner::AddMeshToCombineList(*list, block_, mesh, stone_, {0, 0, 0}, Quaternion::identity(), Vector3::one());
    // A negative scale on one axis turns triangles inside out, so their winding has to be reversed
    // to face the same way. This mesh's vertices start at 6: its first triangle would be 6, 7, 8
    // and is written as 8, 7, 6.
    MeshCombiner::AddMeshToCombineList(*list, block_, mesh, stone_, {0, 0, 1}, Quaternion::identity(), {-1, 1, 1});
    // A mirrored object found in the scene counts the same.
    GameObject* mirrored = MeshObject(block_, "Mirrored", mesh, stone_, {0, 0, 2});
    mirrored->transform()->localScale({1, 1, -1});
    combiner->CombineMeshes(list);
    ASSERT_TRUE(RunUntilDone(*list));
    EXPECT_EQ(combiner->snapshots[0].triangles,
              (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 8, 7, 6, 11, 10, 9, 14, 13, 12, 17, 16, 15}));
    // Vertex 7 is vertex 1 of the second mesh. Its x of 1/6 is mirrored to -1/6, and z is the 1 of
    // the pose.
    EXPECT_TRUE(Near(combiner->snapshots[0].vertices[7], {-1.0f / 6.0f, 0, 1}));
}

// By default a source's renderer is switched off once its mesh is part of an output. One flag
// leaves it on, the other removes the component altogether.
TEST_F(MeshCombinerTest, RendererFlagsDecideWhatHappensToTheSources) {
    struct Case {
        Flags flags;
        bool exists, enabled;
    };
    for (const Case& c : {Case{Flags::None, true, false}, Case{Flags::KeepRenderersEnabledAfterCombine, true, true},
                          Case{Flags::DestroyRenderersAfterCombine, false, false}}) {
        SCOPED_TRACE(static_cast<int>(c.flags));
        MeshCombiner* combiner = Combiner();
        block_ = GameObject::Create("Block")->transform();
        GameObject* source = MeshObject(block_, "Source", MakeMesh({}), stone_);
        // The Ptr turns empty when the component is destroyed, so it can be asked afterwards
        // whether the renderer still exists. A plain pointer could not tell.
        engine::Ptr<MeshRenderer> renderer = source->GetComponent<MeshRenderer>();
        auto list = NewList(c.flags);
        combiner->CombineMeshes(list);
        ASSERT_TRUE(RunUntilDone(*list));
        // One more frame, so that a destruction put off to the end of a frame has taken place
        // before the check.
        Frames(1);
        EXPECT_EQ(static_cast<bool>(renderer), c.exists);
        if (renderer) {
            EXPECT_EQ(renderer->enabled(), c.enabled);
        }
    }
}

TEST_F(MeshCombinerTest, MeshesWithoutTrianglesAreCombinedButKeepTheirRenderers) {
    MeshCombiner* combiner = Combiner();
    Mesh* zero = MakeMesh({.vertices = 6});
    // The first triangle is collapsed onto vertex 0 and the second is a proper one. A single
    // collapsed triangle at the start is enough for the "zero tris" line.
    zero->triangles({0, 0, 0, 3, 4, 5});
    Mesh* none = MakeMesh({.vertices = 4});
    none->triangles({});
    GameObject* good = MeshObject(block_, "Good", MakeMesh({.vertices = 3}), stone_, {0, 0, 0});
    GameObject* zeroObject = MeshObject(block_, "Zero", zero, stone_, {0, 0, 1});
    GameObject* noneObject = MeshObject(block_, "None", none, stone_, {0, 0, 2});
    auto list = NewList();
    combiner->CombineMeshes(list);
    ASSERT_TRUE(RunUntilDone(*list));
    EXPECT_TRUE(log.contains(engine::LogType::Log, "zero tris /Block/Zero"));
    EXPECT_TRUE(log.contains(engine::LogType::Log, "no tris /Block/None"));
    // 3 + 6 + 4 = 13: the vertices of the two odd meshes are joined like the others. Their
    // renderers stay on, so they keep drawing themselves.
    EXPECT_EQ(list->listGroups[0].ListOutput[0].VertexCount, 13);
    EXPECT_FALSE(good->GetComponent<MeshRenderer>()->enabled());
    EXPECT_TRUE(zeroObject->GetComponent<MeshRenderer>()->enabled());
    EXPECT_TRUE(noneObject->GetComponent<MeshRenderer>()->enabled());
}

// The combiner keeps the copies of one request for the next one's gathering: a slot whose mesh gives no
// data (unreadable, or gone) must not bring back what the slot held before.
TEST_F(MeshCombinerTest, ALaterRequestOnTheSameCombinerCarriesNothingOfAnEarlierOne) {
    // The first request fills two slots with 30 and 60 vertices, colours and tangents. The second
    // has two meshes as well, so it uses the same slots, and anything left in them would show up
    // as extra vertices or channels.
    auto* combiner = Combiner<RecordingCombiner>();
    MeshObject(block_, "First", MakeMesh({.vertices = 30, .colors = true, .tangents = true}), stone_, {0, 0, 0});
    MeshObject(block_, "Second", MakeMesh({.vertices = 60, .colors = true}), stone_, {0, 0, 1});
    auto first = NewList();
    combiner->CombineMeshes(first);
    ASSERT_TRUE(RunUntilDone(*first));
    ASSERT_EQ(combiner->snapshots.size(), 1u);
    EXPECT_EQ(combiner->snapshots[0].vertices.size(), 90u);

    Transform* next = GameObject::Create("NextBlock")->transform();
    Mesh* unreadable = MakeMesh({.vertices = 45, .colors = true});
    // After this the mesh still knows its 45 vertices but hands none out, so it must count as
    // empty in the output. That leaves the 3 of the plain mesh, which starts at index 0.
    unreadable->UploadMeshData(true);
    MeshObject(next, "Unreadable", unreadable, stone_, {0, 0, 0});
    MeshObject(next, "Plain", MakeMesh({.vertices = 3, .normals = false}), stone_, {0, 0, 1});
    auto second = std::make_shared<List>(next);
    combiner->CombineMeshes(second);
    ASSERT_TRUE(RunUntilDone(*second));
    ASSERT_EQ(combiner->snapshots.size(), 2u);
    const Snapshot& out = combiner->snapshots[1];
    EXPECT_EQ(second->listGroups[0].ListOutput[0].VertexCount, 3);
    EXPECT_EQ(out.vertices.size(), 3u);
    EXPECT_TRUE(out.colors.empty());
    EXPECT_TRUE(out.tangents.empty());
    ASSERT_EQ(out.normals.size(), 3u);
    // The plain mesh has no normals, so the up vector is put in. Leftover normals of the first
    // request would have passed here, which is why the vertex count and the missing colours and
    // tangents are checked as well.
    for (const Vector3& n : out.normals) EXPECT_TRUE(Near(n, Vector3(0, 1, 0)));
    EXPECT_EQ(out.triangles, (std::vector<int32_t>{0, 1, 2}));
    // The request keeps no copies of its meshes once it is done.
    for (const auto& slot : second->listGroups[0].MeshDatas) {
        // Memory and references are checked apart: a slot can own no memory and still keep a
        // mesh's arrays alive through a shared reference.
        EXPECT_EQ(slot.CapacityBytes(), 0u);
        EXPECT_FALSE(slot.HoldsReferences());
    }
}

// Three incomplete objects sit next to a good one. Each is passed over by itself, and the request
// goes on with the rest, so the good one ends as the sole entry of the one group.
TEST_F(MeshCombinerTest, FoundMeshesWithoutMeshOrMaterialAreSkippedWithTheirPath) {
    MeshCombiner* combiner = Combiner();
    MeshObject(block_, "NoMesh", nullptr, stone_);
    MeshObject(block_, "NoMaterial", MakeMesh({}), nullptr);
    GameObject* noRenderer = GameObject::Create("NoRenderer");
    noRenderer->transform()->SetParent(block_, false);
    noRenderer->AddComponent<MeshFilter>()->sharedMesh(MakeMesh({}));
    GameObject* kept = MeshObject(block_, "Kept", MakeMesh({}), stone_);
    auto list = NewList();
    combiner->CombineMeshes(list);
    ASSERT_TRUE(RunUntilDone(*list));
    EXPECT_TRUE(log.contains(engine::LogType::Log, "Null sharedMesh /Block/NoMesh"));
    EXPECT_TRUE(log.contains(engine::LogType::Log, "MeshRenderer without material found /Block/NoMaterial"));
    ASSERT_EQ(list->listGroups.size(), 1u);
    EXPECT_EQ(list->listGroups[0].ListMeshObjectDatas.size(), 1u);
    EXPECT_FALSE(kept->GetComponent<MeshRenderer>()->enabled());
}

TEST_F(MeshCombinerTest, TheBudgetIsAFifthOfTheFrameBetween3And10Milliseconds) {
    MeshCombiner* combiner = Combiner();
    // 0.005 / 5 = 0.001 is raised to 0.003, 0.02 / 5 = 0.004 stays, and 0.1 / 5 = 0.02 is cut to
    // 0.01. Update works the budget out anew from the current frame time, so it can be called
    // directly.
    for (auto [frame, budget] : {std::pair{0.005f, 0.003f}, std::pair{0.02f, 0.004f}, std::pair{0.1f, 0.01f}}) {
        Brisko::Base::MainBase::unscaledDeltaTime = frame;
        combiner->Update();
        EXPECT_FLOAT_EQ(combiner->jobQueue->MaxTimeCurrentFrame, budget) << frame;
    }
}

// ---- the gathering job, stepped by hand ----

class GatherTest : public MeshCombinerTest {
protected:
    // Gathers the list's meshes into groups and hands back the data job the search queued.
    std::shared_ptr<JobQueueJobs::MeshCombiner_GatherMeshDatas> Gather(MeshCombiner* combiner,
                                                                      const std::shared_ptr<List>& list) {
        // The search runs against the fixture's queue instead of the combiner's. The job it adds
        // is taken out again, so the test alone decides when it is stepped. Null means the search
        // found nothing to combine. These lists do not pass through CombineMeshes, so their Id
        // stays 0, as the log texts below show.
        JobQueueJobs::MeshCombiner_GatherMeshes search(combiner, list);
        EXPECT_EQ(search.Update(&queue_), Status::Done);
        if (queue_.ListJobs.empty()) return nullptr;
        auto job = std::dynamic_pointer_cast<JobQueueJobs::MeshCombiner_GatherMeshDatas>(queue_.ListJobs.back());
        queue_.ListJobs.clear();
        return job;
    }

    // One call as the queue makes it.
    Status Step(JobQueue::JobBase& job) {
        // Both counters start at zero for each call, so what one call has used up is not charged
        // to the next. The limits under test apply to a single call.
        queue_.RecursiveCount = 0;
        queue_.RecursiveIntData = 0;
        return job.Update(&queue_);
    }

    // Steps the data job through its worker; returns the write-back job it queued.
    std::shared_ptr<JobQueueJobs::MeshCombiner_SetDataToMeshes> ThroughWorker(
        JobQueueJobs::MeshCombiner_GatherMeshDatas& job) {
        while (job.State != 255) Step(job);
        while (job.WorkerAlive()) std::this_thread::yield();
        // State 255 means the worker has been started. The step after its end answers Done and
        // puts exactly one job in the queue, the one that writes the results to the meshes.
        EXPECT_EQ(Step(job), Status::Done);
        EXPECT_EQ(queue_.ListJobs.size(), 1u);
        auto setData = std::dynamic_pointer_cast<JobQueueJobs::MeshCombiner_SetDataToMeshes>(queue_.ListJobs.back());
        queue_.ListJobs.clear();
        return setData;
    }

    JobQueue queue_;
};

TEST_F(GatherTest, OneCallCopiesAtMostTenMeshesOrStopsPast4999Vertices) {
    struct Case {
        int meshes, vertices;
        std::vector<int> perCall;
    };
    // 25 small meshes are stopped by the count: 10, 10 and 5. With 3000 vertices each, the first
    // leaves the sum at 3000, the second brings it to 6000, past 4999, and ends the call. The sum
    // is checked after a copy, so a call can go over it by one mesh.
    for (const Case& c : {Case{25, 100, {10, 10, 5}}, Case{3, 3000, {2, 1}}}) {
        SCOPED_TRACE(std::to_string(c.meshes) + " x " + std::to_string(c.vertices));
        MeshCombiner* combiner = Combiner();
        auto list = NewList();
        for (int i = 0; i < c.meshes; ++i) MeshObject(block_, "Piece", MakeMesh({.vertices = c.vertices}), stone_);
        auto job = Gather(combiner, list);
        ASSERT_NE(job, nullptr);
        EXPECT_EQ(Step(*job), Status::CallAgain);  // the group's start
        EXPECT_EQ(job->State, 1);
        std::vector<int> perCall;
        Status last = Status::CallAgain;
        while (job->State == 1) {
            // entryIndex moves on by one per copied mesh, so the difference across a step is the
            // number that this call took.
            const int before = job->entryIndex;
            last = Step(*job);
            perCall.push_back(job->entryIndex - before);
        }
        EXPECT_EQ(perCall, c.perCall);
        EXPECT_EQ(last, Status::YieldFrame);  // the worker started
        EXPECT_EQ(job->State, 255);
        ThroughWorker(*job);
        // Both cases use the same block, so its pieces and outputs are removed before the next
        // search could find them.
        Tools::DestroyChildrenImmediate(block_);
    }
}

TEST_F(GatherTest, ADestroyedParentOrOutputEndsTheRequestWithoutWrites) {
    // The three moments are before the data job's first step, between that step and the first
    // copy, and after the worker, when the output objects already exist but their meshes are still
    // empty.
    enum class When { GroupStart, Entry, OutputObject };
    for (When when : {When::GroupStart, When::Entry, When::OutputObject}) {
        SCOPED_TRACE(static_cast<int>(when));
        MeshCombiner* combiner = Combiner();
        block_ = GameObject::Create("Block")->transform();
        GameObject* source = MeshObject(block_, "Source", MakeMesh({}), stone_);
        MeshObject(block_, "Other", MakeMesh({}), wood_);
        engine::Ptr<MeshRenderer> renderer = source->GetComponent<MeshRenderer>();
        auto list = NewList();
        auto job = Gather(combiner, list);
        ASSERT_NE(job, nullptr);

        if (when == When::GroupStart) {
            engine::Object::DestroyImmediate(block_->gameObject());
            EXPECT_EQ(Step(*job), Status::Done);
        } else if (when == When::Entry) {
            EXPECT_EQ(Step(*job), Status::CallAgain);
            engine::Object::DestroyImmediate(block_->gameObject());
            EXPECT_EQ(Step(*job), Status::Done);
        } else {
            auto setData = ThroughWorker(*job);
            ASSERT_NE(setData, nullptr);
            while (setData->State == 0) EXPECT_EQ(Step(*setData), Status::CallAgain);
            ASSERT_EQ(CountNamed(block_, "MeshCombineGroup"), 2);
            // The object of the first group alone is destroyed, yet the second group's mesh stays
            // empty too: the whole request is given up, not just the group concerned. The source
            // renderer remains on, so the block does not turn invisible.
            engine::Object::DestroyImmediate(list->listGroups[0].ListOutput[0].ParentTransform->gameObject());
            EXPECT_EQ(Step(*setData), Status::Done);
            EXPECT_EQ(list->listGroups[0].ListOutput[0].GeneratedMesh->rawVertices().size(), 0u);
            EXPECT_EQ(list->listGroups[1].ListOutput[0].GeneratedMesh->rawVertices().size(), 0u);
            EXPECT_TRUE(renderer->enabled());
        }
        // However early it ends, the request must be marked as done and leave no follow-up job, or
        // whoever waits for it would wait for good.
        EXPECT_TRUE(list->Done());
        EXPECT_TRUE(queue_.ListJobs.empty());
    }
}

TEST_F(GatherTest, AMeshGoneBeforeItsDataIsCopiedContributesNothing) {
    MeshCombiner* combiner = Combiner();
    // The meshes are made in the order Lost, Kept, Gone, Alone, so meshes_[0] belongs to Lost and
    // meshes_[3] to Alone. The destructions below rely on these indexes.
    MeshObject(block_, "Lost", MakeMesh({.vertices = 30}), stone_, {0, 0, -1});
    GameObject* kept = MeshObject(block_, "Kept", MakeMesh({.vertices = 9}), stone_, {0, 0, 1});
    GameObject* gone = MeshObject(block_, "Gone", MakeMesh({.vertices = 12}), stone_, {0, 0, 2});
    GameObject* alone = MeshObject(block_, "Alone", MakeMesh({.vertices = 3}), wood_, {0, 0, 3});
    auto list = NewList();
    auto job = Gather(combiner, list);
    ASSERT_NE(job, nullptr);
    // The first mesh is destroyed, the third object (which then sorts by the position it never got) and
    // the only mesh of the second material.
    engine::Object::DestroyImmediate(meshes_[0].get());
    engine::Object::DestroyImmediate(gone);
    engine::Object::DestroyImmediate(meshes_[3].get());
    auto setData = ThroughWorker(*job);
    EXPECT_TRUE(log.contains(engine::LogType::Log, "Null shared mesh on /Block/Lost"));
    // The destroyed object sorts with z 0 between Lost at -1 and Kept at 1, which makes it entry 1
    // although it was made third.
    EXPECT_TRUE(log.contains(engine::LogType::Log, "source object destroyed before combine id 0 group 0 entry 1"));
    EXPECT_EQ(list->listGroups[0].ListOutput[0].VertexCount, 9);
    // The write-back needs several calls, and the loop runs it to its end. Stone has the 9
    // vertices of Kept, while wood has an output with none.
    while (Step(*setData) == Status::CallAgain) {
    }
    EXPECT_TRUE(list->Done());
    EXPECT_FALSE(kept->GetComponent<MeshRenderer>()->enabled());
    // An output without vertices is made and reported, and leaves its renderers alone.
    EXPECT_TRUE(log.contains(engine::LogType::Log,
                             "no verts for combine id 0 group 1 outputIndex 0 outputVertsTotal 0 array null False/Block"));
    EXPECT_TRUE(alone->GetComponent<MeshRenderer>()->enabled());
    EXPECT_EQ(CountNamed(block_, "MeshCombineGroup"), 2);
}

// ---- the worker failing, the combiner going away ----

TEST_F(MeshCombinerTest, AFailingWorkerLeavesTheGroupsItDidNotFinishAndStillEndsDone) {
    // The worker finishes stone before it fails in wood. What was finished is still written and
    // its sources are switched off. Wood gets no output, so its renderers must stay on or its
    // meshes would vanish from the picture.
    auto* combiner = Combiner<ThrowingCombiner>();
    GameObject* s1 = MeshObject(block_, "S1", MakeMesh({}), stone_, {0, 0, 0});
    GameObject* s2 = MeshObject(block_, "S2", MakeMesh({}), stone_, {0, 0, 1});
    GameObject* w1 = MeshObject(block_, "W1", MakeMesh({}), wood_, {0, 0, 2});
    GameObject* w2 = MeshObject(block_, "W2", MakeMesh({}), wood_, {0, 0, 3});
    auto list = NewList();
    combiner->CombineMeshes(list);
    ASSERT_TRUE(RunUntilDone(*list));
    EXPECT_TRUE(log.contains(engine::LogType::Error, "Thread ThreadFunc_Combine exception split failed pos "));
    EXPECT_TRUE(log.contains(engine::LogType::Log, "no outputs for combine id 1 group 1 /Block"));
    ASSERT_EQ(list->listGroups.size(), 2u);
    EXPECT_EQ(list->listGroups[0].ListOutput.size(), 1u);
    EXPECT_TRUE(list->listGroups[1].ListOutput.empty());
    EXPECT_EQ(CountNamed(block_, "MeshCombineGroup"), 1);
    EXPECT_FALSE(s1->GetComponent<MeshRenderer>()->enabled());
    EXPECT_FALSE(s2->GetComponent<MeshRenderer>()->enabled());
    EXPECT_TRUE(w1->GetComponent<MeshRenderer>()->enabled());
    EXPECT_TRUE(w2->GetComponent<MeshRenderer>()->enabled());
}

TEST_F(MeshCombinerTest, WhatGoesAwayWhileTheWorkerRunsEndsTheRequestWithoutWrites) {
    for (bool combinerGoes : {true, false}) {
        SCOPED_TRACE(combinerGoes ? "combiner destroyed" : "parent destroyed");
        auto* combiner = Combiner<HoldingCombiner>();
        block_ = GameObject::Create("Block")->transform();
        GameObject* source = MeshObject(block_, "Source", MakeMesh({}), stone_);
        engine::Ptr<MeshRenderer> renderer = source->GetComponent<MeshRenderer>();
        // A Ptr rather than the raw member, because in one of the two cases the block is destroyed
        // and the checks at the end have to find that out.
        engine::Ptr<Transform> block = block_;
        auto list = NewList();
        combiner->CombineMeshes(list);
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!combiner->entered.load() && std::chrono::steady_clock::now() < giveUp) Frames(1);
        ASSERT_TRUE(combiner->entered.load());
        EXPECT_FALSE(list->Done());

        if (combinerGoes) {
            // DestroyImmediate runs OnDestroy, which releases the worker and returns after the
            // worker has ended. The flags can therefore be read at once, with no frame in between.
            engine::Object::DestroyImmediate(combiner->gameObject());
            // The worker was waited for before the request ended.
            EXPECT_TRUE(combiner->finished.load());
            EXPECT_TRUE(list->Done());
        } else {
            // The parent goes first and the worker is released afterwards. In the other order the
            // request could finish and write its output before the parent is gone.
            engine::Object::DestroyImmediate(block_->gameObject());
            combiner->released.store(true);
            ASSERT_TRUE(RunUntilDone(*list));
            engine::Object::DestroyImmediate(combiner->gameObject());
        }
        EXPECT_FALSE(list->meshCombiner);
        if (block) {
            EXPECT_EQ(CountNamed(block.get(), "MeshCombineGroup"), 0);
            EXPECT_TRUE(renderer->enabled());
        }
        // The worker may have entered an output in the list already, but its mesh is made later on
        // the main thread. An entry without a mesh is therefore as good as none.
        EXPECT_TRUE(list->listGroups[0].ListOutput.empty() || !list->listGroups[0].ListOutput[0].GeneratedMesh);
    }
}

// The worker reads the meshes' arrays as they were gathered, without copies: a mesh changed meanwhile
// (each channel and the index list) or destroyed and freed must not change the outputs or crash.
TEST_F(MeshCombinerTest, SourcesChangedOrFreedWhileTheWorkerRunsGiveTheGatheredData) {
    // Both meshes share a material so that they form one group of two: the worker then stops in
    // the split rule, after the gathering and before any data is joined.
    auto* combiner = Combiner<HoldBeforeJoinCombiner>();
    Mesh* changed = MakeMesh({.vertices = 6, .colors = true, .tangents = true});
    Mesh* freed = MakeMesh({.vertices = 9, .colors = true});
    MeshObject(block_, "Changed", changed, stone_, {0, 0, 0});
    MeshObject(block_, "Freed", freed, stone_, {0, 0, 1});
    // These are copies, made before the meshes change. They hold what the output is compared with.
    const std::vector<Vector3> changedVertices = changed->vertices(), freedVertices = freed->vertices();
    const std::vector<int32_t> changedTris = changed->triangles();
    auto list = NewList();
    combiner->CombineMeshes(list);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!combiner->entered.load() && std::chrono::steady_clock::now() < giveUp) {
        Frames(1);
        std::this_thread::yield();
    }
    ASSERT_TRUE(combiner->entered.load());

    changed->SetVertices(std::vector<Vector3>(6, Vector3(50, 50, 50)));
    changed->SetNormals(std::vector<Vector3>(6, Vector3(1, 0, 0)));
    changed->SetTangents(std::vector<Vector4>(6, Vector4(0, 1, 0, 1)));
    changed->SetColors(std::vector<Color32>(6, Color32(1, 1, 1, 1)));
    changed->SetUVs(0, std::vector<Vector2>(6, Vector2(9, 9)));
    changed->SetTriangles({5, 4, 3}, 0);
    engine::Object::DestroyImmediate(freed);
    for (auto& mesh : meshes_) {
        // DestroyImmediate ends the engine object, and the reset gives its memory back as well. A
        // worker that still went through the mesh pointer would then read freed memory. The slot
        // in the vector stays behind as null.
        if (mesh.get() == freed) mesh.reset();
    }
    combiner->released.store(true);
    ASSERT_TRUE(RunUntilDone(*list));

    ASSERT_EQ(list->listGroups[0].ListOutput.size(), 1u);
    Mesh* out = list->listGroups[0].ListOutput[0].GeneratedMesh.get();
    ASSERT_NE(out, nullptr);
    std::vector<Vector3> gathered = changedVertices;
    gathered.insert(gathered.end(), freedVertices.begin(), freedVertices.end());
    ASSERT_EQ(out->rawVertices().size(), gathered.size());
    for (size_t i = 0; i < gathered.size(); ++i) {
        // The first six vertices come from the mesh at the origin, the other nine from the one
        // placed at z = 1.
        const Vector3 at = i < 6 ? gathered[i] : gathered[i] + Vector3(0, 0, 1);
        EXPECT_TRUE(Near(out->rawVertices()[i], at)) << i;
        EXPECT_TRUE(Near(out->rawNormals()[i], Vector3(0, 1, 0))) << i;
        EXPECT_EQ(out->rawColors()[i], Color32(10, 20, 30, 40)) << i;
        EXPECT_EQ(out->rawUVs(0)[i], Vector2(0.25f, 0.75f)) << i;
    }
    std::vector<int32_t> tris(out->rawIndices(0).begin(), out->rawIndices(0).begin() + 6);
    EXPECT_EQ(tris, changedTris);
    // Makes sure that the changes really reached the source. Otherwise the output would match for
    // the simple reason that nothing had been changed.
    EXPECT_EQ(changed->vertices()[0], Vector3(50, 50, 50));
}

// No frame runs between the submissions and the destruction, so neither request has started. Both
// must be marked as done all the same, the one at the head of the queue and the one behind it.
TEST_F(MeshCombinerTest, RequestsQueuedBehindAGoingCombinerEndDone) {
    MeshCombiner* combiner = Combiner();
    MeshObject(block_, "Source", MakeMesh({}), stone_);
    auto first = NewList();
    auto second = NewList();
    combiner->CombineMeshes(first);
    combiner->CombineMeshes(second);
    engine::Object::DestroyImmediate(combiner->gameObject());
    EXPECT_TRUE(first->Done());
    EXPECT_TRUE(second->Done());
    EXPECT_EQ(CountNamed(block_, "MeshCombineGroup"), 0);
}

TEST_F(MeshCombinerTest, AResubmittedParentFindsItsOwnOutputsAndLeavesThemOn) {
    MeshCombiner* combiner = Combiner();
    MeshObject(block_, "Source", MakeMesh({}), stone_);
    auto first = NewList();
    combiner->CombineMeshes(first);
    ASSERT_TRUE(RunUntilDone(*first));
    auto second = NewList();
    combiner->CombineMeshes(second);
    ASSERT_TRUE(RunUntilDone(*second));
    // The source (whose renderer is off, which the base search checks only with IncludeInactiveMeshes)
    // and the first output; the output's uploaded mesh reads as empty.
    ASSERT_EQ(second->listGroups.size(), 1u);
    // The output of the first request is a child of the block with a mesh and the same material,
    // so the search takes it for one more source. It must not be switched off, since its data
    // cannot be read and the new output does not contain it. It counts as a mesh without
    // triangles, and those keep their renderers.
    ASSERT_EQ(second->listGroups[0].ListMeshObjectDatas.size(), 2u);
    EXPECT_TRUE(log.contains(engine::LogType::Log, "no tris /Block/MeshCombineGroup"));
    EXPECT_TRUE(first->listGroups[0].ListOutput[0].ParentTransform->gameObject()->GetComponent<MeshRenderer>()->enabled());
}

TEST_F(MeshCombinerTest, ACombinerDestroyedInItsOwnStepEndsItsRequests) {
    auto* combiner = Combiner<SelfDestroyingCombiner>();
    GameObject* source = MeshObject(block_, "Source", MakeMesh({}), stone_);
    auto first = NewList();
    auto second = NewList();
    combiner->CombineMeshes(first);
    combiner->CombineMeshes(second);
    // The combiner destroys itself in the search step of the first request. That request has to
    // end although its own step is still running, and the second one, which never started, has to
    // end with it.
    Frames(2);
    EXPECT_TRUE(first->Done());
    EXPECT_TRUE(second->Done());
    EXPECT_TRUE(first->listGroups.empty() || first->listGroups[0].ListOutput.empty());
    EXPECT_EQ(CountNamed(block_, "MeshCombineGroup"), 0);
    EXPECT_TRUE(source->GetComponent<MeshRenderer>()->enabled());
}

// ---- by pose ----

TEST_F(MeshCombinerTest, MeshesByPoseLandInTheParentsSpaceWithoutTheParentsScale) {
    auto* combiner = Combiner<RecordingCombiner>();
    block_->position({0, 0, 100});
    block_->rotation(Quaternion::Euler(0, 90, 0));
    block_->localScale({2, 2, 2});
    auto list = NewList();
    Mesh* mesh = MakeMesh({.vertices = 3});
    // A null mesh or material is refused with false and leaves no trace in the list: the first
    // entry of the first group further down is already that of the valid call.
    EXPECT_FALSE(MeshCombiner::AddMeshToCombineList(*list, block_, nullptr, stone_, {}, Quaternion::identity(),
                                                    Vector3::one()));
    EXPECT_FALSE(MeshCombiner::AddMeshToCombineList(*list, block_, mesh, nullptr, {}, Quaternion::identity(),
                                                    Vector3::one()));
    const Vector3 position(1, 0, 5);
    const Quaternion rotation = Quaternion::Euler(0, 0, 90);
    const Vector3 scale(3, 3, 3);
    ASSERT_TRUE(MeshCombiner::AddMeshToCombineList(*list, block_, mesh, stone_, position, rotation, scale));
    const auto& entry = list->listGroups[0].ListMeshObjectDatas[0];
    EXPECT_TRUE(Near(entry.Position, position));
    // A piece given by pose has no object behind it, so there is no renderer to switch off when
    // the request is written back.
    EXPECT_FALSE(entry.Transform);
    EXPECT_FALSE(entry.MeshRenderer);

    combiner->CombineMeshes(list);
    ASSERT_TRUE(RunUntilDone(*list));
    const Snapshot& s = combiner->snapshots[0];
    const Transform* out = list->listGroups[0].ListOutput[0].ParentTransform.get();
    const std::vector<Vector3>& source = mesh->vertices();
    for (size_t i = 0; i < source.size(); ++i) {
        // Where the piece is meant to be in the world: the parent's pose without its scale.
        const Vector3 expected = Vector3(0, 0, 100) + block_->rotation() * (position + rotation * Vector3::Scale(scale, source[i]));
        EXPECT_TRUE(Near(out->TransformPoint(s.vertices[i]), expected)) << i;
    }
}

TEST_F(MeshCombinerTest, AddMeshesTakesTheActiveMeshesUnderASourceAsTheyStand) {
    auto list = NewList();
    GameObject* holder = GameObject::Create("Holder");
    // The source is not a child of the block. Its meshes enter the list with their world
    // positions, 1 on x from the child and 7 on z from the holder, while the group still belongs
    // to the list's own parent.
    holder->transform()->position({0, 0, 7});
    MeshObject(holder->transform(), "Active", MakeMesh({}), stone_, {1, 0, 0});
    MeshObject(holder->transform(), "Inactive", MakeMesh({}), stone_)->SetActive(false);
    MeshObject(holder->transform(), "NoMaterial", MakeMesh({}), nullptr);
    MeshCombiner::AddMeshesToCombineList(*list, holder->transform());
    ASSERT_EQ(list->listGroups.size(), 1u);
    ASSERT_EQ(list->listGroups[0].ListMeshObjectDatas.size(), 1u);
    const auto& entry = list->listGroups[0].ListMeshObjectDatas[0];
    EXPECT_TRUE(Near(entry.Position, {1, 0, 7}));
    EXPECT_TRUE(Near(entry.LocalToWorldMatrix.MultiplyPoint3x4({}), {1, 0, 7}));
    EXPECT_EQ(list->listGroups[0].ParentTransform.get(), block_);
}

TEST_F(MeshCombinerTest, DestroyCombinedMeshesReleasesTheGeneratedMeshes) {
    MeshCombiner* combiner = Combiner();
    MeshObject(block_, "A", MakeMesh({}), stone_);
    MeshObject(block_, "B", MakeMesh({}), wood_);
    auto list = NewList();
    combiner->CombineMeshes(list);
    ASSERT_TRUE(RunUntilDone(*list));
    std::vector<engine::Ptr<Mesh>> generated;
    // Copies of the references are kept because the call clears the ones in the list. They show
    // that the meshes are really destroyed, and the id of 0 shows that the list no longer names
    // them.
    for (const auto& group : list->listGroups) generated.push_back(group.ListOutput[0].GeneratedMesh);
    MeshCombiner::DestroyCombinedMeshes(*list);
    Frames(1);
    for (const auto& mesh : generated) EXPECT_FALSE(mesh);
    for (const auto& group : list->listGroups) EXPECT_EQ(group.ListOutput[0].GeneratedMesh.instanceId(), 0);
}

// Both runs have ten pieces with the same channels and differ in vertices per piece alone, 90
// against 900. Allocations are counted, not bytes, so one larger buffer is no difference but one
// more allocation for each additional vertex would be.
TEST_F(MeshCombinerTest, AllocationsOnTheMainThreadDoNotGrowWithTheVertexCount) {
    auto requestAllocations = [&](int vertices) {
        MeshCombiner* combiner = Combiner();
        block_ = GameObject::Create("Block")->transform();
        auto list = NewList();
        for (int i = 0; i < 10; ++i) {
            MeshObject(block_, "Piece", MakeMesh({.vertices = vertices, .colors = true, .tangents = true}), stone_,
                       {0, 0, static_cast<float>(i)});
        }
        // Work that follows from creating the objects is done in these frames, so that the counter
        // below sees the request and not the set-up.
        Frames(2);
        tibbo::test::AllocationCounter counter;
        combiner->CombineMeshes(list);
        EXPECT_TRUE(RunUntilDone(*list));
        return counter.count();
    };
    const uint64_t small = requestAllocations(90);
    const uint64_t large = requestAllocations(900);
    EXPECT_EQ(small, large);
}

// ---- the game's combiner ----

class PeloTest : public MeshCombinerTest {
protected:
    // The active state matters to the combiner: meshes under an active lane object stay out of the
    // block's groups. Tests that want the parts considered therefore make the lane object
    // inactive.
    LaneObject* Lane(Transform* parent, const char* name, bool active) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent, false);
        go->SetActive(active);
        return go->AddComponent<LaneObject>();
    }
};

TEST_F(PeloTest, LaneObjectsNoAtlasAndDisabledRenderersStayOut) {
    auto* combiner = Combiner<MeshCombinerPelo>();
    std::vector<GameObject*> in, out;
    in.push_back(MeshObject(block_, "Static", MakeMesh({}), stone_));
    // On an inactive object, which the game's combiner takes as long as its renderer is on.
    GameObject* hidden = MeshObject(block_, "Hidden", MakeMesh({}), stone_);
    hidden->SetActive(false);
    in.push_back(hidden);
    // Under a lane object that does not move: combined as any other mesh.
    LaneObject* still = Lane(block_, "Still", false);
    in.push_back(MeshObject(still->transform(), "StillPart", MakeMesh({}), stone_));

    LaneObject* own = Lane(block_, "Own", true);
    own->gameObject()->AddComponent<MeshFilter>()->sharedMesh(MakeMesh({}));
    own->gameObject()->AddComponent<MeshRenderer>()->sharedMaterial(stone_);
    out.push_back(own->gameObject());
    LaneObject* active = Lane(block_, "Active", true);
    out.push_back(MeshObject(active->transform(), "Under", MakeMesh({}), stone_));
    GameObject* tagged = MeshObject(block_, "Tagged", MakeMesh({}), stone_);
    tagged->tag("NoAtlas");
    out.push_back(tagged);
    GameObject* off = MeshObject(block_, "Off", MakeMesh({}), stone_);
    off->GetComponent<MeshRenderer>()->enabled(false);
    // Under a moving lane object (on an inactive parent) but not its group's graphics.
    LaneObject* mover = Lane(block_, "Mover", false);
    mover->MovementDirection = Enums::MovementDirection::Left;
    // A direction and a speed together make this lane object a moving one. The inactive "Still"
    // above differs from it in these two values, and its part is combined.
    mover->MovementSpeed = 2.0f;
    out.push_back(MeshObject(mover->transform(), "MoverPart", MakeMesh({}), stone_));

    auto list = NewList(Flags::IncludeInactiveMeshes);
    combiner->CombineMeshes(list);
    ASSERT_TRUE(RunUntilDone(*list));
    ASSERT_EQ(list->listGroups.size(), 1u);
    // Three meshes are expected: Static, Hidden and StillPart. The count also covers Off, whose
    // renderer was disabled from the start and so could not show whether it was taken.
    EXPECT_EQ(list->listGroups[0].ListMeshObjectDatas.size(), in.size());
    for (GameObject* go : in) EXPECT_FALSE(go->GetComponent<MeshRenderer>()->enabled()) << go->name();
    for (GameObject* go : out) {
        if (go != off) {
            EXPECT_TRUE(go->GetComponent<MeshRenderer>()->enabled()) << go->name();
        }
    }
}

TEST_F(PeloTest, AMovingGroupCombinesUnderItsGraphicsWhereItStands) {
    auto* combiner = Combiner<RecordingPelo>();
    block_->position({0, 0, 40});
    LaneObject* parent = Lane(block_, "Mover", false);
    parent->transform()->localPosition({2, 1, 10});
    parent->MovementDirection = Enums::MovementDirection::Towards;
    parent->MovementSpeed = 5.0f;
    parent->GroupParent = true;
    // The graphics stand half a unit above their lane object, so an output placed under the lane
    // object instead of its graphics would miss the expected positions.
    GameObject* graphics = MeshObject(parent->transform(), "Graphics", MakeMesh({.vertices = 3}), stone_, {0, 0.5f, 0});
    parent->LaneObjectGraphics = graphics->transform();
    std::vector<GameObject*> childGraphics;
    for (int i = 0; i < 2; ++i) {
        LaneObject* child = Lane(parent->transform(), "Child", true);
        // Parent and child are linked in both directions, here and through MyChildObjects. The
        // children stand 3 and 6 units behind the parent, so each part has its own depth.
        child->MyParentObject = parent;
        child->transform()->localPosition({0, 0, 3.0f * static_cast<float>(i + 1)});
        childGraphics.push_back(MeshObject(child->transform(), "ChildGraphics", MakeMesh({.vertices = 3}), stone_));
        child->LaneObjectGraphics = childGraphics.back()->transform();
        parent->MyChildObjects.push_back(child);
    }
    GameObject* still = MeshObject(block_, "Still", MakeMesh({.vertices = 6}), stone_);

    auto list = NewList(Flags::IncludeInactiveMeshes);
    combiner->CombineMeshes(list);
    ASSERT_TRUE(RunUntilDone(*list));
    ASSERT_EQ(list->listGroups.size(), 2u);
    const auto& moving = list->listGroups[0];
    // The group starts with the parent's own graphics, followed by the two children, which makes
    // three entries. The static mesh has the same material but must not move along, so it gets a
    // second group.
    EXPECT_EQ(moving.FirstOneIsParent, 1);
    EXPECT_EQ(moving.ListMeshObjectDatas.size(), 3u);
    EXPECT_EQ(moving.ParentTransform.get(), graphics->transform());
    EXPECT_EQ(list->listGroups[1].ListMeshObjectDatas.size(), 1u);  // the static mesh stays out of it
    ASSERT_EQ(moving.ListOutput.size(), 1u);
    const Transform* out = moving.ListOutput[0].ParentTransform.get();
    EXPECT_EQ(out->parent(), graphics->transform());
    // Drawn under the moving graphics, every vertex is where its source mesh drew it.
    const Snapshot& s = combiner->snapshots[0];
    // The three parts were made from equal specs, so the local vertices of the first mesh serve
    // for all of them. Vertex v of part m stands at m * 3 + v in the output.
    const std::vector<Vector3>& local = meshes_[0]->vertices();
    std::vector<const Transform*> sources = {graphics->transform(), childGraphics[0]->transform(),
                                             childGraphics[1]->transform()};
    for (size_t m = 0; m < sources.size(); ++m)
        for (size_t v = 0; v < 3; ++v)
            EXPECT_TRUE(Near(out->TransformPoint(s.vertices[m * 3 + v]), sources[m]->TransformPoint(local[v])))
                << m << " " << v;
    EXPECT_FALSE(still->GetComponent<MeshRenderer>()->enabled());
    EXPECT_FALSE(childGraphics[1]->GetComponent<MeshRenderer>()->enabled());
}

TEST_F(PeloTest, AChildThatDoesNotFitDropsTheMovingGroup) {
    auto* combiner = Combiner<MeshCombinerPelo>();
    LaneObject* parent = Lane(block_, "Mover", false);
    parent->MovementDirection = Enums::MovementDirection::Right;
    parent->MovementSpeed = 1.0f;
    parent->GroupParent = true;
    parent->ObjectType = Enums::LaneObjectType::Collectable_Letter;
    parent->GroupType = Enums::LaneObjectGroupType::GroupWithParent;
    GameObject* graphics = MeshObject(parent->transform(), "Graphics", MakeMesh({}), stone_);
    parent->LaneObjectGraphics = graphics->transform();
    // Two obstacles in one group: child 0 is null and is logged with its index, and child 1 uses
    // wood while the parent's graphics use stone. The group is dropped as a whole, with no group
    // left in the list, and the parent's graphics go on drawing themselves.
    parent->MyChildObjects.push_back(nullptr);
    LaneObject* child = Lane(parent->transform(), "Child", true);
    child->MyParentObject = parent;
    child->LaneObjectGraphics = MeshObject(child->transform(), "ChildGraphics", MakeMesh({}), wood_)->transform();
    parent->MyChildObjects.push_back(child);

    auto list = NewList(Flags::IncludeInactiveMeshes);
    combiner->CombineMeshes(list);
    ASSERT_TRUE(RunUntilDone(*list));
    EXPECT_TRUE(log.contains(engine::LogType::Log,
                             "Null child at index 0 of /Block/Mover type Collectable_Letter groupType GroupWithParent"));
    EXPECT_TRUE(list->listGroups.empty());
    EXPECT_TRUE(graphics->GetComponent<MeshRenderer>()->enabled());
}

TEST_F(PeloTest, CombinedBoundsGrowTwelveTimesOnXAndY) {
    auto* combiner = Combiner<RecordingPelo>();
    // 14 vertices fill two rows of the grid, so the mesh has an extent on y. With up to seven it
    // would be flat there, and twelve times zero would prove nothing.
    MeshObject(block_, "A", MakeMesh({.vertices = 14, .depth = 2.0f}), stone_, {0, 0, 0});
    MeshObject(block_, "B", MakeMesh({.vertices = 14, .depth = 2.0f}), stone_, {0, 0, 5});
    auto list = NewList();
    combiner->CombineMeshes(list);
    ASSERT_TRUE(RunUntilDone(*list));
    const engine::Bounds before = combiner->snapshots[0].boundsBefore;
    const engine::Bounds after = list->listGroups[0].ListOutput[0].GeneratedMesh->bounds();
    EXPECT_TRUE(Near(after.center, before.center));
    EXPECT_TRUE(Near(after.size(), {before.size().x * 12, before.size().y * 12, before.size().z}));
    // The pieces reach from z = -1 to z = 5 + 1, about 7 in all. The check rules out that the
    // bounds were still empty when they were read, in which case the comparison above would hold
    // trivially.
    EXPECT_GT(before.size().z, 6.0f);
}

TEST_F(PeloTest, AddByBlockPromiseUsesTheBlocksListAndRoot) {
    GameObject* blockObject = GameObject::Create("PromisedBlock");
    blockObject->transform()->position({0, 0, 300});
    Block* block = blockObject->AddComponent<Block>();
    block->MyTransform = blockObject->transform();
    BlockPromise promise(nullptr);
    promise.Block = block;
    GameObject* piece = MeshObject(block_, "Piece", MakeMesh({}), stone_);
    auto* filter = piece->GetComponent<MeshFilter>();
    auto* renderer = piece->GetComponent<MeshRenderer>();
    GameObject* bare = MeshObject(block_, "Bare", nullptr, nullptr);
    const Quaternion q = Quaternion::identity();

    // No list on the block yet, no block, and pieces missing a part.
    EXPECT_FALSE(MeshCombinerPelo::AddMeshToCombineList({}, q, Vector3::one(), &promise, filter, renderer));
    block->meshCombineGroupList = std::make_shared<List>(blockObject->transform());
    BlockPromise empty(nullptr);
    EXPECT_FALSE(MeshCombinerPelo::AddMeshToCombineList({}, q, Vector3::one(), &empty, filter, renderer));
    EXPECT_FALSE(MeshCombinerPelo::AddMeshToCombineList({}, q, Vector3::one(), &promise, nullptr, renderer));
    EXPECT_FALSE(MeshCombinerPelo::AddMeshToCombineList({}, q, Vector3::one(), &promise, filter, nullptr));
    EXPECT_FALSE(MeshCombinerPelo::AddMeshToCombineList({}, q, Vector3::one(), &promise,
                                                        bare->GetComponent<MeshFilter>(), renderer));
    EXPECT_FALSE(MeshCombinerPelo::AddMeshToCombineList({}, q, Vector3::one(), &promise, filter,
                                                        bare->GetComponent<MeshRenderer>()));
    EXPECT_TRUE(block->meshCombineGroupList->listGroups.empty());

    ASSERT_TRUE(MeshCombinerPelo::AddMeshToCombineList({1, 2, 3}, q, Vector3::one(), &promise, filter, renderer));
    const auto& group = block->meshCombineGroupList->listGroups[0];
    EXPECT_EQ(group.ParentTransform.get(), blockObject->transform());
    // The position is taken in the space of the block's root, which stands at z = 300, so (1, 2,
    // 3) ends at (1, 2, 303). Where the piece itself stands plays no part.
    EXPECT_TRUE(Near(group.ListMeshObjectDatas[0].LocalToWorldMatrix.MultiplyPoint3x4({}), {1, 2, 303}));
}

}  // namespace
