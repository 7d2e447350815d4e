#pragma once
// A mission's moving target object.
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"
#include "runner/AutopilotController.h"

// TODO(stub): the mission object's run; its start props, its prop and its autopilot are here.
class MissionObject : public engine::Behaviour {
public:
    float startAnimDuration = 0.0f;
    std::vector<engine::Ptr<engine::Transform>> startProps;
    engine::Ptr<engine::Transform> prop;
    engine::Ptr<AutopilotController> autopilot;

    template <class F>
    static void Fields(F& f) {
        f("startAnimDuration", &MissionObject::startAnimDuration)("startProps", &MissionObject::startProps)(
            "prop", &MissionObject::prop)("autopilot", &MissionObject::autopilot);
    }
};
