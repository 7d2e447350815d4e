#pragma once
// The panel manager: opens, queues, stacks and closes the game's screens.
#include <cstdint>
#include <string>

#include "engine/object/Behaviour.h"
#include "engine/serialize/EnumNames.h"

namespace Brisko::Base {

// The panel types; a value's name is also the name of the panel's screen component.
enum class GUIPANEL : uint8_t {
    None = 0,
    UiCanvas_Home = 1,
    UiCanvas_GamePlay = 2,
    UiCanvas_ContinueRun = 7,
    UiCanvas_MissionArea = 8,
    UiCanvas_PauseMenu = 9,
    UiCanvas_QuitMenu = 10,
    UiCanvas_MissionJournal = 11,
    UiCanvas_MissionRewards = 12,
    UiCanvas_Tutorial = 14,
    UiCanvas_LoginCalendar = 20,
    UiCanvas_MissionTargetInfo = 22,
    UiCanvas_Shop = 27,
    UICanvas_SpecialOffer = 28,
    UiCanvas_OfferView = 31,
    UICanvas_MenuTutorial = 35,
    // TODO(stub): the other panel types (39 in all, up to UiCanvas_AgeTip 39).
    UiCanvas_AgeTip = 39,
};

inline engine::EnumTable<GUIPANEL> EnumNames(GUIPANEL) {
    static constexpr engine::EnumEntry<GUIPANEL> kNames[] = {
        {"None", GUIPANEL::None},
        {"UiCanvas_Home", GUIPANEL::UiCanvas_Home},
        {"UiCanvas_GamePlay", GUIPANEL::UiCanvas_GamePlay},
        {"UiCanvas_ContinueRun", GUIPANEL::UiCanvas_ContinueRun},
        {"UiCanvas_MissionArea", GUIPANEL::UiCanvas_MissionArea},
        {"UiCanvas_PauseMenu", GUIPANEL::UiCanvas_PauseMenu},
        {"UiCanvas_QuitMenu", GUIPANEL::UiCanvas_QuitMenu},
        {"UiCanvas_MissionJournal", GUIPANEL::UiCanvas_MissionJournal},
        {"UiCanvas_MissionRewards", GUIPANEL::UiCanvas_MissionRewards},
        {"UiCanvas_Tutorial", GUIPANEL::UiCanvas_Tutorial},
        {"UiCanvas_LoginCalendar", GUIPANEL::UiCanvas_LoginCalendar},
        {"UiCanvas_MissionTargetInfo", GUIPANEL::UiCanvas_MissionTargetInfo},
        {"UiCanvas_Shop", GUIPANEL::UiCanvas_Shop},
        {"UICanvas_SpecialOffer", GUIPANEL::UICanvas_SpecialOffer},
        {"UiCanvas_OfferView", GUIPANEL::UiCanvas_OfferView},
        {"UICanvas_MenuTutorial", GUIPANEL::UICanvas_MenuTutorial},
        {"UiCanvas_AgeTip", GUIPANEL::UiCanvas_AgeTip},
    };
    return kNames;
}

// TODO(stub): panel loading, the stack, queues, popups and backgrounds.
class GUIPanelsBase : public engine::Behaviour {
public:
    static GUIPanelsBase* instance() { return instance_; }

    void Awake() override;
    void OnDestroy() override;

    // The panel stack from the bottom up as GUIPANEL names separated by ", ", then the panel being
    // loaded with "(loading)" and each queued panel.
    std::string ActivePanelsDebug() const;

private:
    static inline GUIPanelsBase* instance_ = nullptr;
};

}  // namespace Brisko::Base

class GUIPanels : public Brisko::Base::GUIPanelsBase {};
