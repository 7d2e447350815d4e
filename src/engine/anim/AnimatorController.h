#pragma once
// Animator controllers: the state machines that animators run.
//
// An AnimatorController has parameters (float, int, bool, trigger), layers (the first always at full
// weight, the others blended over it by their weight), and per layer states (a clip, a speed, optionally a
// speed parameter and a tag, state behaviours by name) with transitions: on conditions over parameters, at
// an exit time, or both; with a duration (seconds, or a fraction of the source state's length) and an
// offset into the destination. Transitions out of "any state" are tried before the current state's own.
// There are no sub-state machines. Clips are carried by the controller and named by states; a clip may be
// a copy of a clip asset ({"asset": "Models/Pib.glb/Super_Pib_Run.asset", "loop": true}, AnimationClip.h).
//
// As an asset (".asset"):
//   {"$type": "AnimatorController", "name": "Runner",
//    "parameters": [{"name": "Jump", "type": "Trigger"}, {"name": "OnGround", "type": "Bool", "defaultBool": true}],
//    "clips": [{"name": "Run", "length": 0.8, "loop": true}, {"name": "Jump", "length": 0.5}],
//    "layers": [{"name": "Base Layer", "defaultState": "Run",
//      "states": [{"name": "Run", "clip": "Run"},
//                 {"name": "Jump", "clip": "Jump", "transitions": [{"destinationState": "Run",
//                    "hasExitTime": true, "exitTime": 1, "duration": 0.1}]}],
//      "anyStateTransitions": [{"destinationState": "Jump", "conditions": [{"mode": "If", "parameter": "Jump"}]}]}]}
//
// An AnimatorOverrideController runs another controller's state machine with some clips replaced.
// After changing a controller built in code, call MarkChanged() so that animators bind it again.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/object/Ptr.h"
#include "engine/serialize/EnumNames.h"
#include "engine/serialize/Fields.h"
#include "engine/serialize/ObjectRefs.h"

namespace engine {

enum class AnimatorControllerParameterType : int32_t { Float = 1, Int = 3, Bool = 4, Trigger = 9 };
EnumTable<AnimatorControllerParameterType> EnumNames(AnimatorControllerParameterType);

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0.0f;
    int32_t defaultInt = 0;
    bool defaultBool = false;

    int32_t nameHash() const;

    template <class F>
    static void Fields(F& f) {
        f("name", &AnimatorControllerParameter::name)("type", &AnimatorControllerParameter::type)(
            "defaultFloat", &AnimatorControllerParameter::defaultFloat)("defaultInt", &AnimatorControllerParameter::defaultInt)(
            "defaultBool", &AnimatorControllerParameter::defaultBool);
    }
};

// If / IfNot test a bool (or trigger); Greater / Less a float or int against the threshold; Equals /
// NotEqual an int.
enum class AnimatorConditionMode : int32_t { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };
EnumTable<AnimatorConditionMode> EnumNames(AnimatorConditionMode);

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.0f;

    template <class F>
    static void Fields(F& f) {
        f("mode", &AnimatorCondition::mode)("parameter", &AnimatorCondition::parameter)(
            "threshold", &AnimatorCondition::threshold);
    }
};

struct AnimatorStateTransition {
    std::string destinationState;
    bool isExit = false;  // to the layer's default state
    std::vector<AnimatorCondition> conditions;
    // With an exit time the transition can only start when the source state's normalized time passes
    // exitTime (below 1: in every run, at that fraction; from 1 on: once, at that time).
    bool hasExitTime = false;
    float exitTime = 1.0f;
    // Duration in seconds, or (hasFixedDuration false) as a fraction of the source state's length.
    bool hasFixedDuration = true;
    float duration = 0.0f;
    float offset = 0.0f;  // normalized start time in the destination
    bool canTransitionToSelf = true;  // any-state transitions: may restart the current state
    bool mute = false;

    template <class F>
    static void Fields(F& f) {
        f("destinationState", &AnimatorStateTransition::destinationState)("isExit", &AnimatorStateTransition::isExit)(
            "conditions", &AnimatorStateTransition::conditions)("hasExitTime", &AnimatorStateTransition::hasExitTime)(
            "exitTime", &AnimatorStateTransition::exitTime)("hasFixedDuration", &AnimatorStateTransition::hasFixedDuration)(
            "duration", &AnimatorStateTransition::duration)("offset", &AnimatorStateTransition::offset)(
            "canTransitionToSelf", &AnimatorStateTransition::canTransitionToSelf)("mute", &AnimatorStateTransition::mute);
    }
};

struct AnimatorState {
    std::string name;
    std::string tag;
    std::string clip;  // name of one of the controller's clips; empty: a state without motion (1 s long)
    float speed = 1.0f;
    std::string speedParameter;  // a float parameter multiplying the speed (none when empty)
    float cycleOffset = 0.0f;    // normalized time the state starts at when entered without an offset
    std::vector<AnimatorStateTransition> transitions;
    std::vector<std::string> behaviours;  // registered StateMachineBehaviour names

    template <class T>
    void AddStateMachineBehaviour(std::string_view registeredName) {
        StateMachineBehaviour::Register<T>(registeredName);
        behaviours.emplace_back(registeredName);
    }

    template <class F>
    static void Fields(F& f) {
        f("name", &AnimatorState::name)("tag", &AnimatorState::tag)("clip", &AnimatorState::clip)(
            "speed", &AnimatorState::speed)("speedParameter", &AnimatorState::speedParameter)(
            "cycleOffset", &AnimatorState::cycleOffset)("transitions", &AnimatorState::transitions)(
            "behaviours", &AnimatorState::behaviours);
    }
};

struct AnimatorControllerLayer {
    std::string name;
    float defaultWeight = 1.0f;
    std::string defaultState;  // empty: the first state
    std::vector<AnimatorState> states;
    std::vector<AnimatorStateTransition> anyStateTransitions;

    AnimatorState& AddState(std::string_view stateName, std::string_view clipName = {});
    AnimatorState* FindState(std::string_view stateName);

    template <class F>
    static void Fields(F& f) {
        f("name", &AnimatorControllerLayer::name)("defaultWeight", &AnimatorControllerLayer::defaultWeight)(
            "defaultState", &AnimatorControllerLayer::defaultState)("states", &AnimatorControllerLayer::states)(
            "anyStateTransitions", &AnimatorControllerLayer::anyStateTransitions);
    }
};

class AnimatorController;
namespace detail {
struct AnimatorBindRecord;  // Animator.cpp
}  // namespace detail

// Controllers as animators see them.
class RuntimeAnimatorController : public ScriptableObject {
public:
    // The controller whose parameters, layers and states run (for an override controller, its base's);
    // nullptr when there is none.
    virtual const AnimatorController* sourceController() const = 0;
    // The clip played where the source controller's states name `clip`.
    virtual const AnimationClip* ResolveClip(const AnimationClip* clip) const = 0;
    // Grows whenever something an animator binds changes (states, clips, overrides).
    virtual uint32_t version() const = 0;

    // Every clip the controller plays (overrides applied), each once, in the source controller's order.
    std::vector<AnimationClip*> animationClips() const;

protected:
    RuntimeAnimatorController() = default;

private:
    friend class Animator;
    // What the last animator to bind this controller bound, so that the next one on an object of the
    // same shape copies it rather than binding every clip again (main thread).
    mutable std::shared_ptr<const detail::AnimatorBindRecord> bindRecord_;
};

namespace detail {

// A controller prepared for running: names hashed, states and parameters found by index.
struct CompiledCondition {
    int32_t parameter = -1;  // -1: an unknown parameter (the condition never holds)
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
};

struct CompiledTransition {
    int32_t destination = -1;  // state index in the layer; -1 never fires
    std::vector<CompiledCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    bool hasFixedDuration = true;
    float duration = 0.0f;
    float offset = 0.0f;
    bool canTransitionToSelf = true;
};

struct CompiledState {
    std::string name;
    int32_t shortNameHash = 0;
    int32_t fullPathHash = 0;
    int32_t tagHash = 0;
    const AnimationClip* clip = nullptr;  // the source controller's clip
    float speed = 1.0f;
    int32_t speedParameter = -1;
    float cycleOffset = 0.0f;
    std::vector<CompiledTransition> transitions;
    std::vector<StateMachineBehaviour::Factory> behaviours;
};

struct CompiledLayer {
    std::string name;
    int32_t nameHash = 0;
    float defaultWeight = 1.0f;
    int32_t defaultState = 0;
    std::vector<CompiledState> states;
    std::vector<CompiledTransition> anyStateTransitions;
};

struct CompiledController {
    std::vector<AnimatorControllerParameter> parameters;
    std::vector<std::pair<int32_t, int32_t>> parameterByHash;  // (name hash, index), sorted by hash
    std::vector<CompiledLayer> layers;

    int32_t FindParameter(int32_t nameHash) const;
};

}  // namespace detail

class AnimatorController : public RuntimeAnimatorController {
public:
    AnimatorController() = default;
    explicit AnimatorController(std::string_view name) { this->name(name); }

    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorControllerLayer> layers;
    std::vector<std::shared_ptr<AnimationClip>> clips;

    // Building in code.
    AnimatorControllerParameter& AddParameter(std::string_view name, AnimatorControllerParameterType type);
    AnimatorControllerLayer& AddLayer(std::string_view name, float defaultWeight = 1.0f);
    // A new clip (length in seconds) held by the controller.
    AnimationClip& AddClip(std::string_view name, float length, bool loop = false);
    AnimationClip* FindClip(std::string_view name) const;
    // After changing parameters, layers, states or clips.
    void MarkChanged();

    const AnimatorController* sourceController() const override { return this; }
    const AnimationClip* ResolveClip(const AnimationClip* clip) const override { return clip; }
    uint32_t version() const override { return version_; }

    // The prepared form (made on first use after a change; warnings name what does not fit together).
    const detail::CompiledController& compiled() const;

    template <class F>
    static void Fields(F& f) {
        f.template property<std::string>(
            "name", [](const AnimatorController& c) { return c.name(); },
            [](AnimatorController& c, const std::string& n) { c.name(n); });
        f("parameters", &AnimatorController::parameters)("layers", &AnimatorController::layers)(
            "clips", &AnimatorController::clips);
    }

private:
    uint32_t version_ = 1;
    mutable uint32_t compiledVersion_ = 0;
    mutable std::unique_ptr<detail::CompiledController> compiled_;
};

// Runs another controller's state machine with clips replaced. The pairs name the base controller's
// clips (by clip object); a pair without an override plays the original.
class AnimatorOverrideController : public RuntimeAnimatorController {
public:
    using ClipPair = std::pair<AnimationClip*, AnimationClip*>;  // (original, override or nullptr)

    AnimatorOverrideController() = default;
    explicit AnimatorOverrideController(RuntimeAnimatorController* controller) { runtimeAnimatorController(controller); }

    RuntimeAnimatorController* runtimeAnimatorController() const { return controller_.get(); }
    void runtimeAnimatorController(RuntimeAnimatorController* controller);

    // The number of clips of the base controller (each can be overridden).
    int32_t overridesCount() const;
    // One pair per clip of the base controller, in its order; out is cleared first.
    void GetOverrides(std::vector<ClipPair>& out) const;
    // Sets the override of every original clip named in the list (nullptr removes it).
    void ApplyOverrides(const std::vector<ClipPair>& overrides);
    // By the original clip's name: the override (nullptr when none, or no such clip).
    AnimationClip* GetOverride(std::string_view originalName) const;
    // Returns false when the base controller has no clip of that name.
    bool SetOverride(std::string_view originalName, AnimationClip* clip);

    const AnimatorController* sourceController() const override;
    const AnimationClip* ResolveClip(const AnimationClip* clip) const override;
    uint32_t version() const override;

    // {"$type": "AnimatorOverrideController", "controller": "<asset path>",
    //  "overrides": [{"original": "Hit", "override": "<clip asset path>"}]}
    struct NamedOverride {
        std::string original;
        Ptr<AnimationClip> clip;
        template <class F>
        static void Fields(F& f) {
            f("original", &NamedOverride::original)("override", &NamedOverride::clip);
        }
    };
    template <class F>
    static void Fields(F& f) {
        f.template property<std::string>(
            "name", [](const AnimatorOverrideController& c) { return c.name(); },
            [](AnimatorOverrideController& c, const std::string& n) { c.name(n); });
        f.template property<Ptr<RuntimeAnimatorController>>(
            "controller", [](const AnimatorOverrideController& c) { return c.controller_; },
            [](AnimatorOverrideController& c, Ptr<RuntimeAnimatorController> p) { c.runtimeAnimatorController(p.get()); });
        f.template property<std::vector<NamedOverride>>(
            "overrides", [](const AnimatorOverrideController& c) { return c.NamedOverrides(); },
            [](AnimatorOverrideController& c, const std::vector<NamedOverride>& list) { c.SetNamedOverrides(list); });
    }

private:
    std::vector<NamedOverride> NamedOverrides() const;
    // Overrides by name wait until there is a base controller to find the names in.
    void SetNamedOverrides(const std::vector<NamedOverride>& list);
    void ApplyPending();
    std::vector<NamedOverride> pending_;

    Ptr<RuntimeAnimatorController> controller_;
    std::vector<std::pair<Ptr<AnimationClip>, Ptr<AnimationClip>>> overrides_;
    uint32_t ownVersion_ = 1;
};

}  // namespace engine
