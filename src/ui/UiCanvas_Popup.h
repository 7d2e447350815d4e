#pragma once
// The popup panel: one panel for every small message of the game; what it shows comes from the addon
// of its popup type.
#include <any>
#include <string>
#include <vector>

#include "core/Debuger.h"
#include "engine/object/Ptr.h"
#include "engine/render/Material.h"
#include "engine/ui/RectTransform.h"
#include "engine/render/Sprite.h"
#include "ui/GUIPanelBase.h"
#include "ui/PopupType.h"

// TODO(stub): the addon routine, the answers (OK, Normal, Close, watch ad) and their routing, the update
// popup's raycaster guard; the opening arguments, the set-up record and the addon holder are here, and
// each answer writes a debug line.
class UiCanvas_Popup : public GUIPanel {
public:
    // The parent of the addon instance (set in the template).
    engine::Ptr<engine::RectTransform> AddonHolder;
    // The type of the shown popup; None until it is set up.
    Enums::PopupType PopupTypeSet = Enums::PopupType::None;
    // The background kind that was current when the popup was requested.
    Enums::GUIBACKGROUND BackgroundToLoadOnClose = Enums::GUIBACKGROUND::None;

    // The 7 opening arguments, in the order init reads them.
    static PanelArgs GetArgs(Enums::PopupType popupType, Enums::GUIBACKGROUND previousBackground,
                             const std::string& headerText, const std::string& secondHeaderText,
                             const std::string& lowerText, bool disableExtraObject, engine::Material* neededMat) {
        return {std::any(popupType),  std::any(previousBackground), std::any(headerText),
                std::any(secondHeaderText), std::any(lowerText), std::any(disableExtraObject),
                std::any(neededMat)};
    }

    // Records the type and the background kind.
    // TODO(stub): and starts the addon routine with the texts, pictures and material.
    void SetupPopup(Enums::PopupType popupType, Enums::GUIBACKGROUND previousBackground, const std::string& headerText,
                    const std::string& secondHeaderText, const std::string& lowestText, bool disableExtraObject,
                    const std::vector<engine::Sprite*>& popupImages, engine::Material* neededMat) {
        (void)headerText;
        (void)secondHeaderText;
        (void)lowestText;
        (void)disableExtraObject;
        (void)popupImages;
        (void)neededMat;
        PopupTypeSet = popupType;
        BackgroundToLoadOnClose = previousBackground;
    }

    // TODO(stub): reads the 7 arguments and sets the popup up.
    void init(const PanelArgs& args, const LinkedLoads& linkedLoads) override {
        (void)args;
        (void)linkedLoads;
    }
    // TODO(stub): the answers and their routing by popup type; each writes a debug line naming the popup
    // by its id.
    void PopupOkClicked(bool close) { Answer(std::string("PopupOkClicked(") + (close ? "true" : "false") + ")"); }
    void PopupNormalClicked(bool close) { Answer(std::string("PopupNormalClicked(") + (close ? "true" : "false") + ")"); }
    void ClosePopupClicked() { Answer("ClosePopupClicked()"); }
    void WatchAdClicked() { Answer("WatchAdClicked()"); }

    void show() override {}
    void updateUI(Brisko::Base::GUIPANELUPDATEACTION updateAction) override { (void)updateAction; }
    void closing() override {}
    void destroyed() override {}
    void animatorEventFinished() override {}

    template <class F>
    static void Fields(F& f) {
        GUIPanel::Fields(f);
        f("AddonHolder", &UiCanvas_Popup::AddonHolder);
    }

private:
    void Answer(const std::string& answer) { Debuger::Log("UiCanvas_Popup." + answer + " popup " + std::to_string(id)); }
};
