#pragma once
// The level's backdrop behind the road. In a free run or a mission it is a city skyline (layers of
// buildings) with clouds that scroll sideways against the bend of the road; in a race it is one of two
// race backdrops loaded from the bundle (the second one with its own fog). The level keeps it at
// backgroundYPos and backgroundZPos ahead of the player, shows or hides it, and calls UpdateBackground
// every live frame. Main thread only.
#include <cstdint>
#include <vector>

#include "core/Enums.h"
#include "engine/math/Vector3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "level/LevelEnums.h"

class Background : public engine::Behaviour {
public:
    static constexpr const char* kRaceBackdropFolder = "Prefabs/Backgrounds/";

    // ---- fields, in declaration order ----
    engine::Ptr<engine::Transform> cityBackgroundHolder;
    engine::Ptr<engine::Transform> cloudsHolder;
    float cloudsMinHeight = 20.0f;
    float cloudsMaxHeight = 40.0f;
    float backgroundYPos = -10.0f;
    float backgroundZPos = 120.0f;
    engine::Ptr<engine::Transform> myTransform;
    std::vector<engine::Ptr<engine::Transform>> cityBackgrounds;
    std::vector<engine::Ptr<engine::Transform>> clouds;
    // Half the width of the backdrop's mesh: a layer past it wraps.
    float screenWidth = 0.0f;
    engine::Vector3 citySpeed;
    engine::Vector3 cloudSpeed;
    float citySpeedBase = 0.1f;
    float cloudSpeedBase = 0.3f;
    // Half widths of a city layer and of a cloud.
    float cityExtentsX = 0.0f;
    float cloudExtentsX = 0.0f;
    int32_t interval = 3;
    float prevDeviationX = -1.0f;
    engine::Ptr<engine::Transform> loadedBackground;
    Enums::LevelBackground currentBackground = Enums::LevelBackground::None;
    bool backgroundLoaded = false;
    engine::RoutineHandle LoadBGHandle;

    template <class F>
    static void Fields(F& f) {
        using B = Background;
        f("cityBackgroundHolder", &B::cityBackgroundHolder)("cloudsHolder", &B::cloudsHolder)(
            "cloudsMinHeight", &B::cloudsMinHeight)("cloudsMaxHeight", &B::cloudsMaxHeight)(
            "backgroundYPos", &B::backgroundYPos)("backgroundZPos", &B::backgroundZPos)(
            "cityBackgrounds", &B::cityBackgrounds)("clouds", &B::clouds)("citySpeedBase", &B::citySpeedBase)(
            "cloudSpeedBase", &B::cloudSpeedBase)("cityExtentsX", &B::cityExtentsX)("cloudExtentsX", &B::cloudExtentsX)(
            "interval", &B::interval);
    }

    void Awake() override;
    void OnDestroy() override;

    bool IsBackgroundLoaded() const { return backgroundLoaded; }
    // Sets up the backdrop of the run (the site is not used): the city, or in a race the race backdrop
    // of the run's appearance (loaded by a routine) with its fog.
    void InitBackgrounds(Enums::Site site);
    // Scrolls the layers for one frame.
    void UpdateBackground();
    // Follows the horizontal bend at the player: the layers drift against it.
    void UpdateDeviation();

private:
    engine::Routine LoadBackground(Enums::LevelBackground background);
};
