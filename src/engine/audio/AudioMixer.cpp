/*
 * Builds a tree of groups that the mixer owns in one flat list, master first, while each group
 * holds plain pointers to its mixer and parent. An exposed parameter is a named binding to one
 * setting of one group. Reads, writes and resets reach that setting through Setting(), so a
 * parameter stores only its default, and a direct change to the group shows up in GetFloat() too.
 */
#include "engine/audio/AudioMixer.h"

#include <cmath>

#include "engine/log/Log.h"

namespace engine {

AudioMixerGroup::AudioMixerGroup(std::string_view name, AudioMixer* mixer, AudioMixerGroup* parent)
    : Object(name), mixer_(mixer), parent_(parent) {}

std::string AudioMixerGroup::path() const {
    return parent_ ? parent_->path() + "/" + name() : name();
}

int32_t AudioMixerGroup::depth() const { return parent_ ? parent_->depth() + 1 : 0; }

float AudioMixerGroup::gain() const {
    // The cut gives true silence, where the formula would still leave 0.0001 at -80 dB. Above it,
    // 0 dB gives 1 and -20 dB gives 0.1.
    if (volumeDb <= -80.0f) return 0.0f;
    return std::pow(10.0f, volumeDb / 20.0f);
}

AudioMixer::AudioMixer(std::string_view name) : Object(name) {
    groups_.push_back(std::make_unique<AudioMixerGroup>("Master", this, nullptr));
}

AudioMixer::~AudioMixer() = default;

AudioMixerGroup* AudioMixer::AddGroup(std::string_view name, AudioMixerGroup* parent) {
    // A parent from another mixer is replaced by the master without a log entry, so a path never
    // crosses mixers.
    if (parent == nullptr || parent->audioMixer() != this) parent = master();
    groups_.push_back(std::make_unique<AudioMixerGroup>(name, this, parent));
    return groups_.back().get();
}

std::vector<AudioMixerGroup*> AudioMixer::FindMatchingGroups(std::string_view subPath) const {
    std::vector<AudioMixerGroup*> out;
    // The match is a plain substring of the path, so "Music" also returns a child such as
    // "Master/Music/Drums".
    for (const auto& g : groups_)
        if (g->path().find(subPath) != std::string::npos) out.push_back(g.get());
    return out;
}

float& AudioMixer::Setting(AudioMixerGroup* g, AudioMixerSetting s) {
    switch (s) {
        case AudioMixerSetting::LowpassCutoff: return g->lowpassCutoff;
        case AudioMixerSetting::LowpassResonance: return g->lowpassResonance;
        case AudioMixerSetting::Volume:
        default: return g->volumeDb;
    }
}

AudioMixer::Parameter* AudioMixer::Find(std::string_view name) {
    for (Parameter& p : parameters_)
        if (p.name == name) return &p;
    return nullptr;
}

const AudioMixer::Parameter* AudioMixer::Find(std::string_view name) const {
    for (const Parameter& p : parameters_)
        if (p.name == name) return &p;
    return nullptr;
}

bool AudioMixer::ExposeParameter(std::string_view name, AudioMixerGroup* group, AudioMixerSetting setting) {
    // A name that is already exposed is refused, and its first binding stays as it was.
    if (group == nullptr || group->audioMixer() != this || name.empty() || Find(name) != nullptr) {
        Debug::LogError("AudioMixer '" + this->name() + "': cannot expose parameter '" + std::string(name) + "'");
        return false;
    }
    // The default is copied here, so set the group's starting values before exposing them;
    // ClearFloat() returns to this copy.
    parameters_.push_back(Parameter{std::string(name), group, setting, Setting(group, setting)});
    return true;
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
    Parameter* p = Find(name);
    if (p == nullptr) return false;
    Setting(p->group, p->setting) = value;
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const {
    const Parameter* p = Find(name);
    if (p == nullptr) return false;
    value = Setting(p->group, p->setting);
    return true;
}

bool AudioMixer::ClearFloat(std::string_view name) {
    Parameter* p = Find(name);
    if (p == nullptr) return false;
    Setting(p->group, p->setting) = p->defaultValue;
    return true;
}

std::vector<std::string> AudioMixer::exposedParameters() const {
    std::vector<std::string> names;
    for (const Parameter& p : parameters_) names.push_back(p.name);
    return names;
}

}  // namespace engine
