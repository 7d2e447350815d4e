#pragma once
// A played effect of the level (a particle effect with its duration, taken from the effect's pool or made
// on its own).
#include "engine/object/Behaviour.h"

// TODO(stub): the effect's particle systems, its duration, following and return to the pool come with the
// level's effects.
class EffectPlayer : public engine::Behaviour {};
