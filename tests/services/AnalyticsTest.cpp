// The analytics vocabulary, the guards, the run traces and what the event builders assemble.
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>
#include <vector>

#include "engine/serialize/EnumNames.h"
#include "services/Analytics.h"
#include "support/LogCapture.h"

namespace {

using Enums::PLAYMODE;

using Params = Analytics::Params;
using Brisko::Base::GLOBALTYPE;

// Reduces built parameters to their names, so a test can compare which ones an event carries
// without its values. A set is sorted, so the order in which names are written down does not
// matter. An event that was refused gives an empty set.
std::set<std::string> Keys(const Params& params) {
    std::set<std::string> keys;
    for (const auto& [name, value] : params) keys.insert(name);
    return keys;
}

// An analytics object initialised with an open session.
class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A reading is a callback that is asked at the time of each guarded call. It captures the
        // fixture, so a test can open or close the session midway by changing sessionOpen.
        analytics.readings.sessionOpenedOnce = [this] { return sessionOpen; };
        // Any user id but 0 will do, since 0 is refused.
        analytics.Init(42, "plugin");
    }
    Analytics analytics;
    bool sessionOpen = true;
    // A member, so it captures from before SetUp runs, and what Init logs is caught too.
    tibbo::test::LogCapture log;
};

// Numbers and names are both pinned. An entry slipped into the middle would push later ones on by
// one, for example current_event from 44 to 45, and would fail here.
TEST_F(AnalyticsTest, TheNewEnumerationsKeepTheirNumbersAndNames) {
    EXPECT_EQ(engine::EnumToString(Analytics::KEEPRUNNING_POPOUP_RESULT::revice_ads_multiplayer), "revice_ads_multiplayer");
    EXPECT_EQ(static_cast<int>(Analytics::KEEPRUNNING_POPOUP_RESULT::coins_used_multiplayer), 7);
    EXPECT_EQ(static_cast<int>(Analytics::RATEME_RESULT::rate), 2);
    EXPECT_EQ(static_cast<int>(Analytics::TrophyRoadRewardType::costume), 4);
    EXPECT_EQ(static_cast<int>(Analytics::USER_PROPERTY::uuid), 1);
    EXPECT_EQ(static_cast<int>(Analytics::USER_PROPERTY::current_event), 44);
    EXPECT_EQ(static_cast<int>(Analytics::USER_PROPERTY::days_after_install_24h), 49);
    EXPECT_EQ(engine::EnumToString(Analytics::USER_PROPERTY::att_status), "att_status");
    // 50 names with 49 as the number of days_after_install_24h fit a row from 0 to 49 without
    // gaps.
    EXPECT_EQ(EnumNames(Analytics::USER_PROPERTY{}).size(), 50u);
    // The start point of a run before any screen set it.
    EXPECT_EQ(Analytics().gameStartedFrom, "main_menu");
}

TEST_F(AnalyticsTest, UserIdZeroLeavesEveryBuilderEmpty) {
    // A separate object, because the fixture's own one was already initialised with a valid id.
    // Its session counts as open, so the empty results below can come only from the refused user
    // id.
    Analytics fresh;
    fresh.readings.sessionOpenedOnce = [] { return true; };
    fresh.Init(0, "plugin");
    EXPECT_EQ(log.count("userId 0"), 1);
    EXPECT_FALSE(fresh.Initialized());
    EXPECT_TRUE(fresh.StartSession(1, 10, "en").empty());
    EXPECT_TRUE(fresh.CloseSession(5, 1, 0).empty());
    EXPECT_TRUE(fresh.RunStartClicked(PLAYMODE::free_run).empty());
    // The guard stands before any change of state: a refused start must not mark a run as going
    // on, or the next real start would be logged as wrongly paired.
    EXPECT_FALSE(fresh.runOngoing);
    EXPECT_TRUE(fresh.ChestGained("gold", Analytics::CHEST_GAIN_REASON::shop_free).empty());
    EXPECT_TRUE(fresh.AdFailed("shop", "video", 3, "x").empty());
    Analytics::TraceBlock block;
    fresh.PowerupCollected(&block, 1, 0, 0, 0);
    // The trace functions return nothing, so their guard shows in the string staying empty.
    EXPECT_TRUE(fresh.PowerupsCollectedString.empty());
    // The ungarded builders still build.
    EXPECT_EQ(fresh.PopupShown("rate").at("type"), "rate");
}

// There are two levels of guard. Some builders need initialisation only, among them StartSession,
// while others such as MissionCompleted also want an opened session. The test starts with the
// first level met and the second not.
TEST_F(AnalyticsTest, ASessionIsNeededBeyondInitialisation) {
    sessionOpen = false;
    EXPECT_TRUE(analytics.Initialized());
    EXPECT_FALSE(analytics.InitializedAndSessionOpen());
    EXPECT_FALSE(analytics.StartSession(1, 10, "en").empty());  // needs initialisation only
    EXPECT_TRUE(analytics.MissionCompleted(3, 1, "coins").empty());
    // Refused for want of a session, and the id stays 0. TrySendCrossPromoInstall then finds no
    // project and logs that instead of sending.
    analytics.InitCrossPromo(7, "p");
    EXPECT_EQ(log.count("Base analytics not intialized. Cannot initialize cross promo"), 1);
    EXPECT_EQ(analytics.userIdInitializedCrossPromo, 0);
    analytics.TrySendCrossPromoInstall("d");
    EXPECT_EQ(log.count("Cross promo project not initialized"), 1);
    sessionOpen = true;
    // The same call succeeds once the session is open, so an earlier refusal is not held against
    // it.
    analytics.InitCrossPromo(7, "p");
    EXPECT_EQ(analytics.userIdInitializedCrossPromo, 7);
}

// The length is checked before an entry is added and not after. The entry that crosses the limit
// is therefore kept whole, the string may end up to one entry too long, and everything after it is
// dropped.
TEST_F(AnalyticsTest, APowerupTraceKeepsTheEntryThatCrossesTheLimitWhole) {
    Analytics::TraceBlock block{123, 1.0f, 10.0f, 100.0f};
    // Offsets are taken from the block's own position: 12.7 - 10 = 2.7 becomes 2, and 107.2 - 100
    // = 7.2 becomes 7. The height is passed in but does not appear in the trace.
    const std::string entry = "[123,1,5,2,7]";  // identifier, speed level, powerup, floor(dx), floor(dz)
    analytics.PowerupCollected(&block, 5, 12.7f, 0.0f, 107.2f);
    ASSERT_EQ(analytics.PowerupsCollectedString, entry);
    // Repeats the entry until the string has reached the limit. An entry has 13 characters and is
    // joined by a comma, so the length goes 13, 27, 41 and so on.
    while (analytics.PowerupsCollectedString.size() < Analytics::AnalyticsMaxStringLength) {
        analytics.PowerupCollected(&block, 5, 12.7f, 0.0f, 107.2f);
    }
    const std::string full = analytics.PowerupsCollectedString;
    EXPECT_GT(full.size(), Analytics::AnalyticsMaxStringLength);
    EXPECT_EQ(full.substr(full.size() - entry.size()), entry);  // the crossing entry is not cut
    // The string is past the limit now, so this call must change nothing, not even add a
    // separator.
    analytics.PowerupCollected(&block, 5, 12.7f, 0.0f, 107.2f);
    EXPECT_EQ(analytics.PowerupsCollectedString, full);
    // Clearing also makes room again, so the next run starts its trace from an empty string.
    analytics.ClearRunValues();
    EXPECT_TRUE(analytics.PowerupsCollectedString.empty());
}

TEST_F(AnalyticsTest, TracesFloorTheOffsetsAndNegateMirroredBlocks) {
    // A negative second field marks the block as mirrored, which shows in the trace as a negative
    // identifier: 40 becomes -40.
    Analytics::TraceBlock mirrored{40, -1.0f, 0.0f, 0.0f};
    EXPECT_EQ(Analytics::GetBlockIdentifier(mirrored), -40);
    EXPECT_EQ(Analytics::GetBlockIdentifier({40, 1.0f, 0.0f, 0.0f}), 40);
    // Negative offsets show that the values are floored and not cut: -0.5 becomes -1 where cutting
    // would give 0, and -1.5 below becomes -2. A stunt's number stands last in its entry, while a
    // powerup's number comes before the offsets.
    analytics.Stunt(&mirrored, 3, -0.5f, 0.0f, 2.5f);
    analytics.MissionGoalMissed(&mirrored, 1.0f, 0.0f, -1.5f);
    analytics.MissionGoalMissed(&mirrored, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(analytics.StuntsString, "[-40,1,-1,2,3]");
    EXPECT_EQ(analytics.MissionGoalMissedString, "[-40,1,1,-2],[-40,1,0,0]");
    // A null block is logged and skipped, so the trace gets no broken entry.
    analytics.PowerupMissed(nullptr, 1, 0, 0, 0);
    EXPECT_EQ(log.count("null block"), 1);
    EXPECT_TRUE(analytics.PowerupsMissedString.empty());
}

// A taken site is compared with the last one taken and not with all before it. Harbour is thus
// dropped when repeated at once, but counts again after Park. Missed sites have no such check, so
// Docks appears twice. Site 0 is ignored in both lists.
TEST_F(AnalyticsTest, ARepeatedSiteIsTakenOnceAndMissedEachTime) {
    analytics.SiteTaken(3, "Harbour");
    analytics.SiteTaken(3, "Harbour");
    analytics.SiteTaken(0, "none");
    analytics.SiteTaken(5, "Park");
    analytics.SiteTaken(3, "Harbour");  // not the last one any more
    analytics.SiteMissed(4, "Docks");
    analytics.SiteMissed(4, "Docks");
    analytics.SiteMissed(0, "none");
    EXPECT_EQ(analytics.SitesEncounteredString, "Harbour,Park,Harbour");
    EXPECT_EQ(analytics.SitesMissedString, "Docks,Docks");
}

// RunStartClicked and RunEnded have to come in pairs, and runOngoing keeps track of that. The test
// follows one object through several runs, so each block relies on the state the block before it
// left.
TEST_F(AnalyticsTest, RunEndedBuildsPerPlayModeAndPairsWithTheStart) {
    Analytics::RunFacts facts;
    analytics.gameStartedFrom = "free_run";
    EXPECT_EQ(analytics.RunStartClicked(PLAYMODE::free_run), (Params{{"mode", "free_run"}, {"from", "free_run"}}));
    EXPECT_TRUE(analytics.runOngoing);
    const Params freeRun = analytics.RunEnded(PLAYMODE::free_run, Analytics::GAME_RESULT::death, "", 9, facts);
    EXPECT_FALSE(analytics.runOngoing);
    // The size is checked as well as single values, so an extra parameter is noticed too. The
    // mission-only stars_start must not turn up in a free run.
    EXPECT_EQ(freeRun.size(), 21u);
    EXPECT_EQ(freeRun.at("result"), "death");
    EXPECT_EQ(freeRun.at("death_block_id"), "9");
    EXPECT_EQ(freeRun.count("stars_start"), 0u);
    EXPECT_EQ(log.count("runOngoing not handled correctly"), 0);

    // The source of the stars_start value, which comes back as "2" below.
    analytics.readings.missionCompletion = [] { return 2; };
    analytics.RunStartClicked(PLAYMODE::mission);
    // The second start without an end between them is logged but not refused: the run is still
    // going on and its end builds normally.
    analytics.RunStartClicked(PLAYMODE::mission);
    EXPECT_EQ(log.count("runOngoing not handled correctly"), 1);
    facts.missionGoal = "coins";
    facts.missionProgress = 40;
    const Params mission = analytics.RunEnded(PLAYMODE::mission, Analytics::GAME_RESULT::mission_complete, "", 0, facts);
    // Five more than a free run has, among them the goal, its progress and the stars at the start.
    EXPECT_EQ(mission.size(), 26u);
    EXPECT_EQ(mission.at("stars_start"), "2");
    EXPECT_EQ(mission.at("mission_goal"), "coins");
    EXPECT_EQ(mission.at("mission_progress"), "40");

    // A race builds only once it is over; the rounds are numbered from 1 and their continues add up.
    analytics.RunStartClicked(PLAYMODE::multiplayer);
    facts.rounds = {{"qualified", 3, 1, 1, "a"}, {"lose", 7, 0, 2, "b"}};
    // The race is not over yet, so nothing is built, but the run is still marked as ended.
    // Otherwise the next start would be logged as unpaired.
    EXPECT_TRUE(analytics.RunEnded(PLAYMODE::multiplayer, Analytics::GAME_RESULT::death, "", 0, facts).empty());
    EXPECT_FALSE(analytics.runOngoing);
    analytics.RunStartClicked(PLAYMODE::multiplayer);
    facts.raceOver = true;
    Params race = analytics.RunEnded(PLAYMODE::multiplayer, Analytics::GAME_RESULT::death, "", 0, facts);
    // Ten parameters for the race and four for each of the two rounds. The continues of the rounds
    // are not listed singly but summed, 1 + 2 = 3.
    EXPECT_EQ(race.size(), 10u + 8u);
    EXPECT_EQ(race.at("keeprunning_times_used"), "3");
    EXPECT_EQ(race.at("round2_position"), "7");
    EXPECT_EQ(race.at("round1_seed_datas"), "a");
    // The points are left out until they are set; the next race sets 120 and the parameter
    // appears.
    EXPECT_EQ(race.count("trophy_road_points"), 0u);
    analytics.RunStartClicked(PLAYMODE::multiplayer);
    facts.trophyRoadPoints = 120;
    race = analytics.RunEnded(PLAYMODE::multiplayer, Analytics::GAME_RESULT::death, "", 0, facts);
    EXPECT_EQ(race.at("trophy_road_points"), "120");

    // A mode without a builder still passes through both calls. It is logged and builds nothing,
    // and its end clears runOngoing as any other does.
    analytics.RunStartClicked(PLAYMODE::None);
    EXPECT_TRUE(analytics.RunEnded(PLAYMODE::None, Analytics::GAME_RESULT::death, "", 0, facts).empty());
    EXPECT_EQ(log.count("Unhandled play mode 0 None"), 1);
    // An end without a start.
    analytics.RunEnded(PLAYMODE::free_run, Analytics::GAME_RESULT::give_up, "", 0, facts);
    // One from the double start above and one from this end without a start. That the count is not
    // higher shows that the unfinished race and the unknown mode both closed their runs.
    EXPECT_EQ(log.count("runOngoing not handled correctly"), 2);
}

TEST_F(AnalyticsTest, EachBuilderNamesItsParameters) {
    // Opens the gate for the frequent events. Without these three readings, TutorialStepDone and
    // CurrencyUsed would build nothing and their rows would fail.
    analytics.readings.networkingOn = [] { return true; };
    analytics.readings.firstSeenCountryBeforeFlush = [] { return true; };
    analytics.readings.firstSeenCountryCode = [] { return std::string("US"); };
    Analytics::AdContext menu;
    // The last three numbers count from zero for the qualifier and the placement: 1 is reported as
    // "2" and 2 as "3". The default context above it stands for an ad watched in the menu.
    Analytics::AdContext race{true, PLAYMODE::multiplayer, "", 0, 1, 4, 2};
    Analytics::Purchase purchase;
    const std::string pack = "pack";
    // The purchase holds a pointer to the pack's name, which may be null, so the string has to
    // live as long as the purchase is used.
    purchase.packId = &pack;
    struct Case {
        const char* builder;
        Params built;
        std::set<std::string> names;
    };
    // The results are built while the table is filled, so the readings and the purchase must be
    // ready by now. A row with empty names is an event that is held back on purpose, such as a
    // currency event for energy or a rating popup that was only opened.
    const std::vector<Case> cases = {
        {"StartSession", analytics.StartSession(1, 2, "en"), {"push", "launch_count", "hour", "locale"}},
        {"CloseSession", analytics.CloseSession(1, 2, 3), {"session_time", "games_played", "login_rewards"}},
        {"FirstInit", analytics.FirstInit("a", "b", "c"), {"install_mode", "installer_name", "locale"}},
        {"ConnectedToServer", analytics.ConnectedToServer(5, true, false), {"elapsed", "registered", "config_loaded"}},
        {"EnergyRestored", analytics.EnergyRestored(1, Analytics::ENERGY_GAIN_REASON::timer, Analytics::CURRENCY_SOURCE::none),
         {"value", "reason"}},
        {"AdWatched menu", analytics.AdWatched("shop", "video", true, menu), {"reason", "type", "reward_given", "mode"}},
        {"AdWatched race", analytics.AdWatched("continue_run", "video", true, race),
         {"reason", "type", "reward_given", "mode", "multiplayer_qualifierId", "multiplayer_arenaId", "multiplayer_placement"}},
        {"AdFailed", analytics.AdFailed("a", "b", 1, "c"), {"reason", "type", "errorCode", "errorMsg"}},
        {"MissionCompleted", analytics.MissionCompleted(1, 2, "c"), {"mission_id", "mission_attempts", "mission_type"}},
        {"CharacterUnlocked", analytics.CharacterUnlocked(3, Analytics::CHARACTER_UNLOCK_REASON::coins), {"character_id", "reason"}},
        {"ScreenShown wheel", analytics.ScreenShown("UiCanvas_WheelOfFortune", "UiCanvas_Home", {}), {"from"}},
        {"ScreenShown leaderboard", analytics.ScreenShown("UiCanvas_FreeRunLeaderboard", "UiCanvas_Home", {}),
         {"from", "type", "place", "score"}},
        {"ScreenShown shop", analytics.ScreenShown("UiCanvas_Shop", "UiCanvas_Home", {}), {"ad_available"}},
        {"ScreenShown offer", analytics.ScreenShown("UiCanvas_OfferView", "UiCanvas_Home", {}),
         {"ad_available", "offer_type", "triggered", "from", "placement", "afterload"}},
        {"ScreenShown home", analytics.ScreenShown("UiCanvas_Home", "UiCanvas_Shop", {}), {}},
        {"TutorialStepDone", analytics.TutorialStepDone(1, 2), {"stage", "step"}},
        {"TrophyroadTierUnlocked", analytics.TrophyroadTierUnlocked(1, 2, 3, Analytics::TrophyRoadRewardType::chest, 4),
         {"event_id", "tier_number", "points_required", "reward_type", "reward_amount"}},
        {"CurrencyGained", analytics.CurrencyGained(5, Analytics::CURRENCY_SOURCE::chest, GLOBALTYPE::Currency_Coins),
         {"value", "reason", "type"}},
        {"CurrencyUsed", analytics.CurrencyUsed(5, Analytics::CURRENCY_SINK::continue_run, GLOBALTYPE::Currency_CharacterToken),
         {"value", "reason", "type"}},
        {"CurrencyGained energy", analytics.CurrencyGained(5, Analytics::CURRENCY_SOURCE::chest, GLOBALTYPE::Currency_Energy), {}},
        {"RatemePopup open", analytics.RatemePopup(Analytics::RATEME_RESULT::open), {}},
        {"RatemePopup rate", analytics.RatemePopup(Analytics::RATEME_RESULT::rate), {"result"}},
        {"ChestGained", analytics.ChestGained("gold", Analytics::CHEST_GAIN_REASON::trophy_road), {"type", "reason"}},
        {"KeepRunningPopupShow free run", analytics.KeepRunningPopupShow(PLAYMODE::free_run, "", 0, 1),
         {"mode", "keeprunning_times_used", "ad_available"}},
        {"KeepRunningPopupPress mission", analytics.KeepRunningPopupPress(PLAYMODE::mission, Analytics::KEEPRUNNING_POPOUP_RESULT::close, "g", 1, 0),
         {"mode", "reason", "keeprunning_times_used", "mission_goal", "mission_progress"}},
        {"CharacterScreenShown", analytics.CharacterScreenShown(1, 0, true, 2, false),
         {"character", "unlocked", "stunts_unlocked", "has_single_run_bonus", "ad_available"}},
        {"CharacterScreenShown turned", analytics.CharacterScreenShown(1, 1, true, 2, false), {}},
        {"CharacterStuntUpgraded", analytics.CharacterStuntUpgraded(1, 2, 3, 4), {"character", "stunt_id", "price", "stunt_lvl"}},
        {"IAP_PurchaseFailed", analytics.IAP_PurchaseFailed(nullptr, "r", "c", "m"),
         {"pack_id", "reason", "extensionErrorCode", "extensionErrorMessage"}},
        {"IAP_PurchaseOk", analytics.IAP_PurchaseOk(purchase),
         {"price", "price_local", "price_local_code", "pack_id", "is_restored", "is_valid", "transaction_id", "purchase_date",
          "type", "receipt"}},
        {"IAP_SubscriptionTrialStarted", analytics.IAP_SubscriptionTrialStarted("p", "d", "t", "r"),
         {"pack_id", "purchase_date", "transaction_id", "receipt"}},
        {"OfferPopupPressed", analytics.OfferPopupPressed("buy", "starter", true, 1, "UiCanvas_Shop", 9),
         {"reason", "offer_type", "triggered", "buy_attempt_count", "from", "placement", "afterload"}},
        {"OutOfCoinsPopupPressed", analytics.OutOfCoinsPopupPressed("close"), {"reason", "type"}},
        {"ErrorMessage", analytics.ErrorMessage("p", "m", "s", {"a", "b", "c"}, {"1", "2"}),
         {"problem_id", "message", "stacktrace", "a", "b"}},
        {"PopupPressed", analytics.PopupPressed("rate", "ok", nullptr), {"type", "result"}},
    };
    // The builder's name is added to the failure text, since the line number is the same for all
    // rows.
    for (const Case& c : cases) EXPECT_EQ(Keys(c.built), c.names) << c.builder;
}

TEST_F(AnalyticsTest, BuildersTranslateTheirValues) {
    const Analytics::AdContext race{true, PLAYMODE::multiplayer, "", 0, 1, 4, 2};
    const Params ad = analytics.AdWatched("continue_run", "video", true, race);
    // In a race the reason gets a suffix, so the same placement can be told apart from a continue
    // in other modes.
    EXPECT_EQ(ad.at("reason"), "continue_run_multiplayer");
    EXPECT_EQ(ad.at("multiplayer_qualifierId"), "2");
    EXPECT_EQ(ad.at("multiplayer_placement"), "3");
    EXPECT_EQ(analytics.AdWatched("continue_run", "video", true, {}).at("mode"), "menu");
    // The energy reason, else the currency source; both none is logged.
    EXPECT_EQ(analytics.EnergyRestored(1, Analytics::ENERGY_GAIN_REASON::none, Analytics::CURRENCY_SOURCE::trophy_road).at("reason"),
              "trophy_road");
    EXPECT_EQ(analytics.EnergyRestored(1, Analytics::ENERGY_GAIN_REASON::double_energy_ad, Analytics::CURRENCY_SOURCE::chest).at("reason"),
              "double_energy_ad");
    analytics.EnergyRestored(1, Analytics::ENERGY_GAIN_REASON::none, Analytics::CURRENCY_SOURCE::none);
    EXPECT_EQ(log.count("no reason for EnergyRestored"), 1);
    // Screen names lose their UiCanvas_ prefix before they are reported.
    EXPECT_EQ(analytics.OfferPopupPressed("buy", "s", true, 1, "UiCanvas_Shop", 9).at("from"), "Shop");
    EXPECT_EQ(analytics.ScreenShown("UiCanvas_Leaderboards", "UiCanvas_Home", {}).at("type"), "stunts");
    EXPECT_EQ(analytics.ScreenShown("UiCanvas_WheelOfFortune", "UiCanvas_Home", {}).at("from"), "Home");
    // A null pack is reported as the word and does not stop the event.
    EXPECT_EQ(analytics.IAP_PurchaseFailed(nullptr, "r", "c", "m").at("pack_id"), "null");
    Analytics::Purchase purchase;
    // An infinite price must not reach the event; it is reported as 0. The check reads the number
    // back, so it does not depend on how many decimals are written.
    purchase.priceLocal = std::numeric_limits<double>::infinity();
    EXPECT_EQ(std::stod(analytics.IAP_PurchaseOk(purchase).at("price_local")), 0.0);
    const Params extra{{"slot", "2"}};
    // The caller's extra parameters are merged with the event's own, and the map passed in is left
    // alone.
    EXPECT_EQ(analytics.PopupPressed("t", "r", &extra), (Params{{"slot", "2"}, {"type", "t"}, {"result", "r"}}));
    Params mission;
    analytics.readings.missionIndex = [] { return 4; };
    analytics.readings.missionType = [] { return std::string("distance"); };
    // Adds to parameters that already exist and does not build a new set. The mission index counts
    // from 0 and the reported id from 1, so index 4 becomes "5".
    analytics.AddMissionIdAndType(mission);
    EXPECT_EQ(mission, (Params{{"mission_id", "5"}, {"mission_type", "distance"}}));
}

// All three conditions must hold at once. The rows switch them off one at a time: an unlisted
// country, no networking, no flag. A listed country alone is therefore not enough.
TEST_F(AnalyticsTest, SpammyEventsNeedNetworkingTheFlagAndOneOfThreeCountries) {
    struct Case {
        bool networking;
        bool flag;
        const char* country;
        bool tracked;
    };
    for (const Case& c : std::vector<Case>{{true, true, "JP", true},
                                           {true, true, "KR", true},
                                           {true, true, "US", true},
                                           {true, true, "DE", false},
                                           {false, true, "US", false},
                                           {true, false, "US", false}}) {
        // These capture the current row by reference and are replaced on the next pass, so they
        // are called only within the pass that set them.
        analytics.readings.networkingOn = [&] { return c.networking; };
        analytics.readings.firstSeenCountryBeforeFlush = [&] { return c.flag; };
        analytics.readings.firstSeenCountryCode = [&] { return std::string(c.country); };
        EXPECT_EQ(analytics.TrackSpammyEvent(), c.tracked) << c.country;
        // The two builders are checked along with the gate itself, to show that they ask it before
        // they build anything.
        EXPECT_EQ(analytics.TutorialStepDone(1, 1).empty(), !c.tracked) << c.country;
        EXPECT_EQ(analytics.CurrencyUsed(3, Analytics::CURRENCY_SINK::buy_resources, GLOBALTYPE::Currency_Coins).empty(),
                  !c.tracked);
    }
}

}  // namespace
