#pragma once
// The clip pairs (source clip, override clip) of an animation override controller, read out, changed by
// the source clip's name and applied back (AnimatorOverrideController::GetOverrides / ApplyOverrides).
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"

class AnimationClipOverrides {
public:
    using ClipPair = engine::AnimatorOverrideController::ClipPair;

    // An empty list of that capacity.
    explicit AnimationClipOverrides(int32_t capacity) { pairs.reserve(capacity > 0 ? static_cast<size_t>(capacity) : 0); }

    // The override clip of the first pair whose source clip has that name (nullptr when none has it).
    engine::AnimationClip* Get(std::string_view name) const {
        for (const ClipPair& pair : pairs)
            if (pair.first != nullptr && pair.first->name() == name) return pair.second;
        return nullptr;
    }
    // Replaces the override clip of the first pair whose source clip has that name, keeping the source;
    // nothing when no pair has it. Answers whether a pair had it.
    bool Set(std::string_view name, engine::AnimationClip* clip) {
        for (ClipPair& pair : pairs) {
            if (pair.first != nullptr && pair.first->name() == name) {
                pair.second = clip;
                return true;
            }
        }
        return false;
    }

    std::vector<ClipPair> pairs;
};
