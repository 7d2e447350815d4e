// The toolbox's weighted choice, random texts, target searches over pooled objects, aiming and ragdoll
// pushes, and its screen, canvas and mesh geometry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "assets/ObjectGlobalInfo.h"
#include "assets/ResLoad.h"
#include "characters/CharacterBase.h"
#include "core/CoreTestFixture.h"
#include "core/Tools.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TempBundles.h"
#include "engine/core/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/random/MT19937.h"
#include "engine/random/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/RuntimeAssets.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/GridLayoutGroup.h"

namespace {

using Brisko::Base::GLOBALTYPE;
using Brisko::Base::GLOBALTYPE_FLAG;
using engine::Vector2;
using engine::Vector3;

// Tools functions are checked here against results worked out by hand, from weighted picks and
// target searches to screen, canvas and ground geometry. Many of them read engine-wide state, such
// as the random generator, the ResLoad instance, the screen and the resource folder, so a test
// sets what it needs before the call. Random results are tested by reseeding, by ranges or by the
// set of values seen, not by fixed picks. The target tests share one fixture that supplies the
// type table and the list being searched; the geometry tests build rects centred on their parents.
void ExpectNear(const Vector2& a, const Vector2& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

// ---- weighted choice and random texts ----

TEST(WeightedChoice, FollowsTheRemainderRuleWithItsFallback) {
    // One pick: the weights, the draw u between 0 and 1, and the index expected for it.
    struct Case {
        std::vector<float> weights;
        float u;
        int32_t index;
    };
    // The indexes follow from scaling u by the total and subtracting weights until the rest is
    // below the next one. For {2, 1, 1} and u 0.74 that is 2.96, less 2 leaves 0.96, which is
    // below 1, so index 1. An equal rest moves on: {1, 1} at 0.5 starts with 1, not below 1, and
    // gives index 1. If no weight takes the rest, as with u 1.0 or a total of 0, the last index is
    // the answer; an empty list gives -1.
    const Case cases[] = {
        {{0, 1, 0}, 0.0f, 1},   {{0, 1, 0}, 0.5f, 1},   {{0, 1, 0}, 0.999f, 1},
        {{0, 0}, 0.0f, 1},      {{0, 0}, 0.7f, 1},      {{}, 0.5f, -1},
        {{1, 1}, 0.5f, 1},      {{1, 1}, 0.49f, 0},     {{1, 3}, 0.25f, 1},
        {{2, 1, 1}, 0.0f, 0},   {{2, 1, 1}, 0.74f, 1},  {{2, 1, 1}, 1.0f, 2},
        {{5}, 1.0f, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tools::DoRandomSelectAt(c.weights, c.u), c.index) << "u " << c.u << " of " << c.weights.size();

    EXPECT_EQ(Tools::DoRandomSelect(std::vector<float>{}), -1);
    engine::MT19937 rng(1);
    EXPECT_EQ(Tools::DoRandomSelect(std::vector<float>{}, rng), -1);
}

TEST(WeightedChoice, ASeededGeneratorReplaysItsPicks) {
    const std::vector<float> weights = {1, 2, 3, 4};
    // a and b share a seed and must agree pick by pick, while c shows that another seed leads
    // elsewhere. Each generator is advanced only by its own calls.
    engine::MT19937 a(1234), b(1234), c(99);
    std::vector<int32_t> first, second, other;
    for (int i = 0; i < 50; ++i) {
        first.push_back(Tools::DoRandomSelect(weights, a));
        second.push_back(Tools::DoRandomSelect(weights, b));
        other.push_back(Tools::DoRandomSelect(weights, c));
    }
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other);
    // Each pick used exactly one draw: u = genrand_real1 of the same stream.
    engine::MT19937 replay(1234);
    // genrand_real1 covers the closed range from 0 to 1, so u can be exactly 1, the case the table
    // above tests with {2, 1, 1}.
    EXPECT_EQ(Tools::DoRandomSelectAt(weights, static_cast<float>(replay.genrand_real1())), first[0]);

    // The engine's generator never picks a zero weight before the last index.
    engine::Random::InitState(5);
    // The leading 0 can't be picked, since no rest is below 0. The trailing 0 could come up only
    // through the fallback to the last index, so these draws leave just 1 and 2.
    std::set<int32_t> picked;
    for (int i = 0; i < 500; ++i) picked.insert(Tools::DoRandomSelect(std::vector<float>{0, 1, 1, 0}));
    EXPECT_EQ(picked, (std::set<int32_t>{1, 2}));
}

TEST(RandomTexts, BooleansNamesAndReplays) {
    engine::Random::InitState(7);
    std::set<bool> seen;
    for (int i = 0; i < 64; ++i) seen.insert(Tools::RandomBoolean());
    // A set of bool holds at most two values, so a size of 2 means that both came up within 64
    // draws.
    EXPECT_EQ(seen.size(), 2u);

    std::set<std::string> names;
    for (int i = 0; i < 300; ++i) {
        const std::string name = Tools::GetRandomName();
        // The length is counted in bytes and lies between 4 and 10, both included.
        EXPECT_GE(name.size(), 4u);
        EXPECT_LE(name.size(), 10u);
        names.insert(name);
    }
    EXPECT_GT(names.size(), 50u);
    // The same seed must give the same name, which holds only if the name draws on nothing but the
    // engine's generator.
    engine::Random::InitState(11);
    const std::string once = Tools::GetRandomName();
    engine::Random::InitState(11);
    EXPECT_EQ(Tools::GetRandomName(), once);
}

// ---- target searches ----

class ToolsTargetsTest : public core_test::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        Log::ExceptionsToLog = 0;
        // Types 2 and 3 are enemies, 3 also an obstacle.
        table_ = engine::ScriptableObject::CreateInstance<GlobalTypeInfoAsset>();
        // Ten entries whose type equals their index. Those other than 2 and 3 get no flags here,
        // which later makes type 5 a target that is no enemy.
        table_->infos.resize(10);
        for (size_t i = 0; i < table_->infos.size(); ++i) table_->infos[i].myGlobalType = static_cast<GLOBALTYPE>(i);
        table_->infos[2].flags = static_cast<int64_t>(GLOBALTYPE_FLAG::Enemy);
        table_->infos[3].flags = static_cast<int64_t>(GLOBALTYPE_FLAG::Enemy) | static_cast<int64_t>(GLOBALTYPE_FLAG::Obstacle);
        // The searches get at the type table through the ResLoad instance, so a loader has to
        // exist before any flag is tested. It holds the table even though the component is
        // disabled.
        auto* loader = engine::GameObject::Create("ResLoad")->AddComponent<ResLoad>();
        loader->enabled(false);
        loader->globalTypeInfoAsset = table_.get();
    }

    // Adds a target at the end of list_, so its index is the number of entries made before it. The
    // defaults give an enemy without a team: a negative team adds no CharacterBase at all.
    ObjectGlobalInfo* Entry(const Vector3& at, int type = 2, int8_t team = -1) {
        engine::GameObject* go = engine::GameObject::Create("Target" + std::to_string(list_.size()));
        go->transform()->position(at);
        auto* info = go->AddComponent<ObjectGlobalInfo>();
        info->globalType = static_cast<GLOBALTYPE>(type);
        if (team >= 0) go->AddComponent<CharacterBase>()->myPlayerData.teamId = team;
        list_.push_back(info);
        return info;
    }

    // Keeps the table alive for the whole test; the loader is only handed the bare pointer.
    std::shared_ptr<GlobalTypeInfoAsset> table_;
    Tools::TargetList list_;
};

TEST_F(ToolsTargetsTest, NearestTargetTiesGoToTheHigherIndexAndFiltersApply) {
    // Starts at a value that is neither a hit nor -1, so the check below proves that a failed
    // search writes the index.
    int32_t index = 7;
    EXPECT_EQ(Tools::ReturnNearestTarget(list_, Vector3::zero(), GLOBALTYPE_FLAG::Nothing, index), nullptr);
    EXPECT_EQ(index, -1);
    engine::Transform* origin = engine::GameObject::Create("Origin")->transform();
    EXPECT_EQ(Tools::ReturnNearestTarget(list_, origin, GLOBALTYPE_FLAG::Nothing, index, -1), nullptr);
    EXPECT_EQ(index, -1);

    ObjectGlobalInfo* a = Entry({0, 0, 5}, 2, 1);
    ObjectGlobalInfo* b = Entry({5, 0, 0}, 2, 2);  // same distance as a
    ObjectGlobalInfo* c = Entry({0, 0, 9}, 3, 1);
    // A null entry in the list must be skipped, not followed, by all the searches below.
    list_.push_back(nullptr);
    // a and b are both 5 away and c is 9 away. The tie goes to b at index 1.
    EXPECT_EQ(Tools::ReturnNearestTarget(list_, origin, GLOBALTYPE_FLAG::Nothing, index, -1), b);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(Tools::ReturnNearestTarget(list_, Vector3::zero(), GLOBALTYPE_FLAG::Enemy, index), b);
    // Team 2 is the caller's own: the other one at the same distance wins.
    EXPECT_EQ(Tools::ReturnNearestTarget(list_, origin, GLOBALTYPE_FLAG::Nothing, index, 2), a);
    EXPECT_EQ(index, 0);
    // Team 1 rules out both a and c, which leaves b.
    EXPECT_EQ(Tools::ReturnNearestTarget(list_, origin, GLOBALTYPE_FLAG::Nothing, int8_t{1}), b);
    // Only c carries the obstacle bit; the origin itself never counts.
    EXPECT_EQ(Tools::ReturnNearestTarget(list_, origin, GLOBALTYPE_FLAG::Obstacle), c);
    // Searching from b leaves b out, although its distance is 0. a is next at about 7.07, ahead of
    // c at about 10.3.
    EXPECT_EQ(Tools::ReturnNearestTarget(list_, b->transform(), GLOBALTYPE_FLAG::Nothing), a);
    // Without the type table only the empty flag passes.
    ResLoadBase::instance()->globalTypeInfoAsset.reset();
    // A flag can't be looked up without the table, so no entry passes. The empty flag needs no
    // lookup and gives the same answer as before.
    EXPECT_EQ(Tools::ReturnNearestTarget(list_, origin, GLOBALTYPE_FLAG::Enemy), nullptr);
    EXPECT_EQ(Tools::ReturnNearestTarget(list_, origin, GLOBALTYPE_FLAG::Nothing), b);
}

TEST_F(ToolsTargetsTest, VisibleTargetsMustBeOnScreenAliveAndInSight) {
    engine::GameObject* camObject = engine::GameObject::Create("Camera");
    auto* camera = camObject->AddComponent<engine::Camera>();
    engine::Transform* caller = engine::GameObject::Create("Caller")->transform();

    // By distance alone the order is behind (3), side (6.08), offScreen (7.21), near (10.01) and
    // far (30). The two that are out of view are closer than some valid targets, so a search that
    // ignored the screen would give a wrong answer below.
    ObjectGlobalInfo* behind = Entry({0, 0, -3});
    ObjectGlobalInfo* far = Entry({0, 0, 30});
    ObjectGlobalInfo* near = Entry({0.5f, 0, 10});
    ObjectGlobalInfo* side = Entry({1, 0, 6});
    ObjectGlobalInfo* offScreen = Entry({4, 0, 6});  // outside the portrait view's width
    (void)behind;
    (void)offScreen;

    EXPECT_EQ(Tools::ReturnNearestVisibleOnScreenTarget(list_, caller, GLOBALTYPE_FLAG::Nothing, camera, -1, 0, 0), side);
    // A killed target is passed over even though its object still exists. near then wins over
    // offScreen, which is closer but out of view.
    side->killed = true;
    EXPECT_EQ(Tools::ReturnNearestVisibleOnScreenTarget(list_, caller, GLOBALTYPE_FLAG::Nothing, camera, -1, 0, 0), near);
    // A wall on layer 8 between the caller and the near target.
    engine::GameObject* wall = engine::GameObject::Create("Wall");
    // The layer must match the bit in the mask, 1 << 8, for the wall to block the line of sight.
    wall->layer(8);
    wall->transform()->position({0, 0, 5});
    wall->AddComponent<engine::BoxCollider>();
    // The line to near crosses z = 5 at x = 0.25 and the one to far at x = 0, so the wall hides
    // both. side is killed and the other two are out of view, which leaves nothing.
    EXPECT_EQ(Tools::ReturnNearestVisibleOnScreenTarget(list_, caller, GLOBALTYPE_FLAG::Nothing, camera, -1, 0, 1 << 8),
              nullptr);
    // Raised above the wall the line is free; other layers do not block.
    EXPECT_EQ(Tools::ReturnNearestVisibleOnScreenTarget(list_, caller, GLOBALTYPE_FLAG::Nothing, camera, -1, 3, 1 << 8),
              near);
    EXPECT_EQ(Tools::ReturnNearestVisibleOnScreenTarget(list_, caller, GLOBALTYPE_FLAG::Nothing, camera, -1, 0, 1 << 9),
              near);

    // With side back in play the angles from straight ahead are about 9.5 degrees for side, 2.9
    // for near and 0 for far, so far wins in spite of its distance. The wall still stands, but no
    // blocking layer is passed in this call.
    side->killed = false;
    // By angle: straight ahead beats the nearer one to the side.
    EXPECT_EQ(Tools::ReturnNearestVisibleOnScreenTargetAtClosestAngle(list_, caller, GLOBALTYPE_FLAG::Nothing, camera, -1,
                                                                      0, Vector3::forward(), 0),
              far);
}

TEST_F(ToolsTargetsTest, DistanceConeAndRandomSelections) {
    ObjectGlobalInfo* a = Entry({0, 0, 2});
    ObjectGlobalInfo* b = Entry({0, 5, 4});  // height ignored by the cone
    ObjectGlobalInfo* c = Entry({3, 0, 0}, 5);
    ObjectGlobalInfo* d = Entry({0, 0, 50});

    Tools::TargetList near;
    // Measured from a, c is about 3.61 away and b about 5.39, so c comes first although b precedes
    // it in the list. d is 48 away, beyond the 10, and a itself is left out.
    Tools::ReturnTargetsBasedOnDistance(near, list_, a->transform(), 10.0f, GLOBALTYPE_FLAG::Nothing);
    EXPECT_EQ(near, (Tools::TargetList{c, b}));
    near.clear();
    // c has type 5, which carries no flags, so the enemy filter drops it.
    Tools::ReturnTargetsBasedOnDistance(near, list_, a->transform(), 10.0f, GLOBALTYPE_FLAG::Enemy);
    EXPECT_EQ(near, (Tools::TargetList{b}));

    Tools::TargetList cone;
    // With its height dropped the direction is straight along +z. Taken in full it would point
    // about 71.6 degrees upwards, and a would fall outside the 60. c lies 90 degrees to the side,
    // and d at 50 is beyond the range of 20.
    Tools::GetEnemiesInCone(list_, Vector3::zero(), {0, 3, 1}, 60.0f, 20.0f, cone);
    EXPECT_EQ(cone, (Tools::TargetList{a, b}));

    engine::Random::InitState(3);
    // An index already in the list counts as taken. Of the enemies at 0, 1 and 3 only two are left
    // to add, so the call returns 2 although 5 were asked for.
    std::vector<int32_t> indexes = {0};
    EXPECT_EQ(Tools::ReturnRandomEnemyTargets(list_, indexes, GLOBALTYPE_FLAG::Enemy, 5, 200), 2);
    // The picks come in random order, so they are sorted before the comparison.
    std::sort(indexes.begin(), indexes.end());
    EXPECT_EQ(indexes, (std::vector<int32_t>{0, 1, 3}));
    std::vector<int32_t> capped;
    // Four targets qualify here, but the requested amount of 2 is the limit.
    EXPECT_EQ(Tools::ReturnRandomEnemyTargets(list_, capped, GLOBALTYPE_FLAG::Nothing, 2, 200), 2);
    EXPECT_EQ(Tools::ReturnRandomEnemyTargets({}, capped, GLOBALTYPE_FLAG::Nothing, 2, 200), 0);

    std::set<engine::Transform*> drawn;
    // None of the four entries carries the obstacle flag, yet all four come up over 100 draws: the
    // flag passed here does not narrow the choice.
    for (int i = 0; i < 100; ++i) drawn.insert(Tools::ReturnRandomTarget(list_, nullptr, GLOBALTYPE_FLAG::Obstacle));
    EXPECT_EQ(drawn.size(), 4u);
    EXPECT_EQ(Tools::ReturnRandomTarget({}, nullptr, GLOBALTYPE_FLAG::Nothing), nullptr);
    (void)d;
}

TEST_F(ToolsTargetsTest, AimingRagdollsAndCollisionDamage) {
    engine::GameObject* me = engine::GameObject::Create("Me");
    auto* body = me->AddComponent<engine::Rigidbody>();
    body->velocity({0, 0, 2});
    Entry({10, 0, 10});   // 45 degrees off
    Entry({1, 0, 10});    // about 5.7 degrees off
    Entry({0, 0, 40});    // straight ahead but too far

    // Only the second entry is both within 30 degrees and near enough. The result keeps its
    // direction, so x / z is 1 / 10 = 0.1, while the height and the horizontal length are checked
    // as fixed values.
    const Vector3 aim = Tools::AutoAimToTarget(list_, Vector3::zero(), "Enemy", 30.0f, me->transform());
    EXPECT_NEAR(aim.y, 0.1f, 1e-6f);
    EXPECT_NEAR(Vector2(aim.x, aim.z).magnitude(), 6.0f, 1e-4f);
    EXPECT_NEAR(aim.x / aim.z, 0.1f, 1e-4f);
    // Nothing within the angle: the velocity doubled.
    const Vector3 none = Tools::AutoAimToTarget(list_, Vector3::zero(), "", 1.0f, me->transform());
    // The entry straight ahead lies within 1 degree but is still too far, so it can't serve as a
    // target. The body's velocity of (0, 0, 2) becomes (0, 0, 4).
    EXPECT_EQ(none, Vector3(0, 0, 4));

    // Ragdoll: the spine always gets the impact; with two children one of them may get a push.
    engine::GameObject* spine = engine::GameObject::Create("Spine");
    auto* spineBody = spine->AddComponent<engine::Rigidbody>();
    engine::Rigidbody* limbs[2];
    // The loop variable is a reference to the pointer, so the assignment inside fills the limbs
    // array.
    for (auto*& limb : limbs) {
        engine::GameObject* child = engine::GameObject::Create("Limb");
        child->transform()->SetParent(spine->transform());
        limb = child->AddComponent<engine::Rigidbody>();
    }
    engine::Random::InitState(1);
    const Vector3 impact(0, 10, 0);
    for (int i = 0; i < 40; ++i) Tools::randomRagdollForce(spine->transform(), me->transform(), impact);
    EXPECT_EQ(spineBody->forceCount(), 40);
    // Each of the 40 calls adds the unchanged impact to the spine, 40 x 10 = 400 upwards in total.
    EXPECT_EQ(spineBody->accumulatedForce(), impact * 40.0f);
    // The two bounds together say that some calls push a limb and some push none.
    EXPECT_GT(limbs[0]->forceCount() + limbs[1]->forceCount(), 0);
    EXPECT_LT(limbs[0]->forceCount() + limbs[1]->forceCount(), 40);
    // Pushes are sideways to the impact, 10 % to 30 % of |d x impact| = 10.
    for (engine::Rigidbody* limb : limbs) {
        // A limb that was never pushed has no force to measure.
        if (limb->forceCount() == 0) continue;
        const float m = limb->lastForce().magnitude();
        EXPECT_GE(m, 1.0f - 1e-4f);
        EXPECT_LE(m, 3.0f + 1e-4f);
        // A cross product is at right angles to both its factors. The impact points straight up,
        // so the push has no height.
        EXPECT_NEAR(limb->lastForce().y, 0.0f, 1e-5f);
    }

    engine::Collision hit;
    hit.relativeVelocity = {3, 4, 0};
    EXPECT_FALSE(Tools::IsCollisionDamagingBasedOnSpeedAndMass(hit, 1.0f));  // no body
    hit.rigidbody = body;
    body->mass(2.0f);
    // The speed is the length of (3, 4, 0) = 5, times the mass of 2 gives 10. That must be
    // strictly above the limit: 9.9 passes and 10 does not.
    EXPECT_TRUE(Tools::IsCollisionDamagingBasedOnSpeedAndMass(hit, 9.9f));
    EXPECT_FALSE(Tools::IsCollisionDamagingBasedOnSpeedAndMass(hit, 10.0f));
}

// ---- geometry ----

class ToolsGeometryTest : public core_test::CoreTest {
protected:
    // Both anchors sit at the parent's centre, so the size delta is the rect's real size whatever
    // the parent measures, and anchored positions count from that centre.
    engine::RectTransform* Rect(const char* name, const Vector2& size, engine::Transform* parent = nullptr) {
        auto* go = engine::GameObject::CreateWithTransform<engine::RectTransform>(name);
        auto* rect = static_cast<engine::RectTransform*>(go->transform());
        if (parent != nullptr) rect->SetParent(parent, false);
        rect->anchorMin({0.5f, 0.5f});
        rect->anchorMax({0.5f, 0.5f});
        rect->sizeDelta(size);
        return rect;
    }
};

TEST_F(ToolsGeometryTest, SafeAreaSetsTheAnchorsAsScreenFractions) {
    engine::Screen::SetResolution(1000, 2000);
    // No safe area has been set by the test yet, and the anchors come out as the full screen.
    engine::RectTransform* panel = Rect("Panel", {10, 10});
    Tools::HandleSafeAreaForPanel(panel, false);
    ExpectNear(panel->anchorMin(), {0, 0});
    ExpectNear(panel->anchorMax(), {1, 1});

    // A notch at the top and a bar at the bottom.
    engine::Screen::safeArea(engine::Rect(0, 100, 1000, 1800));
    Tools::HandleSafeAreaForPanel(panel, false);
    // The lower edge is 100 / 2000 = 0.05 and the upper one (100 + 1800) / 2000 = 0.95. The width
    // is fully usable, so x runs from 0 to 1.
    ExpectNear(panel->anchorMin(), {0, 0.05f});
    ExpectNear(panel->anchorMax(), {1, 0.95f});
    panel->anchorMin({0.2f, 0.3f});
    panel->anchorMax({0.4f, 0.5f});
    // With true only the top anchor follows the safe area. The other three values must stay as set
    // just above.
    Tools::HandleSafeAreaForPanel(panel, true);
    ExpectNear(panel->anchorMin(), {0.2f, 0.3f});
    ExpectNear(panel->anchorMax(), {0.4f, 0.95f});
}

TEST_F(ToolsGeometryTest, NotificationBadgesGoToTheParentsCorners) {
    testing_support::TempBundles files;
    // The prefab asks for a RectTransform; a plain transform would have no anchored position to
    // check and would fail the cast below.
    files.write("resources", {{"Prefabs/GUI/Badge.prefab", R"({"name": "Badge", "transform": {"type": "RectTransform"}})"}});
    engine::Resources::folder(files.dir());
    engine::RectTransform* parent = Rect("Button", {200, 100});

    struct Case {
        engine::TextAnchor corner;
        Vector2 position;
    };
    // Positions count from the parent's centre. With the default size argument the badge is taken
    // as 1 x 1, so it sits (200 - 1) / 2 = 99.5 across and (100 - 1) / 2 = 49.5 up, with signs set
    // by the corner.
    const Case cases[] = {
        {engine::TextAnchor::UpperLeft, {-99.5f, 49.5f}},
        {engine::TextAnchor::MiddleCenter, {0, 0}},
        {engine::TextAnchor::LowerRight, {99.5f, -49.5f}},
        {engine::TextAnchor::UpperRight, {99.5f, 49.5f}},
    };
    for (const Case& c : cases) {
        engine::Transform* badge = Tools::addNotificationObject("Prefabs/GUI/Badge", parent, c.corner);
        ASSERT_NE(badge, nullptr);
        EXPECT_EQ(badge->parent(), parent);
        auto* rect = dynamic_cast<engine::RectTransform*>(badge);
        ASSERT_NE(rect, nullptr);
        ExpectNear(rect->anchoredPosition(), c.position);
    }
    // A bigger badge stays inside: (200 - 40) / 2 across, (100 - 20) / 2 up.
    auto* big = dynamic_cast<engine::RectTransform*>(
        Tools::addNotificationObject("Prefabs/GUI/Badge", parent, engine::TextAnchor::UpperLeft, nullptr, {40, 20, 1}));
    ASSERT_NE(big, nullptr);
    ExpectNear(big->anchoredPosition(), {-80, 40});

    // A missing prefab gives null and a single log entry with its path, without an exception to
    // catch.
    EXPECT_EQ(Tools::addNotificationObject("Prefabs/GUI/Missing", parent), nullptr);
    EXPECT_EQ(log.count("Notification prefab load failed Prefabs/GUI/Missing"), 1);
    // The folder setting outlives the test, while the temporary files go with the local variable,
    // so it must not keep pointing at them.
    engine::Resources::folder("");
}

TEST_F(ToolsGeometryTest, CanvasAndViewportConversions) {
    engine::RectTransform* canvas = Rect("Canvas", {800, 600});
    canvas->position({100, 50, 0});
    EXPECT_EQ(Tools::CanvasWorldPosToViewportPoint({100, 50, 7}, canvas), Vector3(0.5f, 0.5f, 7));
    // The canvas is 800 x 600 around (100, 50): (500 - 100) / 800 + 0.5 = 1 across and (350 - 50)
    // / 600 + 0.5 = 1 up. z is passed through, as the 7 above shows.
    EXPECT_EQ(Tools::CanvasWorldPosToViewportPoint({500, 350, 0}, canvas), Vector3(1, 1, 0));
    // The reverse way measures from the centre: (0 - 0.5) x 800 = -400 and (1 - 0.5) x 600 = 300.
    // The canvas position plays no part in it.
    ExpectNear(Tools::ViewportPosToCanvasAnchoredPos(canvas, {0, 1}), {-400, 300});
    ExpectNear(Tools::ViewportPosToCanvasAnchoredPos(canvas, {0.75f, 0.5f}), {200, 0});

    auto* camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    // The point the camera looks at is the viewport's centre, so the canvas centre.
    ExpectNear(Tools::WorldPosToCanvasAnchoredPos({0, 0, 10}, canvas, camera), {0, 0});
    // The canvas is passed as the object too, so the point is its own centre. That is the middle
    // of the view, 10 units in front of the camera.
    const Vector3 back = Tools::CanvasObjectToCamera(canvas, canvas, camera, 10.0f);
    EXPECT_NEAR(back.x, 0.0f, 1e-3f);
    EXPECT_NEAR(back.y, 0.0f, 1e-3f);
    EXPECT_NEAR(back.z, 10.0f, 1e-3f);

    // The arguments are the field of view, the aspect and the distance: 2 x 5 x tan 45 = 10 high,
    // and twice that wide.
    const Vector2 view = Tools::CameraViewportSize(90.0f, 2.0f, 5.0f);
    ExpectNear(view, {20, 10});
    // The sprite's size times its scale is (6, 2); divided by the view of (12, 8) that is (0.5,
    // 0.25).
    ExpectNear(Tools::GetSpriteViewportSize({2, 4}, {3, 0.5f, 1}, {12, 8}), {0.5f, 0.25f});

    // Without an event system the raycast leaves the shared list as it is.
    Tools::GraphicsRaycast_list().clear();
    Tools::GraphicsRaycast(nullptr, {10, 10});
    EXPECT_TRUE(Tools::GraphicsRaycast_list().empty());
    // Clearing a vector keeps its capacity, so the room set aside for hits is still there.
    EXPECT_GE(Tools::GraphicsRaycast_list().capacity(), 4u);
}

TEST_F(ToolsGeometryTest, GroundFootprintsOfPerspectiveAndOrthographicViews) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // The lens field has two meanings, chosen by ortho: a field of view in degrees, or half the
    // view's height in units.
    struct Case {
        const char* what;
        bool ortho;
        float pitch;  // degrees down
        float yaw;
        float lens;  // field of view, or orthographic size
        float aspect;
        Vector2 footprint;
    } cases[] = {
        // 10 units up looking straight down: 2 x 10 x tan 45 high, twice that wide.
        {"perspective, straight down", false, 90, 0, 90, 2, {40, 20}},
        // Tilted 45 down with a 60 degree view: the far corners meet the ground at z = 10 / tan 15,
        // x = +-19.32; the near ones at z = 10 / tan 75.
        {"perspective, tilted", false, 45, 0, 60, 1, {38.637f, 34.641f}},
        // The top edge of the view points 10 degrees above the horizon.
        {"perspective, to the horizon", false, 20, 0, 60, 1, {kInf, kInf}},
        {"perspective, looking up", false, -30, 0, 60, 1, {kInf, kInf}},
        {"orthographic, straight down", true, 90, 0, 5, 2, {20, 10}},
        // The view's 10 x 10 stretches to 10 x 10 / sin 45 on the ground; turned 30 degrees about the
        // vertical, its box is (10 cos 30 + 14.142 sin 30, 10 sin 30 + 14.142 cos 30).
        {"orthographic, tilted and turned", true, 45, 30, 5, 1, {15.731f, 17.247f}},
        {"orthographic, level", true, 0, 0, 5, 1, {kInf, kInf}},
    };
    auto* camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    // Only the height of 10 enters the expected sizes. The offsets in x and z would show up if a
    // result depended on where the camera stands.
    camera->transform()->position({3, 10, -4});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        camera->transform()->rotation(engine::Quaternion::Euler(c.pitch, c.yaw, 0));
        // The lens value that the tested form should not read gets a fixed filler, so a form that
        // read the wrong one would miss its expected size.
        camera->fieldOfView(c.ortho ? 60.0f : c.lens);
        camera->orthographicSize(c.ortho ? c.lens : 1.0f);
        camera->aspect(c.aspect);
        // The loop never switches the camera's own projection, so the function called is what
        // decides between the two calculations.
        const Vector2 got = c.ortho ? Tools::CameraViewportSizeAtGroundLevelOrtho(camera)
                                    : Tools::CameraViewportSizeAtGroundLevel(camera);
        // Infinity minus infinity is not a number, so these cases are tested for being infinite
        // instead of by a difference.
        if (std::isinf(c.footprint.x)) {
            EXPECT_TRUE(std::isinf(got.x) && std::isinf(got.y)) << got.x << ", " << got.y;
        } else {
            // The expected sizes are rounded to three decimals, which calls for a wider tolerance
            // than the default.
            ExpectNear(got, c.footprint, 1e-3f);
        }
    }
    // Each form keeps to its own projection, whatever the camera's setting; no camera, no footprint.
    camera->transform()->rotation(engine::Quaternion::Euler(90, 0, 0));
    camera->orthographic(true);
    camera->aspect(1.0f);
    camera->fieldOfView(90.0f);
    // The camera is now set to orthographic, yet the perspective form still works from the field
    // of view: 2 x 10 x tan 45 = 20, and the aspect of 1 makes it square.
    ExpectNear(Tools::CameraViewportSizeAtGroundLevel(camera), {20, 20}, 1e-3f);
    EXPECT_EQ(Tools::CameraViewportSizeAtGroundLevel(nullptr), Vector2::zero());
    EXPECT_EQ(Tools::CameraViewportSizeAtGroundLevelOrtho(nullptr), Vector2::zero());
}

TEST(ToolsPoints, AxisExtremesAndCounterClockwiseOrder) {
    const std::vector<Vector3> points = {{1, 5, -2}, {-3, 0, 4}, {2, -1, 1}};
    // Each axis is taken on its own, so the result need not be one of the points: -3 comes from
    // the second, -1 from the third and -2 from the first.
    EXPECT_EQ(Tools::GetMinOrMaxBoundsForVector3Axels(points, false), Vector3(-3, -1, -2));
    EXPECT_EQ(Tools::GetMinOrMaxBoundsForVector3Axels(points, true), Vector3(2, 5, 4));
    EXPECT_EQ(Tools::GetMinOrMaxBoundsForVector3Axels(std::span<const Vector3>(points).first(1), true), Vector3(1, 5, -2));
    // No points give zero, which looks the same as a real extreme at the origin.
    EXPECT_EQ(Tools::GetMinOrMaxBoundsForVector3Axels({}, true), Vector3::zero());

    // An outline around (10, 20) in a scrambled order, with heights that play no part: a square's corners,
    // points straight along -x and +x, and two points nearer the centre at the angles of two corners.
    std::vector<Vector3> shape = {{11, 7, 21}, {9, 0, 19}, {11, 3, 19}, {9, 1, 21}, {8, 0, 20},
                                  {10.5f, 0, 20.5f}, {12, 0, 20}, {9.5f, 2, 19.5f}};
    Tools::SortVerticiesCounterClockWise(shape);
    // The order is by angle in the x/z plane around the mean point (10, 20), rising from just
    // above -180 degrees: two at -135, then -45, 0, two at 45, 135, and last 180 for the point
    // along -x. At equal angles the nearer point comes first, so (9.5, 19.5) precedes (9, 19)
    // although the input has them the other way round. Heights travel with their points.
    const std::vector<Vector3> expected = {{9.5f, 2, 19.5f}, {9, 0, 19},  {11, 3, 19}, {12, 0, 20},
                                           {10.5f, 0, 20.5f}, {11, 7, 21}, {9, 1, 21},  {8, 0, 20}};
    EXPECT_EQ(shape, expected);
    std::vector<Vector3> none;
    Tools::SortVerticiesCounterClockWise(none);
    EXPECT_TRUE(none.empty());
}

TEST_F(ToolsGeometryTest, ScrollListsAreSizedForTheirCells) {
    engine::RectTransform* content = Rect("Content", {10, 10});
    auto* grid = content->gameObject()->AddComponent<engine::GridLayoutGroup>();
    grid->cellSize({100, 50});
    grid->spacing({10, 5});
    engine::RectOffset padding;
    padding.left = 20;
    padding.right = 30;
    padding.top = 7;
    padding.bottom = 3;
    grid->padding(padding);

    Tools::SetScrollRectSizeHorizontal(grid, nullptr, 4);
    // Four cells with their gaps, plus the padding of 20 + 30, less the gap after the last cell:
    // 440 + 50 - 10 = 480. With null as the second argument the size goes to the rect the grid
    // itself sits on.
    EXPECT_FLOAT_EQ(content->rect().width, 110.0f * 4 + 50 - 10);
    Tools::SetScrollRectSizeVertical(grid, nullptr, 3);
    // The same sum upwards, with the top and bottom padding: 165 + 10 - 5 = 170.
    EXPECT_FLOAT_EQ(content->rect().height, 55.0f * 3 + 10 - 5);
    Tools::SetScrollRectPositionAndSize(grid, nullptr, 2.0f, 5);
    // This form makes room for one cell more than the 5 passed: 660 + 50 - 10 = 700.
    EXPECT_FLOAT_EQ(content->rect().width, 110.0f * 6 + 50 - 10);
}

TEST_F(ToolsGeometryTest, MeshTextAndAngleMeasures) {
    auto* mesh = engine::RuntimeAssets::Create<engine::Mesh>();
    mesh->vertices({{-1, 0, -2}, {1, 0, 3}, {0.5f, 2, 0}});
    engine::Transform* t = engine::GameObject::Create("Holder")->transform();
    t->position({10, 0, 0});
    t->localScale({2, 1, 1});
    // The vertices span -1 to 1 in x; doubled by the scale and moved by 10 that is 8 to 12. In z
    // neither scale nor position changes anything, so -2 to 3 stays.
    ExpectNear(Tools::GetWorldBoundsX(mesh, t), {8, 12});
    ExpectNear(Tools::GetWorldBoundsZ(mesh, t), {-2, 3});
    EXPECT_FLOAT_EQ(Tools::GetWorldSpaceSizeX(mesh, t), 4.0f);
    EXPECT_FLOAT_EQ(Tools::GetWorldSpaceSizeZ(mesh, t), 5.0f);

    const std::vector<Vector3> points = {{0, 5, 0}, {2, 9, 4}, {4, -1, 2}};
    // x and z are averaged to 2 each, while y comes out as 0 although the heights average about
    // 4.33.
    EXPECT_EQ(Tools::findCentroid(points), Vector3(2, 0, 2));
    EXPECT_EQ(Tools::findCentroid({}), Vector3::zero());

    // The text sits on the object scaled by 2 in x, which is where the factor 2 in the expected
    // width comes from.
    auto* text = t->gameObject()->AddComponent<engine::TextMesh>();
    text->SetCharacterAdvance(U'a', 10.0f);
    text->SetCharacterAdvance(U'b', 6.0f);
    text->characterSize(0.5f);
    text->text("ab\naaa\nb?");  // the widest line is "aaa"; '?' has no glyph
    // The lines measure 16, 30 and 6, so "aaa" counts: 30 x 0.5 x 2 x 0.1 = 3. The height is
    // reported as 0.
    ExpectNear(Tools::TextMeshSize(text), {30.0f * 0.5f * 2.0f * 0.1f, 0});

    // The expected numbers rest on pi in float precision, 3.1415927410125732. The more exact
    // double value would differ from the eighth digit on and fail these comparisons. Both
    // directions share the constant, so a round trip gives back 0.25.
    EXPECT_DOUBLE_EQ(Tools::RadianToDegree(1.0), 57.29577791868205);
    EXPECT_DOUBLE_EQ(Tools::DegreeToRadian(180.0), 3.1415927410125732);
    EXPECT_DOUBLE_EQ(Tools::DegreeToRadian(Tools::RadianToDegree(0.25)), 0.25);
}

}  // namespace
