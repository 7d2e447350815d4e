// The effect player: how long an effect plays (its systems' duration, a longer asked one, its follow
// target's life), where it goes when it stops (back to its pool, or destroyed when it never came from
// one), and how its systems are started.
#include <gtest/gtest.h>

#include <memory>

#include "assets/ObjectPool.h"
#include "core/CoreTestFixture.h"
#include "core/EffectPlayer.h"
#include "core/Main.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Time.h"

namespace core_test {
namespace {

class EffectPlayerTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        clock_->SetStep(0.1);
        CreateMain();
        Frames(1);
    }

    // An inactive effect template whose two systems last 2 s and 0.5 s.
    engine::GameObject* Template(int32_t prePlayFrames = 1) {
        engine::GameObject* root = engine::GameObject::Create("Effect");
        root->SetActive(false);
        auto* player = root->AddComponent<EffectPlayer>();
        player->PrePlayFrames = prePlayFrames;
        for (float duration : {2.0f, 0.5f}) {
            engine::GameObject* child = engine::GameObject::Create("Particles");
            child->transform()->SetParent(root->transform(), false);
            auto* system = child->AddComponent<engine::ParticleSystem>();
            system->main().duration = duration;
            system->main().loop = true;
            player->ParticleSystems.emplace_back(system);
        }
        return root;
    }

    // A pool of the template with one parked item, handed out as the level does.
    EffectPlayer* TakeFromPool(Brisko::Base::ObjectPool& pool) {
        pool.AddItemToPool(true);
        Brisko::Base::ObjectPool::ItemReference reference = pool.TakeItemReference(false);
        auto* player = reference.Item()->GetTransform()->GetComponent<EffectPlayer>();
        player->MyPoolItem = reference;
        player->gameObject()->SetActive(true);
        return player;
    }
};

TEST_F(EffectPlayerTest, ATimedEffectPlaysItsLongestSystemUnlessAskedLonger) {
    Brisko::Base::ObjectPool pool(Template()->transform(), "effect", 2);
    EffectPlayer* effect = TakeFromPool(pool);
    EXPECT_EQ(effect->GetDuration(), 2.0f);
    const float start = engine::Time::time();
    effect->Play(nullptr, nullptr, 0.0f, false);
    EXPECT_FLOAT_EQ(effect->TimeEnd, start + 2.0f);
    Frames(19);  // 1.9 s
    EXPECT_TRUE(effect->gameObject()->activeSelf());
    Frames(2);
    EXPECT_FALSE(effect->gameObject()->activeSelf());
    EXPECT_EQ(pool.CountAvailable(), 1);

    // A longer asked duration raises it for good; a shorter one later does not lower it.
    effect = TakeFromPool(pool);
    effect->Play(nullptr, nullptr, 3.0f, false);
    effect->Play(nullptr, nullptr, 1.0f, false);
    EXPECT_EQ(effect->GetDuration(), 3.0f);
    Frames(29);
    EXPECT_TRUE(effect->gameObject()->activeSelf());
    Frames(2);
    EXPECT_FALSE(effect->gameObject()->activeSelf());
}

TEST_F(EffectPlayerTest, AFollowedTargetThatGoesEndsTheEffect) {
    Brisko::Base::ObjectPool pool(Template()->transform(), "effect", 2);
    EffectPlayer* effect = TakeFromPool(pool);
    effect->PositionOffset = engine::Vector3(0.0f, 1.0f, 0.0f);
    effect->tempOffset = engine::Vector3(0.5f, 0.0f, 0.0f);
    engine::GameObject* target = engine::GameObject::Create("Target");
    target->transform()->position(engine::Vector3(3.0f, 0.0f, 10.0f));
    target->transform()->localScale(engine::Vector3(2.0f, 2.0f, 2.0f));
    effect->Play(target->transform(), nullptr, 100.0f, false);
    EXPECT_EQ(effect->transform()->localScale(), engine::Vector3(2.0f, 2.0f, 2.0f));  // the target's scale
    Frames(1);
    EXPECT_EQ(effect->transform()->position(), engine::Vector3(3.5f, 1.0f, 10.0f));
    target->transform()->position(engine::Vector3(3.0f, 0.0f, 12.0f));
    Frames(1);
    EXPECT_EQ(effect->transform()->position(), engine::Vector3(3.5f, 1.0f, 12.0f));

    engine::Object::Destroy(target);
    Frames(1);  // the target goes at the end of this frame
    EXPECT_TRUE(effect->gameObject()->activeSelf());
    Frames(1);
    EXPECT_FALSE(effect->gameObject()->activeSelf());
    EXPECT_EQ(pool.CountAvailable(), 1);
    EXPECT_FALSE(effect->FollowTargetAssigned);
    EXPECT_EQ(effect->tempOffset, engine::Vector3());

    // Following only z keeps the own x and y.
    effect = TakeFromPool(pool);
    effect->followOnlyZ = true;
    effect->transform()->position(engine::Vector3(7.0f, 7.0f, 0.0f));
    engine::GameObject* other = engine::GameObject::Create("Other");
    other->transform()->position(engine::Vector3(1.0f, 2.0f, 30.0f));
    effect->Play(other->transform(), nullptr, 100.0f, false);
    Frames(1);
    EXPECT_EQ(effect->transform()->position(), engine::Vector3(7.0f, 7.0f, 30.0f));
}

TEST_F(EffectPlayerTest, AnIndefiniteEffectStopsWhenItsTargetIsDeactivated) {
    Brisko::Base::ObjectPool pool(Template()->transform(), "effect", 2);
    EffectPlayer* effect = TakeFromPool(pool);
    effect->Indefinite = true;
    engine::GameObject* target = engine::GameObject::Create("Target");
    effect->Play(target->transform(), nullptr, 0.0f, false);
    Frames(40);  // far past its 2 s
    EXPECT_TRUE(effect->gameObject()->activeSelf());
    target->SetActive(false);
    Frames(1);
    EXPECT_FALSE(effect->gameObject()->activeSelf());
    EXPECT_EQ(pool.CountAvailable(), 1);
}

TEST_F(EffectPlayerTest, AnEffectFromOutsideAPoolIsDestroyedAndAStaleOneIsLeftAlone) {
    engine::GameObject* loose = Template();
    loose->SetActive(true);
    engine::Ptr<EffectPlayer> effect(loose->GetComponent<EffectPlayer>());
    effect->Play(nullptr, nullptr, 0.5f, false);
    effect->Stop();
    Frames(1);
    EXPECT_FALSE(effect);

    // A pooled object whose reference went stale (its item handed out again since) stays as it is.
    Brisko::Base::ObjectPool pool(Template()->transform(), "effect", 2);
    EffectPlayer* pooled = TakeFromPool(pool);
    const Brisko::Base::ObjectPool::ItemReference old = pooled->MyPoolItem;
    old.Item()->ReturnToPool(true, false);
    Brisko::Base::ObjectPool::ItemReference again = pool.TakeItemReference(true);
    ASSERT_EQ(again.Item()->GetTransform(), pooled->transform());
    pooled->MyPoolItem = old;
    pooled->Stop();
    Frames(1);
    EXPECT_TRUE(pooled->gameObject()->activeSelf());
    EXPECT_TRUE(again.IsAlive());
}

TEST_F(EffectPlayerTest, EachSystemIsAdvancedItsPrePlayFramesAndStartedOnItsOwnClock) {
    const struct {
        int32_t prePlayFrames;
        bool unscaled;
    } cases[] = {{1, false}, {3, false}, {0, false}, {2, true}};
    for (const auto& c : cases) {
        Main::SetTimescale(0.5f, false);
        Frames(1);  // the main object takes the scaled (0.05 s) and unscaled (0.1 s) frame times
        engine::GameObject* object = Template(c.prePlayFrames);
        object->SetActive(true);
        auto* effect = object->GetComponent<EffectPlayer>();
        effect->Play(nullptr, nullptr, 0.0f, c.unscaled);
        const float dt = c.unscaled ? 0.1f : 0.05f;
        for (const engine::Ptr<engine::ParticleSystem>& system : effect->ParticleSystems) {
            EXPECT_TRUE(system->isPlaying());
            EXPECT_NEAR(system->time(), dt * static_cast<float>(c.prePlayFrames), 1e-5f) << c.prePlayFrames;
            EXPECT_EQ(system->main().useUnscaledTime, c.unscaled);
        }
        engine::Object::DestroyImmediate(object);
        Main::SetTimescale(1.0f, false);
    }
}

}  // namespace
}  // namespace core_test
