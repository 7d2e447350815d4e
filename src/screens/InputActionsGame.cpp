// The game's action mapper: what a touch does in a run (the character hub's taps, swipes and holds) and in
// the menus (drags, the model preview's camera, two-finger zoom), and the swipe detection.
#include <algorithm>
#include <cmath>
#include <string>

#include "assets/ModelPreviewSceneController.h"
#include "assets/ResLoadBase.h"
#include "core/Gval.h"
#include "core/Log.h"
#include "core/MainBase.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/object/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "level/LevelController.h"
#include "runner/MainCharacterController.h"
#include "screens/meta/UiCanvas_CharacterUpgrade.h"
#include "ui/InputActions.h"
#include "ui/InputHandler.h"

namespace Brisko::Input {

using Brisko::Base::GAMESTATE;
using Brisko::Base::MainBase;
using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;

namespace {

GAMESTATE CurrentState() {
    const MainBase* main = MainBase::instance();
    return main != nullptr ? main->gameState() : GAMESTATE::DatabaseLoad;
}

bool Ending(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }

// A ray from the active camera through a screen position (false without a camera).
bool CameraRay(const Vector3& screenPos, engine::Ray& ray) {
    engine::Camera* camera = MainBase::ActiveCamera.get();
    if (camera == nullptr) return false;
    ray = camera->ScreenPointToRay(Vector3(screenPos.x, screenPos.y, 0.0f));
    return true;
}

// Moves value towards 0 by step, never passing it.
float Decay(float value, float step) { return engine::Mathf::MoveTowards(value, 0.0f, std::max(0.0f, step)); }

// The record of the table's slot (every slot of the collector's table is a TouchInfo).
TouchInfo& Record(TouchInfoBase& info) { return static_cast<TouchInfo&>(info); }

}  // namespace

// ---- the game's action mapper ----

const ClickHandlerRef& InputActions::InGameHandler() {
    // The rest of a touch begun in a run, whatever the UI under the finger; the phase is the record's, so
    // the Ended that the collector gives the override of a cancelled touch stays a cancel.
    static const ClickHandlerRef handler = std::make_shared<const ClickHandler>([](TouchInfoBase& t, TouchPhase) {
        if (InputActions* actions = InputActions::instance()) actions->DetermineInGameAction(Record(t), t.currentPhase);
    });
    return handler;
}

const ClickHandlerRef& InputActions::MainMenuHandler() {
    static const ClickHandlerRef handler = std::make_shared<const ClickHandler>([](TouchInfoBase& t, TouchPhase phase) {
        if (InputActions* actions = InputActions::instance()) actions->handleClick_MainMenu(Record(t), phase);
    });
    return handler;
}

const ClickHandlerRef& InputActions::ModelPreviewHandler() {
    static const ClickHandlerRef handler = std::make_shared<const ClickHandler>([](TouchInfoBase& t, TouchPhase phase) {
        if (InputActions* actions = InputActions::instance()) actions->handleClick_ModelPreview(Record(t), phase);
    });
    return handler;
}

const ClickHandlerRef& InputActions::MissionAreaHandler() {
    static const ClickHandlerRef handler = std::make_shared<const ClickHandler>([](TouchInfoBase& t, TouchPhase phase) {
        if (InputActions* actions = InputActions::instance()) actions->handleClick_MissionArea(Record(t), phase);
    });
    return handler;
}

void InputActions::OnCreated() {
    instance_ = this;
    groundPlaneStraightUp = engine::Plane(Vector3::up(), 0.0f);
    // Made now, so that the first touch does not make them.
    InGameHandler();
    MainMenuHandler();
    ModelPreviewHandler();
    MissionAreaHandler();
}

void InputActions::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
    InputActionsBase::OnDestroy();
}

bool InputActions::DoPhysicsRaycastsForInput(TouchInfo&) { return CurrentState() == GAMESTATE::ModelPreview; }

bool InputActions::DoGraphicsRaycastsCheckBeforeInputPhaseCheck(TouchInfo& info, engine::GameObject* hit) {
    if (CurrentState() != GAMESTATE::MainMenu || !UiCanvas_CharacterUpgrade::CustomizationUIOpen) return true;
    if (hit == nullptr || hit->layer() != Gval::layer_MainCharacter() || info.currentPhase != TouchPhase::Moved) return true;
    // A drag over the character turns it about its own up axis.
    if (engine::Transform* player = Gval::PlayerTransform.get()) {
        const InputHandlerBase* input = InputHandlerBase::instance();
        const Vector2 moved(info.currentPos.x - info.lastPos.x, info.currentPos.y - info.lastPos.y);
        const float cm = input != nullptr ? input->PixelsToCentimeters(moved).x : 0.0f;
        player->Rotate(Vector3::up(), cm * -30.0f, engine::Space::Self);
    }
    return false;
}

void InputActions::HandleTouch(TouchInfo& info) {
    if (CurrentState() == GAMESTATE::Game) {
        DetermineInGameAction(info, info.currentPhase);
    } else {
        DetermineInMenuAction(info, info.currentPhase);
    }
}

void InputActions::DetermineInGameAction(TouchInfo& info, TouchPhase phase) {
    // 1. The rest of the touch comes here whatever the UI under the finger.
    if (phase == TouchPhase::Began) info.clickHandlerDel = InGameHandler();

    // 2. Touches count only in a running game with no menu loading.
    const MainBase* main = MainBase::instance();
    if (main == nullptr || main->gameState() != GAMESTATE::Game || main->menuIsLoading) {
        info.clickHandlerDel = InputHandlerBase::IgnoreTouchHandler();
        return;
    }

    // 3. Without the main character the touch is dropped, logged now and then.
    LevelController* level = LevelController::instance();
    ::MainCharacterController* hub = level != nullptr ? level->MainCharacterController.get() : nullptr;
    if (hub == nullptr) {
        const float now = engine::Time::realtimeSinceStartup();
        if (now - timePrintError >= kReportInterval) {
            timePrintError = now;
            Log::WriteError(std::string("Main character null. Cannot handle touch ") + TouchPhaseName(phase));
        }
        return;
    }

    // 4. A run that is still starting ignores touches.
    if (!level->InitializeDone()) return;

    // 5. A swipe's cooldown holds further swipes back.
    const bool cooling = info.TimeCooldown > info.timeCurrent;
    if (cooling && !ProcessHoldAfterSwipe) return;

    switch (phase) {
        case TouchPhase::Began:
            // 6. A touch begins a tap.
            hub->HandleTapStart();
            return;
        case TouchPhase::Moved:
        case TouchPhase::Stationary: {
            // 7.1 Holds first wait for the hold delay; the first event after it decides swipe or hold.
            if (ProcessHolds && !ProcessHoldAfterSwipe) {
                if (!HoldConfirmDelayPassed(info)) return;
                if (info.CheckFlag(TouchInfo::Flag_FirstSwipeCheckDone)) {
                    if (!swipeSettings().SwipeCanInterruptHold) return;
                    if (!cooling && IsSwipe(info)) {
                        const Enums::SWIPETYPE type = hub->HandleSwipeInput(info.AccumulatedMovement.x, info.AccumulatedMovement.y);
                        SetCooldown(info, type);
                    }
                    return;
                }
                info.SetFlag(TouchInfo::Flag_FirstSwipeCheckDone);
            }
            // 7.2 A swipe once the finger has moved far enough.
            if (!cooling && IsSwipe(info)) {
                const Enums::SWIPETYPE type = hub->HandleSwipeInput(info.AccumulatedMovement.x, info.AccumulatedMovement.y);
                SetCooldown(info, type);
                if (ProcessHoldAfterSwipe) info.timeBegan = info.timeCurrent;
                return;
            }
            // 7.3 Otherwise a hold, after its delay.
            if (ProcessHolds && (!ProcessHoldAfterSwipe || HoldConfirmDelayPassed(info))) {
                if (hub->HandleHold()) info.SetFlag(TouchInfo::Flag_InputHolding);
            }
            return;
        }
        case TouchPhase::Ended:
            // 8. A release ends a swipe, or the hold.
            if (!cooling && IsSwipe(info)) {
                hub->HandleSwipeInput(info.AccumulatedMovement.x, info.AccumulatedMovement.y);
                return;
            }
            if (ProcessHolds && info.CheckFlag(TouchInfo::Flag_InputHolding)) {
                info.ClearFlag(TouchInfo::Flag_InputHolding);
                hub->HandleTapEnd();
            }
            return;
        case TouchPhase::Canceled:
            // 9. A cancelled touch does nothing.
            return;
    }
}

void InputActions::DetermineInMenuAction(TouchInfo& info, TouchPhase phase) {
    const ClickHandlerRef* handler = nullptr;
    switch (CurrentState()) {
        case GAMESTATE::MainMenu: handler = &MainMenuHandler(); break;
        case GAMESTATE::ModelPreview: handler = &ModelPreviewHandler(); break;
        case GAMESTATE::MissionArea: handler = &MissionAreaHandler(); break;
        default: return;
    }
    if (phase == TouchPhase::Began) info.clickHandlerDel = *handler;
    info.CallClickHandlerOverrideDelegate(phase);
}

void InputActions::handleClick_MainMenu(TouchInfo& info, TouchPhase phase) { MenuGesture(info, phase, MenuKind::MainMenu); }

void InputActions::handleClick_ModelPreview(TouchInfo& info, TouchPhase phase) {
    MenuGesture(info, phase, MenuKind::ModelPreview);
}

void InputActions::handleClick_MissionArea(TouchInfo& info, TouchPhase phase) {
    MenuGesture(info, phase, MenuKind::MissionArea);
}

TouchInfo* InputActions::OtherTouch(const TouchInfo& info, bool forPairing) {
    InputHandlerBase* input = InputHandlerBase::instance();
    if (input == nullptr || !input->dragList) return nullptr;
    for (TouchInfo& other : input->dragList->dragList) {
        if (&other == &info || other.touchId == TouchInfoBase::badFingerId) continue;
        if (forPairing ? !Ending(other.currentPhase) : other.CheckFlag(TouchInfoBase::Flag_UsedOnGesture)) return &other;
    }
    return nullptr;
}

void InputActions::MenuGesture(TouchInfo& info, TouchPhase phase, MenuKind kind) {
    InputHandlerBase* input = InputHandlerBase::instance();
    // 1. Every touch leaves its gesture when one ends.
    if (Ending(phase)) {
        if (input != nullptr) input->clearGesture();
        return;
    }
    // 2. A second finger makes a two-finger gesture.
    if (phase == TouchPhase::Began && !info.CheckFlag(TouchInfoBase::Flag_UsedOnGesture) && input != nullptr &&
        input->dragList && input->dragList->NumTouchesTracked() > 1) {
        if (TouchInfo* other = OtherTouch(info, true)) {
            info.SetFlag(TouchInfoBase::Flag_UsedOnGesture);
            other->SetFlag(TouchInfoBase::Flag_UsedOnGesture);
            info.targetBegan.reset();
            other->targetBegan.reset();
        }
    }
    // 3. One finger drags.
    if (phase == TouchPhase::Moved && !info.CheckFlag(TouchInfoBase::Flag_UsedOnGesture)) MenuDrag(info, kind);
    // 4. Two fingers zoom (in the main menu, to no effect, and in the model preview).
    if (info.CheckFlag(TouchInfoBase::Flag_UsedOnGesture)) {
        const bool zooms = (kind == MenuKind::MainMenu &&
                            (phase == TouchPhase::Began || phase == TouchPhase::Moved || phase == TouchPhase::Stationary)) ||
                           (kind == MenuKind::ModelPreview && (phase == TouchPhase::Moved || phase == TouchPhase::Stationary));
        if (zooms) {
            if (TouchInfo* other = OtherTouch(info, false)) doPinchZoom(info, *other);
        }
    }
}

void InputActions::MenuDrag(TouchInfo& info, MenuKind kind) {
    engine::Ray current;
    engine::Ray last;
    if (!CameraRay(info.currentPos, current) || !CameraRay(info.lastPos, last)) return;
    engine::Transform* target = info.targetBegan.get();
    if (target != nullptr && target->gameObject()->name() == "RotationSphere") {
        const int32_t mask = engine::LayerMask::Bit(target->gameObject()->layer());
        engine::RaycastHit hitCurrent;
        engine::RaycastHit hitLast;
        if (engine::Physics::Raycast(current, hitCurrent, InputHandlerBase::rayDist, mask) && hitCurrent.transform() == target &&
            engine::Physics::Raycast(last, hitLast, InputHandlerBase::rayDist, mask) && hitLast.transform() == target) {
            info.currentWorldPos = hitCurrent.point();
            const Vector3 centre = target->position();
            const float angle = Vector3::Angle(centre - hitLast.point(), centre - hitCurrent.point());
            const Vector3 axis =
                Vector3::Cross((hitCurrent.point() - hitLast.point()).normalized(), (centre - hitCurrent.point()).normalized());
            target->rotation(engine::Quaternion::AngleAxis(angle, axis) * target->rotation());
            return;
        }
    }
    float enterCurrent = 0.0f;
    float enterLast = 0.0f;
    const bool bothMeet = groundPlaneStraightUp.Raycast(current, enterCurrent) && groundPlaneStraightUp.Raycast(last, enterLast);
    if (kind != MenuKind::ModelPreview || !bothMeet) return;
    if (ModelPreviewSceneController* preview = ModelPreviewSceneController::Instance())
        preview->MoveCamera(current.GetPoint(enterCurrent) - last.GetPoint(enterLast));
}

void InputActions::zoomCamera(float zoom) {
    if (CurrentState() != GAMESTATE::ModelPreview) return;
    if (ModelPreviewSceneController* preview = ModelPreviewSceneController::Instance()) preview->Zoom(zoom);
}

// ---- swipe detection ----

const GeneralConfigsAsset::SwipeSettings& InputActions::swipeSettings() {
    static const GeneralConfigsAsset::SwipeSettings defaults;
    const ResLoadBase* loader = ResLoadBase::instance();
    const GeneralConfigsAsset* tuning = loader != nullptr ? loader->GeneralConfigs.get() : nullptr;
    return tuning != nullptr ? tuning->swipeSettings : defaults;
}

bool InputActions::HoldConfirmDelayPassed(const TouchInfo& info) {
    return info.timeCurrent >= info.timeBegan + swipeSettings().HoldConfirmDelay;
}

bool InputActions::IsSwipe(TouchInfo& info) {
    const InputHandlerBase* input = InputHandlerBase::instance();
    if (input == nullptr) return false;
    const GeneralConfigsAsset::SwipeSettings& s = swipeSettings();
    // 1. and 2. The movement since the last event, in centimetres.
    const Vector2 d = input->PixelsToCentimeters(Vector2(info.currentPos.x - info.lastPos.x, info.currentPos.y - info.lastPos.y));
    const float dt = info.timeCurrent - info.timeLast;
    Vector2& acc = info.AccumulatedMovement;
    // 3. A fast reversal throws the movement so far away, per axis.
    if (dt > 0.001f) {
        const float v = kReversalCmPerSecond * dt;
        if ((d.x < -v && acc.x > 0.0f) || (d.x > v && acc.x < 0.0f)) acc.x = 0.0f;
        if ((d.y < -v && acc.y > 0.0f) || (d.y > v && acc.y < 0.0f)) acc.y = 0.0f;
    }
    // 4. and 5. Add it; far enough is a swipe.
    acc = acc + d;
    if (std::fabs(acc.x) >= s.SwipeThresholdCentimeter || std::fabs(acc.y) >= s.SwipeThresholdCentimeter) return true;
    // 6. A slow finger's movement decays away.
    acc.x = Decay(acc.x, dt * s.SwipeLeftRightCmPerSecondThreshold);
    acc.y = Decay(acc.y, dt * (acc.y > 0.0f ? s.SwipeUpCmPerSecondThreshold : s.SwipeDownCmPerSecondThreshold));
    return false;
}

void InputActions::SetCooldown(TouchInfo& info, Enums::SWIPETYPE swipeType) {
    const GeneralConfigsAsset::SwipeSettings& s = swipeSettings();
    float cooldown = 0.0f;
    switch (swipeType) {
        case Enums::SWIPETYPE::Left:
        case Enums::SWIPETYPE::Right: cooldown = s.CooldownAfterSwipeLeftRight; break;
        case Enums::SWIPETYPE::Up: cooldown = s.CooldownAfterSwipeUp; break;
        case Enums::SWIPETYPE::Down: cooldown = s.CooldownAfterSwipeDown; break;
        default: break;
    }
    info.TimeCooldown = info.timeCurrent + cooldown;
    info.AccumulatedMovement = Vector2(0.0f, 0.0f);
}

Vector3 InputActions::getInputWorldPosition_perspective(const TouchInfo& info) {
    engine::Ray ray;
    engine::RaycastHit hit;
    if (CameraRay(info.currentPos, ray) &&
        engine::Physics::Raycast(ray, hit, kPerspectiveRayLength, engine::LayerMask::GetMask("InputLayer"))) {
        return Vector3(hit.point().x, 0.0f, hit.point().z);
    }
    Log::WriteError("raycast failed. Returning bogus position");
    return Vector3::zero();
}

std::vector<engine::RaycastHit> InputActions::SortObjectsByDistance(const engine::Transform* centerObject,
                                                                    const std::vector<engine::RaycastHit>& objectsArray) {
    std::vector<engine::RaycastHit> result = objectsArray;
    if (centerObject == nullptr) return result;
    for (size_t i = result.size(); i-- > 0;) {
        if (result[i].transform() == centerObject) {
            result.erase(result.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    const Vector3 centre = centerObject->position();
    std::stable_sort(result.begin(), result.end(), [&](const engine::RaycastHit& a, const engine::RaycastHit& b) {
        return (a.point() - centre).sqrMagnitude() < (b.point() - centre).sqrMagnitude();
    });
    return result;
}

}  // namespace Brisko::Input
