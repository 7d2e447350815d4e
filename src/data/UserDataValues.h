/*
 * Gives the save slots their names and fixed indexes, and pairs those names with their text for
 * code that needs both. The int slots are written once, as a macro list that is expanded twice:
 * into the enumerators of IntValues, and into the name and value pairs that its EnumNames overload
 * returns, so the two cannot drift apart. The long, float and double slots are few; their
 * enumerators and their tables are separate hand-written lists that have to be kept in step by
 * hand. A caller chooses a table through the enum type it passes, and the code here holds no
 * mutable state.
 */
#pragma once
// The save-slot enumerations of the int, long, float and double arrays of the save store. The numbers
// index stored data (saves on devices and on the server): they must never change.
#include <cstdint>

#include "engine/serialize/EnumNames.h"

// Each list entry is X(name, number).
#define BRISKO_INT_VALUES(X) \
    X(None, 0) \
    X(Version, 1) \
    X(BooleanFlags1, 2) \
    X(BooleanFlags2, 3) \
    X(BooleanFlags3, 4) \
    X(BooleanFlags4, 5) \
    X(BooleanFlags5, 6) \
    X(BooleanFlags6, 7) \
    X(BooleanFlags7, 8) \
    X(BooleanFlags8, 9) \
    X(BooleanFlags9, 10) \
    X(BooleanFlags10, 11) \
    X(Shop_FreeItemIndex, 12) \
    X(Shop_OffersMissedOrBought, 13) \
    X(Shop_SpecialOfferEndTime, 14) \
    X(Shop_FreeItemTimer, 15) \
    X(UserLeaderboard_Score, 16) \
    X(SelectedMissionIndex, 17) \
    X(CurrentFreeRunCheckpointsReached, 18) \
    X(CurrentMissionAttempts, 19) \
    X(Mission_Progress_1, 20) \
    X(Mission_Progress_2, 21) \
    X(Mission_Progress_3, 22) \
    X(Mission_Progress_4, 23) \
    X(Mission_Progress_5, 24) \
    X(Mission_Progress_6, 25) \
    X(Mission_Progress_7, 26) \
    X(Mission_Progress_8, 27) \
    X(Mission_Progress_9, 28) \
    X(Mission_Progress_10, 29) \
    X(Mission_Progress_11, 30) \
    X(Mission_Progress_12, 31) \
    X(Mission_Progress_13, 32) \
    X(Mission_Progress_14, 33) \
    X(Mission_Progress_15, 34) \
    X(Mission_Progress_16, 35) \
    X(Mission_Progress_17, 36) \
    X(Mission_Progress_18, 37) \
    X(Mission_Progress_19, 38) \
    X(Mission_Progress_20, 39) \
    X(Mission_Progress_21, 40) \
    X(Mission_Progress_22, 41) \
    X(Mission_Progress_23, 42) \
    X(Mission_Progress_24, 43) \
    X(Mission_Progress_25, 44) \
    X(Mission_Progress_26, 45) \
    X(Mission_Progress_27, 46) \
    X(Mission_Progress_28, 47) \
    X(Mission_Progress_29, 48) \
    X(Mission_Progress_30, 49) \
    X(Mission_Progress_31, 50) \
    X(Mission_Progress_32, 51) \
    X(Mission_Progress_33, 52) \
    X(Mission_Progress_34, 53) \
    X(Mission_Progress_35, 54) \
    X(Mission_Progress_36, 55) \
    X(Mission_Progress_37, 56) \
    X(Mission_Progress_38, 57) \
    X(Mission_Progress_39, 58) \
    X(Mission_Progress_40, 59) \
    X(Mission_Progress_41, 60) \
    X(Mission_Progress_42, 61) \
    X(Mission_Progress_43, 62) \
    X(Mission_Progress_44, 63) \
    X(Mission_Progress_45, 64) \
    X(Mission_Progress_46, 65) \
    X(Mission_Progress_47, 66) \
    X(Mission_Progress_48, 67) \
    X(Mission_Progress_49, 68) \
    X(Mission_Progress_50, 69) \
    X(Mission_Progress_51, 70) \
    X(Mission_Progress_52, 71) \
    X(Mission_Progress_53, 72) \
    X(Mission_Progress_54, 73) \
    X(Mission_Progress_55, 74) \
    X(Mission_Progress_56, 75) \
    X(Mission_Progress_57, 76) \
    X(Mission_Progress_58, 77) \
    X(Mission_Progress_59, 78) \
    X(Mission_Progress_60, 79) \
    X(Mission_Progress_61, 80) \
    X(Mission_Progress_62, 81) \
    X(Mission_Progress_63, 82) \
    X(Mission_Progress_64, 83) \
    X(Mission_Progress_65, 84) \
    X(Mission_Progress_66, 85) \
    X(Mission_Progress_67, 86) \
    X(Mission_Progress_68, 87) \
    X(Mission_Progress_69, 88) \
    X(Mission_Progress_70, 89) \
    X(Mission_Progress_71, 90) \
    X(Mission_Progress_72, 91) \
    X(Mission_Progress_73, 92) \
    X(Mission_Progress_74, 93) \
    X(Mission_Progress_75, 94) \
    X(Mission_Progress_76, 95) \
    X(Mission_Progress_77, 96) \
    X(Mission_Progress_78, 97) \
    X(Mission_Progress_79, 98) \
    X(Mission_Progress_80, 99) \
    X(Mission_Progress_81, 100) \
    X(Mission_Progress_82, 101) \
    X(DailyMission_Easy_Cooldown, 102) \
    X(DailyMission_Medium_Cooldown, 103) \
    X(DailyMission_Hard_Cooldown, 104) \
    X(DailyMission_Easy_Index, 105) \
    X(DailyMission_Easy_Progress, 106) \
    X(DailyMission_Medium_Index, 107) \
    X(DailyMission_Medium_Progress, 108) \
    X(DailyMission_Hard_Index, 109) \
    X(DailyMission_Hard_Progress, 110) \
    X(Resource_Wood, 111) \
    X(Resource_Wire, 112) \
    X(Resource_Bricks, 113) \
    X(Resource_Metal, 114) \
    X(Resource_Electronics, 115) \
    X(Character_Token, 116) \
    X(PowerUp_Token, 117) \
    X(Coins, 118) \
    X(Mission_Energy, 119) \
    X(BestScore_FreeRun, 120) \
    X(MissionsCompletedCount, 121) \
    X(MissionsClaimedCount, 122) \
    X(MissionFixesDoneCount, 123) \
    X(AdsWatchedCount, 124) \
    X(RealMoneyPurchaseCount, 125) \
    X(TotalCoinsGained, 126) \
    X(TotalCoinsSpent, 127) \
    X(TotalRealMoneySpent, 128) \
    X(SessionCount, 129) \
    X(CurrentCharacter, 130) \
    X(Tibbo_MagnetLevel, 131) \
    X(Tibbo_PogostickLevel, 132) \
    X(Tibbo_FirstPersonLevel, 133) \
    X(Tibbo_DoubleCoinsLevel, 134) \
    X(Tibbo_SuperPowersLevel, 135) \
    X(Tibbo_ReservedPowerUpLevel_2, 136) \
    X(Tibbo_AccessoryEquipped, 137) \
    X(Vesla_MagnetLevel, 138) \
    X(Vesla_PogostickLevel, 139) \
    X(Vesla_FirstPersonLevel, 140) \
    X(Vesla_DoubleCoinsLevel, 141) \
    X(Vesla_SuperPowersLevel, 142) \
    X(Vesla_ReservedPowerUpLevel_2, 143) \
    X(Vesla_AccessoryEquipped, 144) \
    X(Gruffo_MagnetLevel, 145) \
    X(Gruffo_PogostickLevel, 146) \
    X(Gruffo_FirstPersonLevel, 147) \
    X(Gruffo_DoubleCoinsLevel, 148) \
    X(Gruffo_SuperPowersLevel, 149) \
    X(Gruffo_ReservedPowerUpLevel_2, 150) \
    X(Gruffo_AccessoryEquipped, 151) \
    X(RoraRoz_MagnetLevel, 152) \
    X(RoraRoz_PogostickLevel, 153) \
    X(RoraRoz_FirstPersonLevel, 154) \
    X(RoraRoz_DoubleCoinsLevel, 155) \
    X(RoraRoz_SuperPowersLevel, 156) \
    X(RoraRoz_ReservedPowerUpLevel_2, 157) \
    X(RoraRoz_AccessoryEquipped, 158) \
    X(SpaceCowGirl_MagnetLevel, 159) \
    X(SpaceCowGirl_PogostickLevel, 160) \
    X(SpaceCowGirl_FirstPersonLevel, 161) \
    X(SpaceCowGirl_DoubleCoinsLevel, 162) \
    X(SpaceCowGirl_SuperPowersLevel, 163) \
    X(SpaceCowGirl_ReservedPowerUpLevel_2, 164) \
    X(SpaceCowGirl_AccessoryEquipped, 165) \
    X(SwordKid_MagnetLevel, 166) \
    X(SwordKid_PogostickLevel, 167) \
    X(SwordKid_FirstPersonLevel, 168) \
    X(SwordKid_DoubleCoinsLevel, 169) \
    X(SwordKid_SuperPowersLevel, 170) \
    X(SwordKid_ReservedPowerUpLevel_2, 171) \
    X(SwordKid_AccessoryEquipped, 172) \
    X(Zoz_MagnetLevel, 173) \
    X(Zoz_PogostickLevel, 174) \
    X(Zoz_FirstPersonLevel, 175) \
    X(Zoz_DoubleCoinsLevel, 176) \
    X(Zoz_SuperPowersLevel, 177) \
    X(Zoz_ReservedPowerUpLevel_2, 178) \
    X(Zoz_AccessoryEquipped, 179) \
    X(Lick_MagnetLevel, 180) \
    X(Lick_PogostickLevel, 181) \
    X(Lick_FirstPersonLevel, 182) \
    X(Lick_DoubleCoinsLevel, 183) \
    X(Lick_SuperPowersLevel, 184) \
    X(Lick_ReservedPowerUpLevel_2, 185) \
    X(Lick_AccessoryEquipped, 186) \
    X(TibboClassic_MagnetLevel, 187) \
    X(TibboClassic_PogostickLevel, 188) \
    X(TibboClassic_FirstPersonLevel, 189) \
    X(TibboClassic_DoubleCoinsLevel, 190) \
    X(TibboClassic_SuperPowersLevel, 191) \
    X(TibboClassic_ReservedPowerUpLevel_2, 192) \
    X(TibboClassic_AccessoryEquipped, 193) \
    X(TibboCape_MagnetLevel, 194) \
    X(TibboCape_PogostickLevel, 195) \
    X(TibboCape_FirstPersonLevel, 196) \
    X(TibboCape_DoubleCoinsLevel, 197) \
    X(TibboCape_SuperPowersLevel, 198) \
    X(TibboCape_AccessoryEquipped, 199) \
    X(Chest_Timer_Seconds, 200) \
    X(Chest_Slot_1, 201) \
    X(Chest_Slot_2, 202) \
    X(Chest_Slot_3, 203) \
    X(Good_Chest_Count, 204) \
    X(Better_Chest_Count, 205) \
    X(Best_Chest_Count, 206) \
    X(Leaderboard_Previous_Seen_Rank, 207) \
    X(Hint_WoF_Seen_Count, 208) \
    X(Hint_Shop_Seen_Count, 209) \
    X(Currency_TokenDoubleCoins, 210) \
    X(Currency_TokenMagnet, 211) \
    X(Currency_TokenFirstPerson, 212) \
    X(Currency_TokenPogoStick, 213) \
    X(UserAge, 214) \
    X(FreeRunLeaderboardScore, 215) \
    X(FreeRunLeaderboardOpponentsPassed, 216) \
    X(Currency_TokenReserved, 217) \
    X(OfferShowedLastTimeMissionsDoneCount, 218) \
    X(Hint_Leaderboard_Seen_Count, 219) \
    X(Time_SessionStart, 220) \
    X(Time_SessionEnd, 221) \
    X(Time_TotalInGame, 222) \
    X(Time_LastLogin, 223) \
    X(DaysAfterInstall, 224) \
    X(InstallDate, 225) \
    X(MissionWinLoseInRow, 226) \
    X(LaunchCount, 227) \
    X(LoginCalendarCycleStart, 228) \
    X(LoginCalendarClaimCount, 229) \
    X(LoginCalendarLastClaimDate, 230) \
    X(DailyEventsCompleted, 231) \
    X(DailyRewardsClaimed, 232) \
    X(LoginRewardsClaimed, 233) \
    X(SuperHero_Count, 234) \
    X(WheelOfFortune_Spins_Left, 235) \
    X(WheelOfFortune_Timer_Start, 236) \
    X(Time_LeaderboardStart, 237) \
    X(Time_LeaderboardCheck, 238) \
    X(Time_ExtraWoFSpinAndNotTime, 239) \
    X(Stunt_1_Level, 240) \
    X(Stunt_2_Level, 241) \
    X(Stunt_3_Level, 242) \
    X(Stunt_4_Level, 243) \
    X(Stunt_5_Level, 244) \
    X(Stunt_6_Level, 245) \
    X(Stunt_7_Level, 246) \
    X(Stunt_8_Level, 247) \
    X(Stunt_9_Level, 248) \
    X(Stunt_10_Level, 249) \
    X(Stunt_11_Level, 250) \
    X(Stunt_12_Level, 251) \
    X(Stunt_13_Level, 252) \
    X(Stunt_14_Level, 253) \
    X(Stunt_15_Level, 254) \
    X(Stunt_16_Level, 255) \
    X(Stunt_17_Level, 256) \
    X(Stunt_18_Level, 257) \
    X(Stunt_19_Level, 258) \
    X(Stunt_20_Level, 259) \
    X(Stunt_21_Level, 260) \
    X(Stunt_22_Level, 261) \
    X(Stunt_23_Level, 262) \
    X(Stunt_24_Level, 263) \
    X(Stunt_25_Level, 264) \
    X(Stunt_26_Level, 265) \
    X(Stunt_27_Level, 266) \
    X(Stunt_28_Level, 267) \
    X(Stunt_29_Level, 268) \
    X(Stunt_30_Level, 269) \
    X(Stunt_31_Level, 270) \
    X(Stunt_32_Level, 271) \
    X(Stunt_33_Level, 272) \
    X(Stunt_34_Level, 273) \
    X(Stunt_35_Level, 274) \
    X(Stunt_36_Level, 275) \
    X(Stunt_38_Level, 276) \
    X(Stunt_39_Level, 277) \
    X(Stunt_40_Level, 278) \
    X(WheelOfFortune_Spin_Count, 279) \
    X(Leaderboards_OpponentScore_1, 280) \
    X(Leaderboards_OpponentScore_2, 281) \
    X(Leaderboards_OpponentScore_3, 282) \
    X(Leaderboards_OpponentScore_4, 283) \
    X(Leaderboards_OpponentScore_5, 284) \
    X(Leaderboards_OpponentScore_6, 285) \
    X(Leaderboards_OpponentScore_7, 286) \
    X(Leaderboards_OpponentScore_8, 287) \
    X(Leaderboards_OpponentScore_9, 288) \
    X(Leaderboards_OpponentScore_10, 289) \
    X(Leaderboards_OpponentScore_11, 290) \
    X(InterstitialAdsWatchedCount, 291) \
    X(AdWatchedOnRunNumber, 292) \
    X(Mission_Progress_83, 293) \
    X(Mission_Progress_84, 294) \
    X(Mission_Progress_85, 295) \
    X(Mission_Progress_86, 296) \
    X(Mission_Progress_87, 297) \
    X(Mission_Progress_88, 298) \
    X(Mission_Progress_89, 299) \
    X(Mission_Progress_90, 300) \
    X(Mission_Progress_91, 301) \
    X(Mission_Progress_92, 302) \
    X(Mission_Progress_93, 303) \
    X(Mission_Progress_94, 304) \
    X(Mission_Progress_95, 305) \
    X(Mission_Progress_96, 306) \
    X(Mission_Progress_97, 307) \
    X(Mission_Progress_98, 308) \
    X(Mission_Progress_99, 309) \
    X(Mission_Progress_100, 310) \
    X(FreeRevivesCount, 311) \
    X(MissionMaxEnergy, 312) \
    X(TibboAeonVisor_MagnetLevel, 313) \
    X(TibboAeonVisor_PogostickLevel, 314) \
    X(TibboAeonVisor_FirstPersonLevel, 315) \
    X(TibboAeonVisor_DoubleCoinsLevel, 316) \
    X(TibboAeonVisor_SuperPowersLevel, 317) \
    X(TibboAeonVisor_AccessoryEquipped, 318) \
    X(TibboCrawler_MagnetLevel, 319) \
    X(TibboCrawler_PogostickLevel, 320) \
    X(TibboCrawler_FirstPersonLevel, 321) \
    X(TibboCrawler_DoubleCoinsLevel, 322) \
    X(TibboCrawler_SuperPowersLevel, 323) \
    X(TibboCrawler_AccessoryEquipped, 324) \
    X(TibboNdroid_MagnetLevel, 325) \
    X(TibboNdroid_PogostickLevel, 326) \
    X(TibboNdroid_FirstPersonLevel, 327) \
    X(TibboNdroid_DoubleCoinsLevel, 328) \
    X(TibboNdroid_SuperPowersLevel, 329) \
    X(TibboNdroid_AccessoryEquipped, 330) \
    X(ForcedContinueRunWithAdsOfferShowedOnRun, 331) \
    X(ForcedSingleRunBonusCharOfferShowCounter, 332) \
    X(ForcedReturnToMainMenuOfferShowedOnRun, 333) \
    X(DailyFailCount, 334) \
    X(IAP_Offer_Timer_1, 335) \
    X(IAP_Offer_Timer_2, 336) \
    X(IAP_ForcedAdsDay_1, 337) \
    X(IAP_ForcedAdsDay_2, 338) \
    X(DailyHomeOpenedCount, 339) \
    X(SUB_1_ExpireTicks, 340) \
    X(PibOfSteel_AccessoryEquipped, 341) \
    X(TibboX_AccessoryEquipped, 342) \
    X(FirePib_AccessoryEquipped, 343) \
    X(EarthPib_AccessoryEquipped, 344) \
    X(IcePib_AccessoryEquipped, 345) \
    X(WindPib_AccessoryEquipped, 346) \
    X(Stunt_PibOfSteel_1_Level, 347) \
    X(Stunt_PibOfSteel_2_Level, 348) \
    X(Stunt_PibOfSteel_3_Level, 349) \
    X(Stunt_TibboX_1_Level, 350) \
    X(Stunt_TibboX_2_Level, 351) \
    X(Stunt_TibboX_3_Level, 352) \
    X(Stunt_FirePib_1_Level, 353) \
    X(Stunt_FirePib_2_Level, 354) \
    X(Stunt_FirePib_3_Level, 355) \
    X(Stunt_EarthPib_1_Level, 356) \
    X(Stunt_EarthPib_2_Level, 357) \
    X(Stunt_EarthPib_3_Level, 358) \
    X(Stunt_IcePib_1_Level, 359) \
    X(Stunt_IcePib_2_Level, 360) \
    X(Stunt_IcePib_3_Level, 361) \
    X(Stunt_WindPib_1_Level, 362) \
    X(Stunt_WindPib_2_Level, 363) \
    X(Stunt_WindPib_3_Level, 364) \
    X(Mission_Progress_101, 365) \
    X(Mission_Progress_102, 366) \
    X(Mission_Progress_103, 367) \
    X(Mission_Progress_104, 368) \
    X(Mission_Progress_105, 369) \
    X(Mission_Progress_106, 370) \
    X(Mission_Progress_107, 371) \
    X(Mission_Progress_108, 372) \
    X(Mission_Progress_109, 373) \
    X(Mission_Progress_110, 374) \
    X(Mission_Progress_111, 375) \
    X(Mission_Progress_112, 376) \
    X(Mission_Progress_113, 377) \
    X(Mission_Progress_114, 378) \
    X(Mission_Progress_115, 379) \
    X(Mission_Progress_116, 380) \
    X(Mission_Progress_117, 381) \
    X(Mission_Progress_118, 382) \
    X(Mission_Progress_119, 383) \
    X(Mission_Progress_120, 384) \
    X(DailyLaunchCount, 385) \
    X(TotalMultiplayerGamesStarted, 386) \
    X(TotalMultiplayerRoundsStarted, 387) \
    X(BestMultiplayerScore, 388) \
    X(Customize_Token, 389) \
    X(TotalCustomizeTokensGained, 390) \
    X(TotalCustomizeTokensSpent, 391) \
    X(FirstSeenCountryCode, 392) \
    X(CustomPib_MagnetLevel, 400) \
    X(CustomPib_PogostickLevel, 401) \
    X(CustomPib_FirstPersonLevel, 402) \
    X(CustomPib_DoubleCoinsLevel, 403) \
    X(CustomPib_SuperPowersLevel, 404) \
    X(CustomPib_ReservedPowerUpLevel_2, 405) \
    X(CustomPib_AccessoryEquipped, 406) \
    X(Stunt_CustomPib_1_Level, 407) \
    X(Stunt_CustomPib_2_Level, 408) \
    X(Stunt_CustomPib_3_Level, 409) \
    X(CustomPib_Slot_Torso, 410) \
    X(CustomPib_Slot_Antenna, 411) \
    X(CustomPib_Slot_Eyes, 412) \
    X(CustomPib_Slot_Teeth, 413) \
    X(CustomPib_Slot_WinAnimation, 414) \
    X(CustomPib_Slot_Outfit, 415) \
    X(CustomPib_Slot_Accessory, 416) \
    X(CustomPib_Slot_Gloves, 417) \
    X(CustomPib_Slot_Shoes, 418) \
    X(CustomPib_Color_Torso, 419) \
    X(CustomPib_Color_Antenna, 420) \
    X(CustomPib_Color_Eyes, 421) \
    X(CustomPib_Color_Teeth, 422) \
    X(CustomPib_Color_WinAnimation, 423) \
    X(CustomPib_Color_Outfit, 424) \
    X(CustomPib_Color_Accessory, 425) \
    X(CustomPib_Color_Gloves, 426) \
    X(CustomPib_Color_Shoes, 427) \
    X(BooleanFlags11, 428) \
    X(BooleanFlags12, 429) \
    X(BooleanFlags13, 430) \
    X(BooleanFlags14, 431) \
    X(BooleanFlags15, 432) \
    X(BooleanFlags16, 433) \
    X(BooleanFlags17, 434) \
    X(BooleanFlags18, 435) \
    X(BooleanFlags19, 436) \
    X(BooleanFlags20, 437) \
    X(BooleanFlags21, 438) \
    X(BooleanFlags22, 439) \
    X(BooleanFlags23, 440) \
    X(BooleanFlags24, 441) \
    X(BooleanFlags25, 442) \
    X(BooleanFlags26, 443) \
    X(BooleanFlags27, 444) \
    X(BooleanFlags28, 445) \
    X(BooleanFlags29, 446) \
    X(BooleanFlags30, 447) \
    X(PendingMPDistanceForTR, 448) \
    X(TR_RandomizedReward_0, 449) \
    X(TR_RandomizedReward_1, 450) \
    X(TR_RandomizedReward_2, 451) \
    X(TR_RandomizedReward_3, 452) \
    X(TR_RandomizedReward_4, 453) \
    X(TR_RandomizedReward_5, 454) \
    X(TR_RandomizedReward_6, 455) \
    X(TR_RandomizedReward_7, 456) \
    X(TR_RandomizedReward_8, 457) \
    X(TR_RandomizedReward_9, 458) \
    X(TR_RandomizedReward_10, 459) \
    X(TR_RandomizedReward_11, 460) \
    X(TR_RandomizedReward_12, 461) \
    X(TR_RandomizedReward_13, 462) \
    X(TR_RandomizedReward_14, 463) \
    X(TR_RandomizedReward_15, 464) \
    X(TR_RandomizedReward_16, 465) \
    X(TR_RandomizedReward_17, 466) \
    X(TR_RandomizedReward_18, 467) \
    X(TR_RandomizedReward_19, 468) \
    X(DefaultTRDistanceTravelled, 469) \
    X(EventTRDistanceTravelled, 470) \
    X(DefaultTRStartedDate, 471) \
    X(TrophyRoadEventID, 472) \
    X(EventPopupsSeenCount, 473) \
    X(Mission_Progress_121, 474) \
    X(Mission_Progress_122, 475) \
    X(Mission_Progress_123, 476) \
    X(Mission_Progress_124, 477) \
    X(Mission_Progress_125, 478) \
    X(Mission_Progress_126, 479) \
    X(Mission_Progress_127, 480) \
    X(Mission_Progress_128, 481) \
    X(Mission_Progress_129, 482) \
    X(Mission_Progress_130, 483) \
    X(Mission_Progress_131, 484) \
    X(Mission_Progress_132, 485) \
    X(Mission_Progress_133, 486) \
    X(Mission_Progress_134, 487) \
    X(Mission_Progress_135, 488) \
    X(Mission_Progress_136, 489) \
    X(Mission_Progress_137, 490) \
    X(Mission_Progress_138, 491) \
    X(Mission_Progress_139, 492) \
    X(Mission_Progress_140, 493) \
    X(SUB_1_Purchase_Count, 494) \
    X(MAX, 495)

namespace Brisko::UserDataHandling {

// An int slot's index, not the int stored in it. None takes index 0, and MAX, 495, is one above
// the last slot, SUB_1_Purchase_Count at 494. The range has a hole: FirstSeenCountryCode is 392
// and the next name, CustomPib_MagnetLevel, is 400, so 393 to 399 have no enumerator. The
// underlying type is fixed, so casting such a number, or one above MAX, to IntValues is still well
// defined; the cast is no range check. A slot added at the end takes 495, and MAX has to move to
// 496 with it.
enum class IntValues : int32_t {
// The number is written out for each enumerator instead of being left to count up, so an entry's
// place in the list has no effect on its index and the hole before 400 is kept. The language
// accepts two enumerators with the same number, and those two names would then silently share one
// slot, so check that a number is unused before giving it out.
#define BRISKO_ENUM_MEMBER(name, number) name = number,
    // The macro's name is passed without parentheses, so it expands only after substitution:
    // X(None, 0) becomes BRISKO_ENUM_MEMBER(None, 0) and then "None = 0,". Numbered families are
    // split into runs, so one offset does not fit a whole family. Mission_Progress_82 is 101 (82 +
    // 19), 83 is 293 (83 + 210), 101 is 365 (101 + 264) and 121 is 474 (121 + 353). BooleanFlags10
    // is 11 but BooleanFlags11 is 428. Stunt_36_Level is 275 and Stunt_38_Level 276, with no 37
    // between them. Character blocks differ in length too: Tibbo has seven slots from 131,
    // TibboCape six from 194.
    BRISKO_INT_VALUES(BRISKO_ENUM_MEMBER)
#undef BRISKO_ENUM_MEMBER
};

// Indexes into the long array. The int32_t here is the type of the index and says nothing about
// the width of the stored values. These numbers are independent of those in IntValues: 1 is
// Mission_Timer here and Version there, so an index that has been cast to a plain integer no
// longer tells which array it belongs to. The enumerators are scoped, which is what lets None and
// MAX appear in all four enums of this namespace without a clash.
enum class LongValues : int32_t {
    // Zero is also what a value-initialised LongValues{} gives, so an index that was never set
    // reads as None and not as the first real slot.
    None = 0,
    Mission_Timer = 1,
    PluginUserId1 = 2,
    PluginUserId2 = 3,
    UserNickname_FirstPart = 4,
    UserNickname_SecondPart = 5,
    // One above the last slot, so the named slots between None and MAX are 1 to 5. It is the one
    // number here that moves: a further slot would take 6 and MAX would become 7, while the
    // numbers above it stay. The table in EnumNames(LongValues) needs the new name as well.
    MAX = 6,
};

// The float and double arrays have length 1: no usable slot.
enum class FloatValues : int32_t { None = 0, MAX = 1 };
// With None at 0 and MAX at 1, the range from 1 to MAX - 1 is empty, so a loop over it does
// nothing. It stays a type of its own although its members equal those of FloatValues, because the
// EnumNames overloads are told apart by type alone.
enum class DoubleValues : int32_t { None = 0, MAX = 1 };

// The parameter has no name because its value is never read; its type alone selects this overload,
// so EnumNames(IntValues::None) and EnumNames(IntValues::Coins) return the same table. The
// function sits in the same namespace as the enum so that an unqualified call from elsewhere, such
// as from a template, finds it by argument-dependent lookup. Moving it to another namespace would
// break such calls.
inline engine::EnumTable<IntValues> EnumNames(IntValues) {
// #name turns the entry's spelling into text, so X(Coins, 118) becomes {"Coins",
// IntValues::Coins}, with the number reaching the table through the enumerator. Renaming an entry
// therefore changes its text as well, though not its index. The operator uses the unexpanded
// spelling, but IntValues::name is open to macro expansion: a header that defines a plain macro
// called None, as the X11 headers do, would break this line and the enum above if included
// earlier.
#define BRISKO_ENUM_ENTRY(name, number) {#name, IntValues::name},
    // The array's length comes from the list, so there is no count to maintain. Position and index
    // agree only up to 392: with the hole skipped, CustomPib_MagnetLevel is element 393 but has
    // the value 400, and the array has 489 elements although MAX is 495. Look entries up by their
    // value, not by using a slot number as a subscript.
    static constexpr engine::EnumEntry<IntValues> kNames[] = {BRISKO_INT_VALUES(BRISKO_ENUM_ENTRY)};
#undef BRISKO_ENUM_ENTRY
    // The array converts implicitly to the table type. Being static, it lives until the program
    // ends, so a table that refers to the array instead of copying it stays valid after the
    // return; a plain local array would not allow that.
    return kNames;
}

// The counterpart for the long slots, chosen when the argument is a LongValues. It is inline
// because the body stands in a header: without that, two source files including it would each
// define the function and the link would fail.
inline engine::EnumTable<LongValues> EnumNames(LongValues) {
    // Nothing ties this list to the enum. An enumerator left out here still compiles and is merely
    // absent from the table, so add the name in both places. A misspelt enumerator is a compile
    // error, but a misspelt string is not. The array is constexpr, so its contents are fixed at
    // compile time and do not depend on the order in which static objects are initialised.
    static constexpr engine::EnumEntry<LongValues> kNames[] = {
        {"None", LongValues::None},
        {"Mission_Timer", LongValues::Mission_Timer},
        {"PluginUserId1", LongValues::PluginUserId1},
        {"PluginUserId2", LongValues::PluginUserId2},
        {"UserNickname_FirstPart", LongValues::UserNickname_FirstPart},
        {"UserNickname_SecondPart", LongValues::UserNickname_SecondPart},
        {"MAX", LongValues::MAX},
    };
    return kNames;
}

// Exists although there is no float slot to name, so generic code can ask for the names of all
// four slot enums in the same way without a special case for this one.
inline engine::EnumTable<FloatValues> EnumNames(FloatValues) {
    // MAX is listed like an ordinary name, here and in the other three tables. Code that walks a
    // table to visit slots has to skip None and MAX itself; for this table that leaves nothing.
    static constexpr engine::EnumEntry<FloatValues> kNames[] = {{"None", FloatValues::None}, {"MAX", FloatValues::MAX}};
    return kNames;
}

// Takes a DoubleValues, which does not convert implicitly to FloatValues or to an integer, so a
// call cannot land on the wrong overload by conversion. A bare number such as EnumNames(0) matches
// none of the four and does not compile.
inline engine::EnumTable<DoubleValues> EnumNames(DoubleValues) {
    // The entry type carries the enum as its template argument, so an entry copied over from the
    // float table without changing FloatValues to DoubleValues would be rejected by the compiler
    // instead of mixing the two.
    static constexpr engine::EnumEntry<DoubleValues> kNames[] = {{"None", DoubleValues::None},
                                                                 {"MAX", DoubleValues::MAX}};
    return kNames;
}

}  // namespace Brisko::UserDataHandling
