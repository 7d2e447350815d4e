/*
 * Each enum is written once as an X(name, number) list, and BRISKO_CONFIG_ENUM expands that list
 * into both the enum class and its name table, so numbers and texts cannot drift apart. EnumNames
 * is overloaded on the enum type, and its argument's value is not used. Other headers, such as the
 * A/B test enums, build theirs with the same macros.
 */
#pragma once
// Enumerations of the configuration assets (tuning asset, shop records), with their names for the
// serializer: authored assets write them by name. The numbers are part of the authored and server-sent
// data: they must never change.
#include <cstdint>

#include "engine/serialize/EnumNames.h"

// Declares `enum class Name : Type` from a list X(value, number) and its name table.
#define BRISKO_CONFIG_ENUM_VALUE(name, number) name = number,
// The # operator makes text of the name: X(Scooter, 1) becomes {"Scooter", EnumType::Scooter}. The
// number is dropped because the enumerator already carries it. EnumType is the alias that the
// generated function declares, so this macro works only inside that function. The comma after the
// last entry is legal in an enum and in a braced list.
#define BRISKO_CONFIG_ENUM_ENTRY(name, number) {#name, EnumType::name},
// LIST is passed as a bare macro name and applied here to the value macro and then to the entry
// macro. The function is inline so that several source files can include the header, and the array
// is static so that it outlives the call that returns it.
#define BRISKO_CONFIG_ENUM(Name, Type, LIST)                                      \
    enum class Name : Type { LIST(BRISKO_CONFIG_ENUM_VALUE) };                    \
    inline engine::EnumTable<Name> EnumNames(Name) {                              \
        using EnumType = Name;                                                    \
        static constexpr engine::EnumEntry<Name> kNames[] = {LIST(BRISKO_CONFIG_ENUM_ENTRY)}; \
        return kNames;                                                            \
    }

namespace Enums {

// COUNT is the number of values with None included: 0 and 1 make 2. A new vehicle takes 2 and
// COUNT moves to 3.
#define BRISKO_VEHICLE_TYPE(X) X(None, 0) X(Scooter, 1) X(COUNT, 2)
// One byte wide, like StuntType below, so numbers in these two lists must stay at or below 255.
BRISKO_CONFIG_ENUM(VehicleType, uint8_t, BRISKO_VEHICLE_TYPE)

#define BRISKO_POWERUPSPAWNGROUP(X)                                                                        \
    X(None, 0) X(Default, 1) X(MissionCollectable, 2) X(HealthCollectable, 3) X(TrickyJumpHealthCollectable, 4) \
    X(CannonCollectable, 5) X(GuaranteedHealthCollectable, 6) X(GuaranteedMissionCollectable, 7)               \
    X(SuperPowersCollectable, 8) X(TrickyJumpSuperPowersCollectable, 9) X(COUNT, 10)
BRISKO_CONFIG_ENUM(POWERUPSPAWNGROUP, int32_t, BRISKO_POWERUPSPAWNGROUP)

// Three stunts per character.
#define BRISKO_STUNT_TYPE(X)                                                                                   \
    X(None, 0) X(Tibbo_1, 1) X(Tibbo_2, 2) X(Tibbo_3, 3) X(Vesla_1, 4) X(Vesla_2, 5) X(Vesla_3, 6) X(Robokid_1, 7) \
    X(Robokid_2, 8) X(Robokid_3, 9) X(RoraRoz_1, 10) X(RoraRoz_2, 11) X(RoraRoz_3, 12) X(SpaceCowGirl_1, 13)     \
    X(SpaceCowGirl_2, 14) X(SpaceCowGirl_3, 15) X(SwordKid_1, 16) X(SwordKid_2, 17) X(SwordKid_3, 18)             \
    X(Zoz_1, 19) X(Zoz_2, 20) X(Zoz_3, 21) X(Lick_1, 22) X(Lick_2, 23) X(Lick_3, 24) X(TibboClassic_1, 25)        \
    X(TibboClassic_2, 26) X(TibboClassic_3, 27) X(COUNT, 28)
BRISKO_CONFIG_ENUM(StuntType, uint8_t, BRISKO_STUNT_TYPE)

#define BRISKO_UNLOCK_TYPE(X)                                                                                   \
    X(None, 0) X(Tokens, 1) X(TimeInSeconds, 2) X(CompleteMissions, 3) X(MysteryUnlock, 4) X(Coins, 5)          \
    X(OnlySingleRun, 6) X(Only_IAP, 7) X(Coins_AfterTimedIAP, 8) X(OnlySingleRun_AfterTimedIAP, 9) X(Automatic, 10)
BRISKO_CONFIG_ENUM(UnlockType, int32_t, BRISKO_UNLOCK_TYPE)

#define BRISKO_REWARD_QUEUE_ITEM_TYPE(X)                                                                  \
    X(None, 0) X(OldRewardQueueItem, 1) X(NearMissPoints, 2) X(StuntPoints, 3) X(Stars, 4) X(StuntFailed, 5) \
    X(Multiplayer_Qualified, 6) X(Multiplayer_LapDone, 7)
BRISKO_CONFIG_ENUM(RewardQueueItemType, int32_t, BRISKO_REWARD_QUEUE_ITEM_TYPE)

#define BRISKO_COLLISION_ANIM_TYPE(X)                                                                       \
    X(Default, 0) X(Fly_Back, 1) X(Squish_Side, 2) X(Squish_Down, 3) X(Col_Front1, 4) X(Side_Spin_L, 5)        \
    X(Side_Spin_R, 6) X(Side_Spin_Moving, 7) X(Col_Front2, 8) X(Drop_Down_Death, 9)
BRISKO_CONFIG_ENUM(CollisionAnimType, int32_t, BRISKO_COLLISION_ANIM_TYPE)

#define BRISKO_OFFER_LAYOUT_TYPE(X)                                                                               \
    X(OfferLayout_Default, 0) X(OfferLayout_DisableAds, 1) X(OfferLayout_Ruzivizav, 2) X(OfferLayout_RiviVuzuro, 3) \
    X(OfferLayout_KeepRunning, 4) X(OfferLayout_Subscription_v1, 5) X(OfferLayout_Subscription_v2, 6)             \
    X(OfferLayout_Subscription_v3, 7) X(OfferLayout_Subscription_v4, 8) X(OfferLayout_Subscription_v5, 9)         \
    X(OfferLayout_Subscription_v1_Android, 10)
BRISKO_CONFIG_ENUM(OfferLayoutType, int32_t, BRISKO_OFFER_LAYOUT_TYPE)

}  // namespace Enums
