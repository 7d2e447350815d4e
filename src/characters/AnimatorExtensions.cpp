/*
 * Builds a table of an animator's parameters once per controller and uses it to reset parameters
 * or to tell whether one exists. GetAnimatorData is the way in: it looks the controller's id up in
 * two parallel lists and builds the table on a miss, and the reset and contains methods then loop
 * over the hashes in it. A null animator gives no table, and those methods then do nothing or
 * answer false. The two length methods at the end leave the cache alone and ask the animator or
 * its controller directly.
 */
#include "characters/AnimatorExtensions.h"

#include <string>

#include "core/Log.h"
#include "core/Tools.h"

using engine::AnimatorControllerParameterType;

std::shared_ptr<const AnimatorExtensions::AnimatorData> AnimatorExtensions::GetAnimatorData(engine::Animator* animator) {
    if (animator == nullptr) return nullptr;
    const engine::RuntimeAnimatorController* controller = animator->runtimeAnimatorController();
    int32_t key = 0;
    if (controller != nullptr) {
        key = controller->GetInstanceID();
    } else {
        // Logged ahead of the lookup, so it appears on every call for such an animator, not only
        // on the one that builds the table.
        Log::WriteError("No RuntimeAnimatorController " + Tools::getFullPath(animator->transform()));
    }
    // The index found among the keys is used in the data list, so both lists must be filled and
    // cleared together and in the same order.
    for (size_t i = 0; i < ListAnimatorKeys.size(); ++i)
        if (ListAnimatorKeys[i] == key) return ListAnimatorDatas[i];

    if (ListAnimatorKeys.size() >= kMaxCachedTables) ClearLists();
    auto data = std::make_shared<AnimatorData>();
    const std::vector<engine::AnimatorControllerParameter>& parameters = animator->parameters();
    // A first pass counts each kind, so that each vector is allocated once at its final size
    // before the second pass fills it.
    size_t floats = 0, ints = 0, bools = 0, triggers = 0;
    for (const auto& p : parameters) {
        switch (p.type) {
            case AnimatorControllerParameterType::Float: ++floats; break;
            case AnimatorControllerParameterType::Int: ++ints; break;
            case AnimatorControllerParameterType::Bool: ++bools; break;
            case AnimatorControllerParameterType::Trigger: ++triggers; break;
        }
    }
    data->floatParams.reserve(floats);
    data->intParams.reserve(ints);
    data->boolParams.reserve(bools);
    data->triggers.reserve(triggers);
    for (const auto& p : parameters) {
        switch (p.type) {
            case AnimatorControllerParameterType::Float: data->floatParams.push_back({p.nameHash(), p.defaultFloat}); break;
            case AnimatorControllerParameterType::Int: data->intParams.push_back({p.nameHash(), p.defaultInt}); break;
            case AnimatorControllerParameterType::Bool: data->boolParams.push_back({p.nameHash(), p.defaultBool}); break;
            case AnimatorControllerParameterType::Trigger: data->triggers.push_back(p.nameHash()); break;
        }
    }
    ListAnimatorKeys.push_back(key);
    ListAnimatorDatas.push_back(data);
    return data;
}

void AnimatorExtensions::ClearLists() {
    ListAnimatorKeys.clear();
    ListAnimatorDatas.clear();
}

void AnimatorExtensions::ResetAllTriggers(engine::Animator* animator) {
    // This reference keeps the table alive through the loop, even if the cache is emptied
    // meanwhile.
    const std::shared_ptr<const AnimatorData> data = GetAnimatorData(animator);
    if (!data) return;
    for (int32_t trigger : data->triggers) animator->ResetTrigger(trigger);
}

void AnimatorExtensions::ResetAllParameters(engine::Animator* animator) {
    const std::shared_ptr<const AnimatorData> data = GetAnimatorData(animator);
    if (!data) return;
    for (const auto& p : data->intParams) animator->SetInteger(p.id, p.defaultValue);
    for (const auto& p : data->floatParams) animator->SetFloat(p.id, p.defaultValue);
    for (const auto& p : data->boolParams) animator->SetBool(p.id, p.defaultValue);
    // The table holds no default for a trigger, so triggers are reset instead of set.
    for (int32_t trigger : data->triggers) animator->ResetTrigger(trigger);
}

bool AnimatorExtensions::ContainsParameter(engine::Animator* animator, std::string_view parameterName) {
    return ContainsParameter(animator, engine::Animator::StringToHash(parameterName));
}

bool AnimatorExtensions::ContainsParameter(engine::Animator* animator, int32_t key) {
    const std::shared_ptr<const AnimatorData> data = GetAnimatorData(animator);
    if (!data) return false;
    for (const auto& p : data->intParams)
        if (p.id == key) return true;
    for (const auto& p : data->floatParams)
        if (p.id == key) return true;
    for (const auto& p : data->boolParams)
        if (p.id == key) return true;
    for (int32_t trigger : data->triggers)
        if (trigger == key) return true;
    return false;
}

bool AnimatorExtensions::ContainsTrigger(engine::Animator* animator, std::string_view triggerName) {
    const std::shared_ptr<const AnimatorData> data = GetAnimatorData(animator);
    if (!data) return false;
    const int32_t key = engine::Animator::StringToHash(triggerName);
    for (int32_t trigger : data->triggers)
        if (trigger == key) return true;
    return false;
}

float AnimatorExtensions::GetCurrentAnimatorStateLength(engine::Animator* animator, int32_t layer) {
    return animator != nullptr ? animator->GetCurrentAnimatorStateInfo(layer).length : 0.0f;
}

float AnimatorExtensions::GetAnimationClipLength(engine::Animator* animator, std::string_view clipName) {
    const engine::RuntimeAnimatorController* controller = animator != nullptr ? animator->runtimeAnimatorController() : nullptr;
    const engine::AnimatorController* source = controller != nullptr ? controller->sourceController() : nullptr;
    if (source == nullptr) return 0.0f;
    for (const auto& original : source->clips) {
        // Names are compared after the override is applied: if a clip "Flip" stands in for
        // "Stunt0", asking for "Flip" gives its length and asking for "Stunt0" no longer matches
        // this entry.
        const engine::AnimationClip* clip = controller->ResolveClip(original.get());
        if (clip != nullptr && clip->name() == clipName) return clip->length();
    }
    return 0.0f;
}
