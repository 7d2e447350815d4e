#pragma once
// RectTransform: the transform of a UI element. Besides the pose of Transform it holds a rectangle laid
// out against the parent's rectangle:
//   - anchorMin / anchorMax: the corners of the anchor area, as fractions of the parent's rectangle;
//   - sizeDelta: the rectangle's size minus the anchor area's size (the size itself when both anchors
//     coincide);
//   - pivot: the point of the rectangle (fractions of its size) that sits at the anchored position and
//     that rotation and scale turn around;
//   - anchoredPosition: the pivot's position relative to the anchor reference point (the anchor area
//     interpolated by the pivot).
// The rectangle (rect()) is in the element's own local space, with the pivot at the origin. A rect
// transform whose parent is not a rect transform (or that has none) lays out against an empty rectangle
// at the parent's origin, so its size is its sizeDelta and its local position its anchoredPosition.
//
// The local position follows from the rectangle values and the parent's rectangle: when a parent's
// rectangle changes through these setters, its children are moved at once so that they keep their
// anchored positions. Moving the element through Transform (localPosition, position, a re-parent that
// keeps the world pose) changes its anchoredPosition instead; a re-parent that keeps the local values
// keeps the anchored position. Main thread only.
#include <cstdint>
#include <typeinfo>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/object/Transform.h"
#include "engine/serialize/Fields.h"

namespace engine {

class RectTransform : public Transform {
public:
    enum class Edge : int32_t { Left = 0, Right = 1, Top = 2, Bottom = 3 };
    enum class Axis : int32_t { Horizontal = 0, Vertical = 1 };

    RectTransform() = default;

    Vector2 anchorMin() const { return anchorMin_; }
    void anchorMin(const Vector2& v);
    Vector2 anchorMax() const { return anchorMax_; }
    void anchorMax(const Vector2& v);
    Vector2 pivot() const { return pivot_; }
    void pivot(const Vector2& v);
    Vector2 sizeDelta() const { return sizeDelta_; }
    void sizeDelta(const Vector2& v);
    Vector2 anchoredPosition() const;
    void anchoredPosition(const Vector2& v);
    // anchoredPosition with the local z.
    Vector3 anchoredPosition3D() const;
    void anchoredPosition3D(const Vector3& v);
    // The lower-left and upper-right corners relative to the anchor area's corners.
    Vector2 offsetMin() const;
    void offsetMin(const Vector2& v);
    Vector2 offsetMax() const;
    void offsetMax(const Vector2& v);

    // The rectangle in local space (pivot at the origin).
    Rect rect() const {
        ValidateRect();
        return cachedRect_;
    }
    // Moves on whenever rect() gives a different rectangle (caches of derived values compare it).
    uint32_t rectVersion() const {
        ValidateRect();
        return rectVersion_;
    }
    // Corners in local / world space: bottom-left, top-left, top-right, bottom-right.
    void GetLocalCorners(Vector3 corners[4]) const;
    void GetWorldCorners(Vector3 corners[4]) const;

    // Sets the size along an axis, keeping the anchors (sizeDelta changes).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors the element to one edge of the parent, `inset` from it, with the given size along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // The parent's rectangle size (zero when the parent is not a rect transform).
    Vector2 parentSize() const;
    // Brings the local position in line with the rectangle values and the parent's current rectangle,
    // for this element and its descendants (the canvas update does this every frame).
    void ForceUpdateRectTransforms();
    // The same for this element alone (cheap; before reading its world pose after a re-parent).
    void Sync() const;

    template <class F>
    static void Fields(F& f) {
        f.template property<Vector2>(
            "anchorMin", [](const RectTransform& t) { return t.anchorMin(); },
            [](RectTransform& t, const Vector2& v) { t.anchorMin(v); });
        f.template property<Vector2>(
            "anchorMax", [](const RectTransform& t) { return t.anchorMax(); },
            [](RectTransform& t, const Vector2& v) { t.anchorMax(v); });
        f.template property<Vector2>(
            "pivot", [](const RectTransform& t) { return t.pivot(); },
            [](RectTransform& t, const Vector2& v) { t.pivot(v); });
        f.template property<Vector2>(
            "sizeDelta", [](const RectTransform& t) { return t.sizeDelta(); },
            [](RectTransform& t, const Vector2& v) { t.sizeDelta(v); });
        f.template property<Vector2>(
            "anchoredPosition", [](const RectTransform& t) { return t.anchoredPosition(); },
            [](RectTransform& t, const Vector2& v) { t.anchoredPosition(v); });
    }

private:
    // Recomputes the cached rectangle when this element's values, its parent or the parent's rectangle
    // changed since.
    void ValidateRect() const;
    void ParamsChanged() { ++paramsVersion_; }
    // The anchor reference point in the parent's local space.
    Vector2 AnchorReference() const;
    // After a change of this rectangle: re-places the children when it differs from the one they were
    // placed against.
    void RectChanged();
    void SyncTree();

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};
    mutable Vector2 anchoredPosition_{};

    // What Sync last wrote: the local position, the anchor reference it used and the parent's id.
    mutable Vector3 writtenLocal_{};
    mutable Vector2 writtenReference_{};
    mutable int32_t writtenParentId_ = 0;
    // The rectangle cache.
    mutable Rect cachedRect_{};
    mutable uint32_t rectVersion_ = 0;
    mutable uint32_t cachedParamsVersion_ = 0;
    mutable uint32_t cachedParentVersion_ = 0;
    mutable int32_t cachedParentId_ = -1;
    mutable const RectTransform* cachedParentRect_ = nullptr;
    uint32_t paramsVersion_ = 1;
    // The rectangle the children were last placed against.
    Rect childrenPlacedFor_{};
    bool childrenPlaced_ = false;
};

// The transform as a rect transform (nullptr for other kinds); quick for exact rect transforms.
inline RectTransform* AsRectTransform(Transform* t) {
    if (!t) return nullptr;
    if (typeid(*t) == typeid(RectTransform)) return static_cast<RectTransform*>(t);
    return dynamic_cast<RectTransform*>(t);
}
inline const RectTransform* AsRectTransform(const Transform* t) { return AsRectTransform(const_cast<Transform*>(t)); }

}  // namespace engine
