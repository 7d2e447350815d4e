/*
 * Defines enumerations together with the tables that give each value its text. The path builders
 * in AssetPaths turn a Theme or EffectPrefabs value into a folder or file name through these
 * tables, so the strings are data that must match the bundle. Each EnumNames overload is chosen by
 * the type of its argument, and the argument's value is not used. A new value needs both an
 * enumerator and a table row: without the row, AssetPaths logs an error and returns an empty path.
 */
#pragma once
// Enumerations whose value names are parts of asset paths (folder names), beside the site list of
// core/Enums.h. Never rename a value: renaming it renames the folder it addresses.
#include <cstdint>

#include "engine/serialize/EnumNames.h"

namespace Enums {

// The look of a group of sites; the obstacle, prop and terrain folders are per theme.
enum class Theme : uint8_t { None = 0, Raridedu = 1, Highway = 2, Multiplayer = 3 };

// The name goes in as the theme segment of obstacle, prop and terrain paths, for example
// "Prefabs/Terrains/Highway/01" for Highway, no site and index 0.
inline engine::EnumTable<Theme> EnumNames(Theme) {
    // None has a row like the others, so it yields the segment "None" and does not count as a
    // missing name.
    static constexpr engine::EnumEntry<Theme> kNames[] = {
        {"None", Theme::None}, {"Raridedu", Theme::Raridedu}, {"Highway", Theme::Highway},
        {"Multiplayer", Theme::Multiplayer}};
    // The array has static storage, so a table that refers to it stays valid after the return.
    return kNames;
}

// Which folder family a lane-object type's templates come from.
enum class LaneObjectAssetType : uint8_t { None = 0, Collectable = 1, Obstacle = 2, Prop = 3 };

// These names are singular, while the path builders in AssetPaths write the plural folders
// "Collectables", "Obstacles" and "Props" as literals. Changing a string here does not change
// those paths.
inline engine::EnumTable<LaneObjectAssetType> EnumNames(LaneObjectAssetType) {
    static constexpr engine::EnumEntry<LaneObjectAssetType> kNames[] = {
        {"None", LaneObjectAssetType::None}, {"Collectable", LaneObjectAssetType::Collectable},
        {"Obstacle", LaneObjectAssetType::Obstacle}, {"Prop", LaneObjectAssetType::Prop}};
    return kNames;
}

}  // namespace Enums

namespace ResLoadEnums {

// The sprites that the sprites linker asset holds preloaded.
enum class LoadedImages : int32_t { None = 0, GreenIndicator = 1, YellowIndicator = 2, COUNT = 3 };

// The real images are 1 and 2. COUNT is one past the last value, so an array of COUNT entries
// indexed by value also has a slot for None.
inline engine::EnumTable<LoadedImages> EnumNames(LoadedImages) {
    // COUNT is listed too, so its name can be looked up although it is no image. It has to be
    // raised when an image is added.
    static constexpr engine::EnumEntry<LoadedImages> kNames[] = {
        {"None", LoadedImages::None}, {"GreenIndicator", LoadedImages::GreenIndicator},
        {"YellowIndicator", LoadedImages::YellowIndicator}, {"COUNT", LoadedImages::COUNT}};
    return kNames;
}

// The effect templates ("Prefabs/Effects/" + name).
enum class EffectPrefabs : int8_t {
    // Named in the table like the rest, so it gives the path "Prefabs/Effects/None" and not the
    // empty text.
    None = 0,
    Collect_Coin = 1,
    Character_Hit = 2,
    // The Obstacle_ entries of this enumeration are also looked up under "Prefabs/Effects/"; they
    // are separate from the numbered templates whose paths AssetPaths::Obstacle builds.
    Obstacle_Crystalbeam = 3,
    Effect_Win_Confetti_in_Game = 4,
    Effect_Collect_Powerup = 5,
    Effect_PowerUp_LongDistance_Shine_Yellow = 6,
    Obstacle_Crystalbeam_Wall = 7,
    Effect_Crystal_Spark_Orb = 8,
    Effect_Collide_LiquidSplash_Green = 9,
    Effect_Character_Obstacle_Collision_01 = 10,
    Effect_SpeedLines_in_Space = 11,
    Effect_SpeedLines_in_Space_Intense = 12,
    Effect_Lawnmower_GrassTrail = 13,
    Effect_Crystalbeam_Wall_Inner_Looping = 14,
    Effect_Crystalbeam_Wall_Outer_Looping = 15,
    Effect_Sleeping_Gas_Atmospheric_2D = 16,
    Effect_Trick_Get_Vehicle = 17,
    // The performed and trail entries run in the same order, BASIC, GREAT, PERFECT, so a trail
    // value is the matching performed value plus 3: GREAT is 19 here and 22 there.
    Effect_Trick_Performed_BASIC = 18,
    Effect_Trick_Performed_GREAT = 19,
    Effect_Trick_Performed_PERFECT = 20,
    Effect_Trick_Trail_BASIC = 21,
    Effect_Trick_Trail_GREAT = 22,
    Effect_Trick_Trail_PERFECT = 23,
    Effect_ObstacleDestroy_Shockwave = 24,
    Effect_Teleport_In = 25,
    Effect_Teleport_Out = 26,
    Effect_Rocket_Fire = 27,
    Effect_Scooter_Fire = 28,
    Effect_Character_Power_Boom = 29,
    Obstacle_Geysir = 30,
    Obstacle_StormSpew = 31,
    Obstacle_Steam = 32,
    Obstacle_BlueBurner = 33,
    // Has no Effect_ prefix, but its path is built the same way: "Prefabs/Effects/WormholeCanvas".
    // The enumerator's full name is the file name, and nothing is added or stripped.
    WormholeCanvas = 34,
    Effect_Character_Collide_Puff = 35,
    Effect_Multiplayer_Fail = 36,
    // The table repeats this spelling letter for letter. Bundle look-ups ignore case, so the
    // second capital does not affect which asset is found.
    EFfect_Collide_Goo_Splash = 37,
    Effect_Multiplayer_Qualified = 38,
    // One past the last effect, 38. A new effect takes 39 and moves this to 40; the int8_t type
    // leaves room up to 127.
    MAX = 39,
};

// AssetPaths::Effect reads its names from here. Effect_Teleport_In, value 25, becomes
// "Prefabs/Effects/Effect_Teleport_In".
inline engine::EnumTable<EffectPrefabs> EnumNames(EffectPrefabs) {
    // Every row pairs a string with the enumerator of the same spelling. A typing error in a
    // string still compiles, but then the path addresses a different asset. MAX has a row as well,
    // so passing it logs no missing part.
    static constexpr engine::EnumEntry<EffectPrefabs> kNames[] = {
        {"None", EffectPrefabs::None},
        {"Collect_Coin", EffectPrefabs::Collect_Coin},
        {"Character_Hit", EffectPrefabs::Character_Hit},
        {"Obstacle_Crystalbeam", EffectPrefabs::Obstacle_Crystalbeam},
        {"Effect_Win_Confetti_in_Game", EffectPrefabs::Effect_Win_Confetti_in_Game},
        {"Effect_Collect_Powerup", EffectPrefabs::Effect_Collect_Powerup},
        {"Effect_PowerUp_LongDistance_Shine_Yellow", EffectPrefabs::Effect_PowerUp_LongDistance_Shine_Yellow},
        {"Obstacle_Crystalbeam_Wall", EffectPrefabs::Obstacle_Crystalbeam_Wall},
        {"Effect_Crystal_Spark_Orb", EffectPrefabs::Effect_Crystal_Spark_Orb},
        {"Effect_Collide_LiquidSplash_Green", EffectPrefabs::Effect_Collide_LiquidSplash_Green},
        {"Effect_Character_Obstacle_Collision_01", EffectPrefabs::Effect_Character_Obstacle_Collision_01},
        {"Effect_SpeedLines_in_Space", EffectPrefabs::Effect_SpeedLines_in_Space},
        {"Effect_SpeedLines_in_Space_Intense", EffectPrefabs::Effect_SpeedLines_in_Space_Intense},
        {"Effect_Lawnmower_GrassTrail", EffectPrefabs::Effect_Lawnmower_GrassTrail},
        {"Effect_Crystalbeam_Wall_Inner_Looping", EffectPrefabs::Effect_Crystalbeam_Wall_Inner_Looping},
        {"Effect_Crystalbeam_Wall_Outer_Looping", EffectPrefabs::Effect_Crystalbeam_Wall_Outer_Looping},
        {"Effect_Sleeping_Gas_Atmospheric_2D", EffectPrefabs::Effect_Sleeping_Gas_Atmospheric_2D},
        {"Effect_Trick_Get_Vehicle", EffectPrefabs::Effect_Trick_Get_Vehicle},
        {"Effect_Trick_Performed_BASIC", EffectPrefabs::Effect_Trick_Performed_BASIC},
        {"Effect_Trick_Performed_GREAT", EffectPrefabs::Effect_Trick_Performed_GREAT},
        {"Effect_Trick_Performed_PERFECT", EffectPrefabs::Effect_Trick_Performed_PERFECT},
        {"Effect_Trick_Trail_BASIC", EffectPrefabs::Effect_Trick_Trail_BASIC},
        {"Effect_Trick_Trail_GREAT", EffectPrefabs::Effect_Trick_Trail_GREAT},
        {"Effect_Trick_Trail_PERFECT", EffectPrefabs::Effect_Trick_Trail_PERFECT},
        {"Effect_ObstacleDestroy_Shockwave", EffectPrefabs::Effect_ObstacleDestroy_Shockwave},
        {"Effect_Teleport_In", EffectPrefabs::Effect_Teleport_In},
        {"Effect_Teleport_Out", EffectPrefabs::Effect_Teleport_Out},
        {"Effect_Rocket_Fire", EffectPrefabs::Effect_Rocket_Fire},
        {"Effect_Scooter_Fire", EffectPrefabs::Effect_Scooter_Fire},
        {"Effect_Character_Power_Boom", EffectPrefabs::Effect_Character_Power_Boom},
        {"Obstacle_Geysir", EffectPrefabs::Obstacle_Geysir},
        {"Obstacle_StormSpew", EffectPrefabs::Obstacle_StormSpew},
        {"Obstacle_Steam", EffectPrefabs::Obstacle_Steam},
        {"Obstacle_BlueBurner", EffectPrefabs::Obstacle_BlueBurner},
        {"WormholeCanvas", EffectPrefabs::WormholeCanvas},
        {"Effect_Character_Collide_Puff", EffectPrefabs::Effect_Character_Collide_Puff},
        {"Effect_Multiplayer_Fail", EffectPrefabs::Effect_Multiplayer_Fail},
        {"EFfect_Collide_Goo_Splash", EffectPrefabs::EFfect_Collide_Goo_Splash},
        {"Effect_Multiplayer_Qualified", EffectPrefabs::Effect_Multiplayer_Qualified},
        {"MAX", EffectPrefabs::MAX},
    };
    return kNames;
}

}  // namespace ResLoadEnums
