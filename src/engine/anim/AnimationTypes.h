#pragma once
// Registers the animation module's component types (Animator, Animation, PlayableDirector,
// SignalReceiver), its asset classes (AnimationClip, AnimatorController, AnimatorOverrideController,
// TimelineAsset, SignalAsset) and the members that authored reactions may call on them (Animator:
// SetTrigger, ResetTrigger, Play with a state name; GameObject: SetActive). Call once at start-up, before
// the first scene or asset that uses them is loaded; calling again does nothing.
namespace engine {

void RegisterAnimationTypes();

}  // namespace engine
