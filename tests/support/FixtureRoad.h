// The road the game tests drive: the ordinary blocks of the two sites as they were when those tests'
// traces (deaths, screens, steady frames) were written. A free run deals only these (`tibbo --deck`, or
// FixtureDeck() in process), so a block added to the content leaves the traces as they are.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/serialize/EnumNames.h"
#include "level/BlockIdentifier.h"

namespace testing_support {

inline constexpr const char* kFixtureDeck =
    "STREET_003_A_Oth,STREET_004_A_Cor,STREET_005_A_Oth,STREET_006_A_Plu,STREET_007_A_Oth,STREET_008_A_Cor,"
    "STREET_009_A_Oth,STREET_010_A_Plu,STREET_011_A_Oth,STREET_012_A_Cor,STREET_013_A_Oth,STREET_014_A_Plu,"
    "STREET_015_A_Oth,STREET_016_A_Cor,STREET_017_A_Oth,STREET_018_A_Plu,STREET_019_A_Oth,STREET_020_A_Cor,"
    "ROOF_203_A_Oth,ROOF_204_A_Cor,ROOF_205_A_Oth,ROOF_206_A_Plu,ROOF_207_A_Oth,ROOF_208_A_Cor,ROOF_209_A_Oth,"
    "ROOF_210_A_Plu,ROOF_211_A_Oth,ROOF_212_A_Oth";

inline std::vector<Enums::BlockIdentifier> FixtureDeck() {
    std::vector<Enums::BlockIdentifier> deck;
    const std::string text = kFixtureDeck;
    for (size_t from = 0; from < text.size();) {
        const size_t comma = std::min(text.find(',', from), text.size());
        Enums::BlockIdentifier id{};
        if (engine::TryParseEnum(text.substr(from, comma - from), id)) deck.push_back(id);
        from = comma + 1;
    }
    return deck;
}

}  // namespace testing_support
