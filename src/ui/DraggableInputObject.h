#pragma once
// A button that can be dragged across the screen and dropped on another button. It goes from idle to
// pointer down (at the press), to dragging (the first frame its touch moves: it raises dragStartedEvent
// with dragStartedArg), and back to idle: at the release with the drop search, or without it when the
// touch disappears, when it is disabled, when the application loses focus or when it is destroyed.
//
// While dragging, the drag image (a centred copy of mainImage, with useCenteredCopy) or the element itself
// follows the touch. At the drop, every button under the release point on the enclosing canvas whose
// input (arg2) is listenerTargetEvent raises its own input and argument through this element's receiver;
// with none, listenerNotFoundEvent (unless None) is raised with listenerNotFoundArg. Clicks raise the
// element's own input as a button does, except while a drag runs; the release that ends a drag is no
// click, even where the element (dragged itself, without a drag image) is still under the finger. The
// touch comes from the touch collector's table (InputHandler.h). Main thread only.
#include <cstdint>
#include <string>
#include <utility>

#include "engine/math/Vector3.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "ui/InputListener.h"
#include "ui/TouchInfo.h"

class DraggableInputObject : public InputListener {
public:
    // ---- set in the template ----
    // The input raised when a drag starts.
    std::string dragStartedArg;
    Brisko::Input::ID dragStartedEvent = Brisko::Input::ID::None;
    // The input a button must raise to count as a drop target.
    Brisko::Input::ID listenerTargetEvent = Brisko::Input::ID::None;
    // The input raised when the drop finds no target (None: nothing).
    std::string listenerNotFoundArg;
    Brisko::Input::ID listenerNotFoundEvent = Brisko::Input::ID::None;
    bool allowDrag = true;
    bool allowClicks = true;
    bool returnToOriginalPosition = true;
    bool useCenteredCopy = true;
    // The image shown while dragging (default: the element's own).
    engine::Ptr<engine::Image> mainImage;
    // The enclosing canvas's UI raycaster (default: found in the parents).
    engine::Ptr<engine::GraphicRaycaster> parentGraphicRaycaster;

    // ---- run-time state ----
    bool followingInput = false;
    bool pointerDown = false;
    // The slot of the touch table that drags this element.
    int32_t touchID = 0;
    engine::Ptr<engine::Transform> myTransform;
    // The drag image's rectangle.
    engine::Ptr<engine::RectTransform> centeredCopy;
    // World positions (for an overlay canvas, screen pixels).
    engine::Vector3 origPos;
    engine::Vector3 lastDragPos;
    bool clicksEnabled = true;
    // The pointer record of the press; only passed on to the drop's calls while its touch is being
    // released (the record goes with its touch).
    engine::PointerEventData* lastEventData = nullptr;

    virtual void PointerDown(engine::PointerEventData& eventData);
    virtual void StartDragging(engine::PointerEventData* eventData);
    virtual void StopDragging(engine::PointerEventData* eventData, bool allowRaycast);

    // The named call of the element's receiver with that id and text, without the once-per-frame check;
    // eventData, when given, is marked used.
    void InvokeEvent(engine::PointerEventData* eventData, Brisko::Input::ID id, const std::string& arg);
    // The drop search at that screen position (see the header comment).
    void RaycastPosition(const engine::Vector3& position);
    void SetDragStartedArgs(std::string arg, Brisko::Input::ID id) {
        dragStartedArg = std::move(arg);
        dragStartedEvent = id;
    }
    void SetListenerNotFoundArgs(std::string arg, Brisko::Input::ID id) {
        listenerNotFoundArg = std::move(arg);
        listenerNotFoundEvent = id;
    }
    // Makes the drag image (inactive) under the raycaster's object; a second call logs and does nothing.
    void CreateCenteredCopy();

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnApplicationFocus(bool focused) override;
    void OnDestroy() override;
    void OnPointerDown(engine::PointerEventData& eventData) override { PointerDown(eventData); }
    void OnPointerUp(engine::PointerEventData& eventData) override { StopDragging(&eventData, true); }
    void OnPointerClick(engine::PointerEventData& eventData) override;

    template <class F>
    static void Fields(F& f) {
        InputListener::Fields(f);
        using D = DraggableInputObject;
        f("dragStartedArg", &D::dragStartedArg)("dragStartedEvent", &D::dragStartedEvent)(
            "listenerTargetEvent", &D::listenerTargetEvent)("listenerNotFoundArg", &D::listenerNotFoundArg)(
            "listenerNotFoundEvent", &D::listenerNotFoundEvent)("allowDrag", &D::allowDrag)("allowClicks", &D::allowClicks)(
            "returnToOriginalPosition", &D::returnToOriginalPosition)("useCenteredCopy", &D::useCenteredCopy)(
            "mainImage", &D::mainImage)("parentGraphicRaycaster", &D::parentGraphicRaycaster);
    }

private:
    // The touch record that drags this element: slot 0, or slot touchID when more than one is tracked;
    // nullptr without a tracked touch.
    const Brisko::Input::TouchInfo* DraggingTouch() const;
};
