/*
 * Answers the rate-me question: yes sets a save flag, opens the store page and closes the panel,
 * no closes it and leaves the save alone. Both end in CloseRateMe, which does nothing when no
 * panel registry exists.
 */
#include "screens/run/UiCanvas_RateMe.h"

#include <string>

#include "assets/ResLoadBase.h"
#include "core/Main.h"
#include "data/DataHandler.h"
#include "data/Settings.h"
#include "ui/GUIPanels.h"

using Brisko::Base::GUIPANEL;
using Brisko::Base::GUIPanelsBase;
using Brisko::UserDataHandling::IntValueFlag;

namespace {

// The loader's asset settings win over those of the settings component. With neither, the result
// is empty and the yes button still calls OpenURL, with that empty string.
std::string StoreUrl() {
    if (const ResLoadBase* loader = ResLoadBase::instance(); loader != nullptr && loader->generalAssetsSettings) {
        return loader->generalAssetsSettings->androidStoreUrl;
    }
    if (const SettingsBase* settings = SettingsBase::instance(); settings != nullptr && settings->generalAssetsSettings) {
        return settings->generalAssetsSettings->androidStoreUrl;
    }
    return {};
}

void CloseRateMe() {
    if (GUIPanelsBase* panels = GUIPanelsBase::instance()) panels->CloseGUIPanel(GUIPANEL::UiCanvas_RateMe);
}

}  // namespace

void UiCanvas_RateMe::RateMeYesClicked() {
    if (DataHandler* data = DataHandler::instance(); data != nullptr && data->userData() != nullptr) {
        data->userData()->setIntFlag(IntValueFlag::RateMeYesClicked, true);
    }
    Main::OpenURL(StoreUrl(), true);
    CloseRateMe();
}

void UiCanvas_RateMe::RateMeNoClicked() { CloseRateMe(); }
