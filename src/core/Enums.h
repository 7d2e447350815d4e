/*
 * Gives the game's modes, sites, missions, bonuses and characters fixed numeric values, and pairs
 * several of these enumerations with a table of names. Each EnumNames overload is picked by the
 * type of its argument, whose value is ignored; sharing the enumerations' namespace, it is found
 * by argument-dependent lookup. Plain enumerations number their choices from 0, while flag
 * enumerations give each choice a bit, which HasSiteFlag and HasGameMode test for two of them. A
 * new value needs its own row in the matching table, since nothing here ties the two together.
 */
#pragma once
// The game's enumerations that the application core keeps in its run records.
#include <cstdint>

#include "engine/serialize/EnumNames.h"

namespace Enums {

enum class PLAYMODE : uint8_t { None = 0, free_run = 1, mission = 2, multiplayer = 3 };

inline engine::EnumTable<PLAYMODE> EnumNames(PLAYMODE) {
    // Static storage keeps the array alive after the return, so a table that only refers to it
    // stays valid.
    static constexpr engine::EnumEntry<PLAYMODE> kNames[] = {{"None", PLAYMODE::None},
                                                             {"free_run", PLAYMODE::free_run},
                                                             {"mission", PLAYMODE::mission},
                                                             {"multiplayer", PLAYMODE::multiplayer}};
    return kNames;
}

// Site numbers double as bit positions in SiteFlags, so renumbering a site means moving its flag
// too. The digit in a name is not the value: Multiplayer_Site_3 is 12, right after
// Multiplayer_Site_1 at 11.
enum class Site : uint8_t {
    None = 0,
    Zodirozo_Zoredev = 1,
    Raridedu_Rooftops = 2,
    Rezovovu_ZaradAruzu = 3,
    Raridedu_Fruitmarket = 4,
    Raridedu_SpiderLair = 5,
    Highway_RobotFactory = 6,
    Highway_MagicForest = 7,
    Highway_SpaceStation = 8,
    Highway_Airport = 9,
    Highway_Airplane = 10,
    Multiplayer_Site_1 = 11,
    Multiplayer_Site_3 = 12,
    // One past the last site, so 13 slots hold every site number with None at 0. A new site would
    // take 13, move this to 14 and need the flag 1 << 13 = 8192.
    COUNT = 13,
};

inline engine::EnumTable<Site> EnumNames(Site) {
    static constexpr engine::EnumEntry<Site> kNames[] = {
        {"None", Site::None},
        {"Zodirozo_Zoredev", Site::Zodirozo_Zoredev},
        {"Raridedu_Rooftops", Site::Raridedu_Rooftops},
        {"Rezovovu_ZaradAruzu", Site::Rezovovu_ZaradAruzu},
        {"Raridedu_Fruitmarket", Site::Raridedu_Fruitmarket},
        {"Raridedu_SpiderLair", Site::Raridedu_SpiderLair},
        {"Highway_RobotFactory", Site::Highway_RobotFactory},
        {"Highway_MagicForest", Site::Highway_MagicForest},
        {"Highway_SpaceStation", Site::Highway_SpaceStation},
        {"Highway_Airport", Site::Highway_Airport},
        {"Highway_Airplane", Site::Highway_Airplane},
        {"Multiplayer_Site_1", Site::Multiplayer_Site_1},
        {"Multiplayer_Site_3", Site::Multiplayer_Site_3},
        {"COUNT", Site::COUNT},
    };
    return kNames;
}

// One bit per site: 1 << site number.
enum class SiteFlags : int32_t {
    // Bit 0 would belong to Site::None and no single site flag uses it, so the first site starts
    // at 1 << 1 = 2.
    None = 0,
    Zodirozo_Zoredev = 2,
    Raridedu_Rooftops = 4,
    Rezovovu_ZaradAruzu = 8,
    Raridedu_Fruitmarket = 16,
    Raridedu_SpiderLair = 32,
    Highway_RobotFactory = 64,
    Highway_MagicForest = 128,
    Highway_SpaceStation = 256,
    Highway_Airport = 512,
    Highway_Airplane = 1024,
    Multiplayer_Site_1 = 2048,
    Multiplayer_Site_3 = 4096,
    // All 32 bits are set, so it also covers sites added later.
    Any = -1,
};

// Single flags, None and Any have rows; a union such as 2 | 4 = 6 has none.
inline engine::EnumTable<SiteFlags> EnumNames(SiteFlags) {
    static constexpr engine::EnumEntry<SiteFlags> kNames[] = {
        {"None", SiteFlags::None},
        {"Zodirozo_Zoredev", SiteFlags::Zodirozo_Zoredev},
        {"Raridedu_Rooftops", SiteFlags::Raridedu_Rooftops},
        {"Rezovovu_ZaradAruzu", SiteFlags::Rezovovu_ZaradAruzu},
        {"Raridedu_Fruitmarket", SiteFlags::Raridedu_Fruitmarket},
        {"Raridedu_SpiderLair", SiteFlags::Raridedu_SpiderLair},
        {"Highway_RobotFactory", SiteFlags::Highway_RobotFactory},
        {"Highway_MagicForest", SiteFlags::Highway_MagicForest},
        {"Highway_SpaceStation", SiteFlags::Highway_SpaceStation},
        {"Highway_Airport", SiteFlags::Highway_Airport},
        {"Highway_Airplane", SiteFlags::Highway_Airplane},
        {"Multiplayer_Site_1", SiteFlags::Multiplayer_Site_1},
        {"Multiplayer_Site_3", SiteFlags::Multiplayer_Site_3},
        {"Any", SiteFlags::Any},
    };
    return kNames;
}

// Turns the site number into its bit and tests it: Raridedu_SpiderLair is 5, 1 << 5 is 32, and
// flags of 32 + 4 = 36 contain it. Site::None tests bit 0, which among the declared flags only Any
// sets. The site number must stay below 32, the width of the shifted value.
constexpr bool HasSiteFlag(SiteFlags flags, Site site) {
    return (static_cast<uint32_t>(flags) & (1u << static_cast<uint32_t>(site))) != 0;
}

// The play modes a site serves.
enum class SiteGameModeFlags : int32_t { None = 0, BasicRun = 2, WallRun = 4, Multiplayer = 8, Any = -1 };

inline engine::EnumTable<SiteGameModeFlags> EnumNames(SiteGameModeFlags) {
    static constexpr engine::EnumEntry<SiteGameModeFlags> kNames[] = {
        {"None", SiteGameModeFlags::None},         {"BasicRun", SiteGameModeFlags::BasicRun},
        {"WallRun", SiteGameModeFlags::WallRun},   {"Multiplayer", SiteGameModeFlags::Multiplayer},
        {"Any", SiteGameModeFlags::Any},
    };
    return kNames;
}

// Here mode is already a mask, so nothing is shifted. One shared bit is enough: flags of 2 + 4 = 6
// match WallRun (4) but not Multiplayer (8). A mode of None gives false even against Any.
constexpr bool HasGameMode(SiteGameModeFlags flags, SiteGameModeFlags mode) {
    return (static_cast<uint32_t>(flags) & static_cast<uint32_t>(mode)) != 0;
}

enum class MissionType : int32_t {
    None = 0,
    Run = 1,
    Refill_Timed = 2,
    Collect = 3,
    Collect_Letters = 4,
    Grind = 5,
    Get_StuntPoints = 6,
    COUNT = 7,
};

inline engine::EnumTable<MissionType> EnumNames(MissionType) {
    static constexpr engine::EnumEntry<MissionType> kNames[] = {
        {"None", MissionType::None},
        {"Run", MissionType::Run},
        {"Refill_Timed", MissionType::Refill_Timed},
        {"Collect", MissionType::Collect},
        {"Collect_Letters", MissionType::Collect_Letters},
        {"Grind", MissionType::Grind},
        {"Get_StuntPoints", MissionType::Get_StuntPoints},
        {"COUNT", MissionType::COUNT},
    };
    return kNames;
}

// Plain numbers, not bits: 3 is HighJumpDuration, not Coins combined with MagnetDuration.
enum class RunBonusType : uint8_t {
    None = 0,
    Coins = 1,
    MagnetDuration = 2,
    HighJumpDuration = 3,
    Attack = 4,
    EnergyGain = 5,
    StuntScore = 6,
    DoubleCoinsDuration = 7,
    FirstPersonDuration = 8,
    SuperPowers = 9,
};

// There is no None here: a zero value already means RotateCameraAndRunToTargetSite.
enum class LevelStartType : uint8_t { RotateCameraAndRunToTargetSite = 0, TeleportToTargetSite = 1 };

// Bit values: a run tracks a set of them.
enum class DailyMissionType : int32_t {
    None = 0,
    Collect_Collectable = 2,
    Collect_PowerUp = 4,
    JumpOver_LaneObject = 8,
    JumpOver_LaneObjectH1 = 16,
    JumpOver_LaneObjectH2 = 32,
    SlideUnder_LaneObject = 64,
    Glide_Distance = 128,
    Glide_Time = 256,
    Punch_LaneObject = 512,
    Run_Distance = 1024,
    Run_Time = 2048,
    Get_StuntPoints = 4096,
    // One more than the highest bit, not the number of kinds: 4097 is 4096 + 1, so as a mask it
    // would include Get_StuntPoints.
    COUNT = 4097,
};

// The movement mode a run starts in.
enum class GameMode : uint8_t {
    // Zero is a real mode, so a zero-initialised value means Default rather than no mode.
    Default = 0,
    WallRun = 1,
    SideSwing = 2,
    RoofSwing = 3,
    RailSlide = 4,
    SuperHero = 5,
    WallRunMidWall = 6,
};

inline engine::EnumTable<GameMode> EnumNames(GameMode) {
    static constexpr engine::EnumEntry<GameMode> kNames[] = {
        {"Default", GameMode::Default},     {"WallRun", GameMode::WallRun},     {"SideSwing", GameMode::SideSwing},
        {"RoofSwing", GameMode::RoofSwing}, {"RailSlide", GameMode::RailSlide}, {"SuperHero", GameMode::SuperHero},
        {"WallRunMidWall", GameMode::WallRunMidWall},
    };
    return kNames;
}

// The playable characters, 1 to 24 (records of the character asset in this order; docs/content.md).
enum class Character : int32_t {
    None = 0,
    Tibbo = 1,
    Vesla = 2,
    Robokid = 3,
    RoraRoz = 4,
    SpaceCowGirl = 5,
    SwordKid = 6,
    Tibbo_Cape = 7,
    Tibbo_GasMask = 8,
    Tibbo_Sunglasses = 9,
    Tibbo_LightHelmet = 10,
    Tibbo_Crown = 11,
    Zoz = 12,
    Lick = 13,
    Tibbo_Classic = 14,
    Tibbo_AeonVisor = 15,
    Tibbo_Crawler = 16,
    Tibbo_Ndroid = 17,
    PibOfSteel = 18,
    Tibbo_X = 19,
    FirePib = 20,
    EarthPib = 21,
    IcePib = 22,
    WindPib = 23,
    CustomPib = 24,
    // One past the last character, so an array of 25 has a slot for each number, None included.
    COUNT = 25,
};

inline engine::EnumTable<Character> EnumNames(Character) {
    static constexpr engine::EnumEntry<Character> kNames[] = {
        {"None", Character::None},
        {"Tibbo", Character::Tibbo},
        {"Vesla", Character::Vesla},
        {"Robokid", Character::Robokid},
        {"RoraRoz", Character::RoraRoz},
        {"SpaceCowGirl", Character::SpaceCowGirl},
        {"SwordKid", Character::SwordKid},
        {"Tibbo_Cape", Character::Tibbo_Cape},
        {"Tibbo_GasMask", Character::Tibbo_GasMask},
        {"Tibbo_Sunglasses", Character::Tibbo_Sunglasses},
        {"Tibbo_LightHelmet", Character::Tibbo_LightHelmet},
        {"Tibbo_Crown", Character::Tibbo_Crown},
        {"Zoz", Character::Zoz},
        {"Lick", Character::Lick},
        {"Tibbo_Classic", Character::Tibbo_Classic},
        {"Tibbo_AeonVisor", Character::Tibbo_AeonVisor},
        {"Tibbo_Crawler", Character::Tibbo_Crawler},
        {"Tibbo_Ndroid", Character::Tibbo_Ndroid},
        {"PibOfSteel", Character::PibOfSteel},
        {"Tibbo_X", Character::Tibbo_X},
        {"FirePib", Character::FirePib},
        {"EarthPib", Character::EarthPib},
        {"IcePib", Character::IcePib},
        {"WindPib", Character::WindPib},
        {"CustomPib", Character::CustomPib},
        {"COUNT", Character::COUNT},
    };
    return kNames;
}

}  // namespace Enums
