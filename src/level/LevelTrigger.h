#pragma once
// A level trigger placed on a block: holes, game-mode changers, starting-block and end triggers.
#include <cstdint>

#include "assets/AssetPathEnums.h"
#include "assets/GlobalType.h"
#include "core/Enums.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"

// The runner reads every field when it enters the trigger; the trigger itself only settles its physics
// layer when it first starts (and a stunt trigger puts the runner's scooter up at it).
class LevelTrigger : public engine::Behaviour {
public:
    // What the trigger does (a hole, a junction, a site-change teleport …).
    Brisko::Base::GLOBALTYPE GlobalType = Brisko::Base::GLOBALTYPE::None;
    // A parameter of layer changers.
    int32_t CustomValue = 0;
    Enums::Site TargetSite = Enums::Site::None;
    Enums::GameMode TargetGameMode = Enums::GameMode::Default;
    // The bone the character is led to before a game mode starts (none for other triggers).
    engine::Ptr<engine::Transform> ActivatorBone;
    // The effect the runner plays on entering.
    ResLoadEnums::EffectPrefabs effectType = ResLoadEnums::EffectPrefabs::None;
    // The runner's path-slice builder skips this trigger.
    bool sliceBuilderIgnore = false;

    template <class F>
    static void Fields(F& f) {
        f("GlobalType", &LevelTrigger::GlobalType)("TargetSite", &LevelTrigger::TargetSite)(
            "TargetGameMode", &LevelTrigger::TargetGameMode)("ActivatorBone", &LevelTrigger::ActivatorBone)("CustomValue", &LevelTrigger::CustomValue)(
            "effectType", &LevelTrigger::effectType)("sliceBuilderIgnore", &LevelTrigger::sliceBuilderIgnore);
    }

    // A trigger on neither trigger layer moves to the trigger layer; a stunt trigger on the stunt-trigger
    // layer has the runner's character load its scooter here.
    void Start() override;
};
