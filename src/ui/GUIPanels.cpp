#include "ui/GUIPanels.h"

#include <algorithm>

#include "core/Log.h"
#include "ui/EventHandler.h"

namespace Brisko::Base {

void GUIPanelsBase::Awake() { instance_ = this; }

void GUIPanelsBase::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
}

bool GUIPanelsBase::IsValidPanel(GUIPANEL panel) {
    return panel != GUIPANEL::None && static_cast<uint8_t>(panel) < static_cast<uint8_t>(GUIPANEL::COUNT);
}

void GUIPanelsBase::BlockFrameEvents() {
    if (EventHandlerBase* hub = EventHandlerBase::instance()) hub->BlockFrameEvents();
}

int32_t GUIPanelsBase::ShowGuiPanelAsync(GUIPANEL panel, PanelArgs args, engine::Transform* linkedItem,
                                         LinkedLoads linkedLoads) {
    BlockFrameEvents();
    if (!IsValidPanel(panel)) {
        Log::WriteError("ShowGuiPanelAsync invalid panel " + std::to_string(static_cast<int32_t>(panel)));
        return 0;
    }
    // TODO(stub): queue the panel behind its linked loads, load its template and open it when ready; the
    // stand-in opens it at once.
    (void)args;
    (void)linkedItem;
    (void)linkedLoads;
    openPanels_.push_back(panel);
    return ++lastRequestId_;
}

GUIPanelBase* GUIPanelsBase::ShowGUIPanel(GUIPANEL panel, PanelArgs args, engine::Transform* linkedItem) {
    BlockFrameEvents();
    if (!IsValidPanel(panel)) {
        Log::WriteError("ShowGUIPanel invalid panel " + std::to_string(static_cast<int32_t>(panel)));
        return nullptr;
    }
    // TODO(stub): load the template synchronously, instantiate the panel and hand it the arguments.
    (void)args;
    (void)linkedItem;
    openPanels_.push_back(panel);
    ++lastRequestId_;
    return nullptr;
}

void GUIPanelsBase::CloseGUIPanel(GUIPANEL panel, bool closeImmediate, bool destroyBackground) {
    BlockFrameEvents();
    // TODO(stub): the panel's close protocol (animation unless immediate, background, panels below).
    (void)closeImmediate;
    (void)destroyBackground;
    auto top = std::find(openPanels_.rbegin(), openPanels_.rend(), panel);
    if (top != openPanels_.rend()) openPanels_.erase(std::next(top).base());
}

engine::Transform* GUIPanelsBase::CloseAllGUIPanels(GUIPANEL panelAskingForClose, bool closeImmediate) {
    BlockFrameEvents();
    // TODO(stub): a dialog type as the asker only adjusts the panels under it; the close protocol.
    (void)panelAskingForClose;
    (void)closeImmediate;
    openPanels_.clear();
    return nullptr;
}

void GUIPanelsBase::SetGraphicsRaycaster(bool enable, GUIPANEL ignorePanel, bool changeVisibility) {
    if (!enable) BlockFrameEvents();
    // TODO(stub): switch the open panels' raycasters (and visibility) except ignorePanel.
    (void)ignorePanel;
    (void)changeVisibility;
}

bool GUIPanelsBase::isPanelActive(GUIPANEL panel) const {
    return std::find(openPanels_.begin(), openPanels_.end(), panel) != openPanels_.end();
}

bool GUIPanelsBase::isPanelActiveOrLoading(GUIPANEL panel) const {
    // None equals the idle load slot.
    return panel == ongoingPanelLoad || isPanelActive(panel);
}

GUIPanelBase* GUIPanelsBase::GetInstance(GUIPANEL panel) const {
    // TODO(stub): the topmost open panel's component once panels are objects.
    (void)panel;
    return nullptr;
}

int32_t GUIPanelsBase::loadingPanelsCount() const { return ongoingPanelLoad != GUIPANEL::None ? 1 : 0; }

std::string GUIPanelsBase::ActivePanelsDebug() const {
    std::string text;
    for (GUIPANEL panel : openPanels_) {
        if (!text.empty()) text += ", ";
        text += engine::EnumToString(panel);
    }
    if (ongoingPanelLoad != GUIPANEL::None) {
        if (!text.empty()) text += ", ";
        text += engine::EnumToString(ongoingPanelLoad) + "(loading)";
    }
    return text;
}

}  // namespace Brisko::Base

void GUIPanels::DestroyBackground() {
    // TODO(stub): destroy the background object and set its type to None (there are no backgrounds yet).
}
