#pragma once
// The identities of block templates. The numbers are stored in the block tables, in a mission's fixed
// block list and in a race arena's block list: never renumber a value. A name forms the block object's
// name; a number without a name prints as itself. docs/content.md lists the numbers of our blocks.
#include <cstdint>

#include "engine/serialize/EnumNames.h"

namespace Enums {

enum class BlockIdentifier : int32_t {
    None = 0,
    // The first site (site code STREET): starting blocks (Emp), ordinary blocks (Oth), corridors (Cor)
    // and plugs (Plu).
    STREET_001_A_Emp = 1,
    STREET_002_A_Emp = 2,
    STREET_003_A_Oth = 3,
    STREET_004_A_Cor = 4,
    STREET_005_A_Oth = 5,
    STREET_006_A_Plu = 6,
    STREET_007_A_Oth = 7,
    STREET_008_A_Cor = 8,
    STREET_009_A_Oth = 9,
    STREET_010_A_Plu = 10,
    STREET_011_A_Oth = 11,
    STREET_012_A_Cor = 12,
    STREET_013_A_Oth = 13,
    STREET_014_A_Plu = 14,
    STREET_015_A_Oth = 15,
    STREET_016_A_Cor = 16,
    STREET_017_A_Oth = 17,
    STREET_018_A_Plu = 18,
    STREET_019_A_Oth = 19,
    STREET_020_A_Cor = 20,
    // Its free-run checkpoint (Chk) and stunt (Stu) blocks.
    STREET_090_A_Chk = 90,
    STREET_091_A_Stu = 91,
    // The first site's site-change blocks: junctions (JuR right, JLR left and right) and the entrance
    // back from the second site (Ent).
    STREET_101_A_JuR = 101,
    STREET_102_A_JLR = 102,
    STREET_103_A_Ent = 103,
    // The second site (site code ROOF): starting blocks, ordinary blocks, and the entrance into it.
    ROOF_201_A_Emp = 201,
    ROOF_202_A_Emp = 202,
    ROOF_203_A_Oth = 203,
    ROOF_204_A_Cor = 204,
    ROOF_205_A_Oth = 205,
    ROOF_206_A_Plu = 206,
    ROOF_207_A_Oth = 207,
    ROOF_208_A_Cor = 208,
    ROOF_209_A_Oth = 209,
    ROOF_210_A_Plu = 210,
    ROOF_211_A_Oth = 211,
    ROOF_212_A_Oth = 212,
    ROOF_213_A_Ent = 213,
    // Its free-run checkpoint.
    ROOF_290_A_Chk = 290,
    // The race site (site code MULTIP): starting blocks, the checkpoint a race road begins with, the race
    // blocks (ramps Ram, holes Hol, moving obstacles Mov, speed-up SpU and slow-down SpD triggers) and the
    // finish (Fin).
    MULTIP_101_A_Emp = 2101,
    MULTIP_102_A_Emp = 2102,
    MULTIP_103_A_Chk = 2103,
    MULTIP_104_A_Oth = 2104,
    MULTIP_105_A_Cor = 2105,
    MULTIP_106_A_Ram = 2106,
    MULTIP_107_A_Hol = 2107,
    MULTIP_108_A_Oth = 2108,
    MULTIP_109_A_Plu = 2109,
    MULTIP_110_A_Mov = 2110,
    MULTIP_111_A_SpU = 2111,
    MULTIP_112_A_Cor = 2112,
    MULTIP_113_A_Hol = 2113,
    MULTIP_114_A_Ram = 2114,
    MULTIP_115_A_SpD = 2115,
    MULTIP_116_A_Oth = 2116,
    MULTIP_117_A_Plu = 2117,
    MULTIP_118_A_Mov = 2118,
    MULTIP_119_A_Oth = 2119,
    MULTIP_120_A_Fin = 2120,
    // The last race-track block.
    MULTIP_072 = 2130,
};

inline engine::EnumTable<BlockIdentifier> EnumNames(BlockIdentifier) {
    static constexpr engine::EnumEntry<BlockIdentifier> kNames[] = {
        {"None", BlockIdentifier::None},
        {"STREET_001_A_Emp", BlockIdentifier::STREET_001_A_Emp},
        {"STREET_002_A_Emp", BlockIdentifier::STREET_002_A_Emp},
        {"STREET_003_A_Oth", BlockIdentifier::STREET_003_A_Oth},
        {"STREET_004_A_Cor", BlockIdentifier::STREET_004_A_Cor},
        {"STREET_005_A_Oth", BlockIdentifier::STREET_005_A_Oth},
        {"STREET_006_A_Plu", BlockIdentifier::STREET_006_A_Plu},
        {"STREET_007_A_Oth", BlockIdentifier::STREET_007_A_Oth},
        {"STREET_008_A_Cor", BlockIdentifier::STREET_008_A_Cor},
        {"STREET_009_A_Oth", BlockIdentifier::STREET_009_A_Oth},
        {"STREET_010_A_Plu", BlockIdentifier::STREET_010_A_Plu},
        {"STREET_011_A_Oth", BlockIdentifier::STREET_011_A_Oth},
        {"STREET_012_A_Cor", BlockIdentifier::STREET_012_A_Cor},
        {"STREET_013_A_Oth", BlockIdentifier::STREET_013_A_Oth},
        {"STREET_014_A_Plu", BlockIdentifier::STREET_014_A_Plu},
        {"STREET_015_A_Oth", BlockIdentifier::STREET_015_A_Oth},
        {"STREET_016_A_Cor", BlockIdentifier::STREET_016_A_Cor},
        {"STREET_017_A_Oth", BlockIdentifier::STREET_017_A_Oth},
        {"STREET_018_A_Plu", BlockIdentifier::STREET_018_A_Plu},
        {"STREET_019_A_Oth", BlockIdentifier::STREET_019_A_Oth},
        {"STREET_020_A_Cor", BlockIdentifier::STREET_020_A_Cor},
        {"STREET_090_A_Chk", BlockIdentifier::STREET_090_A_Chk},
        {"STREET_091_A_Stu", BlockIdentifier::STREET_091_A_Stu},
        {"STREET_101_A_JuR", BlockIdentifier::STREET_101_A_JuR},
        {"STREET_102_A_JLR", BlockIdentifier::STREET_102_A_JLR},
        {"STREET_103_A_Ent", BlockIdentifier::STREET_103_A_Ent},
        {"ROOF_201_A_Emp", BlockIdentifier::ROOF_201_A_Emp},
        {"ROOF_202_A_Emp", BlockIdentifier::ROOF_202_A_Emp},
        {"ROOF_203_A_Oth", BlockIdentifier::ROOF_203_A_Oth},
        {"ROOF_204_A_Cor", BlockIdentifier::ROOF_204_A_Cor},
        {"ROOF_205_A_Oth", BlockIdentifier::ROOF_205_A_Oth},
        {"ROOF_206_A_Plu", BlockIdentifier::ROOF_206_A_Plu},
        {"ROOF_207_A_Oth", BlockIdentifier::ROOF_207_A_Oth},
        {"ROOF_208_A_Cor", BlockIdentifier::ROOF_208_A_Cor},
        {"ROOF_209_A_Oth", BlockIdentifier::ROOF_209_A_Oth},
        {"ROOF_210_A_Plu", BlockIdentifier::ROOF_210_A_Plu},
        {"ROOF_211_A_Oth", BlockIdentifier::ROOF_211_A_Oth},
        {"ROOF_212_A_Oth", BlockIdentifier::ROOF_212_A_Oth},
        {"ROOF_213_A_Ent", BlockIdentifier::ROOF_213_A_Ent},
        {"ROOF_290_A_Chk", BlockIdentifier::ROOF_290_A_Chk},
        {"MULTIP_101_A_Emp", BlockIdentifier::MULTIP_101_A_Emp},
        {"MULTIP_102_A_Emp", BlockIdentifier::MULTIP_102_A_Emp},
        {"MULTIP_103_A_Chk", BlockIdentifier::MULTIP_103_A_Chk},
        {"MULTIP_104_A_Oth", BlockIdentifier::MULTIP_104_A_Oth},
        {"MULTIP_105_A_Cor", BlockIdentifier::MULTIP_105_A_Cor},
        {"MULTIP_106_A_Ram", BlockIdentifier::MULTIP_106_A_Ram},
        {"MULTIP_107_A_Hol", BlockIdentifier::MULTIP_107_A_Hol},
        {"MULTIP_108_A_Oth", BlockIdentifier::MULTIP_108_A_Oth},
        {"MULTIP_109_A_Plu", BlockIdentifier::MULTIP_109_A_Plu},
        {"MULTIP_110_A_Mov", BlockIdentifier::MULTIP_110_A_Mov},
        {"MULTIP_111_A_SpU", BlockIdentifier::MULTIP_111_A_SpU},
        {"MULTIP_112_A_Cor", BlockIdentifier::MULTIP_112_A_Cor},
        {"MULTIP_113_A_Hol", BlockIdentifier::MULTIP_113_A_Hol},
        {"MULTIP_114_A_Ram", BlockIdentifier::MULTIP_114_A_Ram},
        {"MULTIP_115_A_SpD", BlockIdentifier::MULTIP_115_A_SpD},
        {"MULTIP_116_A_Oth", BlockIdentifier::MULTIP_116_A_Oth},
        {"MULTIP_117_A_Plu", BlockIdentifier::MULTIP_117_A_Plu},
        {"MULTIP_118_A_Mov", BlockIdentifier::MULTIP_118_A_Mov},
        {"MULTIP_119_A_Oth", BlockIdentifier::MULTIP_119_A_Oth},
        {"MULTIP_120_A_Fin", BlockIdentifier::MULTIP_120_A_Fin},
        {"MULTIP_072", BlockIdentifier::MULTIP_072},
    };
    return kNames;
}

}  // namespace Enums
