/*
 * Turns the asset's group and parameter descriptions into a live mixer on first use and finds its
 * groups by name. Once built, the mixer is kept, so later edits to the descriptions do not reach
 * it.
 */
#include "engine/audio/AudioMixerAsset.h"

#include "engine/log/Log.h"

namespace engine {

void AudioMixerAsset::RegisterType() {
    static bool done = false;
    if (done) return;
    done = true;
    ScriptableObject::Register<AudioMixerAsset>("AudioMixerAsset");
}

AudioMixerGroup* AudioMixerAsset::FindGroup(std::string_view groupName) {
    AudioMixer* m = mixer();
    if (groupName.empty() || groupName == "Master") return m->master();
    for (const auto& g : m->groups())
        if (g->name() == groupName) return g.get();
    return nullptr;
}

AudioMixer* AudioMixerAsset::mixer() {
    if (mixer_) return mixer_.get();
    // The pointer must be set before the loops run: FindGroup() calls mixer() again, and without
    // it the two would recurse without end.
    mixer_ = std::make_unique<AudioMixer>(name());
    for (const Group& g : groups) {
        // Only groups made so far can be found, so a child listed before its parent is logged and
        // skipped.
        AudioMixerGroup* parent = FindGroup(g.parent);
        if (g.name.empty() || parent == nullptr) {
            Debug::LogError("AudioMixerAsset '" + name() + "': group '" + g.name + "' has no parent '" + g.parent + "'");
            continue;
        }
        AudioMixerGroup* made = mixer_->AddGroup(g.name, parent);
        made->volumeDb = g.volumeDb;
        made->lowpassCutoff = g.lowpassCutoff;
        made->lowpassResonance = g.lowpassResonance;
    }
    for (const Parameter& p : exposedParameters) {
        AudioMixerGroup* group = FindGroup(p.group);
        if (group == nullptr) {
            Debug::LogError("AudioMixerAsset '" + name() + "': parameter '" + p.name + "' names no group '" + p.group + "'");
            continue;
        }
        mixer_->ExposeParameter(p.name, group, p.setting);
    }
    return mixer_.get();
}

}  // namespace engine
