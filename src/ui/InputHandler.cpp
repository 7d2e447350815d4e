/*
 * Collects finger and mouse input and decides for each event whether the UI, the touch's click
 * override or the InputActionsBase mapper gets it. The collectors keep one TouchInfo per finger in
 * dragList and pass it to HandleBegan, HandleMoved and HandleRelease. Those first ask
 * CheckForGraphicsClick, which raycasts the UI and sends pointer events, and may then cast a world
 * ray through fireRay. While inputUsedForFrame is above 0 no new touch is accepted from the
 * device; StuckInputGuard counts it down in LateUpdate. Awake must run before any touch is
 * handled, as it creates dragList.
 */
#include "ui/InputHandler.h"

#include <algorithm>
#include <string>

#include "core/Log.h"
#include "core/MainBase.h"
#include "core/Tools.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/NativeTouch.h"
#include "engine/math/Ray.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/ExecuteEvents.h"
#include "ui/DummyEventSystem.h"
#include "ui/GUIPanels.h"
#include "ui/InputActions.h"
#include "ui/InputListener.h"

namespace Brisko::Input {

using Brisko::Base::GAMESTATE;
using Brisko::Base::InputFlags;
using Brisko::Base::MainBase;
using engine::TouchPhase;

namespace {

// Two touches are followed at once, enough for a pinch; a third finger finds no free slot and is
// ignored.
constexpr int32_t kTouchSlots = 2;
constexpr int32_t kNativeRecords = 100;
// The stuck-input report: after this many milliseconds of loading, and then not again for ten minutes.
constexpr int32_t kStuckReportMillis = 4999;
constexpr int32_t kStuckQuietMillis = -600000;

engine::Vector2 Flat(const engine::Vector3& v) { return engine::Vector2(v.x, v.y); }

}  // namespace

const ClickHandlerRef& InputHandlerBase::IgnoreTouchHandler() {
    // An override that does nothing. It is built on the first call and shared, so muting a touch
    // allocates nothing further.
    static const ClickHandlerRef ignore = std::make_shared<const ClickHandler>([](TouchInfoBase&, TouchPhase) {});
    return ignore;
}

// ---- lifecycle ----

void InputHandlerBase::Awake() {
    instance_ = this;
    // The touch paths dereference dragList without a check, so it has to exist before the first
    // Update or direct call.
    dragList = std::make_unique<ObjectDragList>(kTouchSlots);
    NativeTouches = std::make_unique<NativeTouchesCollection>(kNativeRecords);
    NativeTouches->Start();
}

void InputHandlerBase::Start() {
    screenWidth = screenWidthFull = engine::Screen::width();
    screenHeight = screenHeightFull = engine::Screen::height();
    screenWidthMultiplier = screenHeightMultiplier = 1.0f;
    const float dotsPerCentimeter = engine::Screen::dpi() / 2.54f;
    // Dots per inch over 2.54 gives dots per centimetre: 254 dpi becomes 100. A reported dpi of
    // 25.4 or less, including 0 for an unknown screen, takes the fallback, which also keeps
    // PixelsToCentimeters from dividing by zero.
    ScreenDotsPerCentimeter = dotsPerCentimeter <= 10.0f ? kFallbackDotsPerCentimeter : dotsPerCentimeter;
}

void InputHandlerBase::Update() {
    // Follows size changes of the screen until SetScreenResolution has been called; from then on
    // the sizes set there are kept.
    if (!customScreenResolution) {
        screenWidth = screenWidthFull = engine::Screen::width();
        screenHeight = screenHeightFull = engine::Screen::height();
    }
    NativeFrameStep();
}

void InputHandlerBase::LateUpdate() {
    // Runs after the frame's touches were handled, so a block raised during Update still covers
    // the rest of that Update.
    StuckInputGuard();
    touchCount = 0;
}

void InputHandlerBase::OnDestroy() {
    if (NativeTouches) NativeTouches->Stop();
    if (instance_ == this) instance_ = nullptr;
}

// ---- the frame step ----

void InputHandlerBase::NativeFrameStep() {
    ObjectDragList& table = *dragList;
    // 1. Count the fingers down.
    touchCount = 0;
    // Clearing the handled flag here lets step 3 recognise the fingers for which no event arrived
    // this frame.
    for (TouchInfo& info : table.dragList) {
        if (info.touchId == TouchInfoBase::badFingerId) continue;
        ++touchCount;
        info.ClearFlag(TouchInfoBase::Flag_HandledThisFrame);
    }
    if (touchCount == 0) table.numTouches = 0;

    // 2. The native origin is at the top left, in device pixels.
    engine::NativeTouchData event;
    // Empties the whole queue, so one finger can pass through several phases in a single frame,
    // each in its order of arrival.
    while (engine::NativeTouch::TryGetAndMoveNext(event)) {
        // Flips y to a bottom-left origin before scaling: with a full height of 2000 and a
        // multiplier of 0.5, a native y of 500 becomes (2000 - 500) x 0.5 = 750.
        const engine::Vector3 position(event.x * screenWidthMultiplier,
                                       (static_cast<float>(screenHeightFull) - event.y) * screenHeightMultiplier, 0.0f);
        // The time comes from the event's own timestamp, not from the frame, so events handled in
        // the same frame can still have different times.
        const float time = NativeTouches ? NativeTouches->GetTimeFromTimestamp(event.timestamp) : 0.0f;
        HandleTouch(event.phase, position, event.pointerId, time);
    }

    // 3. A finger that rests still gives one event per frame.
    touchCount = 0;
    bool anyInUse = false;
    for (TouchInfo& info : table.dragList) {
        if (info.touchId == TouchInfoBase::badFingerId) continue;
        ++touchCount;
        anyInUse = true;
        // A finger that already had an event this frame gets no additional Stationary one.
        if (info.CheckFlag(TouchInfoBase::Flag_HandledThisFrame)) continue;
        const float now = NativeTouches ? NativeTouches->GetTimeFromTimestamp(engine::NativeTouch::GetNativeTimestamp()) : 0.0f;
        HandleTouch(TouchPhase::Stationary, info.currentPos, info.touchId, now);
    }

    // 4. Note the time of the last input while a finger is down.
    if (anyInUse && NativeTouches) timeLastInput = NativeTouches->GetTimeFromTimestamp(engine::NativeTouch::GetNativeTimestamp());
}

void InputHandlerBase::StuckInputGuard() {
    MainBase* main = MainBase::instance();
    // inputUsedForFrame is a count of frames to block. Outside loading each LateUpdate takes one
    // off, so a value of 1 raised in Update is gone by the next frame. While panels load, the menu
    // loads or the loading screen is up, the count is held and the waiting time is summed instead.
    if (inputUsedForFrame > 0) {
        Brisko::Base::GUIPanelsBase* panels = Brisko::Base::GUIPanelsBase::instance();
        const GAMESTATE state = main != nullptr ? main->gameState() : GAMESTATE::DatabaseLoad;
        const bool menuLoading = main != nullptr && main->menuIsLoading;
        // Without a panel manager loading can't be judged, so the block simply runs down.
        if (panels == nullptr) {
            --inputUsedForFrame;
            inputUsedForFrameStuck = 0;
        } else if (panels->loadingPanelsCount() > 0 || menuLoading || state == GAMESTATE::LoadingScreen) {
            inputUsedForFrameStuck += MainBase::unscaledDeltaTimeMillis;
            // At 16 ms a frame the report comes on frame 313, as 312 x 16 = 4992 is still below
            // the limit.
            if (inputUsedForFrameStuck > kStuckReportMillis) {
                // The sum restarts far below zero and has to climb past the limit again before a
                // second report. Leaving the loading state sets it to 0, which ends the quiet
                // period early.
                inputUsedForFrameStuck = kStuckQuietMillis;
                Log::WriteError("inputUsedForFrame stuck. loadingPanelsCount " + std::to_string(panels->loadingPanelsCount()) +
                                " " + panels->ActivePanelsDebug() + " menuIsLoading " + (menuLoading ? "True" : "False") +
                                " gameState " + std::string(engine::EnumName(state)));
            }
        } else {
            --inputUsedForFrame;
            inputUsedForFrameStuck = 0;
        }
    }
    // An active error message lifts the block at once, even during loading, so that new touches
    // are accepted while it shows.
    if (main != nullptr && main->errorMessageActive) {
        inputUsedForFrame = 0;
        inputUsedForFrameStuck = 0;
    }
}

// ---- routing ----

void InputHandlerBase::HandleTouch(TouchPhase phase, const engine::Vector3& position, int32_t fingerId, float time) {
    ObjectDragList& table = *dragList;
    // z is forced to 0, so comparing currentPos with lastPos depends on the screen axes alone.
    const engine::Vector3 pos(position.x, position.y, 0.0f);
    switch (phase) {
        case TouchPhase::Moved:
        case TouchPhase::Stationary: {
            TouchInfo* info = table.FindWithId(fingerId);
            // A finger whose start was refused has no slot, so its moves end here without reaching
            // the UI or the game.
            if (info == nullptr) return;
            info->SetFlag(TouchInfoBase::Flag_HandledThisFrame);
            info->currentPhase = phase;
            info->currentPos = pos;
            info->timeCurrent = time;
            // lastPos is the position of the previous handled event. A Moved event that reports
            // the same point is therefore treated as a resting finger.
            if (info->currentPos == info->lastPos) info->currentPhase = TouchPhase::Stationary;
            HandleMoved(*info);
            return;
        }
        case TouchPhase::Ended:
        case TouchPhase::Canceled: {
            if (TouchInfo* info = table.FindWithId(fingerId)) {
                info->SetFlag(TouchInfoBase::Flag_HandledThisFrame);
                info->currentPhase = phase;
                info->currentPos = pos;
                info->timeCurrent = time;
                // Has to come before RemoveTouch, since the handlers still read the record.
                HandleRelease(*info);
            }
            table.RemoveTouch(fingerId);
            return;
        }
        case TouchPhase::Began: {
            // A finger that goes down while input is marked used, or with no free slot, gets no slot: its
            // later events find nothing.
            if (inputUsedForFrame > 0) return;
            // The world position starts as V3nan because no ray has been cast for this touch yet.
            TouchInfo* info = table.SetNewTouch(nullptr, fingerId, pos, V3nan, time);
            if (info == nullptr) return;
            info->SetFlag(TouchInfoBase::Flag_HandledThisFrame);
            info->currentPhase = TouchPhase::Began;
            HandleBegan(*info);
            return;
        }
    }
}

void InputHandlerBase::HandleBegan(TouchInfo& info) {
    // A press on the UI goes to the touch's override, and to the world and the mapper just when
    // the pressed element allows click-through. A press beside the UI goes to the override first,
    // and to the mapper if the override didn't take it.
    InputActionsBase* actions = InputActionsBase::instance();
    const bool u = CheckForGraphicsClick(MainBase::ActiveCamera.get(), info);
    // Remembered for the whole touch: HandleMoved uses it to recognise a finger that started on
    // the UI and has since slid off.
    info.SetFlag(TouchInfoBase::Flag_PressingGraphicsComponentBegan, u);
    if (u) {
        info.CallClickHandlerOverrideDelegate(info.currentPhase);
        if (CheckInputFlag(PressedElement(info), InputFlags::AllowClickThroughGraphics)) {
            if (!info.CallClickHandlerOverrideDelegate(info.currentPhase)) {
                // Replaces the UI element in targetBegan with the world object behind it.
                // PressedElement still finds the button, because it looks at pointerPress first.
                info.targetBegan = fireRay(info);
                if (actions != nullptr) actions->HandleTouch(info);
            }
        }
    } else if (!info.CallClickHandlerOverrideDelegate(info.currentPhase)) {
        info.targetBegan = fireRay(info);
        if (actions != nullptr) actions->HandleTouch(info);
    }
    // Sets the starting point from which the next event's movement is measured.
    info.lastPos = info.currentPos;
    info.lastWorldPos = info.currentWorldPos;
}

void InputHandlerBase::HandleMoved(TouchInfo& info) {
    InputActionsBase* actions = InputActionsBase::instance();
    const bool u = CheckForGraphicsClick(MainBase::ActiveCamera.get(), info);
    // Covers a finger over the UI and one that started there and slid off. Over an element the
    // mapper is reached just with InputMovedAlwaysRaycasts; once off the UI it is reached without
    // that flag.
    if (u || info.CheckFlag(TouchInfoBase::Flag_PressingGraphicsComponentBegan)) {
        info.CallClickHandlerOverrideDelegate(info.currentPhase);
        if (!u || CheckInputFlag(PressedElement(info), InputFlags::InputMovedAlwaysRaycasts)) {
            if (!info.CallClickHandlerOverrideDelegate(info.currentPhase)) {
                // Over the UI, CheckForGraphicsClick has already put the element into targetMoved,
                // so a ray is cast just for a finger that has left it.
                if (!u) info.targetMoved = fireRay(info);
                if (actions != nullptr) actions->HandleTouch(info);
            }
        }
    } else if (!info.CallClickHandlerOverrideDelegate(info.currentPhase)) {
        info.targetMoved = fireRay(info);
        if (actions != nullptr) actions->HandleTouch(info);
    }
    // Written after the handlers ran, as they compare the current values with the last ones. Set
    // earlier, the movement would read as zero.
    info.lastPos = info.currentPos;
    info.lastWorldPos = info.currentWorldPos;
    info.timeLast = info.timeCurrent;
}

void InputHandlerBase::HandleRelease(TouchInfo& info) {
    InputActionsBase* actions = InputActionsBase::instance();
    const bool u = CheckForGraphicsClick(MainBase::ActiveCamera.get(), info);
    info.SetFlag(TouchInfoBase::Flag_PressingGraphicsComponentEnd, u);
    if (u) {
        // No ray is cast for a release on the UI, so the record takes the world point left by the
        // latest ray, or V3nan if that one hit nothing.
        info.currentWorldPos = currentClickPosWorld;
        info.CallClickHandlerOverrideDelegate(info.currentPhase);
        // The press was taken back by the UI test; the element it ended on is the pressed one.
        engine::GameObject* pressed = info.targetEnded ? info.targetEnded->gameObject() : PressedElement(info);
        // Without the flag a release on a button ends here, and the mapper never hears of it.
        if (CheckInputFlag(pressed, InputFlags::InputEndedIsCalledAlways)) {
            if (!info.CallClickHandlerOverrideDelegate(TouchPhase::Ended) && actions != nullptr) actions->HandleTouch(info);
        }
    } else {
        info.targetEnded = fireRay(info);
        info.currentWorldPos = currentClickPosWorld;
        if (!info.CallClickHandlerOverrideDelegate(TouchPhase::Ended) && actions != nullptr) actions->HandleTouch(info);
    }
    // The override belongs to one touch; dropping it also ends a mute set by
    // IgnoreAllCurrentTouches.
    info.clickHandlerDel.reset();
    info.lastWorldPos = info.currentWorldPos;
    info.lastPos = info.currentPos;
    info.timeLast = info.timeCurrent;
}

engine::GameObject* InputHandlerBase::PressedElement(const TouchInfo& info) {
    // pointerPress can be empty, for example after a drag took the press away from a button. The
    // target recorded at the start of the touch then stands in for it.
    if (info.pointerEventData != nullptr) {
        if (engine::GameObject* press = info.pointerEventData->pointerPress()) return press;
    }
    return info.targetBegan ? info.targetBegan->gameObject() : nullptr;
}

// ---- the UI test ----

bool InputHandlerBase::CheckForGraphicsClick(engine::Camera* cam, TouchInfo& touchInfo) {
    namespace ev = engine::ExecuteEvents;
    // 1. The event systems, and the graphics hit of before forgotten.
    engine::EventSystem* system = engine::EventSystem::current();
    DummyEventSystemBase* standby = MainBase::DummyEventSystemInstance.get();
    InputActionsBase* actions = InputActionsBase::instance();
    // Cleared before the early returns, so TryClickInputListener can't mistake an older hit for
    // the one of this call.
    lastGraphicsHit_.reset();
    // The UI is tested just while the event system held by MainBase is the current one. Otherwise
    // the touch is handled as if no UI were there.
    if (system == nullptr || standby == nullptr || system != standby) return false;
    if (actions != nullptr && !actions->DoGraphicsRaycastsForInput(touchInfo)) return false;

    // 2. The first result of the shared UI raycast.
    Tools::GraphicsRaycast(cam, Flat(touchInfo.currentPos));
    std::vector<engine::RaycastResult>& results = Tools::GraphicsRaycast_list();
    engine::RaycastResult hitResult;
    // Results can name an object that no longer exists; the first one that still has an object
    // counts as the hit.
    for (const engine::RaycastResult& r : results) {
        if (r.gameObject) {
            hitResult = r;
            break;
        }
    }
    // The list is shared with other users of the raycast, so it is emptied once the chosen result
    // has been copied out.
    results.clear();
    engine::GameObject* hit = hitResult.gameObject.get();
    lastGraphicsHit_ = hit;

    // 3. The finger's pointer data, made once.
    if (touchInfo.pointerEventData == nullptr) touchInfo.MakePointerEventData(system);
    engine::PointerEventData& ped = *touchInfo.pointerEventData;

    // 4. The actions may take the touch before its phase is looked at.
    if (actions != nullptr && !actions->DoGraphicsRaycastsCheckBeforeInputPhaseCheck(touchInfo, hit)) return false;

    DummyInputModuleBase* module = standby->dummyInputModule.get();
    auto exitAndEnter = [&](engine::GameObject* target) {
        // Without an input module the enter and exit events are left out, and the rest of the
        // phase still runs.
        if (module != nullptr) module->pHandlePointerExitAndEnter(ped, target);
    };

    // 5. Send the phase's pointer events to what is under the finger.
    switch (touchInfo.currentPhase) {
        case TouchPhase::Moved:
        case TouchPhase::Stationary: {
            ped.position = Flat(touchInfo.currentPos);
            ped.delta = Flat(touchInfo.lastPos) - Flat(touchInfo.currentPos);
            ped.pointerCurrentRaycast = hitResult;
            exitAndEnter(hit);
            if (engine::GameObject* drag = ped.pointerDrag.get()) {
                // The drag starts once the movement exceeds the threshold; with a threshold of 10
                // pixels exactly 10 is not enough. Smaller trembling keeps the press a possible
                // click.
                if (!ped.dragging && touchInfo.MovedPixelsTotal() > static_cast<float>(system->pixelDragThreshold())) {
                    ev::Execute(drag, ped, ev::beginDragHandler);
                    ped.dragging = true;
                    // A button inside a scroll list is the usual case: the list takes over the
                    // drag, so the button gets its pointer-up and loses the click. The event is
                    // sent before pointerPress is cleared, because that field names its receiver.
                    if (ped.pointerPress() != drag) {
                        ev::Execute(ped.pointerPress(), ped, ev::pointerUpHandler);
                        ped.eligibleForClick = false;
                        ped.pointerPress(nullptr);
                        ped.rawPointerPress = nullptr;
                    }
                }
                // pointerDrag is read again, since the begin-drag handler that may just have run
                // could have changed it.
                if (ped.dragging && ped.pointerDrag) ev::Execute(ped.pointerDrag.get(), ped, ev::dragHandler);
            }
            if (hit != nullptr) {
                engine::GameObject* selectable = ev::GetEventHandler<engine::ISelectHandler>(hit);
                // Records the element that can be selected, if one is found from the hit, rather
                // than a plain child graphic such as its label.
                touchInfo.targetMoved = (selectable != nullptr ? selectable : hit)->transform();
            } else {
                touchInfo.targetMoved.reset();
            }
            break;
        }
        case TouchPhase::Ended:
        case TouchPhase::Canceled: {
            ped.position = Flat(touchInfo.currentPos);
            engine::GameObject* press = ped.pointerPress();
            // Saved before pointerPress is cleared below; HandleRelease reads it to find the
            // button's flags.
            if (press != nullptr) touchInfo.targetEnded = press->transform();
            ev::Execute(press, ped, ev::pointerUpHandler);
            engine::GameObject* clickHandler = ev::GetEventHandler<engine::IPointerClickHandler>(hit);
            // A click needs three things: something was pressed, the release leads to the same
            // click handler, and eligibility wasn't withdrawn by a drag or by
            // TryClickInputListener. Pressing one button and releasing on another therefore clicks
            // neither.
            if (press != nullptr && clickHandler == press && ped.eligibleForClick) {
                ev::Execute(press, ped, ev::pointerClickHandler);
            } else if (ped.dragging) {
                ev::ExecuteHierarchy(hit, ped, ev::dropHandler);
            }
            ped.eligibleForClick = false;
            ped.pointerPress(nullptr);
            ped.rawPointerPress = nullptr;
            // The end of the drag follows the drop, and pointerDrag is cleared only afterwards
            // because it names the receiver.
            if (ped.dragging && ped.pointerDrag) ev::Execute(ped.pointerDrag.get(), ped, ev::endDragHandler);
            ped.dragging = false;
            ped.pointerDrag = nullptr;
            // Pointer-exit to every element the pointer is in, and no element entered.
            exitAndEnter(nullptr);
            ped.pointerEnter = nullptr;
            ped.Reset();
            break;
        }
        case TouchPhase::Began: {
            ped.pointerPressRaycast = hitResult;
            ped.pointerCurrentRaycast = hitResult;
            if (hit != nullptr) {
                ped.eligibleForClick = true;
                ped.position = ped.pressPosition = Flat(touchInfo.currentPos);
                ped.delta = engine::Vector2(0.0f, 0.0f);
                ped.button = engine::InputButton::Left;
                // Pressing anything that doesn't lead to the selected element clears the
                // selection, so an input field loses focus when the player taps elsewhere.
                if (ev::GetEventHandler<engine::ISelectHandler>(hit) != system->currentSelectedGameObject())
                    system->SetSelectedGameObject(nullptr, &ped);
                if (ped.pointerEnter.get() != hit) exitAndEnter(hit);
                engine::GameObject* pressed = ev::ExecuteHierarchy(hit, ped, ev::pointerDownHandler);
                if (pressed != nullptr) {
                    ped.pointerPress(pressed);
                    touchInfo.targetBegan = pressed->transform();
                } else {
                    // An element that handles clicks but not pointer-down still becomes the
                    // pressed one, otherwise its release could never count as a click.
                    ped.pointerPress(ev::GetEventHandler<engine::IPointerClickHandler>(hit));
                }
                ped.pointerDrag = ev::GetEventHandler<engine::IDragHandler>(hit);
                // Tells the possible drag target about the press before any movement; the drag
                // itself starts in the move phase.
                if (ped.pointerDrag) ev::Execute(ped.pointerDrag.get(), ped, ev::initializePotentialDrag);
                ped.rawPointerPress = hit;
            }
            // Repeated presses of one element within 0.3 s count up.
            ObjectDragList& table = *dragList;
            if (hit == table.LastSelectedObject.get()) {
                if (touchInfo.timeCurrent - table.TimeLastSelectObject < 0.3f) {
                    ++table.ClickCountLastSelectedObject;
                    ped.clickCount = table.ClickCountLastSelectedObject;
                } else {
                    table.ClickCountLastSelectedObject = 0;
                }
            } else {
                ped.clickCount = 1;
                table.ClickCountLastSelectedObject = 0;
            }
            table.LastSelectedObject = hit;
            table.TimeLastSelectObject = touchInfo.timeCurrent;
            break;
        }
    }

    // 6. A click needs a hit, on the pressed object when that is asked for.
    if (hit == nullptr) return false;
    // pointerPressRaycast is set when the finger goes down. With this option a finger that started
    // in the world and slid onto a button, or went from one element to another, counts as not
    // being on the UI.
    if (DoGraphicsClicksForSameObjectOnly()) return ped.pointerPressRaycast.gameObject.get() == hit;
    return true;
}

// ---- world rays ----

engine::Transform* InputHandlerBase::fireRay(TouchInfo& info) {
    InputActionsBase* actions = InputActionsBase::instance();
    // Without a mapper, or when it refuses, no ray is cast. The shared point is then made invalid,
    // while the record's currentWorldPos is left as it was.
    if (actions != nullptr && actions->DoPhysicsRaycastsForInput(info)) {
        engine::Transform* hit = fireRayImpl(Flat(info.currentPos), rayDist, layerMask);
        info.currentWorldPos = currentClickPosWorld;
        return hit;
    }
    currentClickPosWorld = V3nan;
    return nullptr;
}

engine::Transform* InputHandlerBase::fireRayImpl(const engine::Vector2& inputPos, float dist, int32_t layer) {
    engine::Camera* camera = MainBase::ActiveCamera.get();
    if (camera == nullptr) {
        // Every way out without a hit stores V3nan, so the point of an earlier touch is not taken
        // for this one.
        currentClickPosWorld = V3nan;
        return nullptr;
    }
    const engine::Ray ray = camera->ScreenPointToRay(engine::Vector3{inputPos.x, inputPos.y, 0.0f});
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(ray, hit, dist, layer)) {
        currentClickPosWorld = V3nan;
        return nullptr;
    }
    currentClickPosWorld = hit.point();
    return hit.transform();
}

bool InputHandlerBase::CheckInputFlag(const engine::GameObject* target, InputFlags flag) {
    if (target == nullptr) return false;
    const InputListener* listener = target->GetComponent<InputListener>();
    const auto bits = static_cast<int32_t>(flag);
    // All asked bits must be set: with flags 12 (4 + 8), asking for 8 gives true and asking for 16
    // gives false.
    return listener != nullptr && (listener->inputFlags & bits) == bits;
}

bool InputHandlerBase::CheckInputFlag(const engine::Transform* target, InputFlags flag) {
    return target != nullptr && CheckInputFlag(target->gameObject(), flag);
}

// ---- operations ----

void InputHandlerBase::IgnoreAllCurrentTouches() {
    if (!dragList) return;
    // The touches keep their slots and go on being tracked; HandleRelease removes the override
    // again, so a new touch is not affected.
    for (TouchInfo& info : dragList->dragList)
        if (info.touchId != TouchInfoBase::badFingerId) info.clickHandlerDel = IgnoreTouchHandler();
}

void InputHandlerBase::clearGesture() {
    if (!dragList) return;
    for (TouchInfo& info : dragList->dragList)
        if (info.touchId != TouchInfoBase::badFingerId) info.ClearFlag(TouchInfoBase::Flag_UsedOnGesture);
}

engine::Vector2 InputHandlerBase::PixelsToCentimeters(const engine::Vector2& pixels) const {
    // Undoes the resolution scaling first, because the dot density is that of the device: 200
    // pixels at a multiplier of 0.5 are 400 device pixels, and at 160 dots per centimetre that is
    // 2.5 cm.
    return engine::Vector2(pixels.x / screenWidthMultiplier / ScreenDotsPerCentimeter,
                           pixels.y / screenHeightMultiplier / ScreenDotsPerCentimeter);
}

void InputHandlerBase::Warmup() {
    // Takes finger 0 through a whole press and release at the screen corner, then casts one ray.
    // While input is marked used the press is refused, and just the ray remains.
    HandleTouch(TouchPhase::Began, engine::Vector3(0.0f, 0.0f, 0.0f), 0, 0.0f);
    HandleTouch(TouchPhase::Ended, engine::Vector3(0.0f, 0.0f, 0.0f), 0, 0.0f);
    fireRayImpl(engine::Vector2(0.0f, 0.0f), rayDist, layerMask);
}

TouchInfo* InputHandlerBase::TryClickScreenPosition(const engine::Vector2& screenPosition) {
    // Bypasses HandleTouch, so the simulated click also works while inputUsedForFrame blocks real
    // fingers.
    TouchInfo* info = dragList->SetNewTouch(nullptr, TouchInfoBase::fingerIdMouse,
                                            engine::Vector3(screenPosition.x, screenPosition.y, 0.0f), V3nan, GetTime());
    if (info == nullptr) {
        Log::WriteError("No room for touch");
        return nullptr;
    }
    info->currentPhase = TouchPhase::Began;
    HandleBegan(*info);
    info->currentPhase = TouchPhase::Ended;
    HandleRelease(*info);
    // Real fingers that go down before the count runs off again are ignored.
    ++inputUsedForFrame;
    return info;
}

int32_t InputHandlerBase::TryClickInputListener(const engine::Vector2& screenPosition, ID locId, std::string_view arg1) {
    // Presses and releases at the position and answers 0 when the button with locId and arg1 was
    // clicked. Before the release, 1 means the press was not on the UI, 2 no free slot, 4 nothing
    // pressed and 5 another button. After it, 6 means the release was not on the UI, 7 that it led
    // to another element and 3 that the button no longer matches.
    TouchInfo* info = dragList->SetNewTouch(nullptr, TouchInfoBase::fingerIdMouse,
                                            engine::Vector3(screenPosition.x, screenPosition.y, 0.0f), V3nan, GetTime());
    if (info == nullptr) {
        Log::WriteError("No room for touch");
        return 2;
    }
    auto matches = [&](const engine::GameObject* element) {
        const InputListener* listener = element != nullptr ? element->GetComponent<InputListener>() : nullptr;
        return listener != nullptr && listener->arg2 == locId && listener->arg1 == arg1;
    };
    info->currentPhase = TouchPhase::Began;
    HandleBegan(*info);
    int32_t result = 0;
    // Kept in a local, because the release clears pointerPress in the pointer data.
    engine::GameObject* pressed = info->pointerEventData != nullptr ? info->pointerEventData->pointerPress() : nullptr;
    if (!info->CheckFlag(TouchInfoBase::Flag_PressingGraphicsComponentBegan)) {
        result = 1;
    } else if (pressed == nullptr) {
        result = 4;
    } else if (!matches(pressed)) {
        result = 5;
    }
    if (result != 0 && info->pointerEventData != nullptr) {
        // Not the button asked for: the press is let go without a click.
        info->pointerEventData->eligibleForClick = false;
    }
    info->currentPhase = TouchPhase::Ended;
    // Also runs after a failed check, so that the pressed element gets its pointer-up and doesn't
    // stay pressed.
    HandleRelease(*info);
    if (result == 0) {
        // This is the element found during the release just made, as CheckForGraphicsClick renews
        // it on each call.
        engine::GameObject* releasedOn = lastGraphicsHit_.get();
        if (!info->CheckFlag(TouchInfoBase::Flag_PressingGraphicsComponentEnd) || releasedOn == nullptr) {
            result = 6;
        } else if (engine::ExecuteEvents::GetEventHandler<engine::IPointerClickHandler>(releasedOn) != pressed) {
            result = 7;
        } else if (!matches(pressed)) {
            result = 3;
        }
    }
    dragList->RemoveTouch(*info);
    ++inputUsedForFrame;
    return result;
}

void InputHandlerBase::SetScreenResolution(int32_t width, int32_t height) {
    customScreenResolution = true;
    engine::Screen::SetResolution(width, height);
    screenWidth = width;
    screenHeight = height;
    // Ratio of the set size to the full one: 540 on a full width of 1080 gives 0.5. An unknown
    // full size leaves positions unscaled.
    screenWidthMultiplier = screenWidthFull > 0 ? static_cast<float>(width) / static_cast<float>(screenWidthFull) : 1.0f;
    screenHeightMultiplier = screenHeightFull > 0 ? static_cast<float>(height) / static_cast<float>(screenHeightFull) : 1.0f;
    ++inputUsedForFrame;
}

engine::Vector2 InputHandlerBase::getCanvasPosition(const engine::Vector2& pressedPosition) const {
    // Maps the screen to -0.5 to 0.5 with 0 at its centre: x = 270 on a width of 1080 gives 0.25 -
    // 0.5 = -0.25. Points outside the screen are clamped to the edge.
    const float x = screenWidth > 0 ? pressedPosition.x / static_cast<float>(screenWidth) - 0.5f : -0.5f;
    const float y = screenHeight > 0 ? pressedPosition.y / static_cast<float>(screenHeight) - 0.5f : -0.5f;
    return engine::Vector2(std::clamp(x, -0.5f, 0.5f), std::clamp(y, -0.5f, 0.5f));
}

// Unscaled, so touch times go on while the game's time scale is 0.
float InputHandlerBase::GetTime() { return engine::Time::unscaledTime(); }

// ---- the other collectors ----

void InputHandlerBase::checkInput_touch() {
    ObjectDragList& table = *dragList;
    const std::vector<engine::Touch>& touches = engine::Input::touches();
    touchCount += static_cast<int32_t>(touches.size());
    if (touchCount == 0) {
        table.numTouches = 0;
        // With no finger reported, slots still in use are closed here: their override is told
        // Ended, and the bad id marks the slot as free.
        for (TouchInfo& info : table.dragList) {
            if (info.touchId == TouchInfoBase::badFingerId) continue;
            info.CallClickHandlerOverrideDelegate(TouchPhase::Ended);
            info.touchId = TouchInfoBase::badFingerId;
        }
    } else {
        timeLastInput = GetTime();
    }
    for (const engine::Touch& t : touches)
        HandleTouch(t.phase, engine::Vector3(t.position.x, t.position.y, 0.0f), t.fingerId, GetTime());
}

void InputHandlerBase::checkInput_editor() {
    if (!MainBase::ActiveCamera) {
        Log::WriteError("Main.ActiveCamera null");
        return;
    }
    ObjectDragList& table = *dragList;
    const engine::Vector3 mouse = engine::Input::mousePosition();
    const engine::Vector3 pos(mouse.x, mouse.y, 0.0f);
    if (engine::Input::GetButtonDown("Fire1")) {
        ++touchCount;
        // The block stops just new presses; a button already held goes on being tracked by the
        // branches below.
        if (inputUsedForFrame <= 0) {
            if (TouchInfo* info = table.SetNewTouch(nullptr, TouchInfoBase::fingerIdMouse, pos, currentClickPosWorld, GetTime())) {
                info->currentPhase = TouchPhase::Began;
                HandleBegan(*info);
            }
        }
    } else if (engine::Input::GetButton("Fire1")) {
        ++touchCount;
        if (TouchInfo* info = table.FindWithId(TouchInfoBase::fingerIdMouse)) {
            // The mouse delivers no phases of its own, so the phase is worked out by comparing
            // with the last handled position.
            info->currentPhase = pos == info->lastPos ? TouchPhase::Stationary : TouchPhase::Moved;
            info->currentPos = pos;
            info->timeCurrent = GetTime();
            HandleMoved(*info);
        }
    } else if (engine::Input::GetButtonUp("Fire1")) {
        ++touchCount;
        if (TouchInfo* info = table.FindWithId(TouchInfoBase::fingerIdMouse)) {
            info->currentPhase = TouchPhase::Ended;
            info->currentPos = pos;
            info->timeCurrent = GetTime();
            HandleRelease(*info);
            // Freed after HandleRelease, so that the next press finds a slot and FindWithId no
            // longer returns this one.
            table.RemoveTouch(*info);
        }
    }
    const float wheel = engine::Input::mouseScrollDelta().y;
    // A wheel turn counts just with the pointer inside the screen, edges included.
    if (wheel != 0.0f && mouse.x >= 0.0f && mouse.y >= 0.0f && mouse.x <= static_cast<float>(screenWidth) &&
        mouse.y <= static_cast<float>(screenHeight)) {
        // The sign is turned round: a wheel step of 1 reaches the mapper as -1.
        if (InputActionsBase* actions = InputActionsBase::instance()) actions->handleMouseScroll(-wheel);
    }
}

}  // namespace Brisko::Input
