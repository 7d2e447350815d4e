#pragma once
// The mesh combiner joins the static meshes under one parent object (a level block) into a few large
// meshes, one set per shared material, so that a block draws in a handful of calls.
//
// One request is a CombineGroupList. Its owner fills it (directly, by pose, with AddMeshToCombineList)
// and submits it once with CombineMeshes; the combiner then works through three jobs on its own queue,
// which it runs every frame within clamp(0.2 x unscaled frame time, 3 ms, 10 ms):
//   1. MeshCombiner_GatherMeshes: finds the mesh components under the parent (HandleMeshFilter sorts
//      them into groups by material);
//   2. MeshCombiner_GatherMeshDatas: takes every mesh's data into the group's MeshData slots (shared
//      read-only references to its arrays, no copy), at most 10 meshes or about 5,000 vertices a call, then starts one worker thread for the request and waits,
//      once a frame, until the thread has ended (so one worker runs per combiner at a time);
//   3. MeshCombiner_SetDataToMeshes: creates one "MeshCombineGroup" object per output, then hands each
//      output's arrays to a new mesh ("CombinedMesh") and switches the source renderers off, one output
//      a step.
// The worker (ThreadFunc_Combine) splits each group into outputs of fewer than 20,000 vertices and a
// z extent below 210 and joins the slots of each output into arrays allocated once at their exact size,
// with the output's bounds and largest index, which the write-back hands to the mesh.
//
// The request ends with Done set on every path: success, nothing to combine, a parent or output object
// destroyed on the way (no further writes), a worker that failed (the groups it did not finish get no
// outputs, are logged and keep their renderers), and the combiner itself going away (it waits for a
// running worker first).
//
// Threads: the data is handed over by ownership, without locks. The main thread writes every MeshData
// slot before it starts the worker, asks only whether the worker is alive while it runs (an atomic the
// worker clears with release order), joins it once it has ended and only then reads the outputs. The
// worker touches no engine object: it reads the slots (the meshes' arrays through references that keep
// them unchanged) and the groups' matrices and writes the outputs;
// the hooks whose names end in _Threaded run on it and must not touch engine objects either. Its errors
// go through the error log's threaded entry. A list is not changed by its owner between CombineMeshes and
// Done. Everything else is main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Math3D.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"
#include "engine/serialize/Fields.h"

class JobQueue;

namespace engine {
class Material;
class Mesh;
class MeshFilter;
class MeshRenderer;
}  // namespace engine

class MeshCombiner : public engine::Behaviour {
public:
    // Bits of a request's flags.
    enum class CombineFlags : int32_t {
        None = 0,
        Dummy = 1,
        // The request has finished, successfully or not.
        Done = 2,
        // The search also finds inactive objects; the base HandleMeshFilter then skips disabled renderers
        // and objects that are not active in the hierarchy.
        IncludeInactiveMeshes = 4,
        // Warn about colour arrays whose length differs from the vertex count.
        IncludeColor = 8,
        // Source renderers stay enabled after the combine.
        KeepRenderersEnabledAfterCombine = 16,
        // Source renderers are destroyed instead of disabled.
        DestroyRenderersAfterCombine = 32,
    };

    // One mesh to combine.
    struct MeshObjectDatas {
        // The sort key: the object's world position at gathering, or the local position given by pose.
        engine::Vector3 Position;
        engine::Ptr<engine::Mesh> Mesh;
        // None for meshes added by pose, and for a mesh without triangles (its renderer stays on).
        engine::Ptr<engine::MeshRenderer> MeshRenderer;
        // None for meshes added by pose.
        engine::Ptr<engine::Transform> Transform;
        // Used only when there is no transform.
        engine::Matrix4x4 LocalToWorldMatrix = engine::Matrix4x4::identity();
    };

    // One mesh's data as it was at gathering, taken on the main thread and read by the worker. The channels
    // are read-only references shared with the mesh (engine::SharedArray): they keep these values even if
    // the mesh is changed or destroyed meanwhile, and are plain arrays, not engine objects. Once the worker
    // has ended the main thread drops them, and takes the copied triangle list back into the combiner's
    // spares for the next request.
    struct MeshData {
        template <class T>
        using Shared = std::shared_ptr<const std::vector<T>>;

        // A reference to one of the mesh's arrays with its start and length, taken on the main thread:
        // the worker reads only these, so that the reference's count, which sits beside the array's own
        // header, stays in the main thread's cache.
        template <class T>
        struct Channel {
            Channel& operator=(Shared<T> values) {
                ref = std::move(values);
                data = ref ? ref->data() : nullptr;
                size = ref ? ref->size() : 0;
                return *this;
            }
            void reset() { *this = nullptr; }
            explicit operator bool() const { return ref != nullptr; }

            Shared<T> ref;
            const T* data = nullptr;
            size_t size = 0;
        };
        struct Indices {
            const int32_t* data;
            size_t size;
        };

        // Every reference dropped and the copy's storage freed.
        void ReleaseArrays();
        // Every reference dropped and the copy emptied; its storage stays.
        void ClearArrays();
        // Swaps the copied triangle lists.
        void SwapArrays(MeshData& other) noexcept;
        // The bytes the slot's own arrays (the copied triangle list) hold in storage.
        size_t CapacityBytes() const;
        // Whether the slot still refers to any of a mesh's arrays.
        bool HoldsReferences() const;
        // The triangle indices (base vertices added).
        Indices Tris() const {
            return SharedTris ? Indices{SharedTris.data, SharedTris.size} : Indices{TrisCopy.data(), TrisCopy.size()};
        }

        engine::Ptr<engine::Mesh> Mesh;
        // The mesh's local bounds.
        engine::Bounds bounds;
        // The mesh's own index list when it has one triangle submesh with indices, at base vertex 0 ...
        Channel<int32_t> SharedTris;
        // ... otherwise the lists of its triangle submeshes copied one after the other.
        std::vector<int32_t> TrisCopy;
        // Null: the mesh has no such channel.
        Channel<engine::Vector3> Vertices;
        Channel<engine::Vector3> Normals;
        Channel<engine::Color32> Colors;
        Channel<engine::Vector4> Tangents;
        Channel<engine::Vector2> Uv1, Uv2, Uv3, Uv4, Uv5;
        int32_t VertexCount = 0;
        engine::Matrix4x4 L2w = engine::Matrix4x4::identity();
    };

    // One result mesh.
    struct MeshCombineOutput {
        MeshCombineOutput();

        // The group's ParentW2l.
        engine::Matrix4x4 W2l = engine::Matrix4x4::identity();
        // The object made for this output.
        engine::Ptr<engine::Transform> ParentTransform;
        int32_t VertexCount = 0;
        int32_t TriangleIndiceCount = 0;
        engine::Ptr<engine::Mesh> GeneratedMesh;
        // Indexes into the group's MeshDatas, in join order.
        std::vector<int32_t> ListMeshIndexesToCombine;
        // Some assigned mesh has a colour (tangent) array for all its vertices.
        bool HasColors = false;
        bool HasTangents = false;
        // Bit n (1 << n) set: some assigned mesh has UV channel n (1 to 5) for all its vertices.
        int32_t HasUv = 0;
        // World-space extent of the assigned meshes' bounds.
        Math3D::BoundsCalculator boundsCalculator;
        // The joined arrays, written by the worker.
        std::vector<engine::Vector3> Verts;
        std::vector<engine::Vector3> Normals;
        std::vector<engine::Vector4> Tangents;
        std::vector<engine::Color32> Colors;
        std::vector<engine::Vector2> Uv1, Uv2, Uv3, Uv4, Uv5;
        std::vector<int32_t> Tris;
        // The worker stored the joined arrays (false: the vertex array is missing).
        bool JoinDone = false;
        // Set by the worker with the join: the bounds of the vertices Tris uses (of all of them when Tris
        // is empty) and the largest index in Tris (-1 for none), so that the write-back need not scan the
        // arrays again. False: the write-back has the mesh check and compute them.
        bool IndicesChecked = false;
        engine::Bounds LocalBounds;
        int32_t MaxIndex = -1;
    };

    // The meshes of one material.
    struct CombineGroup {
        // Captures parent's world-to-local matrix (main thread).
        CombineGroup(engine::Transform* parent, engine::Material* material);

        // One empty slot per entry.
        void Init(int32_t countMeshes);

        engine::Ptr<engine::Material> Material;
        std::vector<MeshObjectDatas> ListMeshObjectDatas;
        // Same index as ListMeshObjectDatas; made when gathering reaches the group.
        std::vector<MeshData> MeshDatas;
        std::vector<MeshCombineOutput> ListOutput;
        // Where the group's output objects are made.
        engine::Ptr<engine::Transform> ParentTransform;
        // Taken at construction, never refreshed: the space the outputs' vertices are written in.
        engine::Matrix4x4 ParentW2l = engine::Matrix4x4::identity();
        // 1: a moving-object group (see MeshCombinerPelo), which GetGroup never hands out.
        uint8_t FirstOneIsParent = 0;
    };

    // One combine request, owned by its creator (shared with the combiner while it runs).
    class CombineGroupList {
    public:
        explicit CombineGroupList(engine::Transform* parent);

        // The Done flag. Setting it sets the flag whatever the value given and forgets the combiner; it
        // is never cleared again.
        bool Done() const { return flagCheck(CombineFlags::Done); }
        void Done(bool value);
        // True when every bit of flag is set.
        bool flagCheck(CombineFlags flag) const;
        void flagSet(CombineFlags flag, bool enable);

        // The first group of that material (the same object) that is not a moving-object group; a new
        // group (parent, material) at the end when there is none. The reference lasts until the next
        // group is added.
        CombineGroup& GetGroup(engine::Material* material, engine::Transform* parent);

        std::vector<CombineGroup> listGroups;
        // Where the meshes are searched (itself included); the groups' outputs go under it.
        engine::Ptr<engine::Transform> Parent;
        // Given at submission (the first is 1).
        int32_t Id = 0;
        // The combiner running the request; none before submission and after Done.
        engine::Ptr<MeshCombiner> meshCombiner;
        CombineFlags flags = CombineFlags::None;
    };

    MeshCombiner();
    ~MeshCombiner() override;

    void Awake() override;
    // Runs the queue within this frame's budget.
    void Update() override;
    // Waits for a running worker, then ends every request still queued with Done and no writes.
    void OnDestroy() override;
    // True once the combiner has begun to go away (its jobs then end their requests at once).
    bool RequestsEnded() const { return requestsEnded_; }

    // Submits a request: Id = ++CombineGroupIdCounter, meshCombiner = this, and its gathering job queued.
    // The caller polls groupList->Done().
    void CombineMeshes(std::shared_ptr<CombineGroupList> groupList);

    // A mesh placed by pose under parent: position, rotation and scale are local to parent, whose own
    // scale is not applied. False when the mesh, the material or the parent is missing.
    static bool AddMeshToCombineList(CombineGroupList& groupList, engine::Transform* parent, engine::Mesh* mesh,
                                     engine::Material* material, const engine::Vector3& position,
                                     const engine::Quaternion& rotation, const engine::Vector3& scale);
    // Every mesh component under source (active objects only) with a renderer, a shared material and a
    // shared mesh, as an entry with its current world position and matrix.
    static void AddMeshesToCombineList(CombineGroupList& groupList, engine::Transform* source);
    // Destroys the outputs' generated meshes that still exist and forgets them.
    static void DestroyCombinedMeshes(CombineGroupList& groupList);

    // ---- hooks, in this order ----
    // At creation, after the queue exists. Nothing in the base.
    virtual void _Awake() {}
    // Sorts one found mesh component into the request's groups (or skips it).
    virtual void HandleMeshFilter(engine::MeshFilter* meshFilter, CombineGroupList& groupList);

    // ---- for the gathering hooks ----
    // What a found mesh component is combined with: its shared mesh, and its renderer's shared material
    // (else the renderer's own). False, with the missing one logged, when either is missing.
    static bool FoundMeshAndMaterial(engine::MeshFilter* meshFilter, engine::MeshRenderer* renderer, engine::Mesh*& mesh,
                                     engine::Material*& material);
    // The entry of a found mesh: its mesh, renderer and transform.
    static MeshObjectDatas FoundMeshEntry(engine::Mesh* mesh, engine::MeshRenderer* renderer, engine::Transform* transform);
    // Worker: whether the next mesh (vertsNext vertices) starts a new output. Base: output vertices +
    // vertsNext >= 20,000, or the output's z extent (which already includes the next mesh) >= 210.
    virtual bool BeginNewOutput_Threaded(const MeshCombineOutput& output, int32_t vertsNext);
    // Orders a group's entries before gathering. Base: ascending Position.z.
    virtual void SortCombineGroup(CombineGroup& group);
    // Worker: an output's arrays are joined. Nothing in the base.
    virtual void OutputDone_Threaded(MeshCombineOutput& output, CombineGroupList& groupList);
    // An output's mesh has its data, before it is uploaded. Nothing in the base.
    virtual void OutputDoneMeshDataSet(MeshCombineOutput& output, CombineGroupList& groupList);
    // Worker: the UV of every vertex of the mesh at listIndex of the output's list that lacks a UV
    // channel. Base: (-1, -1).
    virtual engine::Vector2 GetDefaultUv_Threaded(const MeshCombineOutput& output, int32_t listIndex);

    // ---- the worker ----
    // Every group in list order; an exception ends the pass (logged), and the group it happened in and
    // those after it are left without outputs.
    void ThreadFunc_Combine(CombineGroupList& groupList);
    // One group: split into outputs, then join each.
    void Thread_CombineMeshes(CombineGroupList& groupList, CombineGroup& group);
    void Thread_GenerateOutputs(CombineGroup& group);
    // A new output at the end of the group's list, in the group's parent space.
    static MeshCombineOutput& AddNewMeshHolder(CombineGroup& group);

    // The "MeshCombineGroup" object of an output, under the group's ParentTransform, and its empty mesh.
    void InstantiateMeshOutput(CombineGroup& group, MeshCombineOutput& output);

    // Main thread, right after the group's Init: its slots take (emptied) triangle lists kept from earlier
    // requests, so that gathering a mesh whose indices must be copied uses storage the process already has.
    void LendSpareArrays(CombineGroup& group);
    // Main thread, once the request's worker has ended: the slots drop their references to the meshes'
    // arrays and their copies go back to the spares (those beyond kMaxSpareBytes are freed), so the request,
    // which its owner keeps as long as the block, keeps nothing of its meshes.
    void KeepSpareArrays(CombineGroupList& groupList);
    // The most storage the spares keep between requests.
    static constexpr size_t kMaxSpareBytes = size_t{16} << 20;

    int32_t CombineGroupIdCounter = 0;
    float fractionOfDeltaTimeAllowed = 0.2f;
    float minSecondsPerFrame = 0.003f;
    float maxSecondsPerFrame = 0.01f;
    // On a clock that does not follow the machine's time (tests, reproducible runs) a request waits for its
    // worker within the frame, so that the frame a block is combined in never depends on how busy the
    // machine is. Off for combiners whose worker waits for the main thread.
    bool waitForWorkerOnFixedClock = true;
    std::unique_ptr<JobQueue> jobQueue;

    template <class F>
    static void Fields(F& f) {
        f("fractionOfDeltaTimeAllowed", &MeshCombiner::fractionOfDeltaTimeAllowed)(
            "minSecondsPerFrame", &MeshCombiner::minSecondsPerFrame)("maxSecondsPerFrame",
                                                                      &MeshCombiner::maxSecondsPerFrame);
    }

private:
    void Thread_JoinOutput(const CombineGroup& group, MeshCombineOutput& output);
    // See OnDestroy; again from the destructor for a combiner destroyed without it.
    void EndAllRequests();

    bool requestsEnded_ = false;
    // Slots of earlier requests with their arrays (main thread only); the next request's slot i takes
    // the back one, which was slot i of the request before.
    std::vector<MeshData> spares_;
};

constexpr MeshCombiner::CombineFlags operator|(MeshCombiner::CombineFlags a, MeshCombiner::CombineFlags b) {
    return static_cast<MeshCombiner::CombineFlags>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
