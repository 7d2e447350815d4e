#pragma once
// Engine-internal: the one builder of object trees, used by templates (loaded as dormant object trees),
// scenes and copies of live objects. Game code uses Instantiate.h and SceneManager.h.
//
// An object in JSON (".prefab" documents are one object, ".scene" documents {"name", "roots": [...]}):
//   {
//     "name": "Coin",                       default: the file name (templates) or "GameObject"
//     "active": true, "layer": 0 or "Default", "tag": "Untagged",
//     "transform": {"localPosition": {...}, "localRotation": {...} or "localEulerAngles": {...},
//                   "localScale": {...}, "type": "<registered transform type>", "fields": {...}},
//     "components": [{"type": "<registered name>", "enabled": true, "fields": {...}}, ...],
//     "children": [ <objects> ]
//   }
// Every member is optional. Unknown members and component types warn (with the source and the object)
// and the rest is built.
//
// An object may be a copy of another template (an authored ".prefab" or an imported model, ".glb"):
//   {"template": "Models/Crate.glb", "name": "Crate", "transform": {...},
//    "fields": {"MeshRenderer": {"sharedMaterials": ["Materials/Red.mat"]}},   fields of the copy's components
//    "components": [...], "children": [...],                                 added to the copy's root
//    "objects": {"Armature/Hips/Spine": {"active": false, "fields": {...}, "components": [...],
//                                        "children": [...]}}}                 edits by path inside the copy
//                                                                             (an edit may hold "objects" too)
// The copy keeps the template's name unless "name" is given. "fields" names a component by its
// registered type and sets fields of the first component of exactly that type. Paths in "objects" and
// references in the node and its edits see the whole tree, the copied part included. A template that is
// not found, or that includes itself, warns and an empty object stands in for it.
//
// While a tree is built its root is inactive, so no component wakes before every object, field and
// reference is in place; activating the root afterwards runs Awake and OnEnable as for any object that
// becomes active.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/serialize/Codec.h"
#include "engine/serialize/JsonValue.h"
#include "engine/serialize/SerializeContext.h"

namespace engine {

class Component;
class GameObject;
class Transform;
struct ComponentTypeInfo;

namespace detail {

class TreeBuilder final : public ObjectReferenceResolver {
 public:
  TreeBuilder(std::string_view source, AssetReferenceResolver* assets);

  // Builds the object of `node` and its subtree. With a parent it goes under it (keeping its authored
  // active flag); without one it goes to the root of the active scene, inactive, and `authoredActive`
  // receives the flag to activate it with later.
  GameObject* Build(JsonValue node, Transform* parent, std::string_view defaultName, bool* authoredActive = nullptr);

  // Resolves the references met while building. A template resolves paths from its root object; a scene
  // from its root objects (the first name of a path is a root's).
  void ResolveInTemplate(GameObject* root);
  void ResolveInScene(const std::vector<GameObject*>& roots);

  ReadContext& context() { return ctx_; }

  void defer(JsonValue ref, std::string fieldPath, std::function<bool(Object*)> assign) override;

 private:
  struct Pending {
    std::string path;
    std::string fieldPath;
    std::function<bool(Object*)> assign;
  };
  void Resolve(const std::function<Object*(std::string_view)>& find);
  // The dormant tree a "template" member names (nullptr, with a warning, when there is none).
  const GameObject* NestedTemplate(JsonValue ref);
  // Layer, tag, transform, components and children of a node (and, on copies of templates, fields and
  // edits) onto an object already made.
  void ApplyMembers(GameObject* go, JsonValue node, bool nested);
  void ReadTransform(GameObject* go, JsonValue node);
  void ReadComponents(GameObject* go, JsonValue list);
  void ReadComponentFields(GameObject* go, JsonValue byType);

  ReadContext ctx_;
  std::vector<Pending> pending_;
};

// Copies live objects with their registered component fields; references into the copied tree are
// pointed at the copies.
class TreeCopier final : public ObjectRemap {
 public:
  // Copies `original` and its subtree. The copy's root is made at the root of the active scene,
  // inactive (activate it with the original's activeSelf once placed).
  GameObject* Copy(const GameObject* original);
  Object* map(Object* original) const override;

 private:
  GameObject* CopyObject(const GameObject* original, Transform* parent);
  // Original -> copy of every object and component, sorted by original once the tree is made. A copier
  // kept between copies (MakeCopy reuses them) keeps the storage of both lists.
  std::vector<std::pair<const Object*, Object*>> copies_;
  // Each copied component with its original and its registered type, looked up once.
  struct CopiedComponent {
    const Component* from;
    Component* to;
    const ComponentTypeInfo* info;
  };
  std::vector<CopiedComponent> components_;
};

// The inactive holder (in the persistent scene) of every template's dormant object tree.
GameObject* TemplateHolder();

// Builds the dormant object tree of a template document: it lives under TemplateHolder() and never
// wakes. nullptr, with an Error naming `sourcePath`, when the document is not an object.
GameObject* BuildTemplatePrototype(JsonValue document, std::string_view sourcePath, AssetReferenceResolver* assets);

// True for the roots of dormant template trees.
bool IsTemplatePrototype(const GameObject* object);

}  // namespace detail
}  // namespace engine
