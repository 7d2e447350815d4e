/*
 * Gives input modules their shared helpers: finding the event system on the same object, reusing
 * one event data object, and turning a change of hovered object into exit and enter events. Hover
 * events go to the whole parent chain, but ancestors shared by the old and new targets are left
 * alone. The pointer data carries the state between calls, in pointerEnter and the hovered list.
 */
#include "engine/ui/events/BaseInputModule.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/ExecuteEvents.h"

namespace engine {

EventSystem* BaseInputModule::eventSystem() const {
    return gameObject() ? gameObject()->GetComponent<EventSystem>() : nullptr;
}

void BaseInputModule::OnEnable() {
    // Enabling or disabling a module makes the event system refresh its modules, so both hooks
    // make the same call.
    if (EventSystem* es = eventSystem()) es->UpdateModules();
}

void BaseInputModule::OnDisable() {
    if (EventSystem* es = eventSystem()) es->UpdateModules();
}

BaseEventData& BaseInputModule::GetBaseEventData() {
    EventSystem* es = eventSystem();
    // One object is reused between calls and rebuilt only when the event system differs. Callers
    // shouldn't keep the reference, as the next call resets its contents.
    if (!baseEventData_ || baseEventData_->eventSystem() != es) baseEventData_ = std::make_unique<BaseEventData>(es);
    baseEventData_->Reset();
    return *baseEventData_;
}

GameObject* BaseInputModule::FindCommonRoot(GameObject* g1, GameObject* g2) {
    if (!g1 || !g2) return nullptr;
    // Walks up from g1 and tests each ancestor against g2's whole chain, so the nearest shared
    // object is found. An object counts as its own ancestor: for a parent and its child the result
    // is the parent.
    for (GameObject* a = g1; a; a = detail::ParentObject(a))
        for (GameObject* b = g2; b; b = detail::ParentObject(b))
            if (a == b) return a;
    return nullptr;
}

RaycastResult BaseInputModule::FindFirstRaycast(const std::vector<RaycastResult>& candidates) {
    // Takes the first hit with an object in the order given, so candidates must already be sorted
    // by priority.
    for (const RaycastResult& r : candidates)
        if (r.gameObject) return r;
    return RaycastResult();
}

void BaseInputModule::HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnterTarget) {
    // Nothing entered any more, or nothing was: exit everything hovered.
    if (!newEnterTarget || !data.pointerEnter) {
        // Copied because exit handlers receive data and could change its hovered list during the
        // loop.
        std::vector<Ptr<GameObject>> hovered = data.hovered;
        for (const Ptr<GameObject>& h : hovered)
            if (GameObject* go = h.get()) ExecuteEvents::Execute(go, data, ExecuteEvents::pointerExitHandler);
        data.hovered.clear();
        if (!newEnterTarget) {
            data.pointerEnter = nullptr;
            return;
        }
    }
    // Still over the same object, so no events are sent.
    if (data.pointerEnter.get() == newEnterTarget && newEnterTarget) return;

    // Moving from B to C, both children of A, sends exit to B and enter to C, while A gets
    // neither. If the old target is gone, the root is null and the full new chain is entered.
    GameObject* commonRoot = FindCommonRoot(data.pointerEnter.get(), newEnterTarget);
    if (GameObject* old = data.pointerEnter.get()) {
        for (GameObject* t = old; t && t != commonRoot; t = detail::ParentObject(t)) {
            ExecuteEvents::Execute(t, data, ExecuteEvents::pointerExitHandler);
            std::erase_if(data.hovered, [t](const Ptr<GameObject>& h) { return h.get() == t || !h; });
        }
    }
    // Updated after the exits and before the enters, so enter handlers see the new target.
    data.pointerEnter = newEnterTarget;
    for (GameObject* t = newEnterTarget; t && t != commonRoot; t = detail::ParentObject(t)) {
        ExecuteEvents::Execute(t, data, ExecuteEvents::pointerEnterHandler);
        data.hovered.push_back(t);
    }
}

void StandbyInputModule::Process() {
    EventSystem* es = eventSystem();
    if (!es) return;
    // Only the selected object is served here, with an update event on each call; no pointer input
    // is processed.
    if (GameObject* selected = es->currentSelectedGameObject())
        ExecuteEvents::Execute(selected, GetBaseEventData(), ExecuteEvents::updateSelectedHandler);
}

}  // namespace engine
