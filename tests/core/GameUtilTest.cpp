// The shared gameplay utilities the runner uses: the height of a box collider's top, the lane object of
// a collider and the tween move.
#include <memory>

#include "core/CoreTestFixture.h"
#include "core/GameUtil.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "level/LaneObject.h"

namespace core_test {
namespace {

using engine::Vector3;

class GameUtilTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        engine::Time::SetClock(std::make_unique<engine::FixedStepClock>(0.1));
    }
};

TEST_F(GameUtilTest, TheBoxHeightIsTheWorldTopOfItsBoundsWhateverItsSize) {
    struct Case {
        const char* name;
        Vector3 position;
        Vector3 size;
        float tiltX;
        float top;
    };
    const Case cases[] = {
        {"a unit box centred at 2.5", {0, 2.5f, 0}, {1, 1, 1}, 0, 3},
        {"a flat wide one with the same top", {4, 2.9f, 7}, {6, 0.2f, 3}, 0, 3},
        {"tilted upright by 90 degrees: its length is its height", {0, 0, 0}, {1, 4, 0.5f}, 90, 0.25f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        engine::GameObject* object = engine::GameObject::Create("Box");
        object->transform()->SetPositionAndRotation(k.position, engine::Quaternion::Euler(k.tiltX, 0, 0));
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->size(k.size);
        EXPECT_NEAR(GameUtil::GetBoxColliderHeight(box), k.top, 1e-5f);
    }
    auto* sphere = engine::GameObject::Create("Ball")->AddComponent<engine::SphereCollider>();
    EXPECT_EQ(GameUtil::GetBoxColliderHeight(sphere), -1.0f);
    EXPECT_EQ(GameUtil::GetBoxColliderHeight(nullptr), -1.0f);
    EXPECT_EQ(log.count("Collider is null or not a BoxCollider"), 2);
}

TEST_F(GameUtilTest, TheLaneObjectOfAColliderIsItsOwnElseTheNearestParents) {
    engine::GameObject* group = engine::GameObject::Create("Group");
    auto* groupObject = group->AddComponent<LaneObject>();
    engine::GameObject* piece = engine::GameObject::Create("Piece");
    piece->transform()->SetParent(group->transform(), false);
    auto* pieceObject = piece->AddComponent<LaneObject>();
    engine::GameObject* part = engine::GameObject::Create("Part");
    part->transform()->SetParent(piece->transform(), false);
    auto* partCollider = part->AddComponent<engine::BoxCollider>();
    auto* pieceCollider = piece->AddComponent<engine::BoxCollider>();
    auto* loose = engine::GameObject::Create("Loose")->AddComponent<engine::BoxCollider>();

    EXPECT_EQ(GameUtil::GetLaneObjectFromCollider(pieceCollider), pieceObject);
    EXPECT_EQ(GameUtil::GetLaneObjectFromCollider(partCollider), pieceObject) << "the nearest, not the group's";
    EXPECT_EQ(GameUtil::GetLaneObjectFromCollider(loose), nullptr);
    EXPECT_EQ(GameUtil::GetLaneObjectFromCollider(nullptr), nullptr);
    EXPECT_NE(groupObject, nullptr);
}

TEST_F(GameUtilTest, TransitionToPositionSnapsShortMovesAndTweensTheOthers) {
    struct Case {
        const char* name;
        Vector3 target;
        float duration;
        bool unscaled;
        bool snaps;
    };
    const Case cases[] = {
        {"0.01 s snaps", {5, 0, 0}, 0.01f, false, true},
        {"no time snaps", {5, 0, 0}, -1.0f, false, true},
        {"0.1 away snaps", {0.1f, 0, 0}, 1.0f, false, true},
        {"along x", {5, 0, 0}, 0.5f, false, false},
        {"along y", {0, -3, 0}, 0.5f, false, false},
        {"along z", {0, 0, 8}, 0.5f, false, false},
        {"on the whole position", {1, 2, 3}, 0.5f, false, false},
        {"in real time while the game is stopped", {0, 0, 8}, 0.5f, true, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        engine::Time::timeScale(k.unscaled ? 0.0f : 1.0f);
        engine::GameObject* object = engine::GameObject::Create("Mover");
        GameUtil::TransitionToPosition(object->transform(), k.target, k.duration, k.unscaled);
        if (k.snaps) {
            EXPECT_EQ(object->transform()->position(), k.target);
            continue;
        }
        EXPECT_EQ(object->transform()->position(), Vector3(0, 0, 0));
        Frames(2);
        const Vector3 halfway = object->transform()->position();
        EXPECT_GT(Vector3::Distance(halfway, Vector3(0, 0, 0)), 0.0f);
        EXPECT_LT(Vector3::Distance(halfway, k.target), Vector3::Distance(Vector3(0, 0, 0), k.target));
        Frames(5);
        EXPECT_NEAR(Vector3::Distance(object->transform()->position(), k.target), 0.0f, 1e-4f);
    }
    engine::Time::timeScale(1.0f);
}

}  // namespace
}  // namespace core_test
