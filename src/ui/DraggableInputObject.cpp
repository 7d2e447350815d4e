/*
 * Turns a press, the frame-by-frame touch readings and a release into one drag. PointerDown only
 * arms it; Update starts the drag and moves the image, and StopDragging is the common end, with a
 * drop search only where its caller asks for one. The flags followingInput, pointerDown and
 * clicksEnabled carry the state between these calls. RaycastPosition passes lastEventData on to
 * the receivers, so it has to run before StopDragging clears that pointer.
 */
#include "ui/DraggableInputObject.h"

#include <vector>

#include "assets/ResLoadBase.h"
#include "core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Object.h"
#include "engine/ui/events/EventData.h"
#include "engine/ui/events/EventSystem.h"
#include "ui/InputHandler.h"

void DraggableInputObject::Start() {
    myTransform = transform();
    origPos = transform()->position();
    if (!mainImage) mainImage = GetComponent<engine::Image>();
    if (!parentGraphicRaycaster) parentGraphicRaycaster = GetComponentInParent<engine::GraphicRaycaster>(true);
    if (useCenteredCopy) CreateCenteredCopy();
    // Without a receiver from the template, the resource loader's object takes the calls, or the
    // object tagged "Main" while no loader exists.
    if (!target) {
        if (ResLoadBase* loader = ResLoadBase::instance()) {
            target = loader->gameObject();
        } else {
            target = engine::GameObject::FindWithTag("Main");
        }
    }
    followingInput = false;
    pointerDown = false;
    clicksEnabled = allowClicks;
}

// The slot is only a hint, since the table can shrink during a drag. With touchID 1 and two
// touches tracked, slot 1 is read; once one of them lifts, the count is 1 and slot 0 serves. An
// index outside the list, including a touchID of -1, which turns into a huge size_t, falls back to
// slot 0 as well.
const Brisko::Input::TouchInfo* DraggableInputObject::DraggingTouch() const {
    const InputHandler* input = InputHandler::instance();
    const Brisko::Input::ObjectDragList* table = input != nullptr ? input->dragList.get() : nullptr;
    if (table == nullptr || table->NumTouchesTracked() <= 0 || table->dragList.empty()) return nullptr;
    if (table->NumTouchesTracked() == 1) return &table->dragList[0];
    const auto slot = static_cast<size_t>(touchID);
    return slot < table->dragList.size() ? &table->dragList[slot] : &table->dragList[0];
}

void DraggableInputObject::Update() {
    InputListener::Update();
    // Switching allowDrag off in the middle of a drag ends it here, on the next frame, without a
    // drop.
    if (!allowDrag) {
        if (followingInput) StopDragging(lastEventData, false);
        return;
    }
    const Brisko::Input::TouchInfo* touch = DraggingTouch();
    if (touch == nullptr) {
        if (pointerDown || followingInput) StopDragging(lastEventData, false);
        return;
    }
    if (!followingInput && pointerDown) {
        // Set before StartDragging, which places the drag image at this position.
        lastDragPos = touch->currentPos;
        engine::PointerEventData* record = touch->pointerEventData.get();
        if (record != nullptr && record->IsPointerMoving()) StartDragging(record);
    } else if (followingInput) {
        engine::Transform* moved = useCenteredCopy && centeredCopy ? centeredCopy.get() : transform();
        moved->position(touch->currentPos);
        lastDragPos = touch->currentPos;
    }
}

void DraggableInputObject::PointerDown(engine::PointerEventData& eventData) {
    lastEventData = &eventData;
    pointerDown = true;
    const InputHandler* input = InputHandler::instance();
    // The newest touch is taken to be the one that pressed: with two tracked, the slot is 1.
    touchID = input != nullptr && input->dragList ? input->dragList->NumTouchesTracked() - 1 : 0;
    origPos = transform()->position();
}

void DraggableInputObject::StartDragging(engine::PointerEventData* eventData) {
    followingInput = true;
    clicksEnabled = false;
    InvokeEvent(eventData, dragStartedEvent, dragStartedArg);
    lastEventData = eventData;
    if (useCenteredCopy && centeredCopy) {
        centeredCopy->position(lastDragPos);
        centeredCopy->gameObject()->SetActive(true);
    }
}

// Also called when no drag runs, for a plain tap or a disable; then only the flags and the record
// are reset. During a drag the element goes back to origPos before the search, so the drop
// handlers already find it in its old place.
void DraggableInputObject::StopDragging(engine::PointerEventData* eventData, bool allowRaycast) {
    if (followingInput) {
        if (returnToOriginalPosition) transform()->position(origPos);
        lastEventData = eventData;
        // The release that ends a drag is no click, also where the element is still under the finger.
        if (eventData != nullptr) eventData->eligibleForClick = false;
        // Ended here: a drop during the search must not start it again.
        followingInput = false;
        // Searches where Update last saw the touch, not at the position in the release event.
        if (allowRaycast) RaycastPosition(lastDragPos);
        if (useCenteredCopy && centeredCopy) {
            if (returnToOriginalPosition) centeredCopy->position(origPos);
            centeredCopy->gameObject()->SetActive(false);
        }
    }
    followingInput = false;
    pointerDown = false;
    // Clicks are enabled again within the release itself, so from here on only the
    // eligibleForClick mark keeps that release from counting as one.
    clicksEnabled = allowClicks;
    // The record goes with its touch: it is not kept past the release.
    lastEventData = nullptr;
}

void DraggableInputObject::OnPointerClick(engine::PointerEventData& eventData) {
    if (clicksEnabled) InputListener::OnPointerClick(eventData);
}

void DraggableInputObject::InvokeEvent(engine::PointerEventData* eventData, Brisko::Input::ID id, const std::string& arg) {
    CallReceiver(id, arg, eventData);
}

void DraggableInputObject::RaycastPosition(const engine::Vector3& position) {
    engine::GraphicRaycaster* raycaster = parentGraphicRaycaster.get();
    if (raycaster == nullptr) return;
    engine::PointerEventData probe(engine::EventSystem::current());
    probe.position = engine::Vector2(position.x, position.y);
    std::vector<engine::RaycastResult> hits;
    raycaster->Raycast(probe, hits);
    // The inputs are raised after the search: a handler may change what lies under the point.
    std::vector<engine::Ptr<InputListener>> targets;
    for (const engine::RaycastResult& hit : hits) {
        engine::GameObject* go = hit.gameObject.get();
        InputListener* listener = go != nullptr ? go->GetComponent<InputListener>() : nullptr;
        // The element can lie under its own drop point, so it is left out as a target.
        if (listener == nullptr || listener == this || !listener->isActiveAndEnabled()) continue;
        if (listener->arg2 == listenerTargetEvent) targets.emplace_back(listener);
    }
    for (const engine::Ptr<InputListener>& listener : targets) {
        // Tested again for each target, because the handler of an earlier one may have destroyed
        // it.
        if (listener) InvokeEvent(lastEventData, listener->arg2, listener->arg1);
    }
    // Goes by what the search found: a target destroyed before its turn still counts as found.
    if (targets.empty() && listenerNotFoundEvent != Brisko::Input::ID::None) {
        InvokeEvent(lastEventData, listenerNotFoundEvent, listenerNotFoundArg);
    }
}

void DraggableInputObject::CreateCenteredCopy() {
    if (centeredCopy) {
        Log::WriteError("Tried to create another copy of DraggableObject");
        return;
    }
    engine::GameObject* copy = engine::GameObject::CreateWithTransform<engine::RectTransform>(gameObject()->name() + "DragImage");
    auto* rect = static_cast<engine::RectTransform*>(copy->transform());
    engine::Transform* parent = parentGraphicRaycaster ? parentGraphicRaycaster->transform() : transform()->parent();
    rect->SetParent(parent, false);
    auto* image = copy->AddComponent<engine::Image>();
    const engine::Image* source = mainImage.get();
    if (source != nullptr) {
        image->sprite(source->sprite());
        image->preserveAspect(source->preserveAspect());
    }
    // The image stays under the finger throughout the drag and must not catch the raycasts meant
    // for what lies beneath.
    image->raycastTarget(false);
    // With both anchors on one point, sizeDelta is the size itself: a 200 by 100 source gives
    // (200, 100). The centre pivot puts the middle of the image on the touch.
    rect->anchorMin({0.5f, 0.5f});
    rect->anchorMax({0.5f, 0.5f});
    rect->pivot({0.5f, 0.5f});
    const engine::RectTransform* sized = source != nullptr ? engine::AsRectTransform(source->transform()) : nullptr;
    if (sized == nullptr) sized = engine::AsRectTransform(transform());
    if (sized != nullptr) {
        rect->sizeDelta({sized->rect().width, sized->rect().height});
        rect->localScale(sized->localScale());
    }
    copy->SetActive(false);
    centeredCopy = rect;
}

void DraggableInputObject::OnDisable() { StopDragging(lastEventData, false); }

void DraggableInputObject::OnApplicationFocus(bool focused) {
    if (!focused) StopDragging(lastEventData, false);
}

void DraggableInputObject::OnDestroy() {
    allowDrag = false;
    followingInput = false;
    pointerDown = false;
    lastEventData = nullptr;
    // The copy hangs under the raycaster's object or this element's parent, so it would outlive
    // the element if not destroyed here.
    if (centeredCopy) engine::Object::Destroy(centeredCopy->gameObject());
}
