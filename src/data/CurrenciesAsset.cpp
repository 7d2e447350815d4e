/*
 * Rolls chest contents and answers lookups in the asset's tables. CreateChestRewardsToList appends
 * the fixed rewards, then counts how many draws each tier gets from the guaranteed and the random
 * entries, and only then turns those counts into currencies through RandomizeResourcesFromTier.
 * All rolls share the generator from Generator, so adding or reordering a draw changes every later
 * result of the same seed. Lookups scan from the front and take the first match.
 */
#include "data/CurrenciesAsset.h"

#include <algorithm>
#include <array>

#include "assets/ResLoad.h"
#include "core/Log.h"
#include "core/Main.h"
#include "core/Tools.h"
#include "engine/random/MT19937.h"

using Brisko::Base::GLOBALTYPE;

// The fallback is made on the first call without a main object and keeps its state, so later draws
// continue one sequence instead of repeating it.
engine::MT19937& CurrenciesAsset::Generator() {
    if (Main* main = Main::instance()) return main->RandomGenerator;
    static engine::MT19937 fallback;
    return fallback;
}

const CurrenciesAsset::Chest* CurrenciesAsset::FindChest(GLOBALTYPE type) const {
    for (const Chest& chest : Chests)
        if (chest.ChestType == type) return &chest;
    return nullptr;
}

const CurrenciesAsset::CurrencyTier* CurrenciesAsset::FindTier(Tier tier) const {
    for (const CurrencyTier& entry : CurrencyTiers)
        if (entry.Tier == tier) return &entry;
    return nullptr;
}

std::vector<Structs::Value> CurrenciesAsset::CreateChestRewards(GLOBALTYPE chestType) const {
    std::vector<Structs::Value> list;
    CreateChestRewardsToList(chestType, list);
    return list;
}

std::vector<Structs::Value>& CurrenciesAsset::CreateChestRewardsToList(GLOBALTYPE chestType,
                                                                         std::vector<Structs::Value>& list) const {
    const Chest* chest = FindChest(chestType);
    if (chest == nullptr) {
        Log::WriteError("Unknow chestType: " + engine::EnumToString(chestType));
        return list;
    }
    list.insert(list.end(), chest->ChestPredefinedRewards.begin(), chest->ChestPredefinedRewards.end());

    // Draws owed per tier. Slot 0 can collect guaranteed entries of tier None, but the payout loop
    // starts at 1 and skips it.
    std::array<int64_t, 4> counts{};
    for (const ChestGuaranteedReward& guaranteed : chest->ChestGuaranteedRewards) {
        const auto tier = static_cast<int32_t>(guaranteed.CurrencyTier);
        if (tier < 0 || tier > 3) {
            Log::WriteError("Invalid guaranteed tier " + std::to_string(tier));
            continue;
        }
        counts[static_cast<size_t>(tier)] += guaranteed.Count;
    }

    // The position of a random entry is its tier; slot 0 (no tier) never wins.
    std::array<float, 4> weights{};
    const auto& randoms = chest->ChestRandomRewards.RandomRewards;
    // Propability values 70, 25 and 5 give the weights {0, 70, 25, 5}, so the selected index is
    // the tier number itself.
    for (size_t j = 0; j < randoms.size() && j < 3; ++j) weights[j + 1] = static_cast<float>(randoms[j].Propability);
    engine::MT19937& rng = Generator();
    // A maximum below the minimum would wrap into an enormous range: it counts as the minimum.
    const int32_t minCount = chest->ChestRandomRewards.RandomMinCount;
    // A minimum of 3 with a maximum of 1 becomes the range 3 to 3.
    const int32_t maxCount = std::max(minCount, chest->ChestRandomRewards.RandomMaxCount);
    const int32_t picks = rng.genrand_intRange(minCount, maxCount);
    for (int32_t i = 0; i < picks; ++i) {
        const int32_t tier = Tools::DoRandomSelect(weights, rng);
        if (tier >= 0 && tier <= 3) counts[static_cast<size_t>(tier)] += 1;
    }

    for (int32_t tier = 1; tier <= 3; ++tier) {
        for (int64_t n = 0; n < counts[static_cast<size_t>(tier)]; ++n) {
            const Structs::Value value = RandomizeResourcesFromTier(static_cast<Tier>(tier));
            bool merged = false;
            // A held amount of 50 and a draw of 20 of the same type leave one entry of 70. The
            // search stops at the first match, so a second entry of that type stays as it was.
            for (Structs::Value& held : list) {
                if (held.Type != value.Type) continue;
                held.Amount += value.Amount;
                merged = true;
                break;
            }
            if (!merged) list.push_back(value);
        }
    }
    return list;
}

int32_t CurrenciesAsset::RandomizeTierResourceIndex(Tier tier) const {
    const CurrencyTier* entry = FindTier(tier);
    if (entry == nullptr || entry->Currencies.empty()) return -1;
    // The upper bound is inclusive, hence the - 1: five currencies give an index from 0 to 4.
    return Generator().genrand_intRange(0, static_cast<int32_t>(entry->Currencies.size()) - 1);
}

Structs::Value CurrenciesAsset::RandomizeResourcesFromTier(Tier tier) const {
    const int32_t index = RandomizeTierResourceIndex(tier);
    if (index < 0) {
        Log::WriteError("Resource not found from CurrencyTiers!");
        return {};
    }
    // FindTier cannot return nullptr here, because a non-negative index means the tier was found
    // and has currencies.
    const Currency& currency = FindTier(tier)->Currencies[static_cast<size_t>(index)];
    if (currency.CurrencyAmounts.empty()) return {currency.CurrencyType, 1};
    std::vector<float> weights;
    weights.reserve(currency.CurrencyAmounts.size());
    for (const CurrencyAmount& amount : currency.CurrencyAmounts) weights.push_back(static_cast<float>(amount.Propability));
    const int32_t pick = Tools::DoRandomSelect(weights, Generator());
    return {currency.CurrencyType, currency.CurrencyAmounts[static_cast<size_t>(pick)].Amount};
}

CurrenciesAsset::Images CurrenciesAsset::GetChestClosedImageEnum(GLOBALTYPE chestType) const {
    const Chest* chest = FindChest(chestType);
    return chest != nullptr ? chest->ClosedImage : Images::None;
}

engine::Sprite* CurrenciesAsset::GetChestClosedImage(GLOBALTYPE chestType) const {
    const Chest* chest = FindChest(chestType);
    return chest != nullptr ? ResLoad::GetImage(chest->ClosedImage) : nullptr;
}

engine::Sprite* CurrenciesAsset::GetChestOpenImage(GLOBALTYPE chestType) const {
    const Chest* chest = FindChest(chestType);
    return chest != nullptr ? ResLoad::GetImage(chest->OpenImage) : nullptr;
}

CurrenciesAsset::CountryRevenueInfo CurrenciesAsset::FindRevenueInfo(std::string_view country) const {
    // This return also keeps back() below from being called on an empty table.
    if (androidRevenueInfos.empty()) return {0, 0, 4.0f, 0.001f};
    if (country.size() >= 2) {
        // Going through unsigned char stops sign extension: byte 0xE4 becomes 0x00E4, not 0xFFE4.
        // The comparison is case-sensitive.
        const auto c1 = static_cast<char16_t>(static_cast<unsigned char>(country[0]));
        const auto c2 = static_cast<char16_t>(static_cast<unsigned char>(country[1]));
        for (const CountryRevenueInfo& row : androidRevenueInfos)
            if (row.c1 == c1 && row.c2 == c2) return row;
    }
    // The last row doubles as the default, so a country appended after it would become the new
    // default.
    return androidRevenueInfos.back();
}
