/*
 * Two byte-sized enums, each with a table that pairs its values with their spelled-out names. The
 * tables come from two EnumNames overloads: the type of the unnamed argument picks the overload,
 * and its value plays no part. An enumerator and its row have to change together, because the
 * compiler notices neither a missing row nor a text that differs from its constant.
 */
#pragma once
// The ad placements and kinds that screens pass to the main object's ad layer.
#include <cstdint>

#include "engine/serialize/EnumNames.h"

namespace Brisko::Base {

// The numbers are written out and run without a gap from 0 to 21, so a name inserted in the middle
// does not shift the others. A new value needs a number of its own, at most 255 in a uint8_t, and
// a row in the table below.
enum class AdPlacement : uint8_t {
    None = 0,
    continue_run = 1,
    chest_timer = 2,
    wheel_of_fortune = 3,
    single_run_character = 4,
    out_of_coins = 5,
    double_coins = 6,
    save_bonus = 7,
    double_energy = 8,
    free_shop_item = 9,
    forcedAd_runEnd = 10,
    forcedAd_missionComplete = 11,
    forcedAd_missionComplete_interstitial = 12,
    forcedAd_restartMission_interstitial = 13,
    forcedAd_restartFreeRun_interstitial = 14,
    forcedAd_closeGameOver = 15,
    forcedAd_giveUp_interstitial = 16,
    continue_run_multiplayer = 17,
    multiply_coins_multiplayer = 18,
    forcedAd_restartMultiplayer_interstitial = 19,
    forcedAd_closeMultiplayer_interstitial = 20,
    out_of_tokens = 21,
};

// A call such as EnumNames(AdPlacement{}) selects this table.
inline engine::EnumTable<AdPlacement> EnumNames(AdPlacement) {
    static constexpr engine::EnumEntry<AdPlacement> kNames[] = {
        {"None", AdPlacement::None},
        {"continue_run", AdPlacement::continue_run},
        {"chest_timer", AdPlacement::chest_timer},
        {"wheel_of_fortune", AdPlacement::wheel_of_fortune},
        {"single_run_character", AdPlacement::single_run_character},
        {"out_of_coins", AdPlacement::out_of_coins},
        {"double_coins", AdPlacement::double_coins},
        {"save_bonus", AdPlacement::save_bonus},
        {"double_energy", AdPlacement::double_energy},
        {"free_shop_item", AdPlacement::free_shop_item},
        {"forcedAd_runEnd", AdPlacement::forcedAd_runEnd},
        {"forcedAd_missionComplete", AdPlacement::forcedAd_missionComplete},
        {"forcedAd_missionComplete_interstitial", AdPlacement::forcedAd_missionComplete_interstitial},
        {"forcedAd_restartMission_interstitial", AdPlacement::forcedAd_restartMission_interstitial},
        {"forcedAd_restartFreeRun_interstitial", AdPlacement::forcedAd_restartFreeRun_interstitial},
        {"forcedAd_closeGameOver", AdPlacement::forcedAd_closeGameOver},
        {"forcedAd_giveUp_interstitial", AdPlacement::forcedAd_giveUp_interstitial},
        {"continue_run_multiplayer", AdPlacement::continue_run_multiplayer},
        {"multiply_coins_multiplayer", AdPlacement::multiply_coins_multiplayer},
        {"forcedAd_restartMultiplayer_interstitial", AdPlacement::forcedAd_restartMultiplayer_interstitial},
        {"forcedAd_closeMultiplayer_interstitial", AdPlacement::forcedAd_closeMultiplayer_interstitial},
        {"out_of_tokens", AdPlacement::out_of_tokens},
    };
    // The array is static, so its rows outlive the call and the returned table may refer to them.
    return kNames;
}

// None is 0, so a value-initialised AdType{} means no kind.
enum class AdType : uint8_t { None = 0, video = 1, interstitial = 2 };

inline engine::EnumTable<AdType> EnumNames(AdType) {
    static constexpr engine::EnumEntry<AdType> kNames[] = {
        {"None", AdType::None}, {"video", AdType::video}, {"interstitial", AdType::interstitial}};
    return kNames;
}

}  // namespace Brisko::Base
