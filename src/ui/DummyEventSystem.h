#pragma once
// The event system and input module that the boot creates on an object "EventSystem".
#include "engine/object/Behaviour.h"

// TODO(stub): the input module that only sends update-selected to the selected UI object.
class DummyEventSystemBase : public engine::Behaviour {};
