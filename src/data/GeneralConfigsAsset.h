/*
 * Holds the game's tuning values as one class made of plain nested records, the fields that use
 * them, and a Fields function in each record that names its members to the serializer. A member
 * left out of Fields is run-time state and does not travel with the asset. Plain values are read
 * straight from the fields, while flag tests, list lookups and choices between fields go through
 * methods that settle index offsets and misses. An A/B group can overwrite values after loading,
 * so a number copied out earlier may be out of date. The codec at the end lets a site weight be
 * absent or shared.
 */
#pragma once
// The general tuning asset: lanes and movement, swipe thresholds, power and collectable values, speed
// steps, energy, chests, ads and offers, prices, login rewards, the wheel of fortune, run bonuses, site
// weights, leaderboard and multiplayer tuning, UI timings, performance limits, two words of boolean
// switches and the A/B test groups. The constructor's defaults are what a field holds when the asset
// data does not set it; the authored asset, a server replacement or an A/B group set the rest.
//
// Fields are declared (and registered for serialization) in the asset's own order, under its names:
// authored and server-sent assets depend on both.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "assets/GlobalType.h"
#include "assets/ResLoadImages.h"
#include "assets/SerializedAsset.h"
#include "core/Enums.h"
#include "data/AbTestEnums.h"
#include "data/ConfigEnums.h"
#include "data/Missions.h"
#include "data/IntValueFlag.h"
#include "data/Structs.h"
#include "data/UserDataValues.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/serialize/Serialize.h"
#include "level/BlockInfo.h"
#include "runner/MovementSettings.h"
#include "ui/Loc.h"

// A reward or price as a serialized record ("Type", "Amount").
template <>
struct engine::ExternalFields<Structs::Value> {
    // The names are registered from outside because this description belongs to a struct declared
    // in another header. It stands before the asset class so that the specialization is known by
    // the time lists of Structs::Value, such as LoginRewards or a shop item's values, are read or
    // written.
    template <class F>
    static void Fields(F& f) {
        f("Type", &Structs::Value::Type)("Amount", &Structs::Value::Amount);
    }
};

// A forward declaration is enough here, as ApplyAbTestGroup takes the registry by reference. Code
// that uses its members has to include the full type.
class ResLoad;

// The lookups of this class answer with pointers and references into its own vectors. These stop
// being valid when the vector grows, is replaced or is destroyed, so look an entry up again after
// the asset has been reloaded or an A/B group applied, and do not store the pointer.
class GeneralConfigsAsset : public SerializedAsset {
public:
    using GLOBALTYPE = Brisko::Base::GLOBALTYPE;
    using IntValues = Brisko::UserDataHandling::IntValues;
    using IntValueFlag = Brisko::UserDataHandling::IntValueFlag;
    using LocID = Loc::ID;
    using Images = ResLoadImages::Images;

    // ---- switch words ----

    enum class BOOLEANFLAGS : int32_t {
        // Apart from None, the values are single bits, each double the one before, so switches
        // combine by addition: ForcedAdsEnabled and ObjectBatchingEnabled together are 1 + 4 = 5.
        // The numbers are what stands in BooleanFlags, so renumbering an entry would change the
        // meaning of existing assets. None as a mask tests nothing, since CheckFlag is true for 0.
        None = 0,
        ForcedAdsEnabled = 1,
        ForcedAdsOnGiveUp = 2,
        ObjectBatchingEnabled = 4,
        ObjectBatchingCombine = 8,
        ObjectBatchingColors = 16,
        MissionEnergyDisabled = 32,
        MissionEnergyDecreaseOnLossOnly = 64,
        TightEnergy = 128,
        ResetDailyMissionProgressShownEveryRun = 256,
        KeepBlockRandomizationListBetweenRuns = 512,
        CollectableCurvesScaleWithSpeed = 1024,
        DisableMirroredBlocks = 2048,
        CanPauseDuringStunt = 4096,
        HideNearMissText = 8192,
        ShowStuntFailText = 16384,
        ShowStuntFailScore = 32768,
        PerMissionHealthSpawnDistance = 65536,
        PerMissionMinMaxSpeed = 131072,
        ApplyMinSpeedImmediately = 262144,
        SimplifiedUIFlow = 524288,
        ForcedUpdate = 1048576,
        ShowGameStartOfferWithoutAnyMissionsCompleted = 2097152,
        DontSpawnExtraHealth = 4194304,
        EnableDestructionRange = 8388608,
        EnableInstakill = 16777216,
        NoRandomizeTransitionOrder = 33554432,
        UseOneStarMissions = 67108864,
        ShowLeaderboardOnApplicationStart = 134217728,
        SpeedPerStar = 268435456,
        ShowLeaderboardAfterMission = 536870912,
        // This is bit 30, the highest that keeps an int32_t positive: the next doubling,
        // 2147483648, is beyond the type's largest value of 2147483647. Further switches go into
        // BOOLEANFLAGS2.
        ShowLeaderboardAfterFreeRun = 1073741824,
    };

    enum class BOOLEANFLAGS2 : int32_t {
        // The second word counts its bits from 1 again, so a number alone does not say which
        // switch is meant: 4 is TrophyRoadEnabled here and ObjectBatchingEnabled in the first
        // word. Values of this enum belong with BooleanFlags2 and CheckFlag2.
        None = 0,
        DisableGhostDataDownload = 1,
        NoContinueIfQualified = 2,
        TrophyRoadEnabled = 4,
        TrophyRoadEventEnabled = 8,
        GhostFilter_Linear_DistanceLimitsRandomly = 16,
        GhostFilter_IncludeSeedsInMinDistance = 32,
        GhostFilter_IncludeSeedsInMaxDistance = 64,
        GhostFilter_Random_IncludeSeedDatas = 128,
        DifferentSubscriptionOfferLayoutForAndroid = 256,
    };

    // ---- shop enumerations ----

    // Where an automatic or menu offer of the shop is placed.
    enum class IAPPlacement : int32_t {
        // None is the default of ShopItem::runtimePlacement. An item can list several placements
        // at once, as ShopItem::placements is a vector and these values are plain numbers, not
        // bits to combine.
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
    // A friend defined inside the class is found through the type of its argument, so generic code
    // can call EnumNames with a placement value without naming GeneralConfigsAsset. The parameter
    // has no name because its type alone picks the table.
    friend engine::EnumTable<IAPPlacement> EnumNames(IAPPlacement) {
        // The table is static, so what is returned can refer to it after the function ends. A new
        // enumerator needs a line here as well: the compiler does not tie the two lists together.
        static constexpr engine::EnumEntry<IAPPlacement> kNames[] = {
            {"None", IAPPlacement::None},
            {"ShopOnly", IAPPlacement::ShopOnly},
            {"MainMenuLeft", IAPPlacement::MainMenuLeft},
            {"MainMenuRight", IAPPlacement::MainMenuRight},
            {"ContinueWithAd_Autom", IAPPlacement::ContinueWithAd_Autom},
            {"SingleRunBonusCharAd_Autom", IAPPlacement::SingleRunBonusCharAd_Autom},
            {"ContinueRun_Autom", IAPPlacement::ContinueRun_Autom},
            {"ShopAndContinueRun", IAPPlacement::ShopAndContinueRun},
            {"MenuBackgroundCharacter", IAPPlacement::MenuBackgroundCharacter},
            {"GameStart_Autom", IAPPlacement::GameStart_Autom},
            {"CharactersScrolledThrough", IAPPlacement::CharactersScrolledThrough},
            {"ReturnToMainMenu_Autom", IAPPlacement::ReturnToMainMenu_Autom},
            {"MainMenuBottomRight", IAPPlacement::MainMenuBottomRight},
        };
        return kNames;
    }

    // UnAvailable is 0 and also the default of ShopItem::availability, so an item built with
    // ShopItem{} counts as not on offer until something sets another state.
    enum class IAPAvailability : int32_t { UnAvailable = 0, RestorableOnly = 1, Available = 2, AvailableForHours = 3 };
    friend engine::EnumTable<IAPAvailability> EnumNames(IAPAvailability) {
        // The texts repeat the enumerators letter by letter, including the capital A in
        // UnAvailable. Correcting the spelling of one text would stop it from matching assets that
        // carry the old name.
        static constexpr engine::EnumEntry<IAPAvailability> kNames[] = {
            {"UnAvailable", IAPAvailability::UnAvailable},
            {"RestorableOnly", IAPAvailability::RestorableOnly},
            {"Available", IAPAvailability::Available},
            {"AvailableForHours", IAPAvailability::AvailableForHours},
        };
        return kNames;
    }

    // How a race finds the ghost runs it plays against.
    enum class GhostDataFindMode : int32_t { None = 0, Random = 1, Linear = 2, LinearAvgDistSplit = 3 };
    // These modes are the choices for MultiplayerSettings::ghostDataFindMode, which starts as
    // Random. The linear multipliers in the same record are tuned separately and keep their values
    // whichever mode is set.
    friend engine::EnumTable<GhostDataFindMode> EnumNames(GhostDataFindMode) {
        static constexpr engine::EnumEntry<GhostDataFindMode> kNames[] = {
            {"None", GhostDataFindMode::None},
            {"Random", GhostDataFindMode::Random},
            {"Linear", GhostDataFindMode::Linear},
            {"LinearAvgDistSplit", GhostDataFindMode::LinearAvgDistSplit},
        };
        return kNames;
    }

    // ---- placeholders for records that other parts of the game define ----

    // One level of a stunt in the character info: its upgrade price and its score.
    struct StuntLevel {
        // The price belongs to the step away from this level and the score to the level itself.
        // CharacterStuntLevel holds these in a list and reaches them by position, so the order of
        // the entries is the order of the levels.
        int32_t UpgradePrice = 0;
        int32_t Score = 0;
        // The serializer passes in a visitor f, which is called with a text name and a member
        // pointer; the result is called again with the next pair, and that makes the chain. The
        // function is static because it describes the type and not one object. When a member is
        // renamed, its quoted name has to stay, since that is what the asset text carries.
        template <class F>
        static void Fields(F& f) {
            f("UpgradePrice", &StuntLevel::UpgradePrice)("Score", &StuntLevel::Score);
        }
    };

    // A site-change weight: it grows by WeightAdd at every addition and falls when chosen. The records of
    // siteValues are shared with the site templates once the asset is linked (held by reference, so a
    // record may be absent).
    struct RandomWeight {
        // The first two numbers are tuning and stay fixed while the game picks sites. Only
        // GetAddedWeight and Chosen, among the methods here, move the third one.
        float WeightAdd = 0;
        float WeightMultOnChoose = 0;
        // This is running state, yet it is registered with the other two, so a record that is
        // written out also carries the weight built up so far. The two-argument constructor leaves
        // it at 0.
        float WeightAccumulated = 0;

        RandomWeight() = default;
        RandomWeight(float weightAdd, float weightMultOnChoose) : WeightAdd(weightAdd), WeightMultOnChoose(weightMultOnChoose) {}

        // Adds WeightAdd to the accumulated weight and answers the new value.
        float GetAddedWeight() {
            // The call changes the record, so asking twice adds twice. With WeightAdd 2 and
            // WeightMultOnChoose 0.5, two calls answer 2 and 4; Chosen then leaves 4 x 0.5 - 2 =
            // 0, and the next call answers 2. The WeightAdd that Chosen takes off is put back by
            // that next call, so the weight seen after a choice is exactly the old weight times
            // the multiplier.
            WeightAccumulated += WeightAdd;
            return WeightAccumulated;
        }
        // The weight after the site was chosen: accumulated x WeightMultOnChoose - WeightAdd.
        void Chosen() { WeightAccumulated = WeightAccumulated * WeightMultOnChoose - WeightAdd; }

        template <class F>
        static void Fields(F& f) {
            f("WeightAdd", &RandomWeight::WeightAdd)("WeightMultOnChoose", &RandomWeight::WeightMultOnChoose)(
                "WeightAccumulated", &RandomWeight::WeightAccumulated);
        }
    };

    // ---- nested records ----

    struct SwipeSettings {
        // This threshold is a length on the glass in centimetres, and the speed thresholds below
        // are in centimetres per second. They must not be mixed with UiPixelDragThreshold, which
        // is in pixels and depends on the screen's density for its real size.
        float SwipeThresholdCentimeter = 0.2f;
        float SwipeThreshold = 40;
        float HoldConfirmDelay = 0.1f;
        bool SwipeCanInterruptHold = false;
        // Speed has its own threshold for down, up and sideways, so one direction can be made
        // harder to trigger without touching the others. They start equal at 2.5, while the
        // cooldowns that follow already differ: 0.35 sideways, 0.4 down and 0.5 up.
        float SwipeDownCmPerSecondThreshold = 2.5f;
        float SwipeUpCmPerSecondThreshold = 2.5f;
        float SwipeLeftRightCmPerSecondThreshold = 2.5f;
        float CooldownAfterSwipeLeftRight = 0.35f;
        float CooldownAfterSwipeDown = 0.4f;
        float CooldownAfterSwipeUp = 0.5f;
        // Pixels; copied into the UI event system's drag threshold whenever the asset is linked.
        int32_t UiPixelDragThreshold = 30;
        template <class F>
        static void Fields(F& f) {
            using S = SwipeSettings;
            // S is a local short name for the record, used to keep the member pointers readable;
            // it has no effect on the registered names.
            f("SwipeThresholdCentimeter", &S::SwipeThresholdCentimeter)("SwipeThreshold", &S::SwipeThreshold)(
                "HoldConfirmDelay", &S::HoldConfirmDelay)("SwipeCanInterruptHold", &S::SwipeCanInterruptHold)(
                "SwipeDownCmPerSecondThreshold", &S::SwipeDownCmPerSecondThreshold)(
                "SwipeUpCmPerSecondThreshold", &S::SwipeUpCmPerSecondThreshold)(
                "SwipeLeftRightCmPerSecondThreshold", &S::SwipeLeftRightCmPerSecondThreshold)(
                "CooldownAfterSwipeLeftRight", &S::CooldownAfterSwipeLeftRight)(
                "CooldownAfterSwipeDown", &S::CooldownAfterSwipeDown)("CooldownAfterSwipeUp", &S::CooldownAfterSwipeUp)(
                "UiPixelDragThreshold", &S::UiPixelDragThreshold);
        }
    };

    struct VehicleInfo {
        // The type is the key that GetVehicleInfo compares, so the position in vehicleInfos has no
        // meaning. If two entries carry the same type, the first one wins and the second is
        // unreachable through that method.
        Enums::VehicleType vehicleType = Enums::VehicleType::None;
        float characterRotationX = 0;
        float vehicleHeightOffset = 0;
        template <class F>
        static void Fields(F& f) {
            f("vehicleType", &VehicleInfo::vehicleType)("characterRotationX", &VehicleInfo::characterRotationX)(
                "vehicleHeightOffset", &VehicleInfo::vehicleHeightOffset);
        }
    };

    struct StuntVehicleSettings {
        // The curves have no default shape here, unlike the numbers around them, so their keys
        // have to come from the asset data.
        engine::AnimationCurve stuntTriggerCurve;
        engine::AnimationCurve stuntJumpCurve;
        float stuntJumpHeight = 4;
        float stuntCameraSmootheningY = 1;
        float stuntCameraOffsetY = -2.5f;
        float stuntRampHeight = 4.6f;
        float stuntRampLength = 18;
        engine::AnimationCurve stuntRampCurve;
        float stuntRampSpeedIncrease = 1.2f;
        // Degrees.
        float stuntRampCharXRotation = -25;
        float stuntFlyHeight = 8;
        float stuntFlyDuration = 1;
        float stuntTutorialFlyDuration = 10;
        float coinCheckRange = 20;
        // Empty until the data fills it, in which case GetVehicleInfo logs a miss for whatever
        // type is asked. That method returns a copy, so changing its result leaves this list as it
        // was; to tune an entry, write to the list itself.
        std::vector<VehicleInfo> vehicleInfos;

        // The first entry of the vehicle type; none: logs "VehicleInfo not found <name>" and answers a
        // zeroed entry.
        VehicleInfo GetVehicleInfo(Enums::VehicleType type) const;

        template <class F>
        static void Fields(F& f) {
            using S = StuntVehicleSettings;
            f("stuntTriggerCurve", &S::stuntTriggerCurve)("stuntJumpCurve", &S::stuntJumpCurve)(
                "stuntJumpHeight", &S::stuntJumpHeight)("stuntCameraSmootheningY", &S::stuntCameraSmootheningY)(
                "stuntCameraOffsetY", &S::stuntCameraOffsetY)("stuntRampHeight", &S::stuntRampHeight)(
                "stuntRampLength", &S::stuntRampLength)("stuntRampCurve", &S::stuntRampCurve)(
                "stuntRampSpeedIncrease", &S::stuntRampSpeedIncrease)("stuntRampCharXRotation", &S::stuntRampCharXRotation)(
                "stuntFlyHeight", &S::stuntFlyHeight)("stuntFlyDuration", &S::stuntFlyDuration)(
                "stuntTutorialFlyDuration", &S::stuntTutorialFlyDuration)("coinCheckRange", &S::coinCheckRange)(
                "vehicleInfos", &S::vehicleInfos);
        }
    };

    struct DestructionRange {
        // The entry names its character itself, so the list needs no fixed order and can leave
        // characters out.
        Enums::Character character = Enums::Character::None;
        float range = 0;
        template <class F>
        static void Fields(F& f) {
            f("character", &DestructionRange::character)("range", &DestructionRange::range);
        }
    };

    struct DestructionRangeSettings {
        // The list sits in a record of its own, which gives it one more level in the asset text:
        // destructionRange, then destructionRanges. Flattening it would change the shape that
        // existing assets follow.
        std::vector<DestructionRange> destructionRanges;
        template <class F>
        static void Fields(F& f) {
            f("destructionRanges", &DestructionRangeSettings::destructionRanges);
        }
    };

    struct PowerupSpawnGroupSettings {
        // GetPowerupSpawnGroupSettings does not compare this value; it takes the entry by
        // position. The field and the position therefore have to agree: the entry for the group of
        // value 3 must be third in the list, at index 2.
        Enums::POWERUPSPAWNGROUP GroupType = Enums::POWERUPSPAWNGROUP::None;
        float PowerupSpawnDistance = 200;
        // Kept apart from the distance so that either can be tuned alone. Nothing in the record
        // limits it to less than PowerupSpawnDistance, so that relation is up to the data.
        float PowerupSpawnDistanceVariance = 50;
        template <class F>
        static void Fields(F& f) {
            using S = PowerupSpawnGroupSettings;
            f("GroupType", &S::GroupType)("PowerupSpawnDistance", &S::PowerupSpawnDistance)(
                "PowerupSpawnDistanceVariance", &S::PowerupSpawnDistanceVariance);
        }
    };

    struct RunBonus {
        // The field has the same name as its type. Writing the type with Enums:: in front keeps it
        // reachable, because inside this struct the bare name means the field.
        Enums::RunBonusType RunBonusType = Enums::RunBonusType::None;
        float BasicValue = 0;
        float ImprovedValue = 0;
        // Both switches start as false, so an entry that the data leaves at its defaults is marked
        // for neither missions nor free runs.
        bool AvailableInMissions = false;
        bool AvailableInFreeRun = false;
        int32_t AvailableAfterMission = 0;
        template <class F>
        static void Fields(F& f) {
            f("RunBonusType", &RunBonus::RunBonusType)("BasicValue", &RunBonus::BasicValue)(
                "ImprovedValue", &RunBonus::ImprovedValue)("AvailableInMissions", &RunBonus::AvailableInMissions)(
                "AvailableInFreeRun", &RunBonus::AvailableInFreeRun)("AvailableAfterMission", &RunBonus::AvailableAfterMission);
        }
    };

    struct RunBonuses {
        // This applies to the list as a whole, which is why it sits beside the entries and not
        // inside them.
        int32_t improvedValueChanceWhenAllUnlocked = 0;
        std::vector<RunBonus> runBonuses;

        // The entry at `index`. Out of range: logs "RunBonuses index oob <index>" and answers an empty
        // entry (a write through it changes nothing in the list).
        RunBonus& operator[](int32_t index);
        // The const overload gives read access through a const asset, with the same check and log
        // as the mutable one. On a miss its reference is to a per-thread scratch entry, so copy
        // the values out if they must outlive the next miss.
        const RunBonus& operator[](int32_t index) const;
        // The size is given as int32_t to match the index type, so a loop from 0 to Length() - 1
        // stays in range without a cast. An empty list gives 0 and such a loop does not run.
        int32_t Length() const { return static_cast<int32_t>(runBonuses.size()); }

        template <class F>
        static void Fields(F& f) {
            f("improvedValueChanceWhenAllUnlocked", &RunBonuses::improvedValueChanceWhenAllUnlocked)(
                "runBonuses", &RunBonuses::runBonuses);
        }
    };

    struct CharacterStuntLevel {
        // FindStuntPrices searches by this value, and the indexer puts it in its log line. An
        // entry left at None is found only by asking for None.
        Enums::StuntType StuntType = Enums::StuntType::None;
        // Valid indexes run from 0 to Length() - 1. A miss answers a level with price 0 and score
        // 0, which looks the same as a free upgrade, so compare with Length() before taking the
        // price as real.
        std::vector<StuntLevel> stuntLevels;

        // The level at `index` (its price is what upgrading from that level costs). Out of range: logs
        // "CharacterStuntLevel index oob <index> <stunt>" and answers an empty level.
        StuntLevel& operator[](int32_t index);
        // It behaves like the mutable overload and shares its scratch level per thread, so two
        // missed lookups refer to one and the same object.
        const StuntLevel& operator[](int32_t index) const;
        int32_t Length() const { return static_cast<int32_t>(stuntLevels.size()); }

        template <class F>
        static void Fields(F& f) {
            f("StuntType", &CharacterStuntLevel::StuntType)("stuntLevels", &CharacterStuntLevel::stuntLevels);
        }
    };

    struct StuntPrices {
        // The name occurs twice on the way down: this list holds one table per stunt, and each
        // table has its own stuntLevels with the levels. FindStuntPrices walks the outer list and
        // the table's operator[] reaches into the inner one.
        std::vector<CharacterStuntLevel> stuntLevels;
        template <class F>
        static void Fields(F& f) {
            f("stuntLevels", &StuntPrices::stuntLevels);
        }
    };

    struct NearMissSettings {
        // Range and points default to 0, so the feature has no values of its own until the asset
        // provides them.
        float maxRange = 0;
        int32_t points = 0;
        template <class F>
        static void Fields(F& f) {
            f("maxRange", &NearMissSettings::maxRange)("points", &NearMissSettings::points);
        }
    };

    struct DestructionCoinSettings {
        // These four belong together: a count first, then where the coins appear, then two
        // modifiers for their motion. They have working defaults, so an asset may leave the whole
        // record out.
        int32_t CoinsFromDestroyedObstacles = 6;
        float CoinSpawnDistance = 20;
        float CoinSpeedModifier = 60;
        float CoinHeightModifier = 3;
        template <class F>
        static void Fields(F& f) {
            using S = DestructionCoinSettings;
            f("CoinsFromDestroyedObstacles", &S::CoinsFromDestroyedObstacles)("CoinSpawnDistance", &S::CoinSpawnDistance)(
                "CoinSpeedModifier", &S::CoinSpeedModifier)("CoinHeightModifier", &S::CoinHeightModifier);
        }
    };

    struct CharacterUnlockValues {
        // The lists place an entry by character number, so this value has to agree with the
        // position: character 3 is entry 2.
        Enums::Character characterType = Enums::Character::None;
        Enums::UnlockType UnlockType = Enums::UnlockType::None;
        int32_t UnlockPrice = 0;
        int32_t RunBonusAvailabilityLevel = 0;
        int32_t RunsToGetIntoPool = 0;
        // This names the saved number that goes with the hours in GetIntoPoolAfterHours; it is a
        // key into the user data and not a time. None is the default.
        IntValues GetIntoPoolTimerSaveValue = IntValues::None;
        int32_t GetIntoPoolAfterHours = 0;
        // GetPrice answers this instead of UnlockPrice for entries of the CompleteMissions kind.
        // It starts at 0 and is a registered field like the rest, so until a value is put here
        // such an entry has a price of 0.
        int32_t UnlockPriceRuntime = 0;
        template <class F>
        static void Fields(F& f) {
            using S = CharacterUnlockValues;
            f("characterType", &S::characterType)("UnlockType", &S::UnlockType)("UnlockPrice", &S::UnlockPrice)(
                "RunBonusAvailabilityLevel", &S::RunBonusAvailabilityLevel)("RunsToGetIntoPool", &S::RunsToGetIntoPool)(
                "GetIntoPoolTimerSaveValue", &S::GetIntoPoolTimerSaveValue)(
                "GetIntoPoolAfterHours", &S::GetIntoPoolAfterHours)("UnlockPriceRuntime", &S::UnlockPriceRuntime);
        }
    };

    struct CharacterUnlocks {
        // Entry n-1 belongs to character n.
        std::vector<CharacterUnlockValues> unlockValues;
        // The sign is the on/off switch: -1, like other negative values, leaves the entries' own
        // prices in force, and 0 or more replaces them. Zero is therefore a real price and cannot
        // be used to mean "not set".
        int32_t allCharacterOverridePrice = -1;

        // The price of the entry: UnlockPriceRuntime for CompleteMissions, else allCharacterOverridePrice
        // when that is 0 or more, else UnlockPrice.
        int32_t GetPrice(const CharacterUnlockValues& entry) const;

        template <class F>
        static void Fields(F& f) {
            f("unlockValues", &CharacterUnlocks::unlockValues)(
                "allCharacterOverridePrice", &CharacterUnlocks::allCharacterOverridePrice);
        }
    };

    struct LeaderboardSettings {
        // The record starts with zero scores and empty lists, so it takes its whole content from
        // the data. Check the size of rewards and character24hBaseValues before indexing them, as
        // plain vectors do no check of their own in operator[].
        int32_t base24HScore = 0;
        float varMin = 0;
        float varMax = 0;
        std::vector<int32_t> rewards;
        std::vector<int32_t> character24hBaseValues;
        template <class F>
        static void Fields(F& f) {
            using S = LeaderboardSettings;
            f("base24HScore", &S::base24HScore)("varMin", &S::varMin)("varMax", &S::varMax)("rewards", &S::rewards)(
                "character24hBaseValues", &S::character24hBaseValues);
        }
    };

    struct FreeRunOpponent {
        // This record serves two lists: the asset's own FreeRunOpponents and the freeRunOpponents
        // of an A/B group. A field added here shows up in both places of the asset text.
        std::string OpponentName;
        Images OpponentIcon = Images::None;
        int32_t OpponentScore = 0;
        int32_t RewardWhenPassed = 0;
        template <class F>
        static void Fields(F& f) {
            f("OpponentName", &FreeRunOpponent::OpponentName)("OpponentIcon", &FreeRunOpponent::OpponentIcon)(
                "OpponentScore", &FreeRunOpponent::OpponentScore)("RewardWhenPassed", &FreeRunOpponent::RewardWhenPassed);
        }
    };

    struct SiteValue {
        // The position in SiteValues::sites decides which site an entry stands for, so this value
        // has to match it: site 1 is entry 0.
        Enums::Site site = Enums::Site::None;
        int32_t distance = 0;
        bool tryQuickOptionalSiteChangeFirst = false;
        int32_t quickChangeDistance = 0;
        // The three weights are separate records, so the ways of changing site build up their
        // chances independently. Copying a SiteValue copies the pointers and not the records,
        // which means both copies then move the same WeightAccumulated. Test for null before use,
        // as an entry without a weight is valid.
        std::shared_ptr<RandomWeight> WeightPickByRandom;
        std::shared_ptr<RandomWeight> WeightOptionalTransition;
        std::shared_ptr<RandomWeight> WeightForcedTransition;
        template <class F>
        static void Fields(F& f) {
            using S = SiteValue;
            f("site", &S::site)("distance", &S::distance)("tryQuickOptionalSiteChangeFirst", &S::tryQuickOptionalSiteChangeFirst)(
                "quickChangeDistance", &S::quickChangeDistance)("WeightPickByRandom", &S::WeightPickByRandom)(
                "WeightOptionalTransition", &S::WeightOptionalTransition)("WeightForcedTransition", &S::WeightForcedTransition);
        }
    };

    struct SiteValues {
        // A limit for the whole table, and 0 unless the data sets it. It says nothing about how
        // many entries sites has.
        int32_t maxBlocksInAvailableList = 0;
        // Entry k belongs to site k+1.
        std::vector<SiteValue> sites;
        template <class F>
        static void Fields(F& f) {
            f("maxBlocksInAvailableList", &SiteValues::maxBlocksInAvailableList)("sites", &SiteValues::sites);
        }
    };

    // Seconds.
    struct UiSettings {
        // The times start at 0, so a display that takes its length from here has no duration until
        // the asset sets one.
        float MenuLoadingScreenFadeDuration = 0;
        float MissionWinFlashOnDuration = 0;
        float MissionWinFlashOffDuration = 0;
        float TutorialInputDisableTime = 0;
        float MinimumPanelDisplayTime = 0;
        template <class F>
        static void Fields(F& f) {
            using S = UiSettings;
            f("MenuLoadingScreenFadeDuration", &S::MenuLoadingScreenFadeDuration)(
                "MissionWinFlashOnDuration", &S::MissionWinFlashOnDuration)(
                "MissionWinFlashOffDuration", &S::MissionWinFlashOffDuration)(
                "TutorialInputDisableTime", &S::TutorialInputDisableTime)("MinimumPanelDisplayTime", &S::MinimumPanelDisplayTime);
        }
    };

    struct GameplayUiQueue {
        // The entry is labelled with its item type, so queueSettings can hold just the types that
        // need their own timing.
        Enums::RewardQueueItemType itemType = Enums::RewardQueueItemType::None;
        float displayTime = 0;
        float minDisplayTime = 0;
        float fadeDurationOutSeconds = 0;
        template <class F>
        static void Fields(F& f) {
            f("itemType", &GameplayUiQueue::itemType)("displayTime", &GameplayUiQueue::displayTime)(
                "minDisplayTime", &GameplayUiQueue::minDisplayTime)("fadeDurationOutSeconds", &GameplayUiQueue::fadeDurationOutSeconds);
        }
    };

    struct GameplayUiSettings {
        // The delays and the queue come from the data, as their defaults are 0, false or empty.
        // The three teleporter values below have defaults of their own, so an asset that does not
        // mention them still gets a visible effect.
        float delayAfterQuickItemChange = 0;
        float delayBeforeStuntScoreAppear = 0;
        bool fixedStuntScoreDuration = false;
        float stuntScoreScrollDuration = 0;
        std::vector<GameplayUiQueue> queueSettings;
        float teleporter_wormholeAppearDuration = 0.15f;
        float teleporter_wormholeMinimumDuration = 2;
        float teleporter_wormholeFadeOutDuration = 0.7f;
        template <class F>
        static void Fields(F& f) {
            using S = GameplayUiSettings;
            f("delayAfterQuickItemChange", &S::delayAfterQuickItemChange)(
                "delayBeforeStuntScoreAppear", &S::delayBeforeStuntScoreAppear)(
                "fixedStuntScoreDuration", &S::fixedStuntScoreDuration)("stuntScoreScrollDuration", &S::stuntScoreScrollDuration)(
                "queueSettings", &S::queueSettings)("teleporter_wormholeAppearDuration", &S::teleporter_wormholeAppearDuration)(
                "teleporter_wormholeMinimumDuration", &S::teleporter_wormholeMinimumDuration)(
                "teleporter_wormholeFadeOutDuration", &S::teleporter_wormholeFadeOutDuration);
        }
    };

    // Speed steps by mission difficulty index.
    struct MissionSettings {
        // With these defaults index 0 runs from 1 to 2, index 1 from 2 to 3 and other indexes from
        // 3 to 5; an index of -1 gets the third pair as well. The getters do not compare the two
        // ends, so keeping each minimum at or below its maximum is up to the data.
        int32_t defaultMinSpeed1 = 1;
        int32_t defaultMaxSpeed1 = 2;
        int32_t defaultMinSpeed2 = 2;
        int32_t defaultMaxSpeed2 = 3;
        int32_t defaultMinSpeed3 = 3;
        int32_t defaultMaxSpeed3 = 5;

        // Index 0 or 1 answers that step; any other index the third.
        int32_t GetMinSpeed(int32_t index) const;
        // Pass the same index as to GetMinSpeed: the two methods choose their step by the same
        // rule, and different indexes would join the ends of two different steps.
        int32_t GetMaxSpeed(int32_t index) const;

        template <class F>
        static void Fields(F& f) {
            using S = MissionSettings;
            f("defaultMinSpeed1", &S::defaultMinSpeed1)("defaultMaxSpeed1", &S::defaultMaxSpeed1)(
                "defaultMinSpeed2", &S::defaultMinSpeed2)("defaultMaxSpeed2", &S::defaultMaxSpeed2)(
                "defaultMinSpeed3", &S::defaultMinSpeed3)("defaultMaxSpeed3", &S::defaultMaxSpeed3);
        }
    };

    struct MultiplayerReward {
        // The position stands beside its rewards as a number in the record, so the list may skip
        // positions. A single position can give several rewards, since rewards is a list of type
        // and amount pairs.
        int32_t minTargetPos = 0;
        std::vector<Structs::Value> rewards;
        template <class F>
        static void Fields(F& f) {
            f("minTargetPos", &MultiplayerReward::minTargetPos)("rewards", &MultiplayerReward::rewards);
        }
    };

    struct MultiplayerQualifier {
        // Tuning of a race is nested three deep: MultiplayerSettings holds qualifiers, a qualifier
        // holds reward entries, and a reward entry holds the values paid out. Each of those lists
        // may be empty, so check before taking a first or last entry.
        int32_t targetPosition = 0;
        std::vector<MultiplayerReward> multiplayerRewards;
        template <class F>
        static void Fields(F& f) {
            f("targetPosition", &MultiplayerQualifier::targetPosition)(
                "multiplayerRewards", &MultiplayerQualifier::multiplayerRewards);
        }
    };

    struct MultiplayerSettings {
        std::vector<MultiplayerQualifier> qualifiers;
        int32_t qualifierOpponentCount = 0;
        int32_t maxVisibleCharacters = 15;
        GhostDataFindMode ghostDataFindMode = GhostDataFindMode::Random;
        // The default of infinity is larger than any finite difference, so no measured distance
        // reaches it until the asset sets a real number. Take care when calculating with it:
        // infinity minus infinity is not a number, and comparisons with that are false.
        float deltaNeededToDeadGhostToChangePosition = std::numeric_limits<float>::infinity();
        int32_t seedGhostDataBucketExtraValue = 0;
        // The multipliers come in pairs of lower and upper end. The pair for the minimum distance
        // is 1 and 1, a range of a single value, while 0.2 to 0.6 leaves room for variation.
        // Raising a lower end above its upper end turns the range round, which nothing here
        // prevents.
        float linearMaxDistMultiplierMin = 0.2f;
        float linearMaxDistMultiplierMax = 0.6f;
        float linearMinDistMultiplierMin = 1;
        float linearMinDistMultiplierMax = 1;
        float linearAvgDistSplitMultiplierMin = 0.75f;
        float linearAvgDistSplitMultiplierMax = 0.9f;
        template <class F>
        static void Fields(F& f) {
            using S = MultiplayerSettings;
            f("qualifiers", &S::qualifiers)("qualifierOpponentCount", &S::qualifierOpponentCount)(
                "maxVisibleCharacters", &S::maxVisibleCharacters)("ghostDataFindMode", &S::ghostDataFindMode)(
                "deltaNeededToDeadGhostToChangePosition", &S::deltaNeededToDeadGhostToChangePosition)(
                "seedGhostDataBucketExtraValue", &S::seedGhostDataBucketExtraValue)(
                "linearMaxDistMultiplierMin", &S::linearMaxDistMultiplierMin)(
                "linearMaxDistMultiplierMax", &S::linearMaxDistMultiplierMax)(
                "linearMinDistMultiplierMin", &S::linearMinDistMultiplierMin)(
                "linearMinDistMultiplierMax", &S::linearMinDistMultiplierMax)(
                "linearAvgDistSplitMultiplierMin", &S::linearAvgDistSplitMultiplierMin)(
                "linearAvgDistSplitMultiplierMax", &S::linearAvgDistSplitMultiplierMax);
        }
    };

    struct CollisionEffectSettings {
        // This value is a label: GetCollisionEffectSettings takes the entry by position and does
        // not compare it. An entry inserted in the middle of the list therefore shifts the effects
        // of the types behind it, even if the labels are right.
        Enums::CollisionAnimType collisionAnimType = Enums::CollisionAnimType::Default;
        engine::Vector3 positionOffset;
        engine::Vector3 rotationOffset;
        template <class F>
        static void Fields(F& f) {
            f("collisionAnimType", &CollisionEffectSettings::collisionAnimType)(
                "positionOffset", &CollisionEffectSettings::positionOffset)("rotationOffset", &CollisionEffectSettings::rotationOffset);
        }
    };

    struct PerformanceSettings {
        // 0 or less: the load queue's own limit of 15.
        int32_t maxSimultaneousResourceLoads = 0;
        template <class F>
        static void Fields(F& f) {
            f("maxSimultaneousResourceLoads", &PerformanceSettings::maxSimultaneousResourceLoads);
        }
    };

    struct WheelOfFortuneReward {
        // A reward with no type, no amount and no weight is the default, so an added entry needs
        // all three set to have an effect.
        GLOBALTYPE type = GLOBALTYPE::None;
        int32_t amount = 0;
        float chanceWeight = 0;
        template <class F>
        static void Fields(F& f) {
            f("type", &WheelOfFortuneReward::type)("amount", &WheelOfFortuneReward::amount)(
                "chanceWeight", &WheelOfFortuneReward::chanceWeight);
        }
    };

    struct WheelOfFortuneSettings {
        // Mind the unit: this is in minutes, and 180 of them are 3 hours, while other timers of
        // the asset count in hours or seconds.
        int32_t freeSpinsDurationMinutes = 180;
        int32_t freeSpinsAmount = 3;
        int32_t extraSpinsFromAd = 3;
        // The list is empty by default while the spin counts are not, so spins can exist without
        // anything to win. Code that picks a reward has to deal with an empty list first.
        std::vector<WheelOfFortuneReward> rewards;
        template <class F>
        static void Fields(F& f) {
            using S = WheelOfFortuneSettings;
            f("freeSpinsDurationMinutes", &S::freeSpinsDurationMinutes)("freeSpinsAmount", &S::freeSpinsAmount)(
                "extraSpinsFromAd", &S::extraSpinsFromAd)("rewards", &S::rewards);
        }
    };

    // A store product or offer (a value record: copied whole when assigned).
    struct ShopItem {
        // Store product id.
        std::string shopID;
        LocID itemName = LocID::loc_none;
        // GetSpecialOfferIndexWithSaveValue searches by this flag and answers the first match, so
        // a flag shared by two special offers leads to the one earlier in the list.
        IntValueFlag nonConsumableSaveValue = IntValueFlag::None;
        std::vector<Structs::Value> itemValues;
        LocID offerDescription = LocID::loc_none;
        LocID secondOfferDescription = LocID::loc_none;
        std::vector<Images> itemImages;
        std::vector<LocID> itemNames;
        float offlinePrice = 0;
        bool showValueStamp = false;
        LocID valueStampText = LocID::loc_none;
        std::string valueStampTextArg;
        // A plain number of hours, paired with availabilityHoursSaveValue further down, which
        // names the saved value that goes with it. IAPAvailability::AvailableForHours is a
        // separate state and is not set by filling in the hours.
        int32_t availabilityInHours = 0;
        IAPAvailability availability = IAPAvailability::UnAvailable;
        IntValues availabilityHoursSaveValue = IntValues::None;
        IntValueFlag ifTrialSaveValue = IntValueFlag::None;
        IntValues purchaseCountSaveValue = IntValues::None;
        // A list, so several save flags can be named for one item; it is empty by default and then
        // names none.
        std::vector<IntValueFlag> blockingSaveValues;
        std::vector<IAPPlacement> placements;
        Enums::OfferLayoutType layoutType = Enums::OfferLayoutType::OfferLayout_Default;
        // A single placement, in contrast to the list above it. It is registered with the other
        // fields, so whatever is put here is also part of a written item.
        IAPPlacement runtimePlacement = IAPPlacement::None;
        bool isSubscription = false;
        template <class F>
        static void Fields(F& f) {
            using S = ShopItem;
            f("shopID", &S::shopID)("itemName", &S::itemName)("nonConsumableSaveValue", &S::nonConsumableSaveValue)(
                "itemValues", &S::itemValues)("offerDescription", &S::offerDescription)(
                "secondOfferDescription", &S::secondOfferDescription)("itemImages", &S::itemImages)("itemNames", &S::itemNames)(
                "offlinePrice", &S::offlinePrice)("showValueStamp", &S::showValueStamp)("valueStampText", &S::valueStampText)(
                "valueStampTextArg", &S::valueStampTextArg)("availabilityInHours", &S::availabilityInHours)(
                "availability", &S::availability)("availabilityHoursSaveValue", &S::availabilityHoursSaveValue)(
                "ifTrialSaveValue", &S::ifTrialSaveValue)("purchaseCountSaveValue", &S::purchaseCountSaveValue)(
                "blockingSaveValues", &S::blockingSaveValues)("placements", &S::placements)("layoutType", &S::layoutType)(
                "runtimePlacement", &S::runtimePlacement)("isSubscription", &S::isSubscription);
        }
    };

    struct Benefit {
        // Name, image and value are one each here, where a ShopItem has lists of them, so the two
        // records cannot stand in for each other.
        LocID itemName = LocID::loc_none;
        Images itemImage = Images::None;
        Structs::Value itemValue;
        IntValueFlag benefitSaveValueFlag = IntValueFlag::None;
        template <class F>
        static void Fields(F& f) {
            f("itemName", &Benefit::itemName)("itemImage", &Benefit::itemImage)("itemValue", &Benefit::itemValue)(
                "benefitSaveValueFlag", &Benefit::benefitSaveValueFlag);
        }
    };

    struct SubscriberBenefits {
        // One flag covers the whole group of benefits; a benefit can carry a further flag of its
        // own in benefitSaveValueFlag.
        IntValueFlag requiredSaveValue = IntValueFlag::None;
        std::vector<Benefit> subscriberBenefits;
        template <class F>
        static void Fields(F& f) {
            f("requiredSaveValue", &SubscriberBenefits::requiredSaveValue)(
                "subscriberBenefits", &SubscriberBenefits::subscriberBenefits);
        }
    };

    struct Shop {
        int32_t daysOffersAreForced = 0;
        IntValues offersForcedDaysSaveValue = IntValues::None;
        // The four lists hold the same record type but are kept apart. An index is valid for one
        // list alone: the result of GetSpecialOfferIndexWithSaveValue is a position in
        // SpecialOffers and must not be used on ShopItems.
        std::vector<ShopItem> SpecialOffers;
        std::vector<ShopItem> PossibleFreeItems;
        std::vector<ShopItem> ShopItems;
        std::vector<ShopItem> Subscriptions;
        // Unlike the lists above, this holds groups of benefits and not items for sale. The name
        // is used again one level down for the benefits in a group.
        std::vector<SubscriberBenefits> subscriberBenefits;
        template <class F>
        static void Fields(F& f) {
            f("daysOffersAreForced", &Shop::daysOffersAreForced)("offersForcedDaysSaveValue", &Shop::offersForcedDaysSaveValue)(
                "SpecialOffers", &Shop::SpecialOffers)("PossibleFreeItems", &Shop::PossibleFreeItems)(
                "ShopItems", &Shop::ShopItems)("Subscriptions", &Shop::Subscriptions)(
                "subscriberBenefits", &Shop::subscriberBenefits);
        }
    };

    // ---- A/B test groups ----

    struct AbTestValue_Float {
        // An override is a pair of what to change and the new value. Selecting the target by enum
        // keeps the group data independent of the layout of this class; None is the default, so an
        // entry must name its target.
        AbTestValues::AB_TEST_VALUES_FLOAT type = AbTestValues::AB_TEST_VALUES_FLOAT::None;
        float value = 0;
        template <class F>
        static void Fields(F& f) {
            f("type", &AbTestValue_Float::type)("value", &AbTestValue_Float::value);
        }
    };
    struct AbTestValue_Int {
        // Kept apart from the float overrides so that whole numbers stay exact: a float holds
        // integers without loss up to 16777216, and an int32_t goes far beyond that.
        AbTestValues::AB_TEST_VALUES_INT type = AbTestValues::AB_TEST_VALUES_INT::None;
        int32_t value = 0;
        template <class F>
        static void Fields(F& f) {
            f("type", &AbTestValue_Int::type)("value", &AbTestValue_Int::value);
        }
    };
    struct AbTestValue_Color {
        AbTestValues::AB_TEST_VALUES_COLOR type = AbTestValues::AB_TEST_VALUES_COLOR::None;
        // Colours live in lists such as ObjectRandomizeColorPalette, so a type alone would not say
        // which one is meant; the index adds the position. A bare type and value, as for floats,
        // would not be enough.
        int32_t index = 0;
        engine::Color value{0.0f, 0.0f, 0.0f, 0.0f};
        template <class F>
        static void Fields(F& f) {
            f("type", &AbTestValue_Color::type)("index", &AbTestValue_Color::index)("value", &AbTestValue_Color::value);
        }
    };
    struct AbTestValue_Flag {
        // Stored as a number, so one entry can name several switches: 3 covers ForcedAdsEnabled
        // (1) and ForcedAdsOnGiveUp (2).
        int32_t flag = 0;  // a BOOLEANFLAGS mask
        bool enable = false;
        template <class F>
        static void Fields(F& f) {
            f("flag", &AbTestValue_Flag::flag)("enable", &AbTestValue_Flag::enable);
        }
    };
    struct AbTestValue_Flag2 {
        // The same number means another switch than in AbTestValue_Flag: 1 is
        // DisableGhostDataDownload here. An entry moved from one list to the other would act on an
        // unrelated setting.
        int32_t flag = 0;  // a BOOLEANFLAGS2 mask
        bool enable = false;
        template <class F>
        static void Fields(F& f) {
            f("flag", &AbTestValue_Flag2::flag)("enable", &AbTestValue_Flag2::enable);
        }
    };
    // No curve kind is defined, so none is applied.
    struct AbTestValue_Curve {
        // The record is registered all the same, so curve entries in an asset keep their place in
        // the text.
        AbTestValues::AB_TEST_VALUES_CURVE type = AbTestValues::AB_TEST_VALUES_CURVE::None;
        engine::AnimationCurve value;
        template <class F>
        static void Fields(F& f) {
            f("type", &AbTestValue_Curve::type)("value", &AbTestValue_Curve::value);
        }
    };
    struct MissionIndexValues {
        // Goal and reward have separate indexes, so a mission can keep its goals and pay the
        // rewards of another one: {4, 1} takes the goals of mission 4 and the rewards of mission
        // 1. Both count from 0.
        int32_t goalIndex = 0;
        int32_t rewardIndex = 0;
        template <class F>
        static void Fields(F& f) {
            f("goalIndex", &MissionIndexValues::goalIndex)("rewardIndex", &MissionIndexValues::rewardIndex);
        }
    };
    // A re-indexing of the mission list: entry i takes the goal values of mission goalIndex and the
    // rewards of mission rewardIndex.
    struct MissionIndexes {
        std::vector<MissionIndexValues> missionIndexes;
        // Every entry maps to its own position (the identity).
        void Reset() {
            // The length stays as it is; only the contents change. Three entries become {0,0},
            // {1,1} and {2,2}, and an empty list stays empty, so give the list its size before
            // calling Reset.
            for (size_t i = 0; i < missionIndexes.size(); ++i)
                missionIndexes[i] = MissionIndexValues{static_cast<int32_t>(i), static_cast<int32_t>(i)};
        }
        template <class F>
        static void Fields(F& f) {
            f("missionIndexes", &MissionIndexes::missionIndexes);
        }
    };
    struct BlockOverride {
        // The site is the key of the override, and the blocks for the level and for transitions
        // are two separate references, so an entry can name one of them and leave the other unset.
        Enums::Site site = Enums::Site::None;
        engine::Ptr<BlockInfo> levelBlocks;
        engine::Ptr<BlockInfo> transitionBlocks;
        template <class F>
        static void Fields(F& f) {
            f("site", &BlockOverride::site)("levelBlocks", &BlockOverride::levelBlocks)(
                "transitionBlocks", &BlockOverride::transitionBlocks);
        }
    };
    struct AbTestValue_ShopItem {
        // This enum starts at SpecialOffers and not at a neutral None. An entry left at its
        // defaults therefore points to position 0 of that list, so set both the list and the index
        // on purpose.
        AbTestValues::ShopItemType productType = AbTestValues::ShopItemType::SpecialOffers;
        int32_t index = 0;
        // The override carries a complete item and not a set of changes. A member that the entry
        // does not mention holds the default of ShopItem, not the value of the item at that index.
        ShopItem shopItem;
        template <class F>
        static void Fields(F& f) {
            f("productType", &AbTestValue_ShopItem::productType)("index", &AbTestValue_ShopItem::index)(
                "shopItem", &AbTestValue_ShopItem::shopItem);
        }
    };

    // An A/B test group: a share of the players and the overrides applied to them.
    struct AbTestGroup {
        std::string groupName;
        // The share is a whole percentage and starts at 50. It belongs to this group alone: the
        // record does not check that the groups of a list add up to 100 or less.
        int32_t percentageOfUsers = 50;
        // Overrides are sorted into one list per value type, since each needs its own kind of
        // record. Empty lists are normal and mean that the group leaves that kind of setting
        // alone.
        std::vector<AbTestValue_Float> floats;
        std::vector<AbTestValue_Int> ints;
        std::vector<AbTestValue_Color> colors;
        std::vector<AbTestValue_Flag> flags;
        std::vector<AbTestValue_Flag2> flags2;
        std::vector<AbTestValue_Curve> curves;
        // A replacement mission list, or the list in its serialized form: the UTF-8 JSON text of a
        // MissionsAsset, carried as Base64 text in the tuning asset's JSON.
        engine::Ptr<MissionsAsset> missionsAsset;
        // This is a second way to supply the list that missionsAsset refers to. After
        // PostDeserialize the text is gone, so code that runs later has to look at missionsAsset.
        std::string missionAssetBytes;
        bool missionAssetNoInPlaceSerialize = false;
        MissionIndexes missionIndexes;
        std::vector<BlockOverride> blockOverrides;
        std::vector<FreeRunOpponent> freeRunOpponents;
        std::vector<AbTestValue_ShopItem> shop;
        // Holds a mission list read from missionAssetBytes (not a field).
        std::shared_ptr<MissionsAsset> ownedMissionsAsset;
        // ownedMissionsAsset is left out of this list on purpose: it is a run-time owner with
        // nothing to store. As it is a shared_ptr, copying a group makes both copies hold the same
        // mission list, which lives until the last of them is gone.
        template <class F>
        static void Fields(F& f) {
            using S = AbTestGroup;
            f("groupName", &S::groupName)("percentageOfUsers", &S::percentageOfUsers)("floats", &S::floats)(
                "ints", &S::ints)("colors", &S::colors)("flags", &S::flags)("flags2", &S::flags2)("curves", &S::curves)(
                "missionsAsset", &S::missionsAsset)("missionAssetBytes", &S::missionAssetBytes)(
                "missionAssetNoInPlaceSerialize", &S::missionAssetNoInPlaceSerialize)(
                "missionIndexes", &S::missionIndexes)("blockOverrides", &S::blockOverrides)(
                "freeRunOpponents", &S::freeRunOpponents)("shop", &S::shop);
        }
    };

    // ---- fields, in the asset's order ----

    // Identity and A/B tests.
    std::string ConfigVersionName;
    bool AbTestApplied = false;
    // This is the list for platforms without one of their own. GetAbTestGroups falls back to it,
    // so it is the one to fill when the groups do not differ by platform.
    std::vector<AbTestGroup> AbTestGroups;
    // A single entry here is enough to replace the general list: with three general groups and one
    // Android group, GetAbTestGroups answers one group. Groups that should run in both cases have
    // to be entered twice.
    std::vector<AbTestGroup> AbTestGroupsAndroid;
    std::vector<AbTestGroup> AbTestGroupsIos;

    // Lanes, movement and collisions.
    float JunctionRotationTime = 0;
    // The width starts at 0, in contrast to LayerHeight, so it has no usable value until the asset
    // sets it. Code that divides by it has to run after the asset is loaded.
    float LaneWidth = 0;
    float LayerHeight = 5;
    SwipeSettings swipeSettings;
    float FullHitThreshold = 0;
    float RampSideHitMaxStep = 1;
    float EnergyFromBattery = 0.5f;
    float MagnetPullRange = 30;
    float MagnetPullSpeedMoreThanPlayerSpeed = 10;
    float DoubleCoinsMaxDistance = 20;
    float DoubleCoinsSpawnAnimationSpeed = 1;
    // A plain int32_t, because a combination such as 5 is no enumerator of BOOLEANFLAGS. Test it
    // through CheckFlag: a comparison with == would fail as soon as a second switch is on.
    int32_t BooleanFlags = 0;
    int32_t BooleanFlags2 = 0;
    int32_t MaxPower = 3;
    int32_t SpeedIncreaseSteps = 5;
    int32_t RunSpeedIncreaseDistance = 1800;

    // Energy, chests and prices.
    int32_t MissionEnergyStartValue = 5;
    int32_t MissionEnergyMax = 5;
    // Seconds.
    int64_t MissionEnergyRecoveryInterval = 600;
    // This timer is in hours and the recovery interval above is in seconds, where 600 is ten
    // minutes. Convert before comparing the two or adding them to a clock time.
    int32_t ChestTimerInHours = 3;
    int32_t OpenChestInstantlyCost = 200;
    int32_t ResourceBaseCost = 1000;
    float CharacterScale = 1;
    float StuntBlockSpacing = 400;
    int32_t FirstStuntMission = 3;
    float ResumeRunCutOffDistance = 40;

    // Ads, offers and run rewards.
    int32_t CoinsFromAd = 200;
    int32_t TokensFromAd = 1;
    int32_t gameEndAdMultiplier = 0;
    int32_t mpCoinsAdMultiplier = 0;
    // Android and iOS have separate counts here, and both are registered whatever platform reads
    // the asset, so that one asset text fits both.
    int32_t RunCountForForcedAd_Android = 0;
    int32_t RunCountForForcedAd_iOS = 0;
    int32_t ForcedContinueWithAdOfferInterval = 0;
    int32_t ForcedSingleRunBonusAdOfferInterval = 0;
    int32_t ForcedReturnToMainMenuOfferInterval = 0;
    int32_t ShowKeepRunningOfferAfterFails = 0;
    int32_t VisitsToHomePanelForBackgroundCharOffer = 0;
    int32_t LaunchesForGameStartOfferInterval = 0;
    // The length of this list is set by the data and is 0 by default, so a position derived from a
    // count of continues has to be checked against its size.
    std::vector<int32_t> ContinueRunCostsWithoutAds;
    int32_t StartupSequenceIndex = 0;
    // Seconds.
    int32_t MinimumTimeWatchAd = 10;
    bool AlwaysCheckMinimumTimeForReward = false;
    int32_t MPAvailableAfterMission = 0;
    int32_t OfferFirstTimeShownAfterMission = 0;
    int32_t OfferShowMissionInterval = 0;
    int32_t singleRunBonusCoins = 3000;
    int32_t ShowHintsCount = 5;

    // Durations (seconds).
    float MovementTransitionDuration = 0.1f;
    float CameraNoiseShakeDuration = 2;
    // The prefix tells two modes apart that are tuned separately, 2 seconds against 3.5; change
    // both when the duration should stay in step.
    float SPImmortalDuration = 2;
    float MPImmortalDuration = 3.5f;

    // Tables and nested settings.
    DestructionRangeSettings destructionRange;
    std::vector<int32_t> FreeRunDistanceTargets;
    std::vector<int32_t> RateMeCheckMissionsCompleted;
    // The position carries the meaning: entry 0 is for group 1. Removing an entry from the middle
    // gives the groups behind it the settings of their neighbours, so change entries in place and
    // add new ones at the end.
    std::vector<PowerupSpawnGroupSettings> DefaultSpawnGroupSettings;
    // The three runner fields repeat the names of their types. The types are written with
    // RunnerSettings:: in front, because the bare names mean the fields inside this class.
    RunnerSettings::BasicRunnerSettings BasicRunnerSettings;
    RunnerSettings::WallRunSettings WallRunSettings;
    RunnerSettings::SuperHeroSettings SuperHeroSettings;
    StuntVehicleSettings stuntVehicleSettings;
    RunBonuses runBonuses;
    Shop shop;
    std::vector<engine::Color> ObjectRandomizeColorPalette;
    std::vector<Structs::Value> LoginRewards;
    // A plain number between the nested records. It stands here, and not with the other chest
    // timer, because the order of the asset decides the place of a field.
    int32_t FreeMysteryChestTimerInHours = 0;
    WheelOfFortuneSettings WheelOfFortune;
    StuntPrices stuntPrices;
    NearMissSettings nearMiss;
    DestructionCoinSettings destructionCoinSettings;
    CharacterUnlocks characterUnlocks;
    LeaderboardSettings leaderboardSettings;
    std::vector<FreeRunOpponent> FreeRunOpponents;
    // The weight records behind the sites are shared objects, so a change made through a site
    // template is also a change to this asset, and the other way round.
    SiteValues siteValues;
    UiSettings uiSettings;
    GameplayUiSettings gameplayUiSettings;
    MissionSettings missionSettings;
    MultiplayerSettings multiplayerSettings;
    // The list needs an entry for a type's value before that type has settings: with two entries,
    // type values 0 and 1 are found and 2 answers nullptr. Callers must expect the null.
    std::vector<CollisionEffectSettings> collisionEffectSettings;
    PerformanceSettings performanceSettings;

    // ---- operations (main thread) ----

    int16_t SerializedVersion() const override { return 15; }

    // True when every bit of the mask is set in BooleanFlags (a mask of 0 is always true).
    bool CheckFlag(BOOLEANFLAGS mask) const;
    // The test asks for all bits and not for one of them. With BooleanFlags at 5, mask 4 gives 5 &
    // 4 = 4 and is true, while mask 6 gives 5 & 6 = 4, which is not 6, and is false. This overload
    // takes combined masks; the enum one covers single switches.
    bool CheckFlag(int32_t mask) const;
    // The same on BooleanFlags2.
    bool CheckFlag2(BOOLEANFLAGS2 mask) const;
    // A raw number reaches either word without complaint from the compiler, so a mask of the first
    // word passed here tests unrelated switches. The enum overloads catch that mix-up, because a
    // BOOLEANFLAGS value does not convert to BOOLEANFLAGS2.
    bool CheckFlag2(int32_t mask) const;

    // ForcedAdsEnabled is set, the features asset's showAdsEnabled is on and the player has no ad-free purchase.
    bool IsForcedAdsEnabled() const;

    // Entry group-1 of DefaultSpawnGroupSettings; out of range: logs
    // "POWERUPSPAWNGROUP oob <number> <name>" and answers nullptr.
    const PowerupSpawnGroupSettings* GetPowerupSpawnGroupSettings(Enums::POWERUPSPAWNGROUP group) const;
    // The entry at the type's value (the list is laid out in enum order); out of range: logs
    // "CollisionEffectSettings oob <number> <name>" and answers nullptr.
    const CollisionEffectSettings* GetCollisionEffectSettings(Enums::CollisionAnimType type) const;

    // Position of the first special offer whose nonConsumableSaveValue is `flag`, else -1.
    int32_t GetSpecialOfferIndexWithSaveValue(IntValueFlag flag) const;
    // No special offer or subscription is offered for a placement: these answer "nothing".
    IAPAvailability GetSpecialOfferAvailabilityWithSaveValue(IntValueFlag flag) const;
    bool IsSpecialOfferAvailableWithPlacement(IAPPlacement placement, bool checkAvailability, bool checkSubscriptions) const;
    ShopItem GetSpecialOfferWithPlacement(IAPPlacement placement, bool checkAvailability, bool checkSubscriptions) const;
    ShopItem GetSubscriptionWithPlacement(IAPPlacement placement, bool checkAvailability) const;

    // The stunt price table of the stunt type; none: logs "Stunt prices not found <number> <name>" and
    // answers nullptr.
    const CharacterStuntLevel* FindStuntPrices(Enums::StuntType type) const;

    // The groups in force: the Android list when it has entries, else the general one (the iOS list is
    // never used).
    const std::vector<AbTestGroup>& GetAbTestGroups() const;

    // Applies one group to this run-time copy and to the registry's mission list and site templates:
    // floats, ints, colours, flags, the mission list, block overrides, free-run opponents, shop items.
    // Bad entries are logged and skipped. A built-in asset refuses ("Cannot apply ab test group to main
    // asset").
    void ApplyAbTestGroup(const AbTestGroup& group, ResLoad& registry);

    // The groups' mission lists in their serialized form (tools write the asset; at run time only
    // PostDeserialize matters).
    bool DrawCustomInspector() const override { return true; }
    // The result type std::any matches the parameter of PostSerialize, so what is set aside before
    // writing can be carried to the step after it without a special type in the base class.
    std::any PreSerialize() override;
    void PostSerialize(std::any state) override;
    // Reading has nothing to set aside beforehand, hence the empty state; the work is done
    // afterwards in PostDeserialize, once the groups' texts are there to convert.
    std::any PreDeserialize() override { return {}; }
    // Each group's missionAssetBytes (Base64 of UTF-8 JSON) becomes its missionsAsset; the bytes are
    // cleared either way.
    void PostDeserialize(std::any state) override;

    // A new field has to be added twice, as a member above and as a pair here, at the same place
    // in the order. Adding just the member compiles without a warning, but the field then keeps
    // its default whatever the asset says.
    template <class F>
    static void Fields(F& f) {
        using G = GeneralConfigsAsset;
        // The fields of the base class come first, ahead of this class's own. The word template is
        // required because the type of f is a template parameter; without it the compiler would
        // read the < as a comparison.
        f.template base<SerializedAsset>();
        // The pairs are split into six statements that follow the groups of fields above. The
        // split has no effect on the order: a statement ends before the next begins, and within a
        // chain a call works on the result of the one before it.
        f("ConfigVersionName", &G::ConfigVersionName)("AbTestApplied", &G::AbTestApplied)("AbTestGroups", &G::AbTestGroups)(
            "AbTestGroupsAndroid", &G::AbTestGroupsAndroid)("AbTestGroupsIos", &G::AbTestGroupsIos);
        f("JunctionRotationTime", &G::JunctionRotationTime)("LaneWidth", &G::LaneWidth)("LayerHeight", &G::LayerHeight)(
            "swipeSettings", &G::swipeSettings)("FullHitThreshold", &G::FullHitThreshold)(
            "RampSideHitMaxStep", &G::RampSideHitMaxStep)("EnergyFromBattery", &G::EnergyFromBattery)(
            "MagnetPullRange", &G::MagnetPullRange)("MagnetPullSpeedMoreThanPlayerSpeed", &G::MagnetPullSpeedMoreThanPlayerSpeed)(
            "DoubleCoinsMaxDistance", &G::DoubleCoinsMaxDistance)(
            "DoubleCoinsSpawnAnimationSpeed", &G::DoubleCoinsSpawnAnimationSpeed)("BooleanFlags", &G::BooleanFlags)(
            "BooleanFlags2", &G::BooleanFlags2)("MaxPower", &G::MaxPower)("SpeedIncreaseSteps", &G::SpeedIncreaseSteps)(
            "RunSpeedIncreaseDistance", &G::RunSpeedIncreaseDistance);
        f("MissionEnergyStartValue", &G::MissionEnergyStartValue)("MissionEnergyMax", &G::MissionEnergyMax)(
            "MissionEnergyRecoveryInterval", &G::MissionEnergyRecoveryInterval)("ChestTimerInHours", &G::ChestTimerInHours)(
            "OpenChestInstantlyCost", &G::OpenChestInstantlyCost)("ResourceBaseCost", &G::ResourceBaseCost)(
            "CharacterScale", &G::CharacterScale)("StuntBlockSpacing", &G::StuntBlockSpacing)(
            "FirstStuntMission", &G::FirstStuntMission)("ResumeRunCutOffDistance", &G::ResumeRunCutOffDistance);
        f("CoinsFromAd", &G::CoinsFromAd)("TokensFromAd", &G::TokensFromAd)("gameEndAdMultiplier", &G::gameEndAdMultiplier)(
            "mpCoinsAdMultiplier", &G::mpCoinsAdMultiplier)("RunCountForForcedAd_Android", &G::RunCountForForcedAd_Android)(
            "RunCountForForcedAd_iOS", &G::RunCountForForcedAd_iOS)(
            "ForcedContinueWithAdOfferInterval", &G::ForcedContinueWithAdOfferInterval)(
            "ForcedSingleRunBonusAdOfferInterval", &G::ForcedSingleRunBonusAdOfferInterval)(
            "ForcedReturnToMainMenuOfferInterval", &G::ForcedReturnToMainMenuOfferInterval)(
            "ShowKeepRunningOfferAfterFails", &G::ShowKeepRunningOfferAfterFails)(
            "VisitsToHomePanelForBackgroundCharOffer", &G::VisitsToHomePanelForBackgroundCharOffer)(
            "LaunchesForGameStartOfferInterval", &G::LaunchesForGameStartOfferInterval)(
            "ContinueRunCostsWithoutAds", &G::ContinueRunCostsWithoutAds)("StartupSequenceIndex", &G::StartupSequenceIndex)(
            "MinimumTimeWatchAd", &G::MinimumTimeWatchAd)("AlwaysCheckMinimumTimeForReward", &G::AlwaysCheckMinimumTimeForReward)(
            "MPAvailableAfterMission", &G::MPAvailableAfterMission)(
            "OfferFirstTimeShownAfterMission", &G::OfferFirstTimeShownAfterMission)(
            "OfferShowMissionInterval", &G::OfferShowMissionInterval)("singleRunBonusCoins", &G::singleRunBonusCoins)(
            "ShowHintsCount", &G::ShowHintsCount);
        f("MovementTransitionDuration", &G::MovementTransitionDuration)("CameraNoiseShakeDuration", &G::CameraNoiseShakeDuration)(
            "SPImmortalDuration", &G::SPImmortalDuration)("MPImmortalDuration", &G::MPImmortalDuration);
        // Nested records and lists are registered by one name each, and their own Fields functions
        // describe what is inside. Changing a nested record therefore needs no change here.
        f("destructionRange", &G::destructionRange)("FreeRunDistanceTargets", &G::FreeRunDistanceTargets)(
            "RateMeCheckMissionsCompleted", &G::RateMeCheckMissionsCompleted)(
            "DefaultSpawnGroupSettings", &G::DefaultSpawnGroupSettings)("BasicRunnerSettings", &G::BasicRunnerSettings)(
            "WallRunSettings", &G::WallRunSettings)("SuperHeroSettings", &G::SuperHeroSettings)(
            "stuntVehicleSettings", &G::stuntVehicleSettings)("runBonuses", &G::runBonuses)("shop", &G::shop)(
            "ObjectRandomizeColorPalette", &G::ObjectRandomizeColorPalette)("LoginRewards", &G::LoginRewards)(
            "FreeMysteryChestTimerInHours", &G::FreeMysteryChestTimerInHours)("WheelOfFortune", &G::WheelOfFortune)(
            "stuntPrices", &G::stuntPrices)("nearMiss", &G::nearMiss)("destructionCoinSettings", &G::destructionCoinSettings)(
            "characterUnlocks", &G::characterUnlocks)("leaderboardSettings", &G::leaderboardSettings)(
            "FreeRunOpponents", &G::FreeRunOpponents)("siteValues", &G::siteValues)("uiSettings", &G::uiSettings)(
            "gameplayUiSettings", &G::gameplayUiSettings)("missionSettings", &G::missionSettings)(
            "multiplayerSettings", &G::multiplayerSettings)("collisionEffectSettings", &G::collisionEffectSettings)(
            "performanceSettings", &G::performanceSettings);
    }
};

// A shared weight record: null in the text is no record, an object makes one (or reads onto the one
// held).
template <>
struct engine::Codec<std::shared_ptr<GeneralConfigsAsset::RandomWeight>> {
    using Record = GeneralConfigsAsset::RandomWeight;
    // An explicit specialization must be declared before the first use that would instantiate the
    // template for this type. It follows the class directly, since it needs the nested record's
    // name and has to precede code that reads or writes a SiteValue.
    static void Read(std::shared_ptr<Record>& value, JsonValue json, ReadContext& ctx) {
        if (json.isNull()) {
            // This lets go of this holder's reference alone. A site template that shares the
            // record keeps it, and it is destroyed when the last holder lets go.
            value.reset();
            return;
        }
        // The check stands before a record is made, so text of the wrong kind, such as a number,
        // is reported and leaves the pointer as it was: null stays null and a held record stays
        // held.
        if (!json.isObject()) return ctx.mismatch("object", json);
        // A record is made just when none is held. Otherwise the text is read onto the existing
        // one, so others who share it see the new numbers; replacing the pointer here would leave
        // them with the old record.
        if (!value) value = std::make_shared<Record>();
        Codec<Record>::Read(*value, json, ctx);
    }
    static void Write(const std::shared_ptr<Record>& value, JsonWriter out, WriteContext& ctx) {
        // An absent record is written as null, which Read turns back into an empty pointer, so
        // absence survives a round trip. The early return also keeps the dereference below from
        // meeting a null pointer.
        if (!value) {
            out.setNull();
            return;
        }
        Codec<Record>::Write(*value, out, ctx);
    }
};
