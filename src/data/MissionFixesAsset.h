#pragma once
// The town-repair asset: the repair levels in buying order, each with the completed missions it needs
// and what it costs.
#include <cstdint>
#include <string>
#include <vector>

#include "data/Structs.h"
#include "engine/assets/ScriptableObject.h"

// TODO(stub): the fixables and each level's actions on the repairable objects come with the town repair.
class MissionFixesAsset : public engine::ScriptableObject {
public:
    struct RepairableLevel {
        std::string description;
        int32_t missionsRequired = 0;
        std::vector<Structs::Value> Costs;

        template <class F>
        static void Fields(F& f) {
            f("description", &RepairableLevel::description)("missionsRequired", &RepairableLevel::missionsRequired)(
                "Costs", &RepairableLevel::Costs);
        }
    };

    std::vector<RepairableLevel> RepairableLevels;

    template <class F>
    static void Fields(F& f) {
        f("RepairableLevels", &MissionFixesAsset::RepairableLevels);
    }

    // The level with that index, or nullptr past the list.
    const RepairableLevel* Level(int32_t index) const {
        return index >= 0 && static_cast<size_t>(index) < RepairableLevels.size() ? &RepairableLevels[static_cast<size_t>(index)]
                                                                                   : nullptr;
    }
};
