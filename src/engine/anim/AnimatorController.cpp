/*
 * Builds animator controllers in memory and turns them into the indexed form an animator runs.
 * Parameters, layers and clips are added under names; compiled() resolves those names to hashes
 * and indices when first asked and keeps the result until the version moves. An override
 * controller wraps another controller and swaps clips on the way through ResolveClip, leaving the
 * source controller's data untouched. Both kinds report a version by which an Animator tells that
 * its binding is stale. Overrides given by name wait in a list until a source controller is there
 * to look them up in.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>

#include "engine/anim/NameHash.h"
#include "engine/log/Log.h"

namespace engine {

// The unnamed argument only selects the overload by enum type; its value is not read. The array is
// static so that it outlives the returned table.
EnumTable<AnimatorControllerParameterType> EnumNames(AnimatorControllerParameterType) {
    static constexpr EnumEntry<AnimatorControllerParameterType> kNames[] = {
        {"Float", AnimatorControllerParameterType::Float},
        {"Int", AnimatorControllerParameterType::Int},
        {"Bool", AnimatorControllerParameterType::Bool},
        {"Trigger", AnimatorControllerParameterType::Trigger},
    };
    return kNames;
}

EnumTable<AnimatorConditionMode> EnumNames(AnimatorConditionMode) {
    static constexpr EnumEntry<AnimatorConditionMode> kNames[] = {
        {"If", AnimatorConditionMode::If},          {"IfNot", AnimatorConditionMode::IfNot},
        {"Greater", AnimatorConditionMode::Greater}, {"Less", AnimatorConditionMode::Less},
        {"Equals", AnimatorConditionMode::Equals},   {"NotEqual", AnimatorConditionMode::NotEqual},
    };
    return kNames;
}

int32_t AnimatorControllerParameter::nameHash() const { return NameHash(name); }

// The reference points into the states vector, so the next AddState on this layer may invalidate
// it. A layer has no link to its controller, so adding a state does not move the controller's
// version.
AnimatorState& AnimatorControllerLayer::AddState(std::string_view stateName, std::string_view clipName) {
    AnimatorState state;
    state.name = std::string(stateName);
    state.clip = std::string(clipName);
    states.push_back(std::move(state));
    return states.back();
}

AnimatorState* AnimatorControllerLayer::FindState(std::string_view stateName) {
    for (auto& s : states)
        if (s.name == stateName) return &s;
    return nullptr;
}

// Lists the clips as played, after overrides, in the source's order and each once: if two
// originals are both replaced by the same clip, that clip appears a single time.
std::vector<AnimationClip*> RuntimeAnimatorController::animationClips() const {
    std::vector<AnimationClip*> out;
    const AnimatorController* source = sourceController();
    if (source == nullptr) return out;
    for (const auto& clip : source->clips) {
        if (!clip) continue;
        auto* resolved = const_cast<AnimationClip*>(ResolveClip(clip.get()));
        if (resolved != nullptr && std::find(out.begin(), out.end(), resolved) == out.end()) out.push_back(resolved);
    }
    return out;
}

namespace detail {

int32_t CompiledController::FindParameter(int32_t nameHash) const {
    // Binary search, so parameterByHash must be sorted by hash. The result is an index into
    // parameters, or -1 for an unknown hash.
    auto it = std::lower_bound(parameterByHash.begin(), parameterByHash.end(), nameHash,
                               [](const std::pair<int32_t, int32_t>& e, int32_t h) { return e.first < h; });
    return it != parameterByHash.end() && it->first == nameHash ? it->second : -1;
}

}  // namespace detail

AnimatorControllerParameter& AnimatorController::AddParameter(std::string_view name,
                                                                AnimatorControllerParameterType type) {
    AnimatorControllerParameter p;
    p.name = std::string(name);
    p.type = type;
    parameters.push_back(std::move(p));
    // The version moves before the caller fills in the returned entry. Edits through the reference
    // are picked up by the next compile, but not once compiled() has run for this version. The
    // reference itself lasts only until the vector grows again.
    MarkChanged();
    return parameters.back();
}

AnimatorControllerLayer& AnimatorController::AddLayer(std::string_view name, float defaultWeight) {
    AnimatorControllerLayer layer;
    layer.name = std::string(name);
    layer.defaultWeight = defaultWeight;
    layers.push_back(std::move(layer));
    MarkChanged();
    return layers.back();
}

AnimationClip& AnimatorController::AddClip(std::string_view name, float length, bool loop) {
    auto clip = std::make_shared<AnimationClip>(name);
    clip->length(length);
    clip->isLooping(loop);
    // The list shares ownership of the clip, so unlike the parameter and layer references, the
    // returned one survives later additions for as long as the clip stays listed.
    clips.push_back(clip);
    MarkChanged();
    return *clip;
}

AnimationClip* AnimatorController::FindClip(std::string_view name) const {
    for (const auto& c : clips)
        if (c && c->name() == name) return c.get();
    return nullptr;
}

void AnimatorController::MarkChanged() {
    // Skips 0 on wrap-around, because Animator starts its remembered version at 0 and a controller
    // must not match that by chance.
    if (++version_ == 0) version_ = 1;
}

namespace {

detail::CompiledTransition CompileTransition(const AnimatorStateTransition& t, const AnimatorControllerLayer& layer,
                                             const detail::CompiledController& cc, const std::string& where) {
    detail::CompiledTransition out;
    out.hasExitTime = t.hasExitTime;
    out.exitTime = t.exitTime;
    out.hasFixedDuration = t.hasFixedDuration;
    // Negative durations are clamped, so -0.2 becomes 0.
    out.duration = t.duration < 0.0f ? 0.0f : t.duration;
    out.offset = t.offset;
    out.canTransitionToSelf = t.canTransitionToSelf;
    // A muted transition keeps the initial negative destination and gets no conditions. It still
    // takes its place in the compiled list, so compiled and source transitions keep the same
    // indices.
    if (t.mute) return out;
    if (t.isExit) {
        out.destination = -2;  // resolved to the default state by the caller
    } else {
        for (size_t i = 0; i < layer.states.size(); ++i)
            if (layer.states[i].name == t.destinationState) out.destination = static_cast<int32_t>(i);
        // Relies on the destination starting out negative: it is still negative here only if no
        // state name matched.
        if (out.destination < 0) {
            Debug::LogWarning(where + ": transition to unknown state '" + t.destinationState + "' is ignored");
            return out;
        }
    }
    for (const auto& c : t.conditions) {
        detail::CompiledCondition cond;
        cond.mode = c.mode;
        cond.threshold = c.threshold;
        cond.parameter = cc.FindParameter(NameHash(c.parameter));
        if (cond.parameter < 0)
            Debug::LogWarning(where + ": condition on unknown parameter '" + c.parameter + "' never holds");
        // Added even with parameter -1. Dropping it would leave the transition with fewer
        // conditions to meet, and so let it fire more easily.
        out.conditions.push_back(cond);
    }
    // With an exit time, an empty condition list is fine. This also turns an exit transition's -2
    // into -1, so the caller no longer resolves it to the default state.
    if (!t.hasExitTime && t.conditions.empty()) {
        Debug::LogWarning(where + ": a transition to '" + t.destinationState +
                          "' without conditions and without exit time never fires");
        out.destination = -1;
    }
    return out;
}

}  // namespace

const detail::CompiledController& AnimatorController::compiled() const {
    // Compiles only when the version has moved, so the warnings below appear once per version and
    // not on each call.
    if (compiled_ && compiledVersion_ == version_) return *compiled_;
    auto cc = std::make_unique<detail::CompiledController>();
    cc->parameters = parameters;
    for (size_t i = 0; i < parameters.size(); ++i) {
        int32_t h = parameters[i].nameHash();
        // The check compares hashes, so two different names with equal hashes also count as a
        // duplicate. The later entry stays in cc->parameters, which keeps indices equal to those
        // of the source list, but no lookup by hash reaches it.
        if (cc->FindParameter(h) >= 0) {
            Debug::LogWarning("animator controller '" + name() + "': parameter '" + parameters[i].name +
                              "' is defined twice; the first one is used");
            continue;
        }
        cc->parameterByHash.emplace_back(h, static_cast<int32_t>(i));
        // Sorted after each insertion, because the next round's FindParameter already searches the
        // table.
        std::sort(cc->parameterByHash.begin(), cc->parameterByHash.end());
    }
    for (size_t li = 0; li < layers.size(); ++li) {
        const AnimatorControllerLayer& layer = layers[li];
        detail::CompiledLayer cl;
        cl.name = layer.name;
        cl.nameHash = NameHash(layer.name);
        // The first layer is compiled with full weight, whatever its defaultWeight says.
        cl.defaultWeight = li == 0 ? 1.0f : layer.defaultWeight;
        std::string where = "animator controller '" + name() + "', layer '" + layer.name + "'";
        for (const auto& state : layer.states) {
            detail::CompiledState cs;
            cs.name = state.name;
            cs.shortNameHash = NameHash(state.name);
            // State "Run" in layer "Base" gets the hash of "Base.Run" here, next to the short hash
            // of "Run".
            cs.fullPathHash = NameHash(layer.name + "." + state.name);
            cs.tagHash = NameHash(state.tag);
            cs.speed = state.speed;
            cs.cycleOffset = state.cycleOffset;
            if (!state.clip.empty()) {
                // This is the controller's own clip, before overrides; ResolveClip maps it later,
                // so several override controllers can share one compiled result.
                cs.clip = FindClip(state.clip);
                if (cs.clip == nullptr)
                    Debug::LogWarning(where + ", state '" + state.name + "': unknown clip '" + state.clip + "'");
            }
            if (!state.speedParameter.empty()) {
                cs.speedParameter = cc->FindParameter(NameHash(state.speedParameter));
                if (cs.speedParameter < 0 ||
                    cc->parameters[static_cast<size_t>(cs.speedParameter)].type != AnimatorControllerParameterType::Float) {
                    Debug::LogWarning(where + ", state '" + state.name + "': speed parameter '" + state.speedParameter +
                                      "' is not a float parameter");
                    // A missing parameter and one of another type end the same way: -1, as for a
                    // state that names no speed parameter.
                    cs.speedParameter = -1;
                }
            }
            for (const auto& b : state.behaviours) {
                StateMachineBehaviour::Factory factory = StateMachineBehaviour::Find(b);
                if (factory == nullptr)
                    Debug::LogError(where + ", state '" + state.name + "': no state behaviour is registered as '" + b + "'");
                else
                    cs.behaviours.push_back(factory);
            }
            cl.states.push_back(std::move(cs));
        }
        // An empty name means the first state. The index is 0 even for a layer without states, so
        // a reader has to check that states exist before using it.
        cl.defaultState = 0;
        if (!layer.defaultState.empty()) {
            cl.defaultState = -1;
            for (size_t i = 0; i < layer.states.size(); ++i)
                if (layer.states[i].name == layer.defaultState) cl.defaultState = static_cast<int32_t>(i);
            if (cl.defaultState < 0) {
                Debug::LogWarning(where + ": unknown default state '" + layer.defaultState + "'; the first state is used");
                cl.defaultState = 0;
            }
        }
        // Turns the -2 of an exit transition into a real index. It needs cl.defaultState, so the
        // default has to be settled before any transition is compiled.
        auto resolveExit = [&](detail::CompiledTransition& t) {
            if (t.destination == -2) t.destination = layer.states.empty() ? -1 : cl.defaultState;
        };
        // Relies on the loop above having pushed one compiled state per source state, so si names
        // the same state in both lists and destination indices fit cl.states.
        for (size_t si = 0; si < layer.states.size(); ++si) {
            std::string at = where + ", state '" + layer.states[si].name + "'";
            for (const auto& t : layer.states[si].transitions) {
                cl.states[si].transitions.push_back(CompileTransition(t, layer, *cc, at));
                resolveExit(cl.states[si].transitions.back());
            }
        }
        for (const auto& t : layer.anyStateTransitions) {
            cl.anyStateTransitions.push_back(CompileTransition(t, layer, *cc, where + ", any state"));
            resolveExit(cl.anyStateTransitions.back());
        }
        cc->layers.push_back(std::move(cl));
    }
    // Replaces the earlier result, so references or pointers into it must not be kept across a
    // call that follows a change.
    compiled_ = std::move(cc);
    compiledVersion_ = version_;
    return *compiled_;
}

// ---- override controllers ----

void AnimatorOverrideController::runtimeAnimatorController(RuntimeAnimatorController* controller) {
    // sourceController, ResolveClip and version all call into the base, so a controller that is
    // its own base would recurse without end.
    if (controller == this) {
        Debug::LogError("an override controller cannot override itself");
        return;
    }
    controller_ = Ptr<RuntimeAnimatorController>(controller);
    if (++ownVersion_ == 0) ownVersion_ = 1;
    // Names that arrived before the base can now be looked up in its clips.
    ApplyPending();
}

void AnimatorOverrideController::SetNamedOverrides(const std::vector<NamedOverride>& list) {
    pending_.insert(pending_.end(), list.begin(), list.end());
    ApplyPending();
}

void AnimatorOverrideController::ApplyPending() {
    // Without a source controller the names cannot be resolved, so they stay queued for a later
    // call.
    if (pending_.empty() || sourceController() == nullptr) return;
    std::vector<NamedOverride> list;
    // Empties the queue before applying. A name the source does not have is warned about and
    // dropped, not tried again.
    list.swap(pending_);
    for (const auto& o : list)
        if (!SetOverride(o.original, o.clip.get()))
            Debug::LogWarning("override controller '" + name() + "': the base controller has no clip '" + o.original + "'");
}

const AnimatorController* AnimatorOverrideController::sourceController() const {
    RuntimeAnimatorController* base = controller_.get();
    return base ? base->sourceController() : nullptr;
}

// The base resolves first, so overrides stack. If the base maps A to B, a pair keyed by A or by B
// here replaces the result; with neither, B is returned. The first matching pair decides, and if
// its replacement is null the base's result stands.
const AnimationClip* AnimatorOverrideController::ResolveClip(const AnimationClip* clip) const {
    RuntimeAnimatorController* base = controller_.get();
    const AnimationClip* original = base ? base->ResolveClip(clip) : clip;
    for (const auto& pair : overrides_) {
        if (pair.first.get() == clip || pair.first.get() == original) {
            if (AnimationClip* replaced = pair.second.get()) return replaced;
            break;
        }
    }
    return original;
}

uint32_t AnimatorOverrideController::version() const {
    RuntimeAnimatorController* base = controller_.get();
    // Combines both counters in wrapping arithmetic, so a change on either side moves the result.
    // The multiplier keeps opposite steps from cancelling: own 1 to 2 with base 5 to 4 would leave
    // a plain sum at 6.
    return ownVersion_ * 2654435761u + (base ? base->version() : 0u);
}

int32_t AnimatorOverrideController::overridesCount() const {
    const AnimatorController* source = sourceController();
    return source ? static_cast<int32_t>(source->clips.size()) : 0;
}

// Gives one pair per entry of the source's clip list, with null where nothing replaces it.
// Overrides kept from an earlier base are left out here, though they stay in overrides_.
void AnimatorOverrideController::GetOverrides(std::vector<ClipPair>& out) const {
    out.clear();
    const AnimatorController* source = sourceController();
    if (source == nullptr) return;
    for (const auto& clip : source->clips) {
        AnimationClip* replaced = nullptr;
        for (const auto& pair : overrides_)
            if (pair.first.get() == clip.get()) replaced = pair.second.get();
        out.emplace_back(clip.get(), replaced);
    }
}

void AnimatorOverrideController::ApplyOverrides(const std::vector<ClipPair>& overrides) {
    for (const auto& [original, replaced] : overrides) {
        if (original == nullptr) continue;
        bool found = false;
        for (auto& pair : overrides_) {
            if (pair.first.get() == original) {
                // Updating in place keeps one pair per original. A null replacement leaves the
                // pair there but without effect, which is how an override is undone.
                pair.second = Ptr<AnimationClip>(replaced);
                found = true;
            }
        }
        if (!found) overrides_.emplace_back(Ptr<AnimationClip>(original), Ptr<AnimationClip>(replaced));
    }
    // Moves once per call, however many pairs were given, so an animator using this controller
    // sees that its clips may have changed.
    if (++ownVersion_ == 0) ownVersion_ = 1;
}

// Null means either that the source has no clip of that name or that the clip is not replaced.
AnimationClip* AnimatorOverrideController::GetOverride(std::string_view originalName) const {
    const AnimatorController* source = sourceController();
    AnimationClip* original = source ? source->FindClip(originalName) : nullptr;
    if (original == nullptr) return nullptr;
    for (const auto& pair : overrides_)
        if (pair.first.get() == original) return pair.second.get();
    return nullptr;
}

// Returns false, changing nothing, when there is no source or it lacks the name. A null clip is
// accepted and restores the original.
bool AnimatorOverrideController::SetOverride(std::string_view originalName, AnimationClip* clip) {
    const AnimatorController* source = sourceController();
    AnimationClip* original = source ? source->FindClip(originalName) : nullptr;
    if (original == nullptr) return false;
    ApplyOverrides({{original, clip}});
    return true;
}

std::vector<AnimatorOverrideController::NamedOverride> AnimatorOverrideController::NamedOverrides() const {
    // Starts with the names still waiting, so overrides set before a base exists are reported too.
    // Applied pairs follow under their original's current name, and those whose original is gone
    // are skipped.
    std::vector<NamedOverride> out = pending_;
    for (const auto& pair : overrides_) {
        if (AnimationClip* original = pair.first.get()) {
            NamedOverride o;
            o.original = original->name();
            o.clip = pair.second;
            out.push_back(std::move(o));
        }
    }
    return out;
}

}  // namespace engine
