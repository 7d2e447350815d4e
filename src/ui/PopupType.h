#pragma once
// The popup types (1 to 19; None and COUNT are no popups). A member's name is also the file name of the
// popup's addon template.
#include <cstdint>

#include "engine/serialize/EnumNames.h"

namespace Enums {

enum class PopupType : uint8_t {
    None = 0,
    OutOfEnergy = 1,
    OutOfCoins = 2,
    SiteUnlockInfo = 3,
    GeneralUnlockInfo = 4,
    ChestTeaseInfo = 5,
    CharacterUnlockInfo = 6,
    RewardInfo = 7,
    ClaimReward = 8,
    SaveBonus = 9,
    UpdateAvailable = 10,
    ClaimRewardLocation = 11,
    OutOfEnergy_NoFreeRun = 12,
    LanguageSelect = 13,
    IAPOffline = 14,
    EventPopup = 15,
    MultiplayerIntro = 16,
    OutOfTokens = 17,
    ClaimRewardAd = 18,
    SaveRefused = 19,  // the stored save could not be read; a copy was kept (shown once on the home screen)
    COUNT = 20,
};

inline engine::EnumTable<PopupType> EnumNames(PopupType) {
    static constexpr engine::EnumEntry<PopupType> kNames[] = {
        {"None", PopupType::None},
        {"OutOfEnergy", PopupType::OutOfEnergy},
        {"OutOfCoins", PopupType::OutOfCoins},
        {"SiteUnlockInfo", PopupType::SiteUnlockInfo},
        {"GeneralUnlockInfo", PopupType::GeneralUnlockInfo},
        {"ChestTeaseInfo", PopupType::ChestTeaseInfo},
        {"CharacterUnlockInfo", PopupType::CharacterUnlockInfo},
        {"RewardInfo", PopupType::RewardInfo},
        {"ClaimReward", PopupType::ClaimReward},
        {"SaveBonus", PopupType::SaveBonus},
        {"UpdateAvailable", PopupType::UpdateAvailable},
        {"ClaimRewardLocation", PopupType::ClaimRewardLocation},
        {"OutOfEnergy_NoFreeRun", PopupType::OutOfEnergy_NoFreeRun},
        {"LanguageSelect", PopupType::LanguageSelect},
        {"IAPOffline", PopupType::IAPOffline},
        {"EventPopup", PopupType::EventPopup},
        {"MultiplayerIntro", PopupType::MultiplayerIntro},
        {"OutOfTokens", PopupType::OutOfTokens},
        {"ClaimRewardAd", PopupType::ClaimRewardAd},
        {"SaveRefused", PopupType::SaveRefused},
        {"COUNT", PopupType::COUNT},
    };
    return kNames;
}

}  // namespace Enums
