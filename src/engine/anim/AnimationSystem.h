#pragma once
// The animation phase of the frame (after the Update-segment routines, before LateUpdate): every enabled
// animator on an active object advances by the frame time of its update mode, then every playing legacy
// clip player, then every playing timeline director. Each list runs in the order its members were
// enabled; one enabled during the phase first runs in the next frame.
#include <cstdint>
#include <functional>

namespace engine {

class Animator;
class Animation;
class PlayableDirector;

class AnimationSystem {
public:
    // Decides whether an animator counts as seen, for its culling mode. Without a query (the default, and
    // headless) every animator is seen.
    static void SetVisibilityQuery(std::function<bool(const Animator&)> query);
    static bool IsVisible(const Animator& animator);

    // One animation phase (the frame loop calls it; tests may too).
    static void Step();

    static int32_t animatorCount();
    static int32_t animationCount();
    static int32_t directorCount();

    // Engine use: the components enter the phase when enabled and leave it when disabled.
    static void Add(Animator* animator);
    static void Remove(Animator* animator);
    static void Add(Animation* animation);
    static void Remove(Animation* animation);
    static void Add(PlayableDirector* director);
    static void Remove(PlayableDirector* director);
};

}  // namespace engine
