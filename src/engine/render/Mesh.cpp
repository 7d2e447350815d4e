/*
 * Stores a mesh's geometry, checks each write to it and derives data such as normals, tangents and
 * bounds. A channel or index setter first tests that the mesh is readable, then that the new data
 * fits the vertex count, and stores it last, so a refused call leaves the mesh as it was. Stored
 * changes end in Changed(), which raises the revision and drops the cached index starts. Positions
 * come first in a build: the other channels are measured against them and indices must point into
 * them. Code that follows indices into vertices_ relies on those checks and does not test again.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/log/Log.h"
#include "engine/render/RuntimeAssets.h"

namespace engine {

// Compares the floats exactly and slot by slot: the same bones and weights listed in another slot
// order are not equal, and a NaN weight makes a value unequal even to itself.
bool operator==(const BoneWeight& a, const BoneWeight& b) {
    return a.weight0 == b.weight0 && a.weight1 == b.weight1 && a.weight2 == b.weight2 && a.weight3 == b.weight3 &&
           a.boneIndex0 == b.boneIndex0 && a.boneIndex1 == b.boneIndex1 && a.boneIndex2 == b.boneIndex2 &&
           a.boneIndex3 == b.boneIndex3;
}

namespace {
template <class T>
const std::vector<T>& Empty() {
    // The getters return references, so a refused read needs an object that outlives the call.
    // There is one such vector for each element type, shared by every mesh.
    static const std::vector<T> empty;
    return empty;
}
}  // namespace

// A new mesh starts with one empty submesh, so SetTriangles(tris, 0) works without setting
// subMeshCount first.
Mesh::Mesh() : submeshes_(1) {}
Mesh::Mesh(std::string_view name) : Object(name), submeshes_(1) {}

// Members not listed keep their defaults: the copy is readable even when the source is not, is not
// marked dynamic, and starts at revision 1 with no index starts computed. Bone weights, bind poses
// and blend shapes are plain vectors and are duplicated at once, unlike the shared arrays.
Mesh::Mesh(const Mesh& source)
    : Object(source.name()),
      vertices_(source.vertices_),
      normals_(source.normals_),
      tangents_(source.tangents_),
      colors_(source.colors_),
      boneWeights_(source.boneWeights_),
      bindposes_(source.bindposes_),
      submeshes_(source.submeshes_),
      blendShapes_(source.blendShapes_),
      bounds_(source.bounds_),
      indexFormat_(source.indexFormat_) {
    for (int32_t i = 0; i < kMaxUvChannels; ++i) uvs_[i] = source.uvs_[i];
}

Mesh::~Mesh() = default;

// Logs the error itself, so callers just return or hand out an empty result. The channel text goes
// into the message and has no effect on the test.
bool Mesh::CheckReadable(const char* channel) const {
    if (readable_) return true;
    Debug::LogError(std::string("Not allowed to access ") + channel + " on mesh '" + name() +
                    "' (isReadable is false; the mesh data was uploaded and marked no longer readable)");
    return false;
}

bool Mesh::CheckLength(size_t length, const char* channel) const {
    // Length 0 passes because an empty array is how a channel is removed. With 4 vertices, lengths
    // 0 and 4 pass and 3 is refused.
    if (length == 0 || length == vertices_.size()) return true;
    Debug::LogError(std::string("Mesh.") + channel + " is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array. (mesh '" + name() + "')");
    return false;
}

// Gives the highest vertex any submesh refers to, base vertex included, or -1 when there are no
// indices. Indices {0, 1, 2} with base vertex 10 give 12. It scans every index, so its cost grows
// with the index lists.
int32_t Mesh::MaxIndexReferenced() const {
    int32_t maxIndex = -1;
    for (const SubMesh& s : submeshes_)
        for (int32_t i : s.indices) maxIndex = std::max(maxIndex, i + s.baseVertex);
    return maxIndex;
}

void Mesh::UploadMeshData(bool markNoLongerReadable) {
    // Passing false leaves the flag as it is, so it does not make an unreadable mesh readable
    // again. The arrays stay in memory either way, and the revision grows in both cases.
    if (markNoLongerReadable) readable_ = false;
    Changed();
}

void Mesh::Clear(bool /*keepVertexLayout*/) {
    if (!CheckReadable("data")) return;
    vertices_.clear();
    normals_.clear();
    tangents_.clear();
    for (auto& uv : uvs_) uv.clear();
    colors_.clear();
    boneWeights_.clear();
    // Each submesh is reset in place, so their number stays the same. The indices have to go
    // together with the positions, since they would otherwise refer to vertices that are gone.
    for (SubMesh& s : submeshes_) s = SubMesh{};
    bounds_ = Bounds();
    Changed();
}

void Mesh::indexFormat(IndexFormat format) {
    // 65535 vertices still pass and 65536 are refused. Asking for UInt32 is accepted at any size.
    if (format == IndexFormat::UInt16 && vertices_.size() > 65535) {
        Debug::LogError("Mesh '" + name() + "': 16-bit indices cannot address " + std::to_string(vertices_.size()) +
                        " vertices");
        return;
    }
    indexFormat_ = format;
    Changed();
}

const std::vector<Vector3>& Mesh::vertices() const {
    return CheckReadable("vertices") ? vertices_.get() : Empty<Vector3>();
}

void Mesh::SetVertices(const std::vector<Vector3>& v) {
    // Tested before the copy is made, so that a refused call does not duplicate a large array
    // first.
    if (!CheckReadable("vertices")) return;
    SetVertices(std::vector<Vector3>(v));
}

void Mesh::SetVertices(std::vector<Vector3>&& v) {
    if (!CheckReadable("vertices")) return;
    // The cast to a signed type matters: without indices the right side is -1, and an unsigned
    // comparison would turn that into a huge number and refuse every array. With highest index 12,
    // 13 vertices are accepted and 12 are refused.
    if (static_cast<int64_t>(v.size()) <= MaxIndexReferenced()) {
        Debug::LogError("Mesh.vertices is too small. The supplied vertex array has less vertices than are referenced by the triangles array. (mesh '" + name() + "')");
        return;
    }
    // Has to be worked out before the move below replaces the old array and its size.
    bool sizeChanged = v.size() != vertices_.size();
    vertices_ = std::move(v);
    // With an unchanged count the other channels stay, so moving the positions of an animated mesh
    // keeps its UVs and colours. Bind poses are not touched in either case, as their number does
    // not depend on the vertex count. The bounds also stay as they were.
    if (sizeChanged) {
        // Channels of another length no longer match; they go, as with a fresh vertex layout.
        normals_.clear();
        tangents_.clear();
        for (auto& uv : uvs_) uv.clear();
        colors_.clear();
        boneWeights_.clear();
        blendShapes_.clear();
    }
    // The format is raised here but not lowered: a mesh that shrinks again keeps UInt32 until
    // indexFormat is called.
    if (vertices_.size() > 65535) indexFormat_ = IndexFormat::UInt32;
    Changed();
}

// Copies through the checked getter, so on an unreadable mesh the error is logged and out ends up
// empty instead of keeping its old contents.
void Mesh::GetVertices(std::vector<Vector3>& out) const { out = vertices(); }

const std::vector<Vector3>& Mesh::normals() const { return CheckReadable("normals") ? normals_.get() : Empty<Vector3>(); }
void Mesh::SetNormals(const std::vector<Vector3>& n) {
    if (!CheckReadable("normals") || !CheckLength(n.size(), "normals")) return;
    normals_ = n;
    Changed();
}
void Mesh::SetNormals(std::vector<Vector3>&& n) {
    if (!CheckReadable("normals") || !CheckLength(n.size(), "normals")) return;
    // The argument is moved from after both checks have passed; this is what leaves a refused
    // array intact for the caller.
    normals_ = std::move(n);
    Changed();
}
void Mesh::GetNormals(std::vector<Vector3>& out) const { out = normals(); }

const std::vector<Vector4>& Mesh::tangents() const {
    return CheckReadable("tangents") ? tangents_.get() : Empty<Vector4>();
}
void Mesh::SetTangents(const std::vector<Vector4>& t) {
    if (!CheckReadable("tangents") || !CheckLength(t.size(), "tangents")) return;
    tangents_ = t;
    Changed();
}
void Mesh::SetTangents(std::vector<Vector4>&& t) {
    if (!CheckReadable("tangents") || !CheckLength(t.size(), "tangents")) return;
    tangents_ = std::move(t);
    Changed();
}
void Mesh::GetTangents(std::vector<Vector4>& out) const { out = tangents(); }

const std::vector<Vector2>& Mesh::GetUVs(int32_t channel) const {
    // The range test has to come before uvs_ is indexed. It also comes before the readable test,
    // so a bad channel number is what gets reported on an unreadable mesh.
    if (channel < 0 || channel >= kMaxUvChannels) {
        Debug::LogError("Mesh UV channel " + std::to_string(channel) + " is out of range (0..7)");
        return Empty<Vector2>();
    }
    return CheckReadable("uv") ? uvs_[channel].get() : Empty<Vector2>();
}
void Mesh::GetUVs(int32_t channel, std::vector<Vector2>& out) const { out = GetUVs(channel); }
void Mesh::SetUVs(int32_t channel, const std::vector<Vector2>& uvs) {
    if (channel < 0 || channel >= kMaxUvChannels) {
        Debug::LogError("Mesh UV channel " + std::to_string(channel) + " is out of range (0..7)");
        return;
    }
    if (!CheckReadable("uv") || !CheckLength(uvs.size(), "uv")) return;
    uvs_[channel] = uvs;
    Changed();
}
void Mesh::SetUVs(int32_t channel, std::vector<Vector2>&& uvs) {
    if (channel < 0 || channel >= kMaxUvChannels) {
        Debug::LogError("Mesh UV channel " + std::to_string(channel) + " is out of range (0..7)");
        return;
    }
    if (!CheckReadable("uv") || !CheckLength(uvs.size(), "uv")) return;
    uvs_[channel] = std::move(uvs);
    Changed();
}
// Unlike GetUVs, a channel out of range gives an empty list without a log entry, and readability
// is not tested.
const std::vector<Vector2>& Mesh::rawUVs(int32_t channel) const {
    return channel >= 0 && channel < kMaxUvChannels ? uvs_[channel].get() : Empty<Vector2>();
}

const std::vector<Color32>& Mesh::colors32() const {
    return CheckReadable("colors") ? colors_.get() : Empty<Color32>();
}
// Builds a new vector on each call, converting every entry to floats; colors32() returns a
// reference to the stored values instead.
std::vector<Color> Mesh::colors() const {
    std::vector<Color> out;
    GetColors(out);
    return out;
}
void Mesh::SetColors(const std::vector<Color32>& c) {
    if (!CheckReadable("colors") || !CheckLength(c.size(), "colors")) return;
    colors_ = c;
    Changed();
}
void Mesh::SetColors(std::vector<Color32>&& c) {
    if (!CheckReadable("colors") || !CheckLength(c.size(), "colors")) return;
    colors_ = std::move(c);
    Changed();
}
// Each float colour is converted to Color32 as it is stored, so reading it back through colors()
// may give slightly different values.
void Mesh::SetColors(const std::vector<Color>& c) {
    if (!CheckReadable("colors") || !CheckLength(c.size(), "colors")) return;
    if (c.empty()) {
        colors_.clear();
    } else {
        // edit() gives the writable array, and assign replaces everything in it, so the old length
        // does not matter.
        colors_.edit().assign(c.begin(), c.end());
    }
    Changed();
}
void Mesh::GetColors(std::vector<Color32>& out) const { out = colors32(); }
void Mesh::GetColors(std::vector<Color>& out) const {
    const auto& c = colors32();
    out.assign(c.begin(), c.end());
}

void Mesh::subMeshCount(int32_t count) {
    if (count < 0) {
        Debug::LogError("Mesh.subMeshCount cannot be negative");
        return;
    }
    // Shrinking drops the last submeshes with their indices, and the bounds are not recalculated.
    // A count of 0 is accepted; SetTriangles then has no valid submesh until the count is raised,
    // while triangles(tris) makes one itself.
    submeshes_.resize(static_cast<size_t>(count));
    Changed();
}

std::vector<int32_t> Mesh::triangles() const {
    std::vector<int32_t> all;
    if (!CheckReadable("triangles")) return all;
    for (const SubMesh& s : submeshes_) {
        // Indices of lines, points or quads would be misread as triples in a combined triangle
        // list, so those submeshes are left out.
        if (s.topology != MeshTopology::Triangles) continue;
        for (int32_t i : s.indices) all.push_back(i + s.baseVertex);
    }
    return all;
}

void Mesh::triangles(const std::vector<int32_t>& tris) {
    if (!CheckReadable("triangles")) return;
    for (int32_t i : tris)
        if (i < 0 || i >= vertexCount()) {
            Debug::LogError("Failed setting triangles. Some indices are referencing out of bounds vertices. (mesh '" + name() + "')");
            return;
        }
    if (tris.size() % 3 != 0) {
        Debug::LogError("Failed setting triangles. The number of supplied triangle indices must be a multiple of 3. (mesh '" + name() + "')");
        return;
    }
    // Replaces the whole list, so any further submeshes vanish and the base vertex goes back to 0.
    // This runs after both checks, because the old submeshes could not be restored once replaced.
    submeshes_.assign(1, SubMesh{tris, MeshTopology::Triangles, 0});
    RecalculateBounds();
    Changed();
}

void Mesh::SetTriangles(const std::vector<int32_t>& tris, int32_t submesh, bool calculateBounds, int32_t baseVertex) {
    SetIndices(tris, MeshTopology::Triangles, submesh, calculateBounds, baseVertex);
}

void Mesh::SetTriangles(std::vector<int32_t>&& tris, int32_t submesh, bool calculateBounds, int32_t baseVertex) {
    SetIndices(std::move(tris), MeshTopology::Triangles, submesh, calculateBounds, baseVertex);
}

void Mesh::SetIndices(const std::vector<int32_t>& indices, MeshTopology topology, int32_t submesh, bool calculateBounds,
                      int32_t baseVertex) {
    if (!CheckReadable("indices")) return;
    // The submesh and index checks happen in the rvalue overload, on the copy made here; the
    // caller's array is left alone.
    SetIndices(std::vector<int32_t>(indices), topology, submesh, calculateBounds, baseVertex);
}

void Mesh::SetIndices(std::vector<int32_t>&& indices, MeshTopology topology, int32_t submesh, bool calculateBounds,
                      int32_t baseVertex) {
    if (!CheckReadable("indices")) return;
    if (submesh < 0 || submesh >= subMeshCount()) {
        Debug::LogError("Failed setting triangles. Submesh index " + std::to_string(submesh) +
                        " is out of bounds. (mesh '" + name() + "')");
        return;
    }
    // Both the raw index and the shifted one must be valid. With 10 vertices and base vertex 4,
    // index 5 refers to vertex 9 and passes, 6 would be vertex 10 and is refused, and -1 is
    // refused although it would land on vertex 3. A negative base vertex is allowed: -2 with index
    // 2 gives vertex 0.
    for (int32_t i : indices)
        if (i < 0 || i + baseVertex < 0 || i + baseVertex >= vertexCount()) {
            Debug::LogError("Failed setting triangles. Some indices are referencing out of bounds vertices. (mesh '" + name() + "')");
            return;
        }
    // The multiple-of-3 rule applies to triangles; the other topologies are stored with whatever
    // count is given.
    if (topology == MeshTopology::Triangles && indices.size() % 3 != 0) {
        Debug::LogError("Failed setting triangles. The number of supplied triangle indices must be a multiple of 3. (mesh '" + name() + "')");
        return;
    }
    SubMesh& s = submeshes_[static_cast<size_t>(submesh)];
    s.indices = std::move(indices);
    s.topology = topology;
    s.baseVertex = baseVertex;
    // Must follow the assignments above, since the bounds are taken from the indices as stored.
    // With calculateBounds false the old bounds stay, which suits a caller that fills several
    // submeshes and recalculates once at the end.
    if (calculateBounds) RecalculateBounds();
    Changed();
}

void Mesh::SetTrianglesInRange(std::vector<int32_t>&& tris, int32_t submesh, int32_t maxIndex, const Bounds& bounds) {
    if (!CheckReadable("indices")) return;
    if (submesh < 0 || submesh >= subMeshCount()) {
        Debug::LogError("Failed setting triangles. Submesh index " + std::to_string(submesh) +
                        " is out of bounds. (mesh '" + name() + "')");
        return;
    }
    // This stands in for the scan in SetIndices, so a maxIndex that is too low lets bad indices
    // through to code that reads vertices_ unchecked. An empty list can pass -1, which is accepted
    // even on a mesh without vertices.
    if (maxIndex >= vertexCount()) {
        Debug::LogError("Failed setting triangles. Some indices are referencing out of bounds vertices. (mesh '" + name() + "')");
        return;
    }
    if (tris.size() % 3 != 0) {
        Debug::LogError("Failed setting triangles. The number of supplied triangle indices must be a multiple of 3. (mesh '" + name() + "')");
        return;
    }
    SubMesh& s = submeshes_[static_cast<size_t>(submesh)];
    s.indices = std::move(tris);
    s.topology = MeshTopology::Triangles;
    // maxIndex describes the raw indices, so a base vertex left from earlier contents would shift
    // them out of the range just checked.
    s.baseVertex = 0;
    bounds_ = bounds;
    Changed();
}

std::vector<int32_t> Mesh::GetTriangles(int32_t submesh) const {
    std::vector<int32_t> out;
    GetTriangles(out, submesh);
    return out;
}

void Mesh::GetTriangles(std::vector<int32_t>& out, int32_t submesh) const {
    // Cleared before any check, so a failed call gives an empty list and not the caller's old
    // contents. The topology is not looked at: a line submesh returns its line indices, which is
    // why GetIndices can forward here.
    out.clear();
    if (!CheckReadable("triangles")) return;
    if (submesh < 0 || submesh >= subMeshCount()) {
        Debug::LogError("Failed getting triangles. Submesh index " + std::to_string(submesh) + " is out of bounds.");
        return;
    }
    const SubMesh& s = submeshes_[static_cast<size_t>(submesh)];
    out.reserve(s.indices.size());
    for (int32_t i : s.indices) out.push_back(i + s.baseVertex);
}

const std::vector<int32_t>& Mesh::rawIndices(int32_t submesh) const {
    if (submesh < 0 || submesh >= subMeshCount()) return Empty<int32_t>();
    return submeshes_[static_cast<size_t>(submesh)].indices.get();
}

std::shared_ptr<const std::vector<Vector3>> Mesh::shareVertices() const {
    // Taking a reference copies no elements; the cost of a copy falls on a later change of the
    // mesh while the reference is still held.
    return CheckReadable("vertices") ? vertices_.share() : nullptr;
}
std::shared_ptr<const std::vector<Vector3>> Mesh::shareNormals() const {
    return CheckReadable("normals") ? normals_.share() : nullptr;
}
std::shared_ptr<const std::vector<Vector4>> Mesh::shareTangents() const {
    return CheckReadable("tangents") ? tangents_.share() : nullptr;
}
std::shared_ptr<const std::vector<Vector2>> Mesh::shareUVs(int32_t channel) const {
    if (channel < 0 || channel >= kMaxUvChannels) {
        Debug::LogError("Mesh UV channel " + std::to_string(channel) + " is out of range (0..7)");
        return nullptr;
    }
    return CheckReadable("uv") ? uvs_[channel].share() : nullptr;
}
std::shared_ptr<const std::vector<Color32>> Mesh::shareColors32() const {
    return CheckReadable("colors") ? colors_.share() : nullptr;
}
std::shared_ptr<const std::vector<int32_t>> Mesh::shareRawIndices(int32_t submesh) const {
    // A submesh that does not exist gives null without a log entry, because the readable test
    // comes last and is skipped then.
    if (submesh < 0 || submesh >= subMeshCount() || !CheckReadable("indices")) return nullptr;
    return submeshes_[static_cast<size_t>(submesh)].indices.share();
}

int32_t Mesh::GetIndexCount(int32_t submesh) const {
    // Goes through rawIndices, so it works on an unreadable mesh and gives 0 for a submesh that
    // does not exist.
    return static_cast<int32_t>(rawIndices(submesh).size());
}

// Computes running totals once per revision and reuses them until the next change. Submeshes with
// 6, 3 and 12 indices give {0, 6, 9, 21}; the extra last entry is the total. It writes mutable
// members although it is const, so even this read is not for several threads at once.
const std::vector<int32_t>& Mesh::IndexStarts() const {
    // revision_ starts at 1 and Changed() sets indexStartsFor_ to 0, so the two differ on first
    // use and after each change. A change to submeshes_ that skipped Changed() would leave stale
    // starts here.
    if (indexStartsFor_ != revision_) {
        indexStarts_.resize(submeshes_.size() + 1);
        int32_t start = 0;
        for (size_t i = 0; i < submeshes_.size(); ++i) {
            indexStarts_[i] = start;
            start += static_cast<int32_t>(submeshes_[i].indices.size());
        }
        indexStarts_[submeshes_.size()] = start;
        indexStartsFor_ = revision_;
    }
    return indexStarts_;
}

int32_t Mesh::GetIndexStart(int32_t submesh) const {
    const auto& starts = IndexStarts();
    if (submesh < 0) return 0;
    // An index past the last submesh is clamped to the extra entry, the total count: with {0, 6,
    // 9, 21}, submesh 7 gives 21.
    return starts[std::min(static_cast<size_t>(submesh), starts.size() - 1)];
}

int32_t Mesh::GetBaseVertex(int32_t submesh) const {
    return submesh >= 0 && submesh < subMeshCount() ? submeshes_[static_cast<size_t>(submesh)].baseVertex : 0;
}

MeshTopology Mesh::GetTopology(int32_t submesh) const {
    return submesh >= 0 && submesh < subMeshCount() ? submeshes_[static_cast<size_t>(submesh)].topology
                                                     : MeshTopology::Triangles;
}

// Describes one submesh by scanning its indices twice, once for the vertex range and once for the
// bounds, so a caller that needs it often should keep the result. A missing submesh gives the
// default descriptor, and an empty one keeps default bounds and a vertex count of 0.
SubMeshDescriptor Mesh::GetSubMesh(int32_t submesh) const {
    SubMeshDescriptor d;
    if (submesh < 0 || submesh >= subMeshCount()) return d;
    const SubMesh& s = submeshes_[static_cast<size_t>(submesh)];
    d.indexStart = GetIndexStart(submesh);
    d.indexCount = static_cast<int32_t>(s.indices.size());
    d.baseVertex = s.baseVertex;
    d.topology = s.topology;
    if (!s.indices.empty()) {
        int32_t lo = s.indices[0], hi = s.indices[0];
        for (int32_t i : s.indices) {
            lo = std::min(lo, i);
            hi = std::max(hi, i);
        }
        // lo and hi are raw indices, so the base vertex is added to the start but cancels out of
        // the count. Indices {5, 6, 9} with base vertex 10 give firstVertex 15 and vertexCount 5:
        // the span includes the unused vertices between.
        d.firstVertex = lo + s.baseVertex;
        d.vertexCount = hi - lo + 1;
        // lo comes from the index list, so this vertex belongs to the submesh and can seed both
        // corners without widening the box.
        Vector3 p = vertices_[static_cast<size_t>(d.firstVertex)];
        Vector3 mn = p, mx = p;
        for (int32_t i : s.indices) {
            const Vector3& v = vertices_[static_cast<size_t>(i + s.baseVertex)];
            mn = Vector3::Min(mn, v);
            mx = Vector3::Max(mx, v);
        }
        d.bounds.SetMinMax(mn, mx);
    }
    return d;
}

const std::vector<BoneWeight>& Mesh::boneWeights() const {
    return CheckReadable("boneWeights") ? boneWeights_ : Empty<BoneWeight>();
}
void Mesh::boneWeights(const std::vector<BoneWeight>& weights) {
    if (!CheckReadable("boneWeights") || !CheckLength(weights.size(), "boneWeights")) return;
    boneWeights_ = weights;
    Changed();
}
const std::vector<Matrix4x4>& Mesh::bindposes() const {
    return CheckReadable("bindposes") ? bindposes_ : Empty<Matrix4x4>();
}
void Mesh::bindposes(const std::vector<Matrix4x4>& poses) {
    // There is no length check, since bind poses go by bone and not by vertex.
    if (!CheckReadable("bindposes")) return;
    bindposes_ = poses;
    Changed();
}

void Mesh::AddBlendShapeFrame(std::string_view shapeName, float frameWeight, const std::vector<Vector3>& deltaVertices,
                              const std::vector<Vector3>& deltaNormals, const std::vector<Vector3>& deltaTangents) {
    if (!CheckReadable("blend shapes")) return;
    // The position deltas are required at full length; normals and tangents may be left empty but
    // not partly filled. Checking all three first means a refused call does not create a shape.
    if (deltaVertices.size() != vertices_.size() || (!deltaNormals.empty() && deltaNormals.size() != vertices_.size()) ||
        (!deltaTangents.empty() && deltaTangents.size() != vertices_.size())) {
        Debug::LogError("Mesh.AddBlendShapeFrame: the delta arrays must have one entry per vertex (mesh '" + name() +
                        "', shape '" + std::string(shapeName) + "')");
        return;
    }
    int32_t index = GetBlendShapeIndex(shapeName);
    if (index < 0) {
        blendShapes_.push_back(BlendShape{std::string(shapeName), {}});
        index = blendShapeCount() - 1;
    }
    // Taken after the push_back above, which may move the shapes and would leave an earlier
    // reference dangling.
    BlendShape& shape = blendShapes_[static_cast<size_t>(index)];
    // Frames stay sorted by strictly rising weight: after 50, a frame at 100 is accepted, while a
    // second one at 100 is refused. A shape just added has no frames and passes, so this return
    // leaves no empty shape behind.
    if (!shape.frames.empty() && frameWeight <= shape.frames.back().weight) {
        Debug::LogError("Mesh.AddBlendShapeFrame: frame weights must increase (shape '" + shape.name + "')");
        return;
    }
    shape.frames.push_back(BlendShapeFrame{frameWeight, deltaVertices, deltaNormals, deltaTangents});
    Changed();
}

std::string Mesh::GetBlendShapeName(int32_t shapeIndex) const {
    if (shapeIndex < 0 || shapeIndex >= blendShapeCount()) {
        Debug::LogError("Mesh.GetBlendShapeName: index " + std::to_string(shapeIndex) + " out of range");
        return {};
    }
    return blendShapes_[static_cast<size_t>(shapeIndex)].name;
}

// Exact, case-sensitive search from the front. -1 means not found, which AddBlendShapeFrame takes
// as the sign to add a new shape.
int32_t Mesh::GetBlendShapeIndex(std::string_view shapeName) const {
    for (size_t i = 0; i < blendShapes_.size(); ++i)
        if (blendShapes_[i].name == shapeName) return static_cast<int32_t>(i);
    return -1;
}

int32_t Mesh::GetBlendShapeFrameCount(int32_t shapeIndex) const {
    // The 0 for an unknown shape lets the frame methods below test frameIndex alone: no frame
    // index is below 0 frames, so a bad shape index fails the same test.
    if (shapeIndex < 0 || shapeIndex >= blendShapeCount()) return 0;
    return static_cast<int32_t>(blendShapes_[static_cast<size_t>(shapeIndex)].frames.size());
}

float Mesh::GetBlendShapeFrameWeight(int32_t shapeIndex, int32_t frameIndex) const {
    if (frameIndex < 0 || frameIndex >= GetBlendShapeFrameCount(shapeIndex)) return 0.0f;
    return blendShapes_[static_cast<size_t>(shapeIndex)].frames[static_cast<size_t>(frameIndex)].weight;
}

void Mesh::GetBlendShapeFrameVertices(int32_t shapeIndex, int32_t frameIndex, std::vector<Vector3>& deltaVertices,
                                      std::vector<Vector3>& deltaNormals, std::vector<Vector3>& deltaTangents) const {
    // Cleared before the range check, so a failed call leaves all three empty. After a successful
    // one the normals or tangents may still be empty, if the frame was added without them.
    deltaVertices.clear();
    deltaNormals.clear();
    deltaTangents.clear();
    if (frameIndex < 0 || frameIndex >= GetBlendShapeFrameCount(shapeIndex)) {
        Debug::LogError("Mesh.GetBlendShapeFrameVertices: shape or frame index out of range");
        return;
    }
    const BlendShapeFrame& f = blendShapes_[static_cast<size_t>(shapeIndex)].frames[static_cast<size_t>(frameIndex)];
    deltaVertices = f.deltaVertices;
    deltaNormals = f.deltaNormals;
    deltaTangents = f.deltaTangents;
}

void Mesh::ClearBlendShapes() {
    blendShapes_.clear();
    Changed();
}

void Mesh::bounds(const Bounds& b) {
    // Taken as given, without a look at the vertices. The next RecalculateBounds replaces it,
    // including the one run by default when triangles are set.
    bounds_ = b;
    Changed();
}

void Mesh::RecalculateBounds() {
    // Handled apart because the loops below would visit nothing and leave the infinite start
    // values in the bounds.
    if (vertices_.empty()) {
        bounds_ = Bounds();
    } else {
        // Only vertices that some index uses count, as a GPU would see it; all of them without indices.
        Vector3 mn = Vector3::positiveInfinity(), mx = Vector3::negativeInfinity();
        // Stays false when all submeshes are empty. The start values are infinities so that the
        // first vertex visited replaces both corners.
        bool any = false;
        for (const SubMesh& s : submeshes_)
            for (int32_t i : s.indices) {
                const Vector3& v = vertices_[static_cast<size_t>(i + s.baseVertex)];
                mn = Vector3::Min(mn, v);
                mx = Vector3::Max(mx, v);
                any = true;
            }
        if (!any)
            for (const Vector3& v : vertices_) {
                mn = Vector3::Min(mn, v);
                mx = Vector3::Max(mx, v);
            }
        bounds_.SetMinMax(mn, mx);
    }
    Changed();
}

// Adds each triangle's face vector to its three corners and normalizes the sums at the end.
// Vertices that triangles share get a smooth normal; separate vertices at the same position are
// not joined, so the edge between them stays hard.
void Mesh::RecalculateNormals() {
    if (!CheckReadable("normals")) return;
    std::vector<Vector3> n(vertices_.size(), Vector3::zero());
    for (const SubMesh& s : submeshes_) {
        if (s.topology != MeshTopology::Triangles) continue;
        // Written as t + 2 < size because size - 2 would wrap round for a list shorter than 2.
        for (size_t t = 0; t + 2 < s.indices.size(); t += 3) {
            size_t a = static_cast<size_t>(s.indices[t] + s.baseVertex);
            size_t b = static_cast<size_t>(s.indices[t + 1] + s.baseVertex);
            size_t c = static_cast<size_t>(s.indices[t + 2] + s.baseVertex);
            // Clockwise front faces (left-handed): the normal is (b - a) x (c - a).
            Vector3 face = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
            // The face vector is added without normalizing: its length is twice the triangle's
            // area, which gives the area weighting. For a (0,0,0), b (0,1,0), c (1,0,0) it is
            // (0,0,-1).
            n[a] += face;
            n[b] += face;
            n[c] += face;
        }
    }
    // Normalizing has to wait until every triangle is added. A vertex no triangle uses still holds
    // the zero vector here.
    for (Vector3& v : n) v = v.normalized();
    normals_ = std::move(n);
    Changed();
}

// Derives tangents from positions, normals and UV channel 0, so after a change of shape the
// normals have to be updated first. It sums the directions in which u and v grow over each
// triangle, then fits the result to each vertex normal.
void Mesh::RecalculateTangents() {
    if (!CheckReadable("tangents")) return;
    const auto& uv0 = uvs_[0];
    if (normals_.size() != vertices_.size() || uv0.size() != vertices_.size()) {
        Debug::LogError("Mesh.RecalculateTangents needs normals and UVs (mesh '" + name() + "')");
        return;
    }
    std::vector<Vector3> tan(vertices_.size(), Vector3::zero());
    std::vector<Vector3> bit(vertices_.size(), Vector3::zero());
    for (const SubMesh& s : submeshes_) {
        if (s.topology != MeshTopology::Triangles) continue;
        for (size_t t = 0; t + 2 < s.indices.size(); t += 3) {
            size_t i[3] = {static_cast<size_t>(s.indices[t] + s.baseVertex),
                           static_cast<size_t>(s.indices[t + 1] + s.baseVertex),
                           static_cast<size_t>(s.indices[t + 2] + s.baseVertex)};
            Vector3 e1 = vertices_[i[1]] - vertices_[i[0]];
            Vector3 e2 = vertices_[i[2]] - vertices_[i[0]];
            float du1 = uv0[i[1]].x - uv0[i[0]].x, dv1 = uv0[i[1]].y - uv0[i[0]].y;
            float du2 = uv0[i[2]].x - uv0[i[0]].x, dv2 = uv0[i[2]].y - uv0[i[0]].y;
            float det = du1 * dv2 - du2 * dv1;
            // A triangle whose UVs fall on a line or a point has no usable direction, and dividing
            // by its near-zero det would spread huge or infinite values to its vertices. It is
            // skipped, and its corners take their tangents from other triangles.
            if (std::fabs(det) < 1e-12f) continue;
            float r = 1.0f / det;
            // Solves e1 = du1*S + dv1*T and e2 = du2*S + dv2*T for S (sdir) and T (tdir). With e1
            // (1,0,0) at UV step (1,0) and e2 (0,1,0) at (0,1), det is 1, sdir is (1,0,0) and tdir
            // is (0,1,0).
            Vector3 sdir = (e1 * dv2 - e2 * dv1) * r;
            Vector3 tdir = (e2 * du1 - e1 * du2) * r;
            for (size_t k : i) {
                tan[k] += sdir;
                bit[k] += tdir;
            }
        }
    }
    std::vector<Vector4>& tangents = tangents_.edit();
    tangents.resize(vertices_.size());
    for (size_t k = 0; k < vertices_.size(); ++k) {
        const Vector3& nrm = normals_[k];
        // Removes the part along the normal so that the tangent lies at right angles to it. Normal
        // (0,0,1) and sum (2,0,1) have dot product 1, leaving (2,0,0), which normalizes to
        // (1,0,0).
        Vector3 t = (tan[k] - nrm * Vector3::Dot(nrm, tan[k])).normalized();
        // w records whether the UVs are mirrored, so that the third axis can be rebuilt as
        // cross(normal, tangent) * w. For normal (0,0,1) and tangent (1,0,0) the cross product is
        // (0,1,0): a bit sum of (0,1,0) gives 1 and (0,-1,0) gives -1. A dot product of exactly 0
        // counts as 1.
        float w = Vector3::Dot(Vector3::Cross(nrm, t), bit[k]) < 0.0f ? -1.0f : 1.0f;
        tangents[k] = Vector4(t, w);
    }
    Changed();
}

int64_t Mesh::indexCountTotal() const {
    int64_t n = 0;
    for (const SubMesh& s : submeshes_) n += static_cast<int64_t>(s.indices.size());
    return n;
}

// Counts triangle submeshes alone: one with 6 triangle indices and one with 8 line indices give 2
// here and 14 from indexCountTotal.
int64_t Mesh::triangleCountTotal() const {
    int64_t n = 0;
    for (const SubMesh& s : submeshes_)
        if (s.topology == MeshTopology::Triangles) n += static_cast<int64_t>(s.indices.size() / 3);
    return n;
}

Mesh* Instantiate(const Mesh* original) {
    if (original == nullptr) return nullptr;
    // The copy constructor keeps the source's name, so the suffix is added afterwards. Cloning a
    // clone adds it again: "Tree(Clone)" becomes "Tree(Clone)(Clone)".
    Mesh* copy = RuntimeAssets::Create<Mesh>(*original);
    copy->name(original->name() + "(Clone)");
    return copy;
}

}  // namespace engine
