// A mixer described by a configuration asset, and sources from a template that play into its groups:
// the groups and exposed parameters it builds (bad entries logged and left out), and the muffle a
// parameter applies to what plays through its group.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ScriptableObject.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixerAsset.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/EngineTestFixture.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/serialize/JsonValue.h"
#include "engine/serialize/SerializeContext.h"

using namespace engine;

namespace {

// Reads a mixer description from JSON, has the asset build a mixer from it, and checks both the
// groups made and their effect on sound. ReadMixer fills the asset; a template source then finds
// its group through OneAsset, the resolver handed to the template builder. Source and asset end up
// sharing one mixer, so a parameter set through the asset changes what the source plays.
constexpr int kRate = 48000;

// Orphan names a parent that does not exist and Lost exposes a setting of Orphan, so one bad group
// causes two errors. Music states its cutoff, which gives ClearFloat an authored value to return
// to.
const char* kMixer = R"({
  "$type": "AudioMixerAsset",
  "groups": [{"name": "Music", "parent": "Master", "lowpassCutoff": 22000},
             {"name": "Effects"},
             {"name": "Orphan", "parent": "Nowhere"}],
  "exposedParameters": [{"name": "LowPassFilterFreq", "group": "Music", "setting": "LowpassCutoff"},
                        {"name": "MusicVolume", "group": "Music", "setting": "Volume"},
                        {"name": "Lost", "group": "Orphan", "setting": "Volume"}]
})";

const char* kMusicObject = R"({
  "name": "Music",
  "components": [{"type": "AudioSource", "fields": {"volume": 0.6, "loop": true, "playOnAwake": false,
                                                    "output": {"mixer": {"asset": "Audio/GameMixer.asset"}, "group": "Music"}}}]
})";

// Hands out the one mixer asset of the test.
class OneAsset final : public AssetReferenceResolver {
public:
    explicit OneAsset(Object* asset) : asset_(asset) {}
    // The path must match the one in kMusicObject to the letter; any other gives null. The asset
    // is not owned here, so the test's shared_ptr has to outlive the resolver.
    Object* resolveAsset(std::string_view path, const AssetType&) override {
        return path == "Audio/GameMixer.asset" ? asset_ : nullptr;
    }

private:
    Object* asset_;
};

class AudioMixerAssetTest : public tibbo::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Both types are registered before use: ReadMixer creates the asset by its type name, and
        // the template names its component the same way.
        AudioMixerAsset::RegisterType();
        ComponentRegistry::Register<AudioSource>("AudioSource");
        AudioEngine::Reset();
        AudioEngine::outputSampleRate(kRate);
        AudioEngine::SetCapture(true);
        AudioListener::volume(1.0f);
        AudioListener::pause(false);
    }
    void TearDown() override {
        AudioEngine::Reset();
        EngineTest::TearDown();
    }
    std::shared_ptr<AudioMixerAsset> ReadMixer() {
        JsonDocument doc;
        // EXPECT, because a fatal ASSERT does not compile in a function that returns a value.
        EXPECT_TRUE(doc.parse(kMixer));
        auto asset = std::static_pointer_cast<AudioMixerAsset>(ScriptableObject::CreateInstance("AudioMixerAsset"));
        ReadContext ctx("GameMixer.asset");
        asset->ReadFields(doc.root(), ctx);
        return asset;
    }
};

TEST_F(AudioMixerAssetTest, BuildsItsGroupsAndParametersOnceAndLogsWhatItCannotMake) {
    std::shared_ptr<AudioMixerAsset> asset = ReadMixer();
    ASSERT_EQ(asset->groups.size(), 3u);
    AudioMixer* mixer = asset->mixer();
    // A second call gives the same mixer. The error count below is still two after all these
    // calls, so the bad entries were not logged again.
    EXPECT_EQ(asset->mixer(), mixer);
    // Master, Music and Effects (an empty parent is the master group); the orphan is left out.
    ASSERT_EQ(mixer->groups().size(), 3u);
    EXPECT_EQ(asset->FindGroup("Effects")->path(), "Master/Effects");
    EXPECT_EQ(asset->FindGroup("Master"), mixer->master());
    EXPECT_EQ(asset->FindGroup("Orphan"), nullptr);
    EXPECT_EQ(mixer->exposedParameters(), (std::vector<std::string>{"LowPassFilterFreq", "MusicVolume"}));
    EXPECT_EQ(log.count(LogType::Error), 2);

    // Set, read back, and cleared to the authored value.
    float v = 0.0f;
    EXPECT_TRUE(mixer->SetFloat("LowPassFilterFreq", 500.0f));
    EXPECT_FLOAT_EQ(asset->FindGroup("Music")->lowpassCutoff, 500.0f);
    EXPECT_TRUE(mixer->ClearFloat("LowPassFilterFreq"));
    EXPECT_TRUE(mixer->GetFloat("LowPassFilterFreq", v));
    EXPECT_FLOAT_EQ(v, 22000.0f);
}

TEST_F(AudioMixerAssetTest, ATemplateSourcePlaysThroughTheNamedGroupAndIsMuffledByIt) {
    std::shared_ptr<AudioMixerAsset> asset = ReadMixer();
    OneAsset assets(asset.get());
    JsonDocument doc;
    ASSERT_TRUE(doc.parse(kMusicObject));
    GameObject* prototype = detail::BuildTemplatePrototype(doc.root(), "Music.prefab", &assets);
    ASSERT_NE(prototype, nullptr);
    GameObject* music = Instantiate(prototype);
    auto* source = music->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_FLOAT_EQ(source->volume(), 0.6f);
    EXPECT_TRUE(source->loop());
    EXPECT_FALSE(source->playOnAwake());
    ASSERT_NE(source->outputAudioMixerGroup(), nullptr);
    // The same group object as the asset's, so the instance has no mixer of its own and the
    // SetFloat below reaches it.
    EXPECT_EQ(source->outputAudioMixerGroup(), asset->FindGroup("Music"));
    EXPECT_EQ(log.count(LogType::Warning), 0);

    // A 6 kHz tone: loud through the open group, far quieter at a 200 Hz cutoff.
    const int frames = kRate;
    auto clip = AudioClip::Create("tone", frames, 1, kRate);
    std::vector<float> data(static_cast<size_t>(frames));
    // At 6 kHz a period is 8 samples, so the 0.5 peak falls on a sample; the source volume of 0.6
    // brings it to 0.3, above the 0.25 expected below.
    for (int i = 0; i < frames; ++i) data[static_cast<size_t>(i)] = 0.5f * std::sin(2.0f * 3.14159265f * 6000.0f * i / kRate);
    clip->SetData(data.data(), data.size(), 0);
    source->clip(clip.get());
    source->Play();
    auto peakOfNextFrame = [&] {
        AudioEngine::ClearCapture();
        Frames(1);
        float peak = 0.0f;
        const auto& out = AudioEngine::captured();
        // Covers both channels but only the second half of the step, which gives the filter 50 ms
        // to settle.
        for (size_t i = out.size() / 2; i < out.size(); ++i) peak = std::max(peak, std::fabs(out[i]));
        return peak;
    };
    const float open = peakOfNextFrame();
    EXPECT_GT(open, 0.25f);
    asset->mixer()->SetFloat("LowPassFilterFreq", 200.0f);
    // Plays one step and ignores its peak, so the move to the new cutoff is not part of the
    // measured step.
    peakOfNextFrame();
    EXPECT_LT(peakOfNextFrame(), open * 0.05f);
}

}  // namespace
