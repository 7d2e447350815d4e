/*
 * Turns lists of meshes into joined vertex and index arrays, one set of outputs per material.
 * Entries reach a group through GetGroup, from the pose functions or from HandleMeshFilter; a
 * submitted request then travels as a job that shares ownership of its list. On the worker, a
 * first pass over a group's slots only assigns meshes to outputs and adds up their sizes, and a
 * second pass fills the arrays reserved from those sums, so the two passes must count alike.
 * Triangle lists that had to be copied circulate between requests through spares_, and
 * requestsEnded_ shuts off both submission and the queue.
 */
#include "assets/MeshCombiner.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <compare>
#include <cstddef>
#include <exception>
#include <iterator>
#include <type_traits>
#include <string>
#include <utility>

#include "core/JobQueue.h"
#include "assets/MeshCombinerJobs.h"
#include "core/Log.h"
#include "core/MainBase.h"
#include "core/Tools.h"
#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RuntimeAssets.h"

using engine::Color32;
using engine::Matrix4x4;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

namespace {

// Starting capacities only: the vectors still grow past them, and growth moves their elements, so
// references into them don't outlive an append.
constexpr size_t kGroupsCapacity = 5;
constexpr size_t kEntriesCapacity = 10;
constexpr size_t kOutputsCapacity = 1;
constexpr size_t kOutputIndexesCapacity = 10;

// An output closes before the mesh that would bring it to this many vertices.
constexpr int32_t kMaxOutputVertices = 20000;
// ... or once its z extent reaches this.
constexpr float kMaxOutputDepth = 210.0f;

constexpr int32_t Bits(MeshCombiner::CombineFlags flag) { return static_cast<int32_t>(flag); }

// Appends the first `count` entries of source, or `count` times fill when source is shorter (or absent).
template <class T>
void AppendOrFill(std::vector<T>& destination, const MeshCombiner::MeshData::Channel<T>& source, size_t count,
                  const T& fill) {
    // All or nothing: a source of 60 values for 100 vertices is not used in part, all 100 get the
    // fill. Either way exactly count entries are added, which keeps the channels of an output the
    // same length.
    if (source.size < count) {
        destination.insert(destination.end(), count, fill);
    } else {
        destination.insert(destination.end(), source.data, source.data + count);
    }
}

// The unit vector (zero below a length of 1e-5, as the engine's), with one square root. Without a branch
// (the short case clears the bits), so that a loop of them runs in vector registers.
inline Vector3 Normalized(const Vector3& v) {
    // The length test works on the square, so 1e-5 becomes 1e-10. For (3, 4, 0) squared is 25 and
    // inverse 0.2, giving (0.6, 0.8, 0). A short vector divides by 1 instead of by nearly 0 and is
    // then masked to zero; a NaN fails the comparison and ends as zero too.
    const float squared = v.x * v.x + v.y * v.y + v.z * v.z;
    const bool longEnough = squared > 1e-10f;
    const float inverse = 1.0f / std::sqrt(longEnough ? squared : 1.0f);
    const uint32_t keep = longEnough ? ~uint32_t{0} : uint32_t{0};
    const auto masked = [keep](float f) { return std::bit_cast<float>(std::bit_cast<uint32_t>(f) & keep); };
    return {masked(v.x * inverse), masked(v.y * inverse), masked(v.z * inverse)};
}

// Normalized, in place, over n vectors.
void NormalizeAll(Vector3* v, size_t n) {
    for (size_t i = 0; i < n; ++i) v[i] = Normalized(v[i]);
}

template <class T>
size_t SizeOf(const MeshCombiner::MeshData::Channel<T>& channel) {
    return channel.size;
}

// A channel counts only when it covers every vertex, and a mesh without vertices has no channels.
// This is the same limit the join applies with its size < n tests, so a flag set here means at
// least one mesh supplies real data.
bool HasChannel(size_t length, int32_t vertexCount) {
    return vertexCount > 0 && length >= static_cast<size_t>(vertexCount);
}

// The values f(0) ... f(n - 1) as a random-access range, so that vector::insert writes each of them once
// into storage already reserved: no zero fill first, no capacity test per element.
template <class F>
class GeneratedIterator {
public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = std::invoke_result_t<const F&, size_t>;
    using difference_type = std::ptrdiff_t;
    using pointer = const value_type*;
    using reference = value_type;

    GeneratedIterator(const F* f, size_t i) : f_(f), i_(i) {}
    value_type operator*() const { return (*f_)(i_); }
    value_type operator[](difference_type d) const { return (*f_)(i_ + static_cast<size_t>(d)); }
    GeneratedIterator& operator++() {
        ++i_;
        return *this;
    }
    GeneratedIterator operator++(int) {
        GeneratedIterator old = *this;
        ++i_;
        return old;
    }
    GeneratedIterator& operator--() {
        --i_;
        return *this;
    }
    GeneratedIterator operator--(int) {
        GeneratedIterator old = *this;
        --i_;
        return old;
    }
    GeneratedIterator& operator+=(difference_type d) {
        // A negative d wraps to a huge size_t and the unsigned sum wraps back: i_ = 5 with d = -2
        // gives 3.
        i_ += static_cast<size_t>(d);
        return *this;
    }
    GeneratedIterator& operator-=(difference_type d) {
        i_ -= static_cast<size_t>(d);
        return *this;
    }
    friend GeneratedIterator operator+(GeneratedIterator a, difference_type d) { return a += d; }
    friend GeneratedIterator operator+(difference_type d, GeneratedIterator a) { return a += d; }
    friend GeneratedIterator operator-(GeneratedIterator a, difference_type d) { return a -= d; }
    friend difference_type operator-(const GeneratedIterator& a, const GeneratedIterator& b) {
        // Both indexes are made signed before the subtraction, so the distance is negative when a
        // lies before b. vector::insert takes the element count from this difference in one step
        // instead of walking the range.
        return static_cast<difference_type>(a.i_) - static_cast<difference_type>(b.i_);
    }
    friend bool operator==(const GeneratedIterator& a, const GeneratedIterator& b) { return a.i_ == b.i_; }
    friend auto operator<=>(const GeneratedIterator& a, const GeneratedIterator& b) { return a.i_ <=> b.i_; }

private:
    // Not owned: the function object must outlive the iterator. AppendGenerated meets this because
    // its f lives until the insert has returned.
    const F* f_;
    size_t i_;
};

// Appends f(0) ... f(n - 1) to destination.
template <class T, class F>
void AppendGenerated(std::vector<T>& destination, size_t n, const F& f) {
    destination.insert(destination.end(), GeneratedIterator<F>(&f, 0), GeneratedIterator<F>(&f, n));
}


}  // namespace

// ---- records ----

void MeshCombiner::MeshData::ReleaseArrays() {
    // clear() would keep the capacity, so the list is swapped with an empty temporary, which takes
    // the storage with it when it is destroyed.
    ClearArrays();
    std::vector<int32_t>().swap(TrisCopy);
}

// Resetting a Channel goes through its assignment, so the data pointer and the size are cleared
// together with the reference. Mesh, bounds, VertexCount and L2w are left as they are.
void MeshCombiner::MeshData::ClearArrays() {
    SharedTris.reset();
    TrisCopy.clear();
    Vertices.reset();
    Normals.reset();
    Colors.reset();
    Tangents.reset();
    for (auto* a : {&Uv1, &Uv2, &Uv3, &Uv4, &Uv5}) a->reset();
}

// Only the copied list changes hands. References to a mesh's arrays stay in their slot, so a spare
// can't keep a mesh's data alive.
void MeshCombiner::MeshData::SwapArrays(MeshData& other) noexcept { TrisCopy.swap(other.TrisCopy); }

size_t MeshCombiner::MeshData::CapacityBytes() const { return TrisCopy.capacity() * sizeof(int32_t); }

// TrisCopy is left out because it is the slot's own storage, not a reference to a mesh.
bool MeshCombiner::MeshData::HoldsReferences() const {
    return SharedTris || Vertices || Normals || Colors || Tangents || Uv1 || Uv2 || Uv3 || Uv4 || Uv5;
}

MeshCombiner::MeshCombineOutput::MeshCombineOutput() { ListMeshIndexesToCombine.reserve(kOutputIndexesCapacity); }

MeshCombiner::CombineGroup::CombineGroup(engine::Transform* parent, engine::Material* material)
    : Material(material), ParentTransform(parent) {
    ListMeshObjectDatas.reserve(kEntriesCapacity);
    ListOutput.reserve(kOutputsCapacity);
    // Without a parent the matrix stays the identity and the outputs are written in world space.
    if (parent != nullptr) ParentW2l = parent->worldToLocalMatrix();
}

void MeshCombiner::CombineGroup::Init(int32_t countMeshes) {
    // Emptying first makes resize build every slot anew; resize alone would keep the contents of
    // slots that already exist. A negative count is taken as 0.
    MeshDatas.clear();
    MeshDatas.resize(static_cast<size_t>(std::max(countMeshes, 0)));
}

MeshCombiner::CombineGroupList::CombineGroupList(engine::Transform* parent) : Parent(parent) {
    listGroups.reserve(kGroupsCapacity);
}

void MeshCombiner::CombineGroupList::Done(bool /*value*/) {
    flagSet(CombineFlags::Done, true);
    meshCombiner.reset();
}

bool MeshCombiner::CombineGroupList::flagCheck(CombineFlags flag) const {
    return Tools::flagCheck(Bits(flags), Bits(flag));
}

void MeshCombiner::CombineGroupList::flagSet(CombineFlags flag, bool enable) {
    flags = static_cast<CombineFlags>(enable ? Tools::flagSet(Bits(flags), Bits(flag))
                                             : Tools::flagClear(Bits(flags), Bits(flag)));
}

// Materials are compared by address, so two equal but separate materials make two groups. The
// parent matters only when a group is created: a group found by its material is returned even if
// it was made under another parent.
MeshCombiner::CombineGroup& MeshCombiner::CombineGroupList::GetGroup(engine::Material* material,
                                                                     engine::Transform* parent) {
    for (CombineGroup& group : listGroups) {
        if (group.FirstOneIsParent != 1 && group.Material.get() == material) return group;
    }
    listGroups.emplace_back(parent, material);
    return listGroups.back();
}

// ---- the component ----

MeshCombiner::MeshCombiner() : jobQueue(std::make_unique<JobQueue>()) {}

// Defined in this file because unique_ptr needs the complete JobQueue type to delete it. The body
// runs before the members are destroyed, so the jobs are abandoned while the queue still exists.
MeshCombiner::~MeshCombiner() { EndAllRequests(); }

void MeshCombiner::Awake() { _Awake(); }

void MeshCombiner::Update() {
    if (requestsEnded_ || !jobQueue) return;
    // With the default settings a 1/60 s frame gives about 3.3 ms, a 10 ms frame is raised from 2
    // ms to 3 ms, and a 100 ms frame is cut from 20 ms to 10 ms. std::clamp requires
    // minSecondsPerFrame <= maxSecondsPerFrame, and both can be set through Fields.
    const float budget = std::clamp(Brisko::Base::MainBase::unscaledDeltaTime * fractionOfDeltaTimeAllowed,
                                    minSecondsPerFrame, maxSecondsPerFrame);
    jobQueue->Update(budget);
}

void MeshCombiner::OnDestroy() { EndAllRequests(); }

// May run twice, from OnDestroy and again from the destructor. Update and CombineMeshes both test
// requestsEnded_, so once it is set the queue is no longer run from here and takes no new request.
void MeshCombiner::EndAllRequests() {
    // From now on every job of this combiner ends its request at its next step without doing anything
    // (a step may be running right now, when a hook destroys the combiner). The queue itself stays until
    // the combiner's storage goes.
    requestsEnded_ = true;
    if (!jobQueue) return;
    // Both lists are visited, since a job may be waiting in either. Jobs that are not
    // MeshCombinerJobs fail the cast and are left alone.
    for (const auto* jobs : {&jobQueue->ListJobs, &jobQueue->ListJobsInsertAfterCurrent}) {
        for (const auto& job : *jobs) {
            if (auto* combinerJob = dynamic_cast<JobQueueJobs::MeshCombinerJob*>(job.get())) combinerJob->Abandon();
        }
    }
}

void MeshCombiner::CombineMeshes(std::shared_ptr<CombineGroupList> groupList) {
    if (!groupList) {
        Log::WriteError("CombineMeshes without a group list");
        return;
    }
    // A request that comes too late still uses up an id. It is marked Done at once, as a caller
    // polling Done() would otherwise wait for a job that was never queued. Only a null list leaves
    // the counter untouched.
    groupList->Id = ++CombineGroupIdCounter;
    groupList->meshCombiner = this;
    if (requestsEnded_ || !jobQueue) {
        // The combiner is going away: nothing will run the request.
        groupList->Done(true);
        return;
    }
    // The job takes over this shared reference, so the list survives even if the caller drops its
    // own before the job has run.
    jobQueue->AddToQueue(std::make_shared<JobQueueJobs::MeshCombiner_GatherMeshes>(this, std::move(groupList)), false);
}

bool MeshCombiner::AddMeshToCombineList(CombineGroupList& groupList, engine::Transform* parent, engine::Mesh* mesh,
                                        engine::Material* material, const Vector3& position,
                                        const engine::Quaternion& rotation, const Vector3& scale) {
    if (mesh == nullptr || material == nullptr || parent == nullptr) return false;
    // The world pose is composed from the parent's position and rotation, while entry.Position
    // keeps the local value for sorting. With an unrotated parent at (0, 0, 100), position (1, 0,
    // 5) gives a matrix translation of (1, 0, 105), yet the entry sorts by z = 5.
    const engine::Quaternion parentRotation = parent->rotation();
    MeshObjectDatas entry;
    entry.Position = position;
    entry.Mesh = mesh;
    entry.LocalToWorldMatrix =
        Matrix4x4::TRS(parent->position() + parentRotation * position, parentRotation * rotation, scale);
    groupList.GetGroup(material, parent).ListMeshObjectDatas.push_back(std::move(entry));
    return true;
}

// Unlike HandleMeshFilter, this records neither renderer nor transform. The matrix is therefore
// the one at the time of this call, and moving the source afterwards does not move the combined
// mesh. Components lacking a part are skipped without a log entry.
void MeshCombiner::AddMeshesToCombineList(CombineGroupList& groupList, engine::Transform* source) {
    if (source == nullptr) return;
    std::vector<engine::MeshFilter*> filters;
    source->GetComponentsInChildren<engine::MeshFilter>(filters, false);
    for (engine::MeshFilter* filter : filters) {
        auto* renderer = filter->GetComponent<engine::MeshRenderer>();
        engine::Material* material = renderer != nullptr ? renderer->sharedMaterial() : nullptr;
        engine::Mesh* mesh = filter->sharedMesh();
        if (material == nullptr || mesh == nullptr) continue;
        MeshObjectDatas entry;
        entry.Position = filter->transform()->position();
        entry.Mesh = mesh;
        entry.LocalToWorldMatrix = filter->transform()->localToWorldMatrix();
        groupList.GetGroup(material, groupList.Parent.get()).ListMeshObjectDatas.push_back(std::move(entry));
    }
}

// Forgetting each mesh after destroying it lets the function be called again without destroying
// anything twice. The objects that InstantiateMeshOutput made are not touched, only their meshes.
void MeshCombiner::DestroyCombinedMeshes(CombineGroupList& groupList) {
    for (CombineGroup& group : groupList.listGroups) {
        for (MeshCombineOutput& output : group.ListOutput) {
            if (output.GeneratedMesh) Tools::Destroy(output.GeneratedMesh);
            output.GeneratedMesh.reset();
        }
    }
}

// ---- hooks ----

void MeshCombiner::HandleMeshFilter(engine::MeshFilter* meshFilter, CombineGroupList& groupList) {
    auto* renderer = meshFilter->GetComponent<engine::MeshRenderer>();
    if (renderer == nullptr) return;
    // Without the flag neither condition is tested, so the component goes on whether or not its
    // renderer is enabled.
    if (groupList.flagCheck(CombineFlags::IncludeInactiveMeshes) &&
        (!renderer->enabled() || !meshFilter->gameObject()->activeInHierarchy())) {
        return;
    }
    engine::Mesh* mesh = nullptr;
    engine::Material* material = nullptr;
    if (!FoundMeshAndMaterial(meshFilter, renderer, mesh, material)) return;
    groupList.GetGroup(material, groupList.Parent.get())
        .ListMeshObjectDatas.push_back(FoundMeshEntry(mesh, renderer, meshFilter->transform()));
}

// The mesh is checked before the material, so a component lacking both logs only the mesh. After a
// false return the output arguments may be null or half filled and are not to be used.
bool MeshCombiner::FoundMeshAndMaterial(engine::MeshFilter* meshFilter, engine::MeshRenderer* renderer, engine::Mesh*& mesh,
                                        engine::Material*& material) {
    mesh = meshFilter->sharedMesh();
    if (mesh == nullptr) {
        Log::WriteError("Null sharedMesh " + Tools::getFullPath(meshFilter->transform()));
        return false;
    }
    material = renderer->sharedMaterial();
    // GetGroup compares addresses, so a material obtained this way shares a group only with
    // renderers that return the very same object.
    if (material == nullptr) material = renderer->material();
    if (material == nullptr) {
        Log::WriteError("MeshRenderer without material found " + Tools::getFullPath(meshFilter->transform()));
        return false;
    }
    return true;
}

// Position is not set here, yet SortCombineGroup orders by it, so it has to be filled in before
// the sort. The matrix keeps its identity default, which is of no effect because the entry has a
// transform.
MeshCombiner::MeshObjectDatas MeshCombiner::FoundMeshEntry(engine::Mesh* mesh, engine::MeshRenderer* renderer,
                                                           engine::Transform* transform) {
    MeshObjectDatas entry;
    entry.Mesh = mesh;
    entry.MeshRenderer = renderer;
    entry.Transform = transform;
    return entry;
}

// An output with 12,000 vertices still takes a mesh of 7,999 (19,999 in total) but not one of
// 8,000. Thread_GenerateOutputs asks only when the output already has vertices, so a single mesh
// of 25,000 is still placed, in an output that by this rule no later mesh joins.
bool MeshCombiner::BeginNewOutput_Threaded(const MeshCombineOutput& output, int32_t vertsNext) {
    const Math3D::BoundsCalculator& b = output.boundsCalculator;
    return output.VertexCount + vertsNext >= kMaxOutputVertices || b.BoundsMaxZ - b.BoundsMinZ >= kMaxOutputDepth;
}

// Sorting by z puts neighbours next to each other, which lets an output take many meshes before it
// reaches the depth limit. It must happen before the slots are filled, since slots and entries are
// matched by index. The order of entries with equal z is unspecified.
void MeshCombiner::SortCombineGroup(CombineGroup& group) {
    // Ascending z; a position that is not a number sorts last, so the order stays a strict weak one.
    std::sort(group.ListMeshObjectDatas.begin(), group.ListMeshObjectDatas.end(),
              [](const MeshObjectDatas& a, const MeshObjectDatas& b) {
                  // With b not a number, a comes first unless it is one too; with only a not a
                  // number, the comparison below is false. So z values NaN, 3, 1 become 1, 3, NaN.
                  // A plain < would break the ordering std::sort relies on, which is undefined
                  // behaviour.
                  if (std::isnan(b.Position.z)) return !std::isnan(a.Position.z);
                  return a.Position.z < b.Position.z;
              });
}

void MeshCombiner::OutputDone_Threaded(MeshCombineOutput& /*output*/, CombineGroupList& /*groupList*/) {}

void MeshCombiner::OutputDoneMeshDataSet(MeshCombineOutput& /*output*/, CombineGroupList& /*groupList*/) {}

Vector2 MeshCombiner::GetDefaultUv_Threaded(const MeshCombineOutput& /*output*/, int32_t /*listIndex*/) {
    return {-1.0f, -1.0f};
}

// ---- the worker ----

void MeshCombiner::ThreadFunc_Combine(CombineGroupList& groupList) {
    // Declared outside the try block so that the cleanup knows where the pass stopped: with four
    // groups and an exception in the third, reached is 2, the first two keep their outputs and the
    // last two lose theirs. Nothing may escape from here, because an exception leaving a
    // std::thread's function terminates the process.
    size_t reached = 0;
    try {
        for (; reached < groupList.listGroups.size(); ++reached) {
            Thread_CombineMeshes(groupList, groupList.listGroups[reached]);
        }
        return;
    } catch (const std::exception& e) {
        // C++ exceptions carry no stack trace of their own.
        Log::WriteErrorThreaded(std::string("ThreadFunc_Combine exception ") + e.what() + " pos ");
    } catch (...) {
        Log::WriteErrorThreaded("ThreadFunc_Combine exception unknown exception pos ");
    }
    // The group the pass stopped in and those after it have no (whole) outputs.
    for (size_t i = reached; i < groupList.listGroups.size(); ++i) groupList.listGroups[i].ListOutput.clear();
}

// All outputs are created before the first is joined. The join needs their final counts, and
// adding an output can move the whole ListOutput, which would invalidate the reference this loop
// holds; an OutputDone_Threaded override must not add outputs for the same reason.
void MeshCombiner::Thread_CombineMeshes(CombineGroupList& groupList, CombineGroup& group) {
    Thread_GenerateOutputs(group);
    for (MeshCombineOutput& output : group.ListOutput) {
        Thread_JoinOutput(group, output);
        OutputDone_Threaded(output, groupList);
    }
    // The copies stay in the slots until the main thread takes them back (KeepSpareArrays).
}

// The reference is good only until the next call, which may reallocate the list.
// Thread_GenerateOutputs therefore replaces its pointer each time.
MeshCombiner::MeshCombineOutput& MeshCombiner::AddNewMeshHolder(CombineGroup& group) {
    MeshCombineOutput& output = group.ListOutput.emplace_back();
    output.W2l = group.ParentW2l;
    return output;
}

void MeshCombiner::Thread_GenerateOutputs(CombineGroup& group) {
    // The first output is made unconditionally, so a group without slots still ends up with one
    // output, whose arrays the join leaves empty.
    MeshCombineOutput* current = &AddNewMeshHolder(group);
    for (size_t i = 0; i < group.MeshDatas.size(); ++i) {
        const MeshData& slot = group.MeshDatas[i];
        // The mesh that opens a new output leaves its bounds with the previous one.
        current->boundsCalculator.AddPointsFromBounds(slot.L2w, slot.bounds);
        if (current->VertexCount > 0 && BeginNewOutput_Threaded(*current, slot.VertexCount)) {
            current = &AddNewMeshHolder(group);
        }
        current->ListMeshIndexesToCombine.push_back(static_cast<int32_t>(i));
        current->VertexCount += slot.VertexCount;
        // Rounds down to whole triangles, 8 indices counting as 6, exactly as the join does; the
        // reserve there depends on the two agreeing.
        current->TriangleIndiceCount += static_cast<int32_t>(slot.Tris().size / 3 * 3);
        if (HasChannel(SizeOf(slot.Colors), slot.VertexCount)) current->HasColors = true;
        if (HasChannel(SizeOf(slot.Tangents), slot.VertexCount)) current->HasTangents = true;
        const MeshData::Channel<Vector2>* uvs[5] = {&slot.Uv1, &slot.Uv2, &slot.Uv3, &slot.Uv4, &slot.Uv5};
        for (int32_t channel = 1; channel <= 5; ++channel) {
            // For example, a mesh of 100 vertices with 100 values in Uv2 sets 1 << 2 = 4; with
            // only 60 values it sets nothing. One mesh with the channel is enough to give it to
            // the whole output.
            if (HasChannel(SizeOf(*uvs[channel - 1]), slot.VertexCount)) current->HasUv |= 1 << channel;
        }
    }
}

void MeshCombiner::Thread_JoinOutput(const CombineGroup& group, MeshCombineOutput& output) {
    const size_t count = static_cast<size_t>(std::max(output.VertexCount, 0));
    // Every array once, at its final size, then written in one pass; channels no assigned mesh has stay
    // empty (UV 1 always exists).
    std::vector<Vector2>* uvOut[5] = {&output.Uv1, &output.Uv2, &output.Uv3, &output.Uv4, &output.Uv5};
    // Indexed from 0 while the bits of HasUv count from 1, hence the shift between channel and
    // channel - 1. UV 1 is written even if no mesh has it, filled from GetDefaultUv_Threaded.
    bool uvWanted[5] = {true, false, false, false, false};
    for (int32_t channel = 2; channel <= 5; ++channel) uvWanted[channel - 1] = (output.HasUv & (1 << channel)) != 0;
    output.Verts.clear();
    output.Verts.reserve(count);
    output.Normals.clear();
    output.Normals.reserve(count);
    output.Colors.clear();
    if (output.HasColors) output.Colors.reserve(count);
    output.Tangents.clear();
    if (output.HasTangents) output.Tangents.reserve(count);
    for (int32_t channel = 0; channel < 5; ++channel) {
        uvOut[channel]->clear();
        if (uvWanted[channel]) uvOut[channel]->reserve(count);
    }
    output.Tris.clear();
    output.Tris.reserve(static_cast<size_t>(std::max(output.TriangleIndiceCount, 0)));

    // Starting from inverted infinities lets the first vertex set both corners without a special
    // case.
    Vector3 mn = Vector3::positiveInfinity(), mx = Vector3::negativeInfinity();
    int32_t maxIndex = -1;
    bool inRange = true;
    output.IndicesChecked = false;
    const int32_t listCount = static_cast<int32_t>(output.ListMeshIndexesToCombine.size());
    for (int32_t listIndex = 0; listIndex < listCount; ++listIndex) {
        const MeshData& slot =
            group.MeshDatas[static_cast<size_t>(output.ListMeshIndexesToCombine[static_cast<size_t>(listIndex)])];
        const size_t n = static_cast<size_t>(std::max(slot.VertexCount, 0));
        // The position of this mesh's first vertex in the output. Each channel in use gets exactly
        // n entries per mesh, so the same offset is valid for positions, normals and the rest. It
        // is also what must be added to the mesh's own indices.
        const int32_t offset = static_cast<int32_t>(output.Verts.size());
        // Read from right to left: mesh space to world, then world to the space of the group's
        // parent, in which the output object sits without any transform of its own.
        const Matrix4x4 m = output.W2l * slot.L2w;

        // Vertices is read without a length check, so it must hold at least VertexCount elements.
        const Vector3* positions = slot.Vertices.data;
        AppendGenerated(output.Verts, n, [&m, positions](size_t v) { return m.MultiplyPoint3x4(positions[v]); });

        if (SizeOf(slot.Normals) < n) {
            output.Normals.insert(output.Normals.end(), n, m.MultiplyVector(Vector3::up()));
        } else if (n > 0) {
            const Vector3* normals = slot.Normals.data;
            AppendGenerated(output.Normals, n, [&m, normals](size_t v) { return m.MultiplyVector(normals[v]); });
            // A separate pass over the entries just appended, from offset on, so that the loop
            // stays simple enough for vector registers.
            NormalizeAll(output.Normals.data() + offset, n);
        }

        if (output.HasTangents) {
            // Direction transformed and normalised; w (the bitangent's sign) as the source has it.
            if (SizeOf(slot.Tangents) < n) {
                output.Tangents.insert(output.Tangents.end(), n, Vector4(m.MultiplyVector(Vector3::forward()), 1.0f));
            } else if (n > 0) {
                const Vector4* tangents = slot.Tangents.data;
                AppendGenerated(output.Tangents, n, [&m, tangents](size_t v) {
                    const Vector4& t = tangents[v];
                    return Vector4(Normalized(m.MultiplyVector(Vector3(t.x, t.y, t.z))), t.w);
                });
            }
        }

        // White is the neutral colour for meshes without a full colour array that share an output
        // with coloured ones.
        if (output.HasColors) AppendOrFill(output.Colors, slot.Colors, n, Color32(255, 255, 255, 255));

        const MeshData::Channel<Vector2>* uvIn[5] = {&slot.Uv1, &slot.Uv2, &slot.Uv3, &slot.Uv4, &slot.Uv5};
        for (int32_t channel = 0; channel < 5; ++channel) {
            if (!uvWanted[channel]) continue;
            const MeshData::Channel<Vector2>& source = *uvIn[channel];
            // The hook is asked once per mesh and missing channel, not once per vertex, and its
            // answer goes to all n vertices. When the source is complete the fill value is unused.
            const Vector2 fill = SizeOf(source) < n ? GetDefaultUv_Threaded(output, listIndex) : Vector2();
            AppendOrFill(*uvOut[channel], source, n, fill);
        }

        const MeshData::Indices tris = slot.Tris();
        const size_t whole = tris.size / 3 * 3;
        const int32_t* in = tris.data;
        const size_t triStart = output.Tris.size();
        // In the mirrored case t = 0, 1, 2 read source indices 2, 1, 0 and t = 3, 4, 5 read 5, 4,
        // 3: the middle corner stays and the outer two change places.
        if (slot.L2w.determinant() >= 0.0f) {
            AppendGenerated(output.Tris, whole, [in, offset](size_t t) { return offset + in[t]; });
        } else {
            // A mirroring matrix turns the faces inside out: the winding is reversed to keep them visible
            // (corner k of a triangle takes corner 2 - k).
            AppendGenerated(output.Tris, whole, [in, offset](size_t t) { return offset + in[t + 2 - 2 * (t % 3)]; });
        }

        // What the mesh's bounds recalculation would find: the vertices the indices use, read back while
        // they are still in the cache; and whether every index lies within this mesh's own vertices.
        const int32_t* written = output.Tris.data() + triStart;
        // Both pointers are taken after this mesh's data has been appended, and they are used only
        // until the next mesh appends more.
        const Vector3* joined = output.Verts.data();
        const int32_t end = offset + static_cast<int32_t>(n);
        for (size_t t = 0; t < whole; ++t) {
            const int32_t index = written[t];
            // With offset 100 and n = 50 only 100 to 149 belong to this mesh. Other indices stay
            // in Tris but are not used to read joined, where they could hit another mesh's
            // vertices or miss the array; one of them is enough to leave IndicesChecked false for
            // the whole output.
            if (index < offset || index >= end) {
                inRange = false;
                continue;
            }
            const Vector3& p = joined[index];
            mn = Vector3::Min(mn, p);
            mx = Vector3::Max(mx, p);
            maxIndex = std::max(maxIndex, index);
        }
    }
    if (output.Verts.empty()) {
        // With no vertices mn and mx are still the infinities, so default bounds are stored
        // instead.
        output.LocalBounds = engine::Bounds();
    } else {
        if (output.Tris.empty()) {
            // Without indices every vertex counts.
            for (const Vector3& p : output.Verts) {
                mn = Vector3::Min(mn, p);
                mx = Vector3::Max(mx, p);
            }
        }
        output.LocalBounds.SetMinMax(mn, mx);
    }
    output.MaxIndex = maxIndex;
    output.IndicesChecked = inRange;
    // Set last, so that an exception during the join leaves it false.
    output.JoinDone = true;
}

// ---- spare slot arrays ----

void MeshCombiner::LendSpareArrays(CombineGroup& group) {
    for (MeshData& slot : group.MeshDatas) {
        if (spares_.empty()) return;
        slot.SwapArrays(spares_.back());
        spares_.pop_back();
        // The list just received still holds an earlier mesh's indices, and Tris() would return
        // them for a slot without SharedTris. Emptying it keeps the storage.
        slot.ClearArrays();
    }
}

void MeshCombiner::KeepSpareArrays(CombineGroupList& groupList) {
    // The sum starts from the spares already there, since a request with few slots may not have
    // borrowed all of them.
    size_t kept = 0;
    for (const MeshData& spare : spares_) kept += spare.CapacityBytes();
    // Last slot first, so that the next request's first slot takes this one's first slot.
    for (auto group = groupList.listGroups.rbegin(); group != groupList.listGroups.rend(); ++group) {
        for (auto slot = group->MeshDatas.rbegin(); slot != group->MeshDatas.rend(); ++slot) {
            const size_t bytes = slot->CapacityBytes();
            // Slots without storage of their own are passed over, so the spares don't fill up with
            // empty lists. With 15 MiB kept, a list of 2 MiB is turned away, but a later one of 1
            // MiB still fits the 16 MiB limit exactly.
            if (bytes > 0 && kept + bytes <= kMaxSpareBytes) {
                kept += bytes;
                spares_.emplace_back().SwapArrays(*slot);
            }
            // Must follow the swap, since it frees whatever list the slot still has. For a list
            // that was kept, the slot now holds an empty one and only the references are dropped.
            slot->ReleaseArrays();
        }
    }
}

// ---- write-back ----

void MeshCombiner::InstantiateMeshOutput(CombineGroup& group, MeshCombineOutput& output) {
    engine::GameObject* go = engine::GameObject::Create("MeshCombineGroup");
    engine::Transform* t = go->transform();
    // The vertices are already in the parent's space, so the object needs an identity local pose;
    // an offset, turn or scale here would be applied on top and displace the mesh.
    t->SetParent(group.ParentTransform.get(), false);
    t->localPosition(Vector3::zero());
    t->localScale(Vector3::one());
    t->localRotation(engine::Quaternion::identity());
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    renderer->sharedMaterial(group.Material.get());
    renderer->allowOcclusionWhenDynamic(false);
    renderer->lightProbeUsage(engine::LightProbeUsage::Off);
    renderer->reflectionProbeUsage(engine::ReflectionProbeUsage::Off);
    renderer->motionVectorGenerationMode(engine::MotionVectorGenerationMode::ForceNoMotion);
    // The filter is not given a mesh yet: GeneratedMesh is created empty below and gets its arrays
    // in a later step.
    go->AddComponent<engine::MeshFilter>();
    output.ParentTransform = t;
    output.GeneratedMesh = engine::RuntimeAssets::Create<engine::Mesh>("CombinedMesh");
}
