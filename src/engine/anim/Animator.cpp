/*
 * Runs a layered state machine over animation clips and writes the blended result to the object's
 * hierarchy. Binding is lazy: EnsureBound compares the controller and its version with those of
 * the last bind, and Bind rebuilds slots, channels and layers when they differ. FrameStep and
 * Update lead to Step, which moves the layers through StepLayer in order and then poses them in
 * WritePose. Play and CrossFade only leave a request in the layer for its next step. Behaviours
 * and clip events run in the middle of a step and may cause a rebind, so bindGeneration_ rises
 * with each one and the stepping code checks it before going on.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/AnimationSystem.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"

namespace engine {

// Chosen by the type of the argument, whose value is not used. The array is static, so a table
// that refers to it stays valid after the return.
EnumTable<AnimatorUpdateMode> EnumNames(AnimatorUpdateMode) {
    static constexpr EnumEntry<AnimatorUpdateMode> kNames[] = {
        {"Normal", AnimatorUpdateMode::Normal},
        {"AnimatePhysics", AnimatorUpdateMode::AnimatePhysics},
        {"UnscaledTime", AnimatorUpdateMode::UnscaledTime},
    };
    return kNames;
}

EnumTable<AnimatorCullingMode> EnumNames(AnimatorCullingMode) {
    static constexpr EnumEntry<AnimatorCullingMode> kNames[] = {
        {"AlwaysAnimate", AnimatorCullingMode::AlwaysAnimate},
        {"CullUpdateTransforms", AnimatorCullingMode::CullUpdateTransforms},
        {"CullCompletely", AnimatorCullingMode::CullCompletely},
    };
    return kNames;
}

namespace {

// One shared empty list, so that parameters() can return a reference even without a controller.
const std::vector<AnimatorControllerParameter>& NoParameters() {
    static const std::vector<AnimatorControllerParameter> none;
    return none;
}

const char* TypeName(AnimatorControllerParameterType t) {
    switch (t) {
        case AnimatorControllerParameterType::Float: return "float";
        case AnimatorControllerParameterType::Int: return "int";
        case AnimatorControllerParameterType::Bool: return "bool";
        case AnimatorControllerParameterType::Trigger: return "trigger";
    }
    return "?";
}

// Values for the last argument of Notify, which treats anything other than the first two as an
// exit.
constexpr int kEnter = 0;
constexpr int kUpdate = 1;
constexpr int kExit = 2;

}  // namespace

Animator::Animator() = default;

// The system was given a raw pointer in OnEnable, so it has to be taken back before the object
// goes.
Animator::~Animator() { AnimationSystem::Remove(this); }

void Animator::OnEnable() { AnimationSystem::Add(this); }

// The reset puts parameters and layers back to their defaults but keeps the binding, and it sends
// no exit calls to behaviours.
void Animator::OnDisable() {
    AnimationSystem::Remove(this);
    if (!keepStateOnDisable_ && (boundController_ != nullptr || paramsController_ != nullptr)) ResetToDefaults();
}

// Only marks the binding as stale; slots and layers of the old controller stay in place until the
// next EnsureBound. Assigning the same controller again also forces a full bind and returns its
// parameters to their defaults.
void Animator::runtimeAnimatorController(RuntimeAnimatorController* controller) {
    controller_ = Ptr<RuntimeAnimatorController>(controller);
    boundController_ = nullptr;  // bound on next use
    // With this cleared, Bind and EnsureParameters do not take the present values for values of
    // the new controller.
    paramsController_ = nullptr;
    ++bindGeneration_;           // a walk of the old controller's states stops
}

// Does not bind. It is true as soon as the controller leads to a source, even before the first
// step.
bool Animator::isInitialized() const { return controller_ && Compiled() != nullptr; }

// Follows the controller to the AnimatorController it is based on, whose states and parameters are
// used; the clips are asked of the controller itself in Bind. The result is looked up afresh on
// each call, not cached.
const detail::CompiledController* Animator::Compiled() const {
    RuntimeAnimatorController* c = controller_.get();
    const AnimatorController* source = c ? c->sourceController() : nullptr;
    return source ? &source->compiled() : nullptr;
}

// Returns whether there is anything to run: false without a controller, and also for one with
// neither layers nor parameters. May rebuild everything, so references into layers_ or slots_ must
// not be held across it.
bool Animator::EnsureBound() {
    RuntimeAnimatorController* c = controller_.get();
    if (c == nullptr) {
        // Once the state is cleared both tests fail, so repeated calls without a controller do not
        // raise the generation again.
        if (boundController_ != nullptr || !layers_.empty()) {
            ++bindGeneration_;
            boundController_ = nullptr;
            paramsController_ = nullptr;
            params_.clear();
            layers_.clear();
            slotStart_.clear();
            slots_.clear();
            behaviours_.clear();
            layerChannels_.clear();
            pose_.Bind(nullptr);
            hasCurves_ = false;
        }
        return false;
    }
    if (c != boundController_ || c->version() != boundVersion_) Bind(/*keepParameters=*/true);
    return !layers_.empty() || !params_.empty();
}

// Makes the parameters usable without the cost of resolving clips against the hierarchy. On a new
// animator SetFloat comes through here, and the first step's Bind then finds the same controller
// and version and keeps the value.
bool Animator::EnsureParameters() {
    RuntimeAnimatorController* c = controller_.get();
    if (c == nullptr) return EnsureBound();
    if (c == boundController_ && c->version() == boundVersion_) return !layers_.empty() || !params_.empty();
    const AnimatorController* source = c->sourceController();
    const detail::CompiledController* cc = source != nullptr ? &source->compiled() : nullptr;
    // The defaults are loaded once per controller and version. Doing it on each call would wipe
    // the values set by the calls before.
    if (c != paramsController_ || c->version() != paramsVersion_) {
        paramsController_ = c;
        paramsVersion_ = c->version();
        params_.resize(cc != nullptr ? cc->parameters.size() : 0);
        ResetParameters();
    }
    // The same answer that EnsureBound would give after a full bind.
    return cc != nullptr && (!cc->layers.empty() || !params_.empty());
}

namespace detail {

// What an animator bound from a controller: per state slot the decoded curves of its clip (nullptr: no
// clip or an empty one) and the channels they got, per layer its channel set, and the pose's record.
// Another animator copies it when its slots hold the same decoded curves (the same clips, unchanged)
// and its object has the same shape where the paths lead.
struct AnimatorBindRecord {
    // Index of the first slot of each layer; layers with three and two states give 0 and 3.
    std::vector<int32_t> slotStart;
    // Shared ownership matters here: curves held by the record cannot be freed, so an equal
    // pointer in Bind cannot be a reused address.
    std::vector<std::shared_ptr<const DecodedCurves>> clips;
    // Indexed by slot like clips, running through the states of all layers in one sequence.
    std::vector<std::vector<int32_t>> channels;
    std::vector<std::vector<int32_t>> layerChannels;
    PoseTargets::BatchRecord pose;
};

}  // namespace detail

// Rebuilds all that depends on the controller and the hierarchy. It raises the generation first,
// so that a step further up the call stack stops instead of going on with indices into the old
// layers and slots.
void Animator::Bind(bool keepParameters) {
    ++bindGeneration_;
    RuntimeAnimatorController* c = controller_.get();
    boundController_ = c;
    boundVersion_ = c ? c->version() : 0;
    // Values written to this controller's parameters before its first bind stay.
    const bool keep = keepParameters && c != nullptr && paramsController_ == c && paramsVersion_ == boundVersion_;
    paramsController_ = c;
    paramsVersion_ = boundVersion_;
    if (!keep) params_.clear();
    layers_.clear();
    slotStart_.clear();
    slots_.clear();
    behaviours_.clear();
    layerChannels_.clear();
    hasCurves_ = false;
    pose_.Bind(transform());
    const AnimatorController* source = c ? c->sourceController() : nullptr;
    // boundController_ is already set, so a controller without a source is not bound again until
    // its version changes.
    if (source == nullptr) return;
    const detail::CompiledController& cc = source->compiled();
    // The list must have its final size before ResetParameters, which returns without effect when
    // the sizes differ.
    if (!keep || params_.size() != cc.parameters.size()) {
        params_.assign(cc.parameters.size(), Param{});
        ResetParameters();
    }
    layers_.resize(cc.layers.size());
    layerChannels_.resize(cc.layers.size());
    // The clip of every state, and whether the controller's last bind was of the same clips.
    const detail::AnimatorBindRecord* record = c->bindRecord_.get();
    size_t slotCount = 0;
    // Lays the states of all layers end to end. Layers of three and two states start at 0 and 3
    // and give five slots.
    for (const detail::CompiledLayer& layer : cc.layers) {
        slotStart_.push_back(static_cast<int32_t>(slotCount));
        slotCount += layer.states.size();
    }
    slots_.resize(slotCount);
    // Comparing the layout first also keeps the index into record->clips within range below.
    bool same = record != nullptr && record->slotStart == slotStart_ && record->clips.size() == slotCount;
    {
        size_t i = 0;
        for (const detail::CompiledLayer& layer : cc.layers) {
            for (const detail::CompiledState& state : layer.states) {
                StateSlot& slot = slots_[i];
                // The clip is asked of the assigned controller, not of its source, so a controller
                // that replaces clips gets its say.
                slot.clip = state.clip ? c->ResolveClip(state.clip) : nullptr;
                if (same) {
                    const bool curves = slot.clip != nullptr && !slot.clip->empty();
                    // A missing or empty clip compares as nullptr, because the record is filled
                    // only for clips that have curves.
                    same = record->clips[i].get() == (curves ? slot.clip->decodedCurves().get() : nullptr);
                }
                ++i;
            }
        }
    }
    // Then the same clips on an object of the same shape bind as the record says; else every clip of
    // every state is resolved against the same hierarchy, each path looked up once.
    const bool again = same && pose_.BindAgain(record->pose);
    std::shared_ptr<detail::AnimatorBindRecord> made;
    // When the record is reused, no new one is made and the clips need no path lookups.
    if (!again) {
        pose_.BeginBatch();
        made = std::make_shared<detail::AnimatorBindRecord>();
        made->slotStart = slotStart_;
        made->clips.resize(slotCount);
    }
    // inLayer[ch]: channel ch is in the current layer's set already.
    std::vector<uint8_t> inLayer;
    size_t i = 0;
    for (size_t li = 0; li < cc.layers.size(); ++li) {
        const detail::CompiledLayer& layer = cc.layers[li];
        // Clears the marks but keeps the size. Marks left from the layer before would keep shared
        // channels out of this layer's set.
        inLayer.assign(inLayer.size(), 0);
        for (const detail::CompiledState& state : layer.states) {
            StateSlot& slot = slots_[i];
            if (slot.clip != nullptr && !slot.clip->empty()) {
                if (again) {
                    slot.channels = record->channels[i];
                } else {
                    pose_.ResolveClip(*slot.clip, slot.channels);
                    made->clips[i] = slot.clip->decodedCurves();
                    auto& set = layerChannels_[li];
                    // Resolving the clip can have added channels, so the marks grow to the new
                    // count before they are indexed. Marks already set are kept.
                    inLayer.resize(static_cast<size_t>(pose_.channelCount()), 0);
                    for (int32_t ch : slot.channels) {
                        // A negative entry is a curve without a channel, which SampleState skips
                        // as well. The second test keeps a channel that several states animate
                        // from entering the set twice.
                        if (ch < 0 || inLayer[static_cast<size_t>(ch)] != 0) continue;
                        inLayer[static_cast<size_t>(ch)] = 1;
                        set.push_back(ch);
                    }
                }
                slot.clipCurvesVersion = slot.clip->curvesVersion();
                hasCurves_ = true;
            }
            // Behaviours are created on both paths, since their instances belong to this animator
            // and cannot come from the record. A factory may return null, so the count is taken
            // from what was stored, not from the number of factories.
            slot.firstBehaviour = static_cast<int32_t>(behaviours_.size());
            for (StateMachineBehaviour::Factory factory : state.behaviours)
                if (auto b = factory()) behaviours_.push_back(std::move(b));
            slot.behaviourCount = static_cast<int32_t>(behaviours_.size()) - slot.firstBehaviour;
            ++i;
        }
    }
    if (again) {
        layerChannels_ = record->layerChannels;
    } else {
        // If the pose gives no record, the controller keeps the one it had.
        if (pose_.RecordBatch(made->pose)) {
            made->channels.resize(slotCount);
            for (size_t s = 0; s < slotCount; ++s) made->channels[s] = slots_[s].channels;
            made->layerChannels = layerChannels_;
            // Only the latest successful record is kept; the next animator that binds this
            // controller compares itself with it.
            c->bindRecord_ = std::move(made);
        }
        pose_.EndBatch();
    }
    // Both buffers are indexed by channel number, so they need one entry per channel of the pose,
    // not per channel of a layer.
    sampleA_.assign(static_cast<size_t>(pose_.channelCount()), 0.0f);
    sampleB_.assign(static_cast<size_t>(pose_.channelCount()), 0.0f);
    // The layers start over; the parameters were set above.
    ResetLayers();
}

// Does nothing while params_ and the compiled list differ in size, as the two are matched by
// index.
void Animator::ResetParameters() {
    const detail::CompiledController* cc = Compiled();
    if (cc == nullptr || cc->parameters.size() != params_.size()) return;
    for (size_t i = 0; i < params_.size(); ++i) {
        const AnimatorControllerParameter& p = cc->parameters[i];
        params_[i].f = p.defaultFloat;
        params_[i].i = p.defaultInt;
        // A trigger starts unset whatever default was authored, so it cannot start a transition by
        // itself.
        params_[i].b = p.type == AnimatorControllerParameterType::Trigger ? false : p.defaultBool;
    }
}

void Animator::ResetToDefaults() {
    ResetParameters();
    ResetLayers();
}

// Sends no notifications and also drops pending requests, transitions under way and weights set at
// run time. Does nothing if the compiled layers no longer match the bound ones in number.
void Animator::ResetLayers() {
    const detail::CompiledController* cc = Compiled();
    if (cc == nullptr || cc->layers.size() != layers_.size()) return;
    for (size_t li = 0; li < layers_.size(); ++li) {
        const detail::CompiledLayer& layer = cc->layers[li];
        LayerRun run;
        run.weight = layer.defaultWeight;
        // A layer without states has no default state to index, so it keeps the initial values of
        // LayerRun.
        if (!layer.states.empty()) {
            run.current = layer.defaultState;
            // Times in LayerRun are normalized: an offset of 0.25 starts the state a quarter of
            // the way into its clip.
            run.currentTime = layer.states[static_cast<size_t>(run.current)].cycleOffset;
        }
        layers_[li] = run;
    }
}

// Binds again even when the controller's version is unchanged, for example after the hierarchy
// below the object has changed. Without a controller it only clears old state.
void Animator::Rebind() {
    if (controller_)
        Bind();
    else
        EnsureBound();
}

// ---- parameters ----

const std::vector<AnimatorControllerParameter>& Animator::parameters() const {
    const detail::CompiledController* cc = Compiled();
    return cc ? cc->parameters : NoParameters();
}

// Returns nullptr for an index out of range. The pointer leads into the controller's compiled data
// and is not a copy.
const AnimatorControllerParameter* Animator::GetParameter(int32_t index) const {
    const auto& list = parameters();
    return index >= 0 && index < static_cast<int32_t>(list.size()) ? &list[static_cast<size_t>(index)] : nullptr;
}

// A quiet question: unlike ParamIndex it logs nothing when the parameter is missing.
bool Animator::HasParameter(int32_t id) const {
    const detail::CompiledController* cc = Compiled();
    return cc != nullptr && cc->FindParameter(id) >= 0;
}

// The common gate of all getters and setters: gives the index into params_, or -1 after a warning.
// With no controller, or an empty one, it returns -1 without a warning. The const_cast is there
// because const getters too must be able to load the defaults on first use.
int32_t Animator::ParamIndex(int32_t id, AnimatorControllerParameterType type, std::string_view name) const {
    if (!const_cast<Animator*>(this)->EnsureParameters()) return -1;
    const detail::CompiledController* cc = Compiled();
    int32_t index = cc ? cc->FindParameter(id) : -1;
    // Called only when a warning is written, so a successful lookup builds no strings.
    auto label = [&] {
        return name.empty() ? "hash " + std::to_string(id) : "'" + std::string(name) + "'";
    };
    if (index < 0 || static_cast<size_t>(index) >= params_.size()) {
        Debug::LogWarning("animator on '" + gameObject()->name() + "': parameter " + label() + " does not exist");
        return -1;
    }
    AnimatorControllerParameterType actual = cc->parameters[static_cast<size_t>(index)].type;
    // The leniency goes one way: SetBool and GetBool work on a trigger, while a trigger call on a
    // bool parameter is refused with a warning.
    bool ok = actual == type || (type == AnimatorControllerParameterType::Bool &&
                                 actual == AnimatorControllerParameterType::Trigger);
    if (!ok) {
        Debug::LogWarning("animator on '" + gameObject()->name() + "': parameter " + label() + " is a " +
                          TypeName(actual) + ", not a " + TypeName(type));
        return -1;
    }
    return index;
}

void Animator::SetFloat(int32_t id, float value, std::string_view name) {
    int32_t i = ParamIndex(id, AnimatorControllerParameterType::Float, name);
    if (i >= 0) params_[static_cast<size_t>(i)].f = value;
}

// A failed lookup reads as 0, which the caller cannot tell from a stored 0.
float Animator::GetFloat(int32_t id, std::string_view name) const {
    int32_t i = ParamIndex(id, AnimatorControllerParameterType::Float, name);
    return i >= 0 ? params_[static_cast<size_t>(i)].f : 0.0f;
}

void Animator::SetInteger(int32_t id, int32_t value, std::string_view name) {
    int32_t i = ParamIndex(id, AnimatorControllerParameterType::Int, name);
    if (i >= 0) params_[static_cast<size_t>(i)].i = value;
}

int32_t Animator::GetInteger(int32_t id, std::string_view name) const {
    int32_t i = ParamIndex(id, AnimatorControllerParameterType::Int, name);
    return i >= 0 ? params_[static_cast<size_t>(i)].i : 0;
}

void Animator::SetBool(int32_t id, bool value, std::string_view name) {
    int32_t i = ParamIndex(id, AnimatorControllerParameterType::Bool, name);
    if (i >= 0) params_[static_cast<size_t>(i)].b = value;
}

bool Animator::GetBool(int32_t id, std::string_view name) const {
    int32_t i = ParamIndex(id, AnimatorControllerParameterType::Bool, name);
    return i >= 0 && params_[static_cast<size_t>(i)].b;
}

// True arms the trigger and false disarms it. An armed trigger stays set over any number of steps
// until a transition that tests it is taken or it is cleared.
void Animator::SetTriggerValue(int32_t id, bool value, std::string_view name) {
    int32_t i = ParamIndex(id, AnimatorControllerParameterType::Trigger, name);
    if (i >= 0) params_[static_cast<size_t>(i)].b = value;
}

// ---- layers ----

int32_t Animator::layerCount() const {
    const detail::CompiledController* cc = Compiled();
    return cc ? static_cast<int32_t>(cc->layers.size()) : 0;
}

std::string Animator::GetLayerName(int32_t layerIndex) const {
    const detail::CompiledController* cc = Compiled();
    if (cc == nullptr || layerIndex < 0 || layerIndex >= static_cast<int32_t>(cc->layers.size())) return {};
    return cc->layers[static_cast<size_t>(layerIndex)].name;
}

// With duplicate names the lowest layer wins. Returns -1 if there is no match or no controller.
int32_t Animator::GetLayerIndex(std::string_view layerName) const {
    const detail::CompiledController* cc = Compiled();
    if (cc == nullptr) return -1;
    for (size_t i = 0; i < cc->layers.size(); ++i)
        if (cc->layers[i].name == layerName) return static_cast<int32_t>(i);
    return -1;
}

// The bottom layer reports 1 without binding, in line with WritePose, which does not use its
// stored weight.
float Animator::GetLayerWeight(int32_t layerIndex) const {
    if (layerIndex == 0) return 1.0f;
    const_cast<Animator*>(this)->EnsureBound();
    return Valid(layerIndex) ? layers_[static_cast<size_t>(layerIndex)].weight : 0.0f;
}

// Writes to the bottom layer are ignored. The weight lasts until the next bind or reset, when
// ResetLayers puts the authored default back.
void Animator::SetLayerWeight(int32_t layerIndex, float weight) {
    EnsureBound();
    if (Valid(layerIndex) && layerIndex > 0) layers_[static_cast<size_t>(layerIndex)].weight = Mathf::Clamp01(weight);
}

// ---- states ----

int32_t Animator::FindStateInLayer(int32_t layer, int32_t stateHash) const {
    const detail::CompiledController* cc = Compiled();
    if (cc == nullptr || layer < 0 || layer >= static_cast<int32_t>(cc->layers.size())) return -1;
    const auto& states = cc->layers[static_cast<size_t>(layer)].states;
    // Accepts the hash of the short name or of the full path. If two states of the layer share a
    // short name, the first one is found; the full path tells them apart.
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].shortNameHash == stateHash || states[i].fullPathHash == stateHash) return static_cast<int32_t>(i);
    return -1;
}

bool Animator::HasState(int32_t layerIndex, int32_t stateHash) const { return FindStateInLayer(layerIndex, stateHash) >= 0; }

// Stores the request and leaves the change to ApplyPending in the layer's next step, so it can be
// called from a behaviour or event without changing states in mid-walk. One request fits in a
// layer: a later call before that step replaces the earlier one. A time that is not finite means
// that no start time was given.
void Animator::RequestState(int32_t stateHash, int32_t layer, float time, bool timeIsFixed, float fade,
                            bool fadeNormalized, const char* what) {
    if (!EnsureBound()) {
        Debug::LogWarning(std::string(what) + ": the animator on '" + gameObject()->name() + "' has no controller");
        return;
    }
    // A negative layer means the lowest layer that has the state. If none has it, layer stays
    // negative and the lookup below fails with the warning.
    if (layer < 0) {
        for (int32_t l = 0; l < static_cast<int32_t>(layers_.size()) && layer < 0; ++l)
            if (FindStateInLayer(l, stateHash) >= 0) layer = l;
    }
    int32_t state = FindStateInLayer(layer, stateHash);
    if (state < 0) {
        Debug::LogWarning(std::string(what) + ": the animator on '" + gameObject()->name() + "' has no state with hash " +
                          std::to_string(stateHash) + (layer >= 0 ? " in layer " + std::to_string(layer) : std::string()));
        return;
    }
    // Turns seconds into normalized time: 0.5 s into a state 2 s long becomes 0.25. A non-finite
    // time is left as it is, because ApplyPending reads it as a marker.
    if (timeIsFixed && std::isfinite(time)) time /= StateLength(layer, state);
    LayerRun& run = layers_[static_cast<size_t>(layer)];
    run.pending = true;
    run.pendingState = state;
    run.pendingTime = time;
    // Negative and NaN fades both fail the comparison and become 0, which is a cut.
    run.pendingFade = fade > 0.0f ? fade : 0.0f;
    run.pendingFadeNormalized = fadeNormalized;
}

// A fade of 0 makes this a cut. PlayInFixedTime differs only in taking the start time in seconds.
void Animator::Play(int32_t stateNameHash, int32_t layer, float normalizedTime) {
    RequestState(stateNameHash, layer, normalizedTime, false, 0.0f, false, "Play");
}

void Animator::PlayInFixedTime(int32_t stateNameHash, int32_t layer, float fixedTime) {
    RequestState(stateNameHash, layer, fixedTime, true, 0.0f, false, "PlayInFixedTime");
}

// The fade is a fraction of the current state's duration and is turned into seconds when the
// request is applied. The fixed-time variant passes both fade and offset in seconds.
void Animator::CrossFade(int32_t stateNameHash, float normalizedTransitionDuration, int32_t layer,
                         float normalizedTimeOffset) {
    RequestState(stateNameHash, layer, normalizedTimeOffset, false, normalizedTransitionDuration, true, "CrossFade");
}

void Animator::CrossFadeInFixedTime(int32_t stateNameHash, float fixedTransitionDuration, int32_t layer,
                                    float fixedTimeOffset) {
    RequestState(stateNameHash, layer, fixedTimeOffset, true, fixedTransitionDuration, false, "CrossFadeInFixedTime");
}

// Length of the state in seconds at speed 1. It is always above zero, so callers may divide by it:
// a state without a clip, or with one of 0.00001 s or less, counts as 1 s.
float Animator::StateLength(int32_t layerIndex, int32_t state) const {
    const AnimationClip* clip = Slot(layerIndex, state).clip;
    float len = clip ? clip->length() : 1.0f;
    return len > 1e-5f ? len : 1.0f;
}

// Reads the parameter at the time of the call, so a changed multiplier takes effect in the next
// step. The result can be 0 or negative, which halts the state or runs it backwards.
float Animator::StateSpeed(int32_t layerIndex, int32_t state) const {
    const detail::CompiledState& cs =
        Compiled()->layers[static_cast<size_t>(layerIndex)].states[static_cast<size_t>(state)];
    float multiplier = cs.speedParameter >= 0 ? params_[static_cast<size_t>(cs.speedParameter)].f : 1.0f;
    return cs.speed * multiplier;
}

AnimatorStateInfo Animator::Info(int32_t layerIndex, int32_t state, double time) const {
    AnimatorStateInfo info;
    const detail::CompiledState& cs =
        Compiled()->layers[static_cast<size_t>(layerIndex)].states[static_cast<size_t>(state)];
    info.fullPathHash = cs.fullPathHash;
    info.shortNameHash = cs.shortNameHash;
    info.tagHash = cs.tagHash;
    // Not wrapped: 2.25 means that two runs are complete and the third is a quarter done.
    info.normalizedTime = static_cast<float>(time);
    info.speed = cs.speed;
    info.speedMultiplier = cs.speedParameter >= 0 ? params_[static_cast<size_t>(cs.speedParameter)].f : 1.0f;
    float rate = std::fabs(info.speed * info.speedMultiplier);
    float len = StateLength(layerIndex, state);
    // The length includes the speed: a 2 s clip at speed 0.5 lasts 4 s. The sign of the speed is
    // dropped, and a state that stands still reports infinity.
    info.length = rate > 1e-6f ? len / rate : std::numeric_limits<float>::infinity();
    const AnimationClip* clip = Slot(layerIndex, state).clip;
    info.loop = clip != nullptr && clip->isLooping();
    return info;
}

// Gives a default info for a bad index or a layer without a state. During a transition this is
// still the state being left.
AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int32_t layerIndex) const {
    const_cast<Animator*>(this)->EnsureBound();
    if (!Valid(layerIndex)) return {};
    const LayerRun& run = layers_[static_cast<size_t>(layerIndex)];
    return run.current >= 0 ? Info(layerIndex, run.current, run.currentTime) : AnimatorStateInfo{};
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int32_t layerIndex) const {
    const_cast<Animator*>(this)->EnsureBound();
    if (!Valid(layerIndex)) return {};
    const LayerRun& run = layers_[static_cast<size_t>(layerIndex)];
    return run.next >= 0 ? Info(layerIndex, run.next, run.nextTime) : AnimatorStateInfo{};
}

// A next state of 0 or above is the mark of a blend under way throughout this code; cuts do not
// set it.
bool Animator::IsInTransition(int32_t layerIndex) const {
    const_cast<Animator*>(this)->EnsureBound();
    return Valid(layerIndex) && layers_[static_cast<size_t>(layerIndex)].next >= 0;
}

AnimatorTransitionInfo Animator::GetAnimatorTransitionInfo(int32_t layerIndex) const {
    const_cast<Animator*>(this)->EnsureBound();
    AnimatorTransitionInfo info;
    if (!Valid(layerIndex)) return info;
    const LayerRun& run = layers_[static_cast<size_t>(layerIndex)];
    if (run.next < 0) return info;
    info.duration = run.transitionDuration;
    // For example 0.1 s into a 0.4 s blend gives 0.25. A duration of 0 reads as complete, which
    // avoids dividing by it.
    info.normalizedTime = run.transitionDuration > 0.0f ? Mathf::Clamp01(run.transitionElapsed / run.transitionDuration) : 1.0f;
    info.anyState = run.anyState;
    return info;
}

// ---- stepping ----

void Animator::Update(float deltaTime) { Step(deltaTime * speed_, true); }

// When not visible, CullCompletely freezes time altogether. CullUpdateTransforms still moves
// states, fires events and calls behaviours, and skips only the pose.
void Animator::FrameStep(float deltaTime, bool visible) {
    if (!visible && cullingMode_ == AnimatorCullingMode::CullCompletely) return;
    Step(deltaTime * speed_, visible || cullingMode_ == AnimatorCullingMode::AlwaysAnimate);
}

// The pose is written after all layers have moved, since upper layers are blended over lower ones.
void Animator::Step(float deltaTime, bool writePose) {
    if (!EnsureBound()) return;
    // Read after EnsureBound, which may itself raise the number by binding.
    uint32_t generation = bindGeneration_;
    for (int32_t l = 0; l < static_cast<int32_t>(layers_.size()); ++l)
        if (!StepLayer(l, deltaTime)) return;
    if (writePose && !Aborted(generation)) WritePose();
}

// Calls the behaviours of one state. False means that the animator was rebound by one of them; the
// caller must then return at once and not touch references into layers_.
bool Animator::Notify(int32_t layerIndex, int32_t state, double time, int which) {
    const StateSlot& slot = Slot(layerIndex, state);
    if (slot.behaviourCount == 0) return true;
    uint32_t generation = bindGeneration_;
    AnimatorStateInfo info = Info(layerIndex, state, time);
    // Copied out because slot refers into slots_, which a rebind during a callback replaces.
    int32_t first = slot.firstBehaviour;
    int32_t count = slot.behaviourCount;
    for (int32_t i = 0; i < count; ++i) {
        StateMachineBehaviour* b = behaviours_[static_cast<size_t>(first + i)].get();
        try {
            if (which == kEnter)
                b->OnStateEnter(this, info, layerIndex);
            else if (which == kUpdate)
                b->OnStateUpdate(this, info, layerIndex);
            else
                b->OnStateExit(this, info, layerIndex);
        } catch (...) {
            // A behaviour that throws is logged, and the ones after it still get their call.
            Debug::LogException(std::current_exception());
        }
        // Checked after each call, since a rebind also replaces behaviours_ and the next index
        // could be out of range.
        if (Aborted(generation)) return false;
    }
    return true;
}

bool Animator::FireEvents(int32_t layerIndex, int32_t state, double fromNorm, double toNorm, bool fresh) {
    const AnimationClip* clip = Slot(layerIndex, state).clip;
    if (clip == nullptr || clip->events().empty()) return true;
    uint32_t generation = bindGeneration_;
    double len = clip->length();
    // Event times are in seconds, so the normalized range is scaled: 1.9 to 2.1 on a 2 s clip
    // becomes 3.8 to 4.2, not wrapped. The lower limit matches StateLength, which set the pace of
    // the normalized time.
    double scale = len > 1e-5 ? len : 1.0;
    detail::FireClipEvents(*clip, fromNorm * scale, toNorm * scale, fresh, clip->isLooping(), *gameObject(),
                           &bindGeneration_);
    return !Aborted(generation);
}

// Carries out the request stored by RequestState, as a cut or as the start of a blend. It returns
// early wherever a callback caused a rebind; StepLayer checks for that afterwards.
void Animator::ApplyPending(int32_t layerIndex) {
    uint32_t generation = bindGeneration_;
    LayerRun& run = layers_[static_cast<size_t>(layerIndex)];
    // Cleared before any callback runs, so that a new request made by one of them is kept for the
    // next step.
    run.pending = false;
    int32_t target = run.pendingState;
    // Without a given start time, a cut to the current state leaves its time alone, a cut to
    // another state starts at that state's cycleOffset, and a blend starts at 0.
    bool keep = !std::isfinite(run.pendingTime);
    double time = keep ? 0.0 : run.pendingTime;
    if (run.pendingFade <= 0.0f) {
        if (run.next >= 0) {  // a cut ends the transition under way
            int32_t aborted = run.next;
            run.next = -1;
            // The state that was blending in gets its exit call, unless it is the target and is
            // about to become current.
            if (aborted != target && !Notify(layerIndex, aborted, run.nextTime, kExit)) return;
        }
        // A cut to the state already playing only moves its time; it causes neither an exit nor an
        // enter call.
        if (target == run.current) {
            if (!keep) {
                run.currentTime = time;
                run.currentFresh = true;
            }
            return;
        }
        // Saved before the overwrite, because the exit call comes last: the new state is entered
        // first, and the old one is then told the time it had reached.
        int32_t old = run.current;
        double oldTime = run.currentTime;
        // If Play comes before the first step, the default state was never entered, and so it must
        // not get an exit call.
        bool wasEntered = run.entered;
        if (keep) time = Compiled()->layers[static_cast<size_t>(layerIndex)].states[static_cast<size_t>(target)].cycleOffset;
        run.current = target;
        run.currentTime = time;
        run.currentFresh = true;
        run.entered = true;
        if (!Notify(layerIndex, target, time, kEnter)) return;
        if (old >= 0 && wasEntered && !Aborted(generation)) Notify(layerIndex, old, oldTime, kExit);
        return;
    }
    // A blend: a transition under way is finished first.
    if (run.next >= 0) {
        int32_t old = run.current;
        double oldTime = run.currentTime;
        run.current = run.next;
        run.currentTime = run.nextTime;
        // This state has already moved and fired events while blending in, so it is not at its
        // first step any more.
        run.currentFresh = false;
        run.next = -1;
        if (!Notify(layerIndex, old, oldTime, kExit)) return;
    }
    LayerRun& r = layers_[static_cast<size_t>(layerIndex)];
    float seconds = r.pendingFade;
    // Uses the state that is current now, which may be the one just promoted above. A fade of 0.25
    // on a 2 s state at speed 2 becomes 0.25 s. A state that stands still counts as speed 1, to
    // avoid dividing by 0.
    if (r.pendingFadeNormalized && r.current >= 0) {
        float rate = std::fabs(StateSpeed(layerIndex, r.current));
        seconds *= StateLength(layerIndex, r.current) / (rate > 1e-6f ? rate : 1.0f);
    }
    r.next = target;
    r.nextTime = time;
    r.nextFresh = true;
    r.anyState = false;
    r.transitionElapsed = 0.0f;
    r.transitionDuration = seconds;
    // Enter comes at the start of the blend. The exit of the old state follows when StepLayer
    // finds the blend complete.
    Notify(layerIndex, target, time, kEnter);
}

// All conditions must hold, so a transition without conditions passes. A condition whose parameter
// was not found fails the whole transition.
bool Animator::ConditionsHold(const detail::CompiledTransition& t) const {
    const detail::CompiledController* cc = Compiled();
    for (const auto& c : t.conditions) {
        if (c.parameter < 0) return false;
        const Param& p = params_[static_cast<size_t>(c.parameter)];
        AnimatorControllerParameterType type = cc->parameters[static_cast<size_t>(c.parameter)].type;
        // Bools and triggers become 0 or 1, so one set of comparisons serves all types.
        float value = type == AnimatorControllerParameterType::Float ? p.f
                      : type == AnimatorControllerParameterType::Int ? static_cast<float>(p.i)
                                                                      : (p.b ? 1.0f : 0.0f);
        bool holds = false;
        switch (c.mode) {
            case AnimatorConditionMode::If: holds = value != 0.0f; break;
            case AnimatorConditionMode::IfNot: holds = value == 0.0f; break;
            case AnimatorConditionMode::Greater: holds = value > c.threshold; break;
            case AnimatorConditionMode::Less: holds = value < c.threshold; break;
            case AnimatorConditionMode::Equals:
                // An int is compared as an int with the threshold cut to a whole number, so 3.7
                // matches 3. This avoids the rounding of large ints in a float.
                holds = type == AnimatorControllerParameterType::Int ? p.i == static_cast<int32_t>(c.threshold)
                                                                      : value == c.threshold;
                break;
            case AnimatorConditionMode::NotEqual:
                holds = type == AnimatorControllerParameterType::Int ? p.i != static_cast<int32_t>(c.threshold)
                                                                      : value != c.threshold;
                break;
        }
        if (!holds) return false;
    }
    return true;
}

// Clears only the triggers of the transition that was taken. A trigger tested by one that did not
// pass stays armed for later steps.
void Animator::ConsumeTriggers(const detail::CompiledTransition& t) {
    const detail::CompiledController* cc = Compiled();
    for (const auto& c : t.conditions)
        if (c.parameter >= 0 &&
            cc->parameters[static_cast<size_t>(c.parameter)].type == AnimatorControllerParameterType::Trigger)
            params_[static_cast<size_t>(c.parameter)].b = false;
}

// Tells whether this step, from one normalized time to the next, passes the exit time. Both times
// count whole runs and are not wrapped. A step that goes backwards does not pass it.
bool Animator::ExitTimeReached(const detail::CompiledTransition& t, double from, double to, bool fresh) const {
    if (!t.hasExitTime) return true;
    if (to < from) return false;
    double e = t.exitTime;
    // Below 1 the exit time comes round again in each run. With 0.75 and a step from 1.7 to 1.8, a
    // is 0.95 and b is 1.05; their floors are 0 and 1, so the point was passed.
    if (e < 1.0) {
        // Once per run, when the fraction passes exitTime.
        double a = from - e;
        double b = to - e;
        // Keeps steps that end before the exit point of the first run from counting, which matters
        // when time is negative.
        if (b < 0.0) return false;
        // A state that starts exactly on the point, such as offset 0.75 with exit time 0.75, has
        // equal floors in a short step and would otherwise miss it.
        if (fresh && a >= 0.0 && a == std::floor(a)) return true;
        return std::floor(b) > std::floor(a);
    }
    // From 1 upwards the exit time is one fixed moment: 2.5 is met only by the step that reaches
    // the middle of the third run. The start is left out unless fresh, so that two adjoining steps
    // do not both count it.
    return (fresh ? from <= e : from < e) && to >= e;
}

// Picks the first transition that may be taken, so the order of the lists is their priority.
// Transitions from any state come first and ignore exit times. The layer must have a current
// state, as it is used as an index. Nothing is consumed here.
const detail::CompiledTransition* Animator::FindTransition(int32_t layerIndex, double from, double to, bool fresh,
                                                            bool& anyState) const {
    const detail::CompiledLayer& layer = Compiled()->layers[static_cast<size_t>(layerIndex)];
    int32_t current = layers_[static_cast<size_t>(layerIndex)].current;
    for (const auto& t : layer.anyStateTransitions) {
        if (t.destination < 0 || (!t.canTransitionToSelf && t.destination == current)) continue;
        if (ConditionsHold(t)) {
            anyState = true;
            return &t;
        }
    }
    for (const auto& t : layer.states[static_cast<size_t>(current)].transitions) {
        if (t.destination < 0 || !ExitTimeReached(t, from, to, fresh) || !ConditionsHold(t)) continue;
        anyState = false;
        return &t;
    }
    return nullptr;
}

// Starts the chosen transition, as a cut if its duration is 0 and as a blend otherwise. Offsets
// are normalized times in the target state.
void Animator::StartTransition(int32_t layerIndex, const detail::CompiledTransition& t, bool anyState) {
    uint32_t generation = bindGeneration_;
    LayerRun& run = layers_[static_cast<size_t>(layerIndex)];
    int32_t target = t.destination;
    float seconds = t.duration;
    if (!t.hasFixedDuration) {
        // The duration is a fraction of the current state's run, turned into seconds as in
        // ApplyPending: 0.5 of a 2 s state at speed 1 is 1 s.
        float rate = std::fabs(StateSpeed(layerIndex, run.current));
        seconds *= StateLength(layerIndex, run.current) / (rate > 1e-6f ? rate : 1.0f);
    }
    if (seconds <= 0.0f) {
        int32_t old = run.current;
        double oldTime = run.currentTime;
        run.current = target;
        run.currentTime = t.offset;
        run.currentFresh = true;
        run.entered = true;
        // No test for an entered state is needed before the exit call, because StepLayer has
        // entered the current one before it looks for transitions.
        if (!Notify(layerIndex, target, t.offset, kEnter)) return;
        if (!Aborted(generation)) Notify(layerIndex, old, oldTime, kExit);
        return;
    }
    run.next = target;
    run.nextTime = t.offset;
    run.nextFresh = true;
    run.anyState = anyState;
    run.transitionElapsed = 0.0f;
    run.transitionDuration = seconds;
    Notify(layerIndex, target, t.offset, kEnter);
}

// Moves one layer by one step: pending request, first entry, time and events, end of a blend,
// update calls, then the search for a new transition. False means that a callback caused a rebind
// and the whole step must stop.
bool Animator::StepLayer(int32_t layerIndex, float deltaTime) {
    uint32_t generation = bindGeneration_;
    // Looks the layer up on each use, as a reference would dangle if a callback rebuilt layers_.
    auto run = [&]() -> LayerRun& { return layers_[static_cast<size_t>(layerIndex)]; };
    if (run().current < 0) return true;
    if (run().pending) {
        ApplyPending(layerIndex);
        if (Aborted(generation)) return false;
    }
    // The default state gets its enter call here in its first step, not at bind time.
    if (!run().entered) {
        run().entered = true;
        if (!Notify(layerIndex, run().current, run().currentTime, kEnter)) return false;
    }

    // Time moves on: the current state, and the state being blended in.
    int32_t current = run().current;
    double from = run().currentTime;
    // Seconds become normalized time: 0.1 s at speed 1 in a 2 s state adds 0.05.
    double to = from + static_cast<double>(deltaTime) * StateSpeed(layerIndex, current) / StateLength(layerIndex, current);
    bool fresh = run().currentFresh;
    run().currentFresh = false;
    // Stored before the events fire, so an event handler that asks for the state's info sees the
    // new time.
    run().currentTime = to;
    if (!FireEvents(layerIndex, current, from, to, fresh)) return false;

    bool finished = false;
    if (run().next >= 0) {
        int32_t next = run().next;
        double nfrom = run().nextTime;
        double nto = nfrom + static_cast<double>(deltaTime) * StateSpeed(layerIndex, next) / StateLength(layerIndex, next);
        bool nfresh = run().nextFresh;
        run().nextFresh = false;
        run().nextTime = nto;
        if (!FireEvents(layerIndex, next, nfrom, nto, nfresh)) return false;
        // The blend runs on the step's own time and does not depend on the speed of either state.
        run().transitionElapsed += deltaTime;
        if (run().next >= 0 && run().transitionElapsed >= run().transitionDuration) {
            int32_t old = run().current;
            double oldTime = run().currentTime;
            // The new state is made current before the exit call, so a behaviour that asks during
            // it finds the transition finished.
            run().current = run().next;
            run().currentTime = run().nextTime;
            run().next = -1;
            finished = true;
            if (!Notify(layerIndex, old, oldTime, kExit)) return false;
        }
    }

    // Comes after a finished blend has been settled, so the state just left gets its exit but no
    // further update. During a blend both states are updated.
    if (!Notify(layerIndex, run().current, run().currentTime, kUpdate)) return false;
    if (run().next >= 0 && !Notify(layerIndex, run().next, run().nextTime, kUpdate)) return false;

    // A new transition, when none is under way (and the state did not just change).
    if (run().next < 0 && !finished && run().current == current) {
        bool anyState = false;
        if (const detail::CompiledTransition* t = FindTransition(layerIndex, from, to, fresh, anyState)) {
            // Done before the start, so that a trigger armed again by an enter or exit callback is
            // not lost.
            ConsumeTriggers(*t);
            StartTransition(layerIndex, *t, anyState);
            if (Aborted(generation)) return false;
        }
    }
    return true;
}

// Writes only the channels that the clip has; the caller must have put defaults in the others.
void Animator::SampleState(int32_t layerIndex, int32_t state, double normalizedTime, std::vector<float>& out) const {
    const StateSlot& slot = Slot(layerIndex, state);
    const AnimationClip* clip = slot.clip;
    if (clip == nullptr || slot.channels.empty()) return;
    float len = clip->length();
    float t = len > 0.0f ? static_cast<float>(normalizedTime * len) : 0.0f;
    // On a 2 s clip a time of 5 s is sampled at 1 s if it loops and held at 2 s if not. A clip of
    // length 0 is sampled at time 0.
    if (len > 0.0f) t = clip->isLooping() ? Mathf::Repeat(t, len) : Mathf::Clamp(t, 0.0f, len);
    const auto& curves = clip->curves();
    // Curves and channels belong together by index. The smaller count keeps the loop in range if
    // the two lists differ in length.
    size_t n = std::min(curves.size(), slot.channels.size());
    for (size_t i = 0; i < n; ++i)
        if (int32_t ch = slot.channels[i]; ch >= 0) out[static_cast<size_t>(ch)] = curves[i].curve.Evaluate(t);
}

void Animator::WritePose() {
    if (!hasCurves_) return;
    // Each layer poses every channel its states animate (a state without a curve for one gives the
    // default), blends current and next state by the transition's progress, and lies over the layers
    // below by its weight. Channels no layer reaches return to their default.
    pose_.Begin();
    for (int32_t l = 0; l < static_cast<int32_t>(layers_.size()); ++l) {
        const LayerRun& run = layers_[static_cast<size_t>(l)];
        const auto& set = layerChannels_[static_cast<size_t>(l)];
        float weight = l == 0 ? 1.0f : run.weight;
        if (weight <= 0.0f || run.current < 0 || set.empty()) continue;
        // Fills only this layer's channels; entries left from other layers are not read, as the
        // blend below uses the same set.
        for (int32_t ch : set) sampleA_[static_cast<size_t>(ch)] = pose_.defaultValue(ch);
        SampleState(l, run.current, run.currentTime, sampleA_);
        if (run.next >= 0) {
            for (int32_t ch : set) sampleB_[static_cast<size_t>(ch)] = pose_.defaultValue(ch);
            SampleState(l, run.next, run.nextTime, sampleB_);
            // Same progress as GetAnimatorTransitionInfo reports. With values 2 and 6 and a blend
            // of 0.25 the channel gets 3.
            float blend = run.transitionDuration > 0.0f ? Mathf::Clamp01(run.transitionElapsed / run.transitionDuration) : 1.0f;
            for (int32_t ch : set) {
                float& a = sampleA_[static_cast<size_t>(ch)];
                float b = sampleB_[static_cast<size_t>(ch)];
                // NaN stands for no value here: the side that has a number is taken whole, since
                // mixing would turn the result into NaN.
                if (std::isnan(a))
                    a = b;
                else if (!std::isnan(b))
                    a += (b - a) * blend;
            }
        }
        // Layers are handed over from the bottom up, which makes the order of layers_ the order of
        // precedence.
        for (int32_t ch : set) pose_.Blend(ch, sampleA_[static_cast<size_t>(ch)], weight);
    }
    pose_.Commit(true);
}

}  // namespace engine
