#pragma once
// Engine-internal: the records behind Tween handles and the stepping rules of the package. Game code
// includes Tweens.h.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"
#include "engine/object/Ptr.h"
#include "engine/tween/Tween.h"

namespace engine::detail {

enum class TweenKind : uint8_t { Value, Rotation, Path, Sequence };

struct TweenRecord {
    uint32_t generation = 1;
    bool inUse = false;
    bool killed = false;
    bool playing = true;
    bool started = false;        // the delay is over
    bool startCaptured = false;  // the start value was read
    bool completed = false;      // reached its end and OnComplete ran
    bool unscaled = false;
    bool hasId = false;
    bool hasWatch = false;
    TweenKind kind = TweenKind::Value;
    int32_t id = 0;
    const void* target = nullptr;
    Ptr<Object> watch;  // an engine object whose destruction ends the tween
    int32_t parent = -1;  // index of the sequence that drives it

    float duration = 0.0f;
    float delay = 0.0f;
    float delayElapsed = 0.0f;
    float elapsed = 0.0f;  // since the delay ended
    int32_t loops = 1;     // -1: for ever
    LoopType loopType = LoopType::Restart;
    int32_t completedLoops = 0;
    Ease ease = Ease::Unset;
    bool useCurve = false;
    AnimationCurve curve;

    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

    // Values: dims floats read by get and written by set. Rotations read and write a quaternion (x, y,
    // z, w); paths read and write a position.
    int32_t dims = 0;
    float start[4] = {};
    float end[4] = {};
    float aux[4] = {};  // FastBeyond360: start Euler angles
    RotateMode rotateMode = RotateMode::Fast;
    std::function<void(float*)> get;
    std::function<void(const float*)> set;

    // Paths: the points (the start point is put in front when the tween starts) and the cumulative
    // length at each point.
    std::vector<Vector3> points;
    std::vector<float> lengths;
    PathType pathType = PathType::Linear;

    // Sequences.
    struct Child {
        uint32_t index;
        float at;    // start in the sequence
        float last;  // local time last applied (-1: never)
    };
    struct Callback {
        float at;
        std::function<void()> fn;
    };
    std::vector<Child> children;
    std::vector<Callback> callbacks;
    float lastPlacedAt = 0.0f;  // where Join places
    float previous = -1.0f;     // sequence time of the last step (callbacks fire after it)
    int32_t lastLoop = 0;

    float FullDuration() const;  // delay excluded; +infinity for infinite loops
};

class TweenPool {
public:
    static TweenPool& Get();

    // A fresh record in the active list.
    uint32_t Acquire(TweenKind kind);
    // The live record of a handle, or nullptr.
    TweenRecord* Find(uint32_t index, uint32_t generation);
    TweenRecord& At(uint32_t index) { return *records_[index]; }

    void Reserve(int32_t count);
    void Update(float deltaTime, float unscaledDeltaTime);
    // Ends a tween (and a sequence's children); with complete it first jumps to its end.
    void Kill(uint32_t index, bool complete, bool callbacks = true);
    void Complete(uint32_t index);
    // Places a tween at time t since its delay (applies values, fires update/loop/complete callbacks).
    void Goto(uint32_t index, float t);
    bool AddToSequence(uint32_t sequence, uint32_t child, float at);

    const std::vector<uint32_t>& active() const { return active_; }
    // Between the two, killed tweens keep their slots (the active list does not change order).
    void BeginBatch() { ++busy_; }
    void EndBatch() {
        if (--busy_ == 0) Compact();
    }
    void Reset();

    Ease defaultEase = Ease::OutQuad;

private:
    TweenPool() = default;
    void Capture(TweenRecord& r);
    void Apply(TweenRecord& r, int32_t loop, float progress);
    void GotoSequence(uint32_t index, int32_t loop, float time);
    void Release(uint32_t index);
    void Compact();
    void EnsureHook();

    std::vector<std::unique_ptr<TweenRecord>> records_;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> active_;
    int32_t busy_ = 0;  // > 0 while tweens are being stepped or killed: releases wait
    bool hooked_ = false;
};

}  // namespace engine::detail
