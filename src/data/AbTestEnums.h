/*
 * Four lists of value kinds, split by the type of the value (float, int, colour, curve), plus one
 * list of shop lists. BRISKO_CONFIG_ENUM turns each into an int32_t enum class and an EnumNames
 * function with the text of its entries. The four value lists begin with None at 0 and end with
 * MAX, one above the last kind. ShopItemType has neither, so a zeroed value there already means
 * SpecialOffers.
 */
#pragma once
// The kinds of values that an A/B test group of the tuning asset overrides. The numbers are part of the
// authored and server-sent data: they must never change.
#include <cstdint>

#include "data/ConfigEnums.h"

namespace AbTestValues {

// The list is expanded twice, once for the numbers and once for the names, so an entry is added in
// one place. A new kind goes in front of MAX with number 27, and MAX moves to 28; putting it in
// the middle and shifting the rest would give stored numbers another meaning. Renaming an entry
// also changes the text in the name table.
#define BRISKO_AB_TEST_VALUES_FLOAT(X)                                                                              \
    X(None, 0) X(MovementSpeedMult_Basic, 1) X(MovementSpeedMultMax_Basic, 2) X(MovementSpeedMult_WallRun, 3)        \
    X(MovementSpeedMultMax_WallRun, 4) X(MovementSpeedMult_SuperHero, 5) X(MovementSpeedMultMax_SuperHero, 6)        \
    X(MovementSpeedMultEverything, 7) X(MovementSpeedAbs_Basic, 8) X(MovementSpeedAbsMax_Basic, 9)                   \
    X(MovementSpeedAbs_WallRun, 10) X(MovementSpeedAbsMax_WallRun, 11) X(MovementSpeedAbs_SuperHero, 12)             \
    X(MovementSpeedAbsMax_SuperHero, 13) X(MovementSpeedAbsEverything, 14) X(CharacterScale, 15)                     \
    X(JunctionRotationTime, 16) X(StuntBlockSpacing, 17) X(MissionWinFlashOnDuration, 18)                            \
    X(MissionWinFlashOffDuration, 19) X(MultiplayerDeltaNeededToDeadGhostToChangePosition, 20)                       \
    X(Multiplayer_linearMaxDistMultiplierMin, 21) X(Multiplayer_linearMaxDistMultiplierMax, 22)                     \
    X(Multiplayer_linearMinDistMultiplierMin, 23) X(Multiplayer_linearMinDistMultiplierMax, 24)                     \
    X(Multiplayer_linearAvgDistSplitMultiplierMin, 25) X(Multiplayer_linearAvgDistSplitMultiplierMax, 26) X(MAX, 27)
// None and MAX are entries like the others, so the name table holds 28 rows for numbers 0 to 27.
// The four enums share the names None and MAX without a clash because enum class keeps names
// scoped.
BRISKO_CONFIG_ENUM(AB_TEST_VALUES_FLOAT, int32_t, BRISKO_AB_TEST_VALUES_FLOAT)

#define BRISKO_AB_TEST_VALUES_INT(X)                                                                                \
    X(None, 0) X(MissionEnergyMax, 1) X(MissionEnergyRecoveryInterval, 2) X(ChestTimerHours, 3)                      \
    X(SpeedIncreaseSteps, 4) X(RunSpeedIncreaseDistance, 5) X(MaxBlocksAvailableInList, 6) X(GameEndAdMultiplier, 7) \
    X(SingleRunBonusCoins, 8) X(MissionDefaultMinSpeed1, 9) X(MissionDefaultMaxSpeed1, 10)                           \
    X(MissionDefaultMinSpeed2, 11) X(MissionDefaultMaxSpeed2, 12) X(MissionDefaultMinSpeed3, 13)                     \
    X(MissionDefaultMaxSpeed3, 14) X(SetAllCharacterPrices, 15) X(MissionEnergyInitialAmount, 16)                    \
    X(SetOfferUnAvailable, 17) X(SetOfferRestorableOnly, 18) X(SetOfferAvailable, 19)                               \
    X(SetOfferAvailableForHours, 20) X(SetSubscriptionUnAvailable, 21) X(SetSubscriptionRestorable, 22)              \
    X(SetSubscriptionAvailable, 23) X(RunCountForForcedAd, 24) X(StartupSequenceIndex, 25)                           \
    X(MPAvailabilityAfterMissionId, 26) X(MaxSimultaneousResourceLoads, 27) X(GhostDataFindMode, 28) X(MAX, 29)
BRISKO_CONFIG_ENUM(AB_TEST_VALUES_INT, int32_t, BRISKO_AB_TEST_VALUES_INT)

#define BRISKO_AB_TEST_VALUES_COLOR(X) X(None, 0) X(ObjectRandomizeColorPalette, 1) X(MAX, 2)
BRISKO_CONFIG_ENUM(AB_TEST_VALUES_COLOR, int32_t, BRISKO_AB_TEST_VALUES_COLOR)

#define BRISKO_AB_TEST_VALUES_CURVE(X) X(None, 0) X(MAX, 1)
BRISKO_CONFIG_ENUM(AB_TEST_VALUES_CURVE, int32_t, BRISKO_AB_TEST_VALUES_CURVE)

// The shop list that a shop entry of a group replaces an item of.
#define BRISKO_AB_SHOP_ITEM_TYPE(X) X(SpecialOffers, 0) X(PossibleFreeItems, 1) X(ShopItems, 2) X(Subscriptions, 3)
BRISKO_CONFIG_ENUM(ShopItemType, int32_t, BRISKO_AB_SHOP_ITEM_TYPE)

}  // namespace AbTestValues
