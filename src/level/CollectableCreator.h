#pragma once
// The component on every model of the power-up record type: which spawn group the records using the
// model belong to, and per mission type the collectables a record may become with their relative
// weights. The placement job draws the type through RandomizeCollectable.
#include <cstdint>
#include <vector>

#include "core/Enums.h"
#include "engine/object/Behaviour.h"
#include "data/ConfigEnums.h"
#include "level/LaneObjectEnums.h"
#include "level/LaneObjectType.h"

class CollectableCreator : public engine::Behaviour {
public:
    struct AvailableCollectable {
        Enums::LaneObjectType CollectableType = Enums::LaneObjectType::None;
        // A relative weight.
        float probability = 0.0f;

        template <class F>
        static void Fields(F& f) {
            f("CollectableType", &AvailableCollectable::CollectableType)("probability", &AvailableCollectable::probability);
        }
    };
    struct MissionAvailableCollectables {
        Enums::MissionType MissionType = Enums::MissionType::None;
        std::vector<AvailableCollectable> Available;

        template <class F>
        static void Fields(F& f) {
            f("MissionType", &MissionAvailableCollectables::MissionType)("Available", &MissionAvailableCollectables::Available);
        }
    };

    Enums::POWERUPSPAWNGROUP PowerupSpawnGroup = Enums::POWERUPSPAWNGROUP::None;
    std::vector<MissionAvailableCollectables> Collectables;

    template <class F>
    static void Fields(F& f) {
        f("PowerupSpawnGroup", &CollectableCreator::PowerupSpawnGroup)("Collectables", &CollectableCreator::Collectables);
    }

    // The candidates of the first entry for the mission type; null when there is none.
    const std::vector<AvailableCollectable>* GetAvailableCollectables(Enums::MissionType missionType) const;

    // A weighted draw on the level's generator randomIndex: candidates the selected character has not
    // unlocked or the site excludes weigh 0; the run bonus type weighs twice its probability and halves
    // every other candidate's. None without candidates or when no weight exceeds 0.01.
    static Enums::LaneObjectType RandomizeCollectable(const std::vector<AvailableCollectable>* availableCollectables,
                                                      uint8_t randomIndex, Enums::Site site,
                                                      Enums::LaneObjectType bonusObjectType);
    // The weights RandomizeCollectable draws from (written into `weights`, resized to the candidates).
    static void CollectableWeights(const std::vector<AvailableCollectable>& availableCollectables, Enums::Site site,
                                   Enums::LaneObjectType bonusObjectType, std::vector<float>& weights);
    static bool IsCollectableExluded(const std::vector<Enums::LaneObjectType>* excludedCollectables,
                                     Enums::LaneObjectType collectableType);
};
