#pragma once
// The value-tween package: tweens of transforms (move, local move, rotate, scale, paths), of colours
// and alpha of anything with a colour or alpha property, and of plain float and vector values through a
// getter and a setter; sequences of them; kills by id, by target or all at once.
//
// The package updates every running tween once per frame in the Update-segment routines phase, after
// the routines (scaled tweens by Time::deltaTime, unscaled ones by Time::unscaledDeltaTime), so a
// tween made in a component's Update first moves in the same frame. Update(dt, unscaledDt) does the
// same by hand (tests, tools). Tweens of engine objects stop silently once their object is destroyed.
//
// Records are pooled: a tween that ends gives its slot back, so a steady number of running tweens costs
// no allocation per frame (its callbacks' own captures aside). Init sizes the pool up front; it grows
// when more are running. Main thread only.
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/object/Ptr.h"
#include "engine/tween/Tween.h"

namespace engine {

class Transform;

class Tweens {
public:
    // Sizes the pools (room for that many simple tweens and sequences without allocating).
    static void Init(int32_t tweenersCapacity = 200, int32_t sequencesCapacity = 50);
    // The ease of tweens that set none: OutQuad unless changed. Sequences default to Linear.
    static Ease defaultEase();
    static void defaultEase(Ease ease);

    // Values through a getter and a setter.
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration);
    static Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 endValue,
                    float duration);
    static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
                    float duration);
    static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue, float duration);

    // Transforms (world or local position, one axis of it, rotation, scale, a path through points that
    // starts at the current position). An empty transform gives a stale handle and changes nothing.
    static Tween Move(Transform* transform, Vector3 endValue, float duration);
    static Tween MoveX(Transform* transform, float endValue, float duration);
    static Tween MoveY(Transform* transform, float endValue, float duration);
    static Tween MoveZ(Transform* transform, float endValue, float duration);
    static Tween LocalMove(Transform* transform, Vector3 endValue, float duration);
    static Tween LocalMoveX(Transform* transform, float endValue, float duration);
    static Tween LocalMoveY(Transform* transform, float endValue, float duration);
    static Tween LocalMoveZ(Transform* transform, float endValue, float duration);
    static Tween Rotate(Transform* transform, Vector3 endValue, float duration, RotateMode mode = RotateMode::Fast);
    static Tween LocalRotate(Transform* transform, Vector3 endValue, float duration,
                             RotateMode mode = RotateMode::Fast);
    static Tween Scale(Transform* transform, Vector3 endValue, float duration);
    static Tween Scale(Transform* transform, float endValue, float duration);
    static Tween Path(Transform* transform, std::vector<Vector3> points, float duration,
                      PathType type = PathType::Linear);
    static Tween LocalPath(Transform* transform, std::vector<Vector3> points, float duration,
                           PathType type = PathType::Linear);

    // Colour and alpha of anything with `Color color() const` and `void color(Color)` (images, texts,
    // sprite renderers, materials), or for Fade also `float alpha() const` and `void alpha(float)`
    // (canvas groups). The tween's target is the object; an engine object is watched for destruction.
    template <class T>
    static Tween ColorTo(T* target, Color endValue, float duration);
    template <class T>
    static Tween Fade(T* target, float endAlpha, float duration);

    static Sequence MakeSequence();

    // Kills return how many tweens they ended. With complete, each first jumps to its end and calls
    // OnComplete. Tweens inside sequences are not matched on their own.
    static int32_t Kill(int32_t id, bool complete = false);
    static int32_t KillTarget(const void* target, bool complete = false);
    static int32_t KillAll(bool complete = false);
    static int32_t Complete(int32_t id);
    static bool IsTweening(int32_t id);
    static bool IsTweeningTarget(const void* target);
    // Active top-level tweens and sequences.
    static int32_t TotalActiveTweens();
    static int32_t TotalPlayingTweens();

    // Advances every running tween (what the frame hook does with the frame times).
    static void Update(float deltaTime, float unscaledDeltaTime);

    // Back to start-up: every tween is dropped without callbacks and the default ease is restored.
    static void Reset();

private:
    friend class Tween;
    friend class Sequence;

    template <class T>
    static Ptr<Object> WatchOf(T* target) {
        if constexpr (std::is_base_of_v<Object, T>)
            return Ptr<Object>(static_cast<Object*>(target));
        else
            return Ptr<Object>();
    }

    // dims floats are read and written through get and set.
    static Tween MakeValue(int32_t dims, std::function<void(float*)> get, std::function<void(const float*)> set,
                           const float* endValue, float duration, const void* target, Ptr<Object> watch);
    // axis 0..2 moves one coordinate, -1 all three.
    static Tween MakePosition(Transform* transform, bool local, int axis, Vector3 endValue, float duration);
    static Tween MakeRotation(Transform* transform, bool local, Vector3 endValue, float duration, RotateMode mode);
    static Tween MakePath(Transform* transform, bool local, std::vector<Vector3> points, float duration,
                          PathType type);
};

template <class T>
Tween Tweens::ColorTo(T* target, Color endValue, float duration) {
    if (!target) return Tween();
    Ptr<Object> watch = WatchOf(target);
    const float end[4] = {endValue.r, endValue.g, endValue.b, endValue.a};
    return MakeValue(
        4,
        [target](float* out) {
            Color c = target->color();
            out[0] = c.r;
            out[1] = c.g;
            out[2] = c.b;
            out[3] = c.a;
        },
        [target](const float* in) { target->color(Color(in[0], in[1], in[2], in[3])); }, end, duration, target,
        watch);
}

template <class T>
Tween Tweens::Fade(T* target, float endAlpha, float duration) {
    if (!target) return Tween();
    Ptr<Object> watch = WatchOf(target);
    if constexpr (requires(T& t) {
                      { t.alpha() } -> std::convertible_to<float>;
                      t.alpha(1.0f);
                  }) {
        return MakeValue(
            1, [target](float* out) { out[0] = target->alpha(); }, [target](const float* in) { target->alpha(in[0]); },
            &endAlpha, duration, target, watch);
    } else {
        return MakeValue(
            1, [target](float* out) { out[0] = target->color().a; },
            [target](const float* in) {
                Color c = target->color();
                c.a = in[0];
                target->color(c);
            },
            &endAlpha, duration, target, watch);
    }
}

}  // namespace engine
