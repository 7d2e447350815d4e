/*
 * Builds trees of game objects from JSON and copies existing trees. TreeBuilder makes each object,
 * applies its members and recurses into its children, while references between objects are queued
 * and assigned once the whole tree exists. A node that names a template starts as a TreeCopier
 * copy of that template's tree, which the node's members then edit. Template trees are kept under
 * one inactive holder object, so they stay dormant. Bad input is reported with its field path, and
 * building goes on with what is left.
 */
#include "engine/scene/ObjectBuilder.h"

#include <algorithm>

#include "engine/assets/AssetPath.h"
#include "engine/assets/AssetResolve.h"
#include "engine/log/Log.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/serialize/MathFields.h"

namespace engine::detail {

namespace {

// Pushes an object or component name onto the field path shown in messages.
struct NameScope {
  NameScope(ReadContext& ctx, const std::string& name) : scope(ctx, std::string_view(name)) {}
  ReadContext::Scope scope;
};

bool IsMember(std::string_view key, std::initializer_list<std::string_view> known) {
  for (std::string_view k : known)
    if (k == key) return true;
  return false;
}

// Shared by TemplateHolder, which fills it, and IsTemplatePrototype, which only compares against
// it and so never creates a holder.
Ptr<GameObject>& HolderSlot() {
  static Ptr<GameObject> holder;
  return holder;
}

// The paths of the templates whose trees are being built (nested templates are built on demand, so a
// template that names itself, directly or through others, would never end).
std::vector<std::string>& TemplatesBeingBuilt() {
  static std::vector<std::string> open;
  return open;
}

}  // namespace

TreeBuilder::TreeBuilder(std::string_view source, AssetReferenceResolver* assets) : ctx_(source) {
  // The context carries this builder along to the field readers, so that a reference to an object
  // can be queued through defer.
  ctx_.objects = this;
  ctx_.assets = assets;
}

// Copies the reference text, so the queue does not depend on the JSON document. The assignment
// waits for Resolve because the object named may come later in the document.
void TreeBuilder::defer(JsonValue ref, std::string fieldPath, std::function<bool(Object*)> assign) {
  pending_.push_back({std::string(ref.string()), std::move(fieldPath), std::move(assign)});
}

// Returns nullptr only for a node that is not an object. With a parent, the new object gets its
// authored active flag at once. Without one, the root stays inactive and the flag goes out through
// authoredActive, so that the caller can activate the tree after its references are resolved.
GameObject* TreeBuilder::Build(JsonValue node, Transform* parent, std::string_view defaultName, bool* authoredActive) {
  if (!node.isObject()) {
    ctx_.mismatch("object", node);
    return nullptr;
  }
  JsonValue templateRef = node.find("template");
  const GameObject* nested = templateRef.missing() ? nullptr : NestedTemplate(templateRef);

  // The node's own "name" wins, then the template's name, then the caller's default.
  std::string name(nested ? std::string_view(nested->name()) : defaultName);
  if (JsonValue n = node.find("name"); !n.missing()) {
    if (n.isString())
      name = std::string(n.string());
    else
      ctx_.mismatch("name text", n);
  }
  NameScope scope(ctx_, name);

  GameObject* go = nullptr;
  JsonValue transformNode = node.find("transform");
  bool active = true;
  if (nested) {
    // A copy of the template's whole tree stands for this object; the node's members edit the copy.
    TreeCopier copier;
    go = copier.Copy(nested);
    // The copy already carries the template's name; this puts the node's name in its place, if it
    // has one.
    go->name(name);
    // Copy leaves its root inactive, so the template's own flag is taken as the default that
    // "active" may override.
    active = nested->activeSelf();
  } else {
    // The transform's type decides how the object is made.
    const ComponentTypeInfo* transformType = nullptr;
    if (std::string_view typeName = transformNode.find("type").string(); !typeName.empty()) {
      transformType = ComponentRegistry::Find(typeName);
      if (!transformType || !transformType->isTransform) {
        ctx_.warn("'" + std::string(typeName) + "' is not a registered transform type; a plain transform is used");
        transformType = nullptr;
      }
    }
    go = transformType ? transformType->create(name) : GameObject::Create(name);
  }

  if (JsonValue a = node.find("active"); !a.missing() && !a.getBool(active)) ctx_.mismatch("bool", a);
  if (parent) {
    go->transform()->SetParent(parent, false);
    go->SetActive(active);
  } else {
    go->SetActive(false);
    if (authoredActive) *authoredActive = active;
  }
  // Runs after the object is attached, and children are built inside this call, so by the time
  // Build returns the whole subtree is in place.
  ApplyMembers(go, node, nested != nullptr);
  return go;
}

// Gives the template's dormant tree, or nullptr after a message, in which case Build makes an
// ordinary object for the node.
const GameObject* TreeBuilder::NestedTemplate(JsonValue ref) {
  ReadContext::Scope scope(ctx_, std::string_view("template"));
  std::string_view path;
  if (!ref.getString(path) || path.empty()) {
    ctx_.mismatch("template path", ref);
    return nullptr;
  }
  // If A includes B and B includes A, building A lists A, and building B on demand lists B; B's
  // reference to A is then found here and the recursion stops. The list is static because each
  // template has a builder of its own.
  for (const std::string& open : TemplatesBeingBuilt()) {
    if (AssetPath::EqualsIgnoreCase(open, path)) {
      ctx_.warn("template '" + std::string(path) + "' includes itself; an empty object stands in for it");
      return nullptr;
    }
  }
  const AssetType type = AssetType::Of<GameObject>();
  Object* found = ctx_.assets ? ctx_.assets->resolveAsset(path, type) : ResolveAssetAnywhere(path, type);
  // The cast also turns a null result into nullptr, so an asset of another type and a missing one
  // share the message below.
  auto* prototype = dynamic_cast<GameObject*>(found);
  if (!prototype) ctx_.warn("template '" + std::string(path) + "' not found; an empty object stands in for it");
  return prototype;
}

// The loop sets layer and tag and reports keys that do not belong. The other members are looked up
// by name afterwards, so their order in the document does not matter. `nested` means that the
// object came from a template, which is what allows "fields" and "objects".
void TreeBuilder::ApplyMembers(GameObject* go, JsonValue node, bool nested) {
  node.forEachMember([&](std::string_view key, JsonValue value) {
    if (key == "layer") {
      int64_t n = 0;
      // A number outside the range falls through to the next test; not being a string, it gives -1
      // there and ends in the warning.
      if (value.getInt64(n) && n >= 0 && n < LayerMask::kLayerCount) {
        go->layer(static_cast<int32_t>(n));
      } else if (int32_t layer = value.isString() ? LayerMask::NameToLayer(value.string()) : -1; layer >= 0) {
        go->layer(layer);
      } else {
        ctx_.warn("layer (" + value.describe() + ") is not a layer number (0-31) or name");
      }
    } else if (key == "tag") {
      if (value.isString())
        go->tag(value.string());
      else
        ctx_.mismatch("tag text", value);
    } else if ((key == "fields" || key == "objects") && !nested) {
      ctx_.warn("\"" + std::string(key) + "\" edits the copy of a \"template\" and needs one");
    } else if (!IsMember(key, {"name", "active", "transform", "components", "children", "template", "fields",
                               "objects"})) {
      ctx_.unknownField(key);
    }
  });

  if (JsonValue t = node.find("transform"); !t.missing()) ReadTransform(go, t);
  if (nested) {
    if (JsonValue f = node.find("fields"); !f.missing()) ReadComponentFields(go, f);
  }
  if (JsonValue list = node.find("components"); !list.missing()) ReadComponents(go, list);
  if (JsonValue children = node.find("children"); !children.missing()) {
    if (!children.isArray()) {
      ctx_.mismatch("array of objects", children);
    } else {
      // A child that is not an object has been reported by Build itself, so its nullptr result
      // needs no handling and the other children are still built.
      for (size_t i = 0; i < children.size(); ++i) Build(children[i], go->transform(), "GameObject");
    }
  }
  if (!nested) return;
  JsonValue edits = node.find("objects");
  if (edits.missing()) return;
  ReadContext::Scope scope(ctx_, std::string_view("objects"));
  if (!edits.isObject()) return ctx_.mismatch("object of edits by path", edits);
  // The edits come last, so a path is looked up in the finished subtree, including children that
  // this node added.
  edits.forEachMember([&](std::string_view path, JsonValue edit) {
    ReadContext::Scope at(ctx_, path);
    Transform* t = go->transform()->Find(path);
    if (!t) return ctx_.warn("the template has no object at '" + std::string(path) + "'");
    if (!edit.isObject()) return ctx_.mismatch("object", edit);
    // ApplyMembers accepts both keys as known and does nothing with them, so the message has to
    // come from here. The rest of the edit still applies.
    if (!edit.find("template").missing() || !edit.find("name").missing())
      ctx_.warn("an edit cannot rename an object or make it a copy of a template");
    GameObject* target = t->gameObject();
    // Handled here because ApplyMembers leaves "active" to its caller; for ordinary nodes Build
    // does this.
    if (JsonValue a = edit.find("active"); !a.missing()) {
      bool active = target->activeSelf();
      if (a.getBool(active))
        target->SetActive(active);
      else
        ctx_.mismatch("bool", a);
    }
    // The target is part of a template's copy too, so the edit may hold "fields" and further
    // "objects" of its own, with paths relative to the target.
    ApplyMembers(target, edit, true);
  });
}

void TreeBuilder::ReadComponentFields(GameObject* go, JsonValue byType) {
  ReadContext::Scope scope(ctx_, std::string_view("fields"));
  if (!byType.isObject()) return ctx_.mismatch("object of fields by component type", byType);
  byType.forEachMember([&](std::string_view typeName, JsonValue fields) {
    ReadContext::Scope type(ctx_, typeName);
    const ComponentTypeInfo* info = ComponentRegistry::Find(typeName);
    Component* c = nullptr;
    if (info) {
      // Stops at the first component of exactly that type, so with several of one type the edit
      // goes to the first. Subclasses do not match, which keeps the type that `read` casts to
      // correct.
      for (int32_t i = 0; i < go->componentCount() && !c; ++i) {
        Component* candidate = go->GetComponentAtIndex(i);
        if (candidate && typeid(*candidate) == *info->type) c = candidate;
      }
    }
    if (!c) return ctx_.warn("the object has no component '" + std::string(typeName) + "'");
    if (!info->read) return ctx_.warn("this component type has no registered fields");
    info->read(*c, fields, ctx_);
  });
}

// Each pose member is read over the transform's current value, so on a template's copy the copied
// pose is the starting point. localRotation and localEulerAngles set the same rotation: if both
// are given, the one visited later decides.
void TreeBuilder::ReadTransform(GameObject* go, JsonValue node) {
  ReadContext::Scope scope(ctx_, std::string_view("transform"));
  if (!node.isObject()) return ctx_.mismatch("object", node);
  Transform* t = go->transform();
  node.forEachMember([&](std::string_view key, JsonValue value) {
    ReadContext::Scope field(ctx_, key);
    if (key == "localPosition") {
      Vector3 v = t->localPosition();
      Codec<Vector3>::Read(v, value, ctx_);
      t->localPosition(v);
    } else if (key == "localRotation") {
      Quaternion q = t->localRotation();
      Codec<Quaternion>::Read(q, value, ctx_);
      t->localRotation(q);
    } else if (key == "localEulerAngles") {
      Vector3 e = t->localEulerAngles();
      Codec<Vector3>::Read(e, value, ctx_);
      t->localEulerAngles(e);
    } else if (key == "localScale") {
      Vector3 s = t->localScale();
      Codec<Vector3>::Read(s, value, ctx_);
      t->localScale(s);
    } else if (key == "fields") {
      // Looks up the type the transform really has, not the one the node names, since Build may
      // have fallen back to a plain transform.
      const ComponentTypeInfo* info = ComponentRegistry::Find(typeid(*t));
      if (info && info->read)
        info->read(*t, value, ctx_);
      else
        ctx_.warn("this transform type has no registered fields");
    } else if (key != "type") {
      ctx_.warn("unknown transform member");
    }
  });
}

// Adds the listed components in order. An entry that is malformed, of unknown type or refused by
// the object is skipped, and the entries after it are still read.
void TreeBuilder::ReadComponents(GameObject* go, JsonValue list) {
  if (!list.isArray()) return ctx_.mismatch("array of components", list);
  for (size_t i = 0; i < list.size(); ++i) {
    JsonValue node = list[i];
    if (!node.isObject()) {
      ctx_.mismatch("component object", node);
      continue;
    }
    std::string_view typeName = node.find("type").string();
    const ComponentTypeInfo* info = typeName.empty() ? nullptr : ComponentRegistry::Find(typeName);
    // Transform types are refused here because an object's transform is chosen when the object is
    // made.
    if (!info || info->isTransform) {
      ctx_.warn(typeName.empty() ? std::string("component without a \"type\"")
                                 : "unknown component type '" + std::string(typeName) + "' left out");
      continue;
    }
    Component* c = info->add(*go);
    if (!c) continue;
    ReadContext::Scope type(ctx_, typeName);
    node.forEachMember([&](std::string_view key, JsonValue value) {
      if (key == "type") return;
      if (key == "enabled") {
        bool enabled = true;
        if (!value.getBool(enabled)) return ctx_.mismatch("bool", value);
        if (auto* b = dynamic_cast<Behaviour*>(c))
          b->enabled(enabled);
        else if (!enabled)
          ctx_.warn("only behaviours can be disabled");
      } else if (key == "fields") {
        // An empty "fields" passes without a message even for a type that has none registered.
        if (info->read)
          info->read(*c, value, ctx_);
        else if (value.size() > 0)
          ctx_.warn("this component type has no registered fields");
      } else {
        ctx_.unknownField(key);
      }
    });
  }
}

void TreeBuilder::Resolve(const std::function<Object*(std::string_view)>& find) {
  std::vector<Pending> pending;
  // Taking the queue out first leaves pending_ empty, so a later call does not repeat these
  // assignments and anything deferred meanwhile does not disturb the loop.
  pending.swap(pending_);
  for (Pending& p : pending) {
    Object* target = find(p.path);
    // Called even when nothing was found, so the field's own function decides whether a null
    // target is acceptable. Only a refusal is logged.
    if (p.assign(target)) continue;
    std::string message(ctx_.source().empty() ? std::string_view("<text>") : ctx_.source());
    message += ": field '" + p.fieldPath + "': reference '" + p.path + "' ";
    message += target ? "does not name an object of the field's type" : "names no object";
    Debug::LogWarning(message);
  }
}

// Paths are relative to the root and do not include its name; an empty path or "." means the root
// itself.
void TreeBuilder::ResolveInTemplate(GameObject* root) {
  Resolve([root](std::string_view path) -> Object* {
    if (!root) return nullptr;
    if (path.empty() || path == ".") return root;
    Transform* t = root->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
  });
}

// Here the path starts with a root's name. "Level/Door/Handle" splits at index 5 into "Level" and
// "Door/Handle", and the second part is looked up below that root. If the root has no such object,
// the search goes on to other roots of the same name.
void TreeBuilder::ResolveInScene(const std::vector<GameObject*>& roots) {
  Resolve([&roots](std::string_view path) -> Object* {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (GameObject* root : roots) {
      if (!root || root->name() != first) continue;
      if (slash == std::string_view::npos) return root;
      Transform* t = root->transform()->Find(path.substr(slash + 1));
      if (t) return t->gameObject();
    }
    return nullptr;
  });
}

// Clearing the tables lets one copier serve many copies in turn. The result is inactive and has no
// parent; placing and activating it is the caller's part.
GameObject* TreeCopier::Copy(const GameObject* original) {
  copies_.clear();
  components_.clear();
  GameObject* root = CopyObject(original, nullptr);
  // map() does a binary search on the original's pointer, so the table must be sorted before the
  // remap pass below.
  std::sort(copies_.begin(), copies_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // Fields once every object exists, then references into the copied tree.
  for (const CopiedComponent& c : components_) {
    if (c.info && c.info->copy) c.info->copy(*c.from, *c.to);
  }
  // Needs the copy pass to be complete: only then do the new components hold the original's
  // references, which remap exchanges through map().
  for (const CopiedComponent& c : components_) {
    if (c.info && c.info->remap) c.info->remap(*c.to, *this);
  }
  return root;
}

// Copies one object, then its children by recursion, and records each pair of original and copy.
// Only the root is forced inactive: the children can take their own flags because an inactive root
// keeps the whole tree from waking.
GameObject* TreeCopier::CopyObject(const GameObject* original, Transform* parent) {
  const Transform* ot = original->transform();
  GameObject* go = nullptr;
  const ComponentTypeInfo* transformInfo = nullptr;
  // A subtype of Transform has to be created together with its object, so its registry entry is
  // needed before the object exists.
  if (!IsExactly<Transform>(ot)) {
    transformInfo = ComponentRegistry::Find(typeid(*ot));
    const ComponentTypeInfo* info = transformInfo;
    if (info && info->create) go = info->create(original->name());
    if (!go) Debug::LogWarning("'" + original->name() + "': its transform type is not registered; the copy gets a plain one");
  }
  if (!go) go = GameObject::Create(original->name());
  if (parent) {
    go->transform()->SetParent(parent, false);
    go->SetActive(original->activeSelf());
  } else {
    go->SetActive(false);
  }
  go->layer(original->layer());
  go->tag(original->tag());
  Transform* t = go->transform();
  t->SetLocalPositionAndRotation(ot->localPosition(), ot->localRotation());
  t->localScale(ot->localScale());
  copies_.emplace_back(original, go);
  copies_.emplace_back(ot, t);
  // The type's copy function casts both sides to the registered type, so a copy that fell back to
  // a plain transform must not be queued for it.
  if (!IsExactly<Transform>(ot) && !IsExactly<Transform>(t)) components_.push_back({ot, t, transformInfo});

  // Starts at 1 because the transform, at index 0, was made with the object.
  for (int32_t i = 1; i < original->componentCount(); ++i) {
    Component* from = original->GetComponentAtIndex(i);
    if (!from || !from->isAlive()) continue;
    const ComponentTypeInfo* info = ComponentRegistry::Find(typeid(*from));
    if (!info || !info->add) {
      Debug::LogWarning("'" + original->name() + "': a component of unregistered type " + typeid(*from).name() +
                        " is left out of the copy");
      continue;
    }
    Component* to = info->add(*go);
    if (!to) continue;
    // `to` was made from the entry of the original's exact type, so it is a Behaviour whenever the
    // original is one.
    if (auto* fb = dynamic_cast<Behaviour*>(from)) static_cast<Behaviour*>(to)->enabled(fb->enabled());
    copies_.emplace_back(from, to);
    components_.push_back({from, to, info});
  }
  // The copy's root is attached to its final parent only after this walk, so an object can be
  // copied under itself without the copy becoming part of what is copied.
  for (int32_t i = 0; i < ot->childCount(); ++i) CopyObject(ot->GetChild(i)->gameObject(), t);
  return go;
}

// Valid only after Copy has sorted the table. An object without an entry comes back unchanged,
// which is how references to objects outside the tree stay as they were.
Object* TreeCopier::map(Object* original) const {
  auto it = std::lower_bound(copies_.begin(), copies_.end(), original,
                             [](const auto& entry, const Object* key) { return entry.first < key; });
  return it != copies_.end() && it->first == original ? it->second : original;
}

// Makes the holder on first use. It is inactive, so nothing beneath it wakes, and it is kept
// across scene loads so that loaded templates outlive the scene that first needed them.
GameObject* TemplateHolder() {
  Ptr<GameObject>& holder = HolderSlot();
  if (!holder) {
    GameObject* go = GameObject::Create("[Templates]");
    go->SetActive(false);
    go->hiddenFromSearch(true);
    Object::DontDestroyOnLoad(go);
    holder = go;
  }
  return holder.get();
}

GameObject* BuildTemplatePrototype(JsonValue document, std::string_view sourcePath, AssetReferenceResolver* assets) {
  if (!document.isObject()) {
    Debug::LogError(std::string(sourcePath) + ": an object template must be a JSON object");
    return nullptr;
  }
  // The path must be listed before Build starts, since that is where nested templates are looked
  // up, and removed afterwards so that the template can be included again elsewhere. The early
  // return above comes before the push, which keeps the list balanced.
  TemplatesBeingBuilt().emplace_back(sourcePath);
  TreeBuilder builder(sourcePath, assets);
  // Having a parent, the root keeps its authored active flag, which copies of the template read
  // later; the inactive holder keeps it dormant.
  GameObject* root = builder.Build(document, TemplateHolder()->transform(), "GameObject");
  builder.ResolveInTemplate(root);
  TemplatesBeingBuilt().pop_back();
  return root;
}

// True only for the root of a template's tree, the holder's direct child. An object deeper in the
// tree gives false.
bool IsTemplatePrototype(const GameObject* object) {
  if (!object) return false;
  Transform* parent = object->transform()->parent();
  return parent && HolderSlot() && parent->gameObject() == HolderSlot().get();
}

}  // namespace engine::detail
