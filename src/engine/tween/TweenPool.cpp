/*
 * Keeps tween records in reusable slots and steps them once a frame. Update adds frame time to a
 * top-level tween and hands the total to Goto, which turns it into a loop number and an eased
 * progress, then writes a value through Apply or drives a sequence's children through GotoSequence
 * and back into Goto. Callbacks may kill tweens or make new ones at nearly any step, so busy_
 * counts the calls in progress and Compact gives slots back only when it is zero. Records sit
 * behind unique_ptr, so a reference to one stays valid while the record list grows.
 */
#include "engine/tween/TweenPool.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/math/Quaternion.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"

namespace engine::detail {

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr int kCatmullRomSamples = 10;  // per segment, to measure its length

// Passes through p1 at u = 0 and p2 at u = 1; p0 and p3 only bend the curve between them.
Vector3 CatmullRom(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float u) {
    float u2 = u * u;
    float u3 = u2 * u;
    return 0.5f * ((2.0f * p1) + (p2 - p0) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * u3);
}

Vector3 SegmentPoint(const TweenRecord& r, size_t i, float u) {
    const auto& p = r.points;
    if (r.pathType == PathType::Linear) return Vector3::LerpUnclamped(p[i], p[i + 1], u);
    // The first and last segments lack an outer neighbour, so the end point stands in for it. With
    // three points, segment 0 uses points 0, 0, 1, 2 and segment 1 uses 0, 1, 2, 2.
    const Vector3& p0 = p[i > 0 ? i - 1 : 0];
    const Vector3& p3 = p[i + 2 < p.size() ? i + 2 : p.size() - 1];
    return CatmullRom(p0, p[i], p[i + 1], p3, u);
}

// Stores the running length at each point, so lengths has as many entries as points. Linear points
// at x = 0, 1, 4 give 0, 1, 4. PathPoint uses this to give each segment time in proportion to its
// length.
void MeasurePath(TweenRecord& r) {
    r.lengths.clear();
    r.lengths.push_back(0.0f);
    float total = 0.0f;
    for (size_t i = 0; i + 1 < r.points.size(); ++i) {
        if (r.pathType == PathType::Linear) {
            total += Vector3::Distance(r.points[i], r.points[i + 1]);
        } else {
            // A curved segment is measured as ten short chords, so its length is slightly low but
            // close enough to share out the time.
            Vector3 prev = r.points[i];
            for (int s = 1; s <= kCatmullRomSamples; ++s) {
                Vector3 next = SegmentPoint(r, i, static_cast<float>(s) / kCatmullRomSamples);
                total += Vector3::Distance(prev, next);
                prev = next;
            }
        }
        r.lengths.push_back(total);
    }
}

// The point at fraction f of the path's length.
Vector3 PathPoint(const TweenRecord& r, float f) {
    if (r.points.empty()) return Vector3::zero();
    float total = r.lengths.empty() ? 0.0f : r.lengths.back();
    // A path without length has no segment to divide by, so it rests on its last point.
    if (r.points.size() == 1 || total <= 0.0f) return r.points.back();
    // An ease that overshoots would run past the table, so a path stops at its ends.
    f = Mathf::Clamp01(f);
    float at = f * total;
    size_t i = 0;
    while (i + 2 < r.lengths.size() && r.lengths[i + 1] < at) ++i;
    // With lengths 0, 1, 4 and f = 0.5, at is 2, the search stops at i = 1, and u = (2 - 1) / 3,
    // which lands on x = 2.
    float segment = r.lengths[i + 1] - r.lengths[i];
    float u = segment > 0.0f ? (at - r.lengths[i]) / segment : 1.0f;
    return SegmentPoint(r, i, Mathf::Clamp01(u));
}

}  // namespace

// An endless tween inside a sequence counts as one run, which keeps the parent's duration finite.
// Otherwise 2 seconds with 3 loops gives 6.
float TweenRecord::FullDuration() const {
    if (loops < 0) return parent >= 0 ? duration : kInfinity;
    return duration * static_cast<float>(loops);
}

TweenPool& TweenPool::Get() {
    static TweenPool pool;
    return pool;
}

void TweenPool::EnsureHook() {
    // The hook must be added once only; a second one would step the tweens twice a frame.
    if (hooked_) return;
    hooked_ = true;
    // After the Update-segment routines: tweens started in Update move in the same frame.
    Engine::AddPhaseHook(
        FramePhase::RoutinesUpdate, [] { Tweens::Update(Time::deltaTime(), Time::unscaledDeltaTime()); }, 1000);
}

// Fills the pool up to count slots in total, not count more. The new slots go straight to the free
// list.
void TweenPool::Reserve(int32_t count) {
    if (count <= 0) return;
    size_t want = static_cast<size_t>(count);
    records_.reserve(want);
    free_.reserve(want);
    active_.reserve(want);
    while (records_.size() < want) {
        records_.push_back(std::make_unique<TweenRecord>());
        free_.push_back(static_cast<uint32_t>(records_.size() - 1));
    }
}

// Reuses the slot freed last, or adds one. A reused record relies on Release having restored its
// defaults; kind and ease are not restored there, so they are set here.
uint32_t TweenPool::Acquire(TweenKind kind) {
    EnsureHook();
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        records_.push_back(std::make_unique<TweenRecord>());
        index = static_cast<uint32_t>(records_.size() - 1);
    }
    TweenRecord& r = *records_[index];
    r.inUse = true;
    r.kind = kind;
    // A sequence runs linearly by default so that its children play at the times they were placed
    // at; another ease would bend its whole time line.
    r.ease = kind == TweenKind::Sequence ? Ease::Linear : defaultEase;
    active_.push_back(index);
    return index;
}

TweenRecord* TweenPool::Find(uint32_t index, uint32_t generation) {
    // Generation 0 marks an empty handle. A handle whose slot was released fails the generation
    // test below, even if the slot is in use again.
    if (generation == 0 || index >= records_.size()) return nullptr;
    TweenRecord* r = records_[index].get();
    return r->inUse && r->generation == generation ? r : nullptr;
}

// Must run once per tween, guarded by startCaptured: a second run on a path would insert another
// start point. It runs at the first Goto rather than at creation, so the tween starts from where
// the object is by then.
void TweenPool::Capture(TweenRecord& r) {
    r.startCaptured = true;
    if (!r.get) return;
    switch (r.kind) {
        case TweenKind::Value: r.get(r.start); break;
        case TweenKind::Rotation:
            r.get(r.start);
            if (r.rotateMode == RotateMode::FastBeyond360) {
                // Angles are kept beside the quaternion because this mode interpolates each angle,
                // and a quaternion cannot tell 360 degrees from 0.
                Vector3 e = Quaternion(r.start[0], r.start[1], r.start[2], r.start[3]).eulerAngles();
                r.aux[0] = e.x;
                r.aux[1] = e.y;
                r.aux[2] = e.z;
            }
            break;
        case TweenKind::Path: {
            float p[3];
            r.get(p);
            r.points.insert(r.points.begin(), Vector3(p[0], p[1], p[2]));
            MeasurePath(r);
            break;
        }
        case TweenKind::Sequence: break;
    }
}

// Computes from the captured start each time, not from the current value, so rounding does not
// build up over frames.
void TweenPool::Apply(TweenRecord& r, int32_t loop, float f) {
    if (!r.set) return;
    float steps = static_cast<float>(loop);  // Incremental loops: whole runs already added
    switch (r.kind) {
        case TweenKind::Value: {
            float out[4];
            for (int32_t i = 0; i < r.dims; ++i) {
                float change = r.end[i] - r.start[i];
                // From 0 to 10 with loop 2 and f = 0.5 this gives 0 + 20 + 5 = 25. Loop is passed
                // as 0 unless the loop type is Incremental.
                out[i] = r.start[i] + change * steps + change * f;
            }
            r.set(out);
            break;
        }
        case TweenKind::Rotation: {
            Quaternion s(r.start[0], r.start[1], r.start[2], r.start[3]);
            Vector3 amount(r.end[0], r.end[1], r.end[2]);
            Quaternion q;
            switch (r.rotateMode) {
                case RotateMode::Fast:
                    q = Quaternion::SlerpUnclamped(s, Quaternion(r.end[0], r.end[1], r.end[2], r.end[3]), f);
                    break;
                case RotateMode::FastBeyond360: {
                    Vector3 from(r.aux[0], r.aux[1], r.aux[2]);
                    q = Quaternion::Euler(from + (amount - from) * (steps + f));
                    break;
                }
                // Multiplying on the left turns about the world axes, on the right about the
                // object's own; swapping the operands swaps the two modes.
                case RotateMode::WorldAxisAdd: q = Quaternion::Euler(amount * (steps + f)) * s; break;
                case RotateMode::LocalAxisAdd: q = s * Quaternion::Euler(amount * (steps + f)); break;
            }
            const float out[4] = {q.x, q.y, q.z, q.w};
            r.set(out);
            break;
        }
        case TweenKind::Path: {
            Vector3 p = PathPoint(r, f);
            const float out[3] = {p.x, p.y, p.z};
            r.set(out);
            break;
        }
        case TweenKind::Sequence: break;
    }
}

// Takes an absolute time since the delay, not a step, so it can move a tween backwards as well. It
// marks the tween completed but leaves the kill to the caller.
void TweenPool::Goto(uint32_t index, float t) {
    TweenRecord& r = At(index);
    if (r.killed) return;
    if (r.hasWatch && !r.watch) return;  // its object is gone: nothing left to write
    uint32_t generation = r.generation;
    if (!r.startCaptured) Capture(r);

    bool infinite = r.loops < 0 && r.parent < 0;
    int32_t loops = r.loops < 0 ? 1 : std::max(r.loops, 1);
    int32_t loop = 0;
    float p = 1.0f;
    bool atEnd = false;
    if (r.duration <= 0.0f) {
        loop = infinite ? 0 : loops - 1;
        atEnd = true;  // nothing to run through: done at once, even when looping for ever
    } else if (!infinite && t >= r.duration * static_cast<float>(loops)) {
        loop = loops - 1;
        atEnd = true;
    } else {
        // With duration 2 and t = 5, whole is 2 and p is (5 - 4) / 2 = 0.5. The count is capped
        // because converting a double too large for int32_t is undefined.
        double whole = std::floor(static_cast<double>(std::max(t, 0.0f)) / r.duration);
        loop = whole > 2.0e9 ? 2000000000 : static_cast<int32_t>(whole);
        p = Mathf::Clamp01((t - static_cast<float>(whole) * r.duration) / r.duration);
    }
    int32_t done = atEnd ? loop + 1 : loop;
    // A Yoyo tween with two loops ends on loop 1 with p = 1, so local is 0 and it finishes back at
    // its start value.
    float local = (r.loopType == LoopType::Yoyo && (loop % 2) == 1) ? 1.0f - p : p;
    float eased = r.useCurve ? EaseValue(r.curve, local) : EaseValue(r.ease, local);

    // Holds back releases while callbacks run, so that r and the std::function being called are
    // not cleared underneath them.
    ++busy_;
    if (r.kind == TweenKind::Sequence)
        GotoSequence(index, loop, eased * r.duration);
    else
        Apply(r, r.loopType == LoopType::Incremental ? loop : 0, eased);
    auto gone = [&] { return r.killed || r.generation != generation; };
    if (!gone() && r.onUpdate) r.onUpdate();
    // One frame can cover several loops: with duration 0.5, a step from 0.4 to 1.7 calls
    // OnStepComplete three times. Each callback may kill the tween, hence the test on each pass.
    while (!gone() && r.completedLoops < done) {
        ++r.completedLoops;
        if (r.onStepComplete) r.onStepComplete();
    }
    if (!gone() && atEnd && !r.completed) {
        r.completed = true;
        if (r.onComplete) r.onComplete();
    }
    --busy_;
}

// Moves the children to the given time of the run first and fires the callbacks passed since the
// last step afterwards, so a callback sees the values of this step.
void TweenPool::GotoSequence(uint32_t index, int32_t loop, float time) {
    TweenRecord& s = At(index);
    // The range excludes from and includes to, so a callback lying exactly on a step's time fires
    // in that step and not again in the next.
    auto fire = [&](float from, float to) {
        for (size_t i = 0; i < s.callbacks.size() && !s.killed; ++i) {
            const auto& cb = s.callbacks[i];
            if (from < cb.at && cb.at <= to && cb.fn) cb.fn();
        }
    };
    // Going back (a new Restart run, a Yoyo run backwards) visits the children from the last one, so
    // that a child moved back before its start does not overwrite an earlier child's value.
    bool backwards = time < s.previous;
    if (loop != s.lastLoop) {
        // A new run: what was left of the last one first, then from the top.
        if (loop > s.lastLoop) fire(s.previous, s.duration);
        // Lies before time 0, so that a callback placed at 0 fires in the new run too.
        s.previous = -1.0f;
        s.lastLoop = loop;
        if (s.killed) return;
    }
    size_t count = s.children.size();
    for (size_t k = 0; k < count && !s.killed; ++k) {
        TweenRecord::Child& c = s.children[backwards ? count - 1 - k : k];
        TweenRecord& child = At(c.index);
        float local = time - c.at - child.delay;
        if (local < 0.0f) {
            // A child that never moved off its start is left alone, so its start value is not read
            // too early.
            if (c.last > 0.0f) {  // moved back before its start
                c.last = 0.0f;
                Goto(c.index, 0.0f);
            }
            continue;
        }
        float clamped = std::min(local, child.FullDuration());
        // A finished child is not written again. If A moves an object during second 0 to 1 and B
        // the same object from 1 to 2, A would otherwise keep competing with B.
        if (clamped == c.last) continue;
        c.last = clamped;
        if (!child.started) {
            child.started = true;
            if (child.onStart) child.onStart();
            if (s.killed) return;
        }
        child.elapsed = clamped;
        Goto(c.index, clamped);
    }
    if (!s.killed) fire(s.previous, time);
    s.previous = time;
}

bool TweenPool::AddToSequence(uint32_t sequence, uint32_t child, float at) {
    TweenRecord& s = At(sequence);
    TweenRecord& c = At(child);
    c.parent = static_cast<int32_t>(sequence);
    // A last time of -1 differs from any clamped time, so the first visit is applied even at local
    // time 0.
    s.children.push_back({child, at, -1.0f});
    float full = c.delay + c.FullDuration();
    s.duration = std::max(s.duration, at + full);
    s.lastPlacedAt = at;
    return true;
}

void TweenPool::Complete(uint32_t index) {
    TweenRecord& r = At(index);
    if (!r.inUse || r.killed) return;
    ++busy_;
    uint32_t generation = r.generation;
    // Completing a tween still in its delay skips the rest of the delay but calls OnStart first,
    // so OnComplete does not come without it.
    if (!r.started) {
        r.started = true;
        if (r.onStart) r.onStart();
    }
    if (!r.killed && r.generation == generation && !r.completed) {
        if (r.loops < 0) {
            // Infinite loops: the end of the current run.
            float d = r.duration;
            float t = d > 0.0f ? (std::floor(r.elapsed / d) + 1.0f) * d : 0.0f;
            // Turns the endless tween into a finite one so that Goto sees an end. With d = 2 and
            // elapsed 5, t is 6 and loops becomes 3.
            r.loops = static_cast<int32_t>(d > 0.0f ? t / d : 1.0f);
            r.elapsed = t;
        } else {
            r.elapsed = r.FullDuration();
        }
        Goto(index, r.elapsed);
    }
    --busy_;
    if (!r.killed && r.generation == generation) Kill(index, false);
    if (busy_ == 0) Compact();
}

void TweenPool::Kill(uint32_t index, bool complete, bool callbacks) {
    TweenRecord& r = At(index);
    if (!r.inUse || r.killed) return;
    // Complete calls back here with complete false, so the kill itself is done in one place.
    // Inside the tween's own OnComplete, completed is already set and the kill goes straight on.
    if (complete && !r.completed) {
        Complete(index);
        return;
    }
    ++busy_;
    // Set before OnKill runs, so killing the tween again from that callback does nothing.
    r.killed = true;
    for (const auto& c : r.children) At(c.index).killed = true;
    if (callbacks && r.onKill) r.onKill();
    --busy_;
    if (busy_ == 0) Compact();
}

void TweenPool::Release(uint32_t index) {
    TweenRecord& r = At(index);
    for (const auto& c : r.children) Release(c.index);
    r.inUse = false;
    r.killed = r.started = r.startCaptured = r.completed = r.unscaled = r.hasId = r.hasWatch = false;
    r.playing = true;
    r.id = 0;
    r.target = nullptr;
    r.watch.reset();
    r.parent = -1;
    r.duration = r.delay = r.delayElapsed = r.elapsed = 0.0f;
    r.loops = 1;
    r.loopType = LoopType::Restart;
    r.completedLoops = 0;
    // The curve stays (unused) so that the record's next curve is copied into its storage.
    r.useCurve = false;
    r.onStart = r.onUpdate = r.onStepComplete = r.onComplete = r.onKill = nullptr;
    r.dims = 0;
    r.rotateMode = RotateMode::Fast;
    r.get = nullptr;
    r.set = nullptr;
    r.points.clear();
    r.lengths.clear();
    r.pathType = PathType::Linear;
    r.children.clear();
    r.callbacks.clear();
    r.lastPlacedAt = 0.0f;
    r.previous = -1.0f;
    r.lastLoop = 0;
    // Makes old handles to this slot stale. Zero is skipped on wrap-around because it means no
    // tween.
    if (++r.generation == 0) r.generation = 1;
    free_.push_back(index);
}

// Closes the gaps in place and keeps the order of the remaining tweens. Tweens placed in a
// sequence leave the list here, since their parent drives them from then on.
void TweenPool::Compact() {
    size_t out = 0;
    for (size_t i = 0; i < active_.size(); ++i) {
        uint32_t index = active_[i];
        TweenRecord& r = At(index);
        if (r.killed) {
            Release(index);
        } else if (r.parent < 0) {
            active_[out++] = index;
        }
    }
    active_.resize(out);
}

void TweenPool::Update(float deltaTime, float unscaledDeltaTime) {
    if (busy_ > 0) return;  // called from inside a tween callback
    ++busy_;
    size_t count = active_.size();  // tweens made meanwhile first run next time
    // Walks by index because callbacks may append to active_ and move its storage.
    for (size_t i = 0; i < count; ++i) {
        uint32_t index = active_[i];
        TweenRecord& r = At(index);
        if (r.killed || r.parent >= 0 || !r.playing) continue;
        if (r.hasWatch && !r.watch) {
            // The watched object was destroyed, so the tween ends without calling OnComplete or
            // OnKill.
            Kill(index, false, false);
            continue;
        }
        float dt = r.unscaled ? unscaledDeltaTime : deltaTime;
        if (!r.started) {
            r.delayElapsed += dt;
            if (r.delayElapsed < r.delay) continue;
            // Carries over the time beyond the delay: a delay of 0.5 reached at 0.52 starts the
            // tween with 0.02 already run.
            dt = r.delayElapsed - r.delay;
            r.started = true;
            if (r.onStart) r.onStart();
            if (r.killed) continue;
        }
        r.elapsed += dt;
        Goto(index, r.elapsed);
        // The kill comes after Goto, so OnKill follows OnComplete.
        if (!r.killed && r.completed) Kill(index, false);
    }
    --busy_;
    Compact();
}

// Drops the tweens without calling their callbacks. hooked_ stays set, so the next Acquire does
// not add a second hook.
void TweenPool::Reset() {
    records_.clear();
    free_.clear();
    active_.clear();
    busy_ = 0;
    defaultEase = Ease::OutQuad;
}

}  // namespace engine::detail
