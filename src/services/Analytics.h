#pragma once
// Analytics: the reasons that go with every gain, spend, chest and unlock, the run traces and the event
// builders. The data facade passes the reasons along; only a few rules read them (a chest given from the
// login calendar, the unlock reasons). The builders assemble named parameters for an analytics provider;
// this edition's provider is inert, so what they build is returned to the caller and sent nowhere. The
// events that do leave the device are the publisher SDK's custom events, named in AnalyticsEvents below.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assets/GlobalType.h"
#include "core/Enums.h"
#include "engine/serialize/EnumNames.h"

// The custom event names the screens send through the publisher SDK.
namespace AnalyticsEvents {
inline constexpr const char* MainUI_show = "MainUI_show";
inline constexpr const char* MainUI_GameSel_Click = "MainUI_GameSel_Click";
inline constexpr const char* MainUI_Start_Click = "MainUI_Start_Click";
inline constexpr const char* SkinUI_show = "SkinUI_show";
inline constexpr const char* SkinUI_Unlock_Vclick = "SkinUI_Unlock_Vclick";
inline constexpr const char* SignUI_show = "SignUI_show";
inline constexpr const char* ReviveUI_Show = "ReviveUI_Show";
inline constexpr const char* ReviveUI_Vclick = "ReviveUI_Vclick";
inline constexpr const char* WinUI_Show = "WinUI_Show";
inline constexpr const char* FailureUI_Show = "FailureUI_Show";
inline constexpr const char* WinUI_MoreCoin_Vclick = "WinUI_MoreCoin_Vclick";
inline constexpr const char* FailureUI_MoreCoin_Vclick = "FailureUI_MoreCoin_Vclick";
inline constexpr const char* Racer100_show = "100Racer_show";
inline constexpr const char* Achievement_show = "Achievement_show";
inline constexpr const char* RoundUI_show = "RoundUI_show";
inline constexpr const char* RoundUI_Rotate_Click = "RoundUI_Rotate_Click";
inline constexpr const char* RoundUI_Vclick = "RoundUI_Vclick";
inline constexpr const char* track_event_1 = "track_event_1";
inline constexpr const char* track_event_2 = "track_event_2";
}  // namespace AnalyticsEvents

class Analytics {
public:
    // The analytics object, created on first use.
    Analytics();
    static Analytics& Instance() {
        static Analytics analytics;
        return analytics;
    }

    // Where the coming run was started from ("main_menu", "free_run", "mission_journal").
    std::string gameStartedFrom = "main_menu";
    // The configuration label of the analytics events: the app version, "." and the tuning asset's
    // configuration name when set, then " control" or " " and the A/B group's name (set by the A/B step).
    // No builder of this edition carries it.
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

    // The continue popup's outcome.
    enum class KEEPRUNNING_POPOUP_RESULT : uint8_t {
        none = 0,
        close = 1,
        revive_ads = 2,
        timer_waited = 3,
        revive_used = 4,
        coins_used = 5,
        revice_ads_multiplayer = 6,
        coins_used_multiplayer = 7,
    };
    friend engine::EnumTable<KEEPRUNNING_POPOUP_RESULT> EnumNames(KEEPRUNNING_POPOUP_RESULT) {
        static constexpr engine::EnumEntry<KEEPRUNNING_POPOUP_RESULT> kNames[] = {
            {"none", KEEPRUNNING_POPOUP_RESULT::none},
            {"close", KEEPRUNNING_POPOUP_RESULT::close},
            {"revive_ads", KEEPRUNNING_POPOUP_RESULT::revive_ads},
            {"timer_waited", KEEPRUNNING_POPOUP_RESULT::timer_waited},
            {"revive_used", KEEPRUNNING_POPOUP_RESULT::revive_used},
            {"coins_used", KEEPRUNNING_POPOUP_RESULT::coins_used},
            {"revice_ads_multiplayer", KEEPRUNNING_POPOUP_RESULT::revice_ads_multiplayer},
            {"coins_used_multiplayer", KEEPRUNNING_POPOUP_RESULT::coins_used_multiplayer},
        };
        return kNames;
    }

    // The rate-me popup's outcome.
    enum class RATEME_RESULT : uint8_t { open = 0, close = 1, rate = 2 };
    friend engine::EnumTable<RATEME_RESULT> EnumNames(RATEME_RESULT) {
        static constexpr engine::EnumEntry<RATEME_RESULT> kNames[] = {
            {"open", RATEME_RESULT::open}, {"close", RATEME_RESULT::close}, {"rate", RATEME_RESULT::rate}};
        return kNames;
    }

    // What a trophy-road tier gives.
    enum class TrophyRoadRewardType : int32_t { none = 0, coins = 1, tokens = 2, chest = 3, costume = 4 };
    friend engine::EnumTable<TrophyRoadRewardType> EnumNames(TrophyRoadRewardType) {
        static constexpr engine::EnumEntry<TrophyRoadRewardType> kNames[] = {
            {"none", TrophyRoadRewardType::none},   {"coins", TrophyRoadRewardType::coins},
            {"tokens", TrophyRoadRewardType::tokens}, {"chest", TrophyRoadRewardType::chest},
            {"costume", TrophyRoadRewardType::costume},
        };
        return kNames;
    }

#define TIBBO_ANALYTICS_USER_PROPERTIES(X)                                                                   \
    X(none) X(uuid) X(app) X(app_version) X(cohort_day) X(cohort_day_number) X(cohort_year_number)         \
    X(start_version) X(media_source) X(config_number) X(session) X(days_after_install) X(device_type)     \
    X(last_time_login) X(push_enabled) X(time_spent_in_game) X(time_spent_in_gameplay) X(money_spent)    \
    X(number_of_purchases) X(has_paid) X(total_games_played) X(best_freerun_score) X(missions_completed) \
    X(houses_repaired) X(current_energy) X(current_character) X(total_ads_watched)                       \
    X(current_soft_currency) X(total_soft_got) X(total_soft_spent) X(mission_wins_in_a_row)              \
    X(mission_losses_in_a_row) X(characters_unlocked) X(server_connected) X(dev_build) X(subs_active)    \
    X(subs_period) X(subs_trial) X(total_multiplayer_games_played) X(total_multiplayer_rounds_played)    \
    X(best_multiplayer_score) X(current_tokens) X(total_tokens_spent) X(total_tokens_got)                \
    X(current_event) X(current_tr_tier) X(current_tr_points) X(att_status) X(number_of_subs_periods)     \
    X(days_after_install_24h)
    // The user properties an analytics provider would keep (none, then 49 from 1).
    enum class USER_PROPERTY : uint8_t {
#define TIBBO_X(name) name,
        TIBBO_ANALYTICS_USER_PROPERTIES(TIBBO_X)
#undef TIBBO_X
    };
    friend engine::EnumTable<USER_PROPERTY> EnumNames(USER_PROPERTY) {
        static constexpr engine::EnumEntry<USER_PROPERTY> kNames[] = {
#define TIBBO_X(name) {#name, USER_PROPERTY::name},
            TIBBO_ANALYTICS_USER_PROPERTIES(TIBBO_X)
#undef TIBBO_X
        };
        return kNames;
    }
#undef TIBBO_ANALYTICS_USER_PROPERTIES

    // The parameters a builder assembles: names to their values as text.
    using Params = std::map<std::string, std::string>;

    // The analytics provider's wrapper: inert in this edition (init only marks it initialised).
    class AmplitudeWrapper {
    public:
        struct CachedEvent {
            std::string name;
            Params paramsDict;
        };
        bool initialized = false;
        Params userDataDict;
        std::vector<CachedEvent> cachedEventsList;

        void init() { initialized = true; }
        bool logEvent(std::string_view, const Params&) { return false; }
        bool logEventBypassCache(std::string_view, const Params&) { return false; }
        bool setUserProperty(std::string_view, std::string_view) { return false; }
        bool setUserPropertyStringBypassCache(std::string_view, std::string_view) { return false; }
        bool CacheEvent(std::string_view, const Params&) { return false; }
        bool LogEventImpl(std::string_view, const Params&) { return false; }
        bool DictConsumed(const Params&) { return false; }
        void ResumeEventSending() {}
        void FlushCachedEvent() {}
        std::string getDeviceId() { return {}; }
        int32_t logging() { return 0; }
    };

    // A block as the run traces see it: its template's identifier, the lane-object position multiplier
    // (negative when mirrored) and its position.
    struct TraceBlock {
        int32_t blockIdentifier = 0;
        float lanePositionMultiplier = 1.0f;
        float x = 0.0f;
        float z = 0.0f;
    };
    // The block's identifier, negated when the block is mirrored.
    static int32_t GetBlockIdentifier(const TraceBlock& block) {
        return block.lanePositionMultiplier < 0.0f ? -block.blockIdentifier : block.blockIdentifier;
    }

    // What the builders read from the rest of the game. Each reading has a default; the game's owner
    // replaces them where the value lives above this floor.
    struct Readings {
        // The game-data facade has opened a session at least once.
        std::function<bool()> sessionOpenedOnce;
        // Networking on in the features asset, the save flag that the first-seen country came before the
        // first flush, and the server's first-seen country code.
        std::function<bool()> networkingOn;
        std::function<bool()> firstSeenCountryBeforeFlush;
        std::function<std::string()> firstSeenCountryCode;
        // The current mission's index (0-based) and its type's name, and its completion (stars).
        std::function<int32_t()> missionIndex;
        std::function<std::string()> missionType;
        std::function<int32_t()> missionCompletion;
        // The main object's ad-availability flag.
        std::function<bool()> adAvailable;
    };
    Readings readings;

    AmplitudeWrapper amplitude;
    int64_t userIdInitialized = 0;
    int64_t userIdInitializedCrossPromo = 0;
    std::string pluginUserId;
    int32_t NotificationId = 0;
    bool runOngoing = false;
    int32_t stars_start = 0;

    static constexpr const char* GuiPanelPrefix = "UiCanvas_";
    static constexpr const char* keeprunning_times_used = "keeprunning_times_used";
    static constexpr size_t AnalyticsMaxStringLength = 950;
    static constexpr size_t kSiteListCapacity = 10;

    // Run traces (empty until Init).
    std::vector<int32_t> SitesEncountered;
    std::vector<int32_t> SitesMissedList;
    std::string SitesEncounteredString;
    std::string SitesMissedString;
    std::string PowerupsMissedString;
    std::string MissionGoalMissedString;
    std::string PowerupsCollectedString;
    std::string MissionGoalCollectedString;
    std::string StuntsString;

    // ---- initialisation and guards ----
    void Init(int64_t userId, std::string_view pluginId);
    bool Initialized() const { return userIdInitialized != 0; }
    bool InitializedAndSessionOpen() const;
    void InitCrossPromo(int64_t userId, std::string_view pluginId);
    void TrySendCrossPromoInstall(std::string_view data);
    bool TrackSpammyEvent() const;
    void ClearRunValues();

    // ---- run traces (a null block logs "null block") ----
    void PowerupCollected(const TraceBlock* block, int32_t powerupId, float x, float y, float z);
    void PowerupMissed(const TraceBlock* block, int32_t powerupId, float x, float y, float z);
    void MissionGoalCollected(const TraceBlock* block, float x, float y, float z);
    void MissionGoalMissed(const TraceBlock* block, float x, float y, float z);
    void Stunt(const TraceBlock* block, int32_t timing, float x, float y, float z);
    // Sites by number and name; 0 is no site.
    void SiteTaken(int32_t site, std::string_view siteName);
    void SiteMissed(int32_t site, std::string_view siteName);

    // ---- event builders (empty without an open session unless noted) ----
    // The run values RunEnded reads besides its arguments.
    struct RunFacts {
        float runDuration = 0.0f;
        float averageFps = 0.0f;
        int32_t keepRunningTimesUsed = 0;
        int32_t gloveTimesUsed = 0;
        int32_t deathObstacleId = 0;
        float currentSpeed = 0.0f;
        int32_t starsCollected = 0;
        int32_t nearlyMissTimes = 0;
        bool singleRunBonus = false;
        int32_t customSlotsUsed = 0;
        int32_t customColorsUsed = 0;
        float loadTimeSeconds = 0.0f;
        std::string missionGoal;
        int32_t missionProgress = 0;
        // A race: the last qualifier is reached, given up, or not qualified (only then it builds).
        bool raceOver = false;
        float gameDuration = 0.0f;
        struct Round {
            std::string result;
            int32_t position = 0;
            int32_t adsWatched = 0;
            int32_t keepRunningTimesUsed = 0;
            std::string seedDatas;
        };
        std::vector<Round> rounds;
        // The trophy-road points while its event is enabled, active or ending.
        std::optional<int32_t> trophyRoadPoints;
    };

    Params StartSession(int32_t launchCount, int32_t localHour, std::string_view locale) const;
    Params CloseSession(int32_t durationSeconds, int32_t gamesPlayed, int32_t loginRewards) const;
    Params FirstInit(std::string_view installMode, std::string_view installerName, std::string_view locale) const;
    Params RunStartClicked(Enums::PLAYMODE playMode);
    Params RunEnded(Enums::PLAYMODE playMode, GAME_RESULT gameResult, std::string_view reasonOfDeath, int32_t deathBlockId,
                    const RunFacts& facts);
    Params ConnectedToServer(int64_t elapsedMs, bool registered, bool configLoaded) const;
    Params EnergyRestored(int32_t value, ENERGY_GAIN_REASON reason, CURRENCY_SOURCE source) const;
    // The run's state when an ad was watched or failed.
    struct AdContext {
        bool inRun = false;
        Enums::PLAYMODE playMode = Enums::PLAYMODE::None;
        std::string missionGoal;
        int32_t missionProgress = 0;
        int32_t qualifierIndex = 0;
        int32_t arenaId = 0;
        int32_t opponentsAhead = 0;
    };
    Params AdWatched(std::string_view adPlacement, std::string_view adType, bool rewardGiven,
                     const AdContext& context) const;
    Params AdFailed(std::string_view adPlacement, std::string_view adType, int32_t errorCode,
                    std::string_view errorMsg) const;
    Params MissionCompleted(int32_t missionId, int32_t attemptCount, std::string_view missionType) const;
    Params CharacterUnlocked(int32_t character, CHARACTER_UNLOCK_REASON reason) const;
    // What a shown screen's parameters read besides the panels' names.
    struct ScreenFacts {
        std::string reasonOverride;  // replaces the previous panel as "from" when set
        int32_t place = 0;
        int64_t score = 0;
        std::string offerType;
        bool triggered = false;
        int32_t placement = 0;
    };
    // The wheel of fortune, both leaderboards, the shop and the two offer screens build; others nothing.
    Params ScreenShown(std::string_view guiPanel, std::string_view previousPanel, const ScreenFacts& facts) const;
    Params TutorialStepDone(int32_t stage, int32_t step) const;
    Params TrophyroadTierUnlocked(int32_t eventId, int32_t tierNumber, int32_t pointsRequired,
                                  TrophyRoadRewardType rewardType, int32_t rewardAmount) const;
    // Coins and tokens only; other currency types build nothing.
    Params CurrencyGained(int32_t amount, CURRENCY_SOURCE source, Brisko::Base::GLOBALTYPE currencyType) const;
    Params CurrencyUsed(int32_t amount, CURRENCY_SINK sink, Brisko::Base::GLOBALTYPE currencyType) const;
    Params CurrencyLack(int32_t amount, Brisko::Base::GLOBALTYPE currencyType) const;
    Params RatemePopup(RATEME_RESULT result) const;
    Params ChestGained(std::string_view chestType, CHEST_GAIN_REASON reason) const;
    Params KeepRunningPopupShow(Enums::PLAYMODE playMode, std::string_view goal, int32_t progress,
                                int32_t keepRunningTimesUsed) const;
    Params KeepRunningPopupPress(Enums::PLAYMODE playMode, KEEPRUNNING_POPOUP_RESULT result, std::string_view goal,
                                 int32_t progress, int32_t keepRunningTimesUsed) const;
    void AddMissionIdAndType(Params& params) const;
    Params CharacterScreenShown(int32_t character, int32_t direction, bool unlocked, int32_t stuntsUnlocked,
                                bool hasSingleRunBonus) const;
    Params CharacterStuntUpgraded(int32_t character, int32_t stuntId, int32_t price, int32_t stuntLevel) const;
    Params IAP_PurchaseFailed(const std::string* packId, std::string_view reason, std::string_view extensionErrorCode,
                              std::string_view extensionErrorMessage) const;
    struct Purchase {
        double price = 0.0;
        double priceLocal = 0.0;
        std::string priceLocalCode;
        const std::string* packId = nullptr;
        bool isRestored = false;
        bool isValid = false;
        std::string transactionId;
        std::string purchaseDate;
        std::string type;
        std::string receipt;
    };
    Params IAP_PurchaseOk(const Purchase& purchase) const;
    Params IAP_SubscriptionTrialStarted(std::string_view packId, std::string_view purchaseDate,
                                        std::string_view transactionId, std::string_view receipt) const;
    Params OfferPopupPressed(std::string_view reason, std::string_view offerType, bool triggered,
                             int32_t buyAttemptCount, std::string_view fromPanel, int32_t iapPlacement) const;
    Params OutOfCoinsPopupPressed(std::string_view reason) const;
    Params OutOfTokensPopupPressed(std::string_view reason) const;
    Params ErrorMessage(std::string_view problemId, std::string_view message, std::string_view stacktrace,
                        const std::vector<std::string>& names, const std::vector<std::string>& values) const;
    Params PopupShown(std::string_view type) const;
    Params PopupPressed(std::string_view type, std::string_view result, const Params* extra) const;

    // Builders that build nothing in this edition.
    void OutOfEnergy() {}
    void ChestStarted() {}
    void ChestOpened() {}
    void CharacterAbilityUpgraded() {}
    void CharacterStuntShown() {}
    void SetUserPropertyInt(USER_PROPERTY, int32_t) {}
    void SetUserPropertyIntUnused(USER_PROPERTY, int32_t) {}
    void SetUserPropertyFloat(USER_PROPERTY, float) {}
    void SetUserPropertyBool(USER_PROPERTY, bool) {}
    void SetUserPropertyString(USER_PROPERTY, std::string_view) {}
    void SetUserPropertyStringBypassCache(USER_PROPERTY, std::string_view) {}
    void SetNotificationsEnabledProperty(bool) {}
    void UpdateTrophyRoadAnalytics() {}
    void OnEveryEvent() {}
    void ConsentStatusChanged() {}
    void CheckCrossPromoTrackingOptions() {}
    void ResumeEventSending() {}
    void FlushCachedEvent() {}
    std::string GetDeviceId() const { return {}; }
    bool GetAdAvailable() const { return readings.adAvailable ? readings.adAvailable() : false; }

private:
    void AppendTrace(std::string& trace, const std::vector<std::string>& values);
    void BlockTrace(std::string& trace, const TraceBlock* block, const std::vector<std::string>& extra,
                    float x, float z, std::optional<int32_t> powerupId);
    void AddMissionGoal(Params& params, std::string_view goal, int32_t progress) const;
};

