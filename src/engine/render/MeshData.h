#pragma once
// MeshData: everything a Mesh holds, as plain values that any thread may build, and its binary form (the
// ".mesh" assets of a bundle, written by the content packer from imported models).
//
// Binary form, all numbers little-endian:
//   "TMSH", u32 version (1), u32 name length, name (UTF-8), u32 vertex count, u32 channel bits
//   (1 normals, 2 tangents, 4 << c UV channel c for c in 0..7, 1024 colours, 2048 bone weights),
//   u32 index format (0: 16-bit, 1: 32-bit), bounds (centre and extents, 6 floats),
//   positions (3 floats per vertex), then each present channel in bit order (normals 3 floats, tangents 4,
//   UVs 2, colours 4 bytes, bone weights 4 floats then 4 i32), u32 bind-pose count and 16 floats each
//   (column-major), u32 submesh count and per submesh u32 topology, i32 base vertex, u32 index count and
//   the indices (u32), u32 blend-shape count and per shape u32 name length, name, u32 frame count and per
//   frame f32 weight, u32 bits (1 normals, 2 tangents), then vertex deltas (3 floats per vertex) and the
//   present normal and tangent deltas.
// Decoding checks every count against the bytes that are left before it allocates, and every index
// against the vertex count: a damaged file is refused with the reason, never read past its end.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/render/Mesh.h"

namespace engine {

struct MeshData {
    struct SubMesh {
        std::vector<int32_t> indices;
        MeshTopology topology = MeshTopology::Triangles;
        int32_t baseVertex = 0;
    };
    struct BlendShapeFrame {
        float weight = 100.0f;
        std::vector<Vector3> deltaVertices, deltaNormals, deltaTangents;
    };
    struct BlendShape {
        std::string name;
        std::vector<BlendShapeFrame> frames;
    };

    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector4> tangents;
    std::vector<Vector2> uvs[Mesh::kMaxUvChannels];
    std::vector<Color32> colors;
    std::vector<BoneWeight> boneWeights;
    std::vector<Matrix4x4> bindposes;
    std::vector<SubMesh> submeshes;
    std::vector<BlendShape> blendShapes;
    Bounds bounds;
    IndexFormat indexFormat = IndexFormat::UInt16;

    // The box around the positions (an empty box at the origin without any).
    static Bounds BoundsOf(const std::vector<Vector3>& positions);
    // Why the parts do not fit together (a channel of another length, an index out of range, a
    // triangle list not a multiple of 3, a blend-shape frame of another length); empty when they do.
    std::string Check() const;
    int64_t triangleCount() const;
};

// The binary form of data.
std::string EncodeMesh(const MeshData& data);
// Reads the binary form. False, with the reason in `error`, for anything that is not a whole, valid mesh.
bool DecodeMesh(std::string_view bytes, MeshData& out, std::string* error = nullptr);

// Every channel, submesh, blend shape and the bounds of a readable mesh.
MeshData MeshDataOf(const Mesh& mesh);

}  // namespace engine
