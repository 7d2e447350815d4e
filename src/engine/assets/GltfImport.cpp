/*
 * Imports a glTF 2.0 model, text or binary, into an ImportedModel and turns that into bundle
 * entries. ImportGltf checks the required extensions, lets tinygltf parse the file with callbacks
 * that fetch buffer files through the options, and hands the result to an Importer. The Importer
 * walks the node tree first, because skins and animations refer to nodes by the paths it records,
 * then builds meshes, then clips. Positions, rotations and matrices are mirrored in x as they are
 * read, so later steps work in engine space. ModelBundleEntries writes the finished model as a
 * template, meshes and clips.
 */
#include "engine/assets/GltfImport.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "engine/assets/AssetPath.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/serialize/Fields.h"
#include "engine/serialize/JsonValue.h"

namespace engine {

namespace {

// Accessors larger than this are refused (a model that size is a mistake, and the limit keeps a forged
// count from asking for gigabytes before anything is read).
constexpr uint64_t kMaxElements = uint64_t(1) << 24;
// An accessor that no buffer backs element by element (one without a buffer view reads as zeros; a sparse
// one sets a few of them) may declare at most kMaxUnbackedElements elements, and at most
// kUnbackedElementsPerByte per byte of the model's own files (the file and its buffer files): a few bytes
// of text cannot ask for hundreds of megabytes of mesh.
constexpr uint64_t kMaxUnbackedElements = 1000000;
// A model of 1000 bytes may declare 64000 such elements in an accessor; from 15625 bytes on, the
// limit of a million applies.
constexpr uint64_t kUnbackedElementsPerByte = 64;
// Node trees deeper than this are refused (the walk is recursive).
constexpr int kMaxDepth = 256;

// ---- space conversion (glTF right-handed to the engine's left-handed, mirrored in x) ----

Vector3 MirrorPoint(float x, float y, float z) { return Vector3(-x, y, z); }
// Mirroring in x leaves a turn about the x axis as it is and reverses turns about y and z. A
// quarter turn about y, (0, 0.707, 0, 0.707), becomes (0, -0.707, 0, 0.707).
Quaternion MirrorRotation(float x, float y, float z, float w) { return Quaternion(x, -y, -z, w); }
// S * m * S with S = diag(-1, 1, 1, 1).
Matrix4x4 MirrorMatrix(const Matrix4x4& m) {
    // S on the left negates row 0 and S on the right negates column 0, so the entry at (0, 0) is
    // negated twice and keeps its sign. The x translation at (0, 3) changes sign, as MirrorPoint
    // does it for a point.
    Matrix4x4 r = m;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            if ((row == 0) != (col == 0)) r(row, col) = -m(row, col);
    return r;
}

bool Finite(float v) { return std::isfinite(v); }

// Names become segments of bundle paths and node paths, so a separator inside one would split it:
// "Arm/L" becomes "Arm_L". The fallback is used for an empty name alone.
std::string SafeName(std::string name, std::string_view fallback) {
    for (char& c : name)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) c = '_';
    if (name.empty()) name = std::string(fallback);
    return name;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Hands out names that are unique ignoring case (bundle paths ignore case), warning about changes.
class UniqueNames {
public:
    // Tries the name itself, then name_1, name_2 and so on until one is free. After "Box", "box"
    // becomes "box_1"; if "box_1" is asked for later, it becomes "box_1_1". `renamed` is called
    // just when the result differs from the request.
    std::string Take(std::string name, const std::function<void(const std::string&)>& renamed) {
        std::string candidate = name;
        for (int n = 1; used_.count(Lower(candidate)); ++n) candidate = name + "_" + std::to_string(n);
        if (candidate != name) renamed(candidate);
        used_.insert(Lower(candidate));
        return candidate;
    }

private:
    // Lower-cased names, while Take returns them in their own case.
    std::unordered_set<std::string> used_;
};

// ---- file access for ".gltf" files that name other files ----

struct FileAccess {
    // Borrowed from the caller of ImportGltf and needed as long as the reader runs.
    const GltfImportOptions* options = nullptr;
    // File contents by name, without a leading "./".
    std::map<std::string, std::string> cache;
    // The names in the order they were first fetched, each once.
    std::vector<std::string> read;
};

// A file name below the model's folder: no root, drive, scheme, backslash, empty, "." or ".." segment.
bool SafeRelativeUri(const std::string& uri) {
    if (uri.empty() || uri.find('\\') != std::string::npos || uri.find(':') != std::string::npos) return false;
    size_t start = 0;
    // Runs while start <= size, so a trailing slash yields one more, empty segment: "a/" is
    // refused, as are "/a", "a//b" and "a/../b". "data/mesh.bin" passes.
    while (start <= uri.size()) {
        size_t end = uri.find('/', start);
        if (end == std::string::npos) end = uri.size();
        const std::string_view segment(uri.data() + start, end - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        start = end + 1;
    }
    return true;
}

bool Fetch(FileAccess& access, std::string uri) {
    // The reader joins names to its base folder, "." here.
    if (uri.starts_with("./")) uri.erase(0, 2);
    // Names enter the cache only after the checks below, so a hit needs no second check. It also
    // keeps `read` free of duplicates.
    if (access.cache.count(uri)) return true;
    if (!SafeRelativeUri(uri) || !access.options || !access.options->readFile) return false;
    std::string bytes;
    if (!access.options->readFile(uri, bytes)) return false;
    access.cache.emplace(uri, std::move(bytes));
    access.read.push_back(uri);
    return true;
}

// Answering whether a file exists already fetches it; the read that follows is then served from
// the cache, and options->readFile is called once for a file that it could read.
bool FsFileExists(const std::string& path, void* user) { return Fetch(*static_cast<FileAccess*>(user), path); }
// The path stays as it is: no home folder or environment variable is expanded.
std::string FsExpandFilePath(const std::string& path, void*) { return path; }
bool FsReadWholeFile(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* user) {
    auto& access = *static_cast<FileAccess*>(user);
    if (!Fetch(access, path)) {
        if (err) *err += "cannot read '" + path + "'\n";
        return false;
    }
    // Drops the same "./" as Fetch does, or the look-up would miss the key and operator[] would
    // insert an empty file.
    const std::string& bytes = access.cache[path.starts_with("./") ? path.substr(2) : path];
    out->assign(bytes.begin(), bytes.end());
    return true;
}
bool FsWriteWholeFile(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
    if (err) *err += "the import writes no files\n";
    return false;
}
// Images are not used (materials come from ".mat" files): nothing is decoded.
bool IgnoreImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) {
    // True tells the reader that the image is dealt with, so a model with images still loads.
    return true;
}

// ---- accessors ----

int ComponentSize(int componentType) {
    switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_BYTE:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return 1;
        case TINYGLTF_COMPONENT_TYPE_SHORT:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return 2;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
        case TINYGLTF_COMPONENT_TYPE_FLOAT: return 4;
        // Zero marks a component type that cannot be read; Read turns it into an error, for values
        // as well as for sparse indices.
        default: return 0;
    }
}

// The number of components of an element type. MAT2 and MAT3 have no case because no caller of
// Read accepts them.
int ComponentCount(int type) {
    switch (type) {
        case TINYGLTF_TYPE_SCALAR: return 1;
        case TINYGLTF_TYPE_VEC2: return 2;
        case TINYGLTF_TYPE_VEC3: return 3;
        case TINYGLTF_TYPE_VEC4: return 4;
        case TINYGLTF_TYPE_MAT4: return 16;
        default: return 0;
    }
}

// For error texts. It knows MAT2 and MAT3 too, since an accessor of such a type is refused by
// name.
const char* TypeName(int type) {
    switch (type) {
        case TINYGLTF_TYPE_SCALAR: return "SCALAR";
        case TINYGLTF_TYPE_VEC2: return "VEC2";
        case TINYGLTF_TYPE_VEC3: return "VEC3";
        case TINYGLTF_TYPE_VEC4: return "VEC4";
        case TINYGLTF_TYPE_MAT2: return "MAT2";
        case TINYGLTF_TYPE_MAT3: return "MAT3";
        case TINYGLTF_TYPE_MAT4: return "MAT4";
        default: return "unknown";
    }
}

// Reads one component as a double, which holds a 32-bit integer exactly, so vertex indices lose
// nothing on the way. The values are copied with memcpy because a view may place them at an
// address that is not aligned for their type.
double ReadComponent(const unsigned char* p, int componentType, bool normalized) {
    switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT: {
            float f;
            std::memcpy(&f, p, 4);
            return f;
        }
        case TINYGLTF_COMPONENT_TYPE_BYTE: {
            int8_t v;
            std::memcpy(&v, p, 1);
            // The signed range reaches one step further below zero: -128 / 127 is about -1.008 and
            // is clamped to -1.
            return normalized ? std::max(v / 127.0, -1.0) : v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return normalized ? p[0] / 255.0 : p[0];
        case TINYGLTF_COMPONENT_TYPE_SHORT: {
            int16_t v;
            std::memcpy(&v, p, 2);
            return normalized ? std::max(v / 32767.0, -1.0) : v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            uint16_t v;
            std::memcpy(&v, p, 2);
            return normalized ? v / 65535.0 : v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
            uint32_t v;
            std::memcpy(&v, p, 4);
            return v;
        }
        default: return 0.0;
    }
}

// What ImportPrimitive reads from one primitive, already in engine space. The optional vertex
// lists are either empty or as long as `positions`; MeshFor relies on that when it joins several
// primitives into one mesh.
struct Channels {
    std::vector<Vector3> positions, normals;
    std::vector<Vector4> tangents;
    std::vector<Vector2> uv[2];
    std::vector<Color32> colors;
    std::vector<BoneWeight> weights;
    std::vector<uint32_t> indices;  // triangle list
    struct Target {
        // Changes to position, normal and tangent. A stored target has `dv` at full length, filled
        // with zeros if need be; `dn` and `dt` stay empty when the model gives none.
        std::vector<Vector3> dv, dn, dt;
    };
    std::vector<Target> targets;
    // The glTF material index; a negative number means none.
    int material = -1;
    bool hasJoints = false;
};

// Does one import. It keeps references to the model, the result and the error list, which must
// outlive it. Run drives the steps; paths_, globals_ and nodes_ are filled by the node walk and
// read by the mesh and animation steps after it.
class Importer {
public:
    // `modelBytes`: the size of the model's file and the buffer files it read.
    Importer(const tinygltf::Model& model, std::string file, uint64_t modelBytes, ImportedModel& out,
             std::vector<std::string>& errors)
        : m_(model),
          file_(std::move(file)),
          modelBytes_(modelBytes),
          unbackedBudget_(std::min(kMaxUnbackedElements, kUnbackedElementsPerByte * modelBytes)),
          out_(out),
          errors_(errors) {}

    bool Run(std::string_view rootName);

private:
    // Records why the import ends and returns false, so that a caller can write `return
    // Fail(...)`. Warn records something the import can go on without.
    bool Fail(const std::string& why) {
        errors_.push_back(file_ + ": " + why);
        return false;
    }
    void Warn(const std::string& what) { out_.warnings.push_back(file_ + ": " + what); }

    // Finds `count` elements in a buffer view. After success, element i starts at first + i *
    // stride, and all of them have been checked to lie inside the view.
    bool View(int viewIndex, uint64_t byteOffset, uint64_t count, uint64_t elemSize, const unsigned char*& first,
              uint64_t& stride, const std::string& what);
    // Every component of the accessor as a double, sparse values applied; `types` lists the accepted
    // element types.
    bool Read(int accessorIndex, std::initializer_list<int> types, bool integral, std::vector<double>& out,
              int& components, const std::string& what);
    bool ReadFloats(int accessorIndex, std::initializer_list<int> types, std::vector<float>& out, int& components,
                    const std::string& what);

    // Fills `c` from one primitive. `jointCount` is the number of joints of the skin, or -1 when
    // the mesh is built without one; joint numbers are not compared with anything then.
    bool ImportPrimitive(const tinygltf::Primitive& p, const std::string& meshName, int primitiveIndex,
                         int jointCount, Channels& c);
    int MeshFor(int meshIndex, int skinIndex, const std::vector<Matrix4x4>& bindposes, int jointCount);
    bool BuildNode(int nodeIndex, ImportedNode& node, const std::string& path, const Matrix4x4& parentGlobal,
                   int depth);
    // Sets position, rotation and scale from the node's matrix or from its separate parts. Parts
    // that the node leaves out keep the value they had on entry.
    bool NodeMatrix(const tinygltf::Node& n, Vector3& t, Quaternion& r, Vector3& s);
    bool AttachMeshes();
    bool ImportAnimations();
    std::string LowestCommonAncestor(const std::vector<int>& nodes) const;
    // The bounds of a skinned mesh at the rest pose, in the space `rootInverse` maps template space to.
    Bounds SkinnedBounds(const MeshData& d, const std::vector<int>& joints, const Matrix4x4& rootInverse) const;

    const tinygltf::Model& m_;
    std::string file_;
    uint64_t modelBytes_;
    // The limit for a single accessor, derived from modelBytes_ in the constructor.
    uint64_t unbackedBudget_;
    ImportedModel& out_;
    std::vector<std::string>& errors_;

    // Per glTF node in the scene: its path from the template root, its rest pose in template space, and
    // the imported node it became.
    std::unordered_map<int, std::string> paths_;
    // Used to place joints and root bones when the bounds of a skinned mesh are computed.
    std::unordered_map<int, Matrix4x4> globals_;
    // The pointers lead into the `children` lists of the result. They stay valid because each list
    // gets its full size before its first child is visited and is not resized afterwards.
    std::vector<std::pair<int, ImportedNode*>> nodes_;
    // The skin is part of the key because bind poses and the check of joint numbers depend on it;
    // one glTF mesh used with two skins is imported twice.
    std::map<std::pair<int, int>, int> meshes_;  // (glTF mesh, skin) -> imported mesh
    UniqueNames meshNames_;
    std::vector<std::string> materialNames_;
};

bool Importer::View(int viewIndex, uint64_t byteOffset, uint64_t count, uint64_t elemSize, const unsigned char*& first,
                    uint64_t& stride, const std::string& what) {
    if (viewIndex < 0 || static_cast<size_t>(viewIndex) >= m_.bufferViews.size())
        return Fail(what + " names buffer view " + std::to_string(viewIndex) + ", which does not exist");
    const tinygltf::BufferView& view = m_.bufferViews[static_cast<size_t>(viewIndex)];
    if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= m_.buffers.size())
        return Fail(what + ": buffer view " + std::to_string(viewIndex) + " names buffer " +
                    std::to_string(view.buffer) + ", which does not exist");
    const std::vector<unsigned char>& data = m_.buffers[static_cast<size_t>(view.buffer)].data;
    // Tested by subtraction, so that huge offsets and lengths cannot wrap around and pass.
    if (view.byteOffset > data.size() || view.byteLength > data.size() - view.byteOffset)
        return Fail(what + ": buffer view " + std::to_string(viewIndex) + " (" + std::to_string(view.byteLength) +
                    " bytes at " + std::to_string(view.byteOffset) + ") lies outside buffer " +
                    std::to_string(view.buffer) + " (" + std::to_string(data.size()) + " bytes)");
    // A stride of zero means that the elements are tightly packed.
    stride = view.byteStride != 0 ? view.byteStride : elemSize;
    if (stride < elemSize)
        return Fail(what + ": the stride of buffer view " + std::to_string(viewIndex) + " is shorter than an element");
    first = data.data() + view.byteOffset;
    // Without elements there is nothing to bound; `first` then points at the start of the view and
    // must not be read through.
    if (count == 0) return true;
    // The last element needs its own size but not a whole stride. With elements of 12 bytes, a
    // stride of 16 and a view of 44 bytes, (44 - 12) / 16 = 2, so up to 3 elements fit and the
    // third ends at byte 44. The count is at least 1 here, so count - 1 does not wrap.
    if (byteOffset > view.byteLength || elemSize > view.byteLength - byteOffset ||
        count - 1 > (view.byteLength - byteOffset - elemSize) / stride)
        return Fail(what + ": " + std::to_string(count) + " elements do not fit in buffer view " +
                    std::to_string(viewIndex));
    first += byteOffset;
    return true;
}

bool Importer::Read(int accessorIndex, std::initializer_list<int> types, bool integral, std::vector<double>& out,
                    int& components, const std::string& what) {
    if (accessorIndex < 0 || static_cast<size_t>(accessorIndex) >= m_.accessors.size())
        return Fail(what + " names accessor " + std::to_string(accessorIndex) + ", which does not exist");
    const tinygltf::Accessor& a = m_.accessors[static_cast<size_t>(accessorIndex)];
    if (std::find(types.begin(), types.end(), a.type) == types.end())
        return Fail(what + " has elements of type " + TypeName(a.type) + ", which it cannot have");
    const int compSize = ComponentSize(a.componentType);
    if (compSize == 0) return Fail(what + " has an unknown component type " + std::to_string(a.componentType));
    // Asked for by joints and indices, where a fraction would have no meaning.
    if (integral && a.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT)
        return Fail(what + " must hold whole numbers, not floats");
    components = ComponentCount(a.type);
    // Both limits on the count come before `out` is allocated, as the count is merely a number in
    // the file at this point.
    if (a.count > kMaxElements) return Fail(what + " has " + std::to_string(a.count) + " elements, too many");
    // A sparse accessor falls under the smaller limit even when it also names a buffer view.
    if ((a.bufferView < 0 || a.sparse.isSparse) && a.count > unbackedBudget_)
        return Fail(what + ": accessor " + std::to_string(accessorIndex) +
                    (a.name.empty() ? std::string() : " '" + a.name + "'") + " declares " + std::to_string(a.count) +
                    (a.sparse.isSparse ? " elements in a sparse accessor" : " elements without a buffer view") +
                    ", more than the " + std::to_string(unbackedBudget_) + " a model of " +
                    std::to_string(modelBytes_) + " bytes may declare");
    const uint64_t elemSize = uint64_t(compSize) * uint64_t(components);
    // Starts as zeros, which is what an accessor without a buffer view must read as.
    out.assign(a.count * static_cast<size_t>(components), 0.0);
    // Joint numbers and indices are taken as they stand, even if the accessor is marked as
    // normalized.
    const bool normalized = a.normalized && !integral;
    if (a.bufferView >= 0) {
        const unsigned char* first = nullptr;
        uint64_t stride = 0;
        if (!View(a.bufferView, a.byteOffset, a.count, elemSize, first, stride, what)) return false;
        for (size_t i = 0; i < a.count; ++i)
            for (int c = 0; c < components; ++c)
                out[i * static_cast<size_t>(components) + static_cast<size_t>(c)] =
                    ReadComponent(first + i * stride + static_cast<uint64_t>(c * compSize), a.componentType, normalized);
    }
    // Applied after the dense values, because the sparse ones replace single elements of them.
    if (a.sparse.isSparse) {
        const auto& sp = a.sparse;
        if (sp.count < 0 || static_cast<uint64_t>(sp.count) > a.count)
            return Fail(what + " has more sparse values than elements");
        const int indexSize = ComponentSize(sp.indices.componentType);
        // With these three refused, the types that remain are the unsigned ones.
        if (indexSize == 0 || sp.indices.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT ||
            sp.indices.componentType == TINYGLTF_COMPONENT_TYPE_BYTE ||
            sp.indices.componentType == TINYGLTF_COMPONENT_TYPE_SHORT)
            return Fail(what + " has sparse indices of a kind that cannot index");
        if (sp.indices.byteOffset < 0 || sp.values.byteOffset < 0) return Fail(what + " has a negative sparse offset");
        const unsigned char* idx = nullptr;
        const unsigned char* val = nullptr;
        uint64_t idxStride = 0, valStride = 0;
        const uint64_t count = static_cast<uint64_t>(sp.count);
        if (!View(sp.indices.bufferView, static_cast<uint64_t>(sp.indices.byteOffset), count, uint64_t(indexSize), idx,
                  idxStride, what + " (sparse indices)"))
            return false;
        if (!View(sp.values.bufferView, static_cast<uint64_t>(sp.values.byteOffset), count, elemSize, val, valStride,
                  what + " (sparse values)"))
            return false;
        for (uint64_t i = 0; i < count; ++i) {
            const double at = ReadComponent(idx + i * idxStride, sp.indices.componentType, false);
            // Tested before the cast, since `e` picks the place in `out` that is written.
            if (at < 0 || at >= static_cast<double>(a.count)) return Fail(what + " has a sparse index out of range");
            const size_t e = static_cast<size_t>(at);
            for (int c = 0; c < components; ++c)
                out[e * static_cast<size_t>(components) + static_cast<size_t>(c)] =
                    ReadComponent(val + i * valStride + static_cast<uint64_t>(c * compSize), a.componentType, normalized);
        }
    }
    return true;
}

// Read, narrowed to float. The finite check comes after the narrowing and guards what is built
// from the values: one NaN would spread into bounds, normals and curves. `out` is replaced, so one
// vector can serve several calls.
bool Importer::ReadFloats(int accessorIndex, std::initializer_list<int> types, std::vector<float>& out,
                          int& components, const std::string& what) {
    std::vector<double> raw;
    if (!Read(accessorIndex, types, false, raw, components, what)) return false;
    out.resize(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        out[i] = static_cast<float>(raw[i]);
        if (!Finite(out[i])) return Fail(what + " holds a value that is not a finite number (NaN or infinite)");
    }
    return true;
}

// ---- meshes ----

bool Importer::ImportPrimitive(const tinygltf::Primitive& p, const std::string& meshName, int primitiveIndex,
                               int jointCount, Channels& c) {
    const std::string where = "mesh '" + meshName + "' primitive " + std::to_string(primitiveIndex);
    // A negative mode means that none was given, and glTF's default is triangles.
    const int mode = p.mode < 0 ? TINYGLTF_MODE_TRIANGLES : p.mode;
    if (mode != TINYGLTF_MODE_TRIANGLES && mode != TINYGLTF_MODE_TRIANGLE_STRIP && mode != TINYGLTF_MODE_TRIANGLE_FAN) {
        // Indexed by the glTF mode numbers 0 to 3, so the order of the texts matters.
        static const char* const kModes[] = {"points", "lines", "a line loop", "a line strip"};
        return Fail(where + " is drawn as " + (mode >= 0 && mode < 4 ? kModes[mode] : "an unknown mode") +
                    "; only triangles can be imported");
    }
    // The accessor index of an attribute, or -1 when the primitive does not have it.
    auto attribute = [&](const char* name) -> int {
        auto it = p.attributes.find(name);
        return it == p.attributes.end() ? -1 : it->second;
    };
    const int positionAccessor = attribute("POSITION");
    if (positionAccessor < 0) return Fail(where + " has no positions");
    std::vector<float> f;
    int comps = 0;
    if (!ReadFloats(positionAccessor, {TINYGLTF_TYPE_VEC3}, f, comps, where + " positions")) return false;
    // The number of vertices. The other attributes are held against it, and so are the indices.
    const size_t n = f.size() / 3;
    c.positions.resize(n);
    for (size_t i = 0; i < n; ++i) c.positions[i] = MirrorPoint(f[i * 3], f[i * 3 + 1], f[i * 3 + 2]);

    // Looks at `f` and `comps`, which each ReadFloats call overwrites, so it must come right after
    // the read it is meant to check.
    auto sameCount = [&](const std::string& what) {
        if (f.size() / static_cast<size_t>(comps) == n) return true;
        return Fail(where + " has " + std::to_string(f.size() / static_cast<size_t>(comps)) + " " + what + " for " +
                    std::to_string(n) + " positions");
    };
    if (int a = attribute("NORMAL"); a >= 0) {
        if (!ReadFloats(a, {TINYGLTF_TYPE_VEC3}, f, comps, where + " normals") || !sameCount("normals")) return false;
        c.normals.resize(n);
        for (size_t i = 0; i < n; ++i) c.normals[i] = MirrorPoint(f[i * 3], f[i * 3 + 1], f[i * 3 + 2]);
    }
    if (int a = attribute("TANGENT"); a >= 0) {
        if (!ReadFloats(a, {TINYGLTF_TYPE_VEC4}, f, comps, where + " tangents") || !sameCount("tangents")) return false;
        c.tangents.resize(n);
        // x is mirrored like any direction. w, the side on which the bitangent lies, changes sign
        // too, because the cross product of two mirrored vectors points opposite to the mirrored
        // cross product.
        for (size_t i = 0; i < n; ++i) c.tangents[i] = Vector4(-f[i * 4], f[i * 4 + 1], f[i * 4 + 2], -f[i * 4 + 3]);
    }
    for (int set = 0; set < 2; ++set) {
        const std::string name = "TEXCOORD_" + std::to_string(set);
        if (int a = attribute(name.c_str()); a >= 0) {
            if (!ReadFloats(a, {TINYGLTF_TYPE_VEC2}, f, comps, where + " UV set " + std::to_string(set)) ||
                !sameCount("UVs"))
                return false;
            c.uv[set].resize(n);
            // glTF counts v from the top of the image and the engine from the bottom: 0.25 becomes
            // 0.75.
            for (size_t i = 0; i < n; ++i) c.uv[set][i] = Vector2(f[i * 2], 1.0f - f[i * 2 + 1]);
        }
    }
    if (int a = attribute("COLOR_0"); a >= 0) {
        if (!ReadFloats(a, {TINYGLTF_TYPE_VEC3, TINYGLTF_TYPE_VEC4}, f, comps, where + " colours") ||
            !sameCount("colours"))
            return false;
        c.colors.resize(n);
        for (size_t i = 0; i < n; ++i) {
            // The step between colours is 3 or 4 floats, depending on the accessor; colours
            // without alpha become opaque.
            const float* v = &f[i * static_cast<size_t>(comps)];
            c.colors[i] = Color32(Color(v[0], v[1], v[2], comps == 4 ? v[3] : 1.0f));
        }
    }

    // Up to eight influences per vertex (two sets), kept as the four largest, summing to 1.
    std::vector<std::pair<int32_t, float>> influences[2];
    int sets = 0;
    for (int set = 0; set < 2; ++set) {
        const int ja = attribute(("JOINTS_" + std::to_string(set)).c_str());
        const int wa = attribute(("WEIGHTS_" + std::to_string(set)).c_str());
        if (ja < 0 && wa < 0) continue;
        // Joints and weights are meaningful as a pair alone. A set that has neither is skipped, so
        // set 1 may be missing.
        if (ja < 0 || wa < 0) return Fail(where + " has joints without weights or weights without joints");
        std::vector<double> joints;
        int jc = 0;
        if (!Read(ja, {TINYGLTF_TYPE_VEC4}, true, joints, jc, where + " joints")) return false;
        if (!ReadFloats(wa, {TINYGLTF_TYPE_VEC4}, f, comps, where + " weights") || !sameCount("weights")) return false;
        if (joints.size() / 4 != n)
            return Fail(where + " has " + std::to_string(joints.size() / 4) + " joints for " + std::to_string(n) +
                        " positions");
        influences[set].resize(n * 4);
        // Four pairs per vertex: those of vertex i are at i * 4 to i * 4 + 3.
        for (size_t i = 0; i < n * 4; ++i) influences[set][i] = {static_cast<int32_t>(joints[i]), f[i]};
        ++sets;
    }
    c.hasJoints = sets > 0;
    if (c.hasJoints) {
        c.weights.resize(n);
        // Counted over the whole primitive, so that each kind gives one warning and not one per
        // vertex.
        size_t normalized = 0, dropped = 0;
        std::vector<std::pair<int32_t, float>> v;
        for (size_t i = 0; i < n; ++i) {
            v.clear();
            for (int set = 0; set < 2; ++set) {
                if (influences[set].empty()) continue;
                for (int k = 0; k < 4; ++k) {
                    auto [joint, weight] = influences[set][i * 4 + static_cast<size_t>(k)];
                    // Leaves out unused slots before the joint number is looked at, so a slot with
                    // weight zero may hold any number.
                    if (weight == 0.0f) continue;
                    if (weight < 0.0f) return Fail(where + " has a negative bone weight");
                    if (jointCount >= 0 && joint >= jointCount)
                        return Fail(where + " names joint " + std::to_string(joint) + " of a skin with " +
                                    std::to_string(jointCount) + " joints");
                    v.emplace_back(joint, weight);
                }
            }
            // The four largest are kept (ties in the order the sets list them), then scaled to sum to 1.
            std::stable_sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
            // Set when influences were dropped: the rest then falls short of 1 as a matter of
            // course, and scaling it is not counted as a flaw of the model.
            bool cut = false;
            if (v.size() > 4) {
                v.resize(4);
                ++dropped;
                cut = true;
            }
            float sum = 0.0f;
            for (auto& [j, w] : v) sum += w;
            if (v.empty()) {
                // All weights are zero. The vertex is bound fully to the first joint that set 0
                // lists for it, or to joint 0 if that number is outside the skin; with no weight
                // at all it would collapse to the origin.
                v.emplace_back(static_cast<int32_t>(influences[0].empty() ? 0 : influences[0][i * 4].first), 1.0f);
                if (jointCount >= 0 && v[0].first >= jointCount) v[0].first = 0;
                ++normalized;
            } else if (cut) {
                // For example, 0.4, 0.2, 0.2, 0.1, 0.1 is cut to the first four with a sum of 0.9,
                // and these become about 0.444, 0.222, 0.222 and 0.111.
                for (auto& [j, w] : v) w /= sum;
            } else if (std::fabs(sum - 1.0f) > 1e-3f) {
                // Sums within 0.001 of 1 are taken as rounding and left alone; a sum of 0.8 is
                // scaled up and reported.
                for (auto& [j, w] : v) w /= sum;
                ++normalized;
            }
            // The pointer arrays let the loop address the named fields by number. Slots beyond
            // v.size() keep the defaults of BoneWeight.
            BoneWeight& bw = c.weights[i];
            float* ws[4] = {&bw.weight0, &bw.weight1, &bw.weight2, &bw.weight3};
            int32_t* js[4] = {&bw.boneIndex0, &bw.boneIndex1, &bw.boneIndex2, &bw.boneIndex3};
            for (size_t k = 0; k < v.size(); ++k) {
                *ws[k] = v[k].second;
                *js[k] = v[k].first;
            }
        }
        if (normalized > 0)
            Warn(where + ": bone weights of " + std::to_string(normalized) + " vertices did not sum to 1 and were normalized");
        if (dropped > 0)
            Warn(where + ": " + std::to_string(dropped) +
                 " vertices had more than 4 influences; the smallest were dropped");
    }

    // Indices, as a triangle list.
    std::vector<uint32_t> raw;
    if (p.indices >= 0) {
        std::vector<double> idx;
        int ic = 0;
        if (!Read(p.indices, {TINYGLTF_TYPE_SCALAR}, true, idx, ic, where + " indices")) return false;
        const tinygltf::Accessor& a = m_.accessors[static_cast<size_t>(p.indices)];
        // Read has turned floats away already; this refuses the signed types as well.
        if (a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
            a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
            a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
            return Fail(where + " indices must be unsigned 8-, 16- or 32-bit numbers");
        raw.resize(idx.size());
        for (size_t i = 0; i < idx.size(); ++i) {
            // Checked here so that later code, ComputeNormals for one, can use indices without a
            // test of its own.
            if (idx[i] >= static_cast<double>(n))
                return Fail(where + " index " + std::to_string(static_cast<uint64_t>(idx[i])) + " is beyond its " +
                            std::to_string(n) + " vertices");
            raw[i] = static_cast<uint32_t>(idx[i]);
        }
    } else {
        raw.resize(n);
        // Without an index accessor the vertices are drawn in the order they are stored.
        for (size_t i = 0; i < n; ++i) raw[i] = static_cast<uint32_t>(i);
    }
    // Mirroring turns each triangle over: the order is reversed so that glTF's front faces stay front
    // faces (for the engine as for glTF, a face is seen from the side its corners' cross product
    // (b - a) x (c - a) points to).
    if (mode == TINYGLTF_MODE_TRIANGLES) {
        if (raw.size() % 3 != 0) return Fail(where + " has a triangle list whose length is not a multiple of 3");
        c.indices.resize(raw.size());
        // The corners (0, 1, 2) become (0, 2, 1): the first stays and the other two change places.
        for (size_t i = 0; i < raw.size(); i += 3) {
            c.indices[i] = raw[i];
            c.indices[i + 1] = raw[i + 2];
            c.indices[i + 2] = raw[i + 1];
        }
    } else {
        // Each index from the third on closes one triangle; fewer than three give none. Every
        // second triangle of a strip has its first two corners swapped to face the same way as the
        // others. The strip 0, 1, 2, 3 gives (0, 2, 1) and (2, 3, 1) after the reversal; the same
        // indices as a fan give (0, 2, 1) and (0, 3, 2).
        for (size_t i = 2; i < raw.size(); ++i) {
            uint32_t a = mode == TINYGLTF_MODE_TRIANGLE_FAN ? raw[0] : raw[i - 2], b = raw[i - 1], d = raw[i];
            if (mode == TINYGLTF_MODE_TRIANGLE_STRIP && i % 2 == 1) std::swap(a, b);
            c.indices.insert(c.indices.end(), {a, d, b});
        }
    }

    // Morph targets.
    for (size_t t = 0; t < p.targets.size(); ++t) {
        Channels::Target target;
        const std::string what = where + " morph target " + std::to_string(t);
        for (const auto& [attr, accessor] : p.targets[t]) {
            std::vector<Vector3>* dest = attr == "POSITION" ? &target.dv
                                         : attr == "NORMAL"  ? &target.dn
                                         : attr == "TANGENT" ? &target.dt
                                                             : nullptr;
            // Other morphed attributes, such as texture coordinates or colours, are passed over.
            if (!dest) continue;
            if (!ReadFloats(accessor, {TINYGLTF_TYPE_VEC3}, f, comps, what + " " + attr) || !sameCount(attr + " deltas"))
                return false;
            dest->resize(n);
            // Deltas are differences of mirrored vectors, so the same sign change in x applies to
            // them.
            for (size_t i = 0; i < n; ++i) (*dest)[i] = MirrorPoint(f[i * 3], f[i * 3 + 1], f[i * 3 + 2]);
        }
        // A target may move normals alone. It still gets position deltas, all zero.
        if (target.dv.empty()) target.dv.assign(n, Vector3::zero());
        c.targets.push_back(std::move(target));
    }
    c.material = p.material;
    // A negative index passes as no material; WriteNode names the default material for it.
    if (c.material >= static_cast<int>(m_.materials.size()))
        return Fail(where + " names material " + std::to_string(c.material) + ", which does not exist");
    return true;
}

// Smooth normals of the triangles (area weighted) for a primitive that has none.
void ComputeNormals(Channels& c) {
    // Runs on the reversed triangle list and on mirrored positions, so the result is in engine
    // space. The cross product is twice as long as the triangle's area, which is what weights the
    // sum.
    c.normals.assign(c.positions.size(), Vector3::zero());
    for (size_t i = 0; i + 2 < c.indices.size(); i += 3) {
        const Vector3& a = c.positions[c.indices[i]];
        const Vector3& b = c.positions[c.indices[i + 1]];
        const Vector3& d = c.positions[c.indices[i + 2]];
        // Clockwise front faces: (b - a) x (d - a) points out of the front.
        Vector3 face = Vector3::Cross(b - a, d - a);
        for (int k = 0; k < 3; ++k) c.normals[c.indices[i + static_cast<size_t>(k)]] += face;
    }
    // A vertex that no triangle uses, or whose faces cancel out, has no direction to normalize and
    // gets the up vector.
    for (Vector3& v : c.normals) v = v.sqrMagnitude() > 0.0f ? v.normalized() : Vector3::up();
}

// Returns the position of the imported mesh in out_.meshes, or -2 after an error that has been
// recorded. All primitives of the glTF mesh are joined into one mesh with one submesh each. Nodes
// that share the mesh and the skin share the result.
int Importer::MeshFor(int meshIndex, int skinIndex, const std::vector<Matrix4x4>& bindposes, int jointCount) {
    auto key = std::make_pair(meshIndex, skinIndex);
    if (auto it = meshes_.find(key); it != meshes_.end()) return it->second;
    const tinygltf::Mesh& gm = m_.meshes[static_cast<size_t>(meshIndex)];
    std::string name = SafeName(gm.name, "Mesh" + std::to_string(meshIndex));
    const std::string original = name;
    // The name becomes the file part of the ".mesh" path and has to be unique there. A changed
    // name is reported when the model gave one, not when it was made up from the number.
    name = meshNames_.Take(name, [&](const std::string& renamed) {
        if (!gm.name.empty()) Warn("mesh '" + original + "' is named '" + renamed + "' (names must be unique)");
    });

    std::vector<Channels> prims(gm.primitives.size());
    for (size_t i = 0; i < gm.primitives.size(); ++i)
        if (!ImportPrimitive(gm.primitives[i], name, static_cast<int>(i), skinIndex >= 0 ? jointCount : -1, prims[i]))
            return -2;

    MeshData d;
    d.name = name;
    size_t total = 0;
    // Tangents are kept when all primitives have them, as there is no neutral value to fill in.
    // UVs, colours and joints are kept as soon as one primitive has them, and the gaps of the
    // others are filled below.
    bool allTangents = !prims.empty(), anyUv[2] = {false, false}, anyColors = false, anyJoints = false;
    size_t targets = 0;
    for (const Channels& c : prims) {
        total += c.positions.size();
        allTangents = allTangents && !c.tangents.empty();
        for (int s = 0; s < 2; ++s) anyUv[s] = anyUv[s] || !c.uv[s].empty();
        anyColors = anyColors || !c.colors.empty();
        anyJoints = anyJoints || c.hasJoints;
        targets = std::max(targets, c.targets.size());
    }
    // The accessor limit holds for one primitive; this holds it for their sum.
    if (total > kMaxElements) {
        Fail("mesh '" + name + "' has too many vertices");
        return -2;
    }
    // A skin on a mesh without any joint attributes has nothing to act on, so the mesh is built as
    // a plain one.
    const bool skinned = skinIndex >= 0 && anyJoints;
    d.vertices.reserve(total);
    d.normals.reserve(total);
    std::vector<std::string> shapeNames(targets);
    // glTF has no field for the names of morph targets; exporters commonly put them into the
    // mesh's extras under this key. Entries that are not strings are skipped.
    if (gm.extras.IsObject() && gm.extras.Has("targetNames")) {
        const tinygltf::Value& names = gm.extras.Get("targetNames");
        for (size_t t = 0; names.IsArray() && t < targets && t < names.ArrayLen(); ++t)
            if (names.Get(static_cast<int>(t)).IsString()) shapeNames[t] = names.Get(static_cast<int>(t)).Get<std::string>();
    }
    UniqueNames shapeUnique;
    // A target without a name becomes "Shape0", "Shape1" and so on by its number; clashes get a
    // suffix without a warning.
    for (size_t t = 0; t < targets; ++t)
        shapeNames[t] = shapeUnique.Take(SafeName(shapeNames[t], "Shape" + std::to_string(t)), [](const std::string&) {});
    d.blendShapes.resize(targets);
    for (size_t t = 0; t < targets; ++t) {
        d.blendShapes[t].name = shapeNames[t];
        d.blendShapes[t].frames.resize(1);
        // The frame's deltas are the full shape, reached at weight 100. AttachMeshes scales glTF's
        // weights of 0 to 1 to match.
        d.blendShapes[t].frames[0].weight = 100.0f;
    }
    // Asked over all primitives and targets, so that the delta lists are either present for every
    // shape or for none.
    bool anyTargetNormals = false, anyTargetTangents = false;
    for (const Channels& c : prims)
        for (const Channels::Target& t : c.targets) {
            anyTargetNormals = anyTargetNormals || !t.dn.empty();
            anyTargetTangents = anyTargetTangents || !t.dt.empty();
        }

    // Appends one primitive after the other. Each vertex list that is kept must grow by exactly n
    // per round, with filler where the primitive has no data, or the vertices after it would get
    // the values of others.
    for (size_t pi = 0; pi < prims.size(); ++pi) {
        Channels& c = prims[pi];
        // The number of vertices already placed, by which this primitive's indices are shifted.
        const size_t base = d.vertices.size();
        const size_t n = c.positions.size();
        if (c.normals.empty()) ComputeNormals(c);
        d.vertices.insert(d.vertices.end(), c.positions.begin(), c.positions.end());
        d.normals.insert(d.normals.end(), c.normals.begin(), c.normals.end());
        if (allTangents) d.tangents.insert(d.tangents.end(), c.tangents.begin(), c.tangents.end());
        for (int s = 0; s < 2; ++s) {
            if (!anyUv[s]) continue;
            if (c.uv[s].empty())
                d.uvs[s].insert(d.uvs[s].end(), n, Vector2(0.0f, 0.0f));
            else
                d.uvs[s].insert(d.uvs[s].end(), c.uv[s].begin(), c.uv[s].end());
        }
        if (anyColors) {
            if (c.colors.empty())
                d.colors.insert(d.colors.end(), n, Color32(255, 255, 255, 255));
            else
                d.colors.insert(d.colors.end(), c.colors.begin(), c.colors.end());
        }
        if (skinned) {
            // In a skinned mesh every vertex needs a bone, so a primitive without joints is bound
            // with its full weight to the first slot's bone.
            if (c.weights.empty()) {
                BoneWeight bw;
                bw.weight0 = 1.0f;
                d.boneWeights.insert(d.boneWeights.end(), n, bw);
                Warn("mesh '" + name + "' primitive " + std::to_string(pi) + " has no joints; it follows the first bone");
            } else {
                d.boneWeights.insert(d.boneWeights.end(), c.weights.begin(), c.weights.end());
            }
        }
        for (size_t t = 0; t < targets; ++t) {
            MeshData::BlendShapeFrame& frame = d.blendShapes[t].frames[0];
            // Primitives may have different numbers of targets. One that lacks target t adds zero
            // deltas for its vertices, so it does not move with that shape.
            const Channels::Target* src = t < c.targets.size() ? &c.targets[t] : nullptr;
            auto append = [n](std::vector<Vector3>& dst, const std::vector<Vector3>* from) {
                if (from && !from->empty())
                    dst.insert(dst.end(), from->begin(), from->end());
                else
                    dst.insert(dst.end(), n, Vector3::zero());
            };
            append(frame.deltaVertices, src ? &src->dv : nullptr);
            if (anyTargetNormals) append(frame.deltaNormals, src ? &src->dn : nullptr);
            if (anyTargetTangents) append(frame.deltaTangents, src ? &src->dt : nullptr);
        }
        MeshData::SubMesh sub;
        sub.indices.resize(c.indices.size());
        // With 100 vertices placed before it, a primitive's index 2 becomes 102.
        for (size_t i = 0; i < c.indices.size(); ++i) sub.indices[i] = static_cast<int32_t>(c.indices[i] + base);
        d.submeshes.push_back(std::move(sub));
    }
    if (skinned) d.bindposes = bindposes;
    // 65535 vertices still use 16-bit indices; from 65536 on they are 32 bits wide.
    d.indexFormat = d.vertices.size() > 65535 ? IndexFormat::UInt32 : IndexFormat::UInt16;
    d.bounds = MeshData::BoundsOf(d.vertices);
    // The last gate before the mesh is stored: an empty text means that it passed, and anything
    // else ends the import.
    if (std::string why = d.Check(); !why.empty()) {
        Fail("mesh '" + name + "': " + why);
        return -2;
    }

    // Materials of its submeshes are recorded by the node (primitive order).
    const int index = static_cast<int>(out_.meshes.size());
    out_.meshes.push_back(std::move(d));
    // Recorded after success alone, so a later node finds a finished mesh or none.
    meshes_[key] = index;
    return index;
}

// ---- nodes ----

bool Importer::NodeMatrix(const tinygltf::Node& n, Vector3& t, Quaternion& r, Vector3& s) {
    // Comes first because lengths and quaternions computed from NaN or infinity would carry it
    // into all nodes below.
    for (double v : n.matrix)
        if (!std::isfinite(v)) return Fail("node '" + n.name + "' has a matrix that is not finite");
    for (const auto* list : {&n.translation, &n.rotation, &n.scale})
        for (double v : *list)
            if (!std::isfinite(v)) return Fail("node '" + n.name + "' has a transform that is not finite");
    // A full matrix takes precedence over the separate parts. glTF lists it column by column;
    // after mirroring, the last column is the position and the first three are the scaled axes.
    if (n.matrix.size() == 16) {
        Matrix4x4 gm;
        for (int i = 0; i < 16; ++i) gm[i] = static_cast<float>(n.matrix[static_cast<size_t>(i)]);
        Matrix4x4 em = MirrorMatrix(gm);
        t = Vector3(em(0, 3), em(1, 3), em(2, 3));
        Vector3 cx(em(0, 0), em(1, 0), em(2, 0)), cy(em(0, 1), em(1, 1), em(2, 1)), cz(em(0, 2), em(1, 2), em(2, 2));
        s = Vector3(cx.magnitude(), cy.magnitude(), cz.magnitude());
        // A negative triple product means that the matrix mirrors, which no rotation can express.
        // The flip goes into the x scale, and dividing cx by that negative number below leaves a
        // basis that is a pure rotation.
        if (Vector3::Dot(Vector3::Cross(cx, cy), cz) < 0.0f) s.x = -s.x;
        // An axis of length zero cannot be divided out, so the rotation is given up in favour of
        // the identity; the object is flat along that axis.
        if (s.x == 0.0f || s.y == 0.0f || s.z == 0.0f) {
            r = Quaternion::identity();
        } else {
            r = Quaternion::FromBasis(cx / s.x, cy / s.y, cz / s.z);
        }
        return true;
    }
    if (n.translation.size() == 3)
        t = MirrorPoint(static_cast<float>(n.translation[0]), static_cast<float>(n.translation[1]),
                        static_cast<float>(n.translation[2]));
    // Normalized because the stored quaternion may be off unit length, for instance after
    // quantization.
    if (n.rotation.size() == 4)
        r = Quaternion::Normalize(MirrorRotation(static_cast<float>(n.rotation[0]), static_cast<float>(n.rotation[1]),
                                                 static_cast<float>(n.rotation[2]), static_cast<float>(n.rotation[3])));
    // Scale needs no mirroring: the x factor is on the diagonal, where the two sign changes
    // cancel.
    if (n.scale.size() == 3)
        s = Vector3(static_cast<float>(n.scale[0]), static_cast<float>(n.scale[1]), static_cast<float>(n.scale[2]));
    return true;
}

// Fills `node` from one glTF node, records its path, rest pose and address, and descends into its
// children. `path` is the node's own path below the template root, and `parentGlobal` is the rest
// pose of its parent in template space.
bool Importer::BuildNode(int nodeIndex, ImportedNode& node, const std::string& path, const Matrix4x4& parentGlobal,
                         int depth) {
    // Roots are visited at depth 1, so 256 levels pass and the next one fails.
    if (depth > kMaxDepth) return Fail("the node tree is deeper than " + std::to_string(kMaxDepth) + " levels");
    const tinygltf::Node& gn = m_.nodes[static_cast<size_t>(nodeIndex)];
    if (!NodeMatrix(gn, node.position, node.rotation, node.scale)) return false;
    // Recorded before the children are visited: a node that names one of its ancestors as a child
    // then meets its own entry, and the walk ends with an error instead of running in a circle.
    paths_[nodeIndex] = path;
    const Matrix4x4 global = parentGlobal * Matrix4x4::TRS(node.position, node.rotation, node.scale);
    globals_[nodeIndex] = global;
    nodes_.emplace_back(nodeIndex, &node);

    UniqueNames siblings;
    // Gets its full size before the loop, because nodes_ stores the addresses of the elements and
    // growth would move them.
    node.children.resize(gn.children.size());
    for (size_t i = 0; i < gn.children.size(); ++i) {
        const int child = gn.children[i];
        if (child < 0 || static_cast<size_t>(child) >= m_.nodes.size())
            return Fail("node '" + gn.name + "' names child " + std::to_string(child) + ", which does not exist");
        // Catches cycles as well as a node that has two parents; a node has a single path here.
        if (paths_.count(child)) return Fail("node " + std::to_string(child) + " appears twice in the node tree");
        ImportedNode& c = node.children[i];
        const std::string name = SafeName(m_.nodes[static_cast<size_t>(child)].name, "Node" + std::to_string(child));
        c.name = siblings.Take(name, [&](const std::string& renamed) {
            Warn("node '" + name + "' under '" + node.name + "' is named '" + renamed + "' (sibling names must differ)");
        });
        // A path joins names with '/', such as "Hips/Spine". The names are those after SafeName
        // and Take, so no two nodes share a path.
        if (!BuildNode(child, c, path.empty() ? c.name : path + "/" + c.name, global, depth + 1)) return false;
    }
    return true;
}

// The deepest path that all the given nodes lie at or below. "Hips/Spine/L" and "Hips/Spine/R"
// give "Hips/Spine". The nodes must be in paths_, as at() throws otherwise.
std::string Importer::LowestCommonAncestor(const std::vector<int>& nodes) const {
    if (nodes.empty()) return {};
    std::string common = paths_.at(nodes[0]);
    // A text prefix is not enough; it must end at a separator. "Hips/Arm" is not an ancestor of
    // "Hips/Arm2", so `common` loses its last segment and becomes "Hips".
    for (int n : nodes) {
        const std::string& p = paths_.at(n);
        // Shorten `common` to the longest whole-segment prefix of p.
        while (!common.empty() && !(p == common || (p.size() > common.size() && p.compare(0, common.size(), common) == 0 &&
                                                    p[common.size()] == '/'))) {
            size_t slash = common.rfind('/');
            common = slash == std::string::npos ? std::string() : common.substr(0, slash);
        }
    }
    // Nodes under different roots share no path below the template root; the first node's path is
    // the answer then.
    return common.empty() ? paths_.at(nodes[0]) : common;
}

Bounds Importer::SkinnedBounds(const MeshData& d, const std::vector<int>& joints, const Matrix4x4& rootInverse) const {
    // One matrix per joint, read from right to left: the bind matrix takes a vertex into joint
    // space, the joint's rest pose takes it to template space, and `rootInverse` takes it on into
    // the space of the root bone.
    std::vector<Matrix4x4> skin(joints.size());
    for (size_t j = 0; j < joints.size(); ++j)
        skin[j] = rootInverse * globals_.at(joints[j]) * (j < d.bindposes.size() ? d.bindposes[j] : Matrix4x4::identity());
    Vector3 lo, hi;
    for (size_t i = 0; i < d.vertices.size(); ++i) {
        // The mesh must have as many bone weights as vertices, which holds for the skinned meshes
        // that MeshFor builds.
        const BoneWeight& bw = d.boneWeights[i];
        const float ws[4] = {bw.weight0, bw.weight1, bw.weight2, bw.weight3};
        const int32_t js[4] = {bw.boneIndex0, bw.boneIndex1, bw.boneIndex2, bw.boneIndex3};
        Vector3 p = Vector3::zero();
        for (int k = 0; k < 4; ++k)
            if (ws[k] != 0.0f && js[k] >= 0 && static_cast<size_t>(js[k]) < skin.size())
                p += skin[static_cast<size_t>(js[k])].MultiplyPoint3x4(d.vertices[i]) * ws[k];
        // The first vertex sets both corners; starting from zero would pull the origin into the
        // bounds.
        lo = i == 0 ? p : Vector3::Min(lo, p);
        hi = i == 0 ? p : Vector3::Max(hi, p);
    }
    Bounds bounds;
    bounds.SetMinMax(lo, hi);
    return bounds;
}

// Gives the nodes their meshes, materials, bones and bounds. It runs after the whole tree has been
// walked, since a skin may name joints anywhere in the scene, and needs their paths and rest
// poses.
bool Importer::AttachMeshes() {
    for (auto& [index, node] : nodes_) {
        const tinygltf::Node& gn = m_.nodes[static_cast<size_t>(index)];
        if (gn.mesh < 0) {
            if (gn.skin >= 0) Warn("node '" + node->name + "' has a skin but no mesh; the skin is left out");
            continue;
        }
        if (static_cast<size_t>(gn.mesh) >= m_.meshes.size())
            return Fail("node '" + node->name + "' names mesh " + std::to_string(gn.mesh) + ", which does not exist");
        const tinygltf::Mesh& gm = m_.meshes[static_cast<size_t>(gn.mesh)];
        int skin = gn.skin;
        std::vector<Matrix4x4> bindposes;
        std::vector<int> joints;
        if (skin >= 0) {
            if (static_cast<size_t>(skin) >= m_.skins.size())
                return Fail("node '" + node->name + "' names skin " + std::to_string(skin) + ", which does not exist");
            const tinygltf::Skin& gs = m_.skins[static_cast<size_t>(skin)];
            if (gs.joints.empty()) {
                Warn("skin " + std::to_string(skin) + " has no joints; node '" + node->name + "' is drawn unskinned");
                // From here on the node counts as unskinned, so it shares its mesh with other
                // nodes that use it without a skin.
                skin = -1;
            } else {
                for (int j : gs.joints) {
                    if (j < 0 || static_cast<size_t>(j) >= m_.nodes.size() || !paths_.count(j))
                        return Fail("skin " + std::to_string(skin) + " names joint node " + std::to_string(j) +
                                    ", which is not in the scene");
                    joints.push_back(j);
                }
                // glTF takes a missing list of inverse bind matrices as identities. A list longer
                // than the joints is accepted and its rest ignored; a shorter one is an error.
                bindposes.assign(joints.size(), Matrix4x4::identity());
                if (gs.inverseBindMatrices >= 0) {
                    std::vector<float> f;
                    int comps = 0;
                    if (!ReadFloats(gs.inverseBindMatrices, {TINYGLTF_TYPE_MAT4}, f, comps,
                                    "skin " + std::to_string(skin) + " inverse bind matrices"))
                        return false;
                    if (f.size() / 16 < joints.size())
                        return Fail("skin " + std::to_string(skin) + " has fewer inverse bind matrices than joints");
                    for (size_t j = 0; j < joints.size(); ++j) {
                        Matrix4x4 gmx;
                        for (int k = 0; k < 16; ++k) gmx[k] = f[j * 16 + static_cast<size_t>(k)];
                        // The matrices map between mirrored spaces on both sides, so they are
                        // mirrored like the node matrices.
                        bindposes[j] = MirrorMatrix(gmx);
                    }
                }
            }
        }
        const int mesh = MeshFor(gn.mesh, skin, bindposes, static_cast<int>(joints.size()));
        if (mesh < 0) return false;
        node->mesh = mesh;
        // One entry per primitive, in the order in which MeshFor made the submeshes, so entry i
        // belongs to submesh i.
        for (const tinygltf::Primitive& p : gm.primitives) node->materials.push_back(p.material);
        // A reference into a growing list: it holds until the next call of MeshFor, which may move
        // the meshes.
        const MeshData& d = out_.meshes[static_cast<size_t>(mesh)];
        // A mesh with blend shapes needs the skinned renderer even without bones.
        node->skinned = !d.boneWeights.empty() || !d.blendShapes.empty();
        // Weights exist only when MeshFor was given a skin, so `skin` is a valid index in this
        // branch.
        if (!d.boneWeights.empty()) {
            // In the order of the skin's joints, which is the order that bone indices and bind
            // poses refer to.
            for (int j : joints) node->bones.push_back(paths_.at(j));
            const tinygltf::Skin& gs = m_.skins[static_cast<size_t>(skin)];
            int rootNode = -1;
            // The skin's own skeleton node is preferred if it is in the scene; otherwise the
            // joints' common ancestor serves as the root bone.
            if (gs.skeleton >= 0 && paths_.count(gs.skeleton)) rootNode = gs.skeleton;
            node->rootBone = rootNode >= 0 ? paths_.at(rootNode) : LowestCommonAncestor(joints);
            // The bounds in the root bone's space at the rest pose: each vertex skinned by its bones' rest
            // poses and bind matrices, as the renderer will place it (the stored positions alone can be in
            // another space, quantized ones for instance, that only the bind matrices undo).
            Matrix4x4 rootGlobal = Matrix4x4::identity();
            // Looks the node up by its path, the reverse of what paths_ is made for. Paths are
            // unique, so at most one entry matches.
            for (const auto& [i, p] : paths_)
                if (p == node->rootBone) rootGlobal = globals_.at(i);
            node->bounds = SkinnedBounds(d, joints, rootGlobal.inverse());
        } else if (node->skinned) {
            node->bounds = d.bounds;
        }
        // Weights on the node override those of the mesh. 0.5 becomes 50, to fit the frames' full
        // weight of 100, and a value that is not finite becomes 0.
        const std::vector<double>& weights = !gn.weights.empty() ? gn.weights : gm.weights;
        for (size_t t = 0; t < weights.size() && t < d.blendShapes.size(); ++t)
            node->blendShapeWeights.push_back(std::isfinite(weights[t]) ? static_cast<float>(weights[t] * 100.0) : 0.0f);
    }
    return true;
}

// ---- animations ----

// Rotation keys between which glTF turns at a steady rate along the shorter arc (LINEAR: spherical
// interpolation of the quaternions). The clip's curves hold each component apart and the sampled
// quaternion is normalized, so each span between two keys is cut into arcs of at most kMaxArc radians
// (of the quaternions; twice that of the rotation) and each arc becomes a Hermite segment whose end slopes
// are those of the arc itself: the normalized cubic then stays within a thousandth of a degree of the
// arc, where straight segments miss a 180 degree turn by 8 degrees. The given keys are kept as they are;
// the cut adds keys between them. Neighbouring keys are already in one hemisphere.
constexpr double kMaxArc = 0.5;

void SphericalKeys(std::vector<float>& times, std::vector<Vector4>& val, std::vector<Vector4>& in,
                   std::vector<Vector4>& out) {
    const size_t keys = times.size();
    // Expects at least one key. The first key is copied before the loop, and each span then adds
    // its inner points and its end key.
    std::vector<float> t2{times[0]};
    std::vector<Vector4> v2{val[0]}, i2{Vector4()}, o2{Vector4()};
    // Values within 0.0001 of unit length stay as they are, and so does a zero quaternion, which
    // has no direction.
    auto unit = [](const Vector4& q) {
        const float m = q.magnitude();
        return m > 0.0f && std::fabs(m - 1.0f) > 1e-4f ? q / m : q;
    };
    for (size_t k = 0; k + 1 < keys; ++k) {
        const double dt = static_cast<double>(times[k + 1]) - static_cast<double>(times[k]);
        // Two keys at the same time form a jump. There is no arc to cut and no slope to compute,
        // since that would divide by zero.
        if (!(dt > 0.0)) {
            t2.push_back(times[k + 1]);
            v2.push_back(val[k + 1]);
            i2.push_back(Vector4());
            o2.push_back(Vector4());
            continue;
        }
        // Unit copies for the arc alone; the keys written out keep the values that were given.
        const Vector4 a = unit(val[k]), b = unit(val[k + 1]);
        // Rounding can push the product slightly past 1, where acos would give NaN.
        const double dot = std::clamp(static_cast<double>(Vector4::Dot(a, b)), -1.0, 1.0);
        const double arc = std::acos(dot);
        // A turn of 180 degrees is an arc of pi / 2, about 1.571, between the quaternions; 1.571 /
        // 0.5 = 3.14 gives 4 pieces. The small subtraction keeps an exact multiple of kMaxArc from
        // being rounded up to one piece more.
        const int pieces = std::max(1, static_cast<int>(std::ceil(arc / kMaxArc - 1e-9)));
        const double sinArc = std::sin(arc);
        // The point at u of the arc from a to b, and its rate of turn per second.
        auto at = [&](double u) {
            // For a tiny arc the formula below would divide by nearly zero; a straight line is the
            // same to within rounding.
            if (sinArc < 1e-6) return a + (b - a) * static_cast<float>(u);
            return a * static_cast<float>(std::sin((1.0 - u) * arc) / sinArc) +
                   b * static_cast<float>(std::sin(u * arc) / sinArc);
        };
        // The derivative of the arc by u, divided by the length of the span to give a change per
        // second, the unit of the other tangents.
        auto slope = [&](double u) {
            if (sinArc < 1e-6) return (b - a) / static_cast<float>(dt);
            return (a * static_cast<float>(-std::cos((1.0 - u) * arc)) + b * static_cast<float>(std::cos(u * arc))) *
                   static_cast<float>(arc / sinArc / dt);
        };
        // Sets the outgoing slope of the key that began this span. It was stored as zero because
        // it was not known until now.
        o2.back() = slope(0.0);
        for (int p = 1; p <= pieces; ++p) {
            const double u = static_cast<double>(p) / pieces;
            const bool last = p == pieces;
            // The last piece takes time and value from the given key, not from the formula, so
            // given keys come through without rounding.
            t2.push_back(last ? times[k + 1] : static_cast<float>(times[k] + u * dt));
            v2.push_back(last ? val[k + 1] : at(u));
            i2.push_back(slope(u));
            // The end key's outgoing slope belongs to the next span and is filled in there; after
            // the final span it stays zero.
            o2.push_back(last ? Vector4() : slope(u));
        }
    }
    times = std::move(t2);
    val = std::move(v2);
    in = std::move(i2);
    out = std::move(o2);
}

// Turns each glTF animation into a clip with one curve per animated component. Channels that have
// no counterpart or no node in the scene are skipped with a warning; broken data in a channel that
// is used ends the import.
bool Importer::ImportAnimations() {
    UniqueNames clipNames;
    for (size_t ai = 0; ai < m_.animations.size(); ++ai) {
        const tinygltf::Animation& ga = m_.animations[ai];
        ImportedClip clip;
        const std::string base = SafeName(ga.name, "Animation" + std::to_string(ai));
        clip.name = clipNames.Take(base, [&](const std::string& renamed) {
            Warn("animation '" + base + "' is named '" + renamed + "' (names must be unique)");
        });
        // glTF has no loop setting, so it is read from a boolean named "loop" in the animation's
        // extras; without one the clip keeps its default.
        if (ga.extras.IsObject() && ga.extras.Has("loop") && ga.extras.Get("loop").IsBool())
            clip.loop = ga.extras.Get("loop").Get<bool>();
        const std::string where = "animation '" + clip.name + "'";
        bool skippedWeights = false;
        for (size_t ci = 0; ci < ga.channels.size(); ++ci) {
            const tinygltf::AnimationChannel& ch = ga.channels[ci];
            if (ch.target_path == "weights") {
                // Noted here and reported once after all channels of the animation.
                skippedWeights = true;
                continue;
            }
            const char* property = ch.target_path == "translation" ? "localPosition"
                                   : ch.target_path == "rotation"  ? "localRotation"
                                   : ch.target_path == "scale"     ? "localScale"
                                                                   : nullptr;
            if (!property) {
                Warn(where + " animates '" + ch.target_path + "', which is not imported");
                continue;
            }
            if (ch.target_node < 0 || !paths_.count(ch.target_node)) {
                Warn(where + " animates node " + std::to_string(ch.target_node) + ", which is not in the scene");
                continue;
            }
            if (ch.sampler < 0 || static_cast<size_t>(ch.sampler) >= ga.samplers.size())
                return Fail(where + " channel " + std::to_string(ci) + " names sampler " + std::to_string(ch.sampler) +
                            ", which does not exist");
            const tinygltf::AnimationSampler& s = ga.samplers[static_cast<size_t>(ch.sampler)];
            const bool rotation = ch.target_path == "rotation";
            const int comps = rotation ? 4 : 3;
            std::vector<float> times, values;
            int tc = 0, vc = 0;
            const std::string what = where + " channel " + std::to_string(ci);
            if (!ReadFloats(s.input, {TINYGLTF_TYPE_SCALAR}, times, tc, what + " times")) return false;
            if (!ReadFloats(s.output, {rotation ? TINYGLTF_TYPE_VEC4 : TINYGLTF_TYPE_VEC3}, values, vc, what + " values"))
                return false;
            const bool cubic = s.interpolation == "CUBICSPLINE";
            const bool step = s.interpolation == "STEP";
            if (!cubic && !step && s.interpolation != "LINEAR")
                Warn(what + " has interpolation '" + s.interpolation + "'; it is read as LINEAR");
            const size_t keys = times.size();
            // A CUBICSPLINE key has three elements: in-tangent, value and out-tangent. A rotation
            // with 5 keys must then have 5 * 4 * 3 = 60 floats, and with LINEAR 20.
            if (values.size() != keys * static_cast<size_t>(comps) * (cubic ? 3 : 1))
                return Fail(what + " has " + std::to_string(values.size() / static_cast<size_t>(comps)) +
                            " values for " + std::to_string(keys) + " key times");
            // Equal neighbouring times are allowed; the code below gives spans of no length a
            // slope of zero.
            for (size_t k = 1; k < keys; ++k)
                if (times[k] < times[k - 1]) return Fail(what + " has key times that go backwards");
            // A channel without keys adds no curves, and times.back() below needs at least one
            // key.
            if (keys == 0) continue;
            // Per key: value, in-tangent and out-tangent (slopes per second), in engine space.
            auto convert = [&](const float* v) -> Vector4 {
                // Serves values and tangents alike: mirroring only changes signs, so it can be
                // applied to a slope just as to the value.
                if (rotation) {
                    Quaternion q = MirrorRotation(v[0], v[1], v[2], v[3]);
                    return Vector4(q.x, q.y, q.z, q.w);
                }
                if (ch.target_path == "translation") {
                    Vector3 p = MirrorPoint(v[0], v[1], v[2]);
                    return Vector4(p.x, p.y, p.z, 0.0f);
                }
                return Vector4(v[0], v[1], v[2], 0.0f);
            };
            std::vector<Vector4> val(keys), in(keys), out(keys);
            for (size_t k = 0; k < keys; ++k) {
                const size_t stride = static_cast<size_t>(comps);
                if (cubic) {
                    in[k] = convert(&values[(k * 3) * stride]);
                    val[k] = convert(&values[(k * 3 + 1) * stride]);
                    out[k] = convert(&values[(k * 3 + 2) * stride]);
                } else {
                    val[k] = convert(&values[k * stride]);
                }
            }
            if (rotation) {
                // Keep neighbouring quaternions in one hemisphere so that the channels interpolate the short way.
                for (size_t k = 1; k < keys; ++k) {
                    // q and -q are the same rotation, but interpolating between opposite signs
                    // would take the long way round. Each key is compared with the one before it
                    // after that one was settled, so a flip carries on down the list. The tangents
                    // belong to the value and are negated with it.
                    if (Vector4::Dot(val[k - 1], val[k]) < 0.0f) {
                        val[k] = -val[k];
                        in[k] = -in[k];
                        out[k] = -out[k];
                    }
                }
            }
            // LINEAR rotations get keys added, so from here on times.size() can be larger than
            // `keys`. CUBICSPLINE channels bring their own slopes and need neither branch.
            if (rotation && !cubic && !step) {
                SphericalKeys(times, val, in, out);
            } else if (!cubic) {
                const float inf = std::numeric_limits<float>::infinity();
                for (size_t k = 0; k < keys; ++k) {
                    if (step) {
                        // Infinite slopes on both sides mark a key whose value holds until the
                        // next one.
                        in[k] = out[k] = Vector4(inf, inf, inf, inf);
                        continue;
                    }
                    const float dtPrev = k > 0 ? times[k] - times[k - 1] : 0.0f;
                    const float dtNext = k + 1 < keys ? times[k + 1] - times[k] : 0.0f;
                    // Both ends of a span get the slope of the straight line between them, which
                    // makes the cubic a straight line too: from 0 to 2 within half a second the
                    // slope is 4. Where there is no neighbour, or none at another time, the slope
                    // is zero.
                    in[k] = dtPrev > 0.0f ? (val[k] - val[k - 1]) / dtPrev : Vector4();
                    out[k] = dtNext > 0.0f ? (val[k + 1] - val[k]) / dtNext : Vector4();
                }
            }
            static const char* const kAxes[] = {".x", ".y", ".z", ".w"};
            for (int c = 0; c < comps; ++c) {
                AnimationCurveBinding binding;
                binding.path = paths_.at(ch.target_node);
                binding.property = std::string(property) + kAxes[c];
                // Sized by `times`, which may have grown in SphericalKeys, and not by `keys`.
                std::vector<Keyframe> frames(times.size());
                for (size_t k = 0; k < times.size(); ++k) frames[k] = Keyframe(times[k], val[k][c], in[k][c], out[k][c]);
                binding.curve.keys(std::move(frames));
                clip.curves.push_back(std::move(binding));
            }
            // The clip lasts until the latest key of its channels; key times do not decrease, so
            // the last one is the latest.
            clip.length = std::max(clip.length, times.back());
        }
        if (skippedWeights) Warn(where + " animates morph weights, which are not imported");
        out_.clips.push_back(std::move(clip));
    }
    return true;
}

// Runs the steps in the order they depend on each other: material names, node tree, meshes,
// animations. It returns false at the first error, and the result may be partly filled then.
bool Importer::Run(std::string_view rootName) {
    out_.root.name = SafeName(std::string(rootName), "Model");
    UniqueNames materials;
    for (size_t i = 0; i < m_.materials.size(); ++i) {
        const std::string name = SafeName(m_.materials[i].name, "Material" + std::to_string(i));
        // Pushed for every material in turn, so that a name's position equals the glTF index that
        // the primitives carry.
        out_.materials.push_back(materials.Take(name, [&](const std::string& renamed) {
            Warn("material '" + name + "' is named '" + renamed + "' (names must be unique)");
        }));
    }
    // The default scene's roots, else the nodes that are nobody's child.
    std::vector<int> roots;
    if (!m_.scenes.empty()) {
        // A missing or invalid default scene falls back to the first one; nodes of the other
        // scenes are not imported.
        const size_t scene = m_.defaultScene >= 0 && static_cast<size_t>(m_.defaultScene) < m_.scenes.size()
                                 ? static_cast<size_t>(m_.defaultScene)
                                 : 0;
        roots = m_.scenes[scene].nodes;
    } else {
        // Without scenes, any node that appears in no children list is a root. Child numbers out
        // of range are passed over here and reported by BuildNode when it reaches the parent.
        std::vector<bool> child(m_.nodes.size(), false);
        for (const tinygltf::Node& n : m_.nodes)
            for (int c : n.children)
                if (c >= 0 && static_cast<size_t>(c) < m_.nodes.size()) child[static_cast<size_t>(c)] = true;
        for (size_t i = 0; i < m_.nodes.size(); ++i)
            if (!child[i]) roots.push_back(static_cast<int>(i));
    }
    UniqueNames siblings;
    // Full size before the loop, for the same reason as in BuildNode: the addresses of the nodes
    // are kept.
    out_.root.children.resize(roots.size());
    for (size_t i = 0; i < roots.size(); ++i) {
        const int r = roots[i];
        if (r < 0 || static_cast<size_t>(r) >= m_.nodes.size())
            return Fail("the scene names node " + std::to_string(r) + ", which does not exist");
        // Also catches a scene that lists a node as a root although it lies under an earlier root.
        if (paths_.count(r)) return Fail("node " + std::to_string(r) + " appears twice in the node tree");
        ImportedNode& node = out_.root.children[i];
        const std::string name = SafeName(m_.nodes[static_cast<size_t>(r)].name, "Node" + std::to_string(r));
        node.name = siblings.Take(name, [&](const std::string& renamed) {
            Warn("node '" + name + "' is named '" + renamed + "' (sibling names must differ)");
        });
        // Paths start at the root's own name; the name of the template root is not part of them.
        if (!BuildNode(r, node, node.name, Matrix4x4::identity(), 1)) return false;
    }
    return AttachMeshes() && ImportAnimations();
}

bool LooksBinary(std::string_view bytes, std::string_view name) {
    // The content decides first: a file that begins with the magic is binary whatever it is
    // called. The extension counts for the rest, so a damaged ".glb" is reported as a broken
    // binary file.
    if (bytes.size() >= 4 && bytes.substr(0, 4) == "glTF") return true;
    return AssetPath::Extension(name) == ".glb";
}

// The caller makes sure that four bytes exist at `at`. They are copied because the address need
// not be aligned.
uint32_t ReadU32(std::string_view bytes, size_t at) {
    uint32_t v = 0;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

// The JSON text of a model: the whole text form, or the first chunk of the binary form when it is JSON
// (empty when there is none).
std::string_view JsonPart(std::string_view bytes, bool binary) {
    if (!binary) return bytes;
    // A binary file has a header of 12 bytes, then the first chunk: its length at 12, its type at
    // 16 and its data from 20 on. The size test comes first so that these reads stay inside the
    // file.
    if (bytes.size() < 20 || bytes.substr(0, 4) != "glTF" || ReadU32(bytes, 16) != 0x4E4F534Au) return {};
    const uint32_t length = ReadU32(bytes, 12);
    // A length beyond the end gives an empty text. The subtraction cannot wrap, as there are at
    // least 20 bytes here.
    return length <= bytes.size() - 20 ? bytes.substr(20, length) : std::string_view();
}

// Extensions a model cannot be read without: those of materials, textures and lights change nothing here
// (materials come from ".mat" files); quantized attributes are read as they are.
bool ExtensionRead(std::string_view ext) {
    return ext == "KHR_mesh_quantization" || ext == "KHR_lights_punctual" || ext.starts_with("KHR_materials_") ||
           ext.starts_with("KHR_texture_");
}

// The required extensions the import does not read, looked for before the model is parsed: a model
// compressed by one (meshes, buffers or images) also breaks the rules of plain glTF, and the author should
// read the extension's name, not the first buffer length that does not add up.
std::vector<std::string> UnreadRequiredExtensions(std::string_view bytes, bool binary) {
    std::vector<std::string> unread;
    JsonDocument doc;
    // An empty list from here means that nothing was found, not that the model is in order.
    if (!doc.parse(JsonPart(bytes, binary))) return unread;  // the reader says what is wrong
    const JsonValue required = doc.root().find("extensionsRequired");
    for (size_t i = 0; required.isArray() && i < required.size(); ++i) {
        std::string_view ext;
        if (required[i].getString(ext) && !ExtensionRead(ext)) unread.emplace_back(ext);
    }
    return unread;
}

// A URI with its %XX escapes decoded (as the reader decodes the names of external files).
std::string DecodeUri(std::string_view uri) {
    // The value of a hex digit, or -1 for any other character.
    auto hex = [](char c) {
        return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    };
    std::string out;
    for (size_t i = 0; i < uri.size(); ++i) {
        // Needs two hex digits after the sign: "my%20mesh.bin" becomes "my mesh.bin", while "50%"
        // and "%zz" are kept as they are.
        if (uri[i] == '%' && i + 2 < uri.size() && hex(uri[i + 1]) >= 0 && hex(uri[i + 2]) >= 0) {
            out.push_back(static_cast<char>(hex(uri[i + 1]) * 16 + hex(uri[i + 2])));
            i += 2;
        } else {
            out.push_back(uri[i]);
        }
    }
    // Fetch records names without this prefix, and the result is compared with those.
    if (out.starts_with("./")) out.erase(0, 2);
    return out;
}

// ---- template and clip documents ----

void WriteVector(JsonWriter w, const Vector3& v) {
    w.member("x").setFloat(v.x);
    w.member("y").setFloat(v.y);
    w.member("z").setFloat(v.z);
}

// Writes a node and, through recursion, all nodes below it. The depth is bounded, as BuildNode
// refuses deeper trees. `materialPaths` is indexed by glTF material number.
void WriteNode(JsonWriter w, const ImportedNode& node, const ImportedModel& model, std::string_view modelPath,
               const std::vector<std::string>& materialPaths) {
    w.member("name").setString(node.name);
    // Parts that equal the default are left out, so a reader of the document must take a missing
    // part as zero position, identity rotation or scale one.
    if (node.position != Vector3::zero() || node.rotation != Quaternion::identity() ||
        node.scale != Vector3(1.0f, 1.0f, 1.0f)) {
        JsonWriter t = w.member("transform");
        if (node.position != Vector3::zero()) WriteVector(t.member("localPosition"), node.position);
        if (node.rotation != Quaternion::identity()) {
            JsonWriter r = t.member("localRotation");
            r.member("x").setFloat(node.rotation.x);
            r.member("y").setFloat(node.rotation.y);
            r.member("z").setFloat(node.rotation.z);
            r.member("w").setFloat(node.rotation.w);
        }
        if (node.scale != Vector3(1.0f, 1.0f, 1.0f)) WriteVector(t.member("localScale"), node.scale);
    }
    if (node.mesh >= 0) {
        const MeshData& mesh = model.meshes[static_cast<size_t>(node.mesh)];
        // Must be put together as in ModelBundleEntries, where the mesh is stored under the same
        // path.
        const std::string meshPath = std::string(modelPath) + "/" + mesh.name + ".mesh";
        JsonWriter components = w.member("components");
        // Used by both renderers. The list has one path per submesh in order; a material that is
        // missing or out of range takes the default, so that later entries keep their place.
        auto materials = [&](JsonWriter fields) {
            JsonWriter list = fields.member("sharedMaterials");
            list.makeArray();
            for (int32_t m : node.materials)
                list.append().setString(m >= 0 && static_cast<size_t>(m) < materialPaths.size()
                                            ? materialPaths[static_cast<size_t>(m)]
                                            : std::string(Primitives::kDefaultMaterialPath));
        };
        if (!node.skinned) {
            JsonWriter filter = components.append();
            filter.member("type").setString("MeshFilter");
            filter.member("fields").member("sharedMesh").setString(meshPath);
            JsonWriter renderer = components.append();
            renderer.member("type").setString("MeshRenderer");
            materials(renderer.member("fields"));
        } else {
            JsonWriter renderer = components.append();
            renderer.member("type").setString("SkinnedMeshRenderer");
            JsonWriter fields = renderer.member("fields");
            fields.member("sharedMesh").setString(meshPath);
            materials(fields);
            // A mesh that is skinned for its blend shapes alone has no bones and gets neither
            // field.
            if (!node.bones.empty()) {
                JsonWriter bones = fields.member("bones");
                bones.makeArray();
                // The order is kept, because the bone indices in the mesh count into this list.
                for (const std::string& b : node.bones) bones.append().setString(b);
                fields.member("rootBone").setString(node.rootBone);
            }
            JsonWriter bounds = fields.member("bounds");
            WriteVector(bounds.member("center"), node.bounds.center);
            WriteVector(bounds.member("size"), node.bounds.size());
            if (!node.blendShapeWeights.empty()) {
                JsonWriter weights = fields.member("blendShapeWeights");
                weights.makeArray();
                for (float v : node.blendShapeWeights) weights.append().setFloat(v);
            }
        }
    }
    if (!node.children.empty()) {
        JsonWriter children = w.member("children");
        children.makeArray();
        for (const ImportedNode& c : node.children) WriteNode(children.append(), c, model, modelPath, materialPaths);
    }
}

}  // namespace

bool ImportGltf(std::string_view bytes, std::string_view name, ImportedModel& out, std::vector<std::string>& errors,
                const GltfImportOptions& options) {
    // The result is emptied first, while `errors` is appended to and may hold entries of the
    // caller.
    out = ImportedModel{};
    const std::string file(name);
    // The reader takes the size as an unsigned int, and a larger one would be cut off in the cast
    // below.
    if (bytes.size() > std::numeric_limits<uint32_t>::max()) {
        errors.push_back(file + ": the file is larger than 4 GB");
        return false;
    }
    const bool binary = LooksBinary(bytes, name);
    if (std::vector<std::string> unread = UnreadRequiredExtensions(bytes, binary); !unread.empty()) {
        for (const std::string& ext : unread)
            errors.push_back(file + ": the model needs the extension " + ext + ", which the import does not read");
        return false;
    }
    // Turns exceptions from the reader or the import into an error text, so a broken model ends in
    // false like other failures.
    try {
        // Declared before the loader, which keeps a pointer to it for its file callbacks.
        FileAccess access;
        access.options = &options;
        tinygltf::TinyGLTF loader;
        loader.SetImageLoader(IgnoreImage, nullptr);
        loader.SetFsCallbacks(tinygltf::FsCallbacks{FsFileExists, FsExpandFilePath, FsReadWholeFile, FsWriteWholeFile,
                                                    &access});
        tinygltf::Model model;
        std::string err, warn;
        const unsigned int size = static_cast<unsigned int>(bytes.size());
        bool loaded = false;
        if (binary)
            loaded = loader.LoadBinaryFromMemory(&model, &err, &warn, reinterpret_cast<const unsigned char*>(bytes.data()),
                                                 size, "", tinygltf::REQUIRE_VERSION);
        else
            loaded = loader.LoadASCIIFromString(&model, &err, &warn, bytes.data(), size, "", tinygltf::REQUIRE_VERSION);
        if (!loaded) {
            while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
            errors.push_back(file + ": " + (err.empty() ? std::string("the file is not a glTF 2.0 model") : err));
            return false;
        }
        // Accepts any 2.x version, such as "2.0".
        if (model.asset.version.rfind("2.", 0) != 0) {
            errors.push_back(file + ": the file is glTF '" + model.asset.version + "'; only glTF 2.0 is read");
            return false;
        }
        // Compared with the count afterwards, since the list may not have been empty on entry.
        const size_t before = errors.size();
        for (const std::string& ext : model.extensionsRequired)
            if (!ExtensionRead(ext))
                errors.push_back(file + ": the model needs the extension " + ext + ", which the import does not read");
        if (errors.size() != before) return false;
        // The files read as buffers (image files the reader also opened stay files of their own).
        uint64_t modelBytes = bytes.size();
        for (const std::string& uri : access.read) {
            // The model names its files with escapes and `access.read` has them decoded, so the
            // buffer's name is decoded before comparing. Data inside the model itself (a "data:"
            // URI) is no file and is left out.
            const bool buffer = std::any_of(model.buffers.begin(), model.buffers.end(), [&](const tinygltf::Buffer& b) {
                return !b.uri.empty() && !b.uri.starts_with("data:") && DecodeUri(b.uri) == uri;
            });
            if (!buffer) continue;
            out.externalFiles.push_back(uri);
            // Buffer files count towards the size from which the limit for unbacked accessors is
            // derived, so this sum must be complete before the Importer is made.
            modelBytes += access.cache[uri].size();
        }
        Importer importer(model, file, modelBytes, out, errors);
        const std::string stem(AssetPath::FileNameWithoutExtension(name));
        // The template root is named after the file, without folder and extension.
        return importer.Run(stem);
    } catch (const std::exception& e) {
        errors.push_back(file + ": " + e.what());
        return false;
    }
}

// Turns an imported model into what a bundle stores: the template at the model's own path first,
// then each mesh and each clip at a path below it. The mesh paths must match those that WriteNode
// puts into the template.
std::vector<ModelBundleEntry> ModelBundleEntries(const ImportedModel& model, std::string_view modelPath,
                                                 const std::function<std::string(const std::string&)>& materialPath,
                                                 std::vector<std::string>& warnings) {
    std::vector<ModelBundleEntry> entries;
    std::vector<std::string> materialPaths;
    for (const std::string& name : model.materials) {
        // Asked once per material. An empty answer, or no function to ask, leads to the default
        // material and a warning.
        std::string path = materialPath ? materialPath(name) : std::string();
        if (path.empty()) {
            warnings.push_back(std::string(modelPath) + ": material '" + name +
                               "' has no .mat file beside the model; the default material is used");
            path = std::string(Primitives::kDefaultMaterialPath);
        }
        // Pushed in every case, so that positions keep matching the material numbers of the nodes.
        materialPaths.push_back(std::move(path));
    }

    JsonDocument doc;
    doc.writer().makeObject();
    WriteNode(doc.writer(), model.root, model, modelPath, materialPaths);
    entries.push_back({std::string(modelPath), doc.dump()});

    for (const MeshData& mesh : model.meshes)
        entries.push_back({std::string(modelPath) + "/" + mesh.name + ".mesh", EncodeMesh(mesh)});

    WriteContext wctx;
    for (const ImportedClip& clip : model.clips) {
        JsonDocument c;
        JsonWriter w = c.writer();
        w.member("$type").setString("AnimationClip");
        w.member("name").setString(clip.name);
        w.member("length").setFloat(clip.length);
        w.member("loop").setBool(clip.loop);
        Codec<std::vector<AnimationCurveBinding>>::Write(clip.curves, w.member("curves"), wctx);
        // The extension keeps clips apart from meshes, so a clip and a mesh may have the same
        // name.
        entries.push_back({std::string(modelPath) + "/" + clip.name + ".asset", c.dump()});
    }
    return entries;
}

}  // namespace engine
