#pragma once
// Transform: position, rotation and scale of a game object, relative to its parent (local) and to the
// world, and its place in the hierarchy (parent, ordered children; a root's sibling index is its place
// among its scene's roots).
//
// World values are cached: changing a transform marks it and its descendants stale, and the next world
// read recomputes only the stale chain, so repeated world reads in a deep hierarchy cost a flag test.
// lossyScale is the scale read back from the world matrix (exact unless a non-uniformly scaled parent
// has a rotated child, where the world matrix is skewed). Main thread only.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/object/Component.h"

namespace engine {

enum class Space : int32_t { World = 0, Self = 1 };

class Transform;

// A cache of one transform's world pose that wants to hear when it goes out of date, instead of checking
// every transform it holds (Transform::Watch). Intrusive: linking and unlinking allocate nothing. The
// owner keeps the node alive and unlinks it (Transform::Unwatch) before it goes.
struct TransformWatch {
    // Called with owner when the watched transform's world matrix may have changed: the first change after
    // the matrix was last read (the moment changeSerial() moves), a parent's change included, and when the
    // transform is replaced by a specialised one (the node then watches the replacement) or destroyed (the
    // node is then unlinked).
    void (*onChange)(void* owner) = nullptr;
    void* owner = nullptr;
    const Transform* watched = nullptr;
    TransformWatch* prev = nullptr;
    TransformWatch* next = nullptr;
};

class Transform : public Component {
public:
    Transform() = default;
    ~Transform() override;

    // Local values (relative to the parent).
    const Vector3& localPosition() const { return localPosition_; }
    void localPosition(const Vector3& p);
    const Quaternion& localRotation() const { return localRotation_; }
    void localRotation(const Quaternion& q);
    const Vector3& localScale() const { return localScale_; }
    void localScale(const Vector3& s);
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void localEulerAngles(const Vector3& euler) { localRotation(Quaternion::Euler(euler)); }
    void SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q);

    // World values.
    Vector3 position() const;
    void position(const Vector3& p);
    Quaternion rotation() const;
    void rotation(const Quaternion& q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void eulerAngles(const Vector3& euler) { rotation(Quaternion::Euler(euler)); }
    Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    // The world axes of the object; setting one turns the object so that the axis points that way.
    Vector3 forward() const { return rotation() * Vector3::forward(); }
    void forward(const Vector3& direction);
    Vector3 right() const { return rotation() * Vector3::right(); }
    void right(const Vector3& direction);
    Vector3 up() const { return rotation() * Vector3::up(); }
    void up(const Vector3& direction);

    const Matrix4x4& localToWorldMatrix() const;

    // Change serials for caches of world poses (physics shapes, renderers). changeSerial() moves on when
    // this transform's world matrix may have changed since it was last read; a cache stores the serial
    // together with a fresh read of localToWorldMatrix(). worldChangeSerial() moves on when any
    // transform's world matrix may have changed, so a cache can skip its whole walk when it has not.
    uint32_t changeSerial() const { return changeSerial_; }
    static uint64_t worldChangeSerial() { return worldChangeSerial_; }
    // Links the node to this transform (unlinking it from any other first). The node is told of changes
    // from the next read of the world matrix on.
    void Watch(TransformWatch& node) const;
    static void Unwatch(TransformWatch& node);
    const Matrix4x4& worldToLocalMatrix() const;

    // Local ↔ world: points take position, rotation and scale; directions only rotation (length kept);
    // vectors rotation and scale.
    Vector3 TransformPoint(const Vector3& p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 TransformVector(const Vector3& v) const { return localToWorldMatrix().MultiplyVector(v); }
    Vector3 InverseTransformPoint(const Vector3& p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }
    Vector3 InverseTransformVector(const Vector3& v) const { return worldToLocalMatrix().MultiplyVector(v); }

    // Moves by translation, read in the object's own axes (Self) or the world's.
    void Translate(const Vector3& translation, Space relativeTo = Space::Self);
    void Translate(float x, float y, float z, Space relativeTo = Space::Self) { Translate({x, y, z}, relativeTo); }
    // Turns by Euler angles (degrees) about the object's own axes (Self) or the world's.
    void Rotate(const Vector3& eulers, Space relativeTo = Space::Self);
    void Rotate(float xDeg, float yDeg, float zDeg, Space relativeTo = Space::Self) { Rotate({xDeg, yDeg, zDeg}, relativeTo); }
    void Rotate(const Vector3& axis, float angleDeg, Space relativeTo = Space::Self);
    // Turns the forward axis towards the target; up hints where the object's up should point.
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up());
    void LookAt(const Transform* target, const Vector3& worldUp = Vector3::up());

    // Hierarchy.
    Transform* parent() const { return parent_; }
    void parent(Transform* newParent) { SetParent(newParent, true); }
    // With worldPositionStays the world position, rotation and (as far as it can be expressed) scale are
    // kept and the local values change; without, the local values are kept. The object goes last among
    // its new siblings (nullptr: among the roots of its scene). Making an object a child of itself or of
    // one of its descendants, or moving an object that is being destroyed, is refused with an error.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform* root() const;
    bool IsChildOf(const Transform* other) const;  // true for the transform itself too

    int32_t childCount() const { return static_cast<int32_t>(children_.size()); }
    // nullptr (and an error) outside [0, childCount()).
    Transform* GetChild(int32_t index) const;
    int32_t GetSiblingIndex() const;
    // Clamped to the valid range.
    void SetSiblingIndex(int32_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // The descendant at a path of child names ("a/b/c"), inactive ones included; nullptr when none.
    // Each step may try every child of that name.
    Transform* Find(std::string_view path) const;
    void DetachChildren();

private:
    friend class GameObject;
    friend class detail::World;

    void MarkStale();
    void Refresh() const;
    // Local values that put the object at the given world pose under newParent.
    void ApplyWorldPose(const Vector3& worldPos, const Quaternion& worldRot, const Matrix4x4& worldMatrix);
    std::vector<Transform*>& siblings() const;
    void NotifyWatches();
    // Hands the watch list over to a transform that replaces this one.
    void MoveWatchesTo(Transform& replacement);

    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1.0f, 1.0f, 1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    mutable Matrix4x4 localToWorld_ = Matrix4x4::identity();
    mutable Matrix4x4 worldToLocal_ = Matrix4x4::identity();
    mutable Quaternion worldRotation_{};
    mutable bool stale_ = true;         // localToWorld_ and worldRotation_ need recomputing
    uint32_t changeSerial_ = 0;
    static inline uint64_t worldChangeSerial_ = 0;
    mutable bool inverseStale_ = true;  // worldToLocal_ needs recomputing
    mutable TransformWatch* watches_ = nullptr;
};

}  // namespace engine
