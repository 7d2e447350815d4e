#pragma once
// A routine scheduler of its own, living on a game object:
//
//   RoutineScheduler* own = gameObject()->AddComponent<AttachedRoutineScheduler>();
//   own->Run(Countdown());
//
// It works like the shared scheduler (same segments, handles and tags) and is independent of it:
// RoutineScheduler::Shared().KillAll() leaves its routines alone. It steps only while the component is
// enabled and its object active in the hierarchy (meanwhile its routines are frozen, not ended; their
// deadlines keep running). Destroying the component or its object ends its routines.
#include "engine/object/Behaviour.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {

class AttachedRoutineScheduler : public Behaviour, public RoutineScheduler {
public:
    AttachedRoutineScheduler() = default;

    void OnDestroy() override;

protected:
    bool Steppable() const override;
};

}  // namespace engine
