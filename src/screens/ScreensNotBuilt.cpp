/*
 * Checks a panel type against a fixed list of screens that have no template and reports the first
 * request for each one in the log.
 */
#include "screens/ScreensNotBuilt.h"

#include <array>

#include "core/Debuger.h"
#include "engine/serialize/EnumNames.h"

namespace Screens {

namespace {

using Brisko::Base::GUIPANEL;

// TODO(stub): every type below is a screen still to be built.
constexpr GUIPANEL kNotBuilt[] = {
    GUIPANEL::UiCanvas_MissionArea,
    GUIPANEL::UiCanvas_QuitMenu,             GUIPANEL::UiCanvas_MissionRewards,
    GUIPANEL::UiCanvas_AvailableChests,      GUIPANEL::UiCanvas_SingleRunUnlock,
    GUIPANEL::UiCanvas_LoginCalendar,
    GUIPANEL::UiCanvas_CharacterSelect,      GUIPANEL::UiCanvas_CharacterUpgrade,
    GUIPANEL::UiCanvas_StuntUpgrade,         GUIPANEL::UiCanvas_WheelOfFortune,        GUIPANEL::UiCanvas_Leaderboards,
    GUIPANEL::UiCanvas_Shop,                 GUIPANEL::UICanvas_SpecialOffer,          GUIPANEL::UiCanvas_FreeRunLeaderboard,
    GUIPANEL::UiCanvas_TrophyRoad,           GUIPANEL::UiCanvas_OfferView,             GUIPANEL::UiCanvas_MultiplayerRewardScreen,
    GUIPANEL::UiCanvas_MultiplayerLobby,     GUIPANEL::UiCanvas_MultiplayerPodiumScreen, GUIPANEL::UiCanvas_ShopPanel,
};

}  // namespace

bool NotBuiltYet(GUIPANEL panel) {
    // One flag per panel type, indexed by the enum's value and kept for the life of the process.
    // All start false.
    static std::array<bool, static_cast<size_t>(GUIPANEL::COUNT)> logged{};
    for (GUIPANEL p : kNotBuilt) {
        if (p != panel) continue;
        // Reached only for listed types, so other values, even ones outside the enum's range,
        // never index the array.
        bool& once = logged[static_cast<size_t>(panel)];
        if (!once) {
            once = true;
            Debuger::Log(engine::EnumToString(panel) + " is not built yet");
        }
        return true;
    }
    // Unlisted types come out here without a log.
    return false;
}

}  // namespace Screens
