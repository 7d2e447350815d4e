#pragma once
// Engine-internal: the runner of component-bound routines and delayed calls (StartCoroutine, Invoke).
// One instance, stepped after every other scheduler in each segment. Its routines carry their component
// as owner and end, without a message, once the owner check fails before a step.
#include <cstdint>
#include <string_view>

#include "engine/routine/RoutineScheduler.h"

namespace engine {

class Behaviour;

namespace detail {

class BoundRoutineScheduler final : public RoutineScheduler {
public:
    enum Group : uint8_t { Coroutines = 0, Invokes = 1 };

    static BoundRoutineScheduler& Get();

    RoutineHandle Start(Behaviour& owner, Routine routine, Group group, uint8_t policy, std::string_view tag);
    // Running routines of that owner and group (and tag, unless it is empty).
    int32_t KillOwned(const Behaviour& owner, Group group, std::string_view tag = {});
    int32_t CountOwned(const Behaviour& owner, Group group, std::string_view tag = {}) const;
    bool Owns(const Behaviour& owner, Group group, RoutineHandle handle) const;

protected:
    bool OwnerAlive(const RoutineOwner& owner) const override;

private:
    BoundRoutineScheduler() : RoutineScheduler(1) {}
    struct Match {
        int32_t ownerId;
        uint8_t group;
        uint32_t tag;  // 0: any
    };
    static bool Matches(const Entry& e, const void* context);
};

}  // namespace detail

}  // namespace engine
