#pragma once
// The popup panel: one panel for every small message of the game. What it shows comes from the addon of
// its popup type ("Prefabs/Menu/PopupAddons/<type>.prefab"), loaded after the panel opened. Its four
// answers (OK, Normal, Close, Watch ad) are routed by the popup type and, for reward popups, to the first
// open reward screen under it. Every answer acts on the popup it is called on. Main thread only.
#include <any>
#include <string>
#include <vector>

#include "engine/object/Ptr.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/GUIPanelBase.h"
#include "ui/PopupType.h"

class PopupAddon;

class UiCanvas_Popup : public GUIPanel {
public:
    // The folder of the addon templates in the built-in bundle.
    static constexpr const char* kAddonFolder = "Prefabs/Menu/PopupAddons/";

    // ---- set in the template ----
    // Put on an OK button that cannot be used.
    engine::Ptr<engine::Material> Grayscale;
    // The parent of the addon instance.
    engine::Ptr<engine::RectTransform> AddonHolder;
    // The darkening layer behind the popup.
    engine::Ptr<engine::Image> BGDarken;
    // Fitted to the screen's safe area when the addon asks for the popup's own close button.
    engine::Ptr<engine::RectTransform> SafeArea;

    // ---- run-time state ----
    // The type of the shown popup; None until it is set up.
    Enums::PopupType PopupTypeSet = Enums::PopupType::None;
    // The background kind that was current when the popup was requested.
    Enums::GUIBACKGROUND BackgroundToLoadOnClose = Enums::GUIBACKGROUND::None;
    engine::RoutineHandle LoadAddonHandle;
    bool okHandled = false;
    // The addon once it is loaded.
    engine::Ptr<PopupAddon> addon;

    // The 7 opening arguments, in the order init reads them.
    static PanelArgs GetArgs(Enums::PopupType popupType, Enums::GUIBACKGROUND previousBackground,
                             const std::string& headerText, const std::string& secondHeaderText,
                             const std::string& lowerText, bool disableExtraObject, engine::Material* neededMat) {
        return {std::any(popupType),  std::any(previousBackground), std::any(headerText),
                std::any(secondHeaderText), std::any(lowerText), std::any(disableExtraObject),
                std::any(neededMat)};
    }
    static std::string AddonPath(Enums::PopupType popupType);

    // Records the type and the background kind and starts the addon routine.
    void SetupPopup(Enums::PopupType popupType, Enums::GUIBACKGROUND previousBackground, const std::string& headerText,
                    const std::string& secondHeaderText, const std::string& lowestText, bool disableExtraObject,
                    const std::vector<engine::Sprite*>& popupImages, engine::Material* neededMat);

    // ---- panel operations ----
    void init(const PanelArgs& args, const LinkedLoads& linkedLoads) override;
    void show() override;
    void updateUI(Brisko::Base::GUIPANELUPDATEACTION updateAction) override { (void)updateAction; }
    void closing() override;
    void destroyed() override;
    void animatorEventFinished() override {}
    void Update() override;

    // ---- answers ----
    void PopupOkClicked(bool close);
    void PopupNormalClicked(bool close);
    void ClosePopupClicked();
    void WatchAdClicked();
    void AdWatched();
    void CloseFreePanel();

    template <class F>
    static void Fields(F& f) {
        GUIPanel::Fields(f);
        f("Grayscale", &UiCanvas_Popup::Grayscale)("AddonHolder", &UiCanvas_Popup::AddonHolder)(
            "BGDarken", &UiCanvas_Popup::BGDarken)("SafeArea", &UiCanvas_Popup::SafeArea);
    }

private:
    static engine::Routine LoadAddon(engine::Ptr<UiCanvas_Popup> self, Enums::PopupType popupType,
                                     std::string headerText, std::string upperText,
                                     std::vector<engine::Ptr<engine::Sprite>> popupImages, std::string bottomText,
                                     bool disableExtraObject, engine::Ptr<engine::Material> neededMat);
    void GreyOutOkButton();
    // OK (true) or Normal (false): the shared routing of both answers.
    void Answer(bool ok, bool close);
    // The free-run switch of OutOfEnergy; false when the popup's own close is skipped.
    bool OutOfEnergyFreeRun(bool ok);
    // The first open reward screen gets the answer; false when none is open.
    bool RewardScreenAnswer(bool ok, bool claimRewardAd);
    void TryRaceStart();
    void CloseTopPopup();
};
