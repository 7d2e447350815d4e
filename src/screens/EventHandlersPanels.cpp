// Panels by number and by button, the pause menu and the settings screen's toggles.
#include <cstdint>
#include <string>

#include "core/Debuger.h"
#include "core/Log.h"
#include "core/Main.h"
#include "core/StringExtensions.h"
#include "data/DataHandler.h"
#include "engine/object/GameObject.h"
#include "screens/run/UiCanvas_Settings.h"
#include "services/Analytics.h"
#include "services/EventManager.h"
#include "services/SDKManager.h"
#include "ui/EventHandlers.h"

using Brisko::Base::GUIPANEL;
using Brisko::Base::GUIPanelBase;
using Brisko::Base::GUIPanelsBase;

void Button_Settings(const std::string& /*arg*/, engine::Transform* /*source*/) {
    if (GUIPanelsBase* panels = GUIPanelsBase::instance()) panels->ShowGUIPanel(GUIPANEL::UiCanvas_Settings);
}

void Event_OpenPanel(const std::string& arg, engine::Transform* /*source*/) {
    int32_t number = 0;
    // Text that is not a number is ignored silently here, while Event_ClosePanel logs it.
    if (!input_handlers::ParseNumber(arg, number)) return;
    const auto panel = static_cast<GUIPANEL>(static_cast<uint8_t>(number));
    if (panel == GUIPANEL::UiCanvas_MissionJournal) {
        Debuger::Log("SelectLevel");
        // Only the mission journal is reported, and at the request, before the panel is known to
        // have opened.
        SDKManager::Instance().UmCustomeEvent(AnalyticsEvents::MainUI_GameSel_Click);
    }
    Analytics& analytics = Analytics::Instance();
    // The first origin recorded wins: "main_menu" is filled in only when nothing has been stored
    // yet.
    if (analytics.gameStartedFrom.empty()) analytics.gameStartedFrom = "main_menu";
    // A number that names no panel is reported by the manager.
    if (GUIPanelsBase* panels = GUIPanelsBase::instance()) panels->ShowGuiPanelAsync(panel);
}

void Event_ClosePanel(const std::string& arg, engine::Transform* /*source*/) {
    int32_t number = 0;
    if (!input_handlers::ParseNumber(arg, number)) {
        Log::WriteError("Event_ClosePanel int parse failed " + stringExtensions::ToStringQuoted(arg));
        return;
    }
    if (GUIPanelsBase* panels = GUIPanelsBase::instance()) {
        panels->CloseGUIPanel(static_cast<GUIPANEL>(static_cast<uint8_t>(number)), false, false);
    }
}

void Button_ClosePanel(const std::string& /*arg*/, engine::Transform* source) {
    GUIPanelsBase* panels = GUIPanelsBase::instance();
    // The panel is found by walking up from the pressed button, so this input needs no number in
    // its text. Without a source, or outside any panel, nothing is closed.
    const GUIPanelBase* panel = source != nullptr ? source->GetComponentInParent<GUIPanelBase>(true) : nullptr;
    if (panels == nullptr || panel == nullptr) return;
    // The type is copied out first because nothing may rely on the panel pointer once the close
    // has been requested.
    const GUIPANEL type = panel->panelType;
    panels->CloseGUIPanel(type, false, false);
    // Closing the pause menu may leave no panel open, and home must not be brought up in that
    // case.
    if (type == GUIPANEL::UiCanvas_PauseMenu) return;
    // Never leave the player without any screen.
    if (panels->activePanelCount() == 0 && panels->loadingPanelsCount() == 0) {
        Log::WriteError("All panels closed. Showing home for safety");
        panels->ShowGUIPanel(GUIPANEL::UiCanvas_Home);
        Debuger::Log("打开主菜单面板");
    }
}

void Button_Panel_CloseButton_Clicked(const std::string& arg, engine::Transform* /*source*/) {
    int32_t number = 0;
    // The range is checked before the cast, so 0 and 40 stop here while 1 and 39 pass.
    if (!input_handlers::ParseNumber(arg, number) || number < 1 || number > 39) return;
    const auto panel = static_cast<GUIPANEL>(number);
    GUIPanelsBase* panels = GUIPanelsBase::instance();
    // A panel that is still loading does not count as active, so its close input is ignored.
    if (panels == nullptr || !panels->isPanelActive(panel)) return;
    // Goes through the screen's own close operation instead of CloseGUIPanel, so the screen
    // decides what its close button does.
    if (GUIPanelBase* screen = panels->GetInstance(panel)) screen->closeButton_Clicked();
}

void Button_ShowPauseMenu(const std::string& /*arg*/, engine::Transform* /*source*/) {
    GUIPanelsBase* panels = GUIPanelsBase::instance();
    // Checking for loading as well keeps a second tap from requesting the menu again before it has
    // appeared. Leaving early without a manager also means time is not stopped with no menu to
    // show.
    if (panels == nullptr || panels->isPanelActiveOrLoading(GUIPANEL::UiCanvas_PauseMenu)) return;
    // Time stops before the asynchronous request, so the run does not go on while the menu loads.
    Main::SetTimescale(0.0f, true);
    panels->ShowGuiPanelAsync(GUIPANEL::UiCanvas_PauseMenu);
    Debuger::Log("显示暂停面板");
    EventManager::Instance().DispatchClientEvent(ClientEventType::ShowInters);
}

// The three toggles write the setting also when the settings screen is not open.
void Button_ToggleMusic(const std::string& /*arg*/, engine::Transform* /*source*/) {
    DataHandler* data = DataHandler::instance();
    if (data == nullptr) return;
    // The new value is worked out once, then stored and shown, so both agree: with music on, false
    // is saved and MusicToggled(false) updates the screen.
    const bool enabled = !data->isMusicEnabled();
    data->isMusicEnabled(enabled);
    if (auto* settings = input_handlers::OpenScreen<UiCanvas_Settings>(GUIPANEL::UiCanvas_Settings)) settings->MusicToggled(enabled);
}

void Button_ToggleEffects(const std::string& /*arg*/, engine::Transform* /*source*/) {
    DataHandler* data = DataHandler::instance();
    if (data == nullptr) return;
    // Follows the same order as the music toggle: read, store the opposite, then tell the settings
    // screen if it is open.
    const bool enabled = !data->isEffectSoundsEnabled();
    data->isEffectSoundsEnabled(enabled);
    if (auto* settings = input_handlers::OpenScreen<UiCanvas_Settings>(GUIPANEL::UiCanvas_Settings)) settings->EffectsToggled(enabled);
}

void Button_ToggleNotifications(const std::string& /*arg*/, engine::Transform* /*source*/) {
    DataHandler* data = DataHandler::instance();
    if (data == nullptr) return;
    // Without a data handler the method has already returned, so the screen never shows a state
    // that was not stored.
    const bool enabled = !data->IsNotificationsEnabled();
    data->IsNotificationsEnabled(enabled);
    if (auto* settings = input_handlers::OpenScreen<UiCanvas_Settings>(GUIPANEL::UiCanvas_Settings)) {
        settings->NotificationToggled(enabled);
    }
}
