/*
 * Runs routines on behalf of components, all held in one shared runner. Start stamps each routine
 * with an owner record; OwnerAlive checks that record later, and the kill, count and ownership
 * functions select entries by it. The free functions at the end work on the Coroutines group only,
 * which keeps delayed calls out of their reach.
 */
#include "engine/routine/BehaviourRoutines.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/routine/BoundRoutineScheduler.h"

namespace engine {

namespace detail {

BoundRoutineScheduler& BoundRoutineScheduler::Get() {
    static BoundRoutineScheduler runner;
    return runner;
}

RoutineHandle BoundRoutineScheduler::Start(Behaviour& owner, Routine routine, Group group, uint8_t policy,
                                           std::string_view tag) {
    RoutineOwner o;
    o.component = Ptr<Component>(&owner);
    // Remembers the object's deactivation count at the start, for OwnerAlive to compare.
    if (GameObject* go = owner.gameObject()) o.deactivationSerial = go->deactivationSerial();
    o.policy = policy;
    o.group = group;
    return RunOwned(std::move(routine), Segment::Update, tag, o);
}

// Compares instance ids, so the owner need not be resolved to match its entries.
bool BoundRoutineScheduler::Matches(const Entry& e, const void* context) {
    const Match& m = *static_cast<const Match*>(context);
    return e.owner.component.instanceId() == m.ownerId && e.owner.group == m.group && (m.tag == 0 || e.tag == m.tag);
}

int32_t BoundRoutineScheduler::KillOwned(const Behaviour& owner, Group group, std::string_view tag) {
    Match m{owner.GetInstanceID(), group, 0};
    // FindTag gives 0 for a tag it does not know, and in a Match 0 means any tag. Without this
    // return, an unknown name would end the owner's whole group.
    if (!tag.empty() && (m.tag = FindTag(tag)) == 0) return 0;
    return KillMatching(&Matches, &m);
}

int32_t BoundRoutineScheduler::CountOwned(const Behaviour& owner, Group group, std::string_view tag) const {
    Match m{owner.GetInstanceID(), group, 0};
    if (!tag.empty() && (m.tag = FindTag(tag)) == 0) return 0;
    return CountMatching(&Matches, &m);
}

bool BoundRoutineScheduler::Owns(const Behaviour& owner, Group group, RoutineHandle handle) const {
    const Entry* e = Lookup(handle);
    Match m{owner.GetInstanceID(), group, 0};
    return e != nullptr && Matches(*e, &m);
}

bool BoundRoutineScheduler::OwnerAlive(const RoutineOwner& owner) const {
    Component* c = owner.component.get();
    if (c == nullptr) return false;
    if (owner.policy == RoutineOwner::ObjectActive) {
        // A routine never outlives a deactivation, even one undone before its next step.
        GameObject* go = c->gameObject();
        // A routine started at serial 3 ends if the object now reads 4, even though it is active
        // again.
        return go != nullptr && go->activeInHierarchy() && go->deactivationSerial() == owner.deactivationSerial;
    }
    // Under any other policy it is enough that the component still exists.
    return true;
}

}  // namespace detail

RoutineHandle StartCoroutine(Behaviour& owner, Routine routine) {
    GameObject* go = owner.gameObject();
    if (!owner.isAlive() || go == nullptr || !go->activeInHierarchy()) {
        Debug::LogError("StartCoroutine: the routine cannot start because the object '" +
                        (go != nullptr ? go->name() : std::string()) + "' is not active");
        return {};
    }
    return detail::BoundRoutineScheduler::Get().Start(owner, std::move(routine),
                                                      detail::BoundRoutineScheduler::Coroutines,
                                                      detail::RoutineOwner::ObjectActive, {});
}

bool StopCoroutine(Behaviour& owner, RoutineHandle handle) {
    auto& runner = detail::BoundRoutineScheduler::Get();
    // Keeps a component from ending another owner's routine, or a delayed call, through a handle
    // it happens to hold.
    if (!runner.Owns(owner, detail::BoundRoutineScheduler::Coroutines, handle)) return false;
    return runner.Kill(handle);
}

int32_t StopAllCoroutines(Behaviour& owner) {
    return detail::BoundRoutineScheduler::Get().KillOwned(owner, detail::BoundRoutineScheduler::Coroutines);
}

}  // namespace engine
