#pragma once
// Routines bound to a component, as a component starts them for itself:
//
//   void Door::Open() { engine::StartCoroutine(*this, Swing(Ptr<Door>(this))); }
//
// A bound routine runs in the Update segment of the engine's own runner (after the routines of every other
// scheduler) and ends when its component is destroyed or its object stops being active in the hierarchy
// (also when the object is switched off and on again before the routine's next step: it never resumes
// after a deactivation; its frame is destroyed at the next step of the runner). Disabling only the
// component does not stop it. Starting one on an object that is not active in the
// hierarchy logs an error and starts nothing (invalid handle). RoutineScheduler::Shared().KillAll() does
// not touch bound routines. Main thread only.
#include <cstdint>

#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"

namespace engine {

class Behaviour;

RoutineHandle StartCoroutine(Behaviour& owner, Routine routine);
// Ends the routine if it is one of owner's bound routines; true when it was running.
bool StopCoroutine(Behaviour& owner, RoutineHandle handle);
// Ends all of owner's bound routines (not its delayed calls, see Invoke.h); answers how many.
int32_t StopAllCoroutines(Behaviour& owner);

}  // namespace engine
