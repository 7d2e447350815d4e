/*
 * Shows the two legal texts and logs the panel operations of the legal screens. On show, the
 * privacy policy and the user agreement each pass their content and height from PlayerTools to one
 * shared function, which finds the scene's text object by name, fills it and resizes it together
 * with its parent.
 */
#include "screens/run/LegalTextScreens.h"

#include "core/Debuger.h"
#include "engine/object/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/PlayerTools.h"

namespace {

// The text's width in the scroll view (reference pixels).
constexpr float kTextWidth = 587.32f;

}  // namespace

void ShowLegalText(const std::string& content, float height) {
    engine::GameObject* target = engine::GameObject::Find("UserContent");
    if (target == nullptr) return;
    // The label is filled before the rectangle is checked, so an object without a RectTransform
    // still gets its text and only misses the resize.
    if (auto* label = target->GetComponent<engine::Text>()) label->text(content);
    auto* rect = dynamic_cast<engine::RectTransform*>(target->transform());
    if (rect == nullptr) return;
    rect->sizeDelta(engine::Vector2(kTextWidth, height));
    if (auto* parent = dynamic_cast<engine::RectTransform*>(rect->parent())) parent->sizeDelta(engine::Vector2(0.0f, height));
}

// The word comes from a virtual method, so the user agreement logs "init" and the other screens
// "Init".
void LegalTextScreen::init(const PanelArgs& /*args*/, const LinkedLoads& /*linkedLoads*/) { Debuger::Log(InitWord()); }
void LegalTextScreen::show() { Debuger::Log("show"); }
void LegalTextScreen::updateUI(Brisko::Base::GUIPANELUPDATEACTION /*updateAction*/) { Debuger::Log("updateUI"); }
void LegalTextScreen::closing() { Debuger::Log("closing"); }
void LegalTextScreen::destroyed() { Debuger::Log("destroyed"); }
void LegalTextScreen::animatorEventFinished() { Debuger::Log("animatorEventFinished"); }

void UiCanvas_PrivacyPolicy::show() {
    // The override replaces the base show, so this call is what keeps the debug line.
    LegalTextScreen::show();
    ShowLegalText(PlayerTools::PrivacyPolicyContent, PlayerTools::PrivacyPolicyHeight);
}

void UiCanvas_UserAgreement::show() {
    LegalTextScreen::show();
    ShowLegalText(PlayerTools::UserAgreementContent, PlayerTools::UserAgreementHeight);
}
