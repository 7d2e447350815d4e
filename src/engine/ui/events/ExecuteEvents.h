#pragma once
// Raising UI events on objects. Every event kind has a functor here; any caller can raise any kind:
//
//   engine::ExecuteEvents::Execute(button, pointerData, engine::ExecuteEvents::pointerClickHandler);
//   GameObject* handledBy = ExecuteEvents::ExecuteHierarchy(hit, data, ExecuteEvents::pointerDownHandler);
//
// Execute calls the handlers of the kind on the target object itself (components in their order; a
// behaviour only while it is enabled and its object active) and answers whether there was one.
// ExecuteHierarchy walks from the object up its parents to the first one that has a handler and raises
// the event there; it answers that object (nullptr when none). An exception thrown by a handler is
// logged and the other handlers still run. Main thread only.
#include <exception>
#include <vector>

#include "engine/log/Log.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/ui/events/EventData.h"
#include "engine/ui/events/EventInterfaces.h"

namespace engine::ExecuteEvents {

template <class H>
using EventFunction = void (*)(H& handler, BaseEventData& eventData);

namespace detail {
inline PointerEventData& Pointer(BaseEventData& data) { return static_cast<PointerEventData&>(data); }

// A component takes events while it is enabled and on an object active in the hierarchy.
inline bool Receives(const Component* c) {
    if (const auto* b = dynamic_cast<const Behaviour*>(c)) return b->isActiveAndEnabled();
    return c->gameObject() && c->gameObject()->activeInHierarchy();
}

template <class H>
void CollectHandlers(const GameObject* go, std::vector<H*>& out) {
    out.clear();
    if (!go || !go->isAlive() || !go->activeInHierarchy()) return;
    for (int32_t i = 0; i < go->componentCount(); ++i) {
        Component* c = go->GetComponentAtIndex(i);
        if (!c || !c->isAlive()) continue;
        if (H* h = dynamic_cast<H*>(c); h && Receives(c)) out.push_back(h);
    }
}
}  // namespace detail

// Pointer events (the data must be a PointerEventData).
inline void pointerEnterHandler(IPointerEnterHandler& h, BaseEventData& d) { h.OnPointerEnter(detail::Pointer(d)); }
inline void pointerExitHandler(IPointerExitHandler& h, BaseEventData& d) { h.OnPointerExit(detail::Pointer(d)); }
inline void pointerDownHandler(IPointerDownHandler& h, BaseEventData& d) { h.OnPointerDown(detail::Pointer(d)); }
inline void pointerUpHandler(IPointerUpHandler& h, BaseEventData& d) { h.OnPointerUp(detail::Pointer(d)); }
inline void pointerClickHandler(IPointerClickHandler& h, BaseEventData& d) { h.OnPointerClick(detail::Pointer(d)); }
inline void initializePotentialDrag(IInitializePotentialDragHandler& h, BaseEventData& d) {
    h.OnInitializePotentialDrag(detail::Pointer(d));
}
inline void beginDragHandler(IBeginDragHandler& h, BaseEventData& d) { h.OnBeginDrag(detail::Pointer(d)); }
inline void dragHandler(IDragHandler& h, BaseEventData& d) { h.OnDrag(detail::Pointer(d)); }
inline void endDragHandler(IEndDragHandler& h, BaseEventData& d) { h.OnEndDrag(detail::Pointer(d)); }
inline void dropHandler(IDropHandler& h, BaseEventData& d) { h.OnDrop(detail::Pointer(d)); }
inline void scrollHandler(IScrollHandler& h, BaseEventData& d) { h.OnScroll(detail::Pointer(d)); }
// Selection events (any event data).
inline void updateSelectedHandler(IUpdateSelectedHandler& h, BaseEventData& d) { h.OnUpdateSelected(d); }
inline void selectHandler(ISelectHandler& h, BaseEventData& d) { h.OnSelect(d); }
inline void deselectHandler(IDeselectHandler& h, BaseEventData& d) { h.OnDeselect(d); }
inline void submitHandler(ISubmitHandler& h, BaseEventData& d) { h.OnSubmit(d); }
inline void cancelHandler(ICancelHandler& h, BaseEventData& d) { h.OnCancel(d); }

template <class H>
bool CanHandleEvent(const GameObject* go) {
    if (!go || !go->isAlive() || !go->activeInHierarchy()) return false;
    for (int32_t i = 0; i < go->componentCount(); ++i) {
        Component* c = go->GetComponentAtIndex(i);
        if (c && c->isAlive() && dynamic_cast<H*>(c) && detail::Receives(c)) return true;
    }
    return false;
}

template <class H>
bool Execute(GameObject* target, BaseEventData& eventData, EventFunction<H> functor) {
    std::vector<H*> handlers;
    detail::CollectHandlers<H>(target, handlers);
    for (H* h : handlers) {
        // A handler may destroy or disable later ones.
        auto* c = dynamic_cast<Component*>(h);
        if (!c || !c->isAlive() || !detail::Receives(c)) continue;
        try {
            functor(*h, eventData);
        } catch (const std::exception& e) {
            Debug::LogException(e);
        } catch (...) {
            Debug::LogException(std::current_exception());
        }
    }
    return !handlers.empty();
}

// The object itself or its nearest parent that handles the kind (nullptr when none).
template <class H>
GameObject* GetEventHandler(GameObject* root) {
    for (GameObject* go = root; go != nullptr; go = engine::detail::ParentObject(go))
        if (CanHandleEvent<H>(go)) return go;
    return nullptr;
}

template <class H>
GameObject* ExecuteHierarchy(GameObject* root, BaseEventData& eventData, EventFunction<H> functor) {
    for (GameObject* go = root; go != nullptr; go = engine::detail::ParentObject(go))
        if (Execute<H>(go, eventData, functor)) return go;
    return nullptr;
}

}  // namespace engine::ExecuteEvents
