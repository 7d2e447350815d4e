/*
 * Ties a scheduler's stepping and its end to its component's state.
 */
#include "engine/routine/AttachedRoutineScheduler.h"

namespace engine {

void AttachedRoutineScheduler::OnDestroy() { KillAll(); }

bool AttachedRoutineScheduler::Steppable() const { return isAlive() && isActiveAndEnabled(); }

}  // namespace engine
