#pragma once
// Helpers over animators and their parameter cache. The cache keeps one parameter table per animator
// controller (keyed by the controller's instance id; 0 for an animator without one), so that resetting
// triggers and parameters does not walk the animator's parameter list each time. It is process-wide and
// holds at most 41 tables: the 42nd controller seen empties it first. Tables are shared: a caller that
// keeps one keeps it valid after the cache lets it go (ClearLists, an overflow). Main thread only.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"

class AnimatorExtensions {
public:
    AnimatorExtensions() = delete;

    // A parameter: its name hash and its default.
    template <class T>
    struct ParamInfo {
        int32_t id = 0;
        T defaultValue{};
    };

    // The parameters of one controller by kind, in the animator's parameter order.
    class AnimatorData {
    public:
        std::vector<ParamInfo<int32_t>> intParams;
        std::vector<ParamInfo<float>> floatParams;
        std::vector<ParamInfo<bool>> boolParams;
        std::vector<int32_t> triggers;  // name hashes
        int32_t TotalParams() const {
            return static_cast<int32_t>(intParams.size() + floatParams.size() + boolParams.size() + triggers.size());
        }
    };

    // The most tables the cache holds before it empties itself.
    static constexpr size_t kMaxCachedTables = 41;

    // The cached table of the animator's controller (built on the first request). An animator without a
    // controller logs "No RuntimeAnimatorController " + its object's path and uses key 0.
    static std::shared_ptr<const AnimatorData> GetAnimatorData(engine::Animator* animator);
    // Empties the cache (after a controller swap and when the level starts).
    static void ClearLists();
    // The cache's size (tests).
    static size_t CachedTableCount() { return ListAnimatorKeys.size(); }

    // Resets every trigger of the animator (nothing for none).
    static void ResetAllTriggers(engine::Animator* animator);
    // Sets every int, float and bool parameter to its default, then resets every trigger.
    static void ResetAllParameters(engine::Animator* animator);
    static bool ContainsParameter(engine::Animator* animator, std::string_view parameterName);
    static bool ContainsParameter(engine::Animator* animator, int32_t key);
    static bool ContainsTrigger(engine::Animator* animator, std::string_view triggerName);
    // Seconds of the current state on the layer (0 without an animator).
    static float GetCurrentAnimatorStateLength(engine::Animator* animator, int32_t layer);
    // Seconds of the first clip the animator's controller plays (overrides applied) named clipName; 0 when
    // it has none of that name.
    static float GetAnimationClipLength(engine::Animator* animator, std::string_view clipName);
    static void DebugAnimatorData(engine::Animator*) {}

private:
    static inline std::vector<int32_t> ListAnimatorKeys = [] {
        std::vector<int32_t> v;
        v.reserve(20);
        return v;
    }();
    static inline std::vector<std::shared_ptr<const AnimatorData>> ListAnimatorDatas = [] {
        std::vector<std::shared_ptr<const AnimatorData>> v;
        v.reserve(20);
        return v;
    }();
};
