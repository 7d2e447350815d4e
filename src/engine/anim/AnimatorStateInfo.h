#pragma once
// What an animator reports about a layer's current or next state and its transition.
#include <cstdint>
#include <string_view>

#include "engine/anim/NameHash.h"

namespace engine {

struct AnimatorStateInfo {
    int32_t fullPathHash = 0;   // hash of "<layer name>.<state name>"
    int32_t shortNameHash = 0;  // hash of the state name
    int32_t tagHash = 0;
    // Runs of the state so far: the integer part counts completed runs, the fraction is the position in
    // the current one. It keeps growing past 1 for a state whose clip does not loop.
    float normalizedTime = 0.0f;
    // Seconds one run of the state takes: the clip's length over the state's speed (the animator's own
    // speed is not included).
    float length = 0.0f;
    float speed = 1.0f;            // the state's speed
    float speedMultiplier = 1.0f;  // the value of its speed parameter (1 without one)
    bool loop = false;

    int32_t nameHash() const { return fullPathHash; }
    // True for the state's name or its "<layer>.<state>" path.
    bool IsName(std::string_view name) const {
        int32_t h = NameHash(name);
        return h == fullPathHash || h == shortNameHash;
    }
    bool IsTag(std::string_view tag) const { return NameHash(tag) == tagHash; }
};

struct AnimatorTransitionInfo {
    float normalizedTime = 0.0f;  // progress of the blend, 0..1
    float duration = 0.0f;        // seconds
    bool anyState = false;        // started by an any-state transition
};

}  // namespace engine
