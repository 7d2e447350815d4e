#include "ui/GUIPanelBase.h"

#include <string>

#include "engine/object/GameObject.h"
#include "ui/GUIPanels.h"
#include "ui/InputListener.h"
#include "ui/UIPanelAnimatorHelper.h"

namespace Brisko::Base {

void GUIPanelBase::Awake() {
    // 1. The root's transform and UI raycaster.
    myTransform = engine::Ptr<engine::Transform>(transform());
    myGraphicRaycaster = engine::Ptr<engine::GraphicRaycaster>(GetComponent<engine::GraphicRaycaster>());
    // 2. The start position: local for a UI rectangle, world otherwise.
    if (engine::RectTransform* rect = engine::AsRectTransform(transform())) {
        rect->localPosition(startPos);
    } else {
        transform()->position(startPos);
    }
    // 3. The close button names the panel's type.
    if (closeButton) closeButton->arg1 = std::to_string(static_cast<int32_t>(panelType));
}

void GUIPanelBase::OnDestroy() { destroyed(); }

void GUIPanelBase::Close(bool closeImmediate, bool destroyBackground) {
    if (GUIPanelsBase* panels = GUIPanelsBase::_instance()) panels->CloseGUIPanel(id, closeImmediate, destroyBackground);
}

void GUIPanelBase::CloseInternal(bool closeImmediate, bool destroyBackground) {
    // 1. A panel runs its close once.
    if (isClosing_) return;
    // 2. and 3. Drop the background when asked; the panel is closing.
    close_handleDestroyBackground(destroyBackground);
    isClosing_ = true;
    // 4. No more pointer input for the closing panel.
    if (!rayCastAlwaysEnabled) {
        if (auto* raycaster = GetComponent<engine::GraphicRaycaster>()) raycaster->enabled(false);
    }
    // 5. The panel's own closing step.
    closing();
    // 6. The close animation, or the destruction now.
    if (!ignoreAnimationHelper) {
        UIPanelAnimatorHelper* helper = GetComponent<UIPanelAnimatorHelper>();
        for (int32_t i = 0; helper == nullptr && i < transform()->childCount(); ++i) {
            helper = transform()->GetChild(i)->GetComponent<UIPanelAnimatorHelper>();
        }
        if (helper == nullptr || closeImmediate || !helper->PlayCloseAnimation()) DestroyThroughManager();
    }
    // 7. The darkening layer, when the template names it only by its first child.
    if (!darkening && transform()->childCount() > 0) {
        engine::Transform* first = transform()->GetChild(0);
        if (first->name() == "Darkening") darkening = engine::Ptr<engine::Transform>(first);
    }
}

void GUIPanelBase::AnimatorEventCall() {
    animatorEventFinished();
    DestroyThroughManager();
}

void GUIPanelBase::SetGraphicRaycasterEnabled(bool enabled) {
    if (myGraphicRaycaster) myGraphicRaycaster->enabled(enabled);
}

bool GUIPanelBase::CheckFlag(GuiPanelFlags flag) const {
    const auto bits = static_cast<int32_t>(flag);
    return (static_cast<int32_t>(guiPanelFlags) & bits) == bits;
}

void GUIPanelBase::DestroyThroughManager() {
    if (GUIPanelsBase* panels = GUIPanelsBase::_instance()) {
        panels->DestroyPanel(this);
    } else {
        // The manager went with its scene: nothing else can remove the panel.
        engine::Object::Destroy(gameObject());
    }
}

}  // namespace Brisko::Base

void GUIPanel::close_handleDestroyBackground(bool destroyBackground) {
    GUIPanelBase::close_handleDestroyBackground(destroyBackground);
    destroyBackgroundOnClose = destroyBackground;
}
