/*
 * Keeps a rectangle, an anchored position and the local position of Transform in agreement.
 * ValidateRect works out the rectangle lazily, using version numbers to notice changes here or up
 * the parent chain. Sync reconciles positions: a local position that differs from the last one
 * written counts as a move and becomes an anchored position; otherwise the local position follows
 * the layout. Setters of rectangle values run Sync, change the value, bump the version, run Sync
 * again and last let RectChanged re-place the children.
 */
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

bool Same(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

}  // namespace

void RectTransform::ValidateRect() const {
    const Transform* p = parent();
    const int32_t parentId = p ? p->GetInstanceID() : 0;
    if (parentId != cachedParentId_) {
        // Instance ids are never reused, so an unchanged id is the same live parent.
        cachedParentRect_ = AsRectTransform(p);
        cachedParentId_ = parentId;
        cachedParamsVersion_ = 0;  // recompute
    }
    // rectVersion() validates the parent first, and so on up the chain, which is why its
    // cachedRect_ can be read directly below.
    const uint32_t parentVersion = cachedParentRect_ ? cachedParentRect_->rectVersion() : 0;
    if (cachedParamsVersion_ == paramsVersion_ && cachedParentVersion_ == parentVersion) return;
    const Vector2 ps = cachedParentRect_ ? cachedParentRect_->cachedRect_.size() : Vector2::zero();
    // With a parent 800 wide, anchors 0.25 to 0.75 and sizeDelta -20, the width is 800 * 0.5 - 20
    // = 380; a pivot of 0.5 then puts the left edge at -190.
    const Vector2 size{ps.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x, ps.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
    const Rect r(-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y);
    if (!(r == cachedRect_) || rectVersion_ == 0) ++rectVersion_;
    cachedRect_ = r;
    cachedParamsVersion_ = paramsVersion_;
    cachedParentVersion_ = parentVersion;
}

Vector2 RectTransform::parentSize() const {
    ValidateRect();
    return cachedParentRect_ ? cachedParentRect_->cachedRect_.size() : Vector2::zero();
}

Vector2 RectTransform::AnchorReference() const {
    ValidateRect();
    const RectTransform* p = cachedParentRect_;
    if (!p) return Vector2::zero();
    Rect pr = p->rect();
    float ax = anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x;
    float ay = anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y;
    return {pr.x + pr.width * ax, pr.y + pr.height * ay};
}

void RectTransform::Sync() const {
    Transform* p = parent();
    const int32_t parentId = p ? p->GetInstanceID() : 0;
    const Vector3 local = localPosition();
    // This case measures against the new parent's reference, since writtenReference_ belongs to
    // the old parent.
    if (parentId != writtenParentId_) {
        // Re-parented: a changed local position means the world pose was kept, so the element stays where
        // it is; an unchanged one keeps its anchored position under the new parent.
        if (!Same(local, writtenLocal_)) {
            Vector2 ref = AnchorReference();
            anchoredPosition_ = {local.x - ref.x, local.y - ref.y};
        }
    } else if (!Same(local, writtenLocal_)) {
        // Moved through Transform since the last write.
        anchoredPosition_ = {local.x - writtenReference_.x, local.y - writtenReference_.y};
    }
    Vector2 ref = AnchorReference();
    Vector3 wanted{ref.x + anchoredPosition_.x, ref.y + anchoredPosition_.y, local.z};
    if (!Same(wanted, local)) const_cast<RectTransform*>(this)->Transform::localPosition(wanted);
    // Storing the sum, not the position read above, keeps float rounding in ref + (local - ref)
    // from looking like a move next time.
    writtenLocal_ = wanted;
    writtenReference_ = ref;
    writtenParentId_ = parentId;
}

void RectTransform::RectChanged() {
    Rect r = rect();
    // Ends the recursion where a rectangle stays the same, as for a child whose anchors coincide:
    // its size does not depend on the parent's.
    if (childrenPlaced_ && r == childrenPlacedFor_) return;
    childrenPlaced_ = true;
    childrenPlacedFor_ = r;
    for (int32_t i = 0; i < childCount(); ++i) {
        if (auto* child = AsRectTransform(GetChild(i))) {
            child->Sync();
            child->RectChanged();
        }
    }
}

// Unlike RectChanged, goes on down when a rectangle is unchanged, so moves made directly on
// descendants are picked up too.
void RectTransform::SyncTree() {
    Sync();
    childrenPlaced_ = true;
    childrenPlacedFor_ = rect();
    for (int32_t i = 0; i < childCount(); ++i)
        if (auto* child = AsRectTransform(GetChild(i))) child->SyncTree();
}

void RectTransform::ForceUpdateRectTransforms() { SyncTree(); }

void RectTransform::anchorMin(const Vector2& v) {
    // Settles a pending re-parent while the old anchors still hold; the second Sync would
    // otherwise measure it against the new ones.
    Sync();
    anchorMin_ = v;
    ParamsChanged();
    Sync();
    RectChanged();
}

void RectTransform::anchorMax(const Vector2& v) {
    Sync();
    anchorMax_ = v;
    ParamsChanged();
    Sync();
    RectChanged();
}

void RectTransform::pivot(const Vector2& v) {
    Sync();
    pivot_ = v;
    ParamsChanged();
    Sync();
    RectChanged();
}

void RectTransform::sizeDelta(const Vector2& v) {
    Sync();
    sizeDelta_ = v;
    ParamsChanged();
    Sync();
    RectChanged();
}

Vector2 RectTransform::anchoredPosition() const {
    Sync();
    return anchoredPosition_;
}

void RectTransform::anchoredPosition(const Vector2& v) {
    // Takes up a pending move first; left to the second Sync, it would overwrite the new value.
    Sync();
    anchoredPosition_ = v;
    Sync();
}

Vector3 RectTransform::anchoredPosition3D() const {
    Sync();
    return {anchoredPosition_.x, anchoredPosition_.y, localPosition().z};
}

void RectTransform::anchoredPosition3D(const Vector3& v) {
    Sync();
    anchoredPosition_ = {v.x, v.y};
    Vector3 local = localPosition();
    if (local.z != v.z) {
        local.z = v.z;
        Transform::localPosition(local);
        // Without this the Sync below would take the new z for a move and recompute
        // anchoredPosition_ from the old x and y, losing v.
        writtenLocal_.z = v.z;
    }
    Sync();
}

Vector2 RectTransform::offsetMin() const {
    Vector2 a = anchoredPosition();
    return {a.x - sizeDelta_.x * pivot_.x, a.y - sizeDelta_.y * pivot_.y};
}

void RectTransform::offsetMin(const Vector2& v) {
    Vector2 current = offsetMin();
    Vector2 d = v - current;
    Sync();
    // Only the lower-left corner moves. With pivot 0.5, sizeDelta 100 and anchored position 0,
    // going from -50 to -30 gives d = 20, sizeDelta 80 and position 10, so offsetMax stays 50.
    sizeDelta_ -= d;
    ParamsChanged();
    anchoredPosition_ += Vector2{d.x * (1.0f - pivot_.x), d.y * (1.0f - pivot_.y)};
    Sync();
    RectChanged();
}

Vector2 RectTransform::offsetMax() const {
    Vector2 a = anchoredPosition();
    return {a.x + sizeDelta_.x * (1.0f - pivot_.x), a.y + sizeDelta_.y * (1.0f - pivot_.y)};
}

void RectTransform::offsetMax(const Vector2& v) {
    Vector2 current = offsetMax();
    Vector2 d = v - current;
    Sync();
    sizeDelta_ += d;
    ParamsChanged();
    anchoredPosition_ += Vector2{d.x * pivot_.x, d.y * pivot_.y};
    Sync();
    RectChanged();
}

void RectTransform::GetLocalCorners(Vector3 corners[4]) const {
    Rect r = rect();
    corners[0] = {r.xMin(), r.yMin(), 0.0f};
    corners[1] = {r.xMin(), r.yMax(), 0.0f};
    corners[2] = {r.xMax(), r.yMax(), 0.0f};
    corners[3] = {r.xMax(), r.yMin(), 0.0f};
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    Sync();
    GetLocalCorners(corners);
    const Matrix4x4& m = localToWorldMatrix();
    for (int i = 0; i < 4; ++i) corners[i] = m.MultiplyPoint3x4(corners[i]);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = static_cast<int>(axis);
    Vector2 sd = sizeDelta_;
    // Solves the size formula of ValidateRect for sizeDelta.
    sd[i] = size - parentSize()[i] * (anchorMax_[i] - anchorMin_[i]);
    sizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool end = edge == Edge::Top || edge == Edge::Right;
    const float anchor = end ? 1.0f : 0.0f;
    Sync();
    anchorMin_[axis] = anchor;
    anchorMax_[axis] = anchor;
    sizeDelta_[axis] = size;
    ParamsChanged();
    // Right edge, inset 10, size 100, pivot 0.5: the pivot goes to -10 - 50 = -60, so the
    // element's right side ends 10 inside the parent's.
    anchoredPosition_[axis] = end ? -inset - size * (1.0f - pivot_[axis]) : inset + size * pivot_[axis];
    Sync();
    RectChanged();
}

}  // namespace engine
