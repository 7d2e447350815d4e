/*
 * Implements tween handles as an index and generation that are looked up in the TweenPool on each
 * call, so no record pointer is kept between calls. When the lookup fails, setters do nothing and
 * getters answer false, zero or null. Setters write straight into the record and return the handle
 * for chaining, while Kill and Complete are passed on to the pool. The sequence builders place
 * child tweens and callbacks at times on the sequence's record, and only until it starts.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/log/Log.h"
#include "engine/tween/TweenPool.h"

namespace engine {

EnumTable<LoopType> EnumNames(LoopType) {
    static constexpr EnumEntry<LoopType> kNames[] = {
        {"Restart", LoopType::Restart}, {"Yoyo", LoopType::Yoyo}, {"Incremental", LoopType::Incremental}};
    return kNames;
}

EnumTable<RotateMode> EnumNames(RotateMode) {
    static constexpr EnumEntry<RotateMode> kNames[] = {{"Fast", RotateMode::Fast},
                                                       {"FastBeyond360", RotateMode::FastBeyond360},
                                                       {"WorldAxisAdd", RotateMode::WorldAxisAdd},
                                                       {"LocalAxisAdd", RotateMode::LocalAxisAdd}};
    return kNames;
}

EnumTable<PathType> EnumNames(PathType) {
    static constexpr EnumEntry<PathType> kNames[] = {{"Linear", PathType::Linear}, {"CatmullRom", PathType::CatmullRom}};
    return kNames;
}

namespace {

using detail::TweenPool;
using detail::TweenRecord;

// The record of a live (not killed) tween.
TweenRecord* Live(uint32_t index, uint32_t generation) {
    // Find can return a record that is already marked killed, so the flag is tested as well.
    // Getters that call Find directly skip this test and still answer for such a record.
    TweenRecord* r = TweenPool::Get().Find(index, generation);
    return r && !r->killed ? r : nullptr;
}

}  // namespace

bool Tween::IsActive() const {
    TweenRecord* r = Live(index_, generation_);
    return r && !r->completed;
}

bool Tween::IsPlaying() const {
    TweenRecord* r = Live(index_, generation_);
    return r && !r->completed && r->playing;
}

bool Tween::IsComplete() const {
    // Uses Find rather than Live, so a completed tween that has since been marked killed still
    // reports true while its record can be found.
    TweenRecord* r = TweenPool::Get().Find(index_, generation_);
    return r && r->completed;
}

float Tween::Duration(bool includeLoops) const {
    TweenRecord* r = TweenPool::Get().Find(index_, generation_);
    if (!r) return 0.0f;
    return includeLoops ? r->FullDuration() : r->duration;
}

float Tween::Elapsed(bool includeLoops) const {
    TweenRecord* r = TweenPool::Get().Find(index_, generation_);
    if (!r) return 0.0f;
    // A zero duration has no position within a loop, so the raw elapsed time is returned.
    if (includeLoops || r->duration <= 0.0f) return r->elapsed;
    // With a duration of 2, an elapsed time of 5 and 2 completed loops, the position is 5 - 4 = 1.
    // The clamp absorbs rounding in the product.
    float within = r->elapsed - static_cast<float>(r->completedLoops) * r->duration;
    return std::clamp(within, 0.0f, r->duration);
}

int32_t Tween::Loops() const {
    TweenRecord* r = TweenPool::Get().Find(index_, generation_);
    return r ? r->loops : 0;
}

int32_t Tween::CompletedLoops() const {
    TweenRecord* r = TweenPool::Get().Find(index_, generation_);
    return r ? r->completedLoops : 0;
}

int32_t Tween::id() const {
    TweenRecord* r = TweenPool::Get().Find(index_, generation_);
    return r ? r->id : 0;
}

bool Tween::hasId() const {
    TweenRecord* r = TweenPool::Get().Find(index_, generation_);
    return r && r->hasId;
}

const void* Tween::target() const {
    TweenRecord* r = TweenPool::Get().Find(index_, generation_);
    return r ? r->target : nullptr;
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenRecord* r = Live(index_, generation_)) {
        // Unset is resolved at the time of the call, so a later change of the pool's default does
        // not reach this tween.
        r->ease = ease == Ease::Unset ? TweenPool::Get().defaultEase : ease;
        r->useCurve = false;  // the record keeps the curve's storage for its next curve
    }
    return *this;
}

Tween& Tween::SetEase(const AnimationCurve& curve) {
    if (TweenRecord* r = Live(index_, generation_)) {
        r->ease = Ease::Custom;
        r->curve = curve;
        // The flag has to go with the curve, since EaseValue treats Ease::Custom by itself as
        // linear. The other SetEase overload clears it.
        r->useCurve = true;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    TweenRecord* r = Live(index_, generation_);
    // Once the tween has started the call is ignored. With 0.0f as the first argument, std::max
    // turns NaN as well as negative values into 0.
    if (r && !r->started) r->delay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::SetLoops(int32_t loops, LoopType loopType) {
    TweenRecord* r = Live(index_, generation_);
    if (r && r->parent < 0) {
        // Every negative count is stored as -1 and 0 becomes 1, so -5 gives -1 and a stored count
        // is never 0.
        r->loops = loops < 0 ? -1 : std::max(loops, 1);
        r->loopType = loopType;
    } else if (r) {
        Debug::LogWarning("a tween inside a sequence keeps the loops it had when it was added");
    }
    return *this;
}

Tween& Tween::SetId(int32_t id) {
    if (TweenRecord* r = Live(index_, generation_)) {
        r->id = id;
        // id() also returns 0 when no record is found, so this separate flag is what tells a real
        // id of 0 from none.
        r->hasId = true;
    }
    return *this;
}

Tween& Tween::SetTarget(const void* target) {
    if (TweenRecord* r = Live(index_, generation_)) r->target = target;
    return *this;
}

Tween& Tween::SetUpdate(bool ignoreTimeScale) {
    if (TweenRecord* r = Live(index_, generation_)) r->unscaled = ignoreTimeScale;
    return *this;
}

// One callback is kept per event: a second call replaces the first, and an empty function clears
// it. The other callback setters below work the same way.
Tween& Tween::OnStart(std::function<void()> callback) {
    if (TweenRecord* r = Live(index_, generation_)) r->onStart = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (TweenRecord* r = Live(index_, generation_)) r->onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> callback) {
    if (TweenRecord* r = Live(index_, generation_)) r->onStepComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (TweenRecord* r = Live(index_, generation_)) r->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
    if (TweenRecord* r = Live(index_, generation_)) r->onKill = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) {
    TweenRecord* r = Live(index_, generation_);
    // A tween inside a sequence cannot be killed through its own handle; the call is silently
    // ignored. Complete applies the same rule and also refuses a second completion.
    if (!r || r->parent >= 0) return;
    TweenPool::Get().Kill(index_, complete);
}

void Tween::Complete() {
    TweenRecord* r = Live(index_, generation_);
    if (!r || r->parent >= 0 || r->completed) return;
    TweenPool::Get().Complete(index_);
}

void Tween::Pause() {
    if (TweenRecord* r = Live(index_, generation_)) r->playing = false;
}

void Tween::Play() {
    // Changes only the flag: on a completed tween IsPlaying still answers false.
    if (TweenRecord* r = Live(index_, generation_)) r->playing = true;
}

// ---- sequences ----

namespace {

// The sequence record when it can still take content, else nullptr (with a warning).
TweenRecord* OpenSequence(uint32_t index, uint32_t generation) {
    TweenRecord* s = Live(index, generation);
    // A dead handle or a tween of another kind is refused silently; only a sequence that has
    // started logs the warning.
    if (!s || s->kind != detail::TweenKind::Sequence) return nullptr;
    if (s->started || s->startCaptured) {
        Debug::LogWarning("a sequence that has started cannot take more content");
        return nullptr;
    }
    return s;
}

}  // namespace

Sequence& Sequence::Insert(float atTime, Tween tween) {
    TweenRecord* s = OpenSequence(index_, generation_);
    if (!s) return *this;
    TweenRecord* c = Live(tween.index_, tween.generation_);
    // Each test guards the tree: a sequence cannot contain itself, a child has one parent at most,
    // and a tween that has already run cannot be placed on a new timeline.
    if (!c || c == s || c->parent >= 0 || c->started || c->completed) {
        Debug::LogWarning("only a fresh tween that is in no other sequence can be added to a sequence");
        return *this;
    }
    TweenPool::Get().AddToSequence(index_, tween.index_, std::max(0.0f, atTime));
    return *this;
}

Sequence& Sequence::Append(Tween tween) {
    // The record is needed here for its current end; Insert then repeats the check. With a
    // duration of 2, AppendInterval(0.5) moves the next Append to 2.5.
    TweenRecord* s = OpenSequence(index_, generation_);
    return s ? Insert(s->duration, tween) : *this;
}

Sequence& Sequence::Join(Tween tween) {
    TweenRecord* s = OpenSequence(index_, generation_);
    // AppendInterval and InsertCallback leave lastPlacedAt alone, so a Join after either still
    // lines up with the earlier placement.
    return s ? Insert(s->lastPlacedAt, tween) : *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    TweenRecord* s = OpenSequence(index_, generation_);
    if (!s || seconds <= 0.0f) return *this;
    // Everything placed so far moves by the same amount, which keeps the relative timing. Children
    // at 0 and 1 in a sequence of 2 s end up at 0.5 and 1.5 in 2.5 s after a 0.5 s interval.
    // lastPlacedAt must move too, or a later Join would start too early.
    for (auto& c : s->children) c.at += seconds;
    for (auto& cb : s->callbacks) cb.at += seconds;
    s->lastPlacedAt += seconds;
    s->duration += seconds;
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    TweenRecord* s = OpenSequence(index_, generation_);
    if (s && seconds > 0.0f) s->duration += seconds;
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    TweenRecord* s = OpenSequence(index_, generation_);
    return s ? InsertCallback(s->duration, std::move(callback)) : *this;
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> callback) {
    TweenRecord* s = OpenSequence(index_, generation_);
    // An empty std::function throws when called, so it is never stored.
    if (!s || !callback) return *this;
    atTime = std::max(0.0f, atTime);
    // Callbacks are stored in the order they were added, not sorted by time.
    s->callbacks.push_back({atTime, std::move(callback)});
    // A callback past the end extends the sequence: at 3 in a sequence of 2 s the duration becomes
    // 3, while at 1 it stays 2.
    s->duration = std::max(s->duration, atTime);
    return *this;
}

}  // namespace engine
