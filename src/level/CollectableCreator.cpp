/*
 * Draws one collectable type from a weighted candidate list. RandomizeCollectable lets
 * CollectableWeights turn the list into one weight per candidate, gives up when no weight is
 * usable, and otherwise maps the index picked by Tools back to a candidate. Locks, site exclusions
 * and the run bonus act purely through the weights, so candidate order and indices stay the same
 * from start to finish. The weights sit in one static buffer, so two draws must not overlap.
 */
#include "level/CollectableCreator.h"

#include <algorithm>
#include <span>

#include "assets/ResLoad.h"
#include "core/Tools.h"
#include "data/DataHandler.h"
#include "level/LevelController.h"
#include "level/SiteTemplate.h"

namespace {

const SiteTemplate* SiteTemplateOf(Enums::Site site) {
    const ResLoad* loader = ResLoad::instance();
    // The cast also covers a negative site: it becomes a huge index and fails the range check,
    // which gives null and therefore no exclusions.
    const auto index = static_cast<size_t>(site);
    return loader != nullptr && index < loader->SiteTemplates.size() ? loader->SiteTemplates[index].get() : nullptr;
}

// A power-up that the selected character has not unlocked (other types are never locked).
bool IsLockedPowerUp(Enums::LaneObjectType type) {
    const ResLoad* loader = ResLoad::instance();
    // The two missing singletons lead opposite ways: without the loader no type counts as a
    // power-up, so nothing is locked, while without the data handler a power-up counts as locked.
    if (loader == nullptr || !loader->IsLaneObjectPowerUp(type)) return false;
    DataHandler* data = DataHandler::instance();
    return data == nullptr || !data->IsSelectedCharacterPowerUpUnlocked(type);
}

}  // namespace

const std::vector<CollectableCreator::AvailableCollectable>* CollectableCreator::GetAvailableCollectables(
    Enums::MissionType missionType) const {
    for (const MissionAvailableCollectables& entry : Collectables) {
        // Points into this component's own vector, so it is valid only while Collectables is
        // unchanged.
        if (entry.MissionType == missionType) return &entry.Available;
    }
    return nullptr;
}

bool CollectableCreator::IsCollectableExluded(const std::vector<Enums::LaneObjectType>* excludedCollectables,
                                              Enums::LaneObjectType collectableType) {
    return excludedCollectables != nullptr &&
           std::find(excludedCollectables->begin(), excludedCollectables->end(), collectableType) != excludedCollectables->end();
}

void CollectableCreator::CollectableWeights(const std::vector<AvailableCollectable>& availableCollectables, Enums::Site site,
                                            Enums::LaneObjectType bonusObjectType, std::vector<float>& weights) {
    const SiteTemplate* siteTemplate = SiteTemplateOf(site);
    const std::vector<Enums::LaneObjectType>* excluded = siteTemplate != nullptr ? &siteTemplate->excludedCollectables : nullptr;
    weights.assign(availableCollectables.size(), 0.0f);
    bool bonusSeen = false;
    for (size_t i = 0; i < availableCollectables.size(); ++i) {
        const Enums::LaneObjectType type = availableCollectables[i].CollectableType;
        const float p = availableCollectables[i].probability;
        // Tested before the bonus, so a locked or excluded bonus type stays at 0 and does not
        // halve the others.
        if (IsLockedPowerUp(type) || IsCollectableExluded(excluded, type)) {
            weights[i] = 0.0f;
        } else if (bonusObjectType != Enums::LaneObjectType::None && type == bonusObjectType) {
            weights[i] = 2.0f * p;
            // Candidates before the bonus were already weighed and are halved here; later ones are
            // halved through bonusSeen. Probabilities 10, 20 (bonus) and 30 become 5, 40 and 15,
            // which lifts the bonus from a third of the total to two thirds.
            for (size_t j = 0; j < i; ++j) weights[j] *= 0.5f;
            bonusSeen = true;
        } else if (bonusSeen) {
            weights[i] = p * 0.5f;
        } else {
            weights[i] = p;
        }
    }
}

Enums::LaneObjectType CollectableCreator::RandomizeCollectable(const std::vector<AvailableCollectable>* availableCollectables,
                                                               uint8_t randomIndex, Enums::Site site,
                                                               Enums::LaneObjectType bonusObjectType) {
    if (availableCollectables == nullptr || availableCollectables->empty()) return Enums::LaneObjectType::None;
    // One buffer for every draw: the candidate lists are a handful of entries.
    static std::vector<float> weights;
    if (weights.capacity() < 16) weights.reserve(16);
    CollectableWeights(*availableCollectables, site, bonusObjectType, weights);
    if (std::none_of(weights.begin(), weights.end(), [](float w) { return w > 0.01f; })) return Enums::LaneObjectType::None;
    int32_t index = static_cast<int32_t>(weights.size()) - 1;
    LevelController* level = LevelController::instance();
    // Without the requested level generator the draw still happens, through the Tools overload
    // that takes none.
    if (level != nullptr && randomIndex < level->randGens.size() && level->randGens[randomIndex]) {
        index = Tools::DoRandomSelect(std::span<const float>(weights), *level->randGens[randomIndex]);
    } else {
        index = Tools::DoRandomSelect(std::span<const float>(weights));
    }
    if (index < 0) return Enums::LaneObjectType::None;
    return (*availableCollectables)[static_cast<size_t>(index)].CollectableType;
}
