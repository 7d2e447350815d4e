/*
 * Takes the run from one site to the next and restarts its road, mostly as jobs on the level's
 * queue. The check picks a site-change block by weight and queues either an entrance or a junction
 * with a road along its routes. After a junction is taken, one job turns the active blocks about a
 * pivot and a second keeps the route taken and disables the rest. The site-change job removes the
 * old site's blocks and goes on from the last one left. These steps share the level's block list,
 * generation hold and distance counters, which have to agree with the road actually built.
 */
#include "level/SiteChangeJobs.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <utility>

#include "assets/ResLoad.h"
#include "characters/skills/GameSkill.h"
#include "core/CompositeFormat.h"
#include "core/Gval.h"
#include "core/Log.h"
#include "core/Main.h"
#include "core/MainBase.h"
#include "data/Missions.h"
#include "engine/object/Object.h"
#include "level/Block.h"
#include "level/BlockJobs.h"
#include "level/LaneObjectInfoAsset.h"
#include "level/LevelController.h"
#include "level/SiteTemplate.h"
#include "runner/BasicRunnerController.h"
#include "runner/MainCharacterController.h"
#include "runner/PathSliceBuilder.h"

using Brisko::Base::GLOBALTYPE;
using Enums::BlockFlags;
using Enums::BlockType;
using Enums::MovementDirection;
using Enums::ObjectStatus;
using BOOLEANFLAGS = GeneralConfigsAsset::BOOLEANFLAGS;

namespace JobQueueJobs {

namespace {

// In BlockGenerationOnHoldUntil, plus infinity holds generation and minus infinity releases it.
// The same pair gives the start values for the search of zMin and zMax after a turn.
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// The road a transition builds behind itself, and the most blocks each builder takes for it.
constexpr float kRoadAhead = 180.0f;
// The building loops add up the lengths of the blocks they get, and a missing block adds 0. These
// caps end a loop whose site yields no blocks, which would otherwise spin for ever.
constexpr int32_t kEntranceMaxCalls = 22;
constexpr int32_t kRouteMaxCalls = 12;
constexpr int32_t kStraightMaxCalls = 21;
constexpr int32_t kRestartMaxCalls = 22;
// A block's forward direction with z above this runs forward after a turn.
constexpr float kForwardAfterTurn = 0.4f;
constexpr float kDropBehindPlayer = 50.0f;
constexpr float kMaxTurnSpan = 1000.0f;
// The cannon's spawn limit after a restart: 1000 +/- 200.
constexpr int32_t kCannonGroup = 5;
constexpr float kCannonLimit = 1000.0f;
constexpr float kCannonSpread = 200.0f;
constexpr float kRestartSpawnLimit = 100.0f;

LevelController* Level() { return LevelController::instance(); }

const GeneralConfigsAsset* Tuning() {
    const ResLoadBase* loader = ResLoadBase::instance();
    return loader != nullptr ? loader->generalConfigsAsset() : nullptr;
}

SiteTemplate* SiteTemplateOf(Enums::Site site) {
    ResLoad* loader = ResLoad::instance();
    // A negative site value would wrap to a huge index here and fail the bounds check, so it gives
    // null just as a site past the end of the list does.
    const auto index = static_cast<size_t>(site);
    return loader != nullptr && index < loader->SiteTemplates.size() ? loader->SiteTemplates[index].get() : nullptr;
}

Enums::PLAYMODE PlayMode() {
    const Main* main = Main::instance();
    const RuntimeStatistics* stats = main != nullptr ? main->RuntimeStatisticsValues : nullptr;
    return stats != nullptr ? stats->PlayMode : Enums::PLAYMODE::None;
}

// The current story mission in a mission run, or none.
const Mission* CurrentMission() {
    const Main* main = Main::instance();
    const RuntimeStatistics* stats = main != nullptr ? main->RuntimeStatisticsValues : nullptr;
    const ResLoad* loader = ResLoad::instance();
    // Outside a mission run the answer is null, even when a mission index is still set. Callers
    // can therefore take a non-null mission as proof that the run is a mission.
    if (stats == nullptr || loader == nullptr || stats->PlayMode != Enums::PLAYMODE::mission) return nullptr;
    const MissionsAsset* missions = loader->missionsAsset.get();
    const int32_t index = stats->CurrentMissionIndex();
    if (missions == nullptr || index < 0 || static_cast<size_t>(index) >= missions->Missions.size()) return nullptr;
    return &missions->Missions[static_cast<size_t>(index)];
}

// The site's value is its bit number, so site 3 gives 8. The shift is done unsigned and needs a
// value below 32.
int32_t SiteBit(Enums::Site site) { return static_cast<int32_t>(1u << static_cast<uint32_t>(site)); }

bool Allowed(Enums::Site site, int32_t restrictions) {
    const auto s = static_cast<int32_t>(site);
    // The range test comes before SiteBit, so its shift stays within 32 bits. Restrictions of 10
    // (bits 1 and 3) let sites 1 and 3 through; −1 has each bit set and lets through 1 to 31. Site
    // 0 does not pass in either case.
    return s > 0 && s < 32 && (restrictions & SiteBit(site)) != 0;
}

std::string SiteName(Enums::Site site) { return engine::EnumToString(site); }

std::string PositionText(const engine::Vector3& p) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", static_cast<double>(p.x), static_cast<double>(p.y),
                  static_cast<double>(p.z));
    return text;
}

float Length(const BlockTemplate* blockTemplate) {
    // BlockLength counts lane pieces, so it is scaled by LanePieceLength to world units. A missing
    // template counts as length 0.
    return blockTemplate != nullptr ? static_cast<float>(blockTemplate->BlockLength) * Gval::LanePieceLength : 0.0f;
}

// A missing promise counts as 0, so callers can add up results without testing them; the caps on
// their loops rely on this too.
float Distance(const std::shared_ptr<BlockPromise>& promise) { return promise ? promise->Distance() : 0.0f; }

float PlayerZ() {
    const engine::Transform* player = Gval::PlayerTransform.get();
    return player != nullptr ? player->position().z : 0.0f;
}

MovementController* ActiveController(const LevelController& level) {
    const ::MainCharacterController* hub = level.MainCharacterController.get();
    return hub != nullptr ? hub->ActiveController.get() : nullptr;
}

// A promise on the template placed in the direction, its object queued (a side-route block when
// alternativeRoute), its assembly and activation queued in activationDirection, and reported.
std::shared_ptr<BlockPromise> QueueBlock(JobQueue* jobQueue, uint8_t RandomIndex, BlockTemplate* blockTemplate,
                                         MovementDirection direction, std::shared_ptr<BlockPromise> junctionRoot,
                                         bool alternativeRoute, MovementDirection activationDirection) {
    // The jobs and the level share this one promise, so it is given its junction root and its
    // place before any of them receives it. The instantiation job goes into the queue ahead of the
    // assembly and activation. Without a queue that job is left out, but the promise is still
    // reported to the level and returned.
    auto promise = std::make_shared<BlockPromise>(blockTemplate);
    promise->MyJunctionRoot = std::move(junctionRoot);
    LevelController_ActivateBlock::PositionBlock(*promise, direction);
    if (jobQueue != nullptr) {
        auto job = std::make_shared<LevelController_InstantiateBlock>(promise, alternativeRoute);
        job->SetRandomIndex(RandomIndex);
        jobQueue->AddToQueue(std::move(job), false);
    }
    LevelController_LoadAndActivateBlock::Update(jobQueue, RandomIndex, false, promise, false, Enums::Site::None,
                                                 activationDirection);
    if (LevelController* level = Level()) level->NewBlockQueued(promise, direction);
    return promise;
}

// The junction's route directions by its block type; false (none) for any other type.
bool JunctionDirections(BlockType type, MovementDirection (&directions)[2], int32_t& count) {
    switch (type) {
        case BlockType::Junction_Right:
        case BlockType::HighLane_Junction_Right:
        case BlockType::Junction_LowLane_Right:
            directions[0] = MovementDirection::Right;
            count = 1;
            return true;
        case BlockType::Junction_Left:
        case BlockType::HighLane_Junction_Left:
        case BlockType::Junction_LowLane_Left:
            directions[0] = MovementDirection::Left;
            count = 1;
            return true;
        case BlockType::Junction_LeftAndRight:
            // The order matters: showJunction pairs the first direction with TargetSite and the
            // second with TargetSite2, so on a two-way junction left leads to TargetSite.
            directions[0] = MovementDirection::Left;
            directions[1] = MovementDirection::Right;
            count = 2;
            return true;
        default:
            // The directions stay as the caller set them; with a count of 0, the callers' loops
            // over the routes do nothing.
            count = 0;
            return false;
    }
}

// The index of the starting block a junction puts first: 1, or 0 when the site has fewer than two.
int32_t SecondStartingBlock(const SiteTemplate& site) { return site.StartingBlockIndexes.size() < 2 ? 0 : 1; }

// A free-run checkpoint the road behind took away with it is spawned again ahead.
void SpawnMissedEnergyCheckpoint(LevelController& level) { level.CheckEnergyCheckpointMissed(); }

// Every power-up whose collectable the site excludes ends at its next update.
void EndExcludedPowerUps(const SiteTemplate& site) {
    const ResLoad* loader = ResLoad::instance();
    const LaneObjectInfoAsset* info = loader != nullptr ? loader->laneObjectInfoAsset.get() : nullptr;
    if (info == nullptr) return;
    for (const Enums::LaneObjectType type : site.excludedCollectables) {
        ItemAsset* item = loader->FindItemAsset(info->LaneObjectToPowerUpType(type));
        // The item's first skill in its first group stands for the power-up; an item without one
        // is passed over.
        if (item == nullptr || item->SkillGroups.empty() || item->SkillGroups.front().Skills.empty()) continue;
        if (auto* skill = dynamic_cast<Brisko::Skills::GameSkill*>(item->SkillGroups.front().Skills.front().get())) {
            skill->Elapsed = kInfinity;
        }
    }
}

}  // namespace

// ---- the site-change decision ----

void LevelController_CheckChangeSite::AddWeight(int32_t restrictions) {
    const ResLoad* loader = ResLoad::instance();
    if (loader == nullptr) return;
    // Starts at 1 because Allowed turns site 0 down. The weight grows for each allowed site in the
    // level, not just for those the current site can lead to, so a site out of reach now still
    // gathers weight for later.
    for (size_t s = 1; s < loader->SiteTemplates.size(); ++s) {
        const auto site = static_cast<Enums::Site>(s);
        SiteTemplate* siteTemplate = loader->SiteTemplates[s].get();
        if (!Allowed(site, restrictions) || siteTemplate == nullptr || !siteTemplate->WeightPickByRandom) continue;
        siteTemplate->WeightPickByRandom->GetAddedWeight();
    }
}

// Applies the same filter as GetWeightedRandomSite. The two have to stay in step, because the
// total scales the draw that the other then walks through.
float LevelController_CheckChangeSite::GetTotalWeight(const std::vector<Enums::Site>& transitionList, int32_t restrictions) {
    float total = 0.0f;
    for (const Enums::Site site : transitionList) {
        const SiteTemplate* siteTemplate = Allowed(site, restrictions) ? SiteTemplateOf(site) : nullptr;
        if (siteTemplate != nullptr && siteTemplate->WeightPickByRandom) total += siteTemplate->WeightPickByRandom->WeightAccumulated;
    }
    return total;
}

// Walks the list, taking each weight off the scaled draw until the draw falls inside one. With
// weights 1 and 3 and a draw of 0.5, x starts at 2, passes the first site, drops to 1 and lands in
// the second. If rounding or a draw of 1 carries x past the end, or the weights are all 0, the
// last usable site is returned. The result is null when no site in the list is usable.
SiteTemplate* LevelController_CheckChangeSite::GetWeightedRandomSite(float randomFloat, float totalWeight,
                                                                      const std::vector<Enums::Site>& transitionList,
                                                                      int32_t restrictions) {
    float x = randomFloat * totalWeight;
    SiteTemplate* last = nullptr;
    for (const Enums::Site site : transitionList) {
        SiteTemplate* siteTemplate = Allowed(site, restrictions) ? SiteTemplateOf(site) : nullptr;
        if (siteTemplate == nullptr || !siteTemplate->WeightPickByRandom) continue;
        const float weight = siteTemplate->WeightPickByRandom->WeightAccumulated;
        if (x < weight) return siteTemplate;
        x -= weight;
        last = siteTemplate;
    }
    return last;
}

LevelController_CheckChangeSite::TransitionKind LevelController_CheckChangeSite::ChooseTransitionKind(SiteTemplate& current,
                                                                                                     float r,
                                                                                                     bool allowForcedChange) {
    // Without both weights there is nothing to compare, so the current site offers no transition.
    if (!current.WeightOptionalTransition || !current.WeightForcedTransition) return TransitionKind::None;
    SiteTemplate::RandomWeight& optional = *current.WeightOptionalTransition;
    SiteTemplate::RandomWeight& forced = *current.WeightForcedTransition;
    if (LevelController::AlwaysTryOptionalSiteChangeFirst(current.site)) {
        // At such a site the two weights serve as marks for kinds already tried. From 0 and 0 the
        // answer is Optional and marks the first; the next call answers Forced and marks the
        // second; the one after finds both marked, clears them and begins again with Optional.
        // While a forced change is not allowed, the cycle waits at its second step and answers
        // None.
        if (optional.WeightAccumulated > 0.0f && forced.WeightAccumulated > 0.0f) {
            optional.WeightAccumulated = 0.0f;
            forced.WeightAccumulated = 0.0f;
        }
        if (optional.WeightAccumulated < 1.0f) {
            optional.WeightAccumulated = 1.0f;
            return TransitionKind::Optional;
        }
        if (!allowForcedChange) return TransitionKind::None;
        forced.WeightAccumulated = 1.0f;
        return TransitionKind::Forced;
    }
    // Both weights are stepped before the comparison, so both move on even when a forced change is
    // ruled out.
    const float wf = forced.GetAddedWeight();
    const float wo = optional.GetAddedWeight();
    // The forced weight takes the lower part of the range. With wf 1, wo 3 and a forced
    // WeightAccumulated of 1, r = 0.2 gives 0.8 and a forced change, while r = 0.5 gives 2 and an
    // optional one.
    return allowForcedChange && r * (wf + wo) < forced.WeightAccumulated ? TransitionKind::Forced : TransitionKind::Optional;
}

void LevelController_CheckChangeSite::Update(JobQueue* jobQueue, uint8_t RandomIndex, bool allowForcedChange) {
    LevelController* level = Level();
    if (level == nullptr) return;
    // 1. and 2. No site change in a race or on a mission's own blocks; a mission limits the sites.
    const Enums::PLAYMODE mode = PlayMode();
    if (mode == Enums::PLAYMODE::multiplayer) return;
    SiteTemplate* C = level->CurrentSiteTemplate.get();
    // Every bit set means no restriction; this stays so outside a mission.
    int32_t R = -1;
    const Mission* mission = CurrentMission();
    if (mode == Enums::PLAYMODE::mission && mission != nullptr) {
        if (!mission->PredefinedBlocks.empty() && C != nullptr && C->predefinedBlocksUsed == Enums::UsingPredefinedBlocks::Yes) return;
        R = static_cast<int32_t>(mission->SiteRestrictions);
    }
    // A site must be permitted by the mission and unlocked as well: mission bits 6 and unlocked
    // bits 5 leave 4, which is site 2.
    R &= static_cast<int32_t>(level->unlockedSitesFlag);

    // 3. and 4. Draw the chance and weigh the allowed sites.
    const float r = LevelController::RandomFloat(RandomIndex);
    AddWeight(R);

    // 5. The kind of transition.
    TransitionKind kind = TransitionKind::None;
    // Kept for the last step, where it decides how the weight of the kind used is settled.
    bool q = false;
    BlockTemplate* chosen = nullptr;
    SiteTemplate* target = nullptr;
    bool usedForced = false;
    if (C != nullptr && C->WeightOptionalTransition && C->WeightForcedTransition) {
        q = LevelController::AlwaysTryOptionalSiteChangeFirst(C->site);
        kind = ChooseTransitionKind(*C, r, allowForcedChange);

        // 6. and 7. Two attempts with the same draw.
        auto attempt = [&](bool useForced) {
            const std::vector<uint8_t>& L = useForced ? C->ForcedSiteChangeIndexes : C->OptionalSiteChangeIndexes;
            const std::vector<Enums::Site>& T = useForced ? C->TransitionsToSitesForced : C->TransitionsToSitesOptional;
            // The attempt overwrites usedForced, target and chosen together, so the later steps
            // see the last attempt made and never a mix of two.
            usedForced = useForced;
            target = GetWeightedRandomSite(r, GetTotalWeight(T, R), T, R);
            // The site is drawn first and the block second, with the mask narrowed to that one
            // site. An attempt can thus find a site and still end without a block.
            chosen = target != nullptr ? C->GetSiteChangeTemplate(RandomIndex, L, SiteBit(target->site)) : nullptr;
        };
        if (kind != TransitionKind::None) {
            attempt(kind == TransitionKind::Forced);
            // A forced attempt that found nothing falls back to the optional list. An optional one
            // falls back to the forced list if that is allowed, and otherwise goes through the
            // optional list once more.
            if (chosen == nullptr) attempt(kind == TransitionKind::Forced ? false : allowForcedChange);
        }
    }

    // 8. The speed step.
    if (const GeneralConfigsAsset* tuning = Tuning()) {
        // Without the per-mission flag or a current mission, SpeedIncreaseSteps is the one limit
        // on the step count.
        bool limit = true;
        if (tuning->CheckFlag(BOOLEANFLAGS::PerMissionMinMaxSpeed) && mission != nullptr) {
            int32_t maxStep = mission->GetMaxSpeed(mission->completion);
            // A mission maximum of 0 means that none is set, so the general settings supply it.
            // The maximum has to lie above the steps already made: with a maximum of 3 and 3 steps
            // done, no further step follows.
            if (maxStep == 0) maxStep = tuning->missionSettings.GetMaxSpeed(mission->completion);
            limit = maxStep > static_cast<int32_t>(level->BlockGenSpeedIncrease);
        }
        if (level->speedUpDistanceCounter >= tuning->RunSpeedIncreaseDistance && limit) {
            // The distance is taken off rather than the counter cleared, so a surplus carries
            // over: 1050 against an increase distance of 1000 leaves 50. At most one step is made
            // per check, and the distance is used up even when the step count is already at its
            // limit.
            level->speedUpDistanceCounter -= tuning->RunSpeedIncreaseDistance;
            if (static_cast<int32_t>(level->BlockGenSpeedIncrease) < tuning->SpeedIncreaseSteps) {
                ++level->BlockGenSpeedIncrease;
                // The player's own step is not made here; it is noted in this counter, which rises
                // together with the generation speed.
                ++level->nextStartBlockIncreasesSpeedPlayer;
            }
        }
    }

    // 9. and 10. The chosen site's weights are used up, and its transition shown.
    if (chosen != nullptr && target != nullptr) {
        if (target->WeightPickByRandom) target->WeightPickByRandom->Chosen();
        // C is not null here: chosen is set by an attempt, and attempts are made just when C and
        // both its weights exist.
        SiteTemplate::RandomWeight& used = usedForced ? *C->WeightForcedTransition : *C->WeightOptionalTransition;
        // At a site that tries the optional change first, the weight is a mark and has to read 1
        // for ChooseTransitionKind to see this kind as done. This also covers a fallback, where
        // the kind used differs from the one marked earlier.
        if (q) {
            used.WeightAccumulated = 1.0f;
        } else {
            used.Chosen();
        }
        if (chosen->IsJunction()) {
            showJunction(jobQueue, RandomIndex, chosen, true);
        } else {
            showSiteEntrance(jobQueue, RandomIndex, chosen, true);
        }
        return;
    }
    // Staying on the site is expected when the mask is empty or holds the current site alone, so
    // neither is reported: on site 2 a mask of 4 stays silent. Nor is a check that was not allowed
    // to force a change.
    if (R != 0 && R != SiteBit(level->CurrentSite()) && allowForcedChange) {
        Log::WriteError("No BlockTemplate found for site " + SiteName(level->CurrentSite()) + " restrictions " + std::to_string(R));
    }
}

// ---- site entrances ----

void LevelController_CheckChangeSite::showSiteEntrance(JobQueue* jobQueue, uint8_t RandomIndex, BlockTemplate* blockTemplate,
                                                       bool showStartingBlock) {
    LevelController* level = Level();
    if (level == nullptr || blockTemplate == nullptr) return;
    SiteTemplate* S = SiteTemplateOf(blockTemplate->Site);
    // An end-of-road block hands over to the target site right here. Other entrances, teleports
    // among them, leave the current site as it is.
    const bool E = blockTemplate->GetFlag(BlockFlags::EndOfRoad) && blockTemplate->BlockType != BlockType::TeleportTransition;

    // 1. Queue the entrance block.
    blockTemplate->DontPool = true;
    std::shared_ptr<BlockPromise> entrance =
        QueueBlock(jobQueue, RandomIndex, blockTemplate, MovementDirection::Forward, nullptr, false, MovementDirection::Forward);
    float d = entrance->Distance();
    // Read before the template changes below, since the timer step asks about the site being left,
    // not the one being entered.
    const Enums::Site c = level->CurrentSite();

    // 2. An entrance leads into its target site; otherwise generation waits.
    if (E) {
        // From here on S is the target site, so the starting block and the road that follow belong
        // to it. The entrance's height change goes into the generation height before that road is
        // asked for.
        S = SiteTemplateOf(blockTemplate->TargetSite);
        level->BlockGenYPosition += blockTemplate->GetHeightChange();
        level->ChangeCurrentSiteTemplate(S);
    } else {
        // The release comes from LevelController_ChangeSite, when it runs with
        // resetBlockGenerationLimit.
        level->BlockGenerationOnHoldUntil = FLT_MAX;
    }
    if (S == nullptr) {
        Log::WriteError("No site template for site entrance " + engine::EnumToString(blockTemplate->BlockIdentifier));
        return;
    }

    // 3. and 4. The site's starting block, then blocks until the road reaches far enough.
    if (showStartingBlock) {
        // The entrance itself counts toward the road. An entrance of 60 and a starting block of 30
        // leave 90 to fill, so three more blocks of 30 reach 180 and end the loop.
        d += Distance(LoadAndActivateStartingBlock::Update(jobQueue, RandomIndex, false, S, 0, MovementDirection::Forward, nullptr, 0));
    }
    for (int32_t calls = 0; d < kRoadAhead; ++calls) {
        if (calls == kEntranceMaxCalls) {
            Log::WriteError("activating too many blocks");
            break;
        }
        d += Distance(LevelController_ActivateNextBlock::Update(jobQueue, RandomIndex, false, S, MovementDirection::Forward, nullptr, false));
    }

    // 5. and 6. Restart the site's distance timer and count the road built.
    if (E || !LevelController::AlwaysTryOptionalSiteChangeFirst(c)) {
        // After an end-of-road entrance, or when the site being left does not try optional changes
        // first, the timer starts anew with the road just built. Otherwise it keeps running and
        // the new road is just taken off it.
        level->SetSiteDistanceTimer(S->site, d);
    } else {
        level->siteDistanceTimer -= std::floor(d);
    }
    // Road built here is taken off the counter in whole units, so 187.5 counts as 187.
    level->checkPlayerPosDistanceCounter -= static_cast<int32_t>(d);
}

// ---- junctions ----

void LevelController_CheckChangeSite::showJunction(JobQueue* jobQueue, uint8_t RandomIndex, BlockTemplate* blockTemplate,
                                                   bool spawnStartingBlock) {
    LevelController* level = Level();
    if (level == nullptr || blockTemplate == nullptr) return;
    const Enums::Site ownSite = blockTemplate->Site;
    SiteTemplate* S = SiteTemplateOf(ownSite);
    if (S == nullptr) {
        Log::WriteError("No site template for junction " + engine::EnumToString(blockTemplate->BlockIdentifier));
        return;
    }

    // 1. and 2. The site's second starting block comes before the junction.
    BlockTemplate* startingBlock = S->GetSiteStartingBlock(0);
    // Built before the junction is placed, so this starting block comes ahead of it on the main
    // road.
    const float d0 = Distance(LoadAndActivateStartingBlock::Update(jobQueue, RandomIndex, false, S, SecondStartingBlock(*S),
                                                                   MovementDirection::Forward, nullptr, 1));

    // 3. and 4. Queue the junction block with its routes reserved.
    blockTemplate->DontPool = true;
    // Not left to QueueBlock, which makes, places and queues a promise in one go: the routes have
    // to be reserved on the promise before it is placed and queued.
    auto J = std::make_shared<BlockPromise>(blockTemplate);
    MovementDirection directions[2] = {MovementDirection::None, MovementDirection::None};
    int32_t count = 0;
    if (JunctionDirections(blockTemplate->BlockType, directions, count)) {
        if (count == 2) {
            J->ReserveJunction({directions[0], directions[1]});
        } else {
            J->ReserveJunction({directions[0]});
        }
    } else {
        // With no known direction the count stays 0, so neither the routes nor the straight road
        // of the later steps are built.
        Log::WriteError("Invalid blockType when creating junction!");
    }
    LevelController_ActivateBlock::PositionBlock(*J, MovementDirection::Forward);
    if (jobQueue != nullptr) {
        auto job = std::make_shared<LevelController_InstantiateBlock>(J, true);
        job->SetRandomIndex(RandomIndex);
        jobQueue->AddToQueue(std::move(job), false);
    }
    LevelController_LoadAndActivateBlock::Update(jobQueue, RandomIndex, false, J, false, Enums::Site::None, MovementDirection::Forward);
    // Runs at once rather than as a job. It reads the junction's Position.z for the start of the
    // routes, so it has to follow PositionBlock, and it comes before the road of those routes is
    // asked for below.
    LevelController_ShowJunction::Update(jobQueue, J);
    level->NewBlockQueued(J, MovementDirection::Forward);
    float d = J->Distance();

    // 5. Each route with its road.
    for (int32_t k = 0; k < count && J->MyJunction; ++k) {
        const MovementDirection direction = directions[k];
        Enums::Site t = k == 0 ? blockTemplate->TargetSite : blockTemplate->TargetSite2;
        // A route without a target leads on into the junction's own site, and then needs no
        // transition block.
        if (t == Enums::Site::None) {
            Log::WriteError("No target site set. Site " + SiteName(ownSite) + " forcing to use " + SiteName(ownSite));
            t = ownSite;
        }
        SiteTemplate* T = SiteTemplateOf(t);
        if (T == nullptr) {
            Log::WriteError("No site template for junction target " + SiteName(t) + " using " + SiteName(ownSite));
            // Just the template is replaced; t keeps the wanted site, so the search for a
            // transition block below still looks for blocks leading there.
            T = S;
        }
        float h = 0.0f;
        if (t != ownSite) {
            // The forced site-change blocks of the junction's site that lead into t (junctions aside).
            std::vector<BlockTemplate*> leading;
            for (const uint8_t index : S->ForcedSiteChangeIndexes) {
                // Site-change blocks are asked for by negative numbers: index 0 becomes −1 and
                // index 4 becomes −5. The extra −1 keeps index 0 apart from block 0.
                BlockTemplate* candidate = S->GetBlock(static_cast<int16_t>(-static_cast<int32_t>(index) - 1));
                if (candidate != nullptr && !candidate->IsJunction() && candidate->TargetSite == t) leading.push_back(candidate);
            }
            if (!leading.empty()) {
                // The list is not empty here, so the upper bound is at least 0; with one candidate
                // the draw runs from 0 to 0.
                const int32_t pick = LevelController::RandomInt(0, static_cast<int32_t>(leading.size()) - 1, RandomIndex);
                BlockTemplate* transition = leading[static_cast<size_t>(pick)];
                // The block is placed along the route but activated as Forward. Its length is not
                // counted in dr, so the route still gets its full stretch of road after it.
                std::shared_ptr<BlockPromise> P =
                    QueueBlock(jobQueue, RandomIndex, transition, direction, J, true, MovementDirection::Forward);
                h = transition->GetHeightChange();
                (void)P;
            }
        }
        float y = 0.0f;
        float dr = 0.0f;
        if (spawnStartingBlock) {
            if (std::shared_ptr<BlockPromise> start = LoadAndActivateStartingBlock::Update(
                    jobQueue, RandomIndex, false, T, SecondStartingBlock(*T), direction, J, 0)) {
                // The transition's height change is added to each block of this route after it is
                // placed, so the road goes on at the level where the transition ends. y follows
                // the last block placed.
                start->Position.y += h;
                y = start->Position.y;
                dr = start->Distance();
            }
        }
        for (int32_t calls = 0; dr < kRoadAhead; ++calls) {
            if (calls == kRouteMaxCalls) {
                Log::WriteError("activating too many blocks");
                break;
            }
            std::shared_ptr<BlockPromise> next =
                LevelController_ActivateNextBlock::Update(jobQueue, RandomIndex, false, T, direction, J, false);
            // The loop's counter still goes up here, so missing blocks use up calls and the cap
            // holds.
            if (!next) continue;
            next->Position.y += h;
            y = next->Position.y;
            dr += next->Distance();
        }
        const SiteTemplate* current = level->CurrentSiteTemplate.get();
        if (current != nullptr) {
            // The rotator offsets come from the current site and are stored with the junction,
            // because the target site has become the current one by the time the turn computes its
            // pivot.
            J->MyJunction->JunctionRotatorXOffset = current->JunctionRotatorXOffset;
            J->MyJunction->JunctionRotatorZOffset = current->JunctionRotatorZOffset;
        }
        const float offsetY = current != nullptr ? current->BlockOffsetAfterJunction.y : 0.0f;
        // This is the height at which generation goes on if the route is taken;
        // JunctionRotation::Start reads it back for the level and the pivot. A last block at 3, a
        // generation height of 2 and an offset of 1 give 6.
        J->MyJunction->SetBlockGenY(direction, y + level->BlockGenYPosition + offsetY);
    }

    // 6. A one-way junction: the main road goes on straight past it.
    if (count == 1) {
        // A two-way junction has no road straight on, so this is skipped there. On a one-way
        // junction the runner may pass the turn and needs road behind the junction.
        if (spawnStartingBlock) {
            if (startingBlock != nullptr) {
                d += Distance(LoadAndActivateStartingBlock::Update(jobQueue, RandomIndex, false, S, 0, MovementDirection::Forward,
                                                                   nullptr, 0));
            } else {
                Log::WriteError("No starting block on site " + SiteName(ownSite));
            }
        }
        // d starts with the junction's own length, so the straight road is measured from the
        // junction's near end.
        for (int32_t calls = 0; d < kRoadAhead; ++calls) {
            if (calls == kStraightMaxCalls) {
                Log::WriteError("activating too many blocks");
                break;
            }
            d += Distance(
                LevelController_ActivateNextBlock::Update(jobQueue, RandomIndex, false, S, MovementDirection::Forward, nullptr, false));
        }
        if (LevelController::AlwaysTryOptionalSiteChangeFirst(level->CurrentSite())) {
            level->siteDistanceTimer -= std::floor(d);
        } else {
            level->SetSiteDistanceTimer(S->site, d - d0);
        }
    }

    // 7. and 8. Count the road built; generation waits for the turn.
    level->checkPlayerPosDistanceCounter -= static_cast<int32_t>(d);
    // The hold is expected to be released on entry. Any other value belongs to a hold already in
    // force, which is left as it is and reported. JunctionRotationDone::Finish releases the hold
    // after a turn.
    if (level->BlockGenerationOnHoldUntil == -kInfinity) {
        level->BlockGenerationOnHoldUntil = kInfinity;
    } else {
        Log::WriteError("unexpected BlockGenerationOnHoldUntil " + FloatDefaultText(level->BlockGenerationOnHoldUntil));
    }
}

void LevelController_ShowJunction::Update(JobQueue* /*jobQueue*/, const std::shared_ptr<BlockPromise>& blockPromise) {
    if (!blockPromise || blockPromise->Template == nullptr) return;
    const SiteTemplate* S = SiteTemplateOf(blockPromise->Template->Site);
    MovementDirection directions[2] = {MovementDirection::None, MovementDirection::None};
    int32_t count = 0;
    if (!JunctionDirections(blockPromise->Template->BlockType, directions, count)) {
        Log::WriteError("Unknow blockType for junction!");
        return;
    }
    // Without a template for the site the offset is zero, and the routes start at the junction's
    // own z.
    const engine::Vector3 offset = S != nullptr ? S->BlockOffsetAfterJunction : engine::Vector3();
    for (int32_t k = 0; k < count; ++k) {
        // With the junction at z 400 and an offset of 20, the route starts at 420.
        // JunctionRotation::Start takes the same offset off again to find the pivot.
        blockPromise->CreateAlternativeRoute(directions[k], offset.x, offset.y, blockPromise->Position.z + offset.z);
    }
}

// ---- the junction turn ----

JobQueue::UPDATE_STATUS JunctionRotation::Update(JobQueue* queue) {
    // State 0 may last several frames, because Start asks to be called again until the active
    // blocks are there.
    if (State == 0) return Start(queue);
    // Written as a negation so that a time of 0 ends the turn without a step, as a NaN would.
    if (!(rTime < inTime)) return Finish(queue);
    rTime += Brisko::Base::MainBase::deltaTime;
    // Held at 1, so a long frame cannot turn the road too far: 0.45 of 0.5 seconds plus a frame of
    // 0.1 gives 1, not 1.1.
    const float t = std::min(1.0f, rTime / inTime);
    Place(engine::Quaternion::Lerp(fromAngle, toAngle, t), false);
    if (LevelController* level = Level()) level->RotateAllCollectables();
    return UPDATE_STATUS::YieldFrame;
}

JobQueue::UPDATE_STATUS JunctionRotation::Start(JobQueue* queue) {
    LevelController* level = Level();
    if (level == nullptr || !blockPromise || blockPromise->Template == nullptr) {
        Log::WriteError("junction turn without a level or junction");
        return UPDATE_STATUS::Done;
    }
    // The poses noted below are read from the block objects, so the turn waits until they exist.
    // State is still 0, and the next frame tries again.
    if (!level->AllBlocksActivated()) return UPDATE_STATUS::YieldFrame;

    // 1. and 2. The target site becomes current; the turn's offsets and time come from the junction's site.
    if (SiteTemplate* target = SiteTemplateOf(site)) level->ChangeCurrentSiteTemplate(target);
    // Looked up by the junction's own block, because the current site has just been switched to
    // the target.
    const SiteTemplate* O = SiteTemplateOf(blockPromise->Template->Site);
    BlockPromise::Junction* j = blockPromise->MyJunction.get();
    turnSite_ = O != nullptr ? O->site : Enums::Site::None;
    offsetX_ = O != nullptr ? O->BlockOffsetAfterJunction.x : 0.0f;
    const float offsetZ = O != nullptr ? O->BlockOffsetAfterJunction.z : 0.0f;
    const float sideways = offsetX_ + (j != nullptr ? j->JunctionRotatorXOffset : 0.0f);
    MovementController* active = ActiveController(*level);
    speed_ = active != nullptr ? active->BaseMovementSpeed() : 0.0f;
    // The turn lasts as long as the runner needs for the sideways distance: an offset of 6 plus a
    // rotator offset of 2 at speed 16 takes 0.5 seconds. At speed 0 the division gives infinity or
    // NaN, which the test below catches; a NaN speed fails it as well.
    inTime = sideways / speed_;
    if (!(speed_ > 0.0f) || !std::isfinite(inTime)) {
        // Without a base speed the turn has no duration: it ends at once.
        Log::WriteError("junction turn without a base speed: speed " + FloatDefaultText(speed_) + " inTime " +
                        FloatDefaultText(inTime));
        inTime = 0.0f;
    }

    // 3. A turn moves the pivot to the route taken and warps the runner to its lane.
    float a = 0.0f;
    engine::Transform* pivot = level->JunctionRotator.get();
    // Any other value leaves a at 0, so the blocks turn to the pivot's present angles and no route
    // is marked as taken.
    if (JunctionDirection == GLOBALTYPE::Junction_Right || JunctionDirection == GLOBALTYPE::Junction_Left) {
        const bool right = JunctionDirection == GLOBALTYPE::Junction_Right;
        const MovementDirection d = right ? MovementDirection::Right : MovementDirection::Left;
        const float sign = right ? 1.0f : -1.0f;
        BlockPromise::Junction::AltRoute* route = j != nullptr ? j->Find(d) : nullptr;
        if (route == nullptr) {
            Log::WriteError("junction turn into a route the junction does not have");
        } else {
            level->BlockGenYPosition = route->BlockGenY;
            if (pivot != nullptr) {
                // The pivot lies on the side of the route, at +8 or −8 for a sideways distance of
                // 8. The site's z offset, which went into the route's start, comes off again. j
                // cannot be null here, since a route was found through it.
                pivot->position(engine::Vector3(sign * sideways, route->BlockGenY,
                                                route->StartingZPos - offsetZ + j->JunctionRotatorZOffset));
            }
            if (active != nullptr) active->WarpToLane(right ? 1 : -1, 0.0f);
            // The road turns under the runner, so the blocks get the opposite angle: a route at 90
            // degrees is brought to the front by a turn of −90.
            a = route->DirectionAngle;
            j->AlternativeRouteTaken(d);
        }
    }

    // 4. and 5. Note each active block's start pose and the angles to turn through.
    degrees = engine::Vector3(0.0f, -a, 0.0f);
    const size_t count = level->ActiveBlocks.size();
    // The three lists run parallel to ActiveBlocks. An entry without an activated block keeps its
    // null promise, and Place passes over it.
    transformsToRotate.assign(count, nullptr);
    startPositions.assign(count, engine::Vector3());
    startRotations.assign(count, engine::Quaternion::identity());
    max = static_cast<int32_t>(count);
    for (size_t i = 0; i < count; ++i) {
        const std::shared_ptr<BlockPromise>& promise = level->ActiveBlocks[i];
        if (!promise || !promise->Activated()) {
            Log::WriteError("BlockPromise not yet handled " + std::to_string(i) + " max " + std::to_string(count));
            continue;
        }
        // A shared reference is kept, so the promise lives through the turn even if the level
        // drops it from its list.
        transformsToRotate[i] = promise;
        const engine::Transform* own = promise->Block->transform();
        startPositions[i] = own->position();
        // The position is noted in world space and the rotation in the parent's space; Place
        // writes each back in the same space.
        startRotations[i] = own->localRotation();
    }
    fromAngle = level->transform()->rotation();
    const engine::Vector3 pivotEuler = pivot != nullptr ? pivot->eulerAngles() : engine::Vector3();
    // The turn is added to the angles the pivot already has. JunctionRotationDone::Finish sets the
    // pivot back to no rotation, so one turn does not add to the next.
    toAngle = engine::Quaternion::Euler(pivotEuler + degrees);
    rotatorPos = pivot != nullptr ? pivot->position() : engine::Vector3();
    startPosZ = PlayerZ();

    // 6. The rotation runs from the next step on.
    State = 1;
    // The first step is taken in the same call, and a turn of no duration goes straight to Finish.
    // State has to be 1 before this call, or Update would come back here without end.
    return Update(queue);
}

void JunctionRotation::Place(const engine::Quaternion& q, bool final) {
    for (size_t i = 0; i < transformsToRotate.size(); ++i) {
        BlockPromise* promise = transformsToRotate[i].get();
        Block* block = promise != nullptr ? promise->Block.get() : nullptr;
        if (block == nullptr) continue;
        engine::Transform* own = block->transform();
        // Works from the noted start pose rather than the last one, so rounding does not add up
        // over the frames. With the pivot at (0, 0, 10) and a turn of −90 degrees, a block at (20,
        // 0, 10) ends at (0, 0, 30): from the pivot's side to straight ahead of it.
        own->position(rotatorPos + q * (startPositions[i] - rotatorPos));
        own->localRotation(startRotations[i] * q);
        // During the turn the promises keep their old positions; just the last placement writes
        // the new ones, which the follow-up job and road generation then measure from.
        if (final) promise->Position = own->position();
    }
}

JobQueue::UPDATE_STATUS JunctionRotation::Finish(JobQueue* queue) {
    LevelController* level = Level();
    if (level == nullptr) return UPDATE_STATUS::Done;
    if (engine::Transform* pivot = level->JunctionRotator.get()) pivot->rotation(toAngle);
    // Placed once more with the exact target angle, because the last Lerp step may have stopped
    // short of it.
    Place(toAngle, true);
    level->RotateAllCollectables();
    if (rTime < kSlowTurnWarning) {
        Log::WriteError("Pause, something went wrong. InTime: " + FloatDefaultText(inTime) + "  CurrentSiteTemplate.site: " +
                        SiteName(turnSite_) + " CurrentSiteTemplate.BlockOffsetAfterJunction.x: " + FloatDefaultText(offsetX_) +
                        " Speed: " + FloatDefaultText(speed_));
    }
    if (PathSliceBuilder* builder = PathSliceBuilder::Instance()) builder->ResetToNewYHeight(level->CurrentGroundY());
    if (::MainCharacterController* hub = level->MainCharacterController.get()) hub->Continue();
    // Sorting the blocks is left to a job of its own, which handles one block per call. It gets
    // the junction's promise, by which it knows the blocks of this junction's routes.
    auto done = std::make_shared<JunctionRotationDone>(blockPromise);
    done->SetRandomIndex(RandomIndex);
    if (queue != nullptr) queue->AddToQueue(std::move(done), false);
    return UPDATE_STATUS::Done;
}

// ---- after the turn ----

JunctionRotationDone::JunctionRotationDone(std::shared_ptr<BlockPromise> blockPromise)
    : blockPromise(std::move(blockPromise)), zMin(kInfinity), zMax(-kInfinity), playerPosZ(PlayerZ()) {}

void JunctionRotationDone::DisableBlock(Block& block) {
    // The collectables are handed back before the object goes inactive.
    block.ReturnCollectablesToPool(false);
    block.gameObject()->SetActive(false);
    const LevelController* level = Level();
    const Enums::Site site = block.MyBlockTemplate != nullptr ? block.MyBlockTemplate->Site : Enums::Site::None;
    // The target site is already the current one after a turn, so its blocks are marked for reuse
    // and those of other sites for destruction. This just marks the block: it stays in
    // ActiveBlocks, and so the index of the loops that call this stays valid.
    block.MyStatus = level != nullptr && site == level->CurrentSite() ? ObjectStatus::ToBePooled : ObjectStatus::ToBeDestoyed;
}

JobQueue::UPDATE_STATUS JunctionRotationDone::Update(JobQueue* /*queue*/) {
    LevelController* level = Level();
    if (level == nullptr) return UPDATE_STATUS::Done;
    // In this state the job disables leftover blocks and skips the sorting that follows a turn.
    if (State == kCleanUpState) return CleanUpStep();
    if (State == 0) {
        level->ResetPowerUpLimits();
        State = 1;
        return UPDATE_STATUS::CallAgain;
    }
    // The size is read again on each call, since the list may change between calls.
    if (Index < 0 || static_cast<size_t>(Index) >= level->ActiveBlocks.size()) return Finish();
    BlockPromise* promise = level->ActiveBlocks[static_cast<size_t>(Index)].get();
    // Moves on before the tests below, so an entry without a block is passed over once and not
    // tried again.
    ++Index;
    Block* block = promise != nullptr && promise->Activated() ? promise->Block.get() : nullptr;
    if (block == nullptr) return UPDATE_STATUS::CallAgain;
    // Two marks are needed to stay: the block lies on a side route, and that route hangs on this
    // very junction. The old main road and the routes of other junctions are disabled.
    if (block->AlternativeRoute && blockPromise && promise->MyJunctionRoot == blockPromise) {
        Straighten(*promise, *block);
    } else {
        DisableBlock(*block);
    }
    return UPDATE_STATUS::CallAgain;
}

void JunctionRotationDone::Straighten(BlockPromise& promise, Block& block) {
    engine::Transform* own = block.transform();
    // The direction is read after the turn. A block within about 66 degrees of straight ahead has
    // z above 0.4; one lying across the road has 0 and one facing back has −1.
    if (own->forward().z > kForwardAfterTurn) {
        engine::Vector3 local = own->localPosition();
        // Sets the block exactly on the middle line and removes what the turn left in its
        // rotation, so later blocks line up with it.
        local.x = 0.0f;
        own->localPosition(local);
        own->localRotation(engine::Quaternion::identity());
    } else if (block.MyBlockTemplate == nullptr || !block.MyBlockTemplate->TransitionBlock) {
        DisableBlock(block);
        return;
    } else {
        const LevelController* level = Level();
        const engine::Transform* pivot = level != nullptr ? level->JunctionRotator.get() : nullptr;
        const BlockPromise::Junction* junction = blockPromise->MyJunction.get();
        engine::Vector3 local = own->localPosition();
        // A transition block that does not face forward keeps its rotation and just has its x set:
        // a pivot at x 8 and a z offset of 2 give 10.
        local.x = (pivot != nullptr ? pivot->localPosition().x : 0.0f) + (junction != nullptr ? junction->JunctionRotatorZOffset : 0.0f);
        own->localPosition(local);
    }
    // The kept block becomes part of the main road. Its promise takes the position after the move,
    // and the range of kept road grows to hold it.
    block.SetAsDefaultRoute();
    promise.Position = own->position();
    zMin = std::min(zMin, promise.Position.z);
    zMax = std::max(zMax, promise.Position.z + Length(promise.Template));
}

JobQueue::UPDATE_STATUS JunctionRotationDone::Finish() {
    LevelController* level = Level();
    level->RotatingWithJunction = false;
    if (::MainCharacterController* hub = level->MainCharacterController.get()) {
        if (MovementController* active = hub->ActiveController.get()) active->CollidedOnThisFrame = 0;
        if (BasicRunnerController* basic = hub->BasicRunner.get()) basic->CollidedOnThisFrame = 0;
    }
    // The way the runner has covered since this job was made, where playerPosZ was noted.
    const float m = PlayerZ() - playerPosZ;
    // Blocks kept from z 100 to 190 give 90. If no block was kept, the range is still inverted and
    // its difference is minus infinity, which the clamp turns into 0.
    const float span = std::clamp(zMax - zMin, 0.0f, kMaxTurnSpan);
    // With 5 units run and a span of 90, the site timer gets 95 and the position counter below
    // gets 85, which is the road still ahead.
    level->SetSiteDistanceTimer(level->CurrentSite(), m + span);
    // Ends the hold that showJunction set, so generation goes on along the route taken.
    level->BlockGenerationOnHoldUntil = -kInfinity;
    level->ResetCheckPosDistanceCounter(span - m);
    if (engine::Transform* pivot = level->JunctionRotator.get()) {
        // Start adds its turn to the pivot's angles, so a rotation left here would be added to the
        // next junction's turn.
        pivot->position(engine::Vector3());
        pivot->rotation(engine::Quaternion::identity());
    }
    SpawnMissedEnergyCheckpoint(*level);
    return UPDATE_STATUS::Done;
}

JobQueue::UPDATE_STATUS JunctionRotationDone::CleanUpStep() {
    LevelController* level = Level();
    if (Index < 0 || static_cast<size_t>(Index) >= level->ActiveBlocks.size()) return UPDATE_STATUS::Done;
    BlockPromise* promise = level->ActiveBlocks[static_cast<size_t>(Index)].get();
    ++Index;
    // A junction block is left alone, as are entries without an activated block.
    if (promise == nullptr || !promise->Activated() || promise->MyJunction) return UPDATE_STATUS::CallAgain;
    // A block on a side route goes wherever it lies. Others go once their far end is more than 50
    // units behind the runner: a block at z 100 with length 30 is disabled when the runner is past
    // 180.
    if (promise->MyJunctionRoot || promise->Position.z + promise->Distance() + kDropBehindPlayer < PlayerZ()) {
        DisableBlock(*promise->Block);
    }
    return UPDATE_STATUS::CallAgain;
}

// ---- the site-change job ----

LevelController_ChangeSite::LevelController_ChangeSite(Enums::Site newSite, bool resetBlockGenerationLimit, bool endOfRoad,
                                                       float heightChange, Enums::BlockType blockType)
    : newSite(newSite),
      resetBlockGenerationLimit(resetBlockGenerationLimit),
      endOfRoad(endOfRoad),
      blockType(blockType),
      heightChange(heightChange) {
    if (LevelController* level = LevelController::instance()) {
        // Counted when the job is made, not when it runs, so the level sees a site change as under
        // way while the job still waits in the queue. FinalStep takes the count back.
        ++level->ChangeSiteOngoingCount;
        usingPredefinedBlocks = level->UsingPredefinedBlocks(newSite);
    }
}

JobQueue::UPDATE_STATUS LevelController_ChangeSite::Update(JobQueue* queue) {
    LevelController* level = Level();
    if (level == nullptr) return UPDATE_STATUS::Done;
    std::vector<std::shared_ptr<BlockPromise>>& blocks = level->ActiveBlocks;
    const bool endOfRoadKept = endOfRoad && blockType != BlockType::TeleportTransition;

    if (State == 0) {
        const float z = PlayerZ();
        // Searches from the far end for the last end-of-road or transition block that starts at or
        // behind the runner. Blocks starting ahead of the runner are skipped. The block found is
        // spared below and marks where the old road ends.
        for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) {
            const BlockPromise* promise = it->get();
            if (promise == nullptr || promise->Position.z > z) continue;
            const bool endOfRoadBlock = promise->Template != nullptr && promise->Template->GetFlag(BlockFlags::EndOfRoad);
            const Block* block = promise->Block.get();
            const bool transition = block != nullptr && block->MyBlockTemplate != nullptr && block->MyBlockTemplate->TransitionBlock;
            if (endOfRoadBlock || transition) {
                lastTransitionBlock = *it;
                break;
            }
        }
        // For such an entrance showSiteEntrance has already switched the site and built the new
        // road, so nothing is removed and no starting block is added.
        if (endOfRoadKept) return FinalStep(queue);
        // Goes from the end to the front, one entry per call, so that an erase shifts just the
        // entries already dealt with.
        Index = static_cast<int32_t>(blocks.size()) - 1;
        State = 1;
        return UPDATE_STATUS::CallAgain;
    }

    if (State == 1) {
        // Entry 0 is not looked at, so the list keeps its first block whatever its site.
        if (Index >= 1 && static_cast<size_t>(Index) < blocks.size()) {
            // The promise is held by value: the erase below drops the list's reference, and the
            // promise is still read after it.
            const std::shared_ptr<BlockPromise> promise = blocks[static_cast<size_t>(Index)];
            Block* block = promise ? promise->Block.get() : nullptr;
            if (promise && block == nullptr) {
                Log::WriteError("Block not activated yet? " + PositionText(promise->Position));
                promise->Position = engine::Vector3(100.0f, 100.0f, 0.0f);
            } else if (block != nullptr && block->MyBlockTemplate != nullptr && block->MyBlockTemplate->Site != newSite &&
                       promise != lastTransitionBlock) {
                block->ReturnCollectablesToPool(false);
                // A junction is its own root: the link goes with it.
                if (promise->MyJunctionRoot == promise) promise->MyJunctionRoot.reset();
                blocks.erase(blocks.begin() + Index);
                // Counts main-road blocks beyond the transition block, that is, road that was
                // generated but not run on. Side routes are left out. Without a transition block,
                // each removed main-road block counts.
                if (!block->AlternativeRoute && (!lastTransitionBlock || promise->Position.z > lastTransitionBlock->Position.z)) {
                    distanceDestroyed += promise->Distance();
                }
                engine::GameObject* object = block->gameObject();
                object->transform()->SetParent(nullptr, true);
                engine::Object::Destroy(object);
            }
        }
        --Index;
        if (Index < 0) {
            // The discarded road is taken off again, so that it does not bring the next speed step
            // closer. With 120.5 units removed, the counter drops by 120.
            level->speedUpDistanceCounter -= static_cast<int32_t>(distanceDestroyed);
            State = 2;
        }
        return UPDATE_STATUS::CallAgain;
    }

    // State 2.
    SiteTemplate* N = SiteTemplateOf(newSite);
    if (N != nullptr) {
        // The site changes after the removal is finished; until then blocks are compared with
        // newSite, not with the level's current site.
        level->ChangeCurrentSiteTemplate(N);
    } else {
        Log::WriteError("No site template for site " + SiteName(newSite));
    }
    return FinalStep(queue);
}

JobQueue::UPDATE_STATUS LevelController_ChangeSite::FinalStep(JobQueue* queue) {
    LevelController* level = Level();
    SiteTemplate* N = SiteTemplateOf(newSite);
    // If the new site has no template, the rest of the step works with the site that is current.
    if (N == nullptr) N = level->CurrentSiteTemplate.get();
    const bool endOfRoadKept = endOfRoad && blockType != BlockType::TeleportTransition;

    // 1. The new site's excluded power-ups end.
    if (N != nullptr) EndExcludedPowerUps(*N);
    // 2. Unless the run ends, the road goes on from the last active block with the new site's starting block.
    if (!level->RunEnding && !endOfRoadKept) {
        if (!level->ActiveBlocks.empty() && level->ActiveBlocks.back()) {
            const BlockPromise& last = *level->ActiveBlocks.back();
            // The road goes on at the far end of the last block: z 300 and length 60 give 360.
            // This has to be set before the starting block is asked for below.
            level->zPosForNextBlock = last.Position.z + last.Distance();
            level->zPosFarActivated = level->LastActiveBlockPosZ();
        }
        level->BlockGenYPosition = level->CurrentGroundY();
        float a = 0.0f;
        // A site with predefined blocks gets no starting block from here. The length then stays 0,
        // and the counter and timer below start from 0.
        if (resetBlockGenerationLimit && usingPredefinedBlocks != Enums::UsingPredefinedBlocks::Yes) {
            a = Distance(LoadAndActivateStartingBlock::Update(queue, RandomIndex, insertAfterCurrent, N, 0, MovementDirection::Forward,
                                                              nullptr, 0));
        }
        level->ResetCheckPosDistanceCounter(a);
        level->SetSiteDistanceTimer(newSite, a);
        // Releases the hold that showSiteEntrance sets for an entrance that is not an end of road.
        if (resetBlockGenerationLimit) level->BlockGenerationOnHoldUntil = -kInfinity;
        // Applies to a drop of more than 0.1; a climb or a smaller difference leaves the setting
        // alone.
        if (heightChange < -0.1f) level->forceInstantiateLanePieces = 2;
    }
    // 3. to 5. The path slices, the power-up limits and a missed energy checkpoint.
    if (!SliceBuilderResetDone) {
        // The flag is set first, so the builder is reset at most once by this job.
        SliceBuilderResetDone = true;
        if (PathSliceBuilder* builder = PathSliceBuilder::Instance()) builder->ResetToNewYHeight(level->CurrentGroundY());
    }
    if (!level->RunEnding && !endOfRoadKept) level->ResetPowerUpLimits();
    if (!endOfRoadKept) SpawnMissedEnergyCheckpoint(*level);
    // 6. The site change is over.
    if (ChangeSiteOngoing) {
        // The flag pairs this decrease with the increase in the constructor, so the count drops
        // once for this job even if the step ran again.
        ChangeSiteOngoing = false;
        --level->ChangeSiteOngoingCount;
    }
    return UPDATE_STATUS::Done;
}

// ---- restarts ----

void RestartLevelGeneration::QueueCopy(JobQueue* queue) const {
    if (queue == nullptr) return;
    auto copy = std::make_shared<RestartLevelGeneration>(followTargetZOverride);
    // The copy starts in state 1, so it skips the teardown and builds the road. It carries the
    // override and the random index on.
    copy->State = 1;
    copy->SetRandomIndex(RandomIndex);
    queue->AddToQueue(std::move(copy), false);
}

JobQueue::UPDATE_STATUS RestartLevelGeneration::Update(JobQueue* queue) {
    LevelController* level = Level();
    if (level == nullptr) return UPDATE_STATUS::Done;
    if (State == 0) {
        // 1. The road starts again at the restart point.
        level->zPosForNextBlock = kRestartZ;
        level->zPosFarActivated = kRestartZ;
        level->forcedTransitionBlockFarZ = kInfinity;
        level->forcedTransitionBlockNearZ = kInfinity;
        SiteTemplate* fog = level->SiteTemplateForFog.get();
        level->BlockGenYPosition = (fog != nullptr ? fog->startingHeight : 0.0f) * LevelController::LayerHeight();
        // The restart takes place in the site whose fog is shown, so a current site that differs
        // from it is switched. The height is counted in layers: a startingHeight of 2 with layers
        // of 3 gives 6.
        if (fog != nullptr && level->CurrentSite() != fog->site) level->ChangeCurrentSiteTemplate(fog);
        // 2. Queue the removal of every active block.
        auto removal = std::make_shared<LevelController_CheckActivesForPooling>(true, false);
        removal->SetRandomIndex(RandomIndex);
        // Queued before the copy of this job, so the old blocks' removal stands in the queue ahead
        // of the new road.
        if (queue != nullptr) queue->AddToQueue(std::move(removal), false);
        // 3. Reset the power-up spawn limits.
        for (LevelController::PowerupSpawnLimit& limit : level->PowerupSpawnLimits) {
            limit.LimitWorldPosZ = kRestartSpawnLimit;
            limit.LastSpawnWorldPosZ = 0.0f;
        }
        const float r = LevelController::RandomFloat(RandomIndex);
        // Set after the loop, which gives this group the general limit too. A draw of 0 gives 800,
        // 0.5 gives 1000 and 1 gives 1200.
        level->PowerupSpawnLimits[kCannonGroup].LimitWorldPosZ = kCannonLimit + (2.0f * r - 1.0f) * kCannonSpread;
        // 4. Queue this job again for the new road.
        QueueCopy(queue);
        return UPDATE_STATUS::Done;
    }

    if (level->LevelGenerationPausedState1) {
        // While generation is paused the job waits until Index has passed kPausedFrames and then
        // queues a fresh copy instead of holding on itself. The copy counts anew, so this repeats
        // until the pause ends.
        if (Index++ <= kPausedFrames) return UPDATE_STATUS::YieldFrame;
        QueueCopy(queue);
        return UPDATE_STATUS::Done;
    }

    // 1. and 2. The current site's starting block, then blocks until the road reaches far enough.
    SiteTemplate* current = level->CurrentSiteTemplate.get();
    float d = Distance(LoadAndActivateStartingBlock::Update(queue, RandomIndex, false, current, 0, MovementDirection::Forward, nullptr, 0));
    // A hold left over from an entrance or junction before the restart ends here, before the loop
    // asks for further blocks.
    level->BlockGenerationOnHoldUntil = -kInfinity;
    for (int32_t calls = 0; d < kRoadAhead; ++calls) {
        if (calls == kRestartMaxCalls) {
            Log::WriteError("block spawning failed");
            break;
        }
        d += Distance(LevelController_ActivateNextBlock::Update(queue, RandomIndex, false, current, MovementDirection::Forward, nullptr, true));
    }
    // 3. and 4. The distance counters, the site timer and the fog.
    level->ResetCheckPosDistanceCounter(d);
    level->SetSiteDistanceTimer(level->CurrentSite(), d);
    level->SiteCustomColorEffect = 1.0f;
    // Both fog templates are set to the same site, so no half-finished change of fog carries over.
    // The next restart reads SiteTemplateForFog to choose its site.
    level->SiteTemplateForFog = current;
    level->NextSiteTemplateForFog = current;
    // Queued after the jobs for the new blocks, since the calls above hand the queue on before
    // this one is added.
    auto done = std::make_shared<RestartLevelGenerationDone>(followTargetZOverride);
    done->SetRandomIndex(RandomIndex);
    if (queue != nullptr) queue->AddToQueue(std::move(done), false);
    return UPDATE_STATUS::Done;
}

JobQueue::UPDATE_STATUS RestartLevelGenerationDone::Update(JobQueue* /*queue*/) {
    LevelController* level = Level();
    if (level == nullptr) return UPDATE_STATUS::Done;
    if (PathSliceBuilder* builder = PathSliceBuilder::Instance()) {
        const SiteTemplate* fog = level->SiteTemplateForFog.get();
        // Uses the same height formula as the start of the restart, so the path slices begin at
        // the level of the new road.
        builder->ResetToNewYHeightAndZPos((fog != nullptr ? fog->startingHeight : 0.0f) * LevelController::LayerHeight(), 0.0f);
        builder->DelaySeconds = kInfinity;
        level->CheckEnablePathSliceBuilder();
        builder->FollowTargetZOverride = followTargetZOverride;
    }
    // Set even when there is no builder, so whoever waits for the restart is not left waiting.
    level->RestartLevelGenerationDone = true;
    return UPDATE_STATUS::Done;
}

// ---- the superhero landing ----

SuperHeroLanding::SuperHeroLanding() { ListLoads.reserve(kLoadCapacity); }

JobQueue::UPDATE_STATUS SuperHeroLanding::Update(JobQueue* queue) {
    if (State == 0) {
        State = 1;
        return UPDATE_STATUS::CallAgain;
    }
    if (State == 1) {
        for (const std::shared_ptr<AsyncLoad>& load : ListLoads) {
            // State stays 1, so the job comes back here until the last load is done; an empty
            // entry does not hold it up.
            if (load && !load->isDone()) return UPDATE_STATUS::AsyncLoad;
        }
        // Sized by the list's capacity, with at least 1, so this has to come before the list is
        // cleared and shrunk.
        Prefabs = std::make_unique<Brisko::Collections::Int16SmallDictionary<engine::Ptr<engine::GameObject>>>(
            static_cast<int32_t>(std::max<size_t>(ListLoads.capacity(), 1)));
        for (size_t i = 0; i < ListLoads.size(); ++i) {
            engine::Object* asset = ListLoads[i] ? ListLoads[i]->asset.get() : nullptr;
            // The key is the load's index. A load that failed, or that is no game object, still
            // takes its key with an empty handle, so the keys after it do not shift.
            Prefabs->Add(static_cast<int16_t>(i), engine::Ptr<engine::GameObject>(dynamic_cast<engine::GameObject*>(asset)));
        }
        ListLoads.clear();
        ListLoads.shrink_to_fit();
        State = 2;
        return UPDATE_STATUS::CallAgain;
    }
    LevelController* level = Level();
    if (level == nullptr) return UPDATE_STATUS::Done;
    // The NaN is passed on unchanged through both restart jobs to the builder's
    // FollowTargetZOverride.
    auto restart = std::make_shared<RestartLevelGeneration>(std::numeric_limits<float>::quiet_NaN());
    restart->SetRandomIndex(static_cast<uint8_t>(LevelController::RANDOMGENS::Update_CheckPlayerPosition));
    if (queue != nullptr) queue->AddToQueue(std::move(restart), false);
    // Cleared once the restart is in the queue; RestartLevelGenerationDone sets it again when the
    // new road has been queued.
    level->RestartLevelGenerationDone = false;
    return UPDATE_STATUS::Done;
}

}  // namespace JobQueueJobs

void LevelController::QueueRestartLevelGeneration(float followTargetZOverride, int32_t randomIndex) {
    ++levelGenerationRestarts;
    // Cleared before the job is queued, so a reader does not take the end of an earlier restart
    // for this one.
    RestartLevelGenerationDone = false;
    auto restart = std::make_shared<JobQueueJobs::RestartLevelGeneration>(followTargetZOverride);
    restart->SetRandomIndex(static_cast<uint8_t>(randomIndex));
    if (MyJobQueue) MyJobQueue->AddToQueue(std::move(restart), false);
}
