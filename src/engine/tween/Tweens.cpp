/*
 * Builds tweens by filling pool records and returns small handles to them. Creation stores the end
 * value and a pair of functions that read and write the object; the pool calls the reader when the
 * tween starts and the writer on later steps. Transform tweens capture the raw pointer and rely on
 * the watch stored beside it, which the pool tests before it calls either function. The queries
 * and kills by id or target walk the pool's active list and look only at top-level tweens, so a
 * sequence counts as one.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <utility>

#include "engine/math/Quaternion.h"
#include "engine/object/Transform.h"
#include "engine/tween/TweenPool.h"

namespace engine {

using detail::TweenKind;
using detail::TweenPool;
using detail::TweenRecord;

// Tweens and sequences share one pool, so the two capacities are added: 200 and 50 reserve 250
// slots, and a negative one counts as 0. It is optional, as the pool also grows on demand.
void Tweens::Init(int32_t tweenersCapacity, int32_t sequencesCapacity) {
    TweenPool::Get().Reserve(std::max(tweenersCapacity, 0) + std::max(sequencesCapacity, 0));
}

Ease Tweens::defaultEase() { return TweenPool::Get().defaultEase; }

void Tweens::defaultEase(Ease ease) {
    // Unset and Custom fall back to OutQuad. The default is copied into a record when it is
    // acquired, so a change does not affect tweens already made.
    TweenPool::Get().defaultEase = (ease == Ease::Unset || ease == Ease::Custom) ? Ease::OutQuad : ease;
}

// Shared by the To, position and scale tweens. dims must be 1 to 4, because the record's start and
// end arrays hold four floats. endValue is copied here, so callers may pass a pointer to a local.
Tween Tweens::MakeValue(int32_t dims, std::function<void(float*)> get, std::function<void(const float*)> set,
                        const float* endValue, float duration, const void* target, Ptr<Object> watch) {
    TweenPool& pool = TweenPool::Get();
    uint32_t index = pool.Acquire(TweenKind::Value);
    TweenRecord& r = pool.At(index);
    r.dims = dims;
    for (int32_t i = 0; i < dims; ++i) r.end[i] = endValue[i];
    r.get = std::move(get);
    r.set = std::move(set);
    // A negative duration becomes 0, and a tween of duration 0 reaches its end value in its first
    // step.
    r.duration = std::max(0.0f, duration);
    // target serves only to find the tween again; it does not keep the object alive or notice its
    // end. That is the task of watch.
    r.target = target;
    // Remembers that a watch was given. Once the object is gone the Ptr tests false, just like one
    // that was never set, and this flag tells the two apart.
    r.hasWatch = static_cast<bool>(watch);
    r.watch = watch;
    return Tween(index, r.generation);
}

Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration) {
    // Calling an empty std::function throws, so a missing getter or setter gives an empty handle
    // instead of failing later during an update.
    if (!getter || !setter) return Tween();
    // The tween gets no target and no watch, so whatever the two functions capture must stay valid
    // until it ends.
    return MakeValue(
        1, [g = std::move(getter)](float* out) { out[0] = g(); }, [s = std::move(setter)](const float* in) { s(in[0]); },
        &endValue, duration, nullptr, {});
}

Tween Tweens::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 endValue,
                 float duration) {
    if (!getter || !setter) return Tween();
    // Components travel as plain floats in the same order in all three places: here, in the getter
    // and in the setter. A mismatch would swap axes without an error.
    const float end[2] = {endValue.x, endValue.y};
    return MakeValue(
        2,
        [g = std::move(getter)](float* out) {
            Vector2 v = g();
            out[0] = v.x;
            out[1] = v.y;
        },
        [s = std::move(setter)](const float* in) { s(Vector2(in[0], in[1])); }, end, duration, nullptr, {});
}

Tween Tweens::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
                 float duration) {
    if (!getter || !setter) return Tween();
    const float end[3] = {endValue.x, endValue.y, endValue.z};
    return MakeValue(
        3,
        [g = std::move(getter)](float* out) {
            Vector3 v = g();
            out[0] = v.x;
            out[1] = v.y;
            out[2] = v.z;
        },
        [s = std::move(setter)](const float* in) { s(Vector3(in[0], in[1], in[2])); }, end, duration, nullptr, {});
}

Tween Tweens::To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue, float duration) {
    if (!getter || !setter) return Tween();
    // The four channels move independently, alpha included, so a fade is a tween whose end colour
    // differs only in alpha.
    const float end[4] = {endValue.r, endValue.g, endValue.b, endValue.a};
    return MakeValue(
        4,
        [g = std::move(getter)](float* out) {
            Color c = g();
            out[0] = c.r;
            out[1] = c.g;
            out[2] = c.b;
            out[3] = c.a;
        },
        [s = std::move(setter)](const float* in) { s(Color(in[0], in[1], in[2], in[3])); }, end, duration, nullptr,
        {});
}

// ---- transforms ----

Tween Tweens::MakePosition(Transform* t, bool local, int axis, Vector3 end, float duration) {
    // A null transform gives an empty handle, on which chained settings do nothing, so callers
    // need not test first.
    if (!t) return Tween();
    Ptr<Object> watch(static_cast<Object*>(t));
    // A negative axis moves the whole position; 0, 1 and 2 move only x, y or z.
    if (axis < 0) {
        const float endValue[3] = {end.x, end.y, end.z};
        return MakeValue(
            3,
            [t, local](float* out) {
                Vector3 p = local ? t->localPosition() : t->position();
                out[0] = p.x;
                out[1] = p.y;
                out[2] = p.z;
            },
            [t, local](const float* in) {
                Vector3 p(in[0], in[1], in[2]);
                if (local)
                    t->localPosition(p);
                else
                    t->position(p);
            },
            endValue, duration, t, watch);
    }
    // Only this component of end is read, so the single-axis wrappers must put their value in the
    // matching slot.
    const float endValue = end[axis];
    return MakeValue(
        1, [t, local, axis](float* out) { out[0] = (local ? t->localPosition() : t->position())[axis]; },
        [t, local, axis](const float* in) {
            // Reads the position afresh on each write and replaces one component. MoveX and MoveY
            // can therefore run on the same transform at once, whereas a stored position would
            // make each undo the other.
            Vector3 p = local ? t->localPosition() : t->position();
            p[axis] = in[0];
            if (local)
                t->localPosition(p);
            else
                t->position(p);
        },
        &endValue, duration, t, watch);
}

// Fills the record itself rather than through MakeValue, because a rotation is blended as a
// quaternion or as angles and not component by component.
Tween Tweens::MakeRotation(Transform* t, bool local, Vector3 end, float duration, RotateMode mode) {
    if (!t) return Tween();
    TweenPool& pool = TweenPool::Get();
    uint32_t index = pool.Acquire(TweenKind::Rotation);
    TweenRecord& r = pool.At(index);
    r.dims = 4;
    r.rotateMode = mode;
    // Only Fast needs an orientation. The other modes keep the angles as given, since a 360 degree
    // turn converted to a quaternion would equal no turn at all.
    if (mode == RotateMode::Fast) {
        Quaternion q = Quaternion::Euler(end);
        r.end[0] = q.x;
        r.end[1] = q.y;
        r.end[2] = q.z;
        r.end[3] = q.w;
    } else {
        r.end[0] = end.x;
        r.end[1] = end.y;
        r.end[2] = end.z;
    }
    // Supplies a quaternion in every mode; for FastBeyond360 the pool derives the start angles
    // from it.
    r.get = [t, local](float* out) {
        Quaternion q = local ? t->localRotation() : t->rotation();
        out[0] = q.x;
        out[1] = q.y;
        out[2] = q.z;
        out[3] = q.w;
    };
    r.set = [t, local](const float* in) {
        Quaternion q(in[0], in[1], in[2], in[3]);
        if (local)
            t->localRotation(q);
        else
            t->rotation(q);
    };
    r.duration = std::max(0.0f, duration);
    r.target = t;
    r.watch = Ptr<Object>(static_cast<Object*>(t));
    // Set outright because t was tested for null above.
    r.hasWatch = true;
    return Tween(index, r.generation);
}

// The caller lists only the points to travel to. With an empty list the path holds just the start
// point once the tween begins, so the object stays where it is.
Tween Tweens::MakePath(Transform* t, bool local, std::vector<Vector3> points, float duration, PathType type) {
    if (!t) return Tween();
    TweenPool& pool = TweenPool::Get();
    uint32_t index = pool.Acquire(TweenKind::Path);
    TweenRecord& r = pool.At(index);
    r.dims = 3;
    r.pathType = type;
    r.points = std::move(points);
    r.points.reserve(r.points.size() + 1);  // the start point goes in front when the tween starts
    // One length is stored per point, start point included. Reserving both vectors here spares an
    // allocation in the frame where the tween starts.
    r.lengths.reserve(r.points.size() + 1);
    r.get = [t, local](float* out) {
        Vector3 p = local ? t->localPosition() : t->position();
        out[0] = p.x;
        out[1] = p.y;
        out[2] = p.z;
    };
    // The same local flag must choose the space in the getter and the setter, or the start point
    // would be in a different space from the listed points.
    r.set = [t, local](const float* in) {
        Vector3 p(in[0], in[1], in[2]);
        if (local)
            t->localPosition(p);
        else
            t->position(p);
    };
    // The time covers the whole path, not each segment; the pool divides it by length.
    r.duration = std::max(0.0f, duration);
    r.target = t;
    r.watch = Ptr<Object>(static_cast<Object*>(t));
    r.hasWatch = true;
    return Tween(index, r.generation);
}

// Axis -1 selects the whole vector.
Tween Tweens::Move(Transform* t, Vector3 end, float duration) { return MakePosition(t, false, -1, end, duration); }
// The zeros are placeholders that are not read, so y and z keep their current values.
Tween Tweens::MoveX(Transform* t, float end, float duration) {
    return MakePosition(t, false, 0, {end, 0.0f, 0.0f}, duration);
}
Tween Tweens::MoveY(Transform* t, float end, float duration) {
    return MakePosition(t, false, 1, {0.0f, end, 0.0f}, duration);
}
Tween Tweens::MoveZ(Transform* t, float end, float duration) {
    return MakePosition(t, false, 2, {0.0f, 0.0f, end}, duration);
}
Tween Tweens::LocalMove(Transform* t, Vector3 end, float duration) { return MakePosition(t, true, -1, end, duration); }
Tween Tweens::LocalMoveX(Transform* t, float end, float duration) {
    return MakePosition(t, true, 0, {end, 0.0f, 0.0f}, duration);
}
Tween Tweens::LocalMoveY(Transform* t, float end, float duration) {
    return MakePosition(t, true, 1, {0.0f, end, 0.0f}, duration);
}
Tween Tweens::LocalMoveZ(Transform* t, float end, float duration) {
    return MakePosition(t, true, 2, {0.0f, 0.0f, end}, duration);
}

Tween Tweens::Rotate(Transform* t, Vector3 end, float duration, RotateMode mode) {
    return MakeRotation(t, false, end, duration, mode);
}
Tween Tweens::LocalRotate(Transform* t, Vector3 end, float duration, RotateMode mode) {
    return MakeRotation(t, true, end, duration, mode);
}

// Reads and writes the local scale, so a scaled parent still multiplies the result.
Tween Tweens::Scale(Transform* t, Vector3 end, float duration) {
    if (!t) return Tween();
    const float endValue[3] = {end.x, end.y, end.z};
    return MakeValue(
        3,
        [t](float* out) {
            Vector3 s = t->localScale();
            out[0] = s.x;
            out[1] = s.y;
            out[2] = s.z;
        },
        [t](const float* in) { t->localScale(Vector3(in[0], in[1], in[2])); }, endValue, duration, t,
        Ptr<Object>(static_cast<Object*>(t)));
}

// Sets the same end value on each axis, but the start is read per axis: from (1, 2, 1) to 3, y
// covers half the distance of x in the same time.
Tween Tweens::Scale(Transform* t, float end, float duration) { return Scale(t, Vector3(end, end, end), duration); }

Tween Tweens::Path(Transform* t, std::vector<Vector3> points, float duration, PathType type) {
    return MakePath(t, false, std::move(points), duration, type);
}
Tween Tweens::LocalPath(Transform* t, std::vector<Vector3> points, float duration, PathType type) {
    return MakePath(t, true, std::move(points), duration, type);
}

// ---- sequences and kills ----

Sequence Tweens::MakeSequence() {
    // The new sequence has duration 0 and grows as tweens are placed in it. Left empty, it
    // completes in its first step.
    TweenPool& pool = TweenPool::Get();
    uint32_t index = pool.Acquire(TweenKind::Sequence);
    return Sequence(index, pool.At(index).generation);
}

namespace {

// Kills the top-level tweens that match; returns how many.
template <class Match>
int32_t KillWhere(bool complete, Match match) {
    TweenPool& pool = TweenPool::Get();
    pool.BeginBatch();  // releases wait until the walk is over, so the active list stays put
    int32_t count = 0;
    // The count is taken once, so tweens made by OnComplete or OnKill during the walk are not
    // visited. KillAll therefore spares what its callbacks start.
    size_t n = pool.active().size();
    for (size_t i = 0; i < n; ++i) {
        // Fetched again on each pass because a callback may add tweens and move the list's
        // storage.
        uint32_t index = pool.active()[i];
        TweenRecord& r = pool.At(index);
        // A tween killed by an earlier callback in this walk is skipped and not counted. Children
        // are left to their sequence, which ends them with itself.
        if (!r.inUse || r.killed || r.parent >= 0 || !match(r)) continue;
        ++count;
        pool.Kill(index, complete);
    }
    pool.EndBatch();
    return count;
}

}  // namespace

int32_t Tweens::Kill(int32_t id, bool complete) {
    // hasId is needed because records without an id hold 0; without it Kill(0) would end all of
    // them.
    return KillWhere(complete, [id](const TweenRecord& r) { return r.hasId && r.id == id; });
}

int32_t Tweens::KillTarget(const void* target, bool complete) {
    // Tweens without a target store nullptr, so a null argument would otherwise match every one of
    // them.
    if (!target) return 0;
    return KillWhere(complete, [target](const TweenRecord& r) { return r.target == target; });
}

int32_t Tweens::KillAll(bool complete) {
    return KillWhere(complete, [](const TweenRecord&) { return true; });
}

int32_t Tweens::Complete(int32_t id) {
    // Passing true makes the pool jump each match to its end before the kill. A tween already
    // completed, such as one whose OnComplete is calling this, is neither killed nor counted.
    return KillWhere(true, [id](const TweenRecord& r) { return r.hasId && r.id == id && !r.completed; });
}

// A paused tween or one still in its delay counts as tweening, since neither state is tested.
bool Tweens::IsTweening(int32_t id) {
    TweenPool& pool = TweenPool::Get();
    for (uint32_t index : pool.active()) {
        const TweenRecord& r = pool.At(index);
        // The active list can still hold killed tweens and ones just placed in a sequence until
        // the pool next compacts, so both are filtered out here.
        if (!r.killed && !r.completed && r.parent < 0 && r.hasId && r.id == id) return true;
    }
    return false;
}

bool Tweens::IsTweeningTarget(const void* target) {
    // Null would match the tweens that have no target.
    if (!target) return false;
    TweenPool& pool = TweenPool::Get();
    for (uint32_t index : pool.active()) {
        const TweenRecord& r = pool.At(index);
        if (!r.killed && !r.completed && r.parent < 0 && r.target == target) return true;
    }
    return false;
}

// Counts one by one rather than returning the list's size, which may include entries waiting to be
// removed.
int32_t Tweens::TotalActiveTweens() {
    TweenPool& pool = TweenPool::Get();
    int32_t n = 0;
    for (uint32_t index : pool.active()) {
        const TweenRecord& r = pool.At(index);
        if (!r.killed && !r.completed && r.parent < 0) ++n;
    }
    return n;
}

int32_t Tweens::TotalPlayingTweens() {
    TweenPool& pool = TweenPool::Get();
    int32_t n = 0;
    for (uint32_t index : pool.active()) {
        const TweenRecord& r = pool.At(index);
        // Differs from the total above only by leaving out paused tweens; one waiting out its
        // delay is included.
        if (!r.killed && !r.completed && r.parent < 0 && r.playing) ++n;
    }
    return n;
}

// The pool's frame hook already calls this once a frame, so a further call moves the tweens ahead
// by the times given. Called from inside a tween callback it does nothing.
void Tweens::Update(float deltaTime, float unscaledDeltaTime) { TweenPool::Get().Update(deltaTime, unscaledDeltaTime); }

void Tweens::Reset() { TweenPool::Get().Reset(); }

}  // namespace engine
