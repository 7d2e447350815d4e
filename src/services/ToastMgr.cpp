/*
 * Displays a message from whatever thread asks, by queueing the work for the main thread.
 */
#include "services/ToastMgr.h"

#include <any>

#include "core/MainBase.h"

void ToastMgr::Show(const std::string& mess, std::function<void()> /*callBack*/) {
    // The lambda may run after the toast is destroyed, hence the handle checked again inside.
    engine::Ptr<ToastMgr> self(this);
    Brisko::Base::MainBase::CallOnMainThread([self, mess](const std::any&) {
        ToastMgr* toast = self.get();
        if (toast == nullptr) return;
        if (engine::GameObject* shown = toast->panel.get()) shown->SetActive(true);
        if (engine::Text* text = toast->toastText.get()) text->text(mess);
        toast->shownMessage = mess;
        ++toast->shownCount;
    });
}
