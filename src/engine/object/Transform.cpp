/*
 * Stores the local pose and derives world values from it on demand. Setters write local values and
 * call MarkStale, which runs down the children; world reads call Refresh, which runs up the
 * parents and recomputes what is stale. World setters first convert their input into the parent's
 * space. Both walks rely on one rule: a transform is fresh only while its ancestors are, so a
 * change to parent_ or to a local value has to be followed by MarkStale. SetParent also keeps
 * parent_, children_ and the scene's root list in step.
 */
#include "engine/object/Transform.h"

#include <algorithm>
#include <string>

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

// The matrix is stored column by column with four floats each, so column 1 is read from m[4], m[5]
// and m[6].
Vector3 Column(const Matrix4x4& m, int col) { return {m.m[col * 4], m.m[col * 4 + 1], m.m[col * 4 + 2]}; }

// The scale that, after the rotation, gives the matrix's 3x3 part (read along each rotated axis).
Vector3 ScaleUnder(const Matrix4x4& m, const Quaternion& rotation) {
    // Column 1 of a matrix with scale (2, 3, 4) is the rotation applied to (0, 3, 0). Undoing the
    // rotation gives (0, 3, 0) back, and its y is the scale, sign included.
    Quaternion inv = Quaternion::Inverse(rotation);
    return {(inv * Column(m, 0)).x, (inv * Column(m, 1)).y, (inv * Column(m, 2)).z};
}

}  // namespace

Transform::~Transform() {
    // The watchers hear of it and are let go: their owners may outlive this transform.
    while (TransformWatch* node = watches_) {
        // Unlinked before the callback, so the callback finds a free node and may link it to
        // another transform.
        Unwatch(*node);
        if (node->onChange != nullptr) node->onChange(node->owner);
    }
}

void Transform::Watch(TransformWatch& node) const {
    // A node already on this list keeps its place; linking it again would gain nothing.
    if (node.watched == this) return;
    Unwatch(node);
    node.watched = this;
    node.prev = nullptr;
    node.next = watches_;
    if (watches_ != nullptr) watches_->prev = &node;
    watches_ = &node;
}

void Transform::Unwatch(TransformWatch& node) {
    if (node.watched == nullptr) return;
    // Without a predecessor the node is the list head, so the transform's own pointer has to move
    // on. This needs node.watched, which is why it is cleared last.
    if (node.prev != nullptr)
        node.prev->next = node.next;
    else
        node.watched->watches_ = node.next;
    if (node.next != nullptr) node.next->prev = node.prev;
    node.watched = nullptr;
    node.prev = node.next = nullptr;
}

void Transform::NotifyWatches() {
    for (TransformWatch* node = watches_; node != nullptr;) {
        TransformWatch* next = node->next;  // a callback may unlink its own node
        if (node->onChange != nullptr) node->onChange(node->owner);
        node = next;
    }
}

// Watch takes each node off this list as it links it to the replacement, which is what ends the
// loop.
void Transform::MoveWatchesTo(Transform& replacement) {
    while (TransformWatch* node = watches_) {
        replacement.Watch(*node);
        if (node->onChange != nullptr) node->onChange(node->owner);
    }
}

void Transform::MarkStale() {
    // Counts even when this transform is already stale. Three position changes without a read
    // between them, on a fresh transform without children, raise worldChangeSerial_ by three but
    // changeSerial_ by one.
    ++worldChangeSerial_;
    if (stale_) return;  // a stale transform's descendants are stale already
    stale_ = true;
    ++changeSerial_;
    inverseStale_ = true;
    if (watches_ != nullptr) NotifyWatches();
    for (Transform* child : children_) child->MarkStale();
}

void Transform::Refresh() const {
    if (!stale_) return;
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    if (parent_ != nullptr) {
        // The parent comes first because its cached matrix and rotation are used below. The
        // recursion stops at the first fresh ancestor.
        parent_->Refresh();
        localToWorld_ = parent_->localToWorld_ * local;
        worldRotation_ = parent_->worldRotation_ * localRotation_;
    } else {
        localToWorld_ = local;
        worldRotation_ = localRotation_;
    }
    stale_ = false;
    // The inverse is left to worldToLocalMatrix(), so reads that need only the world matrix don't
    // pay for it.
    inverseStale_ = true;
}

void Transform::localPosition(const Vector3& p) {
    localPosition_ = p;
    MarkStale();
}

void Transform::localRotation(const Quaternion& q) {
    localRotation_ = Quaternion::Normalize(q);
    MarkStale();
}

void Transform::localScale(const Vector3& s) {
    localScale_ = s;
    MarkStale();
}

void Transform::SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q) {
    localPosition_ = p;
    localRotation_ = Quaternion::Normalize(q);
    MarkStale();
}

Vector3 Transform::position() const {
    Refresh();
    return localToWorld_.GetPosition();
}

void Transform::position(const Vector3& p) {
    // The parent's inverse matrix undoes its position, rotation and scale, so under an unrotated
    // parent at x = 10 with scale 2, world x = 16 becomes local x = 3.
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    MarkStale();
}

Quaternion Transform::rotation() const {
    Refresh();
    return worldRotation_;
}

void Transform::rotation(const Quaternion& q) {
    // World rotation is parent * local, so local is inverse(parent) * world.
    localRotation_ = Quaternion::Normalize(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
    MarkStale();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    if (parent_) {
        localPosition_ = parent_->InverseTransformPoint(p);
        localRotation_ = Quaternion::Normalize(Quaternion::Inverse(parent_->rotation()) * q);
    } else {
        localPosition_ = p;
        localRotation_ = Quaternion::Normalize(q);
    }
    MarkStale();
}

Vector3 Transform::lossyScale() const {
    Refresh();
    return ScaleUnder(localToWorld_, worldRotation_);
}

void Transform::forward(const Vector3& direction) { rotation(Quaternion::LookRotation(direction)); }
void Transform::right(const Vector3& direction) { rotation(Quaternion::FromToRotation(Vector3::right(), direction)); }
void Transform::up(const Vector3& direction) { rotation(Quaternion::FromToRotation(Vector3::up(), direction)); }

const Matrix4x4& Transform::localToWorldMatrix() const {
    Refresh();
    return localToWorld_;
}

const Matrix4x4& Transform::worldToLocalMatrix() const {
    Refresh();
    // Refresh has to run first: it may set inverseStale_, and the inverse is taken from the matrix
    // it computes.
    if (inverseStale_) {
        worldToLocal_ = localToWorld_.inverse();
        inverseStale_ = false;
    }
    return worldToLocal_;
}

void Transform::Translate(const Vector3& translation, Space relativeTo) {
    if (relativeTo == Space::Self) {
        // TransformDirection ignores scale, so a move of 1 covers one world unit even on a scaled
        // object.
        position(position() + TransformDirection(translation));
    } else {
        position(position() + translation);
    }
}

void Transform::Rotate(const Vector3& eulers, Space relativeTo) {
    Quaternion turn = Quaternion::Euler(eulers);
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the world branch multiplies
        // on the left to turn about the world's.
        localRotation(localRotation_ * turn);
    } else {
        rotation(turn * rotation());
    }
}

void Transform::Rotate(const Vector3& axis, float angleDeg, Space relativeTo) {
    Quaternion turn = Quaternion::AngleAxis(angleDeg, axis);
    if (relativeTo == Space::Self) {
        localRotation(localRotation_ * turn);
    } else {
        rotation(turn * rotation());
    }
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    Vector3 direction = worldPosition - position();
    // Closer than about a millionth of a unit there is no usable direction, so the rotation stays
    // as it is.
    if (direction.sqrMagnitude() < 1e-12f) return;
    rotation(Quaternion::LookRotation(direction, worldUp));
}

void Transform::LookAt(const Transform* target, const Vector3& worldUp) {
    if (target != nullptr) LookAt(target->position(), worldUp);
}

// For a root this reads scene_, so callers that unlink a transform must call it before they change
// parent_ or scene_.
std::vector<Transform*>& Transform::siblings() const {
    if (parent_ != nullptr) return parent_->children_;
    return gameObject()->scene_->roots_;
}

// Reads the new parent_, so it runs after relinking. It leaves the caches alone; the caller has to
// call MarkStale.
void Transform::ApplyWorldPose(const Vector3& worldPos, const Quaternion& worldRot, const Matrix4x4& worldMatrix) {
    if (parent_ == nullptr) {
        localPosition_ = worldPos;
        localRotation_ = worldRot;
        localScale_ = ScaleUnder(worldMatrix, worldRot);
        return;
    }
    localPosition_ = parent_->InverseTransformPoint(worldPos);
    localRotation_ = Quaternion::Normalize(Quaternion::Inverse(parent_->rotation()) * worldRot);
    // The parent's inverse times the world matrix is the wanted local matrix. Its scale is read
    // under localRotation_, which therefore has to be set first.
    localScale_ = ScaleUnder(parent_->worldToLocalMatrix() * worldMatrix, localRotation_);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    // Setting the same parent again returns here, so the sibling order stays unchanged.
    if (newParent == parent_) return;
    GameObject* go = gameObject();
    if (go->destroying_ || (newParent && newParent->gameObject()->destroying_)) {
        Debug::LogError("Cannot set the parent of '" + go->name() + "': an object involved is being destroyed.");
        return;
    }
    // IsChildOf is true for the transform itself too, so this one test covers self-parenting and
    // cycles.
    if (newParent != nullptr && newParent->IsChildOf(this)) {
        Debug::LogError("Cannot make '" + newParent->name() + "' the parent of '" + go->name() +
                        "': it is the object itself or one of its children.");
        return;
    }
    Vector3 worldPos;
    Quaternion worldRot;
    Matrix4x4 worldMatrix;
    if (worldPositionStays) {
        worldPos = position();
        worldRot = rotation();
        // The matrix is read directly because position() has just refreshed it.
        worldMatrix = localToWorld_;
    }
    // The scene is looked up while the old links still stand; a move to the roots needs it below.
    Scene* scene = go->scene();
    std::erase(siblings(), this);
    parent_ = newParent;
    if (newParent != nullptr) {
        newParent->children_.push_back(this);
        go->scene_ = nullptr;
    } else {
        scene->roots_.push_back(this);
        go->scene_ = scene;
    }
    if (worldPositionStays) ApplyWorldPose(worldPos, worldRot, worldMatrix);
    MarkStale();
    // Comes last because it may run component hooks, which should find the new links and a stale
    // cache rather than the old pose.
    detail::World::Get().UpdateActivation(go);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_ != nullptr) t = t->parent_;
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* other) const {
    if (other == nullptr) return false;
    for (const Transform* t = this; t != nullptr; t = t->parent_)
        if (t == other) return true;
    return false;
}

Transform* Transform::GetChild(int32_t index) const {
    if (index < 0 || index >= childCount()) {
        Debug::LogError("Transform child out of bounds: index " + std::to_string(index) + " of " +
                        std::to_string(childCount()) + " on '" + name() + "'");
        return nullptr;
    }
    return children_[static_cast<size_t>(index)];
}

int32_t Transform::GetSiblingIndex() const {
    const std::vector<Transform*>& list = siblings();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : static_cast<int32_t>(it - list.begin());
}

void Transform::SetSiblingIndex(int32_t index) {
    std::vector<Transform*>& list = siblings();
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    auto from = static_cast<int32_t>(it - list.begin());
    int32_t last = static_cast<int32_t>(list.size()) - 1;
    int32_t to = std::clamp(index, 0, last);
    if (from < to) {
        // Moving B from 1 to 3 in A B C D rotates the range B C D and gives A C D B; the others
        // keep their order.
        std::rotate(list.begin() + from, list.begin() + from + 1, list.begin() + to + 1);
    } else if (from > to) {
        std::rotate(list.begin() + to, list.begin() + from, list.begin() + from + 1);
    }
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int32_t>(siblings().size()) - 1); }

namespace {

// Takes one name off the path and searches the children for the rest. When a child has the right
// name but lacks the rest, the next child of that name is tried. Extra slashes are skipped, so
// "a//b/" finds the same as "a/b".
Transform* FindPath(const Transform* at, std::string_view path) {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    if (path.empty()) return const_cast<Transform*>(at);
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    for (int32_t i = 0; i < at->childCount(); ++i) {
        Transform* child = at->GetChild(i);
        if (child->name() != head) continue;
        if (Transform* found = FindPath(child, rest)) return found;
    }
    return nullptr;
}

}  // namespace

Transform* Transform::Find(std::string_view path) const {
    if (path.empty()) return nullptr;
    Transform* found = FindPath(this, path);
    // A path of slashes alone ends at the starting transform, which is not a descendant and so
    // counts as not found.
    return found == this ? nullptr : found;
}

void Transform::DetachChildren() {
    while (!children_.empty()) children_.back()->SetParent(nullptr, true);
}

}  // namespace engine
