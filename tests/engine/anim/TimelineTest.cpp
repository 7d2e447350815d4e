// The timeline director: signals at their times (with a reaction replaced by code), wrap modes, track
// bindings by name and in code, animation and activation tracks, JSON assets.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/anim/PlayableDirector.h"
#include "engine/anim/SignalReceiver.h"
#include "engine/anim/Timeline.h"
#include "engine/serialize/Json.h"
#include "engine/time/Time.h"
#include "engine/anim/AnimTestSupport.h"

using namespace engine;
using animtest::Receiver;

namespace {

class TimelineTest : public animtest::AnimTest {
protected:
    // A director on "stage" with a 3 s timeline: signal A at 0.5 s, B at 1.5 s; the stage's receiver
    // answers each by calling Shout with the signal's name.
    void MakeSignalStage() {
        timeline = std::make_unique<TimelineAsset>("Podium");
        timeline->duration(3.0);
        TrackAsset& track = timeline->AddTrack("Signals", "Signal");
        track.markers.push_back({0.5, Ptr<SignalAsset>(&signalA), false, false});
        track.markers.push_back({1.5, Ptr<SignalAsset>(&signalB), false, false});
        stage = GameObject::Create("stage");
        shouts = stage->AddComponent<Receiver>();
        director = stage->AddComponent<PlayableDirector>();
        director->playableAsset(timeline.get());
        receiver = stage->AddComponent<SignalReceiver>();
        for (SignalAsset* s : {&signalA, &signalB}) {
            SignalReaction::PersistentCall argument;
            argument.stringValue = s->name();
            SignalReaction reaction;
            reaction.AddPersistentCall(shouts, "Shout", argument);
            receiver->AddReaction(s, reaction);
        }
    }

    SignalAsset signalA{"A"};
    SignalAsset signalB{"B"};
    std::unique_ptr<TimelineAsset> timeline;
    GameObject* stage = nullptr;
    Receiver* shouts = nullptr;
    PlayableDirector* director = nullptr;
    SignalReceiver* receiver = nullptr;
};

TEST_F(TimelineTest, SignalsFireAtTheirTimesWithAReplacedReaction) {
    MakeSignalStage();
    ASSERT_EQ(receiver->Count(), 2);
    EXPECT_EQ(receiver->GetSignalAssetAtIndex(1), &signalB);
    SignalReaction* authored = receiver->GetReactionAtIndex(1);
    ASSERT_EQ(authored->GetPersistentEventCount(), 1);
    EXPECT_EQ(authored->GetPersistentTarget(0), shouts);
    EXPECT_EQ(authored->GetPersistentMethodName(0), "Shout");

    // Game code takes over what B does.
    int replaced = 0;
    SignalReaction mine;
    mine.AddListener([&] { ++replaced; });
    receiver->ChangeReactionAtIndex(1, mine);

    int stops = 0;
    director->stopped.Add([&](PlayableDirector*) { ++stops; });
    EXPECT_DOUBLE_EQ(director->duration(), 3.0);
    director->Play();
    EXPECT_EQ(director->state(), PlayState::Playing);
    Frames(4);
    EXPECT_TRUE(shouts->calls.empty());
    Frames(1);  // 0.5 s
    EXPECT_EQ(shouts->calls, (std::vector<std::string>{"Shout(A)"}));
    Frames(9);
    EXPECT_EQ(replaced, 0);
    Frames(1);  // 1.5 s
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(shouts->calls.size(), 1u);  // the authored reaction of B is gone

    // Wrap mode None: at the end the director stops and goes back to its initial time.
    Frames(15);
    EXPECT_EQ(director->state(), PlayState::Paused);
    EXPECT_DOUBLE_EQ(director->time(), 0.0);
    EXPECT_EQ(stops, 1);
    Frames(10);
    EXPECT_EQ(replaced, 1);

    // Loop: every run sends its signals again; the emit-once marker only in the first.
    timeline->tracks[0].markers[0].emitOnce = true;
    director->extrapolationMode(DirectorWrapMode::Loop);
    director->Play();
    Frames(40);  // 4 s: B at 1.5 and 4.5 -> once more; A only once
    EXPECT_EQ(shouts->calls.size(), 2u);
    EXPECT_EQ(replaced, 2);
    EXPECT_NEAR(director->time(), 1.0, 1e-4);

    // Paused directors send nothing; a disabled receiver ignores signals.
    director->Pause();
    Frames(10);
    EXPECT_EQ(replaced, 2);
    receiver->enabled(false);
    director->Resume();
    Frames(10);
    EXPECT_EQ(replaced, 2);
}

TEST_F(TimelineTest, RetroactiveMarkersAndManualTime) {
    MakeSignalStage();
    timeline->tracks[0].markers[0].retroactive = true;
    director->timeUpdateMode(DirectorUpdateMode::Manual);
    director->time(1.0);  // start past A
    director->Play();
    Frames(5);  // manual: nothing moves
    EXPECT_DOUBLE_EQ(director->time(), 1.0);
    director->Step(0.6);
    EXPECT_EQ(shouts->calls, (std::vector<std::string>{"Shout(A)", "Shout(B)"}));

    // Unscaled: goes on while the time scale is 0.
    director->Stop();
    director->timeUpdateMode(DirectorUpdateMode::UnscaledGameTime);
    Time::timeScale(0.0f);
    director->Play();
    Frames(5);
    EXPECT_NEAR(director->time(), 0.5, 1e-5);
    Time::timeScale(1.0f);
}

constexpr const char* kCutSceneJson = R"({
  "name": "CutScene", "duration": 4,
  "clips": [{"name": "Wave", "length": 2,
             "curves": [{"path": "Body", "property": "localPosition.z",
                         "curve": {"keys": [{"time": 0, "value": 0, "inTangent": 2, "outTangent": 2},
                                            {"time": 2, "value": 4, "inTangent": 2, "outTangent": 2}]}}]}],
  "tracks": [
    {"name": "Animation Track", "type": "Animation", "clips": [{"start": 1, "duration": 2, "clip": "Wave"}]},
    {"name": "Prop", "type": "Activation", "clips": [{"start": 0.5, "duration": 1}]},
    {"name": "Animation Track", "type": "Animation", "clips": [{"start": 0, "duration": 1, "clip": "Wave", "clipIn": 1}]}
  ]
})";

TEST_F(TimelineTest, TracksDriveTheObjectsBoundToThem) {
    TimelineAsset cut;
    ASSERT_TRUE(JsonOverwrite(cut, kCutSceneJson, "CutScene.asset"));
    EXPECT_DOUBLE_EQ(cut.duration(), 4.0);
    std::vector<PlayableBinding> outputs = cut.outputs();
    ASSERT_EQ(outputs.size(), 3u);
    EXPECT_EQ(*outputs[0].outputTargetType, typeid(Animator));
    EXPECT_EQ(*outputs[1].outputTargetType, typeid(GameObject));

    GameObject* holder = GameObject::Create("cutscene");
    auto* director = holder->AddComponent<PlayableDirector>();
    director->playableAsset(&cut);
    GameObject* figure = GameObject::Create("figure");
    GameObject* body = GameObject::Create("Body");
    body->transform()->SetParent(figure->transform(), false);
    GameObject* extra = GameObject::Create("extra");
    GameObject* extraBody = GameObject::Create("Body");
    extraBody->transform()->SetParent(extra->transform(), false);
    GameObject* prop = GameObject::Create("prop");

    // Every output named "Animation Track" gets the player's figure, as the cut scene does it; then one
    // of them is pointed elsewhere.
    for (const PlayableBinding& b : outputs)
        if (b.streamName == "Animation Track") director->SetGenericBinding(b.sourceObject, figure);
    director->SetGenericBinding(outputs[2].sourceObject, extra);
    director->SetGenericBinding(outputs[1].sourceObject, prop);
    EXPECT_EQ(director->GetGenericBinding(outputs[0].sourceObject), figure);

    director->time(1.25);
    director->Evaluate();
    EXPECT_NEAR(body->transform()->localPosition().z, 0.5f, 1e-5f);
    EXPECT_TRUE(prop->activeSelf());
    director->time(0.25);
    director->Evaluate();
    EXPECT_FALSE(prop->activeSelf());
    EXPECT_NEAR(extraBody->transform()->localPosition().z, 2.5f, 1e-5f);  // clipIn 1 s

    // Hold: at the end the last frame stays and the director keeps playing.
    director->extrapolationMode(DirectorWrapMode::Hold);
    director->Play();
    Frames(50);
    EXPECT_EQ(director->state(), PlayState::Playing);
    EXPECT_DOUBLE_EQ(director->time(), 4.0);
    EXPECT_NEAR(body->transform()->localPosition().z, 4.0f, 1e-5f);
    // Stopping gives the activation track's object back its own state.
    director->Stop();
    EXPECT_TRUE(prop->activeSelf());
}

TEST_F(TimelineTest, BindingsAndReactionsLoadFromTemplates) {
    // Authored bindings by track name and reactions whose calls target a component of another object.
    SignalAsset start("Start");
    TimelineAsset show;
    TrackAsset& t = show.AddTrack("Lights", "Activation");
    t.clips.push_back({0.0, 1.0, 0.0, 1.0, {}, {}});
    TrackAsset& s = show.AddTrack("Cues", "Signal");
    s.markers.push_back({0.2, Ptr<SignalAsset>(&start), false, false});

    GameObject* root = GameObject::Create("show");
    GameObject* lights = GameObject::Create("Lights");
    lights->transform()->SetParent(root->transform(), false);
    lights->SetActive(false);
    GameObject* figure = GameObject::Create("Figure");
    figure->transform()->SetParent(root->transform(), false);
    auto* shouts = figure->AddComponent<Receiver>();

    auto* director = root->AddComponent<PlayableDirector>();
    auto* receiver = root->AddComponent<SignalReceiver>();
    ReadContext ctx("show.prefab");
    JsonDocument doc;
    ASSERT_TRUE(doc.parse(R"({"bindings": [{"track": "Lights"}], "extrapolationMode": "Loop", "playOnAwake": false})"));
    FieldTable<PlayableDirector>::Get().read(*director, doc.root(), ctx);
    EXPECT_EQ(director->extrapolationMode(), DirectorWrapMode::Loop);
    SignalReaction reaction;
    SignalReaction::PersistentCall argument;
    argument.component = "Receiver";
    argument.stringValue = "go";
    reaction.AddPersistentCall(figure, "Shout", argument);
    receiver->AddReaction(&start, reaction);
    EXPECT_EQ(receiver->GetReactionAtIndex(0)->GetPersistentTarget(0), shouts);

    // The binding read from text names no target; one set in code wins over it.
    director->playableAsset(&show);
    director->SetGenericBinding(&show.tracks[0], lights);
    director->Play();
    Frames(3);
    EXPECT_TRUE(lights->activeSelf());
    EXPECT_EQ(shouts->calls, (std::vector<std::string>{"Shout(go)"}));
    director->SetReferenceValue("cam", figure);
    EXPECT_EQ(director->GetReferenceValue("cam"), figure);
    EXPECT_EQ(director->GetReferenceValue("none"), nullptr);
}

}  // namespace
