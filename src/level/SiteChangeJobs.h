#pragma once
// The level jobs of site changes, junctions and restarts of the road: the site-change decision with the
// builders of site entrances and junctions, the turn of the road at a junction and the clean-up after it,
// the site-change job run when the runner passes a transition's trigger, and the rebuilding of the road
// from scratch. Main thread only; every job runs on the level's job queue.
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "assets/AsyncLoad.h"
#include "assets/GlobalType.h"
#include "core/JobQueue.h"
#include "core/Enums.h"
#include "core/SmallDictionary.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ptr.h"
#include "level/BlockInfo.h"
#include "level/BlockPromise.h"
#include "level/LevelEnums.h"

class Block;
class SiteTemplate;

namespace JobQueueJobs {

// The site-change decision, run at once inside its caller, and the builders of the transition blocks it
// queues.
class LevelController_CheckChangeSite {
public:
    // Decides on a site change (one draw of the generator for every choice), queues the transition block
    // and the road behind it, and advances the speed step. Nothing in a race.
    static void Update(JobQueue* jobQueue, uint8_t RandomIndex, bool allowForcedChange);

    enum class TransitionKind : uint8_t { None = 0, Forced = 1, Optional = 2 };
    // The kind of transition for the draw r, updating the current site's transition weights: with the
    // quick optional change first (q) optional, forced, optional … alternate (forced only when allowed);
    // otherwise both weights grow and forced wins when allowed and r x (wf + wo) < wf.
    static TransitionKind ChooseTransitionKind(SiteTemplate& current, float r, bool allowForcedChange);

    // Every existing site allowed by the restrictions (bit 1 << site; -1 all) gets its added weight.
    static void AddWeight(int32_t restrictions);
    // The sum of the accumulated weights of the sites of the list the restrictions allow.
    static float GetTotalWeight(const std::vector<Enums::Site>& transitionList, int32_t restrictions);
    // x = randomFloat x totalWeight walked down the allowed sites of the list; the last allowed site when
    // the walk ends without a winner; none when no site is allowed.
    static SiteTemplate* GetWeightedRandomSite(float randomFloat, float totalWeight, const std::vector<Enums::Site>& transitionList,
                                               int32_t restrictions);

    // Queues a site-entrance block and the road behind it (starting with the site's starting block when
    // showStartingBlock) up to 180 units.
    static void showSiteEntrance(JobQueue* jobQueue, uint8_t RandomIndex, BlockTemplate* blockTemplate, bool showStartingBlock);
    // Queues a junction block with its side routes (each with its own road up to 180 units) and, for a
    // one-way junction, the main road straight on; generation then holds until the junction is resolved.
    static void showJunction(JobQueue* jobQueue, uint8_t RandomIndex, BlockTemplate* blockTemplate, bool spawnStartingBlock);
};

// Creates the side routes of a junction's promise after the junction block's site offsets.
class LevelController_ShowJunction {
public:
    static void Update(JobQueue* jobQueue, const std::shared_ptr<BlockPromise>& blockPromise);
};

// Carries out a site change once the runner passed the trigger of a transition: the old site's blocks
// ahead go, the new site becomes current and its road starts. Counted in the level's
// ChangeSiteOngoingCount from construction until it ends.
class LevelController_ChangeSite : public JobQueue::JobBase {
public:
    LevelController_ChangeSite(Enums::Site newSite, bool resetBlockGenerationLimit, bool endOfRoad, float heightChange,
                               Enums::BlockType blockType);

    UPDATE_STATUS Update(JobQueue* queue) override;

    bool ChangeSiteOngoing = true;
    bool SliceBuilderResetDone = false;
    Enums::Site newSite = Enums::Site::None;
    bool resetBlockGenerationLimit = false;
    std::shared_ptr<BlockPromise> lastTransitionBlock;
    bool endOfRoad = false;
    Enums::BlockType blockType = Enums::BlockType::Default;
    Enums::UsingPredefinedBlocks usingPredefinedBlocks = Enums::UsingPredefinedBlocks::No;
    float heightChange = 0.0f;
    float distanceDestroyed = 0.0f;
    bool insertAfterCurrent = false;

private:
    UPDATE_STATUS FinalStep(JobQueue* queue);
};

// The turn of the road around the junction's pivot when the runner takes one of its routes: it waits
// until every block is activated, then turns every block for as long as the runner needs to cover the
// sideways offset at base speed.
class JunctionRotation : public JobQueue::JobBase {
public:
    // A turn that ends sooner than this is logged. A turn without a positive base speed or a finite
    // duration ends at once.
    static constexpr float kSlowTurnWarning = 0.1f;

    JunctionRotation(Brisko::Base::GLOBALTYPE junctionDirection, std::shared_ptr<BlockPromise> blockPromise, Enums::Site site)
        : JunctionDirection(junctionDirection), site(site), blockPromise(std::move(blockPromise)) {}

    UPDATE_STATUS Update(JobQueue* queue) override;

    engine::Vector3 degrees;
    float inTime = 0.0f;
    std::vector<std::shared_ptr<BlockPromise>> transformsToRotate;
    Brisko::Base::GLOBALTYPE JunctionDirection = Brisko::Base::GLOBALTYPE::None;
    Enums::Site site = Enums::Site::None;
    std::shared_ptr<BlockPromise> blockPromise;
    float rTime = 0.0f;
    engine::Quaternion fromAngle;
    engine::Quaternion toAngle;
    int32_t max = 0;
    engine::Vector3 rotatorPos;
    std::vector<engine::Vector3> startPositions;
    std::vector<engine::Quaternion> startRotations;
    float startPosZ = 0.0f;

private:
    // The junction block's own site, its sideways offset and the base speed the turn was timed by.
    Enums::Site turnSite_ = Enums::Site::None;
    float offsetX_ = 0.0f;
    float speed_ = 0.0f;

    UPDATE_STATUS Start(JobQueue* queue);
    // Every block turned by q around the pivot (and written into its promise when final).
    void Place(const engine::Quaternion& q, bool final);
    UPDATE_STATUS Finish(JobQueue* queue);
};

// The clean-up after a junction turn: the route taken is straightened onto the main road, every other
// block is disabled and the counters start again. Queued with State 255 and no promise it only disables
// the side routes not taken and the blocks left behind after a passed transition.
class JunctionRotationDone : public JobQueue::JobBase {
public:
    static constexpr uint8_t kCleanUpState = 255;

    explicit JunctionRotationDone(std::shared_ptr<BlockPromise> blockPromise);

    UPDATE_STATUS Update(JobQueue* queue) override;
    // Gives the block's collectables back, hides it and marks it for pooling (current site) or
    // destruction.
    static void DisableBlock(Block& block);

    std::shared_ptr<BlockPromise> blockPromise;
    float zMin;
    float zMax;
    float playerPosZ = 0.0f;

private:
    UPDATE_STATUS CleanUpStep();
    void Straighten(BlockPromise& promise, Block& block);
    UPDATE_STATUS Finish();
};

// Rebuilds the road from scratch: state 0 removes every block, state 1 (waiting while the level's
// generation is paused) builds the current site's road from z -5 and queues RestartLevelGenerationDone.
class RestartLevelGeneration : public JobQueue::JobBase {
public:
    // Frames waited at a time while the generation is paused, less one.
    static constexpr int32_t kPausedFrames = 60;
    static constexpr float kRestartZ = -5.0f;

    explicit RestartLevelGeneration(float followTargetZOverride) : followTargetZOverride(followTargetZOverride) {}

    UPDATE_STATUS Update(JobQueue* queue) override;

    float followTargetZOverride = std::numeric_limits<float>::quiet_NaN();

private:
    void QueueCopy(JobQueue* queue) const;
};

// The rebuilt road is there: the path slices start again at the site's starting height and z 0 and
// wait until the level enables them; the level's RestartLevelGenerationDone is set.
class RestartLevelGenerationDone : public JobQueue::JobBase {
public:
    explicit RestartLevelGenerationDone(float followTargetZOverride) : followTargetZOverride(followTargetZOverride) {}

    UPDATE_STATUS Update(JobQueue* queue) override;

    float followTargetZOverride = std::numeric_limits<float>::quiet_NaN();
};

// Lands a superhero flight: waits for its pending loads, keeps their templates and restarts the road.
class SuperHeroLanding : public JobQueue::JobBase {
public:
    static constexpr int32_t kLoadCapacity = 5;

    SuperHeroLanding();

    UPDATE_STATUS Update(JobQueue* queue) override;

    std::unique_ptr<Brisko::Collections::Int16SmallDictionary<engine::Ptr<engine::GameObject>>> Prefabs;
    std::vector<std::shared_ptr<AsyncLoad>> ListLoads;
};

}  // namespace JobQueueJobs
