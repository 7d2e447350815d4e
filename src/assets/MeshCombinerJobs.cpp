/*
 * Carries one combine request through three queued jobs, each of which queues its successor just
 * before it returns Done. The request list is the shared state: the gathering steps fill its
 * groups and slots, the worker thread turns them into outputs, and the last job moves those
 * outputs into meshes. Engine objects are touched in the Update steps, while the worker is only
 * given the list. An exit that queues no successor sets Done(true) on the request, so whoever
 * waits for it is released even when the scene objects have gone.
 */
#include "assets/MeshCombinerJobs.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "core/Log.h"
#include "core/Tools.h"
#include "engine/object/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

namespace JobQueueJobs {

namespace {

using Flags = MeshCombiner::CombineFlags;
using Status = JobQueue::UPDATE_STATUS;

// One gathering call stops once it has copied more vertices than this ...
constexpr int32_t kSliceVertices = 4999;
// ... or after it has handled this many entries and group starts after the first.
constexpr int32_t kSliceRecursion = 9;

// The triangle indices of a mesh: its own list, shared, when it has one triangle submesh with indices at
// base vertex 0; otherwise the lists of every triangle submesh copied one after the other (base vertices
// added) into the slot's copy, in one allocation.
void TakeTriangles(const engine::Mesh& mesh, MeshCombiner::MeshData& slot) {
    // Two passes: the first only counts, so the second can reserve once and so a single usable
    // submesh is noticed before anything is copied.
    size_t total = 0;
    int32_t withIndices = 0;
    int32_t only = -1;
    for (int32_t s = 0; s < mesh.subMeshCount(); ++s) {
        if (mesh.GetTopology(s) != engine::MeshTopology::Triangles) continue;
        const size_t count = static_cast<size_t>(mesh.GetIndexCount(s));
        if (count == 0) continue;
        total += count;
        ++withIndices;
        only = s;
    }
    // Both holders are emptied first, so nothing from an earlier use of the slot mixes with this
    // mesh. Clearing a vector keeps its capacity, so a large enough array needs no new allocation
    // below.
    slot.TrisCopy.clear();
    slot.SharedTris.reset();
    // With submeshes of 36 triangle indices, 10 line indices and 0 triangle indices, withIndices
    // is 1 and only is 0, so the list is shared. A base vertex other than 0 rules sharing out,
    // because the indices would have to be rewritten.
    if (withIndices == 1 && mesh.GetBaseVertex(only) == 0) {
        slot.SharedTris = mesh.shareRawIndices(only);
        return;
    }
    slot.TrisCopy.reserve(total);
    for (int32_t s = 0; s < mesh.subMeshCount(); ++s) {
        if (mesh.GetTopology(s) != engine::MeshTopology::Triangles) continue;
        const int32_t base = mesh.GetBaseVertex(s);
        const std::vector<int32_t>& indices = mesh.rawIndices(s);
        // Marks where this submesh begins, so the base is added to its own indices and not again
        // to earlier ones. With start 36 and base 100, the indices 0, 1, 2 end as 100, 101, 102 at
        // positions 36 to 38.
        const size_t start = slot.TrisCopy.size();
        slot.TrisCopy.insert(slot.TrisCopy.end(), indices.begin(), indices.end());
        if (base != 0)
            for (size_t i = start; i < slot.TrisCopy.size(); ++i) slot.TrisCopy[i] += base;
    }
}

}  // namespace

// ---- shared ----

void MeshCombinerJob::Abandon() {
    if (groupList) groupList->Done(true);
}

// Abandon is virtual: called from the gathering job it joins a running worker first, so this can
// block until the combine function returns.
bool MeshCombinerJob::EndedWithCombiner() {
    if (!combiner->RequestsEnded()) return false;
    Abandon();
    return true;
}

// ---- gather meshes ----

Status MeshCombiner_GatherMeshes::Update(JobQueue* queue) {
    if (EndedWithCombiner()) return Status::Done;
    MeshCombiner::CombineGroupList& list = *groupList;
    engine::Transform* parent = list.Parent.get();
    if (parent == nullptr) {
        list.Done(true);
        return Status::Done;
    }
    std::vector<engine::MeshFilter*> found;
    parent->GetComponentsInChildren<engine::MeshFilter>(found, list.flagCheck(Flags::IncludeInactiveMeshes));
    // HandleMeshFilter decides whether a component joins and in which group; a filter it passes
    // over leaves no trace in the list.
    for (engine::MeshFilter* filter : found) combiner->HandleMeshFilter(filter, list);
    if (list.listGroups.empty()) {
        list.Done(true);
        return Status::Done;
    }
    // Update may be called without a queue; the successor then goes to the combiner's own one.
    JobQueue* target = queue != nullptr ? queue : combiner->jobQueue.get();
    if (target == nullptr) {
        list.Done(true);
        return Status::Done;
    }
    // The new job shares ownership of the list, which keeps the request alive once this job is
    // dropped.
    target->AddToQueue(std::make_shared<MeshCombiner_GatherMeshDatas>(combiner, groupList), false);
    return Status::Done;
}

// ---- gather mesh data, run the worker ----

MeshCombiner_GatherMeshDatas::~MeshCombiner_GatherMeshDatas() { JoinWorker(); }

// The join comes before Done, since the worker still uses the list and nobody may be told the
// request is over until it has stopped.
void MeshCombiner_GatherMeshDatas::Abandon() {
    JoinWorker();
    MeshCombinerJob::Abandon();
}

// Can be called repeatedly: a thread that never started or was already joined is not joinable. The
// destructor needs it too, as destroying a joinable std::thread terminates the program.
void MeshCombiner_GatherMeshDatas::JoinWorker() {
    if (worker.joinable()) worker.join();
}

// The thread gets raw pointers. They stay valid because this job holds the list and joins in its
// destructor, before its members are destroyed.
void MeshCombiner_GatherMeshDatas::StartWorker() {
    MeshCombiner::CombineGroupList* list = groupList.get();
    MeshCombiner* owner = combiner;
    // Set before the thread exists. Set afterwards, it could overwrite the false of a quick
    // worker, and the job would wait forever.
    workerAlive.store(true, std::memory_order_relaxed);
    try {
        worker = std::thread([this, owner, list] {
            owner->ThreadFunc_Combine(*list);
            workerAlive.store(false, std::memory_order_release);
        });
    } catch (const std::system_error& e) {
        // Without a worker no group gets outputs; the write-back reports them and ends the request.
        workerAlive.store(false, std::memory_order_release);
        Log::WriteError("MeshCombiner could not start the worker for combine id " + std::to_string(list->Id) + " " +
                        e.what());
    }
}

// Entry and slot are paired by the same index. The returned vertex count only feeds the slice
// limit in Update, so a failed entry costs 0.
int32_t MeshCombiner_GatherMeshDatas::GatherEntry(MeshCombiner::CombineGroup& group, int32_t index) {
    MeshCombiner::CombineGroupList& list = *groupList;
    MeshCombiner::MeshObjectDatas& entry = group.ListMeshObjectDatas[static_cast<size_t>(index)];
    MeshCombiner::MeshData& slot = group.MeshDatas[static_cast<size_t>(index)];
    engine::Transform* source = entry.Transform.get();
    auto path = [source] { return Tools::getFullPath(source); };

    if (source == nullptr && entry.Transform.instanceId() != 0) {
        // Found in the scene but destroyed since: its pose is unknown, so it is left out.
        Log::WriteError("source object destroyed before combine id " + std::to_string(list.Id) + " group " +
                        std::to_string(groupIndex) + " entry " + std::to_string(index));
        return 0;
    }
    // A null source at this point means the entry never referred to a transform, so the matrix
    // stored with it gives the pose.
    slot.L2w = source != nullptr ? source->localToWorldMatrix() : entry.LocalToWorldMatrix;
    slot.Mesh = entry.Mesh;
    engine::Mesh* mesh = entry.Mesh.get();
    if (mesh == nullptr) {
        Log::WriteError("Null shared mesh on " + path());
        return 0;
    }

    slot.bounds = mesh->bounds();
    if (mesh->isReadable()) {
        slot.Vertices = mesh->shareVertices();
        TakeTriangles(*mesh, slot);
        slot.Normals = mesh->shareNormals();
        slot.Tangents = mesh->shareTangents();
        slot.Colors = mesh->shareColors32();
        slot.Uv1 = mesh->shareUVs(0);
        slot.Uv2 = mesh->shareUVs(1);
        slot.Uv3 = mesh->shareUVs(2);
        slot.Uv4 = mesh->shareUVs(3);
        slot.Uv5 = mesh->shareUVs(4);
    } else {
        // The engine says once why nothing can be read; the mesh then counts as one without triangles.
        (void)mesh->vertices();
    }
    const size_t vertexCount = slot.Vertices.size;
    const size_t colorCount = slot.Colors.size;
    const MeshCombiner::MeshData::Indices tris = slot.Tris();
    slot.VertexCount = static_cast<int32_t>(vertexCount);

    // A mismatch is only logged; the entry goes on with the colors it has.
    if (list.flagCheck(Flags::IncludeColor) && colorCount != 0 && colorCount != vertexCount) {
        Log::WriteError("color array size mismatch " + std::to_string(colorCount) + " vs " +
                        std::to_string(vertexCount) + " " + path());
    }
    if (tris.size == 0 || vertexCount == 0) {
        Log::WriteError("no tris " + path());
        // Clearing the reference keeps the write-back from disabling or destroying the renderer of
        // an object that adds nothing to the combined mesh.
        entry.MeshRenderer.reset();
    } else if (tris.size >= 4 && tris.data[0] == 0 && tris.data[1] == 0 && tris.data[2] == 0) {
        // Only the first three indices are tested, and only in lists of at least four: 0, 0, 0, 5,
        // 6, 7 ends here, while a lone 0, 0, 0 passes.
        Log::WriteError("zero tris " + path());
        entry.MeshRenderer.reset();
    }
    return slot.VertexCount;
}

Status MeshCombiner_GatherMeshDatas::Update(JobQueue* queue) {
    if (EndedWithCombiner()) return Status::Done;
    MeshCombiner::CombineGroupList& list = *groupList;

    if (State == 255) {
        // On a real-time clock the job polls once per yield. On another clock, with
        // waitForWorkerOnFixedClock set, it falls through to the blocking join, so the number of
        // frames spent does not depend on the worker's speed.
        if (WorkerAlive() && (engine::Time::clock().isRealTime() || !combiner->waitForWorkerOnFixedClock))
            return Status::YieldFrame;
        JoinWorker();
        // Must follow the join: until then the worker may still be using the arrays in this list.
        combiner->KeepSpareArrays(list);
        JobQueue* target = queue != nullptr ? queue : combiner->jobQueue.get();
        if (target == nullptr) {
            list.Done(true);
            return Status::Done;
        }
        target->AddToQueue(std::make_shared<MeshCombiner_SetDataToMeshes>(combiner, groupList), false);
        return Status::Done;
    }

    const int32_t groupCount = static_cast<int32_t>(list.listGroups.size());
    if (groupIndex >= groupCount) {
        // Only a list emptied after gathering ends here.
        list.Done(true);
        return Status::Done;
    }
    MeshCombiner::CombineGroup& group = list.listGroups[static_cast<size_t>(groupIndex)];
    const int32_t entryCount = static_cast<int32_t>(group.ListMeshObjectDatas.size());

    if (State == 0) {
        group.Init(entryCount);
        combiner->LendSpareArrays(group);
        // Refreshes positions before the sort; an entry without a live transform keeps the
        // position it was stored with.
        for (MeshCombiner::MeshObjectDatas& entry : group.ListMeshObjectDatas) {
            if (engine::Transform* t = entry.Transform.get()) entry.Position = t->position();
        }
        // Sorting has to be finished before the first GatherEntry. Reordering entries later would
        // pair them with the wrong slots.
        combiner->SortCombineGroup(group);
        if (!group.ParentTransform) {
            list.Done(true);
            return Status::Done;
        }
        entryIndex = 0;
        State = 1;
        return Status::CallAgain;
    }

    // State 1: one entry.
    if (!group.ParentTransform) {
        list.Done(true);
        return Status::Done;
    }
    // An empty group passes through here once with 0 vertices, and the increment below then moves
    // on to the next group.
    const int32_t verts = entryIndex < entryCount ? GatherEntry(group, entryIndex) : 0;
    ++entryIndex;
    if (entryIndex >= entryCount) {
        ++groupIndex;
        State = 0;
        if (groupIndex >= groupCount) {
            // The worker starts only after the last entry of the last group, so gathering never
            // writes to the list while it runs.
            State = 255;
            StartWorker();
            return Status::YieldFrame;
        }
    }
    if (queue == nullptr) return Status::CallAgain;
    // Counting from zero, entries of 3000 and 2500 vertices are taken in one call: 3000 lets it go
    // on, 5500 ends it. With tiny meshes the count below ends it after ten entries. A new group's
    // start also ends the call, as state 0 returns directly.
    queue->RecursiveIntData += verts;
    if (queue->RecursiveIntData > kSliceVertices) return Status::CallAgain;
    ++queue->RecursiveCount;
    if (queue->RecursiveCount <= kSliceRecursion) return Update(queue);
    return Status::CallAgain;
}

// ---- write back ----

bool MeshCombiner_SetDataToMeshes::SeekOutput(bool logEmptyGroups) {
    // When this returns true, groupIndex and outputIndex name an existing output, which the
    // callers index without a further check.
    MeshCombiner::CombineGroupList& list = *groupList;
    while (groupIndex < static_cast<int32_t>(list.listGroups.size())) {
        const MeshCombiner::CombineGroup& group = list.listGroups[static_cast<size_t>(groupIndex)];
        if (outputIndex < static_cast<int32_t>(group.ListOutput.size())) return true;
        // An outputIndex of 0 separates a group without outputs from one that is finished: with
        // two outputs the index stands at 2 and the group is passed silently.
        if (outputIndex == 0 && logEmptyGroups) {
            // The worker did not finish this group: nothing of it is written and its renderers stay on.
            Log::WriteError("no outputs for combine id " + std::to_string(list.Id) + " group " +
                            std::to_string(groupIndex) + " " + Tools::getFullPath(list.Parent.get()));
        }
        ++groupIndex;
        outputIndex = 0;
    }
    return false;
}

// Goes over the outputs twice: all objects are created first, then the indices return to 0 and the
// meshes are filled one per step.
Status MeshCombiner_SetDataToMeshes::Update(JobQueue* /*queue*/) {
    if (EndedWithCombiner()) return Status::Done;
    MeshCombiner::CombineGroupList& list = *groupList;

    if (State == 0) {
        if (SeekOutput(true)) {
            MeshCombiner::CombineGroup& group = list.listGroups[static_cast<size_t>(groupIndex)];
            if (!group.ParentTransform) {
                list.Done(true);
                return Status::Done;
            }
            combiner->InstantiateMeshOutput(group, group.ListOutput[static_cast<size_t>(outputIndex)]);
            ++outputIndex;
            if (SeekOutput(true)) return Status::CallAgain;
        }
        State = 1;
        groupIndex = 0;
        outputIndex = 0;
        return Status::CallAgain;
    }

    if (!SeekOutput(false)) {
        list.Done(true);
        return Status::Done;
    }
    MeshCombiner::CombineGroup& group = list.listGroups[static_cast<size_t>(groupIndex)];
    MeshCombiner::MeshCombineOutput& output = group.ListOutput[static_cast<size_t>(outputIndex)];
    // An output object destroyed between the two passes ends the whole request. Outputs already
    // written stay, and the source renderers of the others are left as they are.
    if (!output.ParentTransform || !output.GeneratedMesh) {
        list.Done(true);
        return Status::Done;
    }
    WriteOutput(group, output);
    ++outputIndex;
    // Looking ahead here sets Done in the same step that writes the last output, with no extra
    // call.
    if (!SeekOutput(false)) {
        list.Done(true);
        return Status::Done;
    }
    return Status::CallAgain;
}

void MeshCombiner_SetDataToMeshes::WriteOutput(MeshCombiner::CombineGroup& group,
                                               MeshCombiner::MeshCombineOutput& output) {
    MeshCombiner::CombineGroupList& list = *groupList;
    engine::Mesh* mesh = output.GeneratedMesh.get();
    // Read before the moves below, after which output.Verts no longer tells whether there were
    // vertices.
    const bool hasVertices = !output.Verts.empty();
    const bool vertexArrayMissing = !output.JoinDone;

    // The worker's arrays become the mesh's own; absent channels are set empty.
    mesh->SetVertices(std::move(output.Verts));
    mesh->SetNormals(std::move(output.Normals));
    mesh->SetTangents(std::move(output.Tangents));
    mesh->SetColors(std::move(output.Colors));
    mesh->SetUVs(0, std::move(output.Uv1));
    mesh->SetUVs(1, std::move(output.Uv2));
    mesh->SetUVs(2, std::move(output.Uv3));
    mesh->SetUVs(3, std::move(output.Uv4));
    mesh->SetUVs(4, std::move(output.Uv5));
    if (output.JoinDone && output.IndicesChecked) {
        // The worker found every index within the vertices it wrote, and their bounds.
        mesh->SetTrianglesInRange(std::move(output.Tris), 0, output.MaxIndex, output.LocalBounds);
    } else {
        mesh->SetTriangles(std::move(output.Tris), 0);
    }
    if (auto* filter = output.ParentTransform->GetComponent<engine::MeshFilter>()) filter->sharedMesh(mesh);

    // The originals are switched off only when the combined mesh has something to show in their
    // place.
    if (hasVertices) {
        const bool destroy = list.flagCheck(Flags::DestroyRenderersAfterCombine);
        const bool keep = list.flagCheck(Flags::KeepRenderersEnabledAfterCombine);
        for (int32_t index : output.ListMeshIndexesToCombine) {
            engine::MeshRenderer* renderer = group.ListMeshObjectDatas[static_cast<size_t>(index)].MeshRenderer.get();
            // Null for entries rejected while gathering and for renderers destroyed since.
            if (renderer == nullptr) continue;
            // Destroying takes precedence when both flags are set.
            if (destroy) {
                Tools::Destroy(renderer);
            } else if (!keep) {
                renderer->enabled(false);
            }
        }
    } else {
        Log::WriteError("no verts for combine id " + std::to_string(list.Id) + " group " + std::to_string(groupIndex) +
                        " outputIndex " + std::to_string(outputIndex) + " outputVertsTotal " +
                        std::to_string(output.VertexCount) + " array null " + (vertexArrayMissing ? "True" : "False") +
                        Tools::getFullPath(list.Parent.get()));
    }
    // The hook runs once vertices and triangles are set but before the upload, so its changes to
    // the mesh are in place by then.
    combiner->OutputDoneMeshDataSet(output, list);
    mesh->UploadMeshData(true);
}

}  // namespace JobQueueJobs
