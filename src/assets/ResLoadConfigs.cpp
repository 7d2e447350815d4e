// The registry's configuration steps: linking the tuning values into the loaded assets, the A/B step
// and the look-ups that read the missions info.
#include <string>

#include "assets/ResLoad.h"
#include "core/Gval.h"
#include "core/Log.h"
#include "core/Main.h"
#include "core/MainBase.h"
#include "core/RuntimeStatistics.h"
#include "data/CharacterStunts.h"
#include "data/DataHandler.h"
#include "engine/core/Application.h"
#include "runner/MainCharacterController.h"
#include "services/Analytics.h"
#include "ui/DummyEventSystem.h"

namespace {

// Logs a missing tuning asset once per process.
void LogMissingTuning(const char* step) {
    // Both configuration steps share this flag, so only the first step to find the asset missing
    // is named. When ApplyAbTests logs and then calls LinkValuesFromGeneralConfigs, the second
    // call stays silent.
    static bool logged = false;
    if (logged) return;
    logged = true;
    Log::WriteError(std::string(step) + " without the tuning asset");
}

}  // namespace

// Safe to repeat, because ApplyAbTests runs it again after changing assets: the stunt table is
// rebuilt and the weights are overwritten. Without the tuning asset the stunt table and the
// missions are still handled; prices, site weights, drag threshold and queue limit keep what they
// had.
void ResLoad::LinkValuesFromGeneralConfigs() {
    const GeneralConfigsAsset* tuning = generalConfigsAsset();
    if (tuning == nullptr) LogMissingTuning("LinkValuesFromGeneralConfigs");
    // 1. Stunt levels.
    CharacterInfoAsset* characters = characterInfoAsset.get();
    if (characters != nullptr) {
        // Prices are linked before the table is built, because the rows below copy each stunt's
        // StuntLevels out of this asset.
        if (tuning != nullptr) characters->LinkStuntPrices(*tuning);
        std::vector<CharacterStuntList>& table = CharacterStuntTable();
        // Emptying the table first keeps a second run from adding duplicate rows. References into
        // the old rows do not survive this.
        table.clear();
        table.reserve(characters->Characters.size());
        for (const CharacterInfoAsset::CharacterInfo& info : characters->Characters) {
            CharacterStuntList list{info.Character, {}};
            for (const CharacterInfoAsset::Stunt& stunt : info.Stunts)
                list.Stunts.push_back({stunt.StuntType, stunt.StuntSaveValue, stunt.StuntLevels});
            table.push_back(std::move(list));
        }
    }
    if (tuning != nullptr) {
        // 2. Site weights.
        const std::vector<GeneralConfigsAsset::SiteValue>& values = tuning->siteValues.sites;
        // Site slots count from 1 but the tuning list counts from 0, so site 1 reads values[0] and
        // site 3 reads values[2]. A slot without a template, or beyond the end of the list, keeps
        // its weights.
        for (int32_t site = 1; site < kSiteSlots; ++site) {
            SiteTemplate* siteTemplate = SiteTemplates[static_cast<size_t>(site)].get();
            if (siteTemplate == nullptr || static_cast<size_t>(site - 1) >= values.size()) continue;
            const GeneralConfigsAsset::SiteValue& value = values[static_cast<size_t>(site - 1)];
            // The pairing goes by position. A differing site id is logged, and the weights at that
            // position are still copied.
            if (siteTemplate->site != value.site) {
                Log::WriteError("site arrays mismatch at index " + std::to_string(site) + " " +
                                engine::EnumToString(siteTemplate->site) + " " + engine::EnumToString(value.site));
            }
            siteTemplate->WeightPickByRandom = value.WeightPickByRandom;
            siteTemplate->WeightOptionalTransition = value.WeightOptionalTransition;
            siteTemplate->WeightForcedTransition = value.WeightForcedTransition;
        }
        // 3. The UI drag threshold.
        if (DummyEventSystemBase* eventSystem = Brisko::Base::MainBase::DummyEventSystemInstance.get())
            eventSystem->pixelDragThreshold(tuning->swipeSettings.UiPixelDragThreshold);
    }
    // 4. Missions and the unlocks the player's progress already earned (a lost flag, changed content).
    if (DataHandler* data = DataHandler::instance()) {
        data->loadMissions();
        data->SafetyCheckMissionUnlocks();
        data->SafetyCheckStuntUnlocks();
        data->SafetyCheckAutomaticUnlocks();
    }
    // 5. The resources queue's limit.
    if (tuning != nullptr && asyncLoadQueue) {
        const int32_t limit = tuning->performanceSettings.maxSimultaneousResourceLoads;
        // Zero or a negative limit falls back to 15, so the tuning cannot set a limit that lets
        // nothing load; a limit of 4 stays 4.
        asyncLoadQueue->maxSimultaneous = limit > 0 ? limit : 15;
    }
}

// Walks the running total of the percentages and takes the first group whose total exceeds r,
// which is expected in 0 to 99. With groups of 10 and 20 percent, r 0 to 9 gives index 0, 10 to 29
// gives index 1, and 30 to 99 gives -1, meaning no group.
int32_t ResLoad::ChooseAbTestGroup(const std::vector<GeneralConfigsAsset::AbTestGroup>& groups, uint64_t r) {
    int64_t sum = 0;
    for (size_t i = 0; i < groups.size(); ++i) {
        sum += groups[i].percentageOfUsers;
        // The comparison is strict so that a group of 10 percent covers exactly ten values of r,
        // and a group of 0 percent covers none.
        if (sum > static_cast<int64_t>(r)) return static_cast<int32_t>(i);
    }
    return -1;
}

void ResLoad::ApplyAbTests() {
    if (!GeneralConfigs) {
        LogMissingTuning("ApplyAbTests");
        // The linking still has to run without the tuning asset, since it also fills the stunt
        // table and loads the missions.
        LinkValuesFromGeneralConfigs();
        return;
    }
    // 1. The install's number.
    DataHandler* data = DataHandler::instance();
    UserData* store = data != nullptr ? data->userData() : nullptr;
    // Without user data the id is 0, so r is 0 and the first group with a percentage above zero is
    // chosen.
    const int64_t id = store != nullptr ? store->getLong(Brisko::UserDataHandling::LongValues::PluginUserId2) : 0;
    // The cast comes before the remainder so that a negative id still lands in 0 to 99: -1 gives
    // 15, where a signed remainder would give -1. The same id gives the same r on each run, which
    // keeps an install in its group while the percentages stay the same.
    const uint64_t r = static_cast<uint64_t>(id) % 100u;
    // 2. The group.
    const std::vector<GeneralConfigsAsset::AbTestGroup> groups = GeneralConfigs->GetAbTestGroups();
    const int32_t chosen = ChooseAbTestGroup(groups, r);
    // 3. The label.
    std::string label(engine::Application::version());
    if (!GeneralConfigs->ConfigVersionName.empty()) label += "." + GeneralConfigs->ConfigVersionName;
    // 4. The untouched assets.
    if (!missionsAssetOriginal) missionsAssetOriginal = missionsAsset;
    // Filled only while empty. On a later run GeneralConfigs may already be a group's working
    // copy, which must not replace the untouched asset.
    if (!GeneralConfigsOriginal) GeneralConfigsOriginal = GeneralConfigs;
    // 5. Block lists set aside by an earlier group go back.
    for (int32_t site = 1; site < kSiteSlots; ++site) {
        SiteTemplate* siteTemplate = SiteTemplates[static_cast<size_t>(site)].get();
        if (siteTemplate == nullptr) continue;
        bool restored = false;
        // A filled Original slot marks a list that was replaced. Resetting it after the swap
        // clears that mark, so the next run does not restore again.
        if (siteTemplate->LevelBlockInfoOriginal) {
            siteTemplate->LevelBlockInfo = siteTemplate->LevelBlockInfoOriginal;
            siteTemplate->LevelBlockInfoOriginal.reset();
            restored = true;
        }
        if (siteTemplate->TransitionBlocksOriginal) {
            siteTemplate->TransitionBlocks = siteTemplate->TransitionBlocksOriginal;
            siteTemplate->TransitionBlocksOriginal.reset();
            restored = true;
        }
        // Runs once, after both lists are back, so the categories are worked out from the restored
        // pair.
        if (restored) siteTemplate->CategorizeBlocks();
    }
    // An install outside the groups' percentages gets the original assets back, undoing a group
    // applied earlier. The label says control only when there are groups to be compared with.
    if (chosen < 0) {
        // 6. Control.
        if (!groups.empty()) label += " control";
        if (missionsAsset != missionsAssetOriginal) missionsAsset = missionsAssetOriginal;
        if (GeneralConfigs != GeneralConfigsOriginal) GeneralConfigs = GeneralConfigsOriginal;
    } else {
        // 7. The group goes onto a fresh working copy, never onto the asset the tests start from (after a
        // server replacement both slots hold the same asset).
        if (!GeneralConfigs->RuntimeVersion || GeneralConfigs->AbTestApplied || GeneralConfigs == GeneralConfigsOriginal) {
            // The current configuration is reused only if it is a runtime copy, has no test
            // applied and is not the original itself. Otherwise a group's changes would pile up on
            // an earlier group's or reach the original.
            auto copy = std::make_shared<GeneralConfigsAsset>();
            engine::FieldTable<GeneralConfigsAsset>::Get().copy(*GeneralConfigsOriginal, *copy);
            copy->name(GeneralConfigsOriginal->name());
            // Both flags are set after the field copy, which could otherwise overwrite them with
            // the original's values.
            copy->RuntimeVersion = true;
            copy->AbTestApplied = false;
            GeneralConfigs = KeepRuntimeAsset(std::move(copy));
        }
        // Missions go back to the original before the group is applied, so nothing from a former
        // group carries over.
        missionsAsset = missionsAssetOriginal;
        // The reference points into the local vector, so it stays valid although GeneralConfigs
        // may have been replaced above.
        const GeneralConfigsAsset::AbTestGroup& group = groups[static_cast<size_t>(chosen)];
        GeneralConfigs->ApplyAbTestGroup(group, *this);
        // An unnamed group is labelled by its index, so index 2 reads group2.
        label += " " + (group.groupName.empty() ? "group" + std::to_string(chosen) : group.groupName);
    }
    // Must follow the assignments above: only now do the slots hold their final assets and no
    // longer the copies they replaced.
    ReleaseUnusedRuntimeAssets();
    // 8. The analytics learn the configuration's label.
    Analytics::Instance().ConfigNumberString = label;
    // 9. Link the tuning values.
    LinkValuesFromGeneralConfigs();
    // 10. The player's controller reads the tuning again.
    if (engine::Transform* player = Gval::PlayerTransform.get())
        if (auto* controller = player->GetComponent<MainCharacterController>()) controller->GeneralConfigsReload();
}

// Adds the two missions slots to the base class's check, so a runtime asset held only by one of
// them still counts as in use.
bool ResLoad::HoldsRuntimeAsset(const engine::Object* asset) const {
    return ResLoadBase::HoldsRuntimeAsset(asset) || asset == missionsAsset.get() || asset == missionsAssetOriginal.get();
}

Enums::LaneObjectType ResLoad::GetCurrentMissionTargetType() const {
    const Main* main = Main::instance();
    const MissionsAsset* missions = missionsAsset.get();
    const MissionsInfoAsset* infos = missionsInfoAsset.get();
    if (main == nullptr || main->RuntimeStatisticsValues == nullptr || missions == nullptr || infos == nullptr)
        return Enums::LaneObjectType::None;
    const int32_t index = main->RuntimeStatisticsValues->CurrentMissionIndex();
    // The index is checked against the missions asset in use now, which can differ from the
    // original. With 12 missions, 0 to 11 pass and anything else gives None.
    if (index < 0 || index >= static_cast<int32_t>(missions->Missions.size())) return Enums::LaneObjectType::None;
    return infos->GetTargetLaneObject(missions->Missions[static_cast<size_t>(index)].MissionGoal);
}
