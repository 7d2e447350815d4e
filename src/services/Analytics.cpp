/*
 * Gathers what happens in a run and builds the parameter lists of analytics events, which go back
 * to the caller. Init must come first with a nonzero user id, and many builders also return an
 * empty list until the session has been opened. During a run the trace methods append to
 * length-limited strings, which RunEnded copies into its event and ClearRunValues empties.
 * RunStartClicked and RunEnded bracket the run through runOngoing, and stars_start carries a value
 * from one to the other. Facts owned elsewhere come in through the replaceable functions in
 * readings.
 */
#include "services/Analytics.h"

#include <cmath>
#include <string>

#include "core/Log.h"
#include "core/RuntimeStatisticsBase.h"
#include "data/DataHandler.h"

namespace {

using Enums::PLAYMODE;

using Params = Analytics::Params;

// The argument type picks the text form. Do not pass a string literal: its conversion to bool is a
// standard one and beats the conversion to string_view, so it would come out as "true". The
// builders put literals into their lists directly.
std::string Text(std::string_view value) { return std::string(value); }
std::string Text(bool value) { return value ? "true" : "false"; }
std::string Text(int32_t value) { return std::to_string(value); }
std::string Text(int64_t value) { return std::to_string(value); }
// std::to_string prints a double with six decimals: 59.5 becomes "59.500000".
std::string Text(double value) {
    std::string out = std::to_string(value);
    return out;
}

template <typename E>
std::string Name(E value) {
    return engine::EnumToString(value);
}

std::string PlayModeName(PLAYMODE mode) { return engine::EnumToString(mode); }

// The level counts from 1: no speed increase gives 1, two increases give 3.
int32_t SpeedLevel() {
    return Brisko::Base::RuntimeStatisticsBase::Get(Brisko::Base::RUNTIMESTAT::SpeedIncreaseCount) + 1;
}

// Rounds down, not toward zero: 2.7 gives "2" and -0.5 gives "-1", so positions just below and
// just above a block's origin stay distinct.
std::string Floor(float value) { return std::to_string(static_cast<int32_t>(std::floor(value))); }

// "coins" or "tokens" for the two currencies the builders know; empty for any other.
std::string CurrencyTypeName(Brisko::Base::GLOBALTYPE type) {
    if (type == Brisko::Base::GLOBALTYPE::Currency_Coins) return "coins";
    if (type == Brisko::Base::GLOBALTYPE::Currency_CharacterToken) return "tokens";
    return {};
}

}  // namespace

// Gives the readings callable defaults. Several of them are called below without a test for an
// empty function, which would throw, so a replacement has to be callable too.
Analytics::Analytics() {
    // The handler is looked up at each call, not here, so this object may be built before the
    // handler exists; until then the session counts as not opened.
    readings.sessionOpenedOnce = [] {
        const DataHandlerBase* data = DataHandlerBase::instance();
        return data != nullptr && data->_sessionOpenOnce;
    };
    // TODO(stub): the features asset's networking switch, the save's first-seen flag and country code, the
    // current mission and the main object's ad flag are read here once their owners hand them over.
    readings.networkingOn = [] { return false; };
    readings.firstSeenCountryBeforeFlush = [] { return false; };
    readings.firstSeenCountryCode = [] { return std::string(); };
    readings.missionIndex = [] { return 0; };
    readings.missionType = [] { return std::string(); };
    readings.missionCompletion = [] { return 0; };
    readings.adAvailable = [] { return false; };
}

// ---- initialisation and guards ----

void Analytics::Init(int64_t userId, std::string_view pluginId) {
    // Zero is not accepted as a user id; it is reported and the state stays unchanged.
    if (userId == 0) {
        Log::WriteError("userId 0");
        return;
    }
    // A repeated call with the same id keeps the traces gathered so far; a different id starts
    // them empty.
    if (userId == userIdInitialized) return;
    userIdInitialized = userId;
    pluginUserId = std::string(pluginId);
    SitesEncountered.clear();
    SitesEncountered.reserve(kSiteListCapacity);
    SitesMissedList.clear();
    SitesMissedList.reserve(kSiteListCapacity);
    // The reserved sizes only spare reallocations. The length limit is AnalyticsMaxStringLength,
    // tested when something is appended.
    for (std::string* trace : {&SitesEncounteredString, &SitesMissedString, &PowerupsMissedString,
                               &MissionGoalMissedString, &MissionGoalCollectedString}) {
        trace->clear();
        trace->reserve(180);
    }
    PowerupsCollectedString.clear();
    PowerupsCollectedString.reserve(540);
    StuntsString.clear();
    StuntsString.reserve(720);
}

// The test for an empty function comes before the call, so an unset reading means no open session
// instead of an exception.
bool Analytics::InitializedAndSessionOpen() const {
    return Initialized() && readings.sessionOpenedOnce && readings.sessionOpenedOnce();
}

// Needs the base analytics set up and its session open. After that, a zero or repeated id changes
// nothing and is not reported.
void Analytics::InitCrossPromo(int64_t userId, std::string_view pluginId) {
    if (!InitializedAndSessionOpen()) {
        Log::WriteError("Base analytics not intialized. Cannot initialize cross promo");
        return;
    }
    (void)pluginId;
    if (userId != 0 && userId != userIdInitializedCrossPromo) userIdInitializedCrossPromo = userId;
}

void Analytics::TrySendCrossPromoInstall(std::string_view data) {
    (void)data;
    if (userIdInitializedCrossPromo == 0) Log::WriteError("Cross promo project not initialized");
}

// Restricts frequent events to three first-seen countries, and only with networking on. With the
// default readings networkingOn gives false, so the builders that ask here (tutorial steps,
// currency gained and currency used) return empty lists. The order of the tests also means the
// country code is read only when the first two pass.
bool Analytics::TrackSpammyEvent() const {
    if (!readings.networkingOn() || !readings.firstSeenCountryBeforeFlush()) return false;
    const std::string country = readings.firstSeenCountryCode();
    return country == "JP" || country == "US" || country == "KR";
}

// RunEnded copies the traces without emptying them, so this belongs after it and before the next
// run; otherwise the next event repeats old entries. runOngoing and stars_start are left alone.
void Analytics::ClearRunValues() {
    if (!Initialized()) return;
    SitesEncountered.clear();
    SitesMissedList.clear();
    for (std::string* trace : {&SitesEncounteredString, &SitesMissedString, &PowerupsMissedString,
                               &MissionGoalMissedString, &PowerupsCollectedString, &MissionGoalCollectedString,
                               &StuntsString}) {
        trace->clear();
    }
}

// ---- run traces ----

void Analytics::AppendTrace(std::string& trace, const std::vector<std::string>& values) {
    // The entry that crosses the limit is kept whole; nothing follows it.
    if (trace.size() >= AnalyticsMaxStringLength) return;
    // Commas separate entries as well as the values inside them, so the brackets mark where an
    // entry begins: two calls give "[42,3,1,-1],[42,3,5,0]".
    if (!trace.empty()) trace += ',';
    trace += '[';
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0) trace += ',';
        trace += values[i];
    }
    trace += ']';
}

// Builds one entry relative to its block, in the order block id, speed level, powerup id if given,
// x offset, z offset, extra values. With block id 42, two speed increases, powerup 5 and offsets
// of 1.7 and -0.5 the entry is "[42,3,5,1,-1]". The values carry no names, so their position is
// their only meaning and a new one belongs in extra, at the end.
void Analytics::BlockTrace(std::string& trace, const TraceBlock* block, const std::vector<std::string>& extra,
                           float x, float z, std::optional<int32_t> powerupId) {
    if (!InitializedAndSessionOpen()) return;
    // A null block is reported and the entry dropped, because the id and both offsets are taken
    // from it.
    if (block == nullptr) {
        Log::WriteError("null block");
        return;
    }
    std::vector<std::string> values{std::to_string(GetBlockIdentifier(*block)), std::to_string(SpeedLevel())};
    if (powerupId) values.push_back(std::to_string(*powerupId));
    values.push_back(Floor(x - block->x));
    values.push_back(Floor(z - block->z));
    values.insert(values.end(), extra.begin(), extra.end());
    AppendTrace(trace, values);
}

// The height y is accepted but left out of the entry, here and in the four trace methods that
// follow.
void Analytics::PowerupCollected(const TraceBlock* block, int32_t powerupId, float x, float y, float z) {
    (void)y;
    BlockTrace(PowerupsCollectedString, block, {}, x, z, powerupId);
}

void Analytics::PowerupMissed(const TraceBlock* block, int32_t powerupId, float x, float y, float z) {
    (void)y;
    BlockTrace(PowerupsMissedString, block, {}, x, z, powerupId);
}

void Analytics::MissionGoalCollected(const TraceBlock* block, float x, float y, float z) {
    (void)y;
    BlockTrace(MissionGoalCollectedString, block, {}, x, z, std::nullopt);
}

void Analytics::MissionGoalMissed(const TraceBlock* block, float x, float y, float z) {
    (void)y;
    BlockTrace(MissionGoalMissedString, block, {}, x, z, std::nullopt);
}

// The timing goes in as an extra value and so stands last, after the offsets.
void Analytics::Stunt(const TraceBlock* block, int32_t timing, float x, float y, float z) {
    (void)y;
    BlockTrace(StuntsString, block, {std::to_string(timing)}, x, z, std::nullopt);
}

// Site 0 is ignored, and so is a direct repeat of the last site: 4, 4, 7, 4 is stored as 4, 7, 4.
void Analytics::SiteTaken(int32_t site, std::string_view siteName) {
    if (!InitializedAndSessionOpen() || site == 0) return;
    if (!SitesEncountered.empty() && SitesEncountered.back() == site) return;
    SitesEncountered.push_back(site);
    // The id is already stored at this point, so the list goes on growing after the string has
    // reached its limit.
    if (SitesEncounteredString.size() >= AnalyticsMaxStringLength) return;
    if (!SitesEncounteredString.empty()) SitesEncounteredString += ',';
    SitesEncounteredString += siteName;
}

// Unlike SiteTaken this keeps direct repeats: the same site missed twice in a row gives two
// entries.
void Analytics::SiteMissed(int32_t site, std::string_view siteName) {
    if (!InitializedAndSessionOpen() || site == 0) return;
    SitesMissedList.push_back(site);
    if (SitesMissedString.size() >= AnalyticsMaxStringLength) return;
    if (!SitesMissedString.empty()) SitesMissedString += ',';
    SitesMissedString += siteName;
}

// ---- event builders ----

Params Analytics::StartSession(int32_t launchCount, int32_t localHour, std::string_view locale) const {
    // Asks only for Init, not for an open session, so this event can be built before the session
    // flag is set.
    if (!Initialized()) return {};
    const std::string push = NotificationId == 0 ? std::string() : std::to_string(NotificationId);
    return {{"push", push}, {"launch_count", Text(launchCount)}, {"hour", Text(localHour)}, {"locale", Text(locale)}};
}

Params Analytics::CloseSession(int32_t durationSeconds, int32_t gamesPlayed, int32_t loginRewards) const {
    if (!Initialized()) return {};
    return {{"session_time", Text(durationSeconds)},
            {"games_played", Text(gamesPlayed)},
            {"login_rewards", Text(loginRewards)}};
}

// There is no guard here: the list is filled even before Init.
Params Analytics::FirstInit(std::string_view installMode, std::string_view installerName,
                            std::string_view locale) const {
    return {{"install_mode", Text(installMode)}, {"installer_name", Text(installerName)}, {"locale", Text(locale)}};
}

// Marks the run as started for RunEnded. When the guard fails, runOngoing and stars_start keep
// their old values, so a later RunEnded may report a mismatch although a start was clicked.
Params Analytics::RunStartClicked(PLAYMODE playMode) {
    if (!InitializedAndSessionOpen()) return {};
    // A start without an end before it is reported, but the new run still takes over.
    if (runOngoing) Log::WriteError("runOngoing not handled correctly");
    runOngoing = true;
    // Read now and kept, so that a mission's end event can carry the completion the run started
    // from.
    stars_start = readings.missionCompletion();
    return {{"mode", PlayModeName(playMode)}, {"from", gameStartedFrom}};
}

// Ends the run and builds its event by play mode. Free run and mission share one list, to which a
// mission adds its goal, its traces and its starting stars; a race has a list of its own with keys
// for each round.
Params Analytics::RunEnded(PLAYMODE playMode, GAME_RESULT gameResult, std::string_view reasonOfDeath,
                           int32_t deathBlockId, const RunFacts& facts) {
    if (!InitializedAndSessionOpen()) return {};
    // An end without a start is reported, and the event is built all the same.
    if (!runOngoing) Log::WriteError("runOngoing not handled correctly");
    runOngoing = false;
    (void)reasonOfDeath;
    Params params;
    const bool adAvailable = GetAdAvailable();
    switch (playMode) {
        case PLAYMODE::free_run:
        case PLAYMODE::mission:
            params = {{"mode", PlayModeName(playMode)},
                      {"result", GameResultName(gameResult)},
                      {"run_duration", Text(static_cast<double>(facts.runDuration))},
                      {"death_block_id", Text(deathBlockId)},
                      {"sites_encountered", SitesEncounteredString},
                      {"average_fps", Text(static_cast<double>(facts.averageFps))},
                      {keeprunning_times_used, Text(facts.keepRunningTimesUsed)},
                      {"glove_times_used", Text(facts.gloveTimesUsed)},
                      {"death_obstacle_id", Text(facts.deathObstacleId)},
                      {"current_speed", Text(static_cast<double>(facts.currentSpeed))},
                      {"powerups_missed", PowerupsMissedString},
                      {"powerups_collected", PowerupsCollectedString},
                      {"sites_missed", SitesMissedString},
                      {"stunts", StuntsString},
                      {"stars_collected", Text(facts.starsCollected)},
                      {"nearly_miss_times", Text(facts.nearlyMissTimes)},
                      {"single_run_bonus", Text(facts.singleRunBonus)},
                      {"ad_available", Text(adAvailable)},
                      {"custom_slots_used", Text(facts.customSlotsUsed)},
                      {"custom_colors_used", Text(facts.customColorsUsed)},
                      {"load_time_seconds", Text(static_cast<double>(facts.loadTimeSeconds))}};
            // In free run these keys are absent, not empty.
            if (playMode == PLAYMODE::mission) {
                AddMissionGoal(params, facts.missionGoal, facts.missionProgress);
                params["mission_goal_missed"] = MissionGoalMissedString;
                params["mission_goal_collected"] = MissionGoalCollectedString;
                params["stars_start"] = Text(stars_start);
            }
            break;
        case PLAYMODE::multiplayer: {
            // Until the race is over the list stays empty, yet runOngoing has already been cleared
            // above.
            if (!facts.raceOver) break;
            // The race reports one sum over its rounds: 1, 0 and 2 uses give "3". The facts' own
            // keepRunningTimesUsed is not used here.
            int32_t keepRunning = 0;
            for (const RunFacts::Round& round : facts.rounds) keepRunning += round.keepRunningTimesUsed;
            params = {{"death_block_id", Text(deathBlockId)},
                      {"average_fps", Text(static_cast<double>(facts.averageFps))},
                      {keeprunning_times_used, Text(keepRunning)},
                      {"death_obstacle_id", Text(facts.deathObstacleId)},
                      {"game_duration", Text(static_cast<double>(facts.gameDuration))},
                      {"from", gameStartedFrom},
                      {"ad_available", Text(adAvailable)},
                      {"custom_slots_used", Text(facts.customSlotsUsed)},
                      {"custom_colors_used", Text(facts.customColorsUsed)},
                      {"load_time_seconds", Text(static_cast<double>(facts.loadTimeSeconds))}};
            for (size_t i = 0; i < facts.rounds.size(); ++i) {
                const RunFacts::Round& round = facts.rounds[i];
                // Round keys count from 1: the first entry of facts.rounds becomes round1_result,
                // round1_position and so on.
                const std::string prefix = "round" + std::to_string(i + 1);
                params[prefix + "_result"] = round.result;
                params[prefix + "_position"] = Text(round.position);
                params[prefix + "_ads_watched"] = Text(round.adsWatched);
                params[prefix + "_seed_datas"] = round.seedDatas;
            }
            // The key is absent, not zero, when no points are given.
            if (facts.trophyRoadPoints) params["trophy_road_points"] = Text(*facts.trophyRoadPoints);
            break;
        }
        default:
            // An unhandled mode is reported with its number and name, and the list stays empty.
            Log::WriteError("Unhandled play mode " + std::to_string(static_cast<int32_t>(playMode)) + " " +
                            PlayModeName(playMode));
            break;
    }
    return params;
}

Params Analytics::ConnectedToServer(int64_t elapsedMs, bool registered, bool configLoaded) const {
    if (!InitializedAndSessionOpen()) return {};
    return {{"elapsed", Text(elapsedMs)}, {"registered", Text(registered)}, {"config_loaded", Text(configLoaded)}};
}

// The gain reason wins when both arguments are set; the currency source is the fallback. With
// neither, an error is logged and the list is still returned, with an empty reason.
Params Analytics::EnergyRestored(int32_t value, ENERGY_GAIN_REASON reason, CURRENCY_SOURCE source) const {
    if (!InitializedAndSessionOpen()) return {};
    std::string reasonName;
    if (reason != ENERGY_GAIN_REASON::none) {
        reasonName = Name(reason);
    } else if (source != CURRENCY_SOURCE::none) {
        reasonName = Name(source);
    } else {
        Log::WriteError("no reason for EnergyRestored");
    }
    return {{"value", Text(value)}, {"reason", reasonName}};
}

void Analytics::AddMissionGoal(Params& params, std::string_view goal, int32_t progress) const {
    params["mission_goal"] = std::string(goal);
    params["mission_progress"] = Text(progress);
}

Params Analytics::AdWatched(std::string_view adPlacement, std::string_view adType, bool rewardGiven,
                            const AdContext& context) const {
    if (!InitializedAndSessionOpen()) return {};
    // The play mode counts only inside a run. Outside one the mode is "menu" and no race keys are
    // added, whatever the context's play mode says.
    const bool race = context.inRun && context.playMode == PLAYMODE::multiplayer;
    std::string reason(adPlacement);
    // Continuing in a race gets a reason name of its own; other placements keep theirs.
    if (race && reason == "continue_run") reason = "continue_run_multiplayer";
    Params params{{"reason", reason},
                  {"type", Text(adType)},
                  {"reward_given", Text(rewardGiven)},
                  {"mode", context.inRun ? PlayModeName(context.playMode) : std::string("menu")}};
    // A mission inside a run adds its goal and progress; the race keys below are never added
    // alongside them.
    if (context.inRun && context.playMode == PLAYMODE::mission) {
        AddMissionGoal(params, context.missionGoal, context.missionProgress);
    }
    if (race) {
        // The context counts from 0 and the event from 1: qualifierIndex 0 gives id 1, and two
        // opponents ahead give placement 3. The arena id goes in unchanged.
        params["multiplayer_qualifierId"] = Text(context.qualifierIndex + 1);
        params["multiplayer_arenaId"] = Text(context.arenaId);
        params["multiplayer_placement"] = Text(context.opponentsAhead + 1);
    }
    return params;
}

Params Analytics::AdFailed(std::string_view adPlacement, std::string_view adType, int32_t errorCode,
                           std::string_view errorMsg) const {
    if (!InitializedAndSessionOpen()) return {};
    return {{"reason", Text(adPlacement)},
            {"type", Text(adType)},
            {"errorCode", Text(errorCode)},
            {"errorMsg", Text(errorMsg)}};
}

Params Analytics::MissionCompleted(int32_t missionId, int32_t attemptCount, std::string_view missionType) const {
    if (!InitializedAndSessionOpen()) return {};
    return {{"mission_id", Text(missionId)},
            {"mission_attempts", Text(attemptCount)},
            {"mission_type", Text(missionType)}};
}

Params Analytics::CharacterUnlocked(int32_t character, CHARACTER_UNLOCK_REASON reason) const {
    if (!InitializedAndSessionOpen()) return {};
    return {{"character_id", Text(character)}, {"reason", Name(reason)}};
}

// Fills a list only for the panels compared below; others give an empty one. The names are matched
// exactly, case included: the special offer begins with "UICanvas", the others with "UiCanvas".
Params Analytics::ScreenShown(std::string_view guiPanel, std::string_view previousPanel,
                              const ScreenFacts& facts) const {
    if (!InitializedAndSessionOpen()) return {};
    // An override replaces the previous panel. Either one loses a leading GuiPanelPrefix, and a
    // name without that prefix stays whole.
    std::string from = facts.reasonOverride.empty() ? std::string(previousPanel) : facts.reasonOverride;
    if (from.starts_with(GuiPanelPrefix)) from.erase(0, std::string_view(GuiPanelPrefix).size());
    if (guiPanel == "UiCanvas_WheelOfFortune") return {{"from", from}};
    if (guiPanel == "UiCanvas_Leaderboards" || guiPanel == "UiCanvas_FreeRunLeaderboard") {
        return {{"from", from},
                {"type", guiPanel == "UiCanvas_Leaderboards" ? "stunts" : "free_run_distance"},
                {"place", Text(facts.place)},
                {"score", Text(facts.score)}};
    }
    if (guiPanel == "UiCanvas_Shop") return {{"ad_available", Text(GetAdAvailable())}};
    if (guiPanel == "UICanvas_SpecialOffer" || guiPanel == "UiCanvas_OfferView") {
        return {{"ad_available", Text(GetAdAvailable())},
                {"offer_type", facts.offerType},
                {"triggered", Text(facts.triggered)},
                {"from", from},
                {"placement", Text(facts.placement)},
                {"afterload", Text(facts.placement == 9)}};
    }
    return {};
}

// Also passes through TrackSpammyEvent, so the list is empty for saves outside its countries.
Params Analytics::TutorialStepDone(int32_t stage, int32_t step) const {
    if (!InitializedAndSessionOpen() || !TrackSpammyEvent()) return {};
    return {{"stage", Text(stage)}, {"step", Text(step)}};
}

Params Analytics::TrophyroadTierUnlocked(int32_t eventId, int32_t tierNumber, int32_t pointsRequired,
                                         TrophyRoadRewardType rewardType, int32_t rewardAmount) const {
    if (!InitializedAndSessionOpen()) return {};
    return {{"event_id", Text(eventId)},
            {"tier_number", Text(tierNumber)},
            {"points_required", Text(pointsRequired)},
            {"reward_type", Name(rewardType)},
            {"reward_amount", Text(rewardAmount)}};
}

// The debug line is written before the currency is checked, so an unknown currency still logs its
// amount but gives an empty list.
Params Analytics::CurrencyGained(int32_t amount, CURRENCY_SOURCE source, Brisko::Base::GLOBALTYPE currencyType) const {
    if (!InitializedAndSessionOpen() || !TrackSpammyEvent()) return {};
    Log::WriteDebug("CurrencyGained: " + std::to_string(amount));
    const std::string type = CurrencyTypeName(currencyType);
    if (type.empty()) return {};
    return {{"value", Text(amount)}, {"reason", Name(source)}, {"type", type}};
}

Params Analytics::CurrencyUsed(int32_t amount, CURRENCY_SINK sink, Brisko::Base::GLOBALTYPE currencyType) const {
    if (!InitializedAndSessionOpen() || !TrackSpammyEvent()) return {};
    Log::WriteDebug("CurrencyUsed: " + std::to_string(amount));
    const std::string type = CurrencyTypeName(currencyType);
    if (type.empty()) return {};
    return {{"value", Text(amount)}, {"reason", Name(sink)}, {"type", type}};
}

// Leaves out the TrackSpammyEvent test of the two builders above, so a shortage does not depend on
// the country.
Params Analytics::CurrencyLack(int32_t amount, Brisko::Base::GLOBALTYPE currencyType) const {
    if (!InitializedAndSessionOpen()) return {};
    Log::WriteDebug("CurrencyLack: " + std::to_string(amount));
    const std::string type = CurrencyTypeName(currencyType);
    if (type.empty()) return {};
    return {{"value", Text(amount)}, {"type", type}};
}

// The result open gives an empty list, so just opening the popup yields no parameters.
Params Analytics::RatemePopup(RATEME_RESULT result) const {
    if (!InitializedAndSessionOpen() || result == RATEME_RESULT::open) return {};
    return {{"result", Name(result)}};
}

Params Analytics::ChestGained(std::string_view chestType, CHEST_GAIN_REASON reason) const {
    if (!InitializedAndSessionOpen()) return {};
    return {{"type", Text(chestType)}, {"reason", Name(reason)}};
}

// The mission keys are added in mission mode only; in other modes goal and progress are ignored.
Params Analytics::KeepRunningPopupShow(PLAYMODE playMode, std::string_view goal, int32_t progress,
                                       int32_t keepRunningTimesUsed) const {
    if (!InitializedAndSessionOpen()) return {};
    Params params{{"mode", PlayModeName(playMode)},
                  {keeprunning_times_used, Text(keepRunningTimesUsed)},
                  {"ad_available", Text(GetAdAvailable())}};
    if (playMode == PLAYMODE::mission) AddMissionGoal(params, goal, progress);
    return params;
}

Params Analytics::KeepRunningPopupPress(PLAYMODE playMode, KEEPRUNNING_POPOUP_RESULT result, std::string_view goal,
                                        int32_t progress, int32_t keepRunningTimesUsed) const {
    if (!InitializedAndSessionOpen()) return {};
    Params params{{"mode", PlayModeName(playMode)},
                  {"reason", Name(result)},
                  {keeprunning_times_used, Text(keepRunningTimesUsed)}};
    if (playMode == PLAYMODE::mission) AddMissionGoal(params, goal, progress);
    return params;
}

// Adds to a list the caller has already built, replacing these two keys if they are there. The
// index counts from 0 and the id from 1: index 4 gives "5".
void Analytics::AddMissionIdAndType(Params& params) const {
    params["mission_id"] = Text(readings.missionIndex() + 1);
    params["mission_type"] = readings.missionType();
}

Params Analytics::CharacterScreenShown(int32_t character, int32_t direction, bool unlocked, int32_t stuntsUnlocked,
                                       bool hasSingleRunBonus) const {
    // A nonzero direction gives an empty list even with the session open.
    if (!InitializedAndSessionOpen() || direction != 0) return {};
    return {{"character", Text(character)},
            {"unlocked", Text(unlocked)},
            {"stunts_unlocked", Text(stuntsUnlocked)},
            {"has_single_run_bonus", Text(hasSingleRunBonus)},
            {"ad_available", Text(GetAdAvailable())}};
}

Params Analytics::CharacterStuntUpgraded(int32_t character, int32_t stuntId, int32_t price, int32_t stuntLevel) const {
    if (!InitializedAndSessionOpen()) return {};
    return {{"character", Text(character)},
            {"stunt_id", Text(stuntId)},
            {"price", Text(price)},
            {"stunt_lvl", Text(stuntLevel)}};
}

// This and the next two purchase builders have no guard, so their lists are filled even before
// Init. A null packId becomes the text "null", which keeps the key present.
Params Analytics::IAP_PurchaseFailed(const std::string* packId, std::string_view reason,
                                     std::string_view extensionErrorCode,
                                     std::string_view extensionErrorMessage) const {
    return {{"pack_id", packId != nullptr ? *packId : std::string("null")},
            {"reason", Text(reason)},
            {"extensionErrorCode", Text(extensionErrorCode)},
            {"extensionErrorMessage", Text(extensionErrorMessage)}};
}

Params Analytics::IAP_PurchaseOk(const Purchase& purchase) const {
    // NaN or infinity would be printed as text such as "nan" or "inf"; zero goes in instead, so
    // the price stays a number.
    const double local = std::isfinite(purchase.priceLocal) ? purchase.priceLocal : 0.0;
    const double price = std::isfinite(purchase.price) ? purchase.price : 0.0;
    return {{"price", Text(price)},
            {"price_local", Text(local)},
            {"price_local_code", purchase.priceLocalCode},
            {"pack_id", purchase.packId != nullptr ? *purchase.packId : std::string("null")},
            {"is_restored", Text(purchase.isRestored)},
            {"is_valid", Text(purchase.isValid)},
            {"transaction_id", purchase.transactionId},
            {"purchase_date", purchase.purchaseDate},
            {"type", purchase.type},
            {"receipt", purchase.receipt}};
}

Params Analytics::IAP_SubscriptionTrialStarted(std::string_view packId, std::string_view purchaseDate,
                                               std::string_view transactionId, std::string_view receipt) const {
    return {{"pack_id", Text(packId)},
            {"purchase_date", Text(purchaseDate)},
            {"transaction_id", Text(transactionId)},
            {"receipt", Text(receipt)}};
}

Params Analytics::OfferPopupPressed(std::string_view reason, std::string_view offerType, bool triggered,
                                    int32_t buyAttemptCount, std::string_view fromPanel, int32_t iapPlacement) const {
    if (!InitializedAndSessionOpen()) return {};
    std::string from(fromPanel);
    // The prefix is stripped as in ScreenShown, so both events name the same panel alike.
    if (from.starts_with(GuiPanelPrefix)) from.erase(0, std::string_view(GuiPanelPrefix).size());
    return {{"reason", Text(reason)},
            {"offer_type", Text(offerType)},
            {"triggered", Text(triggered)},
            {"buy_attempt_count", Text(buyAttemptCount)},
            {"from", from},
            {"placement", Text(iapPlacement)},
            {"afterload", Text(iapPlacement == 9)}};
}

Params Analytics::OutOfCoinsPopupPressed(std::string_view reason) const {
    if (!InitializedAndSessionOpen()) return {};
    return {{"reason", Text(reason)}, {"type", "coins"}};
}

Params Analytics::OutOfTokensPopupPressed(std::string_view reason) const {
    if (!InitializedAndSessionOpen()) return {};
    return {{"reason", Text(reason)}, {"type", "tokens"}};
}

// Has no guard, so an error met before Init can still be described. Extra names and values are
// paired by position up to the shorter list: three names with two values give two pairs. They are
// written last, so a name such as "message" overwrites the fixed key.
Params Analytics::ErrorMessage(std::string_view problemId, std::string_view message, std::string_view stacktrace,
                               const std::vector<std::string>& names, const std::vector<std::string>& values) const {
    Params params{{"problem_id", Text(problemId)}, {"message", Text(message)}, {"stacktrace", Text(stacktrace)}};
    const size_t pairs = std::min(names.size(), values.size());
    for (size_t i = 0; i < pairs; ++i) params[names[i]] = values[i];
    return params;
}

Params Analytics::PopupShown(std::string_view type) const { return {{"type", Text(type)}}; }

// Works on a copy of extra, which may be null. The two arguments are written after it, so they
// replace a type or result that extra already holds.
Params Analytics::PopupPressed(std::string_view type, std::string_view result, const Params* extra) const {
    Params params = extra != nullptr ? *extra : Params{};
    params["type"] = Text(type);
    params["result"] = Text(result);
    return params;
}
