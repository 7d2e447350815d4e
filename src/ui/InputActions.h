#pragma once
// The action mapper: every touch phase that the touch collector (InputHandler.h) does not keep for the UI
// comes here and becomes what the game state needs. The framework base is defined in ui; the game's mapper,
// which reaches the runner hub and the screens, is defined with the screens (screens/InputActionsGame.cpp).
//
// In a run (game state Game, once the level is live) it makes the runner hub's commands: a tap start at
// every touch start, swipes and holds. A swipe is measured in centimetres of the device screen: each
// event's movement is added up per axis, a fast reversal (faster than 120 cm/s against the gathered
// direction) throws away what was gathered, and what stays below the threshold decays at the per-direction
// speed thresholds, so a slow finger never swipes; the hub decides the direction (the larger axis,
// horizontal on a tie). After a swipe the touch cools down for a time that depends on the swipe's type.
// The two scene switches decide how holds mix with swipes (ProcessHolds, ProcessHoldAfterSwipe). The
// swipe settings are read from the tuning asset at each use. A touch cancelled by the platform gives no
// command at all, not even the end of a hold.
//
// In the menus it serves the main menu (two-finger gestures), the developer model preview (rotating an
// object named "RotationSphere", dragging the camera, pinch zoom) and the mission area (rotation); and it
// decides that world rays are cast only in the model preview. In the character-upgrade screen's
// customization view a drag over the character turns the character.
//
// The click overrides it gives touches are made once and shared (nothing allocates per touch).
// Main thread only.
#include <cstdint>
#include <vector>

#include "data/GeneralConfigsAsset.h"
#include "engine/input/Input.h"
#include "engine/math/Plane.h"
#include "engine/math/Vector3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/physics/RaycastHit.h"
#include "ui/SwipeType.h"
#include "ui/TouchInfo.h"

namespace Brisko::Input {

class InputActionsBase : public engine::Behaviour {
public:
    // The action mapper the collector hands touches to; nullptr while none exists.
    static InputActionsBase* instance() { return instance_; }

    void Awake() override;
    void OnDestroy() override;

    // ---- virtual operations, in slot order ----
    // The creation hook (empty here).
    virtual void OnCreated() {}
    // Whether the collector casts world rays for this touch.
    virtual bool DoPhysicsRaycastsForInput(TouchInfo& info);
    // Whether the collector tests the UI for this touch.
    virtual bool DoGraphicsRaycastsForInput(TouchInfo& info);
    // Asked after the UI raycast and before the phase's pointer events; false ends the UI test with no hit.
    virtual bool DoGraphicsRaycastsCheckBeforeInputPhaseCheck(TouchInfo& info, engine::GameObject* hit);
    // One phase of a touch (read from the record): Game to the in-game handler, MainMenu to the menu one.
    virtual void HandleTouch(TouchInfo& info);
    virtual void DetermineInMenuAction(TouchInfo& info, engine::TouchPhase phase) = 0;
    virtual void DetermineInGameAction(TouchInfo& info, engine::TouchPhase phase) = 0;
    // zoomCamera(delta x 0.025 x the collector's mousePinchSensitivity).
    virtual void handleMouseScroll(float delta);
    // zoomCamera((current distance - last distance) / screen diagonal x mousePinchSensitivity).
    virtual void doPinchZoom(TouchInfo& info1, TouchInfo& info2);
    virtual void zoomCamera(float zoom) { (void)zoom; }

private:
    static inline InputActionsBase* instance_ = nullptr;
};

class InputActions : public InputActionsBase {
public:
    static InputActions* instance() { return instance_; }

    // ---- scene settings ----
    // Holds become runner holds.
    bool ProcessHolds = false;
    // A hold may follow a swipe within the same touch (and holds are processed during a swipe cooldown).
    bool ProcessHoldAfterSwipe = false;

    // The horizontal plane through the world origin, made at creation.
    engine::Plane groundPlaneStraightUp;
    // Real times of the last missing-character report and of the last not-yet-initialized notice.
    float timePrintError = -kReportInterval;
    float timePrintWarning = -kReportInterval;

    static constexpr float kReportInterval = 10.0f;
    // A movement faster than this (cm/s) against the gathered direction throws the gathered movement away.
    static constexpr float kReversalCmPerSecond = 120.0f;
    // The longest ray of the perspective ground position.
    static constexpr float kPerspectiveRayLength = 150.0f;

    template <class F>
    static void Fields(F& f) {
        f("ProcessHolds", &InputActions::ProcessHolds)("ProcessHoldAfterSwipe", &InputActions::ProcessHoldAfterSwipe);
    }

    void OnDestroy() override;

    void OnCreated() override;
    bool DoPhysicsRaycastsForInput(TouchInfo& info) override;
    bool DoGraphicsRaycastsCheckBeforeInputPhaseCheck(TouchInfo& info, engine::GameObject* hit) override;
    void HandleTouch(TouchInfo& info) override;
    void DetermineInMenuAction(TouchInfo& info, engine::TouchPhase phase) override;
    void DetermineInGameAction(TouchInfo& info, engine::TouchPhase phase) override;
    void zoomCamera(float zoom) override;

    // The menu handlers, by game state (they become the touch's click override at its start).
    void handleClick_MainMenu(TouchInfo& info, engine::TouchPhase phase);
    void handleClick_ModelPreview(TouchInfo& info, engine::TouchPhase phase);
    void handleClick_MissionArea(TouchInfo& info, engine::TouchPhase phase);

    // ---- swipe detection ----
    // The swipe settings in use: the tuning asset's, or the built-in defaults without one.
    static const GeneralConfigsAsset::SwipeSettings& swipeSettings();
    // timeCurrent >= timeBegan + HoldConfirmDelay.
    static bool HoldConfirmDelayPassed(const TouchInfo& info);
    // The swipe test; updates the record's accumulated movement.
    static bool IsSwipe(TouchInfo& info);
    // TimeCooldown = timeCurrent + the type's cooldown (0 for a type that is not a direction); the
    // accumulated movement back to zero.
    static void SetCooldown(TouchInfo& info, Enums::SWIPETYPE swipeType);

    // A ray from the active camera through the touch, up to 150 units against the layer "InputLayer": on
    // a hit (x, 0, z) of the hit point; otherwise "raycast failed. Returning bogus position" is logged and
    // the zero vector answered.
    static engine::Vector3 getInputWorldPosition_perspective(const TouchInfo& info);
    // The hits without the last one on the center object itself, nearest to the center object first.
    static std::vector<engine::RaycastHit> SortObjectsByDistance(const engine::Transform* centerObject,
                                                                 const std::vector<engine::RaycastHit>& objectsArray);

    // The click overrides given to touches (made once, shared by every touch).
    static const ClickHandlerRef& InGameHandler();
    static const ClickHandlerRef& MainMenuHandler();
    static const ClickHandlerRef& ModelPreviewHandler();
    static const ClickHandlerRef& MissionAreaHandler();

private:
    enum class MenuKind { MainMenu, ModelPreview, MissionArea };
    // The gesture rules the three menu handlers share.
    void MenuGesture(TouchInfo& info, engine::TouchPhase phase, MenuKind kind);
    // The one-finger drag of a menu: the "RotationSphere" rotation, else the ground drag.
    void MenuDrag(TouchInfo& info, MenuKind kind);
    // Another touch in progress of the gesture (or, with forPairing, any touch not ending), nullptr when none.
    static TouchInfo* OtherTouch(const TouchInfo& info, bool forPairing);

    static inline InputActions* instance_ = nullptr;
};

}  // namespace Brisko::Input

using InputActions = Brisko::Input::InputActions;
