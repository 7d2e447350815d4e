#pragma once
// The general tuning asset: movement, lanes, spawning, energy, chests, shop, A/B groups and switch words.
#include <cstdint>
#include <vector>

#include "data/Structs.h"
#include "engine/assets/ScriptableObject.h"

class GeneralConfigsAsset : public engine::ScriptableObject {
public:
    // Where an automatic or menu offer of the shop is placed.
    enum class IAPPlacement : int32_t {
        None = 0,
        ShopOnly = 1,
        MainMenuLeft = 2,
        MainMenuRight = 3,
        ContinueWithAd_Autom = 4,
        SingleRunBonusCharAd_Autom = 5,
        ContinueRun_Autom = 6,
        ShopAndContinueRun = 7,
        MenuBackgroundCharacter = 8,
        GameStart_Autom = 9,
        CharactersScrolledThrough = 10,
        ReturnToMainMenu_Autom = 11,
        MainMenuBottomRight = 12,
    };

    struct MultiplayerReward {
        int32_t minTargetPos = 0;
        std::vector<Structs::Value> rewards;
    };
    struct MultiplayerQualifier {
        int32_t targetPosition = 0;
        std::vector<MultiplayerReward> multiplayerRewards;
    };
    struct MultiplayerSettings {
        std::vector<MultiplayerQualifier> qualifiers;
        // TODO(stub): opponent counts, ghost finding modes and the distance multipliers.
    };

    MultiplayerSettings multiplayerSettings;
    // TODO(stub): every other tuning record, CheckFlag/CheckFlag2 and the A/B test groups.
};
