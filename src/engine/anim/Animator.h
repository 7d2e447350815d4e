#pragma once
// Animator: runs an animator controller on its object. Each frame, in the animation phase (after the
// Update-segment routines, before LateUpdate), every enabled animator on an active object advances by
// the frame time of its update mode times its speed: the layers' states move on, transitions start and
// end, state behaviours and animation events call game code, and the clips' curves pose the object and
// the objects below it. Update(dt) does one such step by hand, also on a disabled animator.
//
// Parameters are set by name or by name hash (StringToHash). A trigger stays set until a transition uses
// it up or ResetTrigger clears it. Play and CrossFade take effect at the animator's next step (an
// Update(0) applies them at once); until then the state queries report the old state. Play without a
// normalized time leaves a state that is already playing alone and starts any other one from its start.
//
// Update modes: Normal follows the scaled frame time; AnimatePhysics advances in whole fixed steps
// (Time::fixedDeltaTime) of the scaled time, as a physics step would; UnscaledTime follows real time, so
// it goes on while the time scale is 0.
// Culling modes decide what an animator does while the visibility query (AnimationSystem.h) says it is
// not seen: AlwaysAnimate does everything, CullUpdateTransforms runs the state machine and its events but
// poses nothing, CullCompletely does not advance at all. Headless, everything counts as seen.
//
// Disabling the animator (or deactivating its object) returns it to its controller's defaults unless
// keepAnimatorControllerStateOnDisable is set. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/anim/ClipBinding.h"
#include "engine/math/Mathf.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"
#include "engine/serialize/EnumNames.h"

namespace engine {

enum class AnimatorUpdateMode : int32_t { Normal = 0, AnimatePhysics = 1, UnscaledTime = 2 };
EnumTable<AnimatorUpdateMode> EnumNames(AnimatorUpdateMode);

enum class AnimatorCullingMode : int32_t { AlwaysAnimate = 0, CullUpdateTransforms = 1, CullCompletely = 2 };
EnumTable<AnimatorCullingMode> EnumNames(AnimatorCullingMode);

class Animator : public Behaviour {
public:
    Animator();
    ~Animator() override;

    static int32_t StringToHash(std::string_view name) { return NameHash(name); }

    // The controller it runs (an asset, or an object the caller keeps alive). Setting one starts it from
    // its defaults.
    RuntimeAnimatorController* runtimeAnimatorController() const { return controller_.get(); }
    void runtimeAnimatorController(RuntimeAnimatorController* controller);
    // Carried for the model set-up; the engine does not read it.
    Object* avatar() const { return avatar_.get(); }
    void avatar(Object* avatar) { avatar_ = Ptr<Object>(avatar); }

    float speed() const { return speed_; }
    void speed(float speed) { speed_ = speed; }
    AnimatorUpdateMode updateMode() const { return updateMode_; }
    void updateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }
    AnimatorCullingMode cullingMode() const { return cullingMode_; }
    void cullingMode(AnimatorCullingMode mode) { cullingMode_ = mode; }
    bool keepAnimatorControllerStateOnDisable() const { return keepStateOnDisable_; }
    void keepAnimatorControllerStateOnDisable(bool keep) { keepStateOnDisable_ = keep; }
    // A controller is bound.
    bool isInitialized() const;

    // Parameters (unknown names and wrong kinds log a warning and change nothing; getters then give 0).
    const std::vector<AnimatorControllerParameter>& parameters() const;
    int32_t parameterCount() const { return static_cast<int32_t>(parameters().size()); }
    const AnimatorControllerParameter* GetParameter(int32_t index) const;
    void SetFloat(std::string_view name, float value) { SetFloat(NameHash(name), value, name); }
    void SetFloat(int32_t id, float value) { SetFloat(id, value, {}); }
    float GetFloat(std::string_view name) const { return GetFloat(NameHash(name), name); }
    float GetFloat(int32_t id) const { return GetFloat(id, {}); }
    void SetInteger(std::string_view name, int32_t value) { SetInteger(NameHash(name), value, name); }
    void SetInteger(int32_t id, int32_t value) { SetInteger(id, value, {}); }
    int32_t GetInteger(std::string_view name) const { return GetInteger(NameHash(name), name); }
    int32_t GetInteger(int32_t id) const { return GetInteger(id, {}); }
    void SetBool(std::string_view name, bool value) { SetBool(NameHash(name), value, name); }
    void SetBool(int32_t id, bool value) { SetBool(id, value, {}); }
    bool GetBool(std::string_view name) const { return GetBool(NameHash(name), name); }
    bool GetBool(int32_t id) const { return GetBool(id, {}); }
    void SetTrigger(std::string_view name) { SetTriggerValue(NameHash(name), true, name); }
    void SetTrigger(int32_t id) { SetTriggerValue(id, true, {}); }
    void ResetTrigger(std::string_view name) { SetTriggerValue(NameHash(name), false, name); }
    void ResetTrigger(int32_t id) { SetTriggerValue(id, false, {}); }
    bool HasParameter(int32_t id) const;

    // Layers.
    int32_t layerCount() const;
    std::string GetLayerName(int32_t layerIndex) const;
    int32_t GetLayerIndex(std::string_view layerName) const;
    float GetLayerWeight(int32_t layerIndex) const;
    void SetLayerWeight(int32_t layerIndex, float weight);

    // States. layer -1: the first layer that has the state. normalizedTime -infinity: see above.
    static constexpr float kKeepTime = Mathf::NegativeInfinity;
    void Play(std::string_view stateName, int32_t layer = -1, float normalizedTime = kKeepTime) {
        Play(NameHash(stateName), layer, normalizedTime);
    }
    void Play(int32_t stateNameHash, int32_t layer = -1, float normalizedTime = kKeepTime);
    void PlayInFixedTime(std::string_view stateName, int32_t layer = -1, float fixedTime = kKeepTime) {
        PlayInFixedTime(NameHash(stateName), layer, fixedTime);
    }
    void PlayInFixedTime(int32_t stateNameHash, int32_t layer = -1, float fixedTime = kKeepTime);
    // Blends into the state over a duration given as a fraction of the current state's length.
    void CrossFade(std::string_view stateName, float normalizedTransitionDuration, int32_t layer = -1,
                   float normalizedTimeOffset = kKeepTime) {
        CrossFade(NameHash(stateName), normalizedTransitionDuration, layer, normalizedTimeOffset);
    }
    void CrossFade(int32_t stateNameHash, float normalizedTransitionDuration, int32_t layer = -1,
                   float normalizedTimeOffset = kKeepTime);
    // The same with the duration in seconds and the offset in the destination's seconds.
    void CrossFadeInFixedTime(std::string_view stateName, float fixedTransitionDuration, int32_t layer = -1,
                              float fixedTimeOffset = 0.0f) {
        CrossFadeInFixedTime(NameHash(stateName), fixedTransitionDuration, layer, fixedTimeOffset);
    }
    void CrossFadeInFixedTime(int32_t stateNameHash, float fixedTransitionDuration, int32_t layer = -1,
                              float fixedTimeOffset = 0.0f);
    bool HasState(int32_t layerIndex, int32_t stateHash) const;

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int32_t layerIndex) const;
    // The state being blended in (a default info when there is no transition).
    AnimatorStateInfo GetNextAnimatorStateInfo(int32_t layerIndex) const;
    bool IsInTransition(int32_t layerIndex) const;
    AnimatorTransitionInfo GetAnimatorTransitionInfo(int32_t layerIndex) const;

    // Advances by deltaTime seconds (times the animator's speed), whether enabled or not. The frame's
    // own Update stays the component's.
    using Behaviour::Update;
    void Update(float deltaTime);
    // Binds the clips to the objects again and returns the state machine to its defaults.
    void Rebind();

    // The behaviour instances of this animator's states.
    template <class T>
    T* GetBehaviour() const {
        for (const auto& b : behaviours_)
            if (T* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }
    template <class T>
    void GetBehaviours(std::vector<T*>& out) const {
        out.clear();
        for (const auto& b : behaviours_)
            if (T* t = dynamic_cast<T*>(b.get())) out.push_back(t);
    }

    // Engine: one frame's step (the animation phase calls it with the frame time for its update mode).
    void FrameStep(float deltaTime, bool visible);

    void OnEnable() override;
    void OnDisable() override;

    template <class F>
    static void Fields(F& f) {
        f.template property<Ptr<RuntimeAnimatorController>>(
            "controller", [](const Animator& a) { return a.controller_; },
            [](Animator& a, Ptr<RuntimeAnimatorController> c) { a.runtimeAnimatorController(c.get()); });
        f.template property<Ptr<Object>>(
            "avatar", [](const Animator& a) { return a.avatar_; }, [](Animator& a, Ptr<Object> o) { a.avatar_ = o; });
        f("speed", &Animator::speed_)("updateMode", &Animator::updateMode_)("cullingMode", &Animator::cullingMode_)(
            "keepAnimatorControllerStateOnDisable", &Animator::keepStateOnDisable_);
    }

    float physicsTimeCarry = 0.0f;  // AnimatePhysics: scaled time not yet spent in a whole fixed step

private:
    struct Param {
        float f = 0.0f;
        int32_t i = 0;
        bool b = false;
    };
    // One state's place in the flat per-animator tables.
    struct StateSlot {
        const AnimationClip* clip = nullptr;  // after overrides
        std::vector<int32_t> channels;        // per curve of clip
        uint32_t clipCurvesVersion = 0;
        int32_t firstBehaviour = 0;
        int32_t behaviourCount = 0;
    };
    struct LayerRun {
        float weight = 1.0f;
        int32_t current = -1;
        double currentTime = 0.0;  // normalized
        bool currentFresh = true;  // the current state's first step is still to come (events at its start)
        bool entered = false;      // OnStateEnter of the current state was called
        int32_t next = -1;
        double nextTime = 0.0;
        bool nextFresh = true;
        bool anyState = false;
        float transitionElapsed = 0.0f;
        float transitionDuration = 0.0f;
        // A Play/CrossFade waiting for the next step.
        bool pending = false;
        int32_t pendingState = -1;
        float pendingTime = 0.0f;    // normalized; -infinity keeps a playing state
        float pendingFade = 0.0f;    // seconds; 0 cuts
        bool pendingFadeNormalized = false;
    };

    void SetFloat(int32_t id, float value, std::string_view name);
    float GetFloat(int32_t id, std::string_view name) const;
    void SetInteger(int32_t id, int32_t value, std::string_view name);
    int32_t GetInteger(int32_t id, std::string_view name) const;
    void SetBool(int32_t id, bool value, std::string_view name);
    bool GetBool(int32_t id, std::string_view name) const;
    void SetTriggerValue(int32_t id, bool value, std::string_view name);
    // The parameter of that hash and kind, or -1 (after a warning).
    int32_t ParamIndex(int32_t id, AnimatorControllerParameterType type, std::string_view name) const;

    const detail::CompiledController* Compiled() const;
    bool EnsureBound();
    // The parameters alone, at their defaults, for a controller not yet bound: a parameter write does not
    // bind the clips (the first step, or a read of the state, does, keeping what was written).
    bool EnsureParameters();
    // keepParameters: values written since the controller was set stay (the lazy bind); a rebind resets them.
    void Bind(bool keepParameters = false);
    void ResetToDefaults();
    void ResetParameters();
    void ResetLayers();
    void RequestState(int32_t stateHash, int32_t layer, float time, bool timeIsFixed, float fade, bool fadeNormalized,
                      const char* what);
    int32_t FindStateInLayer(int32_t layer, int32_t stateHash) const;

    void Step(float deltaTime, bool writePose);
    bool StepLayer(int32_t layerIndex, float deltaTime);  // false: stop (the animator was rebound or destroyed)
    void ApplyPending(int32_t layerIndex);
    void StartTransition(int32_t layerIndex, const detail::CompiledTransition& t, bool anyState);
    bool ConditionsHold(const detail::CompiledTransition& t) const;
    void ConsumeTriggers(const detail::CompiledTransition& t);
    bool ExitTimeReached(const detail::CompiledTransition& t, double from, double to, bool fresh) const;
    const detail::CompiledTransition* FindTransition(int32_t layerIndex, double from, double to, bool fresh,
                                                     bool& anyState) const;
    void WritePose();
    void SampleState(int32_t layerIndex, int32_t state, double normalizedTime, std::vector<float>& out) const;

    float StateLength(int32_t layerIndex, int32_t state) const;  // seconds of one run at speed 1
    float StateSpeed(int32_t layerIndex, int32_t state) const;
    AnimatorStateInfo Info(int32_t layerIndex, int32_t state, double time) const;
    StateSlot& Slot(int32_t layerIndex, int32_t state) { return slots_[static_cast<size_t>(slotStart_[static_cast<size_t>(layerIndex)] + state)]; }
    const StateSlot& Slot(int32_t layerIndex, int32_t state) const {
        return slots_[static_cast<size_t>(slotStart_[static_cast<size_t>(layerIndex)] + state)];
    }
    bool Valid(int32_t layerIndex) const { return layerIndex >= 0 && layerIndex < static_cast<int32_t>(layers_.size()); }
    // The behaviours of a state; enter 0, update 1, exit 2. false when the animator was rebound or gone.
    bool Notify(int32_t layerIndex, int32_t state, double time, int which);
    bool FireEvents(int32_t layerIndex, int32_t state, double fromNorm, double toNorm, bool fresh);
    bool Aborted(uint32_t generation) const { return !isAlive() || generation != bindGeneration_; }

    Ptr<RuntimeAnimatorController> controller_;
    Ptr<Object> avatar_;
    float speed_ = 1.0f;
    AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
    AnimatorCullingMode cullingMode_ = AnimatorCullingMode::AlwaysAnimate;
    bool keepStateOnDisable_ = false;

    // Bound state (rebuilt when the controller or its version changes).
    const RuntimeAnimatorController* boundController_ = nullptr;
    uint32_t boundVersion_ = 0;
    uint32_t bindGeneration_ = 0;  // grows with every bind: callbacks check it to stop a stale walk
    std::vector<Param> params_;
    // The controller (and its version) params_ holds the parameters of; set before a bind by a write.
    const RuntimeAnimatorController* paramsController_ = nullptr;
    uint32_t paramsVersion_ = 0;
    std::vector<LayerRun> layers_;
    std::vector<int32_t> slotStart_;  // per layer: index of its first state in slots_
    std::vector<StateSlot> slots_;
    std::vector<std::unique_ptr<StateMachineBehaviour>> behaviours_;
    PoseTargets pose_;
    std::vector<std::vector<int32_t>> layerChannels_;  // per layer: every channel its states animate
    std::vector<float> sampleA_, sampleB_;             // per channel, scratch of WritePose
    bool hasCurves_ = false;
};

}  // namespace engine
