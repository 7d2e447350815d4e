/*
 * Turns plain mesh values into a byte string and back, and moves them into and out of a Mesh.
 * Encoding walks the parts in one fixed sequence and decoding must walk the same one, since the
 * bytes hold counts and channel bits but no offsets; a change on one side needs its twin on the
 * other. Decoding gathers into a local value and hands it over only once the whole input is used
 * up and the consistency check passes. The same check guards the step that loads values into a
 * live Mesh.
 */
#include "engine/render/MeshData.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <utility>

#include "engine/log/Log.h"

namespace engine {

static_assert(std::endian::native == std::endian::little, "the mesh codec copies little-endian numbers as they are");
// Whole arrays of these types are copied as raw memory, so padding or another member size would
// change the byte layout. Bone weights are not covered here and go field by field instead.
static_assert(sizeof(Vector3) == 12 && sizeof(Vector4) == 16 && sizeof(Vector2) == 8 && sizeof(Color32) == 4);
static_assert(sizeof(Matrix4x4) == 64);

namespace {

constexpr char kMagic[4] = {'T', 'M', 'S', 'H'};
constexpr uint32_t kVersion = 1;
// UV channel c uses the bit kUv0 << c, so channels 0 to 7 take 4 to 512 and end just below
// kColors; channel 3, for example, is 4 << 3 = 32.
constexpr uint32_t kNormals = 1, kTangents = 2, kUv0 = 4, kColors = 1024, kBoneWeights = 2048;
// 0xFF * 4 is 1020, the eight UV bits together. A bit outside this mask has to be refused, as the
// size of the data behind it would be unknown.
constexpr uint32_t kKnownChannels = kNormals | kTangents | (0xFFu * kUv0) | kColors | kBoneWeights;
constexpr uint32_t kFrameNormals = 1, kFrameTangents = 2;

// Appends values with no alignment or separators, so the order of the calls is the format.
class Writer {
public:
    void u32(uint32_t v) { bytes(&v, 4); }
    void i32(int32_t v) { bytes(&v, 4); }
    void f32(float v) { bytes(&v, 4); }
    // The length goes first because there is no terminator: "Cube" becomes the number 4 and four
    // characters, 8 bytes in all.
    void text(const std::string& s) {
        u32(static_cast<uint32_t>(s.size()));
        out_.append(s);
    }
    // Writes no element count: the caller stores one beforehand or relies on the vertex count and
    // the channel bits. An empty vector leaves no trace in the output.
    template <class T>
    void array(const std::vector<T>& v) {
        if (!v.empty()) bytes(v.data(), v.size() * sizeof(T));
    }
    void bytes(const void* p, size_t n) { out_.append(static_cast<const char*>(p), n); }
    std::string take() { return std::move(out_); }

private:
    std::string out_;
};

// Reads forward through a view it does not own, so the bytes must outlive it. The first failure
// sticks: later reads consume nothing and numbers come back as 0. A caller can therefore chain
// many reads and ask failed() once, but must ask before it judges a value.
class Reader {
public:
    explicit Reader(std::string_view in) : in_(in) {}
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    size_t left() const { return in_.size() - pos_; }

    // Keeps the first reason, since later ones merely follow from it. The reason must not be
    // empty, because failed() looks at nothing but this text.
    bool fail(std::string why) {
        if (error_.empty()) error_ = std::move(why);
        return false;
    }
    bool bytes(void* p, size_t n, const char* what) {
        if (failed()) return false;
        if (n > left()) return fail(std::string("the file ends inside the ") + what);
        if (n > 0) std::memcpy(p, in_.data() + pos_, n);
        pos_ += n;
        return true;
    }
    uint32_t u32(const char* what) {
        uint32_t v = 0;
        bytes(&v, 4, what);
        return v;
    }
    int32_t i32(const char* what) {
        int32_t v = 0;
        bytes(&v, 4, what);
        return v;
    }
    float f32(const char* what) {
        float v = 0;
        bytes(&v, 4, what);
        return v;
    }
    std::string text(const char* what) {
        uint32_t n = u32(what);
        if (failed()) return {};
        // substr would quietly cut the string short instead of failing, and pos_ would then pass
        // the end and make left() wrap around to a huge number.
        if (n > left()) {
            fail(std::string("the ") + what + " is longer than the file");
            return {};
        }
        std::string s(in_.substr(pos_, n));
        pos_ += n;
        return s;
    }
    // `count` elements; refused before allocating when they cannot fit in what is left.
    template <class T>
    bool array(std::vector<T>& v, uint64_t count, const char* what) {
        if (failed()) return false;
        // Dividing what is left avoids the overflow that count * sizeof(T) could hit. With 30
        // bytes left and 12-byte elements, 30 / 12 = 2, so a count of 3 is refused.
        if (count > left() / sizeof(T)) return fail(std::string("the ") + what + " do not fit in the file");
        v.resize(static_cast<size_t>(count));
        return bytes(v.data(), v.size() * sizeof(T), what);
    }

private:
    std::string_view in_;
    size_t pos_ = 0;
    std::string error_;
};

std::string LengthError(const char* channel, size_t got, size_t vertices) {
    return std::string(channel) + " has " + std::to_string(got) + " entries for " + std::to_string(vertices) +
           " vertices";
}

}  // namespace

Bounds MeshData::BoundsOf(const std::vector<Vector3>& positions) {
    Bounds b;
    if (positions.empty()) return b;
    // Starting from the first point rather than from zero keeps the box of a mesh far from the
    // origin from stretching back to it.
    Vector3 mn = positions[0], mx = positions[0];
    for (const Vector3& p : positions) {
        mn = Vector3(std::min(mn.x, p.x), std::min(mn.y, p.y), std::min(mn.z, p.z));
        mx = Vector3(std::max(mx.x, p.x), std::max(mx.y, p.y), std::max(mx.z, p.z));
    }
    b.SetMinMax(mn, mx);
    return b;
}

// Goes from channels to submeshes to blend shapes and stops at the first mismatch, so the text
// names one problem even when there are several. Bind poses, bone indices and bounds are not
// examined.
std::string MeshData::Check() const {
    const size_t n = vertices.size();
    auto channel = [n](const char* name, size_t size) -> std::string {
        // An empty channel counts as absent; any other size must equal the vertex count. With 100
        // vertices, 0 or 100 normals pass, and 99 give "normals has 99 entries for 100 vertices".
        return size == 0 || size == n ? std::string() : LengthError(name, size, n);
    };
    std::string e;
    if (!(e = channel("normals", normals.size())).empty()) return e;
    if (!(e = channel("tangents", tangents.size())).empty()) return e;
    for (int c = 0; c < Mesh::kMaxUvChannels; ++c)
        if (!(e = channel("a UV channel", uvs[c].size())).empty()) return e;
    if (!(e = channel("colours", colors.size())).empty()) return e;
    if (!(e = channel("bone weights", boneWeights.size())).empty()) return e;
    if (indexFormat == IndexFormat::UInt16 && n > 65535)
        return "16-bit indices cannot address " + std::to_string(n) + " vertices";
    for (size_t s = 0; s < submeshes.size(); ++s) {
        const SubMesh& sm = submeshes[s];
        if (sm.topology == MeshTopology::Triangles && sm.indices.size() % 3 != 0)
            return "submesh " + std::to_string(s) + " has a triangle list whose length is not a multiple of 3";
        for (int32_t i : sm.indices) {
            // Widened to 64 bits so that adding the base vertex cannot overflow. Index 10 with
            // base -4 reaches vertex 6; index 2 with that base gives -2 and is refused. A negative
            // index is refused even when the base would lift it into range.
            const int64_t v = int64_t(i) + sm.baseVertex;
            if (i < 0 || v < 0 || v >= static_cast<int64_t>(n))
                return "submesh " + std::to_string(s) + " has index " + std::to_string(v) + " beyond the " +
                       std::to_string(n) + " vertices";
        }
    }
    for (const BlendShape& shape : blendShapes) {
        float last = -std::numeric_limits<float>::infinity();
        for (const BlendShapeFrame& f : shape.frames) {
            if (f.deltaVertices.size() != n || (!f.deltaNormals.empty() && f.deltaNormals.size() != n) ||
                (!f.deltaTangents.empty() && f.deltaTangents.size() != n))
                return "blend shape '" + shape.name + "' has a frame of another length than the vertices";
            // The negated comparison also refuses a NaN weight, and starting from minus infinity
            // lets any finite first weight through. Weights 50 and 100 pass; 50 and 50 do not.
            if (!(f.weight > last)) return "blend shape '" + shape.name + "' has frame weights that do not increase";
            last = f.weight;
        }
    }
    return {};
}

// Other topologies add nothing; a triangle list of 36 indices adds 12.
int64_t MeshData::triangleCount() const {
    int64_t t = 0;
    for (const SubMesh& s : submeshes)
        if (s.topology == MeshTopology::Triangles) t += static_cast<int64_t>(s.indices.size() / 3);
    return t;
}

// Expects data that passes Check: the vertex count is written once and stands for the length of
// each present channel and delta array, so a differing length would shift all that follows. For a
// mesh named "Cube", the positions begin at byte 52.
std::string EncodeMesh(const MeshData& d) {
    Writer w;
    w.bytes(kMagic, 4);
    w.u32(kVersion);
    w.text(d.name);
    const size_t n = d.vertices.size();
    w.u32(static_cast<uint32_t>(n));
    // Worked out before the channels are written, as the bits tell the reader which arrays to
    // expect. Normals and UV channel 0 alone give 1 | 4 = 5.
    uint32_t bits = 0;
    if (!d.normals.empty()) bits |= kNormals;
    if (!d.tangents.empty()) bits |= kTangents;
    for (int c = 0; c < Mesh::kMaxUvChannels; ++c)
        if (!d.uvs[c].empty()) bits |= kUv0 << c;
    if (!d.colors.empty()) bits |= kColors;
    if (!d.boneWeights.empty()) bits |= kBoneWeights;
    w.u32(bits);
    w.u32(d.indexFormat == IndexFormat::UInt32 ? 1u : 0u);
    w.f32(d.bounds.center.x);
    w.f32(d.bounds.center.y);
    w.f32(d.bounds.center.z);
    w.f32(d.bounds.extents.x);
    w.f32(d.bounds.extents.y);
    w.f32(d.bounds.extents.z);
    w.array(d.vertices);
    w.array(d.normals);
    w.array(d.tangents);
    for (int c = 0; c < Mesh::kMaxUvChannels; ++c) w.array(d.uvs[c]);
    w.array(d.colors);
    // Takes 32 bytes per vertex, weights before indices, whatever the struct's own layout; the
    // decoder's size test relies on that 32.
    for (const BoneWeight& bw : d.boneWeights) {
        w.f32(bw.weight0);
        w.f32(bw.weight1);
        w.f32(bw.weight2);
        w.f32(bw.weight3);
        w.i32(bw.boneIndex0);
        w.i32(bw.boneIndex1);
        w.i32(bw.boneIndex2);
        w.i32(bw.boneIndex3);
    }
    w.u32(static_cast<uint32_t>(d.bindposes.size()));
    w.array(d.bindposes);
    w.u32(static_cast<uint32_t>(d.submeshes.size()));
    for (const MeshData::SubMesh& s : d.submeshes) {
        w.u32(static_cast<uint32_t>(s.topology));
        w.i32(s.baseVertex);
        w.u32(static_cast<uint32_t>(s.indices.size()));
        w.array(s.indices);
    }
    w.u32(static_cast<uint32_t>(d.blendShapes.size()));
    for (const MeshData::BlendShape& shape : d.blendShapes) {
        w.text(shape.name);
        w.u32(static_cast<uint32_t>(shape.frames.size()));
        for (const MeshData::BlendShapeFrame& f : shape.frames) {
            w.f32(f.weight);
            // Vertex deltas have no bit because Check demands them in each frame.
            w.u32((f.deltaNormals.empty() ? 0u : kFrameNormals) | (f.deltaTangents.empty() ? 0u : kFrameTangents));
            w.array(f.deltaVertices);
            w.array(f.deltaNormals);
            w.array(f.deltaTangents);
        }
    }
    return w.take();
}

// `out` keeps its old content on failure, and `error` may be null and is written only then. Since
// reads after a failure do nothing, the steps can run on without testing each result until the
// reader's error is reported near the end.
bool DecodeMesh(std::string_view bytes, MeshData& out, std::string* error) {
    auto failWith = [error](const std::string& why) {
        if (error) *error = "not a valid mesh: " + why;
        return false;
    };
    Reader r(bytes);
    char magic[4] = {};
    if (!r.bytes(magic, 4, "header") || std::memcmp(magic, kMagic, 4) != 0) return failWith("no mesh header");
    const uint32_t version = r.u32("header");
    // A failed read returns 0, so without the failed() test a header cut short would be reported
    // as an unknown version 0.
    if (!r.failed() && version != kVersion) return failWith("version " + std::to_string(version) + " is not known");
    MeshData d;
    d.name = r.text("name");
    const uint32_t n = r.u32("header");
    const uint32_t bits = r.u32("header");
    if (!r.failed() && (bits & ~kKnownChannels) != 0) return failWith("unknown channels");
    const uint32_t format = r.u32("header");
    if (!r.failed() && format > 1) return failWith("unknown index format");
    d.indexFormat = format == 1 ? IndexFormat::UInt32 : IndexFormat::UInt16;
    d.bounds.center.x = r.f32("bounds");
    d.bounds.center.y = r.f32("bounds");
    d.bounds.center.z = r.f32("bounds");
    d.bounds.extents.x = r.f32("bounds");
    d.bounds.extents.y = r.f32("bounds");
    d.bounds.extents.z = r.f32("bounds");
    r.array(d.vertices, n, "positions");
    // The bits say which channels are there, not where they start, so this order must match the
    // encoder's.
    if (bits & kNormals) r.array(d.normals, n, "normals");
    if (bits & kTangents) r.array(d.tangents, n, "tangents");
    for (int c = 0; c < Mesh::kMaxUvChannels; ++c)
        if (bits & (kUv0 << c)) r.array(d.uvs[c], n, "UVs");
    if (bits & kColors) r.array(d.colors, n, "colours");
    if (bits & kBoneWeights) {
        // Tested before the resize, so a large count in a short file cannot claim the memory. One
        // entry is eight 4-byte fields: 100 bytes left allow 100 / 32 = 3.
        if (!r.failed() && n > r.left() / 32) return failWith("the bone weights do not fit in the file");
        d.boneWeights.resize(r.failed() ? 0 : n);
        for (BoneWeight& bw : d.boneWeights) {
            bw.weight0 = r.f32("bone weights");
            bw.weight1 = r.f32("bone weights");
            bw.weight2 = r.f32("bone weights");
            bw.weight3 = r.f32("bone weights");
            bw.boneIndex0 = r.i32("bone weights");
            bw.boneIndex1 = r.i32("bone weights");
            bw.boneIndex2 = r.i32("bone weights");
            bw.boneIndex3 = r.i32("bone weights");
        }
    }
    r.array(d.bindposes, r.u32("bind poses"), "bind poses");
    const uint32_t submeshes = r.u32("submeshes");
    // A submesh takes at least 12 bytes: topology, base vertex and index count.
    if (!r.failed() && submeshes > r.left() / 12) return failWith("the submeshes do not fit in the file");
    d.submeshes.resize(r.failed() ? 0 : submeshes);
    for (MeshData::SubMesh& s : d.submeshes) {
        const uint32_t topology = r.u32("submeshes");
        // Accepts 0 and 2 to 5, and comes before the cast so that no other number becomes a
        // MeshTopology.
        if (!r.failed() && topology != 0 && (topology < 2 || topology > 5)) return failWith("unknown topology");
        s.topology = static_cast<MeshTopology>(topology);
        s.baseVertex = r.i32("submeshes");
        r.array(s.indices, r.u32("indices"), "indices");
    }
    const uint32_t shapes = r.u32("blend shapes");
    // A shape takes at least 8 bytes, its name length and frame count; a frame below also takes at
    // least 8, its weight and bits.
    if (!r.failed() && shapes > r.left() / 8) return failWith("the blend shapes do not fit in the file");
    d.blendShapes.resize(r.failed() ? 0 : shapes);
    for (MeshData::BlendShape& shape : d.blendShapes) {
        shape.name = r.text("blend shape name");
        const uint32_t frames = r.u32("blend shapes");
        if (!r.failed() && frames > r.left() / 8) return failWith("the blend-shape frames do not fit in the file");
        shape.frames.resize(r.failed() ? 0 : frames);
        for (MeshData::BlendShapeFrame& f : shape.frames) {
            f.weight = r.f32("blend shapes");
            const uint32_t fb = r.u32("blend shapes");
            r.array(f.deltaVertices, n, "blend-shape deltas");
            if (fb & kFrameNormals) r.array(f.deltaNormals, n, "blend-shape deltas");
            if (fb & kFrameTangents) r.array(f.deltaTangents, n, "blend-shape deltas");
        }
    }
    // Comes before the other two tests because, after a failed read, they would describe
    // half-filled data instead of the cause.
    if (r.failed()) return failWith(r.error());
    if (r.left() != 0) return failWith(std::to_string(r.left()) + " bytes follow the mesh");
    // The reads settled only the sizes; indices and frame weights are judged here.
    if (std::string why = d.Check(); !why.empty()) return failWith(why);
    out = std::move(d);
    return true;
}

MeshData MeshDataOf(const Mesh& mesh) {
    MeshData d;
    d.name = mesh.name();
    // A mesh that is not readable yields its name alone, with empty arrays and default bounds.
    if (!mesh.isReadable()) return d;
    d.vertices = mesh.vertices();
    d.normals = mesh.normals();
    d.tangents = mesh.tangents();
    for (int c = 0; c < Mesh::kMaxUvChannels; ++c) d.uvs[c] = mesh.GetUVs(c);
    d.colors = mesh.colors32();
    d.boneWeights = mesh.boneWeights();
    d.bindposes = mesh.bindposes();
    d.submeshes.resize(static_cast<size_t>(mesh.subMeshCount()));
    for (int32_t s = 0; s < mesh.subMeshCount(); ++s) {
        d.submeshes[static_cast<size_t>(s)].indices = mesh.rawIndices(s);
        d.submeshes[static_cast<size_t>(s)].topology = mesh.GetTopology(s);
        d.submeshes[static_cast<size_t>(s)].baseVertex = mesh.GetBaseVertex(s);
    }
    for (int32_t b = 0; b < mesh.blendShapeCount(); ++b) {
        MeshData::BlendShape shape;
        shape.name = mesh.GetBlendShapeName(b);
        for (int32_t f = 0; f < mesh.GetBlendShapeFrameCount(b); ++f) {
            MeshData::BlendShapeFrame frame;
            frame.weight = mesh.GetBlendShapeFrameWeight(b, f);
            mesh.GetBlendShapeFrameVertices(b, f, frame.deltaVertices, frame.deltaNormals, frame.deltaTangents);
            shape.frames.push_back(std::move(frame));
        }
        d.blendShapes.push_back(std::move(shape));
    }
    d.bounds = mesh.bounds();
    d.indexFormat = mesh.indexFormat();
    return d;
}

// Both tests come before the first move, so a refusal leaves the mesh's arrays and `data` as they
// were, while success strips `data` of its arrays. The mesh keeps its own name, and the bounds are
// taken as given, so the caller must set them beforehand.
bool Mesh::Assign(MeshData&& data) {
    if (!CheckReadable("data")) return false;
    if (std::string why = data.Check(); !why.empty()) {
        Debug::LogError("Mesh '" + name() + "': " + why);
        return false;
    }
    vertices_ = std::move(data.vertices);
    normals_ = std::move(data.normals);
    tangents_ = std::move(data.tangents);
    for (int c = 0; c < kMaxUvChannels; ++c) uvs_[c] = std::move(data.uvs[c]);
    colors_ = std::move(data.colors);
    boneWeights_ = std::move(data.boneWeights);
    bindposes_ = std::move(data.bindposes);
    submeshes_.clear();
    submeshes_.reserve(std::max<size_t>(1, data.submeshes.size()));
    for (MeshData::SubMesh& s : data.submeshes) submeshes_.push_back(SubMesh{std::move(s.indices), s.topology, s.baseVertex});
    // Data without submeshes still leaves one default entry, so the list is not empty after a
    // successful call; the reserve above allows for it with its minimum of 1.
    if (submeshes_.empty()) submeshes_.emplace_back();
    blendShapes_.clear();
    for (MeshData::BlendShape& shape : data.blendShapes) {
        BlendShape b{std::move(shape.name), {}};
        for (MeshData::BlendShapeFrame& f : shape.frames)
            b.frames.push_back(BlendShapeFrame{f.weight, std::move(f.deltaVertices), std::move(f.deltaNormals),
                                               std::move(f.deltaTangents)});
        blendShapes_.push_back(std::move(b));
    }
    bounds_ = data.bounds;
    indexFormat_ = vertices_.size() > 65535 ? IndexFormat::UInt32 : data.indexFormat;
    // Runs last, once the members above hold the new content.
    Changed();
    return true;
}

}  // namespace engine
