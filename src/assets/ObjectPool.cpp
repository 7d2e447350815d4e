/*
 * Moves items between a stack of parked instances and a linked list of those in use, while items_
 * holds the owning pointers. MakeItem registers each new item; HandOut takes one off the stack and
 * appends it to the list, and CreateExtra makes one straight into the list. A return goes through
 * the item's ReturnToPool, which clears Active, and then the pool's, which unlinks the node and
 * either parks the item or lets it go. Instance numbers come from one rising counter, so each
 * hand-out from the stack and each return invalidates earlier references.
 */
#include "assets/ObjectPool.h"

#include <limits>
#include <string>

#include "assets/ObjectGlobalInfo.h"
#include "core/Log.h"
#include "core/Tools.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Instantiate.h"

namespace Brisko::Base {

namespace {

std::string WithId(std::string_view base, std::string_view suffix, int32_t id) {
    std::string out;
    // 11 characters hold the longest int32_t in decimal, -2147483648, so the appends never
    // reallocate.
    out.reserve(base.size() + suffix.size() + 11);
    out.append(base).append(suffix).append(std::to_string(id));
    return out;
}

void Rename(engine::Transform* instance, const std::string& name) {
    if (instance != nullptr) instance->gameObject()->name(name);
}

void SetObjectActive(engine::Transform* instance, bool active) {
    if (instance != nullptr) instance->gameObject()->SetActive(active);
}

// The instance's z for the ordering walk; a missing instance sorts as far away.
float ZOf(const ObjectPool::Node* node) {
    const engine::Transform* t = node->Value != nullptr ? node->Value->GetTransform() : nullptr;
    // Infinity is greater than any finite z, so the ordering walk steps over a node without an
    // instance and never inserts behind it.
    return t != nullptr ? t->position().z : std::numeric_limits<float>::infinity();
}

}  // namespace

// ---- AliveList ----

void ObjectPool::AliveList::AddLast(Node* node) {
    node->List = this;
    node->Next = nullptr;
    node->Previous = last_;
    if (last_ != nullptr)
        last_->Next = node;
    else
        first_ = node;
    last_ = node;
    ++count_;
}

void ObjectPool::AliveList::AddFirst(Node* node) {
    node->List = this;
    node->Previous = nullptr;
    node->Next = first_;
    if (first_ != nullptr)
        first_->Previous = node;
    else
        last_ = node;
    first_ = node;
    ++count_;
}

void ObjectPool::AliveList::AddAfter(Node* anchor, Node* node) {
    // The last node has no Next to relink, so this case must leave before anchor->Next is
    // dereferenced below.
    if (anchor == last_) return AddLast(node);
    node->List = this;
    node->Previous = anchor;
    node->Next = anchor->Next;
    anchor->Next->Previous = node;
    anchor->Next = node;
    ++count_;
}

bool ObjectPool::AliveList::Remove(Node* node) {
    // The List check makes a second removal harmless: the first one clears List, so the links and
    // the count are not touched again.
    if (node == nullptr || node->List != this) return false;
    if (node->Previous != nullptr)
        node->Previous->Next = node->Next;
    else
        first_ = node->Next;
    if (node->Next != nullptr)
        node->Next->Previous = node->Previous;
    else
        last_ = node->Previous;
    // The links are gone after removal, so a walk that may remove or return the current node has
    // to read its neighbour first.
    node->Next = nullptr;
    node->Previous = nullptr;
    node->List = nullptr;
    --count_;
    return true;
}

// ---- ItemReference ----

bool ObjectPool::ItemReference::IsAlive() const {
    // For example, a reference taken with number 7 stops being alive when the return gives the
    // item number 8, and stays dead when the next hand-out gives it 9.
    return _ObjectInstanceId != 0 && MyItem && MyItem->InstanceId == _ObjectInstanceId;
}

bool ObjectPool::ItemReference::IsAlive(ObjectPoolItem*& item) const {
    item = MyItem.get();
    return IsAlive();
}

// ---- ObjectPoolItem ----

ObjectPool::ObjectPoolItem::ObjectPoolItem(ObjectPool* pool, engine::Transform* instance, int32_t id,
                                           int32_t instanceId, bool pooled, int32_t type, std::string_view baseName)
    : MyPool(pool),
      Pooled(pooled),
      Id(id),
      InstanceId(instanceId),
      MyType(type),
      MyTransform(instance),
      namePooled_(WithId(baseName, NameSuffixPooled, id)),
      namePooledActive_(WithId(baseName, NameSuffixPooledActive, id)),
      nameNotPooledActive_(WithId(baseName, NameSuffixNotPooledActive, id)) {
    // Lists link nodes only; Value is the way back from a node to its item.
    MyNode.Value = this;
    if (instance != nullptr) objectGlobalInfo = instance->gameObject()->GetComponent<ObjectGlobalInfoBase>();
}

void ObjectPool::ObjectPoolItem::ReturnToPool(bool disableAndMove, bool calledFromOnDestroy) {
    if (!Active) {
        Log::WriteError("ReturnToPool called for inactive item " + std::to_string(Id) + " " +
                        Tools::getFullPath(MyTransform.get()));
        return;
    }
    // Cleared before the pool runs, so a second return of the same item, even one started during
    // this call, ends at the check above.
    Active = false;
    if (MyPool != nullptr) MyPool->ReturnToPool(this, disableAndMove, calledFromOnDestroy);
}

bool ObjectPool::ObjectPoolItem::FixPositionInPool() {
    if (!Active || MyPool == nullptr) return false;
    engine::Transform* t = MyTransform.get();
    if (t == nullptr) return false;
    MyPool->FixItemPositiondInList(this, t->position());
    return true;
}

void ObjectPool::ObjectPoolItem::TakenFromPool(int32_t instanceId) {
    // The number must change before GetReference, or the info would store a reference that is dead
    // at once.
    SetInstanceId(instanceId);
    if (ObjectGlobalInfoBase* info = objectGlobalInfo.get()) info->SetActive(GetReference(), true);
}

void ObjectPool::ObjectPoolItem::Clear() {
    if (MyNode.List != nullptr) MyNode.List->Remove(&MyNode);
    // Without a pool pointer, a record kept alive by a reference can no longer reach a pool that
    // may be gone.
    MyPool = nullptr;
}

// ---- ObjectPool ----

ObjectPool::ObjectPool(engine::Transform* prefab, std::string_view name, int32_t initialCapacity)
    : ObjectPool(name, initialCapacity) {
    if (prefab == nullptr) {
        Log::WriteError("null prefab for pool " + Name);
        return;
    }
    SetPrefab(prefab);
}

ObjectPool::ObjectPool(std::string_view name, int32_t initialCapacity) : Name(name) {
    if (Name.empty()) Log::WriteError("no name given for pool");
    if (initialCapacity > 0) {
        PooledItems.reserve(static_cast<size_t>(initialCapacity));
        items_.reserve(static_cast<size_t>(initialCapacity));
    }
}

ObjectPool::~ObjectPool() { Clear(); }

void ObjectPool::SetPrefab(engine::Transform* prefab) {
    if (prefab == nullptr) return;
    // Items that already exist keep the instance and the names they were made with; only later
    // ones follow the new template.
    Prefab = prefab;
    PrefabSet = true;
    const std::string& base = prefab->gameObject()->name();
    NamePooled = base + std::string(NameSuffixPooled);
    NamePooledActive = base + std::string(NameSuffixPooledActive);
    NameNotPooledActive = base + std::string(NameSuffixNotPooledActive);
}

ObjectPool::ObjectPoolItem* ObjectPool::MakeItem(engine::Transform* instance, bool pooled, int32_t type,
                                                 std::string_view baseName) {
    ++ObjectIdCounter;
    // Counting up before use makes the first number 1, which keeps 0 free for the empty reference.
    ++InstanceIdCounter;
    auto item = std::make_shared<ObjectPoolItem>(this, instance, ObjectIdCounter, InstanceIdCounter, pooled, type,
                                                 baseName);
    // The size before push_back is the slot the item is about to get: with 4 items owned, the new
    // one is at index 4.
    item->ownerIndex_ = items_.size();
    items_.push_back(item);
    // The instance's name is given room for every name the pool gives it, so that handing it out or taking
    // it back renames it without allocating.
    for (const std::string* name : {&item->namePooled_, &item->namePooledActive_, &item->nameNotPooledActive_}) Rename(instance, *name);
    // Done here and not in the item's constructor, because shared_from_this works only once
    // make_shared has finished. The info then holds a valid reference from the start, so the first
    // SetActive sees no change of validity.
    if (ObjectGlobalInfoBase* info = item->objectGlobalInfo.get()) info->objectPoolItemReference = item->GetReference();
    // Its particle systems get their storage now, so the first play of a parked instance takes none.
    std::vector<engine::ParticleSystem*> particles;
    instance->gameObject()->GetComponentsInChildren(particles, true);
    for (engine::ParticleSystem* system : particles) system->ReserveParticles();
    return item.get();
}

ObjectPool::ObjectPoolItem* ObjectPool::CreateExtra(engine::Transform* prefab, int32_t type) {
    // MakeItem raises the counter before using it, so the id is already known here: with the
    // counter at 4, the copy is placed at the spot of id 5 and its item gets id 5.
    engine::GameObject* copy = engine::Instantiate(prefab->gameObject(), ParkingPosition(ObjectIdCounter + 1),
                                                   engine::Quaternion::identity(), DefaultParent.get());
    if (copy == nullptr) return nullptr;
    ObjectPoolItem* item = MakeItem(copy->transform(), false, type, prefab->gameObject()->name());
    ++CountInstantiated;
    Rename(copy->transform(), item->nameNotPooledActive_);
    if (ObjectGlobalInfoBase* info = item->objectGlobalInfo.get()) {
        // A new info starts with killed false, and SetActive would then only log that the object
        // is already active.
        info->killed = true;
        info->SetActive(item->GetReference(), true);
    }
    AliveObjects.AddLast(&item->MyNode);
    item->Active = true;
    return item;
}

ObjectPool::ObjectPoolItem* ObjectPool::HandOut(size_t stackIndex, bool enable) {
    ObjectPoolItem* item = PooledItems[stackIndex];
    // Taking the top item shifts nothing; taking one from further down, as the typed TakeItem may,
    // closes the gap and keeps the order of the rest.
    PooledItems.erase(PooledItems.begin() + static_cast<std::ptrdiff_t>(stackIndex));
    engine::Transform* instance = item->MyTransform.get();
    if (enable) SetObjectActive(instance, true);
    ++CountTakenFromPool;
    Rename(instance, item->namePooledActive_);
    item->TakenFromPool(++InstanceIdCounter);
    // The item goes to the end whatever its z, as the caller places it only afterwards; until
    // FixPositionInPool runs, the list may be out of order.
    AliveObjects.AddLast(&item->MyNode);
    item->Active = true;
    return item;
}

ObjectPool::ObjectPoolItem* ObjectPool::TakeItem(bool enable) {
    // A parked instance destroyed from outside (its parent went with a scene) is no stock any more.
    while (!PooledItems.empty() && !PooledItems.back()->MyTransform) {
        Log::WriteError("pooled instance destroyed outside its pool " + Name + " id " +
                        std::to_string(PooledItems.back()->Id));
        // Only the stack entry goes; the record stays in items_ until Clear. The loop stops at the
        // first live instance, so dead ones further down are found when they reach the top.
        PooledItems.pop_back();
    }
    if (!PooledItems.empty()) return HandOut(PooledItems.size() - 1, enable);
    engine::Transform* prefab = Prefab.get();
    if (prefab == nullptr) {
        Log::WriteError("no prefab to make an item for pool " + Name);
        return nullptr;
    }
    return CreateExtra(prefab, 0);
}

ObjectPool::ItemReference ObjectPool::TakeItemReference(bool enable) {
    ObjectPoolItem* item = TakeItem(enable);
    return item != nullptr ? item->GetReference() : ItemReference();
}

ObjectPool::ObjectPoolItem* ObjectPool::TakeItem(int32_t type, engine::Transform* prefab, bool enable) {
    // Testing i before lowering it keeps the unsigned index from wrapping: with 3 items the body
    // sees 2, 1, 0. Entries whose instance is gone are passed over and stay on the stack.
    for (size_t i = PooledItems.size(); i-- > 0;) {
        ObjectPoolItem* item = PooledItems[i];
        if (item->MyType == type && item->MyTransform) return HandOut(i, enable);
    }
    if (prefab == nullptr) return nullptr;
    return CreateExtra(prefab, type);
}

ObjectPool::ObjectPoolItem* ObjectPool::AddItemToPool(bool disableAndMove) {
    engine::Transform* prefab = Prefab.get();
    if (prefab == nullptr) {
        Log::WriteError("no prefab to add an item to pool " + Name);
        return nullptr;
    }
    engine::GameObject* copy =
        engine::Instantiate(prefab->gameObject(), DefaultPosition, engine::Quaternion::identity(), DefaultParent.get());
    if (copy == nullptr) return nullptr;
    ObjectPoolItem* item = MakeItem(copy->transform(), true, 0, prefab->gameObject()->name());
    ++CountInstantiated;
    ObjectGlobalInfoBase* info = item->objectGlobalInfo.get();
    if (disableAndMove) {
        // Set directly, not through SetDeactive: the info's reference is already alive, so
        // SetDeactive would try to return an item that was never handed out and log an error.
        if (info != nullptr) info->killed = true;
        copy->SetActive(false);
        // The copy was made at DefaultPosition; it moves once MakeItem has given it an id.
        copy->transform()->position(ParkingPosition(item->Id));
    } else if (info != nullptr) {
        info->killed = true;
        info->SetActive(item->GetReference(), true);
    }
    Rename(copy->transform(), item->namePooled_);
    PooledItems.push_back(item);
    return item;
}

ObjectPool::ObjectPoolItem* ObjectPool::AddItemToPool(engine::Transform* instance, int32_t type, bool disableAndMove) {
    if (instance == nullptr) {
        Log::WriteError("null instance added to pool " + Name);
        return nullptr;
    }
    // A copy is needed, since MakeItem renames the instance and OriginalName must hold the name
    // from before that.
    const std::string originalName = instance->gameObject()->name();
    ObjectPoolItem* item = MakeItem(instance, true, type, originalName);
    item->OriginalName = originalName;
    ObjectGlobalInfoBase* info = item->objectGlobalInfo.get();
    if (disableAndMove) {
        if (info != nullptr) info->killed = true;
        instance->gameObject()->SetActive(false);
        instance->position(ParkingPosition(item->Id));
    } else if (info != nullptr) {
        info->killed = true;
        info->SetActive(item->GetReference(), true);
    }
    Rename(instance, item->namePooled_);
    PooledItems.push_back(item);
    return item;
}

void ObjectPool::Release(ObjectPoolItem* item) {
    const size_t index = item->ownerIndex_;
    if (index >= items_.size() || items_[index].get() != item) return;
    // The last item fills the gap, so nothing else moves: releasing index 1 of 5 puts item 4 into
    // slot 1 and sets its ownerIndex_ to 1. The order of items_ therefore means nothing. When the
    // item is itself the last, the move is skipped and it is just popped.
    if (index + 1 != items_.size()) {
        items_[index] = std::move(items_.back());
        items_[index]->ownerIndex_ = index;
    }
    items_.pop_back();
}

void ObjectPool::ReturnToPool(ObjectPoolItem* item, bool disable, bool calledFromOnDestroy) {
    if (item == nullptr) return;
    // The item may be let go of below; keep it until this call is over.
    const std::shared_ptr<ObjectPoolItem> keep = item->shared_from_this();
    // From here on references from the hand-out are dead, including the one the instance's info
    // holds.
    item->SetInstanceId(++InstanceIdCounter);
    // Back in the pool the object counts as inactive, however it was returned, so that the next
    // hand-out can activate it again.
    if (ObjectGlobalInfoBase* info = item->objectGlobalInfo.get()) info->killed = true;

    // A dying instance (destroyed by other means) is left alone: only the bookkeeping changes.
    engine::Transform* instance = calledFromOnDestroy ? nullptr : item->MyTransform.get();
    if (instance != nullptr) {
        instance->SetParent(DefaultParent.get(), true);
        if (disable && onObjectPooledBehaviour != OnObjectPooledBehaviour::Destroy) instance->gameObject()->SetActive(false);
    }

    // The counts are compared to notice an item that was not in the list; with an empty list
    // nothing is logged.
    const int32_t countBefore = AliveObjects.Count();
    AliveObjects.Remove(&item->MyNode);
    if (countBefore > 0 && AliveObjects.Count() == countBefore) {
        Log::WriteError("nothing removed from AliveObjects id " + std::to_string(item->Id) + " instanceId " +
                        std::to_string(item->InstanceId));
    }

    // Extras leave here, before onObjectPooledBehaviour is looked at, so they are destroyed on
    // return under any setting and never join the stack. Their killed flag is already set, so an
    // OnDestroy that follows does not return them a second time.
    if (!item->Pooled) {
        item->correctlyDestroyed = 1;
        ++CountInstantiatedDestroyed;
        item->MyNode.List = nullptr;
        if (instance != nullptr) Tools::Destroy(instance->gameObject());
        item->MyPool = nullptr;
        // This may drop the last owning pointer apart from keep, which holds the item until the
        // function ends.
        Release(item);
        return;
    }

    // An item whose instance is dying is not parked again, so the stock shrinks by one while its
    // record stays owned.
    if (!calledFromOnDestroy) {
        switch (onObjectPooledBehaviour) {
            case OnObjectPooledBehaviour::Destroy:
                item->correctlyDestroyed = 1;
                if (instance != nullptr) Tools::Destroy(instance->gameObject());
                break;
            case OnObjectPooledBehaviour::Disable:
                // Pushed on top, so this item is the next one TakeItem hands out. HandOut's erase
                // left the capacity in place, so a returning item finds room without allocating.
                PooledItems.push_back(item);
                if (instance != nullptr)
                    instance->SetPositionAndRotation(ParkingPosition(item->Id), engine::Quaternion::identity());
                break;
            case OnObjectPooledBehaviour::DisableAndRemoveFromPool:
                break;
        }
    }
    ++CountReturnedToPool;
    Rename(instance, item->namePooled_);
}

// Walks back from the end to the last other node whose z is not greater than position.z and puts
// the item right behind it. With 10, 20, 30 in the list and the item at 25 appended, the walk
// skips the item itself and 30, stops at 20, and the list becomes 10, 20, 25, 30. Starting at the
// end keeps the walk short for items placed farthest ahead.
void ObjectPool::FixItemPositiondInList(ObjectPoolItem* item, const engine::Vector3& position) {
    if (item == nullptr || AliveObjects.Count() < 2) return;
    Node* self = &item->MyNode;
    for (Node* node = AliveObjects.Last(); node != nullptr; node = node->Previous) {
        if (node == self || ZOf(node) > position.z) continue;
        // When the item already follows this node it is in place, and nothing is relinked.
        if (node->Next != self) {
            AliveObjects.Remove(self);
            AliveObjects.AddAfter(node, self);
        }
        return;
    }
    // Reached when no other node has a z at or below the position, so the item belongs in front.
    // If it is already first, its own z equals the position and it stays, provided position is the
    // instance's current one, as FixPositionInPool passes it.
    if (ZOf(AliveObjects.First()) <= position.z) return;
    AliveObjects.Remove(self);
    AliveObjects.AddFirst(self);
}

void ObjectPool::ReservePoolSize(int32_t capacity) {
    // Grows the stack only; items_ keeps its own capacity.
    if (capacity > 0) PooledItems.reserve(static_cast<size_t>(capacity));
}

void ObjectPool::Clear() {
    // Remove clears the node's links, so the loop asks for Last again each time instead of
    // stepping through the list.
    while (Node* node = AliveObjects.Last()) {
        AliveObjects.Remove(node);
        ObjectPoolItem* item = node->Value;
        item->correctlyDestroyed = 1;
        item->Active = false;
        // References taken at the hand-out die with the instance.
        item->SetInstanceId(++InstanceIdCounter);
        // The number has changed by now, so if the info's OnDestroy runs, it finds its reference
        // dead and does not return the item.
        if (engine::Transform* t = item->MyTransform.get()) Tools::Destroy(t->gameObject());
    }
    for (size_t i = PooledItems.size(); i-- > 0;) {
        ObjectPoolItem* item = PooledItems[i];
        item->correctlyDestroyed = 1;
        if (engine::Transform* t = item->MyTransform.get()) Tools::Destroy(t->gameObject());
        item->Clear();
    }
    PooledItems.clear();
    // Also reaches the items in neither collection, such as those removed from the pool on return;
    // their instances are not destroyed here. The pool pointer must go before the owning pointers
    // do, since a reference may keep a record longer than the pool lives.
    for (const std::shared_ptr<ObjectPoolItem>& item : items_) item->Clear();
    items_.clear();
}

void ObjectPool::Destroy(std::unique_ptr<ObjectPool>& pool) {
    if (pool) pool->Clear();
    // The destructor calls Clear again, which finds every collection empty and does nothing.
    pool.reset();
}

}  // namespace Brisko::Base
