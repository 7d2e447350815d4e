// The legacy clip player: clips added and removed at run time, play, wrap modes, events, sampling by
// hand while time stands still.
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/time/Time.h"
#include "engine/anim/AnimTestSupport.h"

using namespace engine;
using animtest::Receiver;

namespace {

class LegacyAnimationTest : public animtest::AnimTest {
protected:
    void SetUp() override {
        AnimTest::SetUp();
        // One second: scale x from 0 to 2, an event at half-way.
        appear = std::make_unique<AnimationClip>("appear_timer");
        appear->length(1.0f);
        appear->SetCurve("", "Transform", "localScale.x",
                         AnimationCurve({Keyframe(0.0f, 0.0f, 2.0f, 2.0f), Keyframe(1.0f, 2.0f, 2.0f, 2.0f)}));
        appear->AddEvent({0.5f, "Ping", 0.0f, 0, {}});
    }
    std::unique_ptr<AnimationClip> appear;
};

TEST_F(LegacyAnimationTest, ClipsAddedAtRunTimePlayAndStop) {
    GameObject* go = GameObject::Create("timer");
    auto* receiver = go->AddComponent<Receiver>();
    auto* anim = go->AddComponent<Animation>();
    EXPECT_EQ(anim->GetClipCount(), 0);
    anim->AddClip(appear.get(), "appear_timer");
    EXPECT_EQ(anim->GetClipCount(), 1);
    ASSERT_TRUE(anim->Play("appear_timer"));
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_TRUE(anim->IsPlaying("appear_timer"));

    Frames(5);
    EXPECT_NEAR(go->transform()->localScale().x, 1.0f, 1e-5f);
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"Ping()"}));
    AnimationState* state = (*anim)["appear_timer"];
    ASSERT_NE(state, nullptr);
    EXPECT_NEAR(state->normalizedTime(), 0.5f, 1e-5f);
    EXPECT_NEAR(state->time() * state->clip()->frameRate(), 30.0f, 1e-3f);  // the current frame

    // Once: the last frame is shown, then the state stops and rewinds.
    Frames(6);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_NEAR(go->transform()->localScale().x, 2.0f, 1e-5f);
    EXPECT_FLOAT_EQ(state->time(), 0.0f);
    EXPECT_EQ(receiver->calls.size(), 1u);

    // Loop: events once per run.
    state->wrapMode(WrapMode::Loop);
    anim->Play("appear_timer");
    Frames(25);
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_EQ(receiver->calls.size(), 3u);
    EXPECT_NEAR(go->transform()->localScale().x, 1.0f, 1e-4f);

    // Stop, remove, and a play of what is not there.
    anim->Stop();
    EXPECT_FALSE(anim->isPlaying());
    anim->RemoveClip("appear_timer");
    EXPECT_EQ(anim->GetClipCount(), 0);
    EXPECT_FALSE(anim->Play("appear_timer"));
    EXPECT_TRUE(log.contains(LogType::Warning, "appear_timer"));
}

TEST_F(LegacyAnimationTest, SampledByHandWhileTimeStandsStill) {
    GameObject* go = GameObject::Create("countdown");
    auto* anim = go->AddComponent<Animation>();
    anim->AddClip(appear.get(), appear->name());
    anim->Play(appear->name());
    Time::timeScale(0.0f);
    Frames(3);
    AnimationState* state = anim->GetState("appear_timer");
    EXPECT_FLOAT_EQ(state->time(), 0.0f);  // scaled time: frozen

    // The playback position is set from real time and applied by hand.
    state->normalizedTime(0.25f);
    anim->Sample();
    EXPECT_NEAR(go->transform()->localScale().x, 0.5f, 1e-5f);
    Frames(1);  // the frozen player keeps showing that position
    EXPECT_NEAR(go->transform()->localScale().x, 0.5f, 1e-5f);
    Time::timeScale(1.0f);

    // Stop, rewind and play again.
    anim->Stop();
    anim->Rewind();
    anim->Play(appear->name());
    Frames(2);
    EXPECT_NEAR(state->time(), 0.2f, 1e-5f);

    // Sampling a clip on an object without any player.
    GameObject* other = GameObject::Create("other");
    appear->SampleAnimation(other, 0.75f);
    EXPECT_NEAR(other->transform()->localScale().x, 1.5f, 1e-5f);
}

TEST_F(LegacyAnimationTest, DefaultClipPlaysAutomatically) {
    GameObject* go = GameObject::Create("logo");
    go->SetActive(false);
    auto* anim = go->AddComponent<Animation>();
    anim->clip(appear.get());  // also added under its own name
    EXPECT_EQ(anim->GetClipCount(), 1);
    go->SetActive(true);
    EXPECT_TRUE(anim->isPlaying());
    Frames(2);
    EXPECT_NEAR(anim->GetState("appear_timer")->time(), 0.2f, 1e-5f);
    EXPECT_EQ(AnimationSystem::animationCount(), 1);
}

}  // namespace

namespace {

TEST_F(LegacyAnimationTest, PlayBindsCurvesOfChildrenMadeAfterTheClipWasSet) {
    // As in a scene: the player's fields (its clip) are read before its children are built.
    auto grow = std::make_unique<AnimationClip>("grow");
    grow->length(1.0f);
    grow->SetCurve("Child", "Transform", "localScale.y", AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 3.0f));
    GameObject* root = GameObject::Create("root");
    auto* anim = root->AddComponent<Animation>();
    anim->clip(grow.get());
    GameObject* child = GameObject::Create("Child");
    child->transform()->SetParent(root->transform(), false);

    ASSERT_TRUE(anim->Play());
    Frames(5);
    EXPECT_NEAR(child->transform()->localScale().y, 2.0f, 1e-4f);
}

}  // namespace
