#pragma once
// An input module turns input into UI events; the event system runs the first module on its object that
// is supported and wants to be active. The base class offers the shared steps, among them the pointer
// exit-and-enter processing that a caller driving pointer events itself needs.
#include <memory>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/ui/events/EventData.h"

namespace engine {

class EventSystem;

class BaseInputModule : public Behaviour {
public:
    // One frame of input.
    virtual void Process() = 0;
    virtual bool IsModuleSupported() { return true; }
    virtual bool ShouldActivateModule() { return isActiveAndEnabled(); }
    virtual void ActivateModule() {}
    virtual void DeactivateModule() {}
    // Called every frame on every module of the event system, active or not.
    virtual void UpdateModule() {}
    virtual bool IsPointerOverGameObject(int32_t /*pointerId*/) { return false; }

    EventSystem* eventSystem() const;

    // Moves the pointer's hover state to newEnterTarget: pointer-exit to every hovered object that is not
    // an ancestor of (or the same as) the new target, up to their common root, then pointer-enter to the
    // new target and its parents below that root. A null target exits everything hovered.
    void HandlePointerExitAndEnter(PointerEventData& currentPointerData, GameObject* newEnterTarget);

    // The nearest common ancestor of two objects (an object counts as its own ancestor).
    static GameObject* FindCommonRoot(GameObject* g1, GameObject* g2);
    // The first result with an object.
    static RaycastResult FindFirstRaycast(const std::vector<RaycastResult>& candidates);

    void OnEnable() override;
    void OnDisable() override;

protected:
    // A reused event record of this module's event system (its used mark cleared).
    BaseEventData& GetBaseEventData();

    std::vector<RaycastResult> m_RaycastResultCache;

private:
    std::unique_ptr<BaseEventData> baseEventData_;
};

// The stand-by module: it processes nothing but the selection's update event, so that the game's own
// touch handling alone drives the pointer events.
class StandbyInputModule : public BaseInputModule {
public:
    void Process() override;
};

}  // namespace engine
