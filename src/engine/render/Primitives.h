#pragma once
// Built-in meshes (shared, never destroyed) and objects made from them, as the editor's "create
// primitive" does: a cube of size 1, a quad of size 1 facing -z, a 10 × 10 plane facing up, a sphere of
// diameter 1, a cylinder of height 2 and diameter 1, and a capsule of height 2. Faces are wound clockwise
// seen from outside (the engine's front faces). CreatePrimitive adds a MeshFilter and a MeshRenderer with
// the default lit material; colliders come from the physics module.
//
// Templates and scenes name them by reserved asset paths: "builtin:Cube", "builtin:Sphere",
// "builtin:Capsule", "builtin:Cylinder", "builtin:Plane", "builtin:Quad" and, for the default material,
// "builtin:Default-Material".
#include <cstdint>
#include <string_view>

namespace engine {

class GameObject;
class Material;
class Mesh;
class Object;

enum class PrimitiveType : int32_t { Sphere = 0, Capsule = 1, Cylinder = 2, Cube = 3, Plane = 4, Quad = 5 };

namespace Primitives {
Mesh* Get(PrimitiveType type);
// The "Default-Material" on "Standard" (white).
Material* DefaultMaterial();
GameObject* CreatePrimitive(PrimitiveType type, std::string_view name = {});

inline constexpr std::string_view kBuiltinPrefix = "builtin:";
inline constexpr std::string_view kDefaultMaterialPath = "builtin:Default-Material";
// True for a path in the reserved "builtin:" space.
bool IsBuiltinPath(std::string_view path);
// The built-in mesh or material a reserved path names (exact names), or nullptr.
Object* FindBuiltin(std::string_view path);
}  // namespace Primitives

}  // namespace engine
