#pragma once
// The chest asset: the currency tiers that chest picks draw from, the chests (their images, fixed,
// guaranteed and random contents, and whether they open on the spot) and the revenue estimates per
// country that the same asset carries.
#include <cstdint>
#include <string_view>
#include <vector>

#include "assets/GlobalType.h"
#include "assets/ResLoadImages.h"
#include "data/Structs.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/serialize/EnumNames.h"

namespace engine {
class MT19937;
class Sprite;
}  // namespace engine

class CurrenciesAsset : public engine::ScriptableObject {
public:
    using GLOBALTYPE = Brisko::Base::GLOBALTYPE;
    using Images = ResLoadImages::Images;

    enum class Tier : int32_t { None = 0, Tier_1 = 1, Tier_2 = 2, Tier_3 = 3, COUNT = 4 };
    friend engine::EnumTable<Tier> EnumNames(Tier) {
        static constexpr engine::EnumEntry<Tier> kNames[] = {
            {"None", Tier::None}, {"Tier_1", Tier::Tier_1}, {"Tier_2", Tier::Tier_2},
            {"Tier_3", Tier::Tier_3}, {"COUNT", Tier::COUNT},
        };
        return kNames;
    }

    struct CurrencyAmount {
        int32_t Propability = 0;  // weight of this amount among the currency's amounts
        int32_t Amount = 0;

        template <class F>
        static void Fields(F& f) {
            f("Propability", &CurrencyAmount::Propability)("Amount", &CurrencyAmount::Amount);
        }
    };

    struct Currency {
        GLOBALTYPE CurrencyType = GLOBALTYPE::None;
        std::vector<CurrencyAmount> CurrencyAmounts;

        template <class F>
        static void Fields(F& f) {
            f("CurrencyType", &Currency::CurrencyType)("CurrencyAmounts", &Currency::CurrencyAmounts);
        }
    };

    struct CurrencyTier {
        CurrenciesAsset::Tier Tier = CurrenciesAsset::Tier::None;
        std::vector<Currency> Currencies;

        template <class F>
        static void Fields(F& f) {
            f("Tier", &CurrencyTier::Tier)("Currencies", &CurrencyTier::Currencies);
        }
    };

    struct ChestGuaranteedReward {
        CurrenciesAsset::Tier CurrencyTier = CurrenciesAsset::Tier::None;
        int32_t Count = 0;

        template <class F>
        static void Fields(F& f) {
            f("CurrencyTier", &ChestGuaranteedReward::CurrencyTier)("Count", &ChestGuaranteedReward::Count);
        }
    };

    struct RandomReward {
        // Not read by the roll: an entry's position gives its tier (first tier 1, second 2, third 3).
        CurrenciesAsset::Tier CurrencyTier = CurrenciesAsset::Tier::None;
        int32_t Propability = 0;

        template <class F>
        static void Fields(F& f) {
            f("CurrencyTier", &RandomReward::CurrencyTier)("Propability", &RandomReward::Propability);
        }
    };

    struct ChestRandomReward {
        int32_t RandomMinCount = 0;
        int32_t RandomMaxCount = 0;
        std::vector<RandomReward> RandomRewards;  // at most three are read

        template <class F>
        static void Fields(F& f) {
            f("RandomMinCount", &ChestRandomReward::RandomMinCount)("RandomMaxCount", &ChestRandomReward::RandomMaxCount)(
                "RandomRewards", &ChestRandomReward::RandomRewards);
        }
    };

    struct Chest {
        GLOBALTYPE ChestType = GLOBALTYPE::None;
        bool OpensInstantly = false;
        Images ClosedImage = Images::None;
        Images OpenImage = Images::None;
        std::vector<Structs::Value> ChestPredefinedRewards;
        std::vector<ChestGuaranteedReward> ChestGuaranteedRewards;
        ChestRandomReward ChestRandomRewards;

        template <class F>
        static void Fields(F& f) {
            f("ChestType", &Chest::ChestType)("OpensInstantly", &Chest::OpensInstantly)("ClosedImage", &Chest::ClosedImage)(
                "OpenImage", &Chest::OpenImage)("ChestPredefinedRewards", &Chest::ChestPredefinedRewards)(
                "ChestGuaranteedRewards", &Chest::ChestGuaranteedRewards)("ChestRandomRewards", &Chest::ChestRandomRewards);
        }
    };

    struct CountryRevenueInfo {
        char16_t c1 = 0;
        char16_t c2 = 0;
        float sub = 0.0f;
        float ad = 0.0f;

        template <class F>
        static void Fields(F& f) {
            f("c1", &CountryRevenueInfo::c1)("c2", &CountryRevenueInfo::c2)("sub", &CountryRevenueInfo::sub)(
                "ad", &CountryRevenueInfo::ad);
        }
    };

    std::vector<CurrencyTier> CurrencyTiers;
    std::vector<Chest> Chests;
    std::vector<CountryRevenueInfo> androidRevenueInfos;
    std::vector<CountryRevenueInfo> iosRevenueInfos;

    template <class F>
    static void Fields(F& f) {
        f("CurrencyTiers", &CurrenciesAsset::CurrencyTiers)("Chests", &CurrenciesAsset::Chests)(
            "androidRevenueInfos", &CurrenciesAsset::androidRevenueInfos)("iosRevenueInfos", &CurrenciesAsset::iosRevenueInfos);
    }

    // A chest of the asset has that type.
    bool IsChest(GLOBALTYPE type) const { return FindChest(type) != nullptr; }
    // The first chest of that type, or nullptr.
    const Chest* FindChest(GLOBALTYPE type) const;

    // Rolls the chest's contents into a new list / into the given list. Fixed rewards are appended as
    // they are; each tier pick is added to the first value of its type already in the list (the caller's
    // entries included), else appended. An unknown chest logs "Unknow chestType: " and adds nothing.
    // Draws come from the main object's generator (a process-wide one when there is no main object).
    std::vector<Structs::Value> CreateChestRewards(GLOBALTYPE chestType) const;
    std::vector<Structs::Value>& CreateChestRewardsToList(GLOBALTYPE chestType, std::vector<Structs::Value>& list) const;
    // One currency of the tier, uniformly, with an amount drawn by the amounts' weights (1 when it has no
    // amounts). A missing or empty tier logs "Resource not found from CurrencyTiers!" and gives type None,
    // amount 0.
    Structs::Value RandomizeResourcesFromTier(Tier tier) const;
    // A uniform index into the tier's currencies; -1 for a missing or empty tier.
    int32_t RandomizeTierResourceIndex(Tier tier) const;

    // The closed image of the first chest of that type; None when there is none.
    Images GetChestClosedImageEnum(GLOBALTYPE chestType) const;
    engine::Sprite* GetChestClosedImage(GLOBALTYPE chestType) const;
    engine::Sprite* GetChestOpenImage(GLOBALTYPE chestType) const;

    // The revenue row of a two-letter country code: the first row with both letters, else the table's last
    // row (also for a code shorter than two letters); sub 4.0 and ad 0.001 without a table.
    CountryRevenueInfo FindRevenueInfo(std::string_view country) const;

    // The generator the rolls draw from.
    static engine::MT19937& Generator();

private:
    const CurrencyTier* FindTier(Tier tier) const;
};
