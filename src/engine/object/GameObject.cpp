/*
 * Builds game objects, attaches their components and searches the hierarchy. Creation and
 * attachment first link the component to its object and type, then hand it to the World, which
 * brings its activation up to date. Searches walk depth-first from the scene roots, or from one
 * object, and cut off a whole branch at an inactive object unless inactive ones are wanted.
 * Component searches go through VisitTree with a callback, while searches by name or tag go
 * through FirstObject; in both, the callback's result decides whether the walk goes on.
 */
#include "engine/object/GameObject.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/object/Transform.h"
#include "engine/object/World.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace detail {
GameObject* ParentObject(const GameObject* go) {
    Transform* parent = go->transform()->parent();
    return parent ? parent->gameObject() : nullptr;
}
}  // namespace detail

GameObject::GameObject(std::string_view name) : Object(name) {}

// The object owns its components, the transform at index 0 included.
GameObject::~GameObject() {
    for (Component* c : components_) delete c;
}

GameObject* GameObject::Create(std::string_view name) { return CreateWith(name, new Transform(), ComponentTypeOf<Transform>()); }

GameObject* GameObject::CreateWith(std::string_view name, Transform* transform, ComponentType& type) {
    auto* go = new GameObject(name);
    transform->gameObject_ = go;
    transform->type_ = &type;
    transform->executionOrder_ = type.executionOrder;
    go->transform_ = transform;
    go->components_.push_back(transform);
    Scene* scene = Scenes::active();
    go->scene_ = scene;
    scene->roots_.push_back(transform);
    // Comes last because it can run hooks, which must find the object fully linked and already in
    // its scene.
    detail::World::Get().Refresh(transform);
    return go;
}

// Takes ownership of the component: when the object refuses it, it is deleted here and the caller
// gets nullptr.
Component* GameObject::Attach(Component* component, ComponentType& type) {
    if (destroying_ || !isAlive()) {
        Debug::LogError("Cannot add a component to '" + name() + "': the object is being destroyed.");
        delete component;
        return nullptr;
    }
    component->gameObject_ = this;
    component->type_ = &type;
    component->executionOrder_ = type.executionOrder;
    components_.push_back(component);
    // On an inactive object the component is only stored; its Awake waits until the object becomes
    // active in the hierarchy.
    if (activeInHierarchy_) detail::World::Get().Refresh(component);
    return component;
}

Component* GameObject::AttachTransform(Transform* replacement, ComponentType& type) {
    if (destroying_ || !isAlive()) {
        Debug::LogError("Cannot add a component to '" + name() + "': the object is being destroyed.");
        delete replacement;
        return nullptr;
    }
    Transform* old = transform_;
    // Only a plain Transform can be replaced. One that is already a subtype stays, and the
    // replacement is deleted.
    if (!IsExactly<Transform>(old)) {
        Debug::LogError("Cannot replace the transform of '" + name() + "': it is already a specialised transform.");
        delete replacement;
        return nullptr;
    }
    replacement->gameObject_ = this;
    replacement->type_ = &type;
    replacement->executionOrder_ = type.executionOrder;
    replacement->localPosition_ = old->localPosition_;
    replacement->localRotation_ = old->localRotation_;
    replacement->localScale_ = old->localScale_;
    replacement->parent_ = old->parent_;
    replacement->children_ = std::move(old->children_);
    // Children and the sibling list still point at the old transform. Both are redirected before
    // it is retired, and overwriting the entry in place keeps the sibling order.
    for (Transform* child : replacement->children_) child->parent_ = replacement;
    for (Transform*& sibling : old->siblings())
        if (sibling == old) sibling = replacement;
    components_[0] = replacement;
    transform_ = replacement;
    old->MoveWatchesTo(*replacement);
    // The old transform is handed to the World instead of being deleted here.
    detail::World::Get().RetireReplacedTransform(old);
    if (activeInHierarchy_) detail::World::Get().Refresh(replacement);
    return replacement;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    detail::World::Get().UpdateActivation(this);
}

void GameObject::layer(int32_t value) {
    if (value < 0 || value > 31) {
        Debug::LogError("A game object can only be in one layer. The layer needs to be in the range [0...31], got " +
                        std::to_string(value));
        return;
    }
    layer_ = value;
}

// Asks the root, since scene_ is meaningful only on root objects; a child's own value may not
// match.
Scene* GameObject::scene() const { return transform_->root()->gameObject_->scene_; }

Component* GameObject::GetComponentAtIndex(int32_t index) const {
    if (index < 0 || index >= componentCount()) return nullptr;
    return components_[static_cast<size_t>(index)];
}

namespace {

bool VisitTree(const GameObject* go, bool includeInactive, void* context, GameObject::ComponentVisitor visit,
               bool skipTransforms = false) {
    // True means "carry on": an inactive object is skipped with its whole subtree, but the walk
    // continues with its siblings.
    if (!includeInactive && !go->activeInHierarchy()) return true;
    for (int32_t i = skipTransforms ? 1 : 0; i < go->componentCount(); ++i)
        if (!visit(context, go->GetComponentAtIndex(i))) return false;
    Transform* t = go->transform();
    for (int32_t i = 0; i < t->childCount(); ++i)
        if (!VisitTree(t->GetChild(i)->gameObject(), includeInactive, context, visit, skipTransforms)) return false;
    return true;
}

// Calls visit(root) for each root object that scene-wide searches look at: every loaded scene's roots,
// the persistent scene's last, leaving out roots hidden from search. Stops (and returns false) as soon
// as visit returns false.
template <class F>
bool ForEachSearchRoot(F&& visit) {
    auto& world = detail::World::Get();
    std::vector<GameObject*> roots;
    // Starts at index 1 and goes one step past the end, where the persistent scene takes its turn.
    // With 3 entries, s = 1 and 2 read the list and s = 3 gives the persistent scene.
    for (size_t s = 1; s <= world.scenes.size(); ++s) {
        Scene* scene = s < world.scenes.size() ? world.scenes[s].get() : world.persistentScene();
        scene->GetRootGameObjects(roots);
        for (GameObject* root : roots)
            if (!root->hiddenFromSearch() && !visit(root)) return false;
    }
    return true;
}

// The first object, depth-first over the search roots, that match accepts.
template <class F>
GameObject* FirstObject(bool includeInactive, F&& match) {
    struct Walker {
        F& match;
        bool includeInactive;
        // Tests the object before its children, so a parent wins over a matching descendant.
        GameObject* Walk(GameObject* go) {
            if (!includeInactive && !go->activeInHierarchy()) return nullptr;
            if (match(go)) return go;
            Transform* t = go->transform();
            for (int32_t i = 0; i < t->childCount(); ++i)
                if (GameObject* found = Walk(t->GetChild(i)->gameObject())) return found;
            return nullptr;
        }
    } walker{match, includeInactive};
    GameObject* found = nullptr;
    ForEachSearchRoot([&](GameObject* root) {
        found = walker.Walk(root);
        // Returning false ends the walk, so this continues only while nothing has been found.
        return found == nullptr;
    });
    return found;
}

// Empty pieces are dropped: "/a//b" gives "a" and "b". The parts are views into path, so its
// characters must outlive them.
std::vector<std::string_view> SplitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        if (slash > start) parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

}  // namespace

bool GameObject::VisitComponentsInChildren(bool includeInactive, void* context, ComponentVisitor visit,
                                           bool skipTransforms) const {
    return VisitTree(this, includeInactive, context, visit, skipTransforms);
}

bool GameObject::VisitAllComponents(bool includeInactive, void* context, ComponentVisitor visit) {
    return ForEachSearchRoot([&](GameObject* root) { return VisitTree(root, includeInactive, context, visit); });
}

GameObject* GameObject::Find(std::string_view name) {
    if (name.find('/') == std::string_view::npos) {
        return FirstObject(false, [name](GameObject* go) { return go->name() == name; });
    }
    // The name holds at least one slash here, so front() is valid.
    bool anchored = name.front() == '/';
    std::vector<std::string_view> parts = SplitPath(name);
    // A name made only of slashes has no parts and matches nothing.
    if (parts.empty()) return nullptr;
    return FirstObject(false, [&](GameObject* go) {
        const GameObject* at = go;
        // Compares from the last part upwards. For "a/b/c" the candidate must be named c, its
        // parent b and the grandparent a; running out of parents earlier is a mismatch.
        for (size_t i = parts.size(); i-- > 0;) {
            if (at == nullptr || at->name() != parts[i]) return false;
            // After the first part, at stays on that object, so the check below can tell whether
            // it is a root.
            at = i > 0 ? detail::ParentObject(at) : at;
        }
        return !anchored || detail::ParentObject(at) == nullptr;
    });
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    return FirstObject(false, [tag](GameObject* go) { return go->CompareTag(tag); });
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> found;
    FirstObject(false, [&](GameObject* go) {
        if (go->CompareTag(tag)) found.push_back(go);
        // Rejecting every object keeps FirstObject walking, so all active objects are visited and
        // the matches gather in hierarchy order.
        return false;
    });
    return found;
}

}  // namespace engine
