// The object pool: last-in first-out hand-outs and extra instances, references that die with a return,
// misuse lines, the z-ordered list of items in use, parking positions, the three return behaviours, the
// pooled-object info on instances destroyed from outside, and hand-outs that allocate nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "assets/ObjectGlobalInfo.h"
#include "assets/ObjectPool.h"
#include "core/CoreTestFixture.h"
#include "engine/object/GameObject.h"
#include "support/CountingAllocator.h"

namespace {

using Brisko::Base::ObjectPool;
using Item = ObjectPool::ObjectPoolItem;

// The pool keeps raw pointers to engine objects, so the template and the parent are made afresh in
// SetUp for each test. The helpers below build a stocked pool, read its list of items in use and
// move an item within that list.
class ObjectPoolTest : public core_test::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        Log::ExceptionsToLog = 0;
        prefab_ = engine::GameObject::Create("Coin");
        // The component sits on the template so that the clones made from it carry one too; the
        // tests read the killed flag and the stored item reference from the clones.
        prefab_->AddComponent<ObjectGlobalInfo>();
        parent_ = engine::GameObject::Create("Pools")->transform();
    }

    // Ids are given in the order of adding, starting at 1, so a stock of 3 holds ids 1, 2 and 3
    // with id 3 on top. The parent, position and offset must be set before the loop, because an
    // item is parked while it is being added.
    std::unique_ptr<ObjectPool> Pool(int stock, const char* name = "coins") {
        auto pool = std::make_unique<ObjectPool>(prefab_->transform(), name, 8);
        pool->DefaultParent = parent_;
        pool->DefaultPosition = {-60, 0, -10};
        // The offset is multiplied by the id: id 3 parks at y = 0 + 3 x 2 = 6, with x and z
        // unchanged.
        pool->DefaultPositionOffsetPerItem = {0, 2, 0};
        for (int i = 0; i < stock; ++i) pool->AddItemToPool(true);
        return pool;
    }

    // The items in use from the first to the last node.
    static std::vector<int32_t> AliveIds(const ObjectPool& pool) {
        std::vector<int32_t> ids;
        // Follows the Next links by hand, so a broken link shows up here even when Count() is
        // right.
        for (const ObjectPool::Node* n = pool.AliveObjects.First(); n != nullptr; n = n->Next) ids.push_back(n->Value->Id);
        return ids;
    }

    // Moving the transform does not reorder the list by itself; FixPositionInPool has to follow
    // each move. The item must be in use, since a returned one is refused with false.
    static void PlaceAt(Item* item, float z) {
        item->GetTransform()->position({0, 0, z});
        item->FixPositionInPool();
    }

    engine::GameObject* prefab_ = nullptr;
    // Parent of the parked instances, and also the first part of the path in the misuse line
    // ("/Pools/...").
    engine::Transform* parent_ = nullptr;
};

// With ids 1 to 3 in stock the hand-outs are 3, 2, 1. The fourth finds nothing and instantiates id
// 4, which counts as instantiated but not as pooled.
TEST_F(ObjectPoolTest, HandsOutTheLastAddedFirstAndMakesAnExtraWhenDry) {
    auto pool = Pool(3);
    EXPECT_EQ(pool->CountAvailable(), 3);
    for (int32_t expected : {3, 2, 1}) {
        Item* item = pool->TakeItem(true);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->Id, expected);
        EXPECT_TRUE(item->IsPooled());
        EXPECT_TRUE(item->GetTransform()->gameObject()->activeSelf());
        EXPECT_EQ(item->GetTransform()->gameObject()->name(), "Coin(pooled - active) id " + std::to_string(expected));
    }

    Item* extra = pool->TakeItem(true);
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->Id, 4);
    EXPECT_FALSE(extra->IsPooled());
    engine::GameObject* extraObject = extra->GetTransform()->gameObject();
    EXPECT_EQ(extraObject->name(), "Coin(not pooled - active) id 4");
    EXPECT_TRUE(extraObject->activeSelf());
    EXPECT_EQ(pool->CountInstantiated, 4);
    // A hand-out appends to the list and nothing has been placed by z yet, so the list shows the
    // order of taking.
    EXPECT_EQ(AliveIds(*pool), (std::vector<int32_t>{3, 2, 1, 4}));

    // The extra instance is destroyed on its return; the stock is not.
    engine::Ptr<engine::GameObject> watch(extraObject);
    extra->ReturnToPool();
    // The destruction takes effect with the frame, so the watching pointer is read after it.
    Frames(1);
    EXPECT_FALSE(watch);
    EXPECT_EQ(pool->CountInstantiatedDestroyed, 1);
    // The three stock items are still in use and the extra one was not pushed, so nothing is
    // available.
    EXPECT_EQ(pool->CountAvailable(), 0);
    EXPECT_EQ(AliveIds(*pool), (std::vector<int32_t>{3, 2, 1}));
}

// A reference stores the item's number at the moment it was made. The number is renewed at the
// return and again at the next hand-out: a reference holding n faces n + 1 after the return and n
// + 2 after the second take.
TEST_F(ObjectPoolTest, AReferenceDiesAtTheReturnAndStaysDead) {
    auto pool = Pool(1);
    ObjectPool::ItemReference ref = pool->TakeItemReference(true);
    ASSERT_TRUE(ref.IsAlive());
    Item* item = ref.Item();
    ASSERT_NE(item, nullptr);
    // The hand-out also writes the reference into the instance's own info component, which is how
    // an instance can find its way back to its item.
    EXPECT_EQ(item->GetTransform()->gameObject()->GetComponent<ObjectGlobalInfo>()->objectPoolItemReference.ObjectInstanceId(),
              ref.ObjectInstanceId());

    item->ReturnToPool();
    EXPECT_FALSE(ref.IsAlive());
    // Valid means bound to an item at some time, alive means still the same hand-out. A dead
    // reference therefore stays valid, while a default one is neither.
    EXPECT_TRUE(ref.IsValid());
    EXPECT_EQ(ref.Item(), nullptr);

    // The same item handed out again: the old reference's number is two renewals behind.
    Item* again = pool->TakeItem(true);
    EXPECT_EQ(again, item);
    EXPECT_FALSE(ref.IsAlive());
    Item* handed = nullptr;
    // This overload fills in the item even when it answers false, so a caller must go by the
    // answer and not by the pointer.
    EXPECT_FALSE(ref.IsAlive(handed));
    EXPECT_EQ(handed, item);
    // The renewal adds one and keeps the number it replaced in InstanceIdOld.
    EXPECT_EQ(item->InstanceIdOld + 1, item->InstanceId);

    EXPECT_FALSE(ObjectPool::ItemReference().IsValid());
    EXPECT_FALSE(ObjectPool::ItemReference().IsAlive());
}

TEST_F(ObjectPoolTest, ReturningTwiceLogsAndChangesNothing) {
    auto pool = Pool(2);
    Item* item = pool->TakeItem(true);
    item->ReturnToPool();
    // Taken after the first, proper return, so the comparison below covers the second call alone.
    const int32_t instanceId = item->InstanceId;
    const int32_t returned = pool->CountReturnedToPool;
    log.clear();

    item->ReturnToPool();
    EXPECT_EQ(log.count("ReturnToPool called for inactive item 2 /Pools/Coin(pooled) id 2"), 1);
    EXPECT_EQ(item->InstanceId, instanceId);
    EXPECT_EQ(pool->CountReturnedToPool, returned);
    // Two and not three: a second push of the same item would later hand one instance to two
    // users.
    EXPECT_EQ(pool->CountAvailable(), 2);
    EXPECT_FALSE(item->FixPositionInPool());
}

TEST_F(ObjectPoolTest, ItemsInUseStayInAscendingZ) {
    auto pool = Pool(5);
    Item* a = pool->TakeItem(true);  // id 5
    Item* b = pool->TakeItem(true);  // id 4
    Item* c = pool->TakeItem(true);  // id 3
    // Placed out of order at 30, 10 and 20; ascending z then reads id 5 (10), id 4 (20), id 3
    // (30).
    PlaceAt(c, 30);
    PlaceAt(a, 10);
    PlaceAt(b, 20);
    ASSERT_EQ(AliveIds(*pool), (std::vector<int32_t>{5, 4, 3}));

    // Same z as an item in use: goes behind it.
    Item* d = pool->TakeItem(true);  // id 2, appended at the end
    PlaceAt(d, 20);
    // Ids 4 and 2 both stand at 20. The later one goes behind the earlier, so the order is 10, 20,
    // 20, 30.
    EXPECT_EQ(AliveIds(*pool), (std::vector<int32_t>{5, 4, 2, 3}));

    // Nearer than everything: becomes first. Already first and unchanged: stays.
    PlaceAt(c, 5);
    // Id 3 jumps from the end (30) to the front (5), while the others keep their order.
    EXPECT_EQ(AliveIds(*pool), (std::vector<int32_t>{3, 5, 4, 2}));
    PlaceAt(c, 5);
    EXPECT_EQ(AliveIds(*pool), (std::vector<int32_t>{3, 5, 4, 2}));

    // Farther than everything: goes last.
    PlaceAt(a, 99);
    EXPECT_EQ(AliveIds(*pool), (std::vector<int32_t>{3, 4, 2, 5}));
    EXPECT_EQ(pool->AliveObjects.Count(), 4);
    // The tail must follow the move as well, because hand-outs append behind it.
    EXPECT_EQ(pool->AliveObjects.Last()->Value, a);
}

TEST_F(ObjectPoolTest, ReturnBehaviours) {
    struct Case {
        ObjectPool::OnObjectPooledBehaviour behaviour;
        bool instanceLives;
        // Items the return adds to the stock. One of three is taken, so 2 remain and the total is
        // 3 for Disable and 2 for the other two.
        int backOnStack;
    };
    const Case cases[] = {
        {ObjectPool::OnObjectPooledBehaviour::Disable, true, 1},
        {ObjectPool::OnObjectPooledBehaviour::Destroy, false, 0},
        {ObjectPool::OnObjectPooledBehaviour::DisableAndRemoveFromPool, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.behaviour));
        auto pool = Pool(3);
        pool->onObjectPooledBehaviour = c.behaviour;
        Item* item = pool->TakeItem(true);  // id 3
        engine::Transform* t = item->GetTransform();
        // Detached and moved away first, so that the return has a parent and a position to
        // restore.
        t->SetParent(nullptr);
        t->position({5, 5, 5});
        engine::Ptr<engine::GameObject> watch(t->gameObject());
        // A copy of its own, because it is asked again after the pool is gone.
        const ObjectPool::ItemReference ref = item->GetReference();

        item->ReturnToPool();
        Frames(1);
        EXPECT_FALSE(ref.IsAlive());
        EXPECT_EQ(static_cast<bool>(watch), c.instanceLives);
        EXPECT_EQ(pool->CountAvailable(), 2 + c.backOnStack);
        EXPECT_EQ(pool->AliveObjects.Count(), 0);
        EXPECT_EQ(pool->CountReturnedToPool, 1);
        // Both surviving cases get the parent, the inactive state and the pooled name back, even
        // the one that leaves the stock.
        if (c.instanceLives) {
            EXPECT_FALSE(watch->activeSelf());
            EXPECT_EQ(watch->transform()->parent(), parent_);
            EXPECT_EQ(watch->name(), "Coin(pooled) id 3");
        }
        if (c.backOnStack == 1) {
            // Parked at DefaultPosition + id x offset.
            EXPECT_EQ(watch->transform()->position(), engine::Vector3(-60, 6, -10));
            // The item returned last lies on top, so it is also the next one out.
            EXPECT_EQ(pool->TakeItem(true), item);
        }
        // The record behind a reference outlives the pool.
        pool.reset();
        EXPECT_FALSE(ref.IsAlive());
        Frames(1);
    }
}

TEST_F(ObjectPoolTest, StockIsParkedInactiveInARowAboveTheDefaultPosition) {
    auto pool = Pool(3);
    for (const Item* item : pool->PooledItems) {
        const engine::GameObject* go = item->GetTransform()->gameObject();
        EXPECT_FALSE(go->activeSelf());
        EXPECT_EQ(item->GetTransform()->parent(), parent_);
        // The expected place comes from the item's own id, so the order of PooledItems does not
        // matter: y is 2, 4 and 6.
        EXPECT_EQ(item->GetTransform()->position(), engine::Vector3(-60, 2.0f * static_cast<float>(item->Id), -10));
        // An item in stock counts as killed; the flag is false while the item is handed out.
        EXPECT_TRUE(go->GetComponent<ObjectGlobalInfo>()->killed);
    }
}

TEST_F(ObjectPoolTest, InstanceDestroyedWhileInUseReturnsOnceAndIsNotDestroyedAgain) {
    auto pool = Pool(2);
    Item* item = pool->TakeItem(true);
    ObjectGlobalInfo* info = item->GetTransform()->gameObject()->GetComponent<ObjectGlobalInfo>();
    ASSERT_FALSE(info->killed);
    const ObjectPool::ItemReference ref = item->GetReference();
    log.clear();

    // Goes past ReturnToPool on purpose: the dying instance has to report to the pool through the
    // reference in its info component.
    engine::Object::Destroy(item->GetTransform()->gameObject());
    Frames(1);

    EXPECT_FALSE(ref.IsAlive());
    // One return is counted although nobody called ReturnToPool, and the item leaves the list in
    // use.
    EXPECT_EQ(pool->CountReturnedToPool, 1);
    EXPECT_EQ(pool->AliveObjects.Count(), 0);
    EXPECT_EQ(pool->CountAvailable(), 1);  // not pushed back
    EXPECT_EQ(item->correctlyDestroyed, 0);
    EXPECT_TRUE(log.entries().empty());

    // The remaining stock hands out normally, and a dry stack makes an extra again.
    EXPECT_EQ(pool->TakeItem(true)->Id, 1);
    // Id 2 died and its number is not used again, so the extra one gets the next number, 3.
    EXPECT_EQ(pool->TakeItem(true)->Id, 3);
}

TEST_F(ObjectPoolTest, TypedItemsAndTemplatesForTheType) {
    // A pool without a template of its own; items are added with a type number and taken by it.
    ObjectPool pool("effects", 4);
    pool.DefaultParent = parent_;
    engine::GameObject* spark = engine::GameObject::Create("Spark");
    engine::GameObject* smoke = engine::GameObject::Create("Smoke");
    // The object passed in becomes the pooled instance itself, not a copy, and is renamed in
    // place.
    pool.AddItemToPool(spark->transform(), 7, true);
    pool.AddItemToPool(smoke->transform(), 9, true);
    EXPECT_EQ(spark->name(), "Spark(pooled) id 1");

    Item* seven = pool.TakeItem(7, nullptr, true);
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(seven->GetTransform(), spark->transform());
    EXPECT_EQ(spark->name(), "Spark(pooled - active) id 1");
    // The name without its state suffix is kept aside, so the suffix can be rewritten at each
    // change of state.
    EXPECT_EQ(seven->OriginalName, "Spark");

    // None of type 7 left: without a template nothing, with one an extra of that template and type.
    EXPECT_EQ(pool.TakeItem(7, nullptr, true), nullptr);
    Item* extra = pool.TakeItem(7, prefab_->transform(), true);
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->Type(), 7);
    // Ids run across the types: spark is 1, smoke is 2, so the extra one is 3 although it is the
    // second of type 7.
    EXPECT_EQ(extra->GetTransform()->gameObject()->name(), "Coin(not pooled - active) id 3");
    // What remains is the smoke item of type 9, which a request for type 7 leaves alone.
    EXPECT_EQ(pool.CountAvailable(), 1);
}

TEST_F(ObjectPoolTest, ConstructionMistakesAreLogged) {
    ObjectPool noPrefab(nullptr, "empty", 4);
    EXPECT_EQ(log.count("null prefab for pool empty"), 1);
    EXPECT_FALSE(noPrefab.PrefabSet);
    // Without a template both calls answer null instead of an item, so callers have to check.
    EXPECT_EQ(noPrefab.TakeItem(true), nullptr);
    EXPECT_EQ(noPrefab.AddItemToPool(true), nullptr);

    ObjectPool noName(prefab_->transform(), "", 4);
    EXPECT_EQ(log.count("no name given for pool"), 1);
    EXPECT_TRUE(noName.PrefabSet);
    // The name is prepared up to the id, trailing space included; only the number is appended at a
    // hand-out.
    EXPECT_EQ(noName.NamePooledActive, "Coin(pooled - active) id ");

    noName.ReservePoolSize(40);
    EXPECT_GE(noName.Capacity(), 40);
}

TEST_F(ObjectPoolTest, ClearDestroysEverythingAndKillsReferences) {
    auto pool = Pool(3);
    Item* inUse = pool->TakeItem(true);
    const ObjectPool::ItemReference ref = inUse->GetReference();
    std::vector<engine::Ptr<engine::GameObject>> watched;
    // Stock and items in use are watched alike: two from the stock and the one taken.
    for (const auto* item : pool->PooledItems) watched.emplace_back(item->GetTransform()->gameObject());
    watched.emplace_back(inUse->GetTransform()->gameObject());
    log.clear();

    // Takes the owning pointer by reference and empties it.
    ObjectPool::Destroy(pool);
    EXPECT_EQ(pool, nullptr);
    // Checked before the frame runs: references die with the call, ahead of the instances
    // themselves.
    EXPECT_FALSE(ref.IsAlive());
    Frames(1);
    for (const auto& w : watched) EXPECT_FALSE(w);
    // The dying instances find their references dead: nothing returns, nothing is logged.
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(ObjectPoolTest, HandOutsAndReturnsAllocateNothing) {
    auto pool = Pool(4);
    std::vector<Item*> taken;
    // Reserved up front, and clear() keeps the memory, so the test's own list does not disturb the
    // count.
    taken.reserve(4);
    // Takes exactly the stock of 4, since a fifth take would instantiate. Returning in the order
    // of taking turns the stack round: one round hands out 4, 3, 2, 1 and the next 1, 2, 3, 4.
    // With z equal to the id, every other round has to reorder the list.
    auto cycle = [&] {
        for (int k = 0; k < 4; ++k) taken.push_back(pool->TakeItem(true));
        for (Item* item : taken) {
            item->GetTransform()->position({0, 0, static_cast<float>(item->Id)});
            item->FixPositionInPool();
        }
        for (Item* item : taken) item->ReturnToPool();
        taken.clear();
    };
    // The warm-up covers both hand-out orders and lets buffers reach their final size before
    // counting starts.
    for (int warm = 0; warm < 3; ++warm) cycle();

    tibbo::test::AllocationCounter counter;
    for (int k = 0; k < 100; ++k) cycle();
    EXPECT_EQ(counter.count(), 0u);
    EXPECT_EQ(pool->CountAvailable(), 4);
}

}  // namespace
