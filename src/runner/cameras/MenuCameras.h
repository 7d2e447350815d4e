#pragma once
// The menu camera group: the menu's virtual cameras that the camera director switches between.
#include <cstdint>
#include <limits>

#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"
#include "engine/serialize/ObjectRefs.h"
#include "engine/vcam/VirtualCamera.h"

// TODO(stub): the town-repair views (MetaSurface, MetaBasement, MetaGenerator) and the dolly come with the
// menu and mission cameras; only the three menu views and their priority reset are here.
class MenuCameras : public engine::Behaviour {
public:
    engine::Ptr<engine::Transform> menuCameraDolly;
    engine::Ptr<engine::VirtualCamera> MainMenuCamera;
    engine::Ptr<engine::VirtualCamera> MenuCharacterCamera;
    engine::Ptr<engine::VirtualCamera> MenuMissionCompleteCamera;

    template <class F>
    static void Fields(F& f) {
        f("menuCameraDolly", &MenuCameras::menuCameraDolly)("MainMenuCamera", &MenuCameras::MainMenuCamera)(
            "MenuCharacterCamera", &MenuCameras::MenuCharacterCamera)(
            "MenuMissionCompleteCamera", &MenuCameras::MenuMissionCompleteCamera);
    }

    // Every menu view to the lowest priority.
    void ResetPriority() {
        constexpr int32_t lowPrio = std::numeric_limits<int32_t>::min();
        for (engine::VirtualCamera* c : {MainMenuCamera.get(), MenuCharacterCamera.get(), MenuMissionCompleteCamera.get()})
            if (c != nullptr) c->priority(lowPrio);
    }
};
