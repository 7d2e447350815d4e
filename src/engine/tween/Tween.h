#pragma once
// Handles of running value tweens. A Tween is a small value (slot index and generation) that names one
// tween of the package (Tweens.h); it goes stale, and every call on it becomes a no-op, once the tween is
// killed or has completed. Copies name the same tween.
//
// Settings (ease, delay, loops, id, target, time base, callbacks) are meant to be chained right after
// the tween is made, before its first update:
//   Tweens::Scale(icon, {0.8f, 1.2f, 1.0f}, 1.0f).SetEase(bounceCurve).SetUpdate(true).SetId(7);
// A tween starts on the first package update after it was made: it waits its delay, then reads its
// start value, then moves to its end value over its duration (and again for each loop). When it ends it
// calls OnComplete and is killed.
//
// A Sequence is a tween made of other tweens placed on a time line (Append, Join, Insert) with
// intervals and callbacks. A tween put into a sequence is driven by it (its own delay still applies
// inside the sequence; its time base and id are ignored) and can no longer be killed on its own.
// Main thread only.
#include <cstdint>
#include <functional>

#include "engine/math/AnimationCurve.h"
#include "engine/serialize/EnumNames.h"
#include "engine/tween/Ease.h"

namespace engine {

enum class LoopType : int32_t {
    Restart = 0,      // each loop starts again from the start value
    Yoyo = 1,         // odd loops run backwards
    Incremental = 2,  // each loop continues from where the last one ended
};
EnumTable<LoopType> EnumNames(LoopType);

// How a rotation tween reads its end value.
enum class RotateMode : int32_t {
    Fast = 0,           // the end value is an orientation; turn the shortest way (at most 180 degrees)
    FastBeyond360 = 1,  // the end value is Euler angles; each angle moves linearly, so 360 is a full turn
    WorldAxisAdd = 2,   // the end value is Euler angles added about the world axes
    LocalAxisAdd = 3,   // the end value is Euler angles added about the object's own axes
};
EnumTable<RotateMode> EnumNames(RotateMode);

enum class PathType : int32_t {
    Linear = 0,      // straight segments between the points
    CatmullRom = 1,  // a smooth curve through the points
};
EnumTable<PathType> EnumNames(PathType);

class Tween {
public:
    Tween() = default;

    // Not killed and not completed.
    bool IsActive() const;
    // Active and not paused (a tween waiting out its delay counts as playing).
    bool IsPlaying() const;
    // True from the moment it reached its end until it is released (only observable from OnComplete).
    bool IsComplete() const;
    explicit operator bool() const { return IsActive(); }

    // Duration of one loop, or of all loops (infinite loops: +infinity); 0 for a stale handle.
    float Duration(bool includeLoops = true) const;
    // Time run since the delay ended (within the current loop when includeLoops is false).
    float Elapsed(bool includeLoops = true) const;
    int32_t Loops() const;
    int32_t CompletedLoops() const;
    int32_t id() const;
    bool hasId() const;
    const void* target() const;

    Tween& SetEase(Ease ease);
    // Shapes the progress by the curve read over normalized time (Ease.h).
    Tween& SetEase(const AnimationCurve& curve);
    Tween& SetDelay(float seconds);
    // loops: number of runs (1 = once); -1 = for ever (a tween inside a sequence then runs once).
    Tween& SetLoops(int32_t loops, LoopType loopType = LoopType::Restart);
    Tween& SetId(int32_t id);
    Tween& SetTarget(const void* target);
    // true: the tween runs on unscaled (real) frame time and ignores the time scale.
    Tween& SetUpdate(bool ignoreTimeScale);
    Tween& OnStart(std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnStepComplete(std::function<void()> callback);  // after each loop
    Tween& OnComplete(std::function<void()> callback);
    Tween& OnKill(std::function<void()> callback);

    // Ends the tween. With complete, it first jumps to its end value and calls OnComplete.
    void Kill(bool complete = false);
    // Jumps to the end (of the last loop; of the current one for infinite loops), calls OnComplete and
    // kills the tween.
    void Complete();
    void Pause();
    void Play();

    bool operator==(const Tween& other) const { return index_ == other.index_ && generation_ == other.generation_; }

protected:
    friend class Tweens;
    friend class Sequence;
    Tween(uint32_t index, uint32_t generation) : index_(index), generation_(generation) {}
    uint32_t index_ = 0;
    uint32_t generation_ = 0;  // 0: no tween
};

class Sequence : public Tween {
public:
    Sequence() = default;

    // Places the tween after everything already in the sequence.
    Sequence& Append(Tween tween);
    // Places the tween at the same start as the last one appended, joined or inserted.
    Sequence& Join(Tween tween);
    // Places the tween at the given time of the sequence.
    Sequence& Insert(float atTime, Tween tween);
    // Moves everything already placed later by the interval.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendInterval(float seconds);
    // Calls the callback when the sequence passes that point (going forwards).
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atTime, std::function<void()> callback);

private:
    friend class Tweens;
    Sequence(uint32_t index, uint32_t generation) : Tween(index, generation) {}
};

}  // namespace engine
