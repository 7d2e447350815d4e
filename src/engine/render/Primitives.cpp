/*
 * Builds the built-in meshes in code and hands out shared copies by type or by reserved path.
 * CreatePrimitive and FindBuiltin both go through Get, which makes a mesh on its first request and
 * returns the same pointer from then on. The Make functions fill a Builder with vertices and
 * triangles, and the Builder turns them into a Mesh. PrimitiveType values index both the mesh
 * slots and the name table, so the enum, the table and the count of 6 must change together.
 */
#include "engine/render/Primitives.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ShaderAsset.h"

namespace engine::Primitives {

namespace {

// Collects a mesh's vertex data before the Mesh exists. Only Add appends to v, n and uv, so the
// three stay the same length and one index is valid in all of them.
struct Builder {
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<int32_t> tris;
    // Returns the new vertex's index for use in tris. Equal positions are not joined, which lets
    // each cube face keep its own normals.
    int32_t Add(const Vector3& p, const Vector3& normal, const Vector2& t) {
        v.push_back(p);
        n.push_back(normal);
        uv.push_back(t);
        return static_cast<int32_t>(v.size()) - 1;
    }
    // A quad a-b-c-d, clockwise when seen from the side its normal points to.
    void Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Vector3& normal) {
        int32_t i0 = Add(a, normal, {0, 0}), i1 = Add(b, normal, {0, 1}), i2 = Add(c, normal, {1, 1}),
                i3 = Add(d, normal, {1, 0});
        // Both triangles share the diagonal a-c. The second quad in a builder gets vertices 4 to 7
        // and so the indices 4, 5, 6, 4, 6, 7.
        tris.insert(tris.end(), {i0, i1, i2, i0, i2, i3});
    }
    Mesh* Make(const char* name) {
        auto* m = new Mesh(name);
        m->SetVertices(v);
        m->SetNormals(n);
        m->SetUVs(0, uv);
        m->SetTriangles(tris, 0);
        return m;
    }
};

// Six separate quads give 24 vertices and 36 indices. Corners are repeated per face because each
// face needs its own flat normal and full 0 to 1 texture range.
Mesh* MakeCube() {
    Builder b;
    const float h = 0.5f;
    // Each face: corners bottom-left, top-left, top-right, bottom-right as seen from outside.
    b.Quad({-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}, Vector3::back());
    b.Quad({h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}, Vector3::forward());
    b.Quad({-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}, Vector3::left());
    b.Quad({h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}, Vector3::right());
    b.Quad({-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}, Vector3::up());
    b.Quad({-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, Vector3::down());
    return b.Make("Cube");
}

Mesh* MakeQuad() {
    Builder b;
    b.Quad({-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, Vector3::back());
    return b.Make("Quad");
}

Mesh* MakePlane() {
    Builder b;
    const int cells = 10;
    // 11 × 11 = 121 vertices make 10 × 10 cells. Neighbouring cells share vertices, as all normals
    // point up.
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x)
            b.Add({5.0f - x * 1.0f, 0.0f, 5.0f - z * 1.0f}, Vector3::up(), {x / 10.0f, z / 10.0f});
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            // A row holds cells + 1 = 11 vertices. For x = 2, z = 1: i = 13, r = 14, u = 24 and ur
            // = 25.
            int32_t i = z * (cells + 1) + x;
            int32_t r = i + 1, u = i + cells + 1, ur = u + 1;
            // x runs to -x and z to -z: seen from above (+y, where the normals point) this order is
            // clockwise, so the plane's front faces up.
            b.tris.insert(b.tris.end(), {i, ur, r, i, u, ur});
        }
    return b.Make("Plane");
}

// A surface of revolution around y: rings from bottom to top, each ring a radius and a height.
Mesh* MakeRevolved(const char* name, const std::vector<std::pair<float, float>>& rings, int segments, bool caps) {
    // Each ring has segments + 1 vertices: the last repeats the first one's position with u = 1,
    // so the texture closes without running backwards. At least two rings are needed, since v
    // divides by rings.size() - 1.
    Builder b;
    for (size_t r = 0; r < rings.size(); ++r) {
        for (int s = 0; s <= segments; ++s) {
            float a = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
            float radius = rings[r].first, y = rings[r].second;
            Vector3 p(std::cos(a) * radius, y, std::sin(a) * radius);
            // These normals have no slope along y, which is right for a straight wall. Curved
            // shapes get theirs replaced at the end.
            Vector3 nrm = radius > 0 ? Vector3(std::cos(a), 0, std::sin(a)) : Vector3(0, y > 0 ? 1.0f : -1.0f, 0);
            b.Add(p, nrm, {static_cast<float>(s) / segments, static_cast<float>(r) / (rings.size() - 1)});
        }
    }
    int32_t stride = segments + 1;
    for (size_t r = 0; r + 1 < rings.size(); ++r)
        for (int s = 0; s < segments; ++s) {
            // With 20 segments the stride is 21, so r = 1, s = 3 gives i = 24, j = 25, u = 45 and
            // uj = 46. Where a ring shrinks to a pole, one of the two triangles has practically no
            // area.
            int32_t i = static_cast<int32_t>(r) * stride + s;
            int32_t j = i + 1, u = i + stride, uj = u + 1;
            b.tris.insert(b.tris.end(), {i, u, uj, i, uj, j});
        }
    if (caps) {
        // Caps repeat the rim's vertices because their normals point straight down or up, while
        // the wall's point outwards.
        for (int side = 0; side < 2; ++side) {
            const auto& ring = side == 0 ? rings.front() : rings.back();
            Vector3 nrm = side == 0 ? Vector3::down() : Vector3::up();
            int32_t centre = b.Add({0, ring.second, 0}, nrm, {0.5f, 0.5f});
            int32_t first = static_cast<int32_t>(b.v.size());
            for (int s = 0; s <= segments; ++s) {
                float a = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
                b.Add({std::cos(a) * ring.first, ring.second, std::sin(a) * ring.first}, nrm,
                      {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
            }
            for (int s = 0; s < segments; ++s) {
                // The two caps are seen from opposite sides, so their rims are walked in opposite
                // directions to keep both front faces outside.
                if (side == 0) b.tris.insert(b.tris.end(), {centre, first + s, first + s + 1});
                else b.tris.insert(b.tris.end(), {centre, first + s + 1, first + s});
            }
        }
    }
    Mesh* m = b.Make(name);
    // Must follow Make, as it works on the finished mesh. Capped shapes keep the exact normals set
    // above.
    if (!caps) m->RecalculateNormals();
    return m;
}

Mesh* MakeSphere() {
    std::vector<std::pair<float, float>> rings;
    const int stacks = 12;
    for (int i = 0; i <= stacks; ++i) {
        // Latitude runs from -90 to 90 degrees in 15 degree steps. At i = 6 it is 0, which gives
        // the equator: radius 0.5, height 0.
        float phi = Mathf::PI * static_cast<float>(i) / stacks - Mathf::PI / 2;
        rings.emplace_back(0.5f * std::cos(phi), 0.5f * std::sin(phi));
    }
    return MakeRevolved("Sphere", rings, 20, false);
}

Mesh* MakeCylinder() { return MakeRevolved("Cylinder", {{0.5f, -1.0f}, {0.5f, 1.0f}}, 20, true); }

// Stacks 7 rings of a lower half sphere centred at y = -0.5 and 7 of an upper one centred at y =
// 0.5. The last lower and first upper ring both have radius 0.5, so the band joining them is the
// straight wall.
Mesh* MakeCapsule() {
    std::vector<std::pair<float, float>> rings;
    const int half = 6;
    for (int i = 0; i <= half; ++i) {
        float phi = Mathf::PI / 2 * static_cast<float>(i) / half - Mathf::PI / 2;
        rings.emplace_back(0.5f * std::cos(phi), -0.5f + 0.5f * std::sin(phi));
    }
    for (int i = 0; i <= half; ++i) {
        float phi = Mathf::PI / 2 * static_cast<float>(i) / half;
        rings.emplace_back(0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi));
    }
    return MakeRevolved("Capsule", rings, 20, false);
}

}  // namespace

Mesh* Get(PrimitiveType type) {
    static Mesh* meshes[6] = {};
    int i = static_cast<int>(type);
    // A value cast from outside the enum's range gives nullptr instead of reading past the slots.
    if (i < 0 || i > 5) return nullptr;
    if (meshes[i] == nullptr) {
        switch (type) {
            case PrimitiveType::Sphere: meshes[i] = MakeSphere(); break;
            case PrimitiveType::Capsule: meshes[i] = MakeCapsule(); break;
            case PrimitiveType::Cylinder: meshes[i] = MakeCylinder(); break;
            case PrimitiveType::Cube: meshes[i] = MakeCube(); break;
            case PrimitiveType::Plane: meshes[i] = MakePlane(); break;
            case PrimitiveType::Quad: meshes[i] = MakeQuad(); break;
        }
    }
    return meshes[i];
}

Material* DefaultMaterial() {
    static Material* material = [] {
        auto* m = new Material(ShaderAsset::Find("Standard"));
        m->name("Default-Material");
        return m;
    }();
    return material;
}

namespace {
// In the order of PrimitiveType's values: FindBuiltin casts the index found here straight to the
// enum.
const char* const kPrimitiveNames[6] = {"Sphere", "Capsule", "Cylinder", "Cube", "Plane", "Quad"};
}

bool IsBuiltinPath(std::string_view path) { return path.starts_with(kBuiltinPrefix); }

Object* FindBuiltin(std::string_view path) {
    if (!IsBuiltinPath(path)) return nullptr;
    // The material is tested first because its name is not in the mesh table. For "builtin:Cube"
    // the rest after the prefix is "Cube", entry 3, which is PrimitiveType::Cube.
    if (path == kDefaultMaterialPath) return DefaultMaterial();
    std::string_view name = path.substr(kBuiltinPrefix.size());
    for (int i = 0; i < 6; ++i)
        if (name == kPrimitiveNames[i]) return Get(static_cast<PrimitiveType>(i));
    return nullptr;
}

// The type must be one of the six enumerators, as it indexes the name table directly when no name
// is given. The mesh and material are the shared ones, so changing them changes every object that
// uses them.
GameObject* CreatePrimitive(PrimitiveType type, std::string_view name) {
    const char* const* names = kPrimitiveNames;
    GameObject* go = GameObject::Create(name.empty() ? names[static_cast<int>(type)] : name);
    go->AddComponent<MeshFilter>()->sharedMesh(Get(type));
    go->AddComponent<MeshRenderer>()->sharedMaterial(DefaultMaterial());
    return go;
}

}  // namespace engine::Primitives
