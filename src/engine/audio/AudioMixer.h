#pragma once
// AudioMixer: a tree of groups (the master group at its root) that sources play into. Each group has a
// volume (decibels) and a low-pass filter (cutoff in Hz, resonance Q); the mixer exposes named float
// parameters, each bound to one setting of one group, that code reads and writes by name:
//   SetFloat(name, v)  sets the setting (true when the parameter is exposed);
//   GetFloat(name, v)  reads the current value;
//   ClearFloat(name)   drops what SetFloat set, back to the parameter's default (its snapshot value).
// A low-pass cutoff at or above the bypass frequency (20 kHz, or 0.45 × the output rate when that is
// lower) leaves the sound untouched; below it the group's sound goes through a 12 dB/octave low-pass.
// Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/Object.h"

namespace engine {

class AudioMixer;

enum class AudioMixerSetting : int32_t { Volume = 0, LowpassCutoff = 1, LowpassResonance = 2 };

class AudioMixerGroup final : public Object {
public:
    AudioMixerGroup(std::string_view name, AudioMixer* mixer, AudioMixerGroup* parent);

    AudioMixer* audioMixer() const { return mixer_; }
    AudioMixerGroup* parent() const { return parent_; }
    // "Master/Music/..." from the root.
    std::string path() const;
    int32_t depth() const;

    float volumeDb = 0.0f;
    float lowpassCutoff = 22000.0f;
    float lowpassResonance = 0.7071f;

    // Linear gain of volumeDb (-80 dB and below is silence).
    float gain() const;

private:
    AudioMixer* mixer_;
    AudioMixerGroup* parent_;
};

class AudioMixer final : public Object {
public:
    explicit AudioMixer(std::string_view name);
    ~AudioMixer() override;

    AudioMixerGroup* master() const { return groups_.front().get(); }
    // A new group under parent (the master group when nullptr).
    AudioMixerGroup* AddGroup(std::string_view name, AudioMixerGroup* parent = nullptr);
    // Groups whose path contains subPath ("Master" matches every group; "" too).
    std::vector<AudioMixerGroup*> FindMatchingGroups(std::string_view subPath) const;
    // The group the mixer itself plays into (another mixer's group), or nullptr for the output.
    AudioMixerGroup* outputAudioMixerGroup() const { return output_; }
    void outputAudioMixerGroup(AudioMixerGroup* group) { output_ = group; }

    // Binds an exposed parameter to a setting of a group; its default is the setting's current value.
    bool ExposeParameter(std::string_view name, AudioMixerGroup* group, AudioMixerSetting setting);
    bool SetFloat(std::string_view name, float value);
    bool GetFloat(std::string_view name, float& value) const;
    bool ClearFloat(std::string_view name);
    std::vector<std::string> exposedParameters() const;

    const std::vector<std::unique_ptr<AudioMixerGroup>>& groups() const { return groups_; }

private:
    struct Parameter {
        std::string name;
        AudioMixerGroup* group;
        AudioMixerSetting setting;
        float defaultValue;
    };
    Parameter* Find(std::string_view name);
    const Parameter* Find(std::string_view name) const;
    static float& Setting(AudioMixerGroup* g, AudioMixerSetting s);

    std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
    std::vector<Parameter> parameters_;
    AudioMixerGroup* output_ = nullptr;
};

}  // namespace engine
