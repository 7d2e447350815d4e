#pragma once
// The stand-by UI event system and its input module, which the boot creates on a persistent object
// "EventSystem" and makes current. The module processes nothing but the selection's update event, so
// that the game's own touch handling alone raises the pointer events.
#include "engine/object/Ptr.h"
#include "engine/ui/events/BaseInputModule.h"
#include "engine/ui/events/EventSystem.h"

// Always supported and always active; each frame it sends the update-selected event to the selected UI
// object, if there is one.
class DummyInputModuleBase : public engine::StandbyInputModule {
public:
    bool IsModuleSupported() override;
    bool ShouldActivateModule() override;
    // The toolkit's pointer exit-and-enter processing, for the touch collector that drives the pointer
    // events itself.
    void pHandlePointerExitAndEnter(engine::PointerEventData& currentPointerData, engine::GameObject* newEnterTarget) {
        HandlePointerExitAndEnter(currentPointerData, newEnterTarget);
    }
};

class DummyEventSystemBase : public engine::EventSystem {
public:
    // The module of this event system (set by the boot when it creates both).
    engine::Ptr<DummyInputModuleBase> dummyInputModule;

    template <class F>
    static void Fields(F& f) {
        engine::EventSystem::Fields(f);
        f("dummyInputModule", &DummyEventSystemBase::dummyInputModule);
    }
};
