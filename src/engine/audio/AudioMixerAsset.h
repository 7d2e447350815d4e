#pragma once
// AudioMixerAsset: a mixer described in a configuration asset, so scenes and templates can reference
// one by path. The mixer itself is built on first use and lives as long as the asset:
//
//   {"$type": "AudioMixerAsset",
//    "groups": [{"name": "Music", "parent": "Master", "volumeDb": 0}],
//    "exposedParameters": [{"name": "LowPassFilterFreq", "group": "Music", "setting": "LowpassCutoff"}]}
//
// A group's parent names an earlier group ("" or "Master" is the master group). Groups and parameters
// that cannot be made are logged and left out. Main thread only.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/ScriptableObject.h"
#include "engine/audio/AudioMixer.h"
#include "engine/serialize/EnumNames.h"

namespace engine {

inline EnumTable<AudioMixerSetting> EnumNames(AudioMixerSetting) {
    static constexpr EnumEntry<AudioMixerSetting> kNames[] = {
        {"Volume", AudioMixerSetting::Volume},
        {"LowpassCutoff", AudioMixerSetting::LowpassCutoff},
        {"LowpassResonance", AudioMixerSetting::LowpassResonance},
    };
    return kNames;
}

class AudioMixerAsset final : public ScriptableObject {
public:
    struct Group {
        std::string name;
        std::string parent;
        float volumeDb = 0.0f;
        float lowpassCutoff = 22000.0f;
        float lowpassResonance = 0.7071f;
        template <class F>
        static void Fields(F& f) {
            f("name", &Group::name)("parent", &Group::parent)("volumeDb", &Group::volumeDb)(
                "lowpassCutoff", &Group::lowpassCutoff)("lowpassResonance", &Group::lowpassResonance);
        }
    };
    struct Parameter {
        std::string name;
        std::string group;
        AudioMixerSetting setting = AudioMixerSetting::Volume;
        template <class F>
        static void Fields(F& f) {
            f("name", &Parameter::name)("group", &Parameter::group)("setting", &Parameter::setting);
        }
    };

    std::vector<Group> groups;
    std::vector<Parameter> exposedParameters;

    template <class F>
    static void Fields(F& f) {
        f("groups", &AudioMixerAsset::groups)("exposedParameters", &AudioMixerAsset::exposedParameters);
    }

    // Registers the class under "AudioMixerAsset" (once).
    static void RegisterType();

    // The mixer this asset describes, built the first time it is asked for.
    AudioMixer* mixer();
    // The group of that name ("Master" for the master group), or nullptr.
    AudioMixerGroup* FindGroup(std::string_view groupName);

private:
    std::unique_ptr<AudioMixer> mixer_;
};

}  // namespace engine
