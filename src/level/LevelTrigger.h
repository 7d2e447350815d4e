#pragma once
// A level trigger placed on a block: holes, game-mode changers, starting-block and end triggers.
#include <cstdint>

#include "assets/GlobalType.h"
#include "core/Enums.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"

// TODO(stub): the trigger's start-up step comes with the lane-object and trigger assembly; the fields the
// runner's modes and the activation of transition blocks read are here.
class LevelTrigger : public engine::Behaviour {
public:
    // What the trigger does (a hole, a junction, a site-change teleport …).
    Brisko::Base::GLOBALTYPE GlobalType = Brisko::Base::GLOBALTYPE::None;
    Enums::Site TargetSite = Enums::Site::None;
    Enums::GameMode TargetGameMode = Enums::GameMode::Default;
    // The trigger's number: for a layer changer the length of its ramp in lane pieces of 6 units.
    int32_t CustomValue = 0;
    // The effect a hole plays when the player falls in (an effect-pool kind; 0: none).
    int32_t effectType = 0;
    // The bone the character is led to before a game mode starts (none for other triggers).
    engine::Ptr<engine::Transform> ActivatorBone;

    template <class F>
    static void Fields(F& f) {
        f("GlobalType", &LevelTrigger::GlobalType)("TargetSite", &LevelTrigger::TargetSite)(
            "TargetGameMode", &LevelTrigger::TargetGameMode)("ActivatorBone", &LevelTrigger::ActivatorBone)(
            "CustomValue", &LevelTrigger::CustomValue)("effectType", &LevelTrigger::effectType);
    }
};
