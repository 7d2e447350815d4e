#pragma once
// Analytics: the reasons that go with every gain, spend, chest and unlock. The data facade passes them
// along; only a few rules read them (a chest given from the login calendar, the unlock reasons).
#include <cstdint>
#include <string>

#include "engine/serialize/EnumNames.h"

// TODO(stub): the analytics event builders (their providers are empty in this edition); the reasons and
// the start point of the coming run are here.
class Analytics {
public:
    // The analytics object, created on first use.
    static Analytics& Instance() {
        static Analytics analytics;
        return analytics;
    }

    // Where the coming run was started from ("main_menu", "free_run", "mission_journal", ...); empty
    // until a screen sets it.
    std::string gameStartedFrom;
    // The configuration label of the analytics events: the app version, "." and the tuning asset's
    // configuration name when set, then " control" or " " and the A/B group's name (set by the A/B step).
    // TODO(stub): the analytics events that carry it come with the event builders.
    std::string ConfigNumberString;
    // How a run ended.
    enum class GAME_RESULT : uint8_t { death = 0, mission_complete = 1, give_up = 2, multiplayer_win = 3 };
    // The result's name ("death", "mission_complete", "give_up", "multiplayer_win"; "?" for another value).
    static const char* GameResultName(GAME_RESULT result) {
        switch (result) {
            case GAME_RESULT::death: return "death";
            case GAME_RESULT::mission_complete: return "mission_complete";
            case GAME_RESULT::give_up: return "give_up";
            case GAME_RESULT::multiplayer_win: return "multiplayer_win";
        }
        return "?";
    }

    // Where a currency gain came from (passed with every gain).
    enum class CURRENCY_SOURCE : uint8_t {
        none = 0,
        free_run_collected = 1,
        mission_collected = 2,
        chest = 3,
        mission_reward = 4,
        bought_real_money = 5,
        debug_window = 6,
        login_calendar = 7,
        stunt_score_conversion = 8,
        ad_watched = 9,
        wheel_of_fortune = 10,
        leaderboard = 11,
        run_bonus = 12,
        coins_doubled_with_ad = 13,
        shop_free = 14,
        iap_store_restore = 15,
        single_run_bonus = 16,
        free_run_leaderboard = 17,
        no_ads_double_coins = 18,
        no_ads_double_energy = 19,
        subscription = 20,
        multiplayer_run = 21,
        multiplayer_coins_multiplied = 22,
        no_ads_multiply_coins_multiplayer = 23,
        trophy_road = 24,
        free_start = 25,
    };
    friend engine::EnumTable<CURRENCY_SOURCE> EnumNames(CURRENCY_SOURCE) {
        static constexpr engine::EnumEntry<CURRENCY_SOURCE> kNames[] = {
            {"none", CURRENCY_SOURCE::none},
            {"free_run_collected", CURRENCY_SOURCE::free_run_collected},
            {"mission_collected", CURRENCY_SOURCE::mission_collected},
            {"chest", CURRENCY_SOURCE::chest},
            {"mission_reward", CURRENCY_SOURCE::mission_reward},
            {"bought_real_money", CURRENCY_SOURCE::bought_real_money},
            {"debug_window", CURRENCY_SOURCE::debug_window},
            {"login_calendar", CURRENCY_SOURCE::login_calendar},
            {"stunt_score_conversion", CURRENCY_SOURCE::stunt_score_conversion},
            {"ad_watched", CURRENCY_SOURCE::ad_watched},
            {"wheel_of_fortune", CURRENCY_SOURCE::wheel_of_fortune},
            {"leaderboard", CURRENCY_SOURCE::leaderboard},
            {"run_bonus", CURRENCY_SOURCE::run_bonus},
            {"coins_doubled_with_ad", CURRENCY_SOURCE::coins_doubled_with_ad},
            {"shop_free", CURRENCY_SOURCE::shop_free},
            {"iap_store_restore", CURRENCY_SOURCE::iap_store_restore},
            {"single_run_bonus", CURRENCY_SOURCE::single_run_bonus},
            {"free_run_leaderboard", CURRENCY_SOURCE::free_run_leaderboard},
            {"no_ads_double_coins", CURRENCY_SOURCE::no_ads_double_coins},
            {"no_ads_double_energy", CURRENCY_SOURCE::no_ads_double_energy},
            {"subscription", CURRENCY_SOURCE::subscription},
            {"multiplayer_run", CURRENCY_SOURCE::multiplayer_run},
            {"multiplayer_coins_multiplied", CURRENCY_SOURCE::multiplayer_coins_multiplied},
            {"no_ads_multiply_coins_multiplayer", CURRENCY_SOURCE::no_ads_multiply_coins_multiplayer},
            {"trophy_road", CURRENCY_SOURCE::trophy_road},
            {"free_start", CURRENCY_SOURCE::free_start},
        };
        return kNames;
    }

    // What a currency was spent on (passed with every spend).
    enum class CURRENCY_SINK : uint8_t {
        none = 0,
        buy_resources = 1,
        skip_chest_timer = 2,
        unlock_accessory = 3,
        upgrade_stunt = 4,
        unlock_character = 5,
        continue_run = 6,
        character_customization = 7,
    };
    friend engine::EnumTable<CURRENCY_SINK> EnumNames(CURRENCY_SINK) {
        static constexpr engine::EnumEntry<CURRENCY_SINK> kNames[] = {
            {"none", CURRENCY_SINK::none},
            {"buy_resources", CURRENCY_SINK::buy_resources},
            {"skip_chest_timer", CURRENCY_SINK::skip_chest_timer},
            {"unlock_accessory", CURRENCY_SINK::unlock_accessory},
            {"upgrade_stunt", CURRENCY_SINK::upgrade_stunt},
            {"unlock_character", CURRENCY_SINK::unlock_character},
            {"continue_run", CURRENCY_SINK::continue_run},
            {"character_customization", CURRENCY_SINK::character_customization},
        };
        return kNames;
    }

    // Why a chest was given.
    enum class CHEST_GAIN_REASON : uint8_t {
        mission_reward = 0,
        free_run_reward = 1,
        debug_window = 2,
        extra_mission_reward = 3,
        login_calendar = 4,
        free_mystery_chest = 5,
        daily_mission_reward = 6,
        shop_free = 7,
        shop_purchase = 8,
        bought_real_money = 9,
        iap_store_restore = 10,
        trophy_road = 11,
    };
    friend engine::EnumTable<CHEST_GAIN_REASON> EnumNames(CHEST_GAIN_REASON) {
        static constexpr engine::EnumEntry<CHEST_GAIN_REASON> kNames[] = {
            {"mission_reward", CHEST_GAIN_REASON::mission_reward},
            {"free_run_reward", CHEST_GAIN_REASON::free_run_reward},
            {"debug_window", CHEST_GAIN_REASON::debug_window},
            {"extra_mission_reward", CHEST_GAIN_REASON::extra_mission_reward},
            {"login_calendar", CHEST_GAIN_REASON::login_calendar},
            {"free_mystery_chest", CHEST_GAIN_REASON::free_mystery_chest},
            {"daily_mission_reward", CHEST_GAIN_REASON::daily_mission_reward},
            {"shop_free", CHEST_GAIN_REASON::shop_free},
            {"shop_purchase", CHEST_GAIN_REASON::shop_purchase},
            {"bought_real_money", CHEST_GAIN_REASON::bought_real_money},
            {"iap_store_restore", CHEST_GAIN_REASON::iap_store_restore},
            {"trophy_road", CHEST_GAIN_REASON::trophy_road},
        };
        return kNames;
    }

    // How the slot chest came to be opened.
    enum class CHEST_OPEN_REASON : uint8_t {
        timer_passed = 0,
        timer_skipped_ad = 1,
        timer_skipped_coins = 2,
    };
    friend engine::EnumTable<CHEST_OPEN_REASON> EnumNames(CHEST_OPEN_REASON) {
        static constexpr engine::EnumEntry<CHEST_OPEN_REASON> kNames[] = {
            {"timer_passed", CHEST_OPEN_REASON::timer_passed},
            {"timer_skipped_ad", CHEST_OPEN_REASON::timer_skipped_ad},
            {"timer_skipped_coins", CHEST_OPEN_REASON::timer_skipped_coins},
        };
        return kNames;
    }

    // Why mission energy was given.
    enum class ENERGY_GAIN_REASON : uint8_t {
        none = 0,
        ad_watched = 1,
        timer = 2,
        mission_reward = 3,
        freerun_checkpoint = 4,
        debug_window = 5,
        double_energy_ad = 6,
        no_ads_double_energy = 7,
    };
    friend engine::EnumTable<ENERGY_GAIN_REASON> EnumNames(ENERGY_GAIN_REASON) {
        static constexpr engine::EnumEntry<ENERGY_GAIN_REASON> kNames[] = {
            {"none", ENERGY_GAIN_REASON::none},
            {"ad_watched", ENERGY_GAIN_REASON::ad_watched},
            {"timer", ENERGY_GAIN_REASON::timer},
            {"mission_reward", ENERGY_GAIN_REASON::mission_reward},
            {"freerun_checkpoint", ENERGY_GAIN_REASON::freerun_checkpoint},
            {"debug_window", ENERGY_GAIN_REASON::debug_window},
            {"double_energy_ad", ENERGY_GAIN_REASON::double_energy_ad},
            {"no_ads_double_energy", ENERGY_GAIN_REASON::no_ads_double_energy},
        };
        return kNames;
    }

    // Why a character was unlocked.
    enum class CHARACTER_UNLOCK_REASON : uint8_t {
        coins = 0,
        one_run_by_ads = 1,
        mission_reward = 2,
        timer = 3,
        tokens = 4,
        debug_window = 5,
        bought_real_money = 6,
        shop_free = 7,
        iap_store_restore = 8,
        single_run_with_no_ads = 9,
        automatic = 10,
    };
    friend engine::EnumTable<CHARACTER_UNLOCK_REASON> EnumNames(CHARACTER_UNLOCK_REASON) {
        static constexpr engine::EnumEntry<CHARACTER_UNLOCK_REASON> kNames[] = {
            {"coins", CHARACTER_UNLOCK_REASON::coins},
            {"one_run_by_ads", CHARACTER_UNLOCK_REASON::one_run_by_ads},
            {"mission_reward", CHARACTER_UNLOCK_REASON::mission_reward},
            {"timer", CHARACTER_UNLOCK_REASON::timer},
            {"tokens", CHARACTER_UNLOCK_REASON::tokens},
            {"debug_window", CHARACTER_UNLOCK_REASON::debug_window},
            {"bought_real_money", CHARACTER_UNLOCK_REASON::bought_real_money},
            {"shop_free", CHARACTER_UNLOCK_REASON::shop_free},
            {"iap_store_restore", CHARACTER_UNLOCK_REASON::iap_store_restore},
            {"single_run_with_no_ads", CHARACTER_UNLOCK_REASON::single_run_with_no_ads},
            {"automatic", CHARACTER_UNLOCK_REASON::automatic},
        };
        return kNames;
    }
};
