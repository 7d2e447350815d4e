#pragma once
// Mesh: vertex channels (positions, normals, tangents, 8 UV channels, 8-bit colours), index lists per
// submesh, bone weights and bind poses for skinning, blend shapes, and bounds.
//
// Channels other than positions are either empty or exactly one entry per vertex: a setter given
// another length logs an error and changes nothing. Index lists refer to vertices; indices out of range
// are refused with an error. Setting triangles recalculates the bounds (unless told not to); setting
// vertices does not. Colours are stored as 8 bits per channel; colors() reads them as floats.
//
// UploadMeshData(true) makes the mesh no longer readable: reading or writing its channels then logs an
// error and gives nothing. The renderers keep drawing it (the engine keeps its copy for them).
// revision() grows on every change so a GPU backend knows when to upload again. The setters that take
// an rvalue array take its storage over (no copy); a refused one leaves the argument as it was.
// The vertex channels and each submesh's index list are copy-on-write (SharedArray): share...() hands out
// a read-only reference that keeps the values as they are, even for another thread; the mesh's next
// change of that array then goes into new storage. Copies of a mesh share storage the same way.
// Main thread only (a shared reference's values excepted).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/object/Object.h"
#include "engine/render/SharedArray.h"

namespace engine {

struct MeshData;

struct BoneWeight {
    float weight0 = 0.0f;
    float weight1 = 0.0f;
    float weight2 = 0.0f;
    float weight3 = 0.0f;
    int32_t boneIndex0 = 0;
    int32_t boneIndex1 = 0;
    int32_t boneIndex2 = 0;
    int32_t boneIndex3 = 0;
};
bool operator==(const BoneWeight& a, const BoneWeight& b);

enum class IndexFormat : int32_t { UInt16 = 0, UInt32 = 1 };
enum class MeshTopology : int32_t { Triangles = 0, Quads = 2, Lines = 3, LineStrip = 4, Points = 5 };

struct SubMeshDescriptor {
    int32_t indexStart = 0;
    int32_t indexCount = 0;
    int32_t baseVertex = 0;
    MeshTopology topology = MeshTopology::Triangles;
    Bounds bounds;
    int32_t firstVertex = 0;
    int32_t vertexCount = 0;
};

class Mesh final : public Object {
public:
    static constexpr int32_t kMaxUvChannels = 8;

    Mesh();
    explicit Mesh(std::string_view name);
    // A copy of every channel, submesh, blend shape and the bounds, with the same name; readable.
    explicit Mesh(const Mesh& source);
    Mesh& operator=(const Mesh&) = delete;
    ~Mesh() override;

    bool isReadable() const { return readable_; }
    // Marks the data uploaded; with markNoLongerReadable the channels can no longer be read or written.
    void UploadMeshData(bool markNoLongerReadable);
    void MarkDynamic() { dynamic_ = true; }
    bool isDynamic() const { return dynamic_; }
    // Removes all vertex data and all indices (keepVertexLayout is accepted for compatibility).
    void Clear(bool keepVertexLayout = true);
    // Replaces every channel, submesh and blend shape, the bounds and the index format by those of data
    // (moved in; the name stays). False, with an error and nothing changed, when the mesh is not readable
    // or the data does not fit together (MeshData::Check).
    bool Assign(MeshData&& data);

    int32_t vertexCount() const { return static_cast<int32_t>(vertices_.size()); }
    IndexFormat indexFormat() const { return indexFormat_; }
    // UInt16 is refused while the mesh has more than 65535 vertices.
    void indexFormat(IndexFormat format);

    // Positions. Fewer vertices than the indices refer to are refused.
    const std::vector<Vector3>& vertices() const;
    void vertices(const std::vector<Vector3>& v) { SetVertices(v); }
    void SetVertices(const std::vector<Vector3>& v);
    void SetVertices(std::vector<Vector3>&& v);
    void GetVertices(std::vector<Vector3>& out) const;

    const std::vector<Vector3>& normals() const;
    void normals(const std::vector<Vector3>& n) { SetNormals(n); }
    void SetNormals(const std::vector<Vector3>& n);
    void SetNormals(std::vector<Vector3>&& n);
    void GetNormals(std::vector<Vector3>& out) const;

    const std::vector<Vector4>& tangents() const;
    void tangents(const std::vector<Vector4>& t) { SetTangents(t); }
    void SetTangents(const std::vector<Vector4>& t);
    void SetTangents(std::vector<Vector4>&& t);
    void GetTangents(std::vector<Vector4>& out) const;

    // UV channel 0..7 (uv is 0, uv2 is 1, ... uv8 is 7).
    const std::vector<Vector2>& GetUVs(int32_t channel) const;
    void GetUVs(int32_t channel, std::vector<Vector2>& out) const;
    void SetUVs(int32_t channel, const std::vector<Vector2>& uvs);
    void SetUVs(int32_t channel, std::vector<Vector2>&& uvs);
    const std::vector<Vector2>& uv() const { return GetUVs(0); }
    void uv(const std::vector<Vector2>& v) { SetUVs(0, v); }
    const std::vector<Vector2>& uv2() const { return GetUVs(1); }
    void uv2(const std::vector<Vector2>& v) { SetUVs(1, v); }
    const std::vector<Vector2>& uv3() const { return GetUVs(2); }
    void uv3(const std::vector<Vector2>& v) { SetUVs(2, v); }
    const std::vector<Vector2>& uv4() const { return GetUVs(3); }
    void uv4(const std::vector<Vector2>& v) { SetUVs(3, v); }
    const std::vector<Vector2>& uv5() const { return GetUVs(4); }
    void uv5(const std::vector<Vector2>& v) { SetUVs(4, v); }
    const std::vector<Vector2>& uv6() const { return GetUVs(5); }
    void uv6(const std::vector<Vector2>& v) { SetUVs(5, v); }
    const std::vector<Vector2>& uv7() const { return GetUVs(6); }
    void uv7(const std::vector<Vector2>& v) { SetUVs(6, v); }
    const std::vector<Vector2>& uv8() const { return GetUVs(7); }
    void uv8(const std::vector<Vector2>& v) { SetUVs(7, v); }

    // 8-bit colours.
    const std::vector<Color32>& colors32() const;
    void colors32(const std::vector<Color32>& c) { SetColors(c); }
    std::vector<Color> colors() const;
    void colors(const std::vector<Color>& c) { SetColors(c); }
    void SetColors(const std::vector<Color32>& c);
    void SetColors(std::vector<Color32>&& c);
    void SetColors(const std::vector<Color>& c);
    void GetColors(std::vector<Color32>& out) const;
    void GetColors(std::vector<Color>& out) const;

    // Submeshes. Setting the count keeps the first ones and adds empty ones.
    int32_t subMeshCount() const { return static_cast<int32_t>(submeshes_.size()); }
    void subMeshCount(int32_t count);
    // Triangles of every submesh, one after the other (with each submesh's base vertex added).
    std::vector<int32_t> triangles() const;
    // Makes the mesh one submesh with these triangles.
    void triangles(const std::vector<int32_t>& tris);
    void SetTriangles(const std::vector<int32_t>& tris, int32_t submesh, bool calculateBounds = true,
                      int32_t baseVertex = 0);
    void SetTriangles(std::vector<int32_t>&& tris, int32_t submesh, bool calculateBounds = true,
                      int32_t baseVertex = 0);
    void SetIndices(const std::vector<int32_t>& indices, MeshTopology topology, int32_t submesh,
                    bool calculateBounds = true, int32_t baseVertex = 0);
    void SetIndices(std::vector<int32_t>&& indices, MeshTopology topology, int32_t submesh,
                    bool calculateBounds = true, int32_t baseVertex = 0);
    // SetTriangles (base vertex 0) for a caller that built the list itself and knows that every index lies
    // in [0, maxIndex]: the indices are not scanned again, and bounds (those of the vertices the mesh's
    // indices use) become the mesh's bounds instead of being recalculated. Refused with SetTriangles'
    // errors when maxIndex is not below the vertex count or the count is not a multiple of 3.
    void SetTrianglesInRange(std::vector<int32_t>&& tris, int32_t submesh, int32_t maxIndex, const Bounds& bounds);
    // The submesh's indices (base vertex added); empty for a submesh that does not exist (with an error).
    std::vector<int32_t> GetTriangles(int32_t submesh) const;
    void GetTriangles(std::vector<int32_t>& out, int32_t submesh) const;
    std::vector<int32_t> GetIndices(int32_t submesh) const { return GetTriangles(submesh); }
    int32_t GetIndexCount(int32_t submesh) const;
    int32_t GetIndexStart(int32_t submesh) const;
    int32_t GetBaseVertex(int32_t submesh) const;
    MeshTopology GetTopology(int32_t submesh) const;
    SubMeshDescriptor GetSubMesh(int32_t submesh) const;
    // Raw index list of a submesh without its base vertex (renderers read it; works when not readable).
    const std::vector<int32_t>& rawIndices(int32_t submesh) const;

    // Skinning.
    const std::vector<BoneWeight>& boneWeights() const;
    void boneWeights(const std::vector<BoneWeight>& weights);
    const std::vector<Matrix4x4>& bindposes() const;
    void bindposes(const std::vector<Matrix4x4>& poses);

    // Blend shapes: named shapes with frames of per-vertex deltas (normals and tangents may be empty).
    int32_t blendShapeCount() const { return static_cast<int32_t>(blendShapes_.size()); }
    void AddBlendShapeFrame(std::string_view shapeName, float frameWeight, const std::vector<Vector3>& deltaVertices,
                            const std::vector<Vector3>& deltaNormals, const std::vector<Vector3>& deltaTangents);
    std::string GetBlendShapeName(int32_t shapeIndex) const;
    int32_t GetBlendShapeIndex(std::string_view shapeName) const;
    int32_t GetBlendShapeFrameCount(int32_t shapeIndex) const;
    float GetBlendShapeFrameWeight(int32_t shapeIndex, int32_t frameIndex) const;
    void GetBlendShapeFrameVertices(int32_t shapeIndex, int32_t frameIndex, std::vector<Vector3>& deltaVertices,
                                    std::vector<Vector3>& deltaNormals, std::vector<Vector3>& deltaTangents) const;
    void ClearBlendShapes();

    // Local bounds.
    const Bounds& bounds() const { return bounds_; }
    void bounds(const Bounds& b);
    void RecalculateBounds();
    // Smooth normals from the triangles (area weighted).
    void RecalculateNormals();
    void RecalculateTangents();

    uint64_t revision() const { return revision_; }
    // Vertex data for renderers, whether readable or not.
    const std::vector<Vector3>& rawVertices() const { return vertices_.get(); }
    const std::vector<Vector3>& rawNormals() const { return normals_.get(); }
    const std::vector<Vector2>& rawUVs(int32_t channel) const;
    const std::vector<Color32>& rawColors() const { return colors_.get(); }
    const std::vector<BoneWeight>& rawBoneWeights() const { return boneWeights_; }
    const std::vector<Matrix4x4>& rawBindposes() const { return bindposes_; }
    // Read-only references to a channel's or a submesh's raw index list as they are now (see SharedArray):
    // they keep these values for their holder, whatever happens to the mesh afterwards, and may be read on
    // another thread. Null for an empty channel, a submesh that does not exist, or (with the reader's
    // error) a mesh that is not readable.
    std::shared_ptr<const std::vector<Vector3>> shareVertices() const;
    std::shared_ptr<const std::vector<Vector3>> shareNormals() const;
    std::shared_ptr<const std::vector<Vector4>> shareTangents() const;
    std::shared_ptr<const std::vector<Vector2>> shareUVs(int32_t channel) const;
    std::shared_ptr<const std::vector<Color32>> shareColors32() const;
    std::shared_ptr<const std::vector<int32_t>> shareRawIndices(int32_t submesh) const;
    // Total number of indices over all submeshes, and of triangles of the triangle submeshes.
    int64_t indexCountTotal() const;
    int64_t triangleCountTotal() const;

private:
    struct SubMesh {
        SharedArray<int32_t> indices;
        MeshTopology topology = MeshTopology::Triangles;
        int32_t baseVertex = 0;
    };
    struct BlendShapeFrame {
        float weight = 0.0f;
        std::vector<Vector3> deltaVertices, deltaNormals, deltaTangents;
    };
    struct BlendShape {
        std::string name;
        std::vector<BlendShapeFrame> frames;
    };

    bool CheckReadable(const char* channel) const;
    const std::vector<int32_t>& IndexStarts() const;
    bool CheckLength(size_t length, const char* channel) const;
    int32_t MaxIndexReferenced() const;
    void Changed() {
        ++revision_;
        indexStartsFor_ = 0;
    }

    SharedArray<Vector3> vertices_;
    SharedArray<Vector3> normals_;
    SharedArray<Vector4> tangents_;
    SharedArray<Vector2> uvs_[kMaxUvChannels];
    SharedArray<Color32> colors_;
    std::vector<BoneWeight> boneWeights_;
    std::vector<Matrix4x4> bindposes_;
    std::vector<SubMesh> submeshes_;
    std::vector<BlendShape> blendShapes_;
    Bounds bounds_;
    IndexFormat indexFormat_ = IndexFormat::UInt16;
    mutable std::vector<int32_t> indexStarts_;  // start of each submesh in the concatenated index list
    mutable uint64_t indexStartsFor_ = 0;       // revision indexStarts_ was computed for
    bool readable_ = true;
    bool dynamic_ = false;
    uint64_t revision_ = 1;
};

// A copy of original kept by the engine (RuntimeAssets), named original's name + "(Clone)".
Mesh* Instantiate(const Mesh* original);

}  // namespace engine
