#pragma once
// The skill executer: runs the timed power-ups as routines on a routine scheduler.
#include "engine/object/Behaviour.h"
#include "engine/routine/RoutineScheduler.h"

namespace Brisko::Skills {

// TODO(stub): skills, their routines and the data-driven power-ups.
class SkillExecuterBase : public engine::Behaviour {
public:
    // The scheduler its routines run on (the shared one unless the main object gives it its own).
    engine::RoutineScheduler& scheduler() const {
        return scheduler_ != nullptr ? *scheduler_ : engine::RoutineScheduler::Shared();
    }
    void SetScheduler(engine::RoutineScheduler* scheduler) { scheduler_ = scheduler; }

    // Ends all running skills.
    virtual void KillAllSkills() {}

private:
    engine::RoutineScheduler* scheduler_ = nullptr;
};

}  // namespace Brisko::Skills

class SkillExecuter : public Brisko::Skills::SkillExecuterBase {};
