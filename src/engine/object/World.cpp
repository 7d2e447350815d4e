/*
 * Owns the slot table behind Ptr, the lists of components to call and the removal of objects.
 * Activation changes go through UpdateActivation to Refresh, which compares a component's wanted
 * state with its current one and calls Awake, OnEnable or OnDisable. Enlist then sends it to the
 * start pass first and to the update lists once started. Destruction runs the hooks, releases the
 * slots and parks the storage in the graveyard until FlushGraveyard deletes it. Hooks may re-enter
 * nearly all of this, so flags are set before a hook runs and lists are copied or walked by index.
 */
#include "engine/object/World.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/log/Log.h"
#include "engine/object/Transform.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"

namespace engine::detail {

namespace {

// Ids rise in order of creation, so components with equal execution order run oldest first.
bool EntryLess(int32_t orderA, int32_t idA, int32_t orderB, int32_t idB) {
    return orderA != orderB ? orderA < orderB : idA < idB;
}

bool ComponentLess(const Component* a, const Component* b) {
    return EntryLess(a->executionOrder(), a->GetInstanceID(), b->executionOrder(), b->GetInstanceID());
}

// Call only from inside a catch block: the bare throw rethrows the exception being handled, and
// ends the program when there is none.
void LogHookException() {
    try {
        throw;
    } catch (const std::exception& e) {
        Debug::LogException(e);
    } catch (...) {
        Debug::LogException(std::current_exception());
    }
}

}  // namespace

// ---- UpdateList ----

namespace {
template <class E>
bool KeyLess(const E& a, const E& b) {
    return EntryLess(a.order, a.id, b.order, b.id);
}
}  // namespace

// New entries wait in pending_ until Prepare merges them, so adding does not move entries_. The
// key is copied here.
void UpdateList::Add(Component* c) { pending_.push_back({c->executionOrder(), c->GetInstanceID(), c}); }

void UpdateList::Remove(Component* c) {
    for (size_t i = pending_.size(); i-- > 0;) {
        // Entries still waiting are checked first. They need no holes_ flag, since Prepare drops
        // empty ones whenever pending_ has entries.
        if (pending_[i].component == c) {
            pending_[i].component = nullptr;
            return;
        }
    }
    // The binary search uses the component's present execution order, which has to equal the one
    // stored by Add or the entry is not found.
    Entry key{c->executionOrder(), c->GetInstanceID(), nullptr};
    auto it = std::lower_bound(entries_.begin(), entries_.end(), key, KeyLess<Entry>);
    for (; it != entries_.end() && it->order == key.order && it->id == key.id; ++it) {
        if (it->component == c) {
            // The entry is emptied, not erased: positions in entries_ stay valid, and its order
            // and id remain so that the list is still sorted.
            it->component = nullptr;
            holes_ = true;
            return;
        }
    }
}

void UpdateList::Prepare() {
    if (holes_) {
        std::erase_if(entries_, [](const Entry& e) { return e.component == nullptr; });
        holes_ = false;
    }
    if (pending_.empty()) return;
    std::erase_if(pending_, [](const Entry& e) { return e.component == nullptr; });
    std::sort(pending_.begin(), pending_.end(), KeyLess<Entry>);
    // Merge from the back, in place.
    size_t i = entries_.size();
    size_t j = pending_.size();
    // With orders 1 and 5 in entries_ and 3 pending, the list grows to three places: 5 moves to
    // the last, 3 goes into the middle, and 1 is already where it belongs. Filling from the back
    // never overwrites an entry that has not been moved yet.
    entries_.resize(i + j);
    size_t k = entries_.size();
    while (j > 0) {
        if (i > 0 && KeyLess(pending_[j - 1], entries_[i - 1])) {
            entries_[--k] = entries_[--i];
        } else {
            entries_[--k] = pending_[--j];
        }
    }
    pending_.clear();
}

void UpdateList::Clear() {
    entries_.clear();
    pending_.clear();
    holes_ = false;
}

// ---- World ----

World& World::Get() {
    static World* world = new World();  // never destroyed: objects may outlive static destruction
    return *world;
}

World::World() {
    slots_.reserve(1024);
    slots_.push_back({});  // slot 0 stays empty
    // The globals mirror slots_ so that Ptr can check a handle inline; they must be set again
    // whenever slots_ grows.
    g_objectSlots = slots_.data();
    g_objectSlotCount = static_cast<uint32_t>(slots_.size());
    // Made first, so the persistent scene is scenes[0]. Send and Clear count on that.
    MakeScene("DontDestroyOnLoad", true);
}

void World::Register(Object* obj) {
    uint32_t slot;
    if (!freeSlots_.empty()) {
        // A reused slot does not revive old handles. If object 7 leaves slot 3 and object 12 takes
        // it, a Ptr with id 7 finds 12 there and tests false.
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
        // Growing may have moved the array, so the pointer is taken again.
        g_objectSlots = slots_.data();
        g_objectSlotCount = static_cast<uint32_t>(slots_.size());
    }
    obj->instanceId_ = nextInstanceId_++;
    obj->slot_ = slot;
    slots_[slot] = {obj, obj->instanceId_};
    ++liveObjects_;
}

void World::Release(Object* obj) {
    uint32_t slot = obj->slot_;
    // A destroyed object is released once on destruction and again by its destructor. By then the
    // slot is empty or holds another id, and without this test it would be freed twice.
    if (slot == 0 || slot >= slots_.size() || slots_[slot].instanceId != obj->instanceId_) return;
    slots_[slot] = {};
    freeSlots_.push_back(slot);
    --liveObjects_;
}

Scene* World::MakeScene(std::string_view name, bool persistent) {
    scenes.push_back(std::unique_ptr<Scene>(new Scene(name, nextSceneHandle++, persistent)));
    return scenes.back().get();
}

// An exception from a hook is logged and ends that hook only; the pass goes on with the next
// component.
void World::CallHook(Component* c, void (Component::*hook)()) {
    try {
        (c->*hook)();
    } catch (...) {
        LogHookException();
    }
}

// ---- lifecycle ----

void World::Enlist(Component* c) {
    const ComponentType& type = c->type();
    if (!c->started_) {
        // Components with Update or LateUpdate but no Start still go through the start pass, which
        // is what enters them into the update lists.
        if (!type.hasStart && !type.hasUpdate && !type.hasLateUpdate) {
            c->started_ = true;  // nothing to call, ever
            return;
        }
        if (!c->pendingStart_) {
            c->pendingStart_ = true;
            c->startInBatch_ = false;
            // The index lets Delist clear the entry without a search.
            c->startIndex_ = static_cast<uint32_t>(pendingStart_.size());
            pendingStart_.push_back(c);
        }
        return;
    }
    // The inUpdate_ and inLateUpdate_ flags keep a component from being entered twice when Enlist
    // is called again.
    if (type.hasUpdate && !c->inUpdate_) {
        c->inUpdate_ = true;
        update_.Add(c);
    }
    if (type.hasLateUpdate && !c->inLateUpdate_) {
        c->inLateUpdate_ = true;
        lateUpdate_.Add(c);
    }
}

void World::Delist(Component* c) {
    if (c->pendingStart_) {
        c->pendingStart_ = false;
        std::vector<Component*>& list = c->startInBatch_ ? startBatch_ : pendingStart_;
        // Cleared in place so that the other components' startIndex_ values stay right;
        // RunStartPass drops or skips the gaps.
        if (c->startIndex_ < list.size() && list[c->startIndex_] == c) list[c->startIndex_] = nullptr;
    }
    if (c->inUpdate_) {
        c->inUpdate_ = false;
        update_.Remove(c);
    }
    if (c->inLateUpdate_) {
        c->inLateUpdate_ = false;
        lateUpdate_.Remove(c);
    }
}

void World::Refresh(Component* c) {
    GameObject* go = c->gameObject_;
    // Awake depends on the object being active, not on the component being enabled, and awakened_
    // limits it to one call.
    if (!c->awakened_ && go->activeInHierarchy_ && !c->destroying_) {
        c->awakened_ = true;
        CallHook(c, &Component::Awake);
    }
    // Worked out after Awake, which may have disabled the component, deactivated its object or
    // destroyed it.
    bool want = go->activeInHierarchy_ && c->enabledFlag_ && !c->destroying_;
    if (want && !c->enabledState_) {
        c->enabledState_ = true;
        CallHook(c, &Component::OnEnable);
        // OnEnable may have switched the component off again; listing it then would let a disabled
        // component be updated.
        if (c->enabledState_) Enlist(c);
    } else if (!want && c->enabledState_) {
        c->enabledState_ = false;
        // Off the lists before OnDisable runs, so code in the hook that enables the component
        // again can list it anew.
        Delist(c);
        CallHook(c, &Component::OnDisable);
    }
}

void World::RefreshObject(GameObject* go) {
    size_t begin = componentScratch_.size();
    // The scratch vector works as a stack: each call uses its own range from begin and cuts it off
    // at the end. The copy is needed because hooks may change components_, and access is by index
    // because nested calls may move the buffer.
    componentScratch_.insert(componentScratch_.end(), go->components_.begin(), go->components_.end());
    size_t end = componentScratch_.size();
    for (size_t i = begin; i < end; ++i) {
        Component* c = componentScratch_[i];
        // A hook may have destroyed a later component. Its storage lasts until FlushGraveyard, so
        // the pointer can still be read here.
        if (c->gameObject_ == go && c->isAlive()) Refresh(c);
    }
    componentScratch_.resize(begin);
}

// Only sets flags and gathers the objects that changed, parents before children. A child whose
// state stays the same is not entered: under a parent being activated, a child with activeSelf_
// off keeps its whole subtree inactive.
void World::SetHierarchyFlags(GameObject* go, bool active, std::vector<GameObject*>& changed) {
    if (go->activeInHierarchy_ && !active) ++go->deactivationSerial_;
    go->activeInHierarchy_ = active;
    changed.push_back(go);
    for (Transform* child : go->transform_->children_) {
        GameObject* cg = child->gameObject_;
        bool childActive = active && cg->activeSelf_ && !cg->destroying_;
        if (childActive != cg->activeInHierarchy_) SetHierarchyFlags(cg, childActive, changed);
    }
}

void World::UpdateActivation(GameObject* go) {
    Transform* parent = go->transform_->parent_;
    bool parentActive = parent == nullptr || parent->gameObject_->activeInHierarchy_;
    bool now = parentActive && go->activeSelf_ && !go->destroying_;
    if (now == go->activeInHierarchy_) return;
    size_t begin = objectScratch_.size();
    // The whole subtree gets its new flags before the first hook runs, so hooks don't see a
    // half-switched hierarchy.
    SetHierarchyFlags(go, now, objectScratch_);
    size_t end = objectScratch_.size();
    for (size_t i = begin; i < end; ++i) {
        GameObject* g = objectScratch_[i];
        if (g->isAlive()) RefreshObject(g);
    }
    objectScratch_.resize(begin);
}

// ---- destruction ----

void World::ScheduleDestroy(Object* obj, float delaySeconds) {
    // Zero, negative and NaN delays all fail the comparison and become 0, due at the next run of
    // the queue.
    double delay = delaySeconds > 0.0f ? static_cast<double>(delaySeconds) : 0.0;
    destroyQueue_.push_back({Ptr<Object>(obj), Time::timeAsDouble() + delay});
}

void World::CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* child : go->transform_->children_) CollectSubtree(child->gameObject_, out);
}

void World::DestroyNow(Object* obj) {
    if (obj == nullptr || !obj->isAlive()) return;
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        DestroyObjectNow(go);
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        DestroyComponentNow(c);
    } else {
        // Released first, so handles already test false inside OnObjectDestroyed. The storage is
        // not put in the graveyard because the owner keeps it.
        Release(obj);
        try {
            obj->OnObjectDestroyed();
        } catch (...) {
            LogHookException();
        }
    }
}

void World::DestroyObjectNow(GameObject* go) {
    if (go->destroying_) return;
    size_t begin = objectScratch_.size();
    CollectSubtree(go, objectScratch_);
    size_t end = objectScratch_.size();
    // Marking the whole subtree before any hook makes SetParent refuse to move objects into or out
    // of it, so the gathered list stays complete.
    for (size_t i = begin; i < end; ++i) objectScratch_[i]->destroying_ = true;

    // On the way out: OnDisable of everything that was enabled, then OnDestroy of everything that woke.
    for (size_t i = begin; i < end; ++i) {
        GameObject* g = objectScratch_[i];
        ++g->deactivationSerial_;
        g->activeInHierarchy_ = false;
        RefreshObject(g);
    }
    for (size_t i = begin; i < end; ++i) {
        GameObject* g = objectScratch_[i];
        size_t cBegin = componentScratch_.size();
        componentScratch_.insert(componentScratch_.end(), g->components_.begin(), g->components_.end());
        size_t cEnd = componentScratch_.size();
        for (size_t k = cBegin; k < cEnd; ++k) {
            Component* c = componentScratch_[k];
            // Skips components that a hook has already destroyed on their own.
            if (c->destroying_ || c->gameObject_ != g) continue;
            c->destroying_ = true;
            if (c->enabledState_) {  // enabled again by someone's OnDisable
                c->enabledState_ = false;
                Delist(c);
                CallHook(c, &Component::OnDisable);
            }
            // A component that never woke gets no OnDestroy.
            if (c->awakened_) CallHook(c, &Component::OnDestroy);
        }
        componentScratch_.resize(cBegin);
    }

    // Out of the hierarchy.
    Transform* t = go->transform_;
    // Fetched while parent_ and scene_ are still set, since they decide which list is meant. Only
    // the top object is unlinked; links inside the subtree stay.
    std::vector<Transform*>& siblings = t->siblings();
    std::erase(siblings, t);
    t->parent_ = nullptr;
    go->scene_ = nullptr;

    for (size_t i = begin; i < end; ++i) {
        GameObject* g = objectScratch_[i];
        for (Component* c : g->components_) {
            Delist(c);
            // Handles test false from here on, after the last hook, so OnDisable and OnDestroy
            // could still reach the objects through Ptr.
            Release(c);
        }
        Release(g);
        graveyardObjects_.push_back(g);
    }
    objectScratch_.resize(begin);
}

void World::DestroyComponentNow(Component* c) {
    if (c->destroying_) return;
    GameObject* go = c->gameObject_;
    if (static_cast<Component*>(go->transform_) == c) {
        Debug::LogError("Destroying the transform component is not permitted. Destroy the GameObject instead ('" +
                        go->name() + "').");
        return;
    }
    // Set before Refresh, which then sees the component as unwanted and calls OnDisable if it was
    // enabled. It also makes a repeated destroy from a hook return at once.
    c->destroying_ = true;
    Refresh(c);
    if (c->awakened_) CallHook(c, &Component::OnDestroy);
    // Removed only after the hooks, so they still find the component on its object.
    std::erase(go->components_, c);
    Delist(c);
    Release(c);
    graveyardComponents_.push_back(c);
}

// Runs no hooks and drops only the old transform's own links; the children's parent_ and the list
// that holds this transform are not touched here.
void World::RetireReplacedTransform(Transform* old) {
    old->destroying_ = true;
    old->children_.clear();
    old->parent_ = nullptr;
    Delist(old);
    Release(old);
    graveyardComponents_.push_back(old);
}

void World::ProcessDestroyQueue() {
    double now = Time::timeAsDouble();
    // Walked by index because DestroyNow may add requests and move the buffer. A request added
    // with no delay is already due and is handled in the same run.
    for (size_t i = 0; i < destroyQueue_.size(); ++i) {
        if (destroyQueue_[i].due > now) continue;
        Object* target = destroyQueue_[i].target.get();
        destroyQueue_[i].target.reset();
        if (target) DestroyNow(target);  // may queue more; they are seen by this loop
    }
    // Drops the handled requests and those whose object was destroyed some other way before they
    // came due.
    std::erase_if(destroyQueue_, [](const DestroyRequest& r) { return !r.target; });
}

void World::FlushGraveyard() {
    // Components destroyed alone first (their objects may be in the graveyard too).
    std::vector<Component*> components;
    // Swapped into a local list first, so a destructor that destroys something adds to the member
    // list and not to the one being walked.
    components.swap(graveyardComponents_);
    for (Component* c : components) delete c;
    std::vector<GameObject*> objects;
    objects.swap(graveyardObjects_);
    for (GameObject* g : objects) delete g;
    // Keep the buffers' capacity for the next frame.
    components.clear();
    objects.clear();
    // If destructors did add something, that list is kept for the next flush and the spare buffer
    // is dropped.
    if (graveyardComponents_.empty()) graveyardComponents_.swap(components);
    if (graveyardObjects_.empty()) graveyardObjects_.swap(objects);
}

// ---- frame passes ----

void World::RunStartPass() {
    // Goes round again for components enabled or created by a Start, so they start in the same
    // pass.
    while (!pendingStart_.empty()) {
        startBatch_.swap(pendingStart_);
        // The gaps left by Delist have to go before sorting, because ComponentLess reads through
        // each pointer.
        std::erase(startBatch_, nullptr);
        std::sort(startBatch_.begin(), startBatch_.end(), ComponentLess);
        for (size_t i = 0; i < startBatch_.size(); ++i) {
            // The indexes are renewed after sorting, so a Delist during the batch clears the right
            // entry.
            startBatch_[i]->startInBatch_ = true;
            startBatch_[i]->startIndex_ = static_cast<uint32_t>(i);
        }
        for (size_t i = 0; i < startBatch_.size(); ++i) {
            Component* c = startBatch_[i];
            if (c == nullptr) continue;
            startBatch_[i] = nullptr;
            c->pendingStart_ = false;
            if (!c->enabledState_ || c->started_) continue;
            // Set before the hook: if Start disables and enables the component again, Enlist puts
            // it on the update lists and not back in the start queue. A Start that throws counts
            // as done.
            c->started_ = true;
            CallHook(c, &Component::Start);
            if (c->enabledState_) Enlist(c);
        }
        startBatch_.clear();
    }
}

void World::RunUpdatePass() {
    // Only started components get into update_, since Enlist sends the others to the start pass.
    update_.Run([](Component* c) { CallHook(c, &Component::Update); });
}

void World::RunLateUpdatePass() {
    lateUpdate_.Run([](Component* c) { CallHook(c, &Component::LateUpdate); });
}

void World::Send(Broadcast what, bool value) {
    // Gathered completely before the first call, so hooks may change scenes and hierarchies.
    // Disabled components are included as long as they woke and their object is active.
    std::vector<Component*> targets;
    auto collect = [&](Scene* scene) {
        for (Transform* root : scene->roots_) {
            size_t begin = objectScratch_.size();
            CollectSubtree(root->gameObject_, objectScratch_);
            for (size_t i = begin; i < objectScratch_.size(); ++i) {
                GameObject* g = objectScratch_[i];
                if (!g->activeInHierarchy_) continue;
                for (Component* c : g->components_)
                    if (c->awakened_ && !c->destroying_) targets.push_back(c);
            }
            objectScratch_.resize(begin);
        }
    };
    for (size_t i = 1; i < scenes.size(); ++i) collect(scenes[i].get());
    collect(persistentScene());
    std::sort(targets.begin(), targets.end(), ComponentLess);
    for (Component* c : targets) {
        // Checked again because an earlier receiver may have destroyed or deactivated this one.
        if (!c->isAlive() || c->destroying_ || !c->gameObject_->activeInHierarchy_) continue;
        try {
            switch (what) {
                case Broadcast::Pause: c->OnApplicationPause(value); break;
                case Broadcast::Focus: c->OnApplicationFocus(value); break;
                case Broadcast::Quit: c->OnApplicationQuit(); break;
            }
        } catch (...) {
            LogHookException();
        }
    }
}

void World::Clear() {
    // Tearing down may make new objects (OnDestroy code); go round until nothing is left.
    for (int round = 0; round < 8; ++round) {
        bool any = false;
        for (auto& scene : scenes) {
            if (scene->roots_.empty()) continue;
            any = true;
            std::vector<GameObject*> roots;
            // A copy of the roots is needed because DestroyNow removes each one from roots_.
            scene->GetRootGameObjects(roots);
            for (GameObject* root : roots) DestroyNow(root);
        }
        if (!any) break;
    }
    // These lists hold raw component pointers and must be empty before FlushGraveyard deletes the
    // components.
    destroyQueue_.clear();
    pendingStart_.clear();
    startBatch_.clear();
    update_.Clear();
    lateUpdate_.Clear();
    FlushGraveyard();
    // scenes[0], the persistent scene, stays for later use.
    while (scenes.size() > 1) {
        scenes.back()->roots_.clear();
        scenes.back()->loaded_ = false;
        RetireScene(std::move(scenes.back()));
        scenes.pop_back();
    }
    activeScene = nullptr;
}

}  // namespace engine::detail
