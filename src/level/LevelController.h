#pragma once
// The level controller: the scene component of the level scene that runs the level of one run. It
// initializes the run in numbered stages (LevelControllerInit.cpp), and every frame advances its own job
// queue within a time budget, updates the active blocks and turns the distance the player runs into work:
// queueing the next block, trying a site change, removing blocks left behind (LevelControllerFrame.cpp).
// It also holds the run's five seeded random generators and answers the runner how much road lies ahead.
//
// One controller exists per run (the level scene is loaded anew for every run); the rest of the game
// reaches it through instance(). Main thread only.
#include <array>
#include <cstdlib>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assets/AssetPathEnums.h"
#include "assets/AsyncLoad.h"
#include "core/JobQueue.h"
#include "assets/ObjectPool.h"
#include "assets/ResLoad.h"
#include "characters/CharacterEnums.h"
#include "runner/MainCharacterController.h"
#include "assets/GlobalType.h"
#include "core/Enums.h"
#include "core/SmallDictionary.h"
#include "engine/core/Event.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"
#include "engine/random/MT19937.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "ghosts/MultiplayerController.h"
#include "level/Background.h"
#include "level/Block.h"
#include "level/BlockJobs.h"
#include "level/BlockPromise.h"
#include "level/CollectableJobs.h"
#include "level/CurveController.h"
#include "level/LevelEnums.h"
#include "level/SiteChangeJobs.h"
#include "level/SiteTemplate.h"
#include "runner/CutSceneCameraController.h"
#include "runner/EnergyController.h"
#include "runner/MissionObject.h"
#include "runner/cameras/TargetFollower.h"
#include "services/Analytics.h"

class CharacterRendererAsset;
class MoveTowardsTarget;
class EffectPlayer;
class LaneObject;
class MeshCombinerPelo;
class LaneObject;
class EffectPlayer;

class LevelController : public engine::Behaviour {
public:
    // The index of a generator in randGens: who draws from it.
    enum class RANDOMGENS : uint8_t {
        Default = 0,                     // initialization, stunt-block choice, energy checkpoints
        Update_CheckPlayerPosition = 1,  // blocks queued by the distance check, the pooling job, restarts
        Update_CheckChangeSite = 2,      // site-change checks and what they queue
        BasicRunnerController = 3,       // junction turns, site changes and landings started by the runner
        Generic = 4,                     // race arena choice, flight curves to the HUD
        COUNT = 5,
    };

    // Where a power-up spawn group may spawn its next power-up.
    struct PowerupSpawnLimit {
        float LimitWorldPosZ = 0.0f;
        float LastSpawnWorldPosZ = 0.0f;
    };

    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    static constexpr int32_t kEffectPoolCount = 39;
    static constexpr int32_t kPowerupSpawnGroupCount = 10;
    static constexpr float CoinMaterialAnimationElapsedReset = 1.075f;
    static constexpr float timeForJobsMultiplierDefault = 0.2f;
    static constexpr float maxTimeForJobsDefault = 0.0066666673f;
    static constexpr float MinimumDistanceAvailableDefault = 50.0f;
    static constexpr int32_t PlayerCheckDistanceInterval = 20;
    static constexpr int32_t GameSpeedUpDistance = 1800;
    static constexpr std::string_view ReasonOfDeath_Hole = "Hole";
    // The road the first road reaches ahead, and the longest first road.
    static constexpr float kFirstRoadLength = 180.0f;
    static constexpr int32_t kFirstRoadMaxBlocks = 22;
    static constexpr const char* kBlockPrefabPath = "Prefabs/Block";

    // The live controller, or null outside the level scene.
    static LevelController* instance() { return instance_; }
    static void instance(LevelController* level) { instance_ = level; }

    // Fired once the run is live (InitializeDone), with the controller.
    static engine::Event<LevelController&>& initialized();
    // Fired for every stage written by the start-up, with the new stage.
    static engine::Event<int32_t>& initializeStateChanged();

    // ---- fields, in declaration order ----
    int32_t ChangeSiteOngoingCount = 0;
    bool LevelGenerationPausedState1 = false;
    engine::Ptr<engine::Transform> Level;
    engine::Ptr<engine::Transform> BonusLevel;
    engine::Ptr<engine::GameObject> MainCamera;
    engine::Ptr<SimpleTargetFollower> TransitionCameraDolly;
    engine::Ptr<engine::Transform> JunctionRotator;
    engine::Ptr<Background> levelBackground;
    engine::Ptr<engine::Texture> FirstPersonCoinTexture;
    engine::Ptr<engine::Material> CoinMaterial10x;
    engine::Ptr<::MainCharacterController> MainCharacterController;
    engine::Ptr<SiteTemplate> CurrentSiteTemplate;
    uint8_t BlockGenSpeedIncrease = 1;
    engine::Ptr<EnergyController> energyController;
    engine::Ptr<engine::Transform> Balloon;
    engine::Ptr<::CutSceneCameraController> CutSceneCameraController;
    engine::Ptr<MissionObject> missionObject;
    std::vector<std::string> MissionPrefabPaths;
    engine::Ptr<engine::Material> FlashMaterial;
    bool RotatingWithJunction = false;
    Enums::GameMode CurrentGameMode = Enums::GameMode::Default;
    float timeLastInSuperHero = -kInfinity;
    float timeLastTeleport = -kInfinity;
    engine::Ptr<SiteTemplate> SiteTemplateForFog;
    engine::Ptr<SiteTemplate> NextSiteTemplateForFog;
    float BlockGenYPosition = 0.0f;
    engine::Ptr<::CurveController> curveController;
    std::vector<std::shared_ptr<BlockPromise>> ActiveBlocks;
    int32_t ActivatedBlocksCounter = 0;
    // One pool per effect kind once the start-up made the slots (empty before).
    std::vector<std::unique_ptr<Brisko::Base::ObjectPool>> EffectPools;
    // The collectable pools by lane-object type, once the start-up made the map.
    std::unique_ptr<Brisko::Collections::Int16SmallDictionary<std::shared_ptr<Brisko::Base::ObjectPool>>> DictObjectPools;
    engine::Ptr<engine::Material> CoinMaterial;
    engine::Ptr<engine::Texture> DefaultCoinTex;
    float CoinMaterialAnimationElapsed = 0.0f;
    int32_t BillboardFlipbook_AnimationElapsedId = 0;
    engine::Ptr<MeshCombinerPelo> MyMeshCombiner;
    int32_t InitializeState = 0;
    engine::RoutineHandle InitializeCoroutine;
    engine::Ptr<engine::GameObject> goEffects;
    engine::Ptr<engine::Transform> BlockPrefab;
    std::unique_ptr<JobQueue> MyJobQueue;
    float timeForJobsMultiplier = timeForJobsMultiplierDefault;
    float minTimeForJobs = 0.003f;
    float maxTimeForJobs = maxTimeForJobsDefault;
    std::shared_ptr<JobQueueJobs::LevelController_CheckActivesForPooling> MyJobCheckActivesForPooling;
    float BlockGenerationOnHoldUntil = -kInfinity;
    float forcedTransitionBlockFarZ = kInfinity;
    float forcedTransitionBlockNearZ = kInfinity;
    Enums::Site nextOptionalSiteEntrance = Enums::Site::None;
    float MinimumDistanceAvailable = MinimumDistanceAvailableDefault;
    int32_t checkPlayerPosDistanceCounter = 0;
    int32_t checkSiteChangeDistanceCounter = 0;
    int32_t checkActivesForPoolingDistanceCounter = 0;
    int32_t speedUpDistanceCounter = 0;
    int32_t nextStartBlockIncreasesSpeedPlayer = 0;
    int32_t forceInstantiateLanePieces = 0;
    float zPosForNextBlock = 0.0f;
    float zPosFarActivated = 0.0f;
    float siteDistanceTimer = 0.0f;
    float siteDistanceTimerOnHold = 0.0f;
    float PlayerOutsideOfBoundsDistance = 0.0f;
    float runDurationDeltaTimeMultiplier = 0.0f;
    int32_t runDurationMicros = 0;
    int32_t runDurationDeltaMicros = 0;
    float runDurationMicrosFraction = 0.0f;
    float SiteCustomColorEffect = 1.0f;
    std::shared_ptr<BlockPromise> lastBlockPromise;
    float checkCurrentBlockDelay = 0.0f;
    engine::Ptr<Block> currentBlock;
    std::unique_ptr<Brisko::Collections::Int16SmallDictionary<engine::Ptr<engine::Texture>>> SiteBackgroundTextures;
    bool RunEnding = false;
    bool RunEndingFlashActive = false;
    bool runEndedCalled = false;
    Analytics::GAME_RESULT runEndedResult = Analytics::GAME_RESULT::death;
    std::string averageFpsString;
    // Lane objects knocked off the road and still flying, and those the level's clearing disabled (each
    // entry is the lane object's component).
    std::vector<engine::Ptr<engine::Behaviour>> laneObjectsFlyingOff;
    std::vector<engine::Ptr<engine::Behaviour>> disabledObjects;
    Enums::SiteFlags unlockedSitesFlag = Enums::SiteFlags::None;
    std::string reasonOfDeath;
    engine::Vector3 reasonOfDeathOffset;
    int32_t checkpointSpawned = 0;
    float stuntBlockSpawnCounter = 200.0f;
    std::array<PowerupSpawnLimit, kPowerupSpawnGroupCount> PowerupSpawnLimits{};
    std::unique_ptr<MultiplayerController> multiplayerController;
    bool multiplayerObstaclesSynced = false;
    std::array<std::unique_ptr<engine::MT19937>, static_cast<size_t>(RANDOMGENS::COUNT)> randGens{};



    template <class F>
    static void Fields(F& f) {
        using L = LevelController;
        f("Level", &L::Level)("BonusLevel", &L::BonusLevel)("JunctionRotator", &L::JunctionRotator)(
            "levelBackground", &L::levelBackground)("FirstPersonCoinTexture", &L::FirstPersonCoinTexture)(
            "energyController", &L::energyController)("Balloon", &L::Balloon)(
            "CutSceneCameraController", &L::CutSceneCameraController)("FlashMaterial", &L::FlashMaterial)(
            "curveController", &L::curveController);
    }

    // ---- creation and destruction ----
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // The per-frame step (the frame driver).
    void Update() override;

    // ---- properties ----
    bool InitializeDone() const { return InitializeState > 9999; }
    // Any value makes the run live (stage 10000).
    void InitializeDone(bool value);
    void SetInitializeState(int32_t value);
    int32_t CurrentLaneCount() const { return currentLaneCount_; }
    void CurrentLaneCount(int32_t value) { currentLaneCount_ = value; }
    float CurrentGroundY() const { return currentGroundY_; }
    void CurrentGroundY(float value) { currentGroundY_ = value; }
    float CurrentMaxCameraY() const { return currentMaxCameraY_; }
    void CurrentMaxCameraY(float value) { currentMaxCameraY_ = value; }

    // ---- run initialization ----
    engine::Routine Initialize();
    void GetCameraReferences();
    void initPlayerInstance();
    void AwakeDelayed();
    engine::Routine ActivateMiddleCameraDelayed(float delay);
    // Clears one pool (destroying its objects); nothing for none.
    static void CheckAndClearObjectPool(Brisko::Base::ObjectPool* pool);

    // ---- frame driver and generation budget ----
    void UpdateMyJobQueue(float secondsUsed);
    void UpdateBlocks(float deltaTime);
    void CheckCurrentBlockChanged();
    int32_t CheckPlayerPosition();
    void CheckChangeSiteTimer();
    void CheckEnablePathSliceBuilder();
    void PlayerMovedForward(int32_t distance, Enums::CharacterType characterType);
    void ResetCheckPosDistanceCounter(float distanceAdded);

    // ---- seeded generators ----
    // From minInclusive to maxInclusive, both included (bounds taken as unsigned and swapped when min > max).
    static int32_t RandomInt(int32_t minInclusive, int32_t maxInclusive, uint8_t randomGenIndex);
    static int32_t RandomInt(int32_t minInclusive, int32_t maxInclusive, RANDOMGENS randomGen) {
        return RandomInt(minInclusive, maxInclusive, static_cast<uint8_t>(randomGen));
    }
    // In [0, 1], both ends included.
    static float RandomFloat(uint8_t randomGenIndex);
    static float RandomFloat(RANDOMGENS randomGen) { return RandomFloat(static_cast<uint8_t>(randomGen)); }
    // Left, Middle or Right from the generator.
    static Enums::LANE GetRandomLane(uint8_t randomGenIndex);
    // Left, Middle or Right from the engine's unseeded generator.
    static Enums::LANE GetRandomLane();

    // ---- road queries ----
    float LastActiveBlockPosZ() const;
    float LastBlockPosZ() const;
    bool AllBlocksActivated() const;
    bool WaitingToEnterJunction() const;
    bool WaitingToEnterJunctionNoActiveCheck() const;

    // ---- lanes, layers and heights ----
    // The tuning asset's lane width (0 without a tuning asset).
    static float LaneWidth();
    // The tuning asset's layer height (0 without the asset).
    static float LayerHeight();
    // -(lane count / 2) and lane count / 2 of the live level's CurrentLaneCount; 3 lanes without a level
    // (the menu's callers).
    static int32_t MinLane();
    static int32_t MaxLane();
    // A block template's 0-based lane index as a centred lane: laneIndex - laneCount / 2.
    static int32_t GetWorldLane(int32_t laneIndex, int32_t laneCount) { return laneIndex - laneCount / 2; }
    // The same or a neighbouring lane.
    static bool IsLaneNextTo(int32_t lane1, int32_t lane2) { return std::abs(lane1 - lane2) < 2; }
    static bool IsLaneOutOfBounds(int32_t lane) { return lane < MinLane() || lane > MaxLane(); }
    // x / LaneWidth rounded to the nearest lane (halves to the even one), clamped to MinLane..MaxLane;
    // 0 while the lane width is not above 0.
    static int32_t GetClosestLane(float x);
    // The x of an object `objectWidth` lanes wide in the lane: widths 0 and 1 the lane's x, 2 half of it
    // (half a lane width in the middle lane), 3 and 5 the middle; any other width is logged and gives 0.
    static float GetLaneXPos(int32_t lane, uint8_t objectWidth);
    // The zero rotation, for every lane.
    static engine::Quaternion GetObjectRotation(int32_t lane);
    // CurrentGroundY while a level runs, else 0.
    static float GetGroundYPos();
    // The layer of a height: (y - ground) / LayerHeight + 0.5 truncated; 0 to 5 give Bottom, Middle, Top,
    // H3, H4, H5, below Bottom and above H5.
    static Enums::LAYER GetLayer(float y);
    // The height snapped to its layer.
    static float GetLayerYPos(float y) { return GetLayerYPos(GetLayer(y)); }
    // The ground height plus the layer's height.
    static float GetLayerYPos(Enums::LAYER layer);
    // The layer's height relative to the block (no ground height).
    static float GetObjectYPos(Enums::LAYER layer);
    // CurrentMaxCameraY, and the running camera dolly may not rise above it.
    void SetCameraMaxY(float value);
    // The ground height, and the camera's limit the site's allowance above it.
    void SetGroundYPos(float value);
    void ChangeGroundYPos(float change, float cameraYMax);

    // ---- site distance timer ----
    void SetSiteDistanceTimer(Enums::Site site, float distanceUsed);

    // ---- the block stream ----
    // Fired when a block's activation has finished (it is Active), with its promise.
    static engine::Event<BlockPromise&>& blockActivated();
    // Registers a queued promise (ActiveBlocks, lastBlockPromise); a forward site entrance makes its
    // target site's template current and every forward block counts towards the next speed step; the
    // free-run checkpoint block and the stunt blocks are inserted behind forward blocks.
    void NewBlockQueued(std::shared_ptr<BlockPromise> blockPromise, Enums::MovementDirection direction);
    // The fixed-block-list state of the site's template; None means the current site.
    Enums::UsingPredefinedBlocks UsingPredefinedBlocks(Enums::Site site) const;

    // ---- the current block ----
    // The first active block (oldest first) on the route whose span holds posZ: side-route blocks with
    // alternativeRoute, else main-route blocks and side-route blocks that carry a junction.
    Block* GetBlockFromPositionZ(float posZ, bool alternativeRoute) const;
    // The player's block. Out of a lane entrance the ground must match the new block's height (within
    // 0.01); otherwise the player is warped back to the start of the current block.
    void SetCurrentBlock(Block* block);
    // A transition's block is left: it becomes the current block (if it is not), gives its collectables
    // back and is marked left; the forced-transition span ends.
    void ExitingBlockBecauseOfTransition(Block* block);
    void ShowStuntJumpTip(Block* block);
    Enums::BlockDifficulty CurrentMaxBlockDifficulty() const;
    void SetCurrentMaxBlockDifficulty(Enums::BlockDifficulty difficulty);
    void TryIncreaseCurrentMaxBlockDifficultyByOneStep();

    // ---- sites, fog and background ----
    // The current site template's site, or None.
    Enums::Site CurrentSite() const;
    // The tuning asks to try the site's quick optional change first (false, logged, for a site the
    // server-replaceable site values do not list).
    static bool AlwaysTryOptionalSiteChangeFirst(Enums::Site site);
    void ChangeCurrentSiteTemplate(SiteTemplate* newSiteTemplate);
    // Aims fog and background at the site and queues its site-change job (generator
    // BasicRunnerController); the transition's block is left.
    std::shared_ptr<JobQueueJobs::LevelController_ChangeSite> ChangeSite(Enums::Site newSite, bool resetBlockGenerationLimit,
                                                                         bool endOfRoad, float heightChange, Block* block,
                                                                         bool insertAfterCurrent);
    void ChangeFogSiteTemplate(SiteTemplate* siteTemplate, bool siteEncountered);
    // The level's backdrop or the camera's plain run background, by the site's fog colour.
    void CheckBackground(SiteTemplate* siteTemplate);
    void BackgroundFollow();

    // ---- game modes and junctions ----
    void ChangeGameMode(Enums::GameMode newGameMode, float changeDistance, bool checkControls);
    // Every active block with a block object shows or hides its hidable collectables (the tricky-jump ones
    // only while the pogo stick runs); `ignored` is left as it is.
    void CheckHidableCollectablesVisibility(const engine::GameObject* ignored);
    void EndGameMode(float changeDistance);
    // The runner turns into a junction's route (Junction_Right or Junction_Left): generation waits for the
    // turn, which is queued.
    void JunctionEntered(Brisko::Base::GLOBALTYPE JunctionDirection, std::shared_ptr<BlockPromise> blockPromise,
                         Enums::Site site);

    // ---- the player object ----
    // The character object: the one persistent player (isSelected) or a new one (bots, menu screens),
    // with its rig, shadow and, for a bot in a level, an autopilot. Null when the template is missing.
    static engine::Transform* InstantiatePlayer(Enums::Character character, Enums::AccessoryType accessoryOverride,
                                                bool isSelected, Enums::CharacterType characterType,
                                                bool clearPreviousAtlases, bool asyncMeshCombine);
    // ---- run end, checkpoints, stunt blocks and ghost runs (LevelControllerRunEnd.cpp) ----
    // Books the run once (RunEnding set): by play mode the race's result, placement, distances and ghost
    // runs, the mission streak (and energy on a loss when only lost runs cost it), or the free run's best
    // score; the reason of death in its short form ("[Hole,0,37]"); the live blocks' collectables back
    // to their pools; the stunt score paid as coins. A second call only logs
    // "RunEnded already called with result <stored> current result <new>". Raises runEndedLine with
    // "run ended <result> distance <n> coins <n> cause <reason or ->" and, for a free run,
    // "run best <best now> was <best before>".
    void RunEnded(Analytics::GAME_RESULT result);
    // The run's distance statistic: MissionDistanceRan in a mission, else FreeRunDistanceRunned.
    static int32_t CurrentRunScore();
    // A stunt score's coins: score / 100, truncated toward zero.
    static int32_t ConvertStuntScoreToCoins(int32_t score) { return score / 100; }
    // A random positive run id from the generator's next 64-bit draw (see RunIdFromDraw).
    static int64_t GetRandomRunId(engine::MT19937& mtRandom);
    // |draw| (wrapping: the smallest 64-bit value stays negative) when above 1, else 1.
    static int64_t RunIdFromDraw(int64_t draw);
    // Inserts the site's free-run checkpoint block behind the newest block (checkpointSpawned 2); it
    // delays the next block check and site change by its length. None when the site has none.
    std::shared_ptr<BlockPromise> SpawnEnergyCheckpoint(SiteTemplate* siteTemplate);
    // Inserts one of the site's stunt blocks behind the newest block (index -1: drawn on generator 0);
    // none for a site without stunt blocks or an index past them (logged).
    std::shared_ptr<BlockPromise> SpawnStuntBlock(SiteTemplate* siteTemplate, int32_t index,
                                                  Enums::MovementDirection movementDirection);
    // The road ahead was replaced (a turn, a site change, a flight): a pending checkpoint block is
    // inserted again on the current site.
    void CheckEnergyCheckpointMissed();
    // Finishes the player's ghost record (duration, length from its start offset, a new run id, now) and
    // uploads it and stores it as the features asset allows.
    void SaveGhostDataAsync(const std::shared_ptr<Brisko::GhostData::GhostDataRecorder>& recorder, int32_t distance);
    // How many of the player's ghost records were finished.
    int32_t ghostDataSaves = 0;
    // Stores a ghost run in the database (the insert runs on the database thread).
    static void StoreGhostRun(const Brisko::GhostData::MetaData& metaData, int32_t distance, int64_t runId,
                              int32_t timestamp, std::vector<uint8_t> record);
    // Places the stunt-jump arrows over the block's stunt areas (nothing for a block without any).
    void AddArrowsToStuntLanes(Block* block);
    // Raised once per run by RunEnded with its line.
    static engine::Event<const std::string&>& runEndedLine();
    // Rebuilds the road from the current site after a teleport (a restart job on the level's queue using
    // random generator randomIndex); RestartLevelGenerationDone is set when the new road is queued.
    // The requests are counted.
    void QueueRestartLevelGeneration(float followTargetZOverride, int32_t randomIndex);
    bool RestartLevelGenerationDone = true;
    int32_t levelGenerationRestarts = 0;
    // ---- obstacle clearing and block-wide services (LevelControllerClearing.cpp) ----
    // The lane objects of the player's block followed by those of the activated blocks ahead of it up to
    // cutOffZ on the player's kind of route (or carrying a junction); null without a player block or
    // lane objects. The answer is a reused buffer, valid until the next call.
    const std::vector<engine::Ptr<LaneObject>>* GetLaneObjectsInRange(float cutOffZ);
    // Takes the lane objects in range up to cutOffZ out of the road over a few frames (see
    // DisableLaneObjectsAsync); a continue then looks for a safe lane or spot.
    void DisableLaneObjectsInCurrentBlockAsync(float cutOffZ, bool flyOff, bool forceDestroy, bool allowMoveToSafeLane);
    engine::Routine DisableLaneObjectsAsync(std::vector<engine::Ptr<LaneObject>> laneObjects, float cutOffZ, bool flyOff,
                                            bool forceDestroy, bool allowMoveToSafeLane);
    // How many clearings were started, and the last one's cut-off (read by the runner's tests).
    int32_t laneObjectClearings = 0;
    float lastLaneObjectsCutOffZ = 0.0f;
    // Every active block's still collectable letters that are no longer needed get a wanted one.
    void CheckLettersFromBlocks(const LaneObject* ignoreLaneObject);
    // Every spawn group is due at its next opportunity.
    void ResetPowerUpLimits();
    // The tunnel's vertical curve from the block to the road's end.
    void SetTunnelCurve(const Block* block);
    // Places the stunt-jump arrows over the stunt areas once their template has loaded.
    engine::Routine AddArrowsToStuntLanes(std::vector<engine::Ptr<LaneAsset>> stuntAreas);

    // ---- effects (LevelControllerEffects.cpp) ----
    // Makes the effect's pool when there is none and queues a job that fills it from the effect's
    // template until ensureCountAvailable items are parked; answers the job (none for a kind outside
    // the pools).
    std::shared_ptr<JobQueue::JobBase> CreateEffectPool(int8_t effectType, int32_t capacity, engine::Transform* parent,
                                                        int32_t ensureCountAvailable);
    // Plays a pooled effect at pos (see PositionAndPlayEffect); none without a pool or template, or with
    // usePoolOnly when nothing is parked.
    EffectPlayer* PlayEffect(ResLoad::EffectPrefabs effectType, const engine::Vector3& pos, engine::Transform* followTarget,
                             LaneObject* laneObject, float duration, bool fixedPos, bool unscaledDeltaTime,
                             bool usePoolOnly);
    // Puts the effect at pos + its offset, activates it, sets the wall-run and flight offsets (unless
    // fixedPos) and plays it.
    void PositionAndPlayEffect(EffectPlayer* effectPlayer, const engine::Vector3& pos, engine::Transform* followTarget,
                               LaneObject* laneObject, float duration, bool fixedPos, bool unscaledDeltaTime);
    // A new instance of the effect's template, destroyed when it stops; none without a template.
    EffectPlayer* PlayEffectUnpooled(ResLoad::EffectPrefabs effectType, const engine::Vector3& pos,
                                     engine::Transform* followTarget, LaneObject* laneObject, float duration,
                                     bool unscaledDeltaTime);

    // ---- flying objects ----
    // Throws a knocked-out character by its collision animation type.
    void FlyCharacter(engine::Transform* obj, bool isPlayer, Enums::CollisionAnimType collisionAnimType,
                      bool useUnscaledDeltaTime);
    void FlyCharacterBack(engine::Transform* obj, bool checkLandingPos, bool unscaledDeltaTime);
    void FlyCharacterSide(engine::Transform* obj, bool right, bool checkLandingPos, bool unscaledDeltaTime);
    // Flies the object along an arc to the target's x and z, landing on the ground found below it.
    void FlyObjectToPos(engine::Transform* obj, const engine::Vector3& targetPos, float duration, float arcHeight,
                        bool checkLandingPos, float bounceReduction, int32_t maxBounces, bool disableObjects,
                        bool unscaledDeltaTime);
    // A burst of coins out of a destroyed object onto the road ahead.
    void SpawnCoinsFromObject(int32_t amount, engine::Transform* sourceTr);
    engine::Routine PerformSpawnCoinsFromObject(int32_t amount, engine::Ptr<engine::Transform> sourceTr);
    // The landing point of an object thrown to targetPos: off a hole onto another lane, beside or on top
    // of a coin already there, or onto what lies below.
    engine::Vector3 CheckLandingPosition(engine::Transform* landingObj, const engine::Vector3& targetPos);
    // Throws the coin along an arc to the target with its mover (made when missing); a speed of at most
    // 0.01 takes the runner's. Answers the mover.
    MoveTowardsTarget* FlyCoinToPosition(LaneObject* coinLaneObj, const engine::Vector3& targetPos, float movementSpeed,
                                         bool checkLandingPos);
    // Takes the lane objects in range whose front lies up to cutOffZ out of the road at once (flying off or
    // deactivated); true only when every object met could be destroyed.
    bool DisableLaneObjectsInCurrentBlock(float cutOffZ, bool flyOff, bool force, bool recordDisabled);
    // Lands the lane objects that still fly off at once.
    void ClearFlyingLaneObjects();

    // ---- backgrounds ----
    void ChangeToSpaceBackground();
    void ChangeToRunBackground();

    // ---- bounds ----
    // Moves the player back once it has left the road for long enough (or ran past a forced transition).
    void CheckPlayerOutOfBounds(int32_t moved);
    void PlayerOutsideOfBounds(SiteTemplate* site, bool resetBlockGenerationLimit, bool changeSite);
    // Puts the player back on a safe spot; its distance count restarts.
    class MovePlayerBackToBounds : public JobQueue::JobBase {
    public:
        UPDATE_STATUS Update(JobQueue* queue) override;
    };

    // ---- race start-up ----
    engine::Routine MultiplayerStartupSpeedUp();
    void CheckPlayerTooFarBeforeMultiplayerAnimationsFinished();
    // Syncs the moving obstacles of every live block to the race clock (once unless forced).
    void SyncLaneObjects(bool force);
    // The saved choice and colour of each of the 9 customization slots go into the recorder's metadata;
    // without a renderer asset (a character that is not customizable) they stay as they are.
    static void FillCustomizationChoices(Brisko::GhostData::GhostDataRecorder* ghostDataRecorder,
                                         const CharacterRendererAsset* rendererAsset);

    // ---- small services ----
    std::shared_ptr<JobQueue::JobBase> StartSuperHeroLanding();
    void RotateAllCollectables();
    void ClearBonusLevel();

    // The player's block and the next one on its route ahead, for crash reports: "<name> z<start>-><end>
    // y<y>[ tr][ alt]"; none without a level or a player.
    static std::optional<std::string> GetCurrentBlockString();

private:
    // The buffer GetLaneObjectsInRange answers in.
    std::vector<engine::Ptr<LaneObject>> laneObjectsInRange_;
    // The free-run checkpoint and stunt blocks behind a forward block of b units (NewBlockQueued).
    void InsertSpecialBlocksBehind(BlockPromise& promise, int32_t b, Enums::UsingPredefinedBlocks predefined);
    // A transition-table block queued behind the newest block on generator 0, and registered.
    std::shared_ptr<BlockPromise> InsertBlock(BlockTemplate* blockTemplate, Enums::MovementDirection direction);
    // The race's share of RunEnded.
    void BookRaceRunEnd(Analytics::GAME_RESULT result);
    void StoreBotGhostRuns();
    // The mission's share of RunEnded.
    static void BookMissionRunEnd(Analytics::GAME_RESULT result);
    // The stunt-jump tips of one block: shown within 70 units, gone once passed or during a stunt.
    static engine::Routine StuntJumpTipRoutine(engine::Ptr<LevelController> self, engine::Ptr<Block> block);
    // The routine's parts.
    engine::Routine InitializePlayerAndCameras();
    engine::Routine InitializeSiteAndPlayMode();
    engine::Routine InitializeBlockPrefabAndDecks();
    void InitializeSpawnLimits();
    void QueueCollectablePools();
    engine::Routine InitializeMission();
    void QueueCoinMaterial();
    void BuildFirstRoad();
    void CreateEffectPools();
    engine::Routine TeleportStart();
    engine::Routine MenuStart();
    engine::Routine HandOver();
    // The second coin batch is done (state 255): stage 10005, and it is forgotten.
    void CheckSecondCoinJob();

    void SeedGenerators();
    void SetCoinMaterialsAnimationElapsed();
    // The coin-material step: copies the coin pool's material into CoinMaterial and CoinMaterial10x.
    JobQueue::UPDATE_STATUS CoinMaterialStep();

    static inline LevelController* instance_ = nullptr;

    int32_t currentLaneCount_ = 3;
    float currentGroundY_ = 0.0f;
    float currentMaxCameraY_ = 12.0f;
    // The start-up's bookkeeping between its parts.
    std::shared_ptr<JobQueueJobs::CreateCollectablePool> secondCoinJob_;
    std::shared_ptr<AsyncLoad> landingEffectLoad_;
    bool coinMaterialStepRan_ = false;
};
