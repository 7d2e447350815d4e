/*
 * Routes a touch phase by game state to the menu or in-game handler, and turns the mouse wheel and
 * two-finger movement into zoomCamera calls. The base answers yes to the raycast questions, so a
 * derived mapper overrides just those it wants to restrict.
 */
#include "ui/InputActions.h"

#include <cmath>

#include "core/MainBase.h"
#include "ui/InputHandler.h"

namespace Brisko::Input {

using Brisko::Base::GAMESTATE;
using Brisko::Base::MainBase;

namespace {

GAMESTATE CurrentState() {
    const MainBase* main = MainBase::instance();
    // Without a MainBase the state counts as DatabaseLoad, which HandleTouch drops in its default
    // case.
    return main != nullptr ? main->gameState() : GAMESTATE::DatabaseLoad;
}

}  // namespace

// ---- the framework base ----

void InputActionsBase::Awake() {
    instance_ = this;
    OnCreated();
}

void InputActionsBase::OnDestroy() {
    // A newer mapper that registered itself in Awake stays registered when an older one is
    // destroyed.
    if (instance_ == this) instance_ = nullptr;
}

bool InputActionsBase::DoPhysicsRaycastsForInput(TouchInfo&) { return true; }

bool InputActionsBase::DoGraphicsRaycastsForInput(TouchInfo&) { return true; }

bool InputActionsBase::DoGraphicsRaycastsCheckBeforeInputPhaseCheck(TouchInfo&, engine::GameObject*) { return true; }

void InputActionsBase::HandleTouch(TouchInfo& info) {
    switch (CurrentState()) {
        case GAMESTATE::MainMenu: DetermineInMenuAction(info, info.currentPhase); break;
        case GAMESTATE::Game: DetermineInGameAction(info, info.currentPhase); break;
        default: break;
    }
}

void InputActionsBase::handleMouseScroll(float delta) {
    const InputHandlerBase* input = InputHandlerBase::instance();
    // With the fallback of 150, a delta of 1 zooms by 0.025 x 150 = 3.75.
    const float sensitivity = input != nullptr ? input->mousePinchSensitivity : 150.0f;
    zoomCamera(delta * 0.025f * sensitivity);
}

void InputActionsBase::doPinchZoom(TouchInfo& info1, TouchInfo& info2) {
    const InputHandlerBase* input = InputHandlerBase::instance();
    if (input == nullptr) return;
    const float current = (info1.currentPos - info2.currentPos).magnitude();
    const float last = (info1.lastPos - info2.lastPos).magnitude();
    const auto w = static_cast<float>(input->screenWidth);
    const auto h = static_cast<float>(input->screenHeight);
    const float diagonal = std::sqrt(w * w + h * h);
    if (diagonal <= 0.0f) return;
    // On a 1200 x 1600 screen (diagonal 2000), fingers going from 400 to 500 pixels apart zoom by
    // 0.05 x mousePinchSensitivity.
    zoomCamera((current - last) / diagonal * input->mousePinchSensitivity);
}

}  // namespace Brisko::Input
