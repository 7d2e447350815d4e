/*
 * Show records the requested view, reports the consent status as changed and only then closes the
 * consent screen; the three buttons just write debug lines.
 */
#include "services/AgeGate.h"

#include "core/Debuger.h"
#include "core/Main.h"
#include "data/Settings.h"

void AgeGate::Show(int32_t viewType) {
    shownViewType = viewType;
    if (SettingsBase* settings = SettingsBase::instance()) settings->ConsentStatusChanged();
    if (Main* main = Main::instance()) main->CloseConsentScreen();
}

void AgeGate::PlayClicked() { Debuger::Log("AgeGate.PlayClicked()"); }
void AgeGate::AcceptClicked() { Debuger::Log("AgeGate.AcceptClicked()"); }
void AgeGate::DenyClicked() { Debuger::Log("AgeGate.DenyClicked()"); }
