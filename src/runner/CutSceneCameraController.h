#pragma once
// The cut-scene camera of the superhero flight.
#include "engine/object/Behaviour.h"

// TODO(stub): the cut-scene cameras.
class CutSceneCameraController : public engine::Behaviour {};
