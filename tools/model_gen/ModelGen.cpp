/*
 * Turns a JSON description of a model into a binary glTF file, plus material documents and PNG
 * textures. Generate parses the text and hands it to a Generator, whose Read methods check each
 * section and store plain descriptions in its members; problems are collected in a shared error
 * list, so one run can report many. Run stops if that list isn't empty, and otherwise a Builder
 * packs vertices, skins and animations into one buffer. Order matters: parts look up materials and
 * bones, shapes look up parts, and clips need the node numbers fixed when the scene is built. Data
 * stays in the engine's space until it is written, when x is mirrored.
 */
#include "ModelGen.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "Shapes.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Texture2D.h"

namespace model_gen {

using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using json = nlohmann::json;

namespace {

// ---- the humanoid preset: bone, parent, rest position in the parent (metres, height about 1.8) ----

struct PresetBone {
    const char* name;
    // An empty parent marks a root bone.
    const char* parent;
    Vector3 position;
};

const PresetBone kHumanoid[] = {
    {"Hips", "", {0.0f, 0.95f, 0.0f}},
    {"Spine", "Hips", {0.0f, 0.1f, 0.0f}},
    {"Chest", "Spine", {0.0f, 0.2f, 0.0f}},
    {"Neck", "Chest", {0.0f, 0.25f, 0.0f}},
    {"Head", "Neck", {0.0f, 0.1f, 0.0f}},
    {"UpperArm_L", "Chest", {-0.2f, 0.2f, 0.0f}},
    {"LowerArm_L", "UpperArm_L", {0.0f, -0.28f, 0.0f}},
    {"Hand_L", "LowerArm_L", {0.0f, -0.26f, 0.0f}},
    {"UpperArm_R", "Chest", {0.2f, 0.2f, 0.0f}},
    {"LowerArm_R", "UpperArm_R", {0.0f, -0.28f, 0.0f}},
    {"Hand_R", "LowerArm_R", {0.0f, -0.26f, 0.0f}},
    {"UpperLeg_L", "Hips", {-0.1f, -0.05f, 0.0f}},
    {"LowerLeg_L", "UpperLeg_L", {0.0f, -0.42f, 0.0f}},
    {"Foot_L", "LowerLeg_L", {0.0f, -0.42f, 0.0f}},
    {"UpperLeg_R", "Hips", {0.1f, -0.05f, 0.0f}},
    {"LowerLeg_R", "UpperLeg_R", {0.0f, -0.42f, 0.0f}},
    {"Foot_R", "LowerLeg_R", {0.0f, -0.42f, 0.0f}},
};

// ---- reading the description ----

class Errors {
public:
    // Keeps a reference to the caller's list, which must outlive this object.
    explicit Errors(std::vector<std::string>& out) : out_(out) {}
    void operator()(const std::string& where, const std::string& what) { out_.push_back(where + ": " + what); }
    // Looks at the whole list, so entries that were there before this object was made count as
    // errors too.
    bool any() const { return !out_.empty(); }

private:
    std::vector<std::string>& out_;
};

// Reports members outside the known list, so that a misspelt key is not silently ignored. It
// returns nothing and does not stop the caller: whoever goes on to read members must test
// is_object() again.
void CheckKeys(const json& j, std::initializer_list<const char*> known, const std::string& where, Errors& err) {
    if (!j.is_object()) return err(where, "must be an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = false;
        for (const char* k : known) ok = ok || it.key() == k;
        if (!ok) err(where, "unknown member \"" + it.key() + "\"");
    }
}

// Reads three numbers into out. When j is not an array of three, out keeps the default the caller
// gave it; when a later component is not a number, the earlier ones have already been written.
// Either way an error is recorded.
bool ReadVec3(const json& j, Vector3& out, const std::string& where, Errors& err) {
    if (!j.is_array() || j.size() != 3) {
        err(where, "must be [x, y, z]");
        return false;
    }
    // The components are written through the address of x, so Vector3 has to keep x, y and z as
    // adjacent floats in that order.
    for (size_t i = 0; i < 3; ++i) {
        if (!j[i].is_number()) {
            err(where, "must be [x, y, z] numbers");
            return false;
        }
        const double v = j[i].get<double>();
        (&out.x)[i] = static_cast<float>(v);
    }
    return true;
}

// A missing key is normal and gives the fallback without a message; a key of the wrong type gives
// the fallback and an error. Reading can therefore continue and find further problems.
float ReadNumber(const json& obj, const char* key, float fallback, const std::string& where, Errors& err) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (!it->is_number()) {
        err(where + "." + key, "must be a number");
        return fallback;
    }
    return static_cast<float>(it->get<double>());
}

// Accepts a hex string or an array of 3 or 4 numbers; alpha is 1 unless given. "#ff8000" gives 1,
// 128 / 255 = 0.502, 0 and 1. Array numbers are taken as they are, without clamping. On false,
// rgba may be partly filled and must not be used.
bool ParseColor(const json& j, float rgba[4]) {
    rgba[3] = 1.0f;
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
        // i steps over the '#' and then in pairs, so i = 1, 3, 5, 7 fill components 0, 1, 2, 3.
        for (size_t i = 1; i < s.size(); i += 2) {
            const std::string byte = s.substr(i, 2);
            char* end = nullptr;
            const long v = std::strtol(byte.c_str(), &end, 16);
            // strtol stops at the first character it can't use. Requiring both to be consumed
            // rejects "1g", which would otherwise read as 1.
            if (end != byte.c_str() + 2) return false;
            rgba[(i - 1) / 2] = static_cast<float>(v) / 255.0f;
        }
        return true;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) return false;
            rgba[i] = static_cast<float>(j[i].get<double>());
        }
        return true;
    }
    return false;
}

// The reverse of ParseColor, with eight digits even for an opaque colour. Components are clamped
// to 0..1 first, so that each fits two digits: 0.5 becomes 127.5, rounds to 128 and prints as 80.
std::string HexColor(const float rgba[4]) {
    char buf[16];
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    std::snprintf(buf, sizeof(buf), "#%02x%02x%02x%02x", byte(rgba[0]), byte(rgba[1]), byte(rgba[2]), byte(rgba[3]));
    return buf;
}

// One material in two forms: the colour goes into the glTF material, and the document is written
// out under the material's name.
struct MaterialDesc {
    std::string name;
    // Stays white when the description gives no colour.
    float color[4] = {1, 1, 1, 1};
    json mat;  // the ".mat" document
};

// A part with its shape already built and placed; WriteMesh only mirrors and packs it.
struct PartDesc {
    std::string name;
    std::string mesh;  // skinned models: the mesh the part belongs to
    Geometry geometry;  // placed (in the model's space, or the bone's rest space for skinned parts)
    // The part's position in the model, bone offset included. Blend shapes scale about it, and an
    // unmerged part gets its node there.
    Vector3 centre;
    std::string material;
    // Empty for models without a skeleton. Otherwise 1 to 4 entries that add up to 1 once the
    // description has passed its checks.
    std::vector<std::pair<int, float>> weights;  // bone index, weight
};

// A bone's index in the Generator's list is also its joint number in the skin. Its node number is
// one higher, as node 0 is the armature.
struct BoneDesc {
    std::string name;
    // Index of the parent, smaller than the bone's own; -1 for a root.
    int parent = -1;
    Vector3 local;  // rest position in the parent
    Vector3 world;  // rest position in the model
};

// The value is a position, Euler angles or a scale, depending on the path of the channel that
// holds it.
struct Key {
    float time = 0;
    Vector3 value;
};

// One animated property of one node. Keys are in increasing time order and there is at least one,
// as ReadClip drops channels without keys.
struct ChannelDesc {
    int target = -1;    // node index in the output
    std::string path;   // translation, rotation, scale
    std::vector<Key> keys;
};

struct ClipDesc {
    std::string name;
    bool loop = false;
    // Holds the glTF spelling, which WriteClip passes straight to the sampler.
    std::string interpolation = "LINEAR";
    std::vector<ChannelDesc> channels;
};

// ---- writing glTF (the engine's space mirrored in x, as the importer reads it back) ----

class Builder {
public:
    // The model has a single buffer, created here, and the views made below refer to it as buffer
    // 0.
    Builder() {
        model_.asset.version = "2.0";
        model_.asset.generator = "tibbo model_gen";
        model_.buffers.emplace_back();
    }

    // Appends raw bytes to the buffer and returns the index of a new view over them. The start is
    // padded to a multiple of 4, because glTF wants accessors aligned to their component size:
    // after three 16-bit indices (6 bytes) a float array starts at byte 8, not 6. The padding
    // belongs to no view.
    int View(const void* data, size_t bytes, int target) {
        std::vector<unsigned char>& buf = model_.buffers[0].data;
        while (buf.size() % 4 != 0) buf.push_back(0);
        tinygltf::BufferView view;
        view.buffer = 0;
        // Must be taken after the padding and before the bytes are inserted.
        view.byteOffset = buf.size();
        view.byteLength = bytes;
        view.target = target;
        const auto* p = static_cast<const unsigned char*>(data);
        buf.insert(buf.end(), p, p + bytes);
        model_.bufferViews.push_back(view);
        return static_cast<int>(model_.bufferViews.size()) - 1;
    }

    // Stores floats as one accessor and returns its index. The components argument must match
    // type, since the element count is derived from it: 12 floats with 3 components make 4
    // elements. A target of 0 is for data that is neither vertices nor indices, such as key times
    // and bind matrices. glTF requires minMax for POSITION and for animation input.
    int Floats(const std::vector<float>& values, int type, int components, int target, bool minMax = false) {
        tinygltf::Accessor a;
        a.bufferView = View(values.data(), values.size() * sizeof(float), target);
        a.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
        a.type = type;
        a.count = values.size() / static_cast<size_t>(components);
        if (minMax && a.count > 0) {
            // The start values lie far outside the expected data, so the first element replaces
            // both.
            a.minValues.assign(static_cast<size_t>(components), 1e30);
            a.maxValues.assign(static_cast<size_t>(components), -1e30);
            for (size_t i = 0; i < values.size(); ++i) {
                const size_t c = i % static_cast<size_t>(components);
                a.minValues[c] = std::min(a.minValues[c], static_cast<double>(values[i]));
                a.maxValues[c] = std::max(a.maxValues[c], static_cast<double>(values[i]));
            }
        }
        model_.accessors.push_back(a);
        return static_cast<int>(model_.accessors.size()) - 1;
    }

    // Takes the number of vertices, not the highest index. Up to 65535 vertices the highest index
    // is 65534, which fits 16 bits and stays clear of 65535, a value glTF reserves. Larger meshes
    // use 32 bits.
    int Indices(const std::vector<uint32_t>& indices, size_t vertexCount) {
        tinygltf::Accessor a;
        if (vertexCount <= 65535) {
            // A narrowed copy, as the bytes in the buffer must really be 16 bits wide; View copies
            // them before it goes away.
            std::vector<uint16_t> small(indices.begin(), indices.end());
            a.bufferView = View(small.data(), small.size() * 2, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
            a.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT;
        } else {
            a.bufferView = View(indices.data(), indices.size() * 4, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
            a.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
        }
        a.type = TINYGLTF_TYPE_SCALAR;
        a.count = indices.size();
        model_.accessors.push_back(a);
        return static_cast<int>(model_.accessors.size()) - 1;
    }

    // Expects four joint numbers per vertex, including the unused ones.
    int Joints(const std::vector<uint16_t>& joints) {
        tinygltf::Accessor a;
        a.bufferView = View(joints.data(), joints.size() * 2, TINYGLTF_TARGET_ARRAY_BUFFER);
        a.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT;
        a.type = TINYGLTF_TYPE_VEC4;
        a.count = joints.size() / 4;
        model_.accessors.push_back(a);
        return static_cast<int>(model_.accessors.size()) - 1;
    }

    // Hands out the model for direct editing. Views and accessors should still be added through
    // the methods above, which keep offsets and indices in step.
    tinygltf::Model& model() { return model_; }

private:
    tinygltf::Model model_;
};

// Mirrors a position in x, the same change WriteMesh makes to vertices; nodes and vertices have to
// agree on it.
std::vector<double> GltfTranslation(const Vector3& p) { return {-p.x, p.y, p.z}; }

// One mesh of the given parts: one primitive per material, in the order the materials were listed.
int WriteMesh(Builder& b, const std::string& name, const std::vector<const PartDesc*>& parts,
              const std::map<std::string, int>& materialIndex, bool skinned,
              const std::vector<std::pair<std::string, std::map<std::string, std::pair<Vector3, Vector3>>>>& shapes) {
    // Vertices of parts that share a material are joined into one primitive. Parts must already
    // have passed ReadParts: skinned ones need weights, and each material must be in
    // materialIndex. The returned mesh index is what a node stores.
    tinygltf::Mesh mesh;
    mesh.name = name;
    // Primitives follow the order in which the parts first use a material: parts using red, blue,
    // red give two primitives, red then blue.
    std::vector<std::string> order;
    for (const PartDesc* p : parts)
        if (std::find(order.begin(), order.end(), p->material) == order.end()) order.push_back(p->material);
    for (const std::string& material : order) {
        std::vector<float> pos, nrm, uv, weights;
        std::vector<uint16_t> joints;
        std::vector<uint32_t> idx;
        // One delta list per shape. Each gets an entry for every vertex of the primitive, zero
        // where the shape doesn't touch the part, because glTF requires a morph target to have as
        // many elements as POSITION.
        std::vector<std::vector<float>> deltas(shapes.size());
        for (const PartDesc* p : parts) {
            if (p->material != material) continue;
            // The number of vertices already in this primitive. The part's own indices start at 0
            // and are shifted by it below.
            const uint32_t base = static_cast<uint32_t>(pos.size() / 3);
            const Geometry& g = p->geometry;
            for (size_t i = 0; i < g.positions.size(); ++i) {
                pos.insert(pos.end(), {-g.positions[i].x, g.positions[i].y, g.positions[i].z});
                nrm.insert(nrm.end(), {-g.normals[i].x, g.normals[i].y, g.normals[i].z});
                // glTF counts v from the top of the image, hence the flip: 0.25 becomes 0.75.
                uv.insert(uv.end(), {g.uvs[i].x, 1.0f - g.uvs[i].y});
                if (skinned) {
                    // JOINTS_0 and WEIGHTS_0 hold exactly four slots per vertex, so free slots get
                    // joint 0 with weight 0. The joint number is the bone index, a position in the
                    // skin's joint list, and not a node index.
                    for (size_t k = 0; k < 4; ++k) {
                        joints.push_back(k < p->weights.size() ? static_cast<uint16_t>(p->weights[k].first) : 0);
                        weights.push_back(k < p->weights.size() ? p->weights[k].second : 0.0f);
                    }
                }
                for (size_t s = 0; s < shapes.size(); ++s) {
                    // The vertex is scaled about the part's centre and then shifted, and only the
                    // difference from its rest position is stored. With the centre at y = 1, a
                    // vertex at y = 1.5 and a y scale of 2, rel is 0.5, moved is 2 and the delta
                    // is 0.5.
                    Vector3 d = Vector3::zero();
                    auto it = shapes[s].second.find(p->name);
                    if (it != shapes[s].second.end()) {
                        const auto& [scale, offset] = it->second;
                        const Vector3 rel = g.positions[i] - p->centre;
                        const Vector3 moved = p->centre + Vector3(rel.x * scale.x, rel.y * scale.y, rel.z * scale.z) + offset;
                        d = moved - g.positions[i];
                    }
                    deltas[s].insert(deltas[s].end(), {-d.x, d.y, d.z});
                }
            }
            // Mirrored into glTF space each triangle turns over: reversed, it keeps its front.
            for (size_t i = 0; i + 2 < g.indices.size(); i += 3)
                idx.insert(idx.end(), {base + g.indices[i], base + g.indices[i + 2], base + g.indices[i + 1]});
        }
        tinygltf::Primitive prim;
        prim.mode = TINYGLTF_MODE_TRIANGLES;
        // at() throws on an unknown name; ReadParts has already rejected such parts.
        prim.material = materialIndex.at(material);
        const size_t n = pos.size() / 3;
        prim.attributes["POSITION"] = b.Floats(pos, TINYGLTF_TYPE_VEC3, 3, TINYGLTF_TARGET_ARRAY_BUFFER, true);
        prim.attributes["NORMAL"] = b.Floats(nrm, TINYGLTF_TYPE_VEC3, 3, TINYGLTF_TARGET_ARRAY_BUFFER);
        prim.attributes["TEXCOORD_0"] = b.Floats(uv, TINYGLTF_TYPE_VEC2, 2, TINYGLTF_TARGET_ARRAY_BUFFER);
        if (skinned) {
            prim.attributes["JOINTS_0"] = b.Joints(joints);
            prim.attributes["WEIGHTS_0"] = b.Floats(weights, TINYGLTF_TYPE_VEC4, 4, TINYGLTF_TARGET_ARRAY_BUFFER);
        }
        // Targets are added in the order of shapes, which ties them to the names and weights set
        // on the mesh below. They move positions only; normals keep their rest direction.
        for (const std::vector<float>& d : deltas) {
            std::map<std::string, int> target;
            target["POSITION"] = b.Floats(d, TINYGLTF_TYPE_VEC3, 3, TINYGLTF_TARGET_ARRAY_BUFFER, true);
            prim.targets.push_back(target);
        }
        prim.indices = b.Indices(idx, n);
        mesh.primitives.push_back(prim);
    }
    // glTF has no field for target names, so they go into the mesh's extras under the customary
    // key "targetNames", in target order. The zero weights make the mesh start undeformed.
    if (!shapes.empty()) {
        tinygltf::Value::Array names;
        for (const auto& s : shapes) names.emplace_back(s.first);
        tinygltf::Value::Object extras;
        extras["targetNames"] = tinygltf::Value(names);
        mesh.extras = tinygltf::Value(extras);
        mesh.weights.assign(shapes.size(), 0.0);
    }
    b.model().meshes.push_back(mesh);
    return static_cast<int>(b.model().meshes.size()) - 1;
}

// Catmull-Rom slopes (per second) of one component, one-sided at the ends.
std::vector<float> Slopes(const std::vector<Key>& keys, int c, const std::vector<Vector3>& values) {
    // The slope at a key is the difference between its two neighbours divided by the time between
    // them. Times 0, 1, 3 with values 0, 2, 3 give 2, 3 / 3 = 1 and 1 / 2 = 0.5.
    std::vector<float> s(keys.size(), 0.0f);
    for (size_t k = 0; k < keys.size(); ++k) {
        const size_t a = k > 0 ? k - 1 : k, b = k + 1 < keys.size() ? k + 1 : k;
        const float dt = keys[b].time - keys[a].time;
        // A single key is its own neighbour on both sides; dt is then 0 and the slope stays 0
        // instead of dividing by zero.
        if (dt > 0.0f) s[k] = ((&values[b].x)[c] - (&values[a].x)[c]) / dt;
    }
    return s;
}

// Writes one sampler and one channel per ChannelDesc. Channel targets are node numbers, so the
// nodes must already have their final places in the model.
void WriteClip(Builder& b, const ClipDesc& clip) {
    tinygltf::Animation anim;
    anim.name = clip.name;
    // glTF animations have no loop flag of their own, so it travels in extras, and only when set.
    if (clip.loop) {
        tinygltf::Value::Object extras;
        extras["loop"] = tinygltf::Value(true);
        anim.extras = tinygltf::Value(extras);
    }
    const bool cubic = clip.interpolation == "CUBICSPLINE";
    for (const ChannelDesc& ch : clip.channels) {
        std::vector<float> times;
        for (const Key& k : ch.keys) times.push_back(k.time);
        const bool rotation = ch.path == "rotation";
        // Values in the engine's space first (quaternions for rotations), then mirrored.
        std::vector<Quaternion> quats;
        std::vector<Vector3> values;
        for (const Key& k : ch.keys) {
            if (rotation) {
                Quaternion q = Quaternion::Euler(k.value);
                // q and -q are the same rotation, but interpolating between opposite signs takes
                // the long way round. Each quaternion is turned to the side of the one before it,
                // as already corrected, so the whole chain agrees. The cubic slopes also depend on
                // this, since they subtract components.
                if (!quats.empty() && Quaternion::Dot(quats.back(), q) < 0.0f) q = Quaternion(-q.x, -q.y, -q.z, -q.w);
                quats.push_back(q);
            }
            values.push_back(k.value);
        }
        // Gives key k as glTF components. Mirroring x negates the x of a translation, but for a
        // rotation it keeps x and negates y and z, because an axis of rotation behaves the other
        // way under a reflection. Scales are unaffected.
        auto gltf = [&](size_t k) -> std::vector<float> {
            if (rotation) return {quats[k].x, -quats[k].y, -quats[k].z, quats[k].w};
            if (ch.path == "translation") return {-values[k].x, values[k].y, values[k].z};
            return {values[k].x, values[k].y, values[k].z};
        };
        std::vector<float> out;
        if (cubic) {
            // Tangents from the component values as written (quaternion components for rotations).
            const int comps = rotation ? 4 : 3;
            std::vector<std::vector<float>> comp(static_cast<size_t>(comps));
            std::vector<std::vector<float>> written;
            for (size_t k = 0; k < ch.keys.size(); ++k) written.push_back(gltf(k));
            // Slopes reads Vector3 values, so one component at a time is packed into x and read
            // back as component 0. This lets the four quaternion components go through the same
            // function.
            for (int c = 0; c < comps; ++c) {
                std::vector<Vector3> single;
                for (const auto& w : written) single.emplace_back(w[static_cast<size_t>(c)], 0.0f, 0.0f);
                comp[static_cast<size_t>(c)] = Slopes(ch.keys, 0, single);
            }
            // CUBICSPLINE stores three elements per key: in-tangent, value, out-tangent. Both
            // tangents are the same slope, so the curve passes through the key without a kink. Two
            // translation keys give 2 * 3 * 3 = 18 floats, or 6 elements for 2 times.
            for (size_t k = 0; k < ch.keys.size(); ++k) {
                for (int c = 0; c < comps; ++c) out.push_back(comp[static_cast<size_t>(c)][k]);
                out.insert(out.end(), written[k].begin(), written[k].end());
                for (int c = 0; c < comps; ++c) out.push_back(comp[static_cast<size_t>(c)][k]);
            }
        } else {
            for (size_t k = 0; k < ch.keys.size(); ++k) {
                std::vector<float> v = gltf(k);
                out.insert(out.end(), v.begin(), v.end());
            }
        }
        tinygltf::AnimationSampler sampler;
        sampler.input = b.Floats(times, TINYGLTF_TYPE_SCALAR, 1, 0, true);
        sampler.output = b.Floats(out, rotation ? TINYGLTF_TYPE_VEC4 : TINYGLTF_TYPE_VEC3, rotation ? 4 : 3, 0);
        sampler.interpolation = clip.interpolation;
        anim.samplers.push_back(sampler);
        tinygltf::AnimationChannel channel;
        // Counts within this animation, not across the model.
        channel.sampler = static_cast<int>(anim.samplers.size()) - 1;
        channel.target_node = ch.target;
        channel.target_path = ch.path;
        anim.channels.push_back(channel);
    }
    b.model().animations.push_back(anim);
}

// ---- the description ----

class Generator {
public:
    // Errors go straight into the caller's list, which must live as long as the generator.
    Generator(const std::string& name, std::vector<std::string>& errors) : name_(name), err_(errors) {}

    // Meant to be called once per object, since the Read methods append to the members and don't
    // clear them.
    bool Run(const json& d, const std::function<bool(const std::string&, std::string&)>& readClipFile, Output& out);

private:
    void ReadMaterials(const json& j);
    void ReadTextures(const json& j, Output& out);
    void ReadSkeleton(const json& j);
    void ReadParts(const json& j);
    void ReadShapes(const json& j);
    // targets: animatable names -> (node index, rest position of the node in its parent).
    void ReadClip(const json& j, const std::string& where, const std::map<std::string, std::pair<int, Vector3>>& targets);
    // Returns the first bone with that name, or -1. While ReadSkeleton is still filling the list
    // it sees only the bones added so far, which is how a parent listed too late is caught.
    int BoneIndex(const std::string& name) const {
        for (size_t i = 0; i < bones_.size(); ++i)
            if (bones_[i].name == name) return static_cast<int>(i);
        return -1;
    }

    std::string name_;
    Errors err_;
    // Set once "skeleton" is found to be an object, even if its bones turn out wrong, so that
    // parts are checked by the rules for skinned models.
    bool skinned_ = false;
    // False gives each part its own node, which is what lets clips move parts without a skeleton.
    bool merge_ = true;
    // Names both the armature node and the skin.
    std::string armature_ = "Armature";
    std::vector<MaterialDesc> materials_;
    std::vector<BoneDesc> bones_;
    std::vector<PartDesc> parts_;
    // Shape name with, per part name, the scale and offset it applies. A vector, because the order
    // becomes the order of morph targets.
    std::vector<std::pair<std::string, std::map<std::string, std::pair<Vector3, Vector3>>>> shapes_;
    std::vector<ClipDesc> clips_;
};

// Needed before ReadParts, which checks material names against the list filled here.
void Generator::ReadMaterials(const json& j) {
    if (!j.is_object()) return err_("materials", "must be an object of materials by name");
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string where = "materials." + it.key();
        CheckKeys(*it, {"color", "shader", "floats", "vectors", "keywords", "renderQueue", "textures"}, where, err_);
        if (!it->is_object()) continue;
        if (it.key().empty() || it.key().find_first_of("/\\") != std::string::npos)
            err_(where, "a material name is a file name: no slashes");
        MaterialDesc m;
        m.name = it.key();
        m.mat = json::object();
        m.mat["shader"] = it->value("shader", std::string("Standard"));
        if (auto c = it->find("color"); c != it->end()) {
            if (!ParseColor(*c, m.color)) err_(where + ".color", "must be \"#rrggbb\", \"#rrggbbaa\" or [r, g, b(, a)]");
        }
        // The colour is written in its normalised form, so an array such as [1, 0.5, 0] also ends
        // up as "#ff8000ff".
        m.mat["colors"] = json::object({{"_Color", HexColor(m.color)}});
        // These members are copied as written; their contents are not checked here.
        for (const char* k : {"floats", "vectors", "keywords", "renderQueue", "textures"})
            if (auto v = it->find(k); v != it->end()) m.mat[k] = *v;
        if (auto v = it->find("colors"); v != it->end()) m.mat["colors"].update(*v);
        materials_.push_back(std::move(m));
    }
}

// Textures of bands: {"size": [w, h], "colors": ["#rrggbb", ...], "bands": n, "vertical": false}, n bands
// across the image (down it when vertical), cycling through the colours.
void Generator::ReadTextures(const json& j, Output& out) {
    if (!j.is_object()) return err_("textures", "must be an object of textures by name");
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string where = "textures." + it.key();
        CheckKeys(*it, {"size", "colors", "bands", "vertical"}, where, err_);
        if (!it->is_object()) continue;
        if (it.key().empty() || it.key().find_first_of("/\\") != std::string::npos)
            err_(where, "a texture name is a file name: no slashes");
        // value() returns a copy, which the const reference keeps alive. A missing member gives
        // null, which fails the array tests below and is reported there.
        const json& size = it->value("size", json());
        const json& colors = it->value("colors", json());
        // The type tests come first, since get<int>() on a non-number would throw and end the
        // whole run instead of adding one error.
        if (!size.is_array() || size.size() != 2 || !size[0].is_number_integer() || !size[1].is_number_integer() ||
            size[0].get<int>() < 1 || size[1].get<int>() < 1 || size[0].get<int>() > 1024 || size[1].get<int>() > 1024) {
            err_(where + ".size", "must be [width, height], 1 to 1024 pixels");
            continue;
        }
        if (!colors.is_array() || colors.empty()) {
            err_(where + ".colors", "must list at least one colour");
            continue;
        }
        std::vector<engine::Color32> palette;
        // A bad colour is reported and skipped, so the remaining ones are still checked.
        for (size_t c = 0; c < colors.size(); ++c) {
            float rgba[4];
            if (!ParseColor(colors[c], rgba)) {
                err_(where + ".colors[" + std::to_string(c) + "]", "must be \"#rrggbb\", \"#rrggbbaa\" or [r, g, b(, a)]");
                continue;
            }
            auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
            palette.emplace_back(byte(rgba[0]), byte(rgba[1]), byte(rgba[2]), byte(rgba[3]));
        }
        // By default there is one band per palette colour. A fractional count is cut: 2.9 becomes
        // 2.
        const int bands = static_cast<int>(ReadNumber(*it, "bands", static_cast<float>(palette.size()), where, err_));
        if (bands < 1) err_(where + ".bands", "must be at least 1");
        // Guards the divisions and the modulo below against an empty palette; its colour errors
        // are already recorded.
        if (palette.empty() || bands < 1) continue;
        const int w = size[0].get<int>(), h = size[1].get<int>();
        const bool vertical = it->value("vertical", false);
        std::vector<engine::Color32> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const int along = vertical ? y : x, extent = vertical ? h : w;
                // Integer division spreads the bands as evenly as whole pixels allow: 3 bands over
                // 10 pixels put 0 to 3 in band 0, 4 to 6 in band 1 and 7 to 9 in band 2. With more
                // bands than colours the modulo starts over, so 5 bands of 2 colours run 0, 1, 0,
                // 1, 0.
                const int band = std::min(bands - 1, along * bands / extent);
                pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
                    palette[static_cast<size_t>(band) % palette.size()];
            }
        }
        out.pngs[it.key()] = engine::Texture2D::EncodePNG(w, h, pixels);
    }
}

// Works in two passes: it first gathers preset and listed bones by name, then turns parent names
// into indices and adds up model positions. The split lets the description replace preset bones
// before anything is computed from them.
void Generator::ReadSkeleton(const json& j) {
    CheckKeys(j, {"name", "preset", "scale", "bones"}, "skeleton", err_);
    if (!j.is_object()) return;
    skinned_ = true;
    armature_ = j.value("name", std::string("Armature"));
    const std::string preset = j.value("preset", std::string("humanoid"));
    // Applies to the preset only: 0.5 puts Hips at 0.475. Positions under "bones" are taken as
    // written.
    const float scale = ReadNumber(j, "scale", 1.0f, "skeleton", err_);
    // Parents stay names here, as indices are settled only once the list is complete.
    struct Raw {
        std::string name, parent;
        Vector3 position;
    };
    std::vector<Raw> raw;
    if (preset == "humanoid") {
        for (const PresetBone& b : kHumanoid) raw.push_back({b.name, b.parent, b.position * scale});
    } else if (preset != "none") {
        err_("skeleton.preset", "must be \"humanoid\" or \"none\"");
    }
    if (auto list = j.find("bones"); list != j.end()) {
        if (!list->is_array()) {
            err_("skeleton.bones", "must be an array");
        } else {
            for (size_t i = 0; i < list->size(); ++i) {
                const json& b = (*list)[i];
                const std::string where = "skeleton.bones[" + std::to_string(i) + "]";
                CheckKeys(b, {"name", "parent", "position"}, where, err_);
                // operator[] on a const json needs an existing key, so contains() has to come
                // first.
                if (!b.is_object() || !b.contains("name") || !b["name"].is_string()) {
                    err_(where, "needs a \"name\"");
                    continue;
                }
                Raw r{b["name"].get<std::string>(), b.value("parent", std::string()), Vector3::zero()};
                if (b.contains("position")) ReadVec3(b["position"], r.position, where + ".position", err_);
                // A listed bone with a known name replaces the entire entry but keeps its place,
                // so children further down still find it. Nothing is merged: leaving out
                // "position" gives zero and leaving out "parent" gives a root. Replacing also
                // keeps names unique, which the lookups by name rely on.
                auto same = std::find_if(raw.begin(), raw.end(), [&](const Raw& x) { return x.name == r.name; });
                if (same != raw.end())
                    *same = r;  // overrides a preset bone
                else
                    raw.push_back(r);
            }
        }
    }
    // Parents first: a bone may only name a bone listed before it (or none).
    for (const Raw& r : raw) {
        BoneDesc b;
        b.name = r.name;
        b.local = r.position;
        if (r.name.empty() || r.name.find('/') != std::string::npos) err_("skeleton", "bone names must be non-empty, without '/'");
        if (!r.parent.empty()) {
            // The bone itself is not in the list yet, so naming itself as parent fails like any
            // unknown name.
            b.parent = BoneIndex(r.parent);
            if (b.parent < 0) err_("skeleton", "bone '" + r.name + "' names parent '" + r.parent + "', which comes later or does not exist");
        }
        // A plain sum is enough because rest poses hold no rotation or scale: UpperArm_L ends at
        // (-0.2, 0.95 + 0.1 + 0.2 + 0.2, 0) = (-0.2, 1.45, 0). The parent's world position is
        // final by now, since parents come first.
        b.world = b.parent >= 0 ? bones_[static_cast<size_t>(b.parent)].world + b.local : b.local;
        bones_.push_back(b);
    }
    if (bones_.empty()) err_("skeleton", "has no bones");
}

// Builds each shape, applies its placement to the vertices and stores the result. Most problems
// are only recorded, so that later members and parts are still checked; continue is used where
// nothing sensible can be built.
void Generator::ReadParts(const json& j) {
    if (!j.is_array() || j.empty()) return err_("parts", "must be a non-empty array");
    // Names must be unique because blend shapes, and clips of unmerged models, address parts by
    // name.
    std::set<std::string> names;
    for (size_t i = 0; i < j.size(); ++i) {
        const json& p = j[i];
        const std::string where = "parts[" + std::to_string(i) + "]";
        CheckKeys(p, {"name", "shape", "size", "radius", "height", "segments", "bevel", "position", "rotation",
                      "material", "bone", "weights", "mesh"},
                  where, err_);
        if (!p.is_object()) continue;
        PartDesc part;
        // An unnamed part takes its index in the array: the first is "Part0".
        part.name = p.value("name", "Part" + std::to_string(i));
        if (p.contains("mesh")) {
            if (!p["mesh"].is_string() || p["mesh"].get<std::string>().empty() ||
                p["mesh"].get<std::string>().find('/') != std::string::npos)
                err_(where + ".mesh", "must be a mesh name without '/'");
            else if (!skinned_)
                err_(where + ".mesh", "needs a \"skeleton\" (a model without one is split by \"merge\")");
            else
                part.mesh = p["mesh"].get<std::string>();
        }
        if (!names.insert(part.name).second) err_(where, "another part is named '" + part.name + "'");
        const std::string shape = p.value("shape", std::string());
        Vector3 size(1, 1, 1);
        if (p.contains("size")) ReadVec3(p["size"], size, where + ".size", err_);
        Geometry g;
        if (shape == "box") {
            g = Box(size);
        } else if (shape == "cylinder") {
            // The segment count is read as a number and cut to an integer, so 8.7 gives 8.
            g = Cylinder(ReadNumber(p, "radius", 0.5f, where, err_), ReadNumber(p, "height", 1.0f, where, err_),
                         static_cast<int>(ReadNumber(p, "segments", 16.0f, where, err_)));
        } else if (shape == "wedge") {
            g = Wedge(size);
        } else if (shape == "slab") {
            g = Slab(size, ReadNumber(p, "bevel", 0.05f, where, err_));
        } else {
            err_(where + ".shape", "must be \"box\", \"cylinder\", \"wedge\" or \"slab\"");
            continue;
        }
        Vector3 position = Vector3::zero(), rotation = Vector3::zero();
        if (p.contains("position")) ReadVec3(p["position"], position, where + ".position", err_);
        if (p.contains("rotation")) ReadVec3(p["rotation"], rotation, where + ".rotation", err_);
        part.material = p.value("material", std::string());
        if (std::none_of(materials_.begin(), materials_.end(), [&](const MaterialDesc& m) { return m.name == part.material; }))
            err_(where + ".material", "names '" + part.material + "', which \"materials\" does not define");
        if (skinned_) {
            // The two tests are equal when both members are present or both are missing, and
            // either case is an error.
            if (p.contains("bone") == p.contains("weights")) {
                err_(where, "a part of a skinned model needs \"bone\" or \"weights\" (one of them)");
                continue;
            }
            // A rigid part follows a single bone with full weight.
            if (p.contains("bone")) {
                const int b = p["bone"].is_string() ? BoneIndex(p["bone"].get<std::string>()) : -1;
                if (b < 0) err_(where + ".bone", "is not a bone of the skeleton");
                part.weights.emplace_back(std::max(b, 0), 1.0f);
            } else {
                // nlohmann::json keeps object members sorted by key, so the first weight is the
                // alphabetically first bone and not the first one written. {"Spine": 1, "Chest":
                // 3} places the part relative to Chest.
                const json& w = p["weights"];
                float sum = 0.0f;
                // If "weights" is not an object the loop doesn't run, and the empty list is
                // reported below.
                for (auto it = w.begin(); w.is_object() && it != w.end(); ++it) {
                    const int b = BoneIndex(it.key());
                    if (b < 0 || !it->is_number()) {
                        err_(where + ".weights", "'" + it.key() + "' is not a bone with a number");
                        continue;
                    }
                    part.weights.emplace_back(b, static_cast<float>(it->get<double>()));
                    sum += part.weights.back().second;
                }
                if (part.weights.empty() || part.weights.size() > 4 || sum <= 0.0f)
                    err_(where + ".weights", "must give 1 to 4 bones positive weights");
                // Scales the weights to add up to 1: 3 and 1 become 0.75 and 0.25. The test on sum
                // is needed because the error above does not leave the function.
                for (auto& [b, wt] : part.weights) wt = sum > 0.0f ? wt / sum : 0.0f;
            }
            // Skinned parts are placed relative to their first bone's rest position.
            if (!part.weights.empty()) position += bones_[static_cast<size_t>(part.weights[0].first)].world;
        } else if (p.contains("bone") || p.contains("weights")) {
            err_(where, "\"bone\" and \"weights\" need a \"skeleton\"");
        }
        // Taken after the bone's position was added, so it is in the model's space like the
        // vertices.
        part.centre = position;
        // Rotation and position are baked into the vertices. The scale is 1, as the part's size
        // already went into the shape.
        part.geometry.Append(g, Matrix4x4::TRS(position, Quaternion::Euler(rotation), Vector3(1, 1, 1)));
        parts_.push_back(std::move(part));
    }
}

void Generator::ReadShapes(const json& j) {
    if (!j.is_array()) return err_("shapes", "must be an array");
    for (size_t i = 0; i < j.size(); ++i) {
        const json& s = j[i];
        const std::string where = "shapes[" + std::to_string(i) + "]";
        CheckKeys(s, {"name", "parts"}, where, err_);
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || !s.contains("parts") || !s["parts"].is_object()) {
            err_(where, "needs a \"name\" and \"parts\"");
            continue;
        }
        // Holds just the parts the shape names; WriteMesh gives the others zero deltas.
        std::map<std::string, std::pair<Vector3, Vector3>> moves;
        for (auto it = s["parts"].begin(); it != s["parts"].end(); ++it) {
            const std::string w = where + ".parts." + it.key();
            CheckKeys(*it, {"scale", "offset"}, w, err_);
            // Requires ReadParts to have run.
            if (std::none_of(parts_.begin(), parts_.end(), [&](const PartDesc& p) { return p.name == it.key(); }))
                err_(w, "is not a part");
            // Without members of its own an entry changes nothing: scale 1, offset 0.
            Vector3 scale(1, 1, 1), offset = Vector3::zero();
            if (it->contains("scale")) ReadVec3((*it)["scale"], scale, w + ".scale", err_);
            if (it->contains("offset")) ReadVec3((*it)["offset"], offset, w + ".offset", err_);
            moves[it.key()] = {scale, offset};
        }
        shapes_.emplace_back(s["name"].get<std::string>(), std::move(moves));
    }
}

void Generator::ReadClip(const json& c, const std::string& where,
                         const std::map<std::string, std::pair<int, Vector3>>& targets) {
    // Runs after the nodes exist, because targets gives their numbers and rest positions. It
    // stores the clip and leaves the writing to WriteClip, once the clips from all sources have
    // been checked.
    CheckKeys(c, {"name", "length", "loop", "interpolation", "bones"}, where, err_);
    if (!c.is_object()) return;
    ClipDesc clip;
    clip.name = c.value("name", std::string());
    if (clip.name.empty() || clip.name.find('/') != std::string::npos) err_(where, "needs a \"name\" without '/'");
    // The list also holds clips from files read earlier, so names must be unique across the
    // description and its clip files.
    for (const ClipDesc& other : clips_)
        if (other.name == clip.name) err_(where, "another clip is named '" + clip.name + "'");
    clip.loop = c.value("loop", false);
    const std::string interpolation = c.value("interpolation", std::string("linear"));
    if (interpolation == "linear")
        clip.interpolation = "LINEAR";
    else if (interpolation == "step")
        clip.interpolation = "STEP";
    else if (interpolation == "cubic")
        clip.interpolation = "CUBICSPLINE";
    else
        err_(where + ".interpolation", "must be \"linear\", \"step\" or \"cubic\"");
    // 0 stands for no length given; the clip then simply ends with its last key.
    const float length = ReadNumber(c, "length", 0.0f, where, err_);
    const json& bones = c.value("bones", json::object());
    if (!bones.is_object() || bones.empty()) err_(where + ".bones", "must name the bones (or parts) it moves");
    for (auto it = bones.begin(); bones.is_object() && it != bones.end(); ++it) {
        const std::string w = where + ".bones." + it.key();
        auto target = targets.find(it.key());
        if (target == targets.end()) {
            // For a merged model without a skeleton targets is empty, so any name ends here, and
            // the message points to "merge".
            err_(w, skinned_ ? "is not a bone of the skeleton" : "is not a part (animated parts need \"merge\": false)");
            continue;
        }
        CheckKeys(*it, {"position", "rotation", "scale"}, w, err_);
        for (const char* path : {"position", "rotation", "scale"}) {
            if (!it->contains(path)) continue;
            const json& keys = (*it)[path];
            ChannelDesc ch;
            ch.target = target->second.first;
            ch.path = std::string(path) == "position" ? "translation" : path;
            // Starts below 0 so that a first key at time 0 passes the strict comparison.
            float last = -1.0f;
            for (size_t k = 0; keys.is_array() && k < keys.size(); ++k) {
                const json& key = keys[k];
                Key kf;
                // The array and size tests must precede the access to key[0] and key[1]. A bad
                // vector yields two messages: the exact place from ReadVec3 and the expected form
                // from here.
                if (!key.is_array() || key.size() != 2 || !key[0].is_number() ||
                    !ReadVec3(key[1], kf.value, w + "." + path + "[" + std::to_string(k) + "]", err_)) {
                    err_(w + "." + path, "keys are [time, [x, y, z]]");
                    break;
                }
                kf.time = static_cast<float>(key[0].get<double>());
                if (!(kf.time > last)) err_(w + "." + path, "key times must increase from 0");
                last = kf.time;
                ch.keys.push_back(kf);
            }
            // Also catches a value that is not an array, as the loop above doesn't run for it.
            if (ch.keys.empty()) {
                err_(w + "." + path, "needs at least one key");
                continue;
            }
            // Positions are offsets from the rest pose.
            if (ch.path == "translation")
                for (Key& k : ch.keys) k.value = target->second.second + k.value;
            // Holds the last value until the stated length: with length 2 and a last key at 1.5, a
            // copy is added at 2. Without it the channel would end at 1.5.
            if (length > 0.0f && length > ch.keys.back().time) ch.keys.push_back(Key{length, ch.keys.back().value});
            if (length > 0.0f && length < ch.keys.back().time) err_(w + "." + path, "has keys after the clip's length");
            clip.channels.push_back(std::move(ch));
        }
    }
    clips_.push_back(std::move(clip));
}

bool Generator::Run(const json& d, const std::function<bool(const std::string&, std::string&)>& readClipFile,
                    Output& out) {
    // out is filled as the work proceeds, textures first, so its contents count only when true is
    // returned.
    CheckKeys(d, {"materials", "textures", "merge", "mesh", "skeleton", "parts", "shapes", "clips", "clipFiles"},
              "description", err_);
    if (!d.is_object()) return false;
    merge_ = d.value("merge", true);
    // The reading order follows the lookups: materials and skeleton before parts, parts before
    // shapes.
    if (d.contains("materials")) ReadMaterials(d["materials"]);
    if (d.contains("textures")) ReadTextures(d["textures"], out);
    if (d.contains("skeleton")) ReadSkeleton(d["skeleton"]);
    if (skinned_ && !merge_) err_("merge", "a skinned model is always one mesh");
    // A missing "parts" arrives as null, which ReadParts reports like any other non-array.
    ReadParts(d.value("parts", json()));
    if (d.contains("shapes")) ReadShapes(d["shapes"]);
    // First gate: the code below uses bone indices, weights and material names without checking
    // them again.
    if (err_.any()) return false;

    Builder b;
    tinygltf::Model& model = b.model();
    std::map<std::string, int> materialIndex;
    for (const MaterialDesc& m : materials_) {
        tinygltf::Material gm;
        gm.name = m.name;
        gm.pbrMetallicRoughness.baseColorFactor = {m.color[0], m.color[1], m.color[2], m.color[3]};
        gm.pbrMetallicRoughness.metallicFactor = 0.0;
        gm.pbrMetallicRoughness.roughnessFactor = 0.8;
        // The index is taken before the push, so it is the place the material is about to get.
        materialIndex[m.name] = static_cast<int>(model.materials.size());
        model.materials.push_back(gm);
        out.mats[m.name] = m.mat.dump(2) + "\n";
    }
    tinygltf::Scene scene;
    std::map<std::string, std::pair<int, Vector3>> targets;  // animatable names -> node, rest position
    // Without a "mesh" member the mesh takes the name passed to Generate.
    const std::string meshName = d.value("mesh", name_);
    std::vector<const PartDesc*> all;
    // Pointers into parts_, valid because no part is added from here on.
    for (const PartDesc& p : parts_) all.push_back(&p);
    if (skinned_) {
        // Node 0: the armature; then one node per bone; then the mesh node.
        tinygltf::Node armature;
        armature.name = armature_;
        model.nodes.push_back(armature);
        // Bone i becomes node i + 1. The child links, clip targets and skin joints below all rely
        // on that offset.
        for (const BoneDesc& bone : bones_) {
            tinygltf::Node n;
            n.name = bone.name;
            // Zero is glTF's default translation, so it is left out.
            if (bone.local != Vector3::zero()) n.translation = GltfTranslation(bone.local);
            model.nodes.push_back(n);
        }
        for (size_t i = 0; i < bones_.size(); ++i) {
            // Hips is bone 0 and a root, so it becomes node 1 under the armature, node 0. Spine is
            // bone 1 with parent 0, so it becomes node 2 under node 1.
            const int parent = bones_[i].parent >= 0 ? bones_[i].parent + 1 : 0;
            model.nodes[static_cast<size_t>(parent)].children.push_back(static_cast<int>(i) + 1);
            // The local position is stored, since an animated translation replaces the node's
            // offset from its parent.
            targets[bones_[i].name] = {static_cast<int>(i) + 1, bones_[i].local};
        }
        tinygltf::Skin skin;
        skin.name = armature_;
        skin.skeleton = 0;
        std::vector<float> ibm;
        // Joints and matrices are added in bone order, so that both line up with the bone indices
        // in JOINTS_0.
        for (size_t i = 0; i < bones_.size(); ++i) {
            skin.joints.push_back(static_cast<int>(i) + 1);
            const Vector3 w = bones_[i].world;
            // Inverse of the rest pose (a translation), mirrored into glTF space.
            const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, w.x, -w.y, -w.z, 1};
            ibm.insert(ibm.end(), m, m + 16);
        }
        skin.inverseBindMatrices = b.Floats(ibm, TINYGLTF_TYPE_MAT4, 16, 0);
        model.skins.push_back(skin);
        // One node per mesh, the description's own mesh first, the others in the order parts name them;
        // each blend shape goes to the meshes of the parts it moves. The armature comes after them.
        std::vector<std::string> meshNames{meshName};
        for (const PartDesc& p : parts_) {
            const std::string& m = p.mesh.empty() ? meshName : p.mesh;
            if (std::find(meshNames.begin(), meshNames.end(), m) == meshNames.end()) meshNames.push_back(m);
        }
        scene.nodes.clear();
        for (const std::string& m : meshNames) {
            std::vector<const PartDesc*> members;
            for (const PartDesc& p : parts_)
                if ((p.mesh.empty() ? meshName : p.mesh) == m) members.push_back(&p);
            if (members.empty()) continue;  // the default mesh when every part names another
            std::vector<std::pair<std::string, std::map<std::string, std::pair<Vector3, Vector3>>>> shapes;
            for (const auto& shape : shapes_) {
                // A shape that moves nothing in this mesh would only add zero deltas. As a result,
                // meshes can have different target lists, and a shape's position in one need not
                // match another; the names identify it.
                const bool touches = std::any_of(members.begin(), members.end(),
                                                 [&](const PartDesc* p) { return shape.second.count(p->name) > 0; });
                if (touches) shapes.push_back(shape);
            }
            tinygltf::Node body;
            body.name = m;
            body.mesh = WriteMesh(b, m, members, materialIndex, true, shapes);
            body.skin = 0;
            model.nodes.push_back(body);
            scene.nodes.push_back(static_cast<int>(model.nodes.size()) - 1);
        }
        scene.nodes.push_back(0);
    } else if (merge_) {
        // The whole model is a single node. No part has a node of its own, so targets stays empty
        // and nothing can be animated.
        tinygltf::Node n;
        n.name = meshName;
        n.mesh = WriteMesh(b, meshName, all, materialIndex, false, shapes_);
        model.nodes.push_back(n);
        scene.nodes = {0};
    } else {
        // A node per part at the part's position (its geometry moved back to the node's origin).
        for (PartDesc& p : parts_) {
            // A copy, because parts_ keeps its vertices in the model's space.
            PartDesc local = p;
            for (Vector3& v : local.geometry.positions) v -= p.centre;
            local.centre = Vector3::zero();
            tinygltf::Node n;
            n.name = p.name;
            if (p.centre != Vector3::zero()) n.translation = GltfTranslation(p.centre);
            n.mesh = WriteMesh(b, p.name, {&local}, materialIndex, false, {});
            // Uses the node count before the push, which is the number this node is about to get.
            targets[p.name] = {static_cast<int>(model.nodes.size()), p.centre};
            model.nodes.push_back(n);
            scene.nodes.push_back(static_cast<int>(model.nodes.size()) - 1);
        }
    }
    model.scenes.push_back(scene);
    model.defaultScene = 0;

    // Shared by the description and the clip files; the where prefix tells their messages apart.
    auto readClips = [&](const json& list, const std::string& where) {
        if (!list.is_array()) return err_(where, "must be an array of clips");
        for (size_t i = 0; i < list.size(); ++i) ReadClip(list[i], where + "[" + std::to_string(i) + "]", targets);
    };
    if (d.contains("clips")) readClips(d["clips"], "clips");
    if (d.contains("clipFiles")) {
        const json& files = d["clipFiles"];
        for (size_t i = 0; files.is_array() && i < files.size(); ++i) {
            const std::string file = files[i].is_string() ? files[i].get<std::string>() : std::string();
            std::string text;
            // An unreadable file is recorded and skipped, so the remaining files are still
            // checked.
            if (file.empty() || !readClipFile(file, text)) {
                err_("clipFiles[" + std::to_string(i) + "]", "cannot read '" + file + "'");
                continue;
            }
            json list;
            // Caught per file, so that the message carries the file's name and the loop can go on.
            // Left to the handler in Generate, it would end the run.
            try {
                list = json::parse(text);
            } catch (const json::parse_error& e) {
                err_(file, e.what());
                continue;
            }
            readClips(list, file);
        }
    }
    // Second gate: clips are written only after every one of them has been read without errors.
    if (err_.any()) return false;
    for (const ClipDesc& clip : clips_) WriteClip(b, clip);

    std::ostringstream stream;
    tinygltf::TinyGLTF writer;
    // The last two arguments turn pretty printing off and choose the binary container, so the
    // buffer is part of the output.
    if (!writer.WriteGltfSceneToStream(&model, stream, false, true)) {
        err_("description", "the glTF writer failed");
        return false;
    }
    out.glb = stream.str();
    return true;
}

}  // namespace

// Built on the first call and kept for the life of the program, so the reference stays valid. The
// order is that of the preset table, parents before children.
const std::vector<std::string>& HumanoidBoneNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const PresetBone& b : kHumanoid) n.emplace_back(b.name);
        return n;
    }();
    return names;
}

// The errors list should be empty on entry: existing entries make the result false even if the
// description is fine. readClipFile receives a file name and fills in its text, returning false if
// it can't.
bool Generate(const std::string& description, const std::string& name,
              const std::function<bool(const std::string&, std::string&)>& readClipFile, Output& out,
              std::vector<std::string>& errors) {
    json d;
    try {
        d = json::parse(description);
    } catch (const json::parse_error& e) {
        errors.push_back(std::string("description: ") + e.what());
        return false;
    }
    // The value() calls throw when a member has the wrong type, for example "merge": "yes". Such
    // an exception ends the run at once and becomes a single message, unlike the collected errors.
    try {
        Generator g(name, errors);
        return g.Run(d, readClipFile, out) && errors.empty();
    } catch (const std::exception& e) {
        errors.push_back(std::string("description: ") + e.what());
        return false;
    }
}

}  // namespace model_gen
