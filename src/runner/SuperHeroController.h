#pragma once
// The superhero flight mode.
#include "runner/MovementController.h"

// TODO(stub): the flight; the control state the level's start sequence sets is the base's.
class SuperHeroController : public MovementController {};
