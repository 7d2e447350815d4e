#pragma once
// A pool of instances of one object template (or of several, told apart by a type number), so that coins,
// collectables, obstacles and effects are reused instead of made and destroyed during a run.
//
// Two collections: the stack of parked, inactive items (handed out last-in first-out) and AliveObjects,
// the linked list of the items in use, which users keep in ascending z (FixPositionInPool after placing
// an item) so that a walk can stop once it passes the range it needs. Every hand-out and every return
// gives the item a new instance number, so an ItemReference taken earlier can tell that its object has
// been recycled since.
//
// The pool's stock is what AddItemToPool made. When the stack runs dry a hand-out makes an extra
// instance, which is destroyed when it comes back. The pool owns its items: each item's list node and
// its three instance names are made once with the item, so handing out from the stack and returning
// allocate nothing. An item the pool stops using (returned as DisableAndRemoveFromPool or Destroy, or
// whose instance was destroyed while in use) stays owned by the pool until Clear; references keep an
// item's record alive, so asking a reference about a cleared pool's item is safe.
//
// The pool is a plain object owned by its user; destroying it clears it. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"

namespace Brisko::Base {

class ObjectGlobalInfoBase;

class ObjectPool {
public:
    // What happens to a pooled item when it is returned.
    enum class OnObjectPooledBehaviour : int32_t {
        Disable = 0,                   // deactivated, back on the stack, parked
        Destroy = 1,                   // its instance is destroyed
        DisableAndRemoveFromPool = 2,  // deactivated and no longer used by the pool
    };

    static constexpr std::string_view NameSuffixPooled = "(pooled) id ";
    static constexpr std::string_view NameSuffixPooledActive = "(pooled - active) id ";
    static constexpr std::string_view NameSuffixNotPooledActive = "(not pooled - active) id ";

    class ObjectPoolItem;
    class AliveList;

    // A node of AliveObjects; every item owns one.
    struct Node {
        ObjectPoolItem* Value = nullptr;
        Node* Next = nullptr;
        Node* Previous = nullptr;
        AliveList* List = nullptr;
    };

    // The doubly linked list of items in use. Walk it with First()/Last() and Node::Next/Previous.
    class AliveList {
    public:
        Node* First() const { return first_; }
        Node* Last() const { return last_; }
        int32_t Count() const { return count_; }
        void AddLast(Node* node);
        void AddFirst(Node* node);
        void AddAfter(Node* anchor, Node* node);
        // False when the node is not in this list.
        bool Remove(Node* node);

    private:
        Node* first_ = nullptr;
        Node* last_ = nullptr;
        int32_t count_ = 0;
    };

    // A reference to an item as it was when the reference was taken. _ObjectInstanceId 0 is the empty
    // reference.
    struct ItemReference {
        int32_t _ObjectInstanceId = 0;
        std::shared_ptr<ObjectPoolItem> MyItem;

        ItemReference() = default;
        ItemReference(int32_t instanceId, std::shared_ptr<ObjectPoolItem> item)
            : _ObjectInstanceId(instanceId), MyItem(std::move(item)) {}

        // The stored number is not 0 and still the item's instance number.
        bool IsAlive() const;
        // The same; hands out the item whatever the answer.
        bool IsAlive(ObjectPoolItem*& item) const;
        bool IsValid() const { return _ObjectInstanceId != 0; }
        // The item while alive, else null.
        ObjectPoolItem* Item() const { return IsAlive() ? MyItem.get() : nullptr; }
        int32_t ObjectInstanceId() const { return _ObjectInstanceId; }
    };

    // One instance of the pool, made and owned by it.
    class ObjectPoolItem : public std::enable_shared_from_this<ObjectPoolItem> {
    public:
        ObjectPoolItem(ObjectPool* pool, engine::Transform* instance, int32_t id, int32_t instanceId, bool pooled,
                       int32_t type, std::string_view baseName);

        engine::Transform* GetTransform() const { return MyTransform.get(); }
        bool IsPooled() const { return Pooled; }
        bool IsActive() const { return Active; }
        int32_t Type() const { return MyType; }
        ObjectPool* Pool() const { return MyPool; }

        // Back to the pool. An item that is not handed out logs "ReturnToPool called for inactive item "
        // and stays as it is.
        void ReturnToPool(bool disableAndMove = true, bool calledFromOnDestroy = false);
        // Re-sorts the item in AliveObjects by its instance's current z; false (and nothing) when the item
        // is not handed out.
        bool FixPositionInPool();
        ItemReference GetReference() { return ItemReference(InstanceId, shared_from_this()); }
        // A new instance number; the old one goes to InstanceIdOld.
        void SetInstanceId(int32_t instanceId) {
            InstanceIdOld = InstanceId;
            InstanceId = instanceId;
        }
        // A hand-out from the stack: the new number, and the instance's info told.
        void TakenFromPool(int32_t instanceId);
        // Forgets pool and node.
        void Clear();

        // The instance's names with the pool's suffixes and the id.
        const std::string& NamePooled() const { return namePooled_; }
        const std::string& NamePooledActive() const { return namePooledActive_; }
        const std::string& NameNotPooledActive() const { return nameNotPooledActive_; }

        ObjectPool* MyPool = nullptr;
        Node MyNode;
        bool Pooled = false;
        bool Active = false;
        int32_t Id = 0;
        int32_t InstanceId = 0;
        int32_t InstanceIdOld = 0;
        int32_t MyType = 0;
        // The instance's name when it was adopted with a type.
        std::string OriginalName;
        engine::Ptr<engine::Transform> MyTransform;
        engine::Ptr<ObjectGlobalInfoBase> objectGlobalInfo;
        // Set when the pool itself destroys the instance.
        uint8_t correctlyDestroyed = 0;

    private:
        friend class ObjectPool;
        std::string namePooled_;
        std::string namePooledActive_;
        std::string nameNotPooledActive_;
        // Position in the pool's list of owned items (for O(1) release).
        size_t ownerIndex_ = 0;
    };

    // A null template logs "null prefab for pool " + name and leaves the pool without one; an empty name
    // logs "no name given for pool".
    ObjectPool(engine::Transform* prefab, std::string_view name, int32_t initialCapacity);
    ObjectPool(std::string_view name, int32_t initialCapacity);
    ~ObjectPool();
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    // Sets the template and its three names (ignored when null).
    void SetPrefab(engine::Transform* prefab);

    // Hands out the last parked item (activated when `enable`), or an extra instance when none is parked.
    // Null when an extra instance is needed and the pool has no template.
    ObjectPoolItem* TakeItem(bool enable);
    ItemReference TakeItemReference(bool enable);
    // For pools of several templates: the last parked item of that type, else an extra instance of
    // `prefab` (null when prefab is null).
    ObjectPoolItem* TakeItem(int32_t type, engine::Transform* prefab, bool enable);

    // A new stock item made from the template (null without template).
    ObjectPoolItem* AddItemToPool(bool disableAndMove);
    // Adopts an existing instance as a stock item of that type.
    ObjectPoolItem* AddItemToPool(engine::Transform* instance, int32_t type, bool disableAndMove);

    void ReturnToPool(ObjectPoolItem* item, bool disable, bool calledFromOnDestroy);
    // Moves the item's node so that AliveObjects stays in ascending z (an item goes behind others of the
    // same z).
    void FixItemPositiondInList(ObjectPoolItem* item, const engine::Vector3& position);

    void ReservePoolSize(int32_t capacity);
    int32_t Capacity() const { return static_cast<int32_t>(PooledItems.capacity()); }
    int32_t CountAvailable() const { return static_cast<int32_t>(PooledItems.size()); }

    // Destroys every instance in use and every parked one, and lets go of every item.
    void Clear();
    // Clears the pool and drops it.
    static void Destroy(std::unique_ptr<ObjectPool>& pool);
    // A debug hook without effect.
    void CheckForDuplicatesAndDestroyed(int32_t definitelyNotAliveId) { (void)definitelyNotAliveId; }

    // Where the item with that id is parked: DefaultPosition + id x DefaultPositionOffsetPerItem.
    engine::Vector3 ParkingPosition(int32_t id) const {
        return DefaultPosition + DefaultPositionOffsetPerItem * static_cast<float>(id);
    }

    std::vector<ObjectPoolItem*> PooledItems;
    AliveList AliveObjects;
    engine::Ptr<engine::Transform> Prefab;
    bool PrefabSet = false;
    std::string Name;
    std::string NamePooled;
    std::string NamePooledActive;
    std::string NameNotPooledActive;
    int32_t ObjectIdCounter = 0;
    int32_t InstanceIdCounter = 0;
    int32_t CountInstantiated = 0;
    int32_t CountTakenFromPool = 0;
    int32_t CountReturnedToPool = 0;
    int32_t CountInstantiatedDestroyed = 0;
    engine::Vector3 DefaultPosition;
    engine::Vector3 DefaultPositionOffsetPerItem;
    engine::Ptr<engine::Transform> DefaultParent;
    OnObjectPooledBehaviour onObjectPooledBehaviour = OnObjectPooledBehaviour::Disable;

private:
    ObjectPoolItem* MakeItem(engine::Transform* instance, bool pooled, int32_t type, std::string_view baseName);
    ObjectPoolItem* CreateExtra(engine::Transform* prefab, int32_t type);
    ObjectPoolItem* HandOut(size_t stackIndex, bool enable);
    void Release(ObjectPoolItem* item);

    // Every item the pool made and still owns.
    std::vector<std::shared_ptr<ObjectPoolItem>> items_;
};

}  // namespace Brisko::Base
