// The level controller's start-up: the resumable routine that prepares the run in numbered stages (the
// player, the cameras, the generators, the site, the race, the block template object, the decks, the
// power-up limits, the collectable pools, the mission, the coin materials, the first road, the effect
// pools, the start sequence) and hands the run to the runner.
#include <algorithm>
#include <string>

#include "assets/AssetPaths.h"
#include "assets/JobQueueJobs.h"
#include "assets/MeshCombinerPelo.h"
#include "assets/ResLoad.h"
#include "characters/AnimatorExtensions.h"
#include "characters/CharacterRenderer.h"
#include "characters/ShadowController.h"
#include "core/AudioHandler.h"
#include "core/AudioSystem.h"
#include "core/Debuger.h"
#include "core/ErrorBox.h"
#include "core/GameUtil.h"
#include "core/Gval.h"
#include "core/LightValueLerpBase.h"
#include "core/LoadingScreen.h"
#include "core/Log.h"
#include "core/Main.h"
#include "core/RenderTimeCollector.h"
#include "data/DataHandler.h"
#include "data/Settings.h"
#include "engine/core/Application.h"
#include "engine/object/Object.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/routine/BehaviourRoutines.h"
#include "engine/scene/Instantiate.h"
#include "engine/time/Stopwatch.h"
#include "engine/time/Time.h"
#include "ghosts/GhostPlaybackController.h"
#include "level/LevelController.h"
#include "runner/ViewPoint.h"
#include "runner/cameras/CameraController.h"
#include "characters/MainMenuCamera.h"
#include "runner/PathSliceBuilder.h"
#include "screens/meta/UiCanvas_MultiplayerLobby.h"
#include "ui/EventHandler.h"
#include "ui/GUIPanels.h"

namespace {

using Brisko::Base::GAMESTATE;
using Brisko::Base::GUIPANEL;
using Enums::LaneObjectType;
using RANDOMGENS = LevelController::RANDOMGENS;

// The start-up's own draws share this generator, so adding, dropping or reordering one shifts the
// values that the later draws get.
constexpr uint8_t kDefault = static_cast<uint8_t>(RANDOMGENS::Default);
constexpr const char* kLandingEffectPath = "Prefabs/Effects/Effect_SuperHero_Landing_Land";
constexpr const char* kCollectablesFolder = "Prefabs/LaneObjects/Collectables/";
// The menu-start camera wait gives up after both of these (frame times capped at 0.33 s).
constexpr int32_t kMenuStartMaxFrames = 150;
constexpr float kMenuStartMaxSeconds = 5.0f;
constexpr float kMenuStartFrameCap = 0.33f;
// The superhero landing waits at most this long (scaled time) for its first phase.
constexpr float kLandingPhaseTimeout = 2.0f;
constexpr int32_t kCoinPoolSize = 200;
// Serves twice: as the index the first coin job starts from and as the item count of the second
// job. The pool of 200 is thus split into 100 and 100, and both constants have to change together
// to keep that sum.
constexpr int32_t kCoinsBeforeTheRoad = 100;

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// Null without a Main. The helpers below then fall back to a fixed answer: no race, and a start
// from the menu.
RuntimeStatistics* Stats() {
    Main* main = Main::instance();
    return main != nullptr ? main->RuntimeStatisticsValues : nullptr;
}

bool IsRace() {
    const RuntimeStatistics* stats = Stats();
    return stats != nullptr && stats->PlayMode == Enums::PLAYMODE::multiplayer;
}

// The answer picks the start sequence in Initialize and also decides whether the landing effect is
// loaded, so it has to stay the same throughout the start-up.
Enums::LevelStartType StartType() {
    const RuntimeStatistics* stats = Stats();
    return stats != nullptr ? stats->levelStartType : Enums::LevelStartType::RotateCameraAndRunToTargetSite;
}

GeneralConfigsAsset* Tuning() {
    ResLoad* loader = ResLoad::instance();
    return loader != nullptr ? loader->generalConfigsAsset() : nullptr;
}

const FeatureOnOff* Features() {
    const Settings* settings = Settings::instance();
    return settings != nullptr ? settings->featuresAsset.get() : nullptr;
}

bool PauseMenuOpen() {
    const Brisko::Base::GUIPanelsBase* panels = Brisko::Base::GUIPanelsBase::instance();
    return panels != nullptr && panels->isPanelActive(GUIPANEL::UiCanvas_PauseMenu);
}

// An open pause menu keeps its own time scale, so a start-up that finishes behind it doesn't set
// the game running.
void TimeScaleOneUnlessPaused() {
    if (!PauseMenuOpen()) Main::SetTimescale(1.0f, false);
}

// Without a player this is 0, and the spawn limits are then laid out from the world's origin.
float PlayerZ() {
    const engine::Transform* player = Gval::PlayerTransform.get();
    return player != nullptr ? player->position().z : 0.0f;
}

// The length of one of the character's rig clips (0 without the character asset or the clip).
float CharacterClipLength(Enums::Character character, Enums::AnimationClipType type) {
    const ResLoad* loader = ResLoad::instance();
    const CharacterInfoAsset* characters = loader != nullptr ? loader->characterInfoAsset.get() : nullptr;
    const engine::AnimationClip* clip = characters != nullptr ? characters->GetAnimationClip(character, type) : nullptr;
    return clip != nullptr ? clip->length() : 0.0f;
}

// The collectable kinds loaded and pooled at the start of a run: loads in flight, pool items (0: none).
struct CollectableSetUp {
    LaneObjectType type;
    int32_t loadsInFlight;
    int32_t poolItems;
};
// QueueCollectablePools walks this table twice, first for the loads and then for the pools. The
// power-ups have 0 pool items: their prefabs are loaded five at a time, but no pool is made for
// them here.
constexpr CollectableSetUp kCollectables[] = {
    {LaneObjectType::Collectable_PowerUp, 5, 0},     {LaneObjectType::Collectable_Magnet, 1, 2},
    {LaneObjectType::Collectable_DoubleCoins, 1, 2}, {LaneObjectType::Collectable_Coin, 1, kCoinPoolSize},
    {LaneObjectType::Collectable_FirstPerson, 1, 2}, {LaneObjectType::Collectable_Pogostick, 1, 2},
    {LaneObjectType::Collectable_SuperHero, 1, 2},   {LaneObjectType::Collectable_PowerIcon, 1, 5},
    {LaneObjectType::Collectable_EnergyIcon, 1, 2},
};

// The effect pools of a run, in the order they are made: capacity and items kept available.
struct EffectSetUp {
    ResLoad::EffectPrefabs effect;
    int32_t capacity;
    int32_t available;
};
using Effect = ResLoad::EffectPrefabs;
// The shockwave is the one entry whose capacity (3) differs from the number kept available (1).
constexpr EffectSetUp kEffects[] = {
    {Effect::Collect_Coin, 10, 10},
    {Effect::Effect_Collect_Powerup, 3, 3},
    {Effect::Character_Hit, 3, 3},
    {Effect::Effect_Character_Obstacle_Collision_01, 3, 3},
    {Effect::Effect_Lawnmower_GrassTrail, 3, 3},
    {Effect::Effect_Trick_Get_Vehicle, 1, 1},
    {Effect::Effect_Trick_Performed_BASIC, 1, 1},
    {Effect::Effect_Trick_Performed_GREAT, 1, 1},
    {Effect::Effect_Trick_Performed_PERFECT, 1, 1},
    {Effect::Effect_Trick_Trail_BASIC, 1, 1},
    {Effect::Effect_Trick_Trail_GREAT, 1, 1},
    {Effect::Effect_Trick_Trail_PERFECT, 1, 1},
    {Effect::Effect_ObstacleDestroy_Shockwave, 3, 1},
    {Effect::Effect_Rocket_Fire, 1, 1},
    {Effect::Effect_SpeedLines_in_Space, 1, 1},
    {Effect::Effect_Scooter_Fire, 1, 1},
    {Effect::Effect_Character_Power_Boom, 3, 3},
    {Effect::Effect_Character_Collide_Puff, 3, 3},
};

}  // namespace

// ---- the routine ----

engine::Routine LevelController::Initialize() {
    // 1. Hold the time still while the level starts.
    SetInitializeState(1);
    // Scaled time stands still from here until TimeScaleOneUnlessPaused is called in TeleportStart
    // or HandOver. Whatever has to move or be waited for in between must use unscaled time or
    // count frames.
    Main::SetTimescale(0.0f, false);
    const engine::Stopwatch loadTime = engine::Stopwatch::StartNew();
    co_await engine::NextFrame{};

    // 2. to 5. The player, its followers and the cameras.
    co_await InitializePlayerAndCameras();
    // This has to follow InitializePlayerAndCameras, which sets ActiveController to the basic
    // runner; the curve settings are read from that controller.
    if (CurveController* curves = CurveController::Instance()) {
        const ::MainCharacterController* hub = MainCharacterController.get();
        const MovementController* active = hub != nullptr ? hub->ActiveController.get() : nullptr;
        if (active != nullptr) curves->ChangeCurveSettings(active->GetCurveSettings());
        curves->CurveStrength = 1.0f;
    }
    // Makes the pools' containers and seeds the random generators, so it must come before the
    // site, the spawn limits and the collectable jobs that use them.
    AwakeDelayed();
    co_await engine::NextFrame{};

    // 6. to 9. The site and the play mode.
    co_await InitializeSiteAndPlayMode();

    // 10. to 12. The block template and the block decks.
    co_await InitializeBlockPrefabAndDecks();
    // Without the block template the routine ends early. InitializeDone(true) is then not reached,
    // so Update keeps to its short path.
    if (!BlockPrefab) {
        InitializeCoroutine.Clear();
        co_return;
    }
    co_await engine::NextFrame{};

    // 13. and 14. The power-up and mission spawn limits.
    InitializeSpawnLimits();
    co_await engine::NextFrame{};

    // 15. The game state, and the mesh combiner.
    if (Main* main = Main::instance()) main->SetGameState(GAMESTATE::Game);
    MyMeshCombiner = gameObject()->AddComponent<MeshCombinerPelo>();
    co_await engine::NextFrame{};

    // 16. and 17. The collectable pools and the mission.
    QueueCollectablePools();
    co_await InitializeMission();

    // 18. The coin material.
    SetInitializeState(1000);
    if (!IsRace()) {
        // Queued after the jobs of QueueCollectablePools, because CoinMaterialStep takes its
        // material from the coin pool they make.
        QueueCoinMaterial();
        // The step ends the wait also when it could make no material (no coin pool).
        while (!CoinMaterial && !coinMaterialStepRan_) co_await engine::NextFrame{};
    }

    // 19. and 20. The first road, built by the job queue.
    BuildFirstRoad();
    // This loop only watches the queue; Update's short path does the work between the frames. That
    // path doesn't call CheckEnablePathSliceBuilder, so it is called here while the road grows.
    while (!MyJobQueue->AllDone()) {
        CheckEnablePathSliceBuilder();
        co_await engine::NextFrame{};
    }
    // Once more after the loop, for the road gained in the last frame or when the queue was
    // already empty.
    CheckEnablePathSliceBuilder();
    BillboardFlipbook_AnimationElapsedId = engine::Shader::PropertyToID("_AnimationElapsed");

    // 21. The effect pools.
    CreateEffectPools();

    // 22. The start itself: a teleport or a run from the menu.
    switch (StartType()) {
        // A start type other than these two runs neither sequence and goes straight on to
        // HandOver; InitializePlayerAndCameras has logged it by then.
        case Enums::LevelStartType::TeleportToTargetSite:
            co_await TeleportStart();
            break;
        case Enums::LevelStartType::RotateCameraAndRunToTargetSite:
            co_await MenuStart();
            break;
    }
    // The time spans the frames waited and the start sequence too, not just the loading.
    Debuger::Log("level start-up " + std::to_string(loadTime.ElapsedMilliseconds()) + " ms");

    // 23. to 29. Hand the run over to the player.
    co_await HandOver();
}

// 2. to 4. Start-up: the player, its followers and the cameras.
engine::Routine LevelController::InitializePlayerAndCameras() {
    // The state numbers name places in the start-up and don't strictly rise: initPlayerInstance
    // ends on 49, and the next one set here is 30.
    SetInitializeState(20);
    initPlayerInstance();

    // 3. The player's controller, background and start animation.
    SetInitializeState(30);
    if (engine::Transform* player = Gval::PlayerTransform.get()) {
        SetInitializeState(40);
        if (!MainCharacterController) MainCharacterController = player->GetComponent<::MainCharacterController>();
        if (Background* background = levelBackground.get()) {
            background->gameObject()->SetActive(true);
            BackgroundFollow();
        }
        ::MainCharacterController* hub = MainCharacterController.get();
        // A trigger left pending from before could otherwise fire on top of the start animation
        // chosen below.
        if (hub != nullptr) AnimatorExtensions::ResetAllTriggers(hub->MyAnimator.get());
        SetInitializeState(50);
        const Enums::LevelStartType startType = StartType();
        if (startType == Enums::LevelStartType::RotateCameraAndRunToTargetSite) {
            if (hub != nullptr) {
                const float length = hub->PlayAnimation("MoveToPos", "Super_Pib_MM_Move_To_Position");
                for (engine::Animator* animator : {hub->MyAnimator.get(), hub->CapeAnimator.get()}) {
                    if (animator == nullptr) continue;
                    // The time scale is 0 at this point, so an animator on scaled time would stand
                    // still. HandOver sets the character's animator to Normal again.
                    animator->updateMode(engine::AnimatorUpdateMode::UnscaledTime);
                    animator->SetTrigger("Prepare");
                }
                // Runs beside the start-up rather than holding it up. The camera moves after 70
                // percent of the animation: a length of 2 s gives a delay of 1.4 s.
                engine::StartCoroutine(*this, ActivateMiddleCameraDelayed(length * 0.7f));
            }
        } else if (startType == Enums::LevelStartType::TeleportToTargetSite) {
            // Without an energy component (logged when the controller started) there is no panel to wait
            // for.
            if (!IsRace() && energyController) {
                while (energyController && !energyController->gameplayCanvas) co_await engine::NextFrame{};
                // Asked again because the wait also ends when the energy component itself has
                // gone.
                if (energyController && energyController->gameplayCanvas) {
                    // The panel turns opaque black before the loading screen's darkening is
                    // switched off, so the scene doesn't show in between. TeleportStart later
                    // fades this same panel out.
                    energyController->gameplayCanvas->SetFlashColor(engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
                }
                if (Brisko::Base::LoadingScreenBase* screen = Brisko::Base::LoadingScreenBase::instance()) {
                    screen->ShowScreenDarkenImmediate(false);
                }
            }
        } else {
            Log::WriteError("Unhandled levelStartType " + std::to_string(static_cast<int32_t>(startType)));
        }
        if (IsRace()) {
            // Both values feed UpdateMyJobQueue. A race gives its jobs 80 percent of the frame,
            // and the cap takes hold for frames longer than about 0.033 s (0.02666667 / 0.8).
            timeForJobsMultiplier = 0.8f;
            maxTimeForJobs = 0.02666667f;
        }
        SetInitializeState(80);
        // The controller is read again, since the wait for the panel above may have let frames
        // pass. Initialize needs ActiveController right after this routine.
        if ((hub = MainCharacterController.get()) != nullptr) hub->ActiveController = hub->BasicRunner.get();
    }

    // 4. The cameras: no space background, the running dolly free, the blends on unscaled time.
    SetInitializeState(100);
    if (CameraController* cameras = CameraController::instance()) {
        if (engine::GameObject* space = cameras->spaceBackground.get()) space->SetActive(false);
        if (TargetFollower* dolly = cameras->RunningCameraDolly.get()) {
            dolly->UnfollowX();
            dolly->UnfollowY();
        }
        // Camera blends on scaled time would freeze while the level starts. HandOver sets this
        // back once the run is live.
        if (engine::CameraBrain* brain = cameras->cameraBrain.get()) brain->ignoreTimeScale = true;
    }
    SetInitializeState(200);
    co_await engine::NextFrame{};
}

// Keeps a player that already exists and makes one otherwise, then points the sound, the dollies
// and the shadow at the same transform. If none can be made it returns early, with the state left
// at 21.
void LevelController::initPlayerInstance() {
    // a. The player, made when missing.
    engine::Transform* player = Gval::PlayerTransform.get();
    if (player == nullptr) {
        player = InstantiatePlayer(Enums::Character::None, Enums::AccessoryType::COUNT, true, Enums::CharacterType::Player,
                                   false, false);
    }
    SetInitializeState(21);
    if (player == nullptr) return;

    // b. The sound and the camera dollies follow the player.
    if (!MainCharacterController) MainCharacterController = player->GetComponent<::MainCharacterController>();
    if (AudioHandler* audio = AudioHandler::Instance) audio->FollowTarget = player;
    SetInitializeState(22);
    CameraController* cameras = CameraController::instance();
    TargetFollower* runningDolly = cameras != nullptr ? cameras->RunningCameraDolly.get() : nullptr;
    if (runningDolly != nullptr) runningDolly->SetTarget(player);
    SetInitializeState(23);
    if (SimpleTargetFollower* transitionDolly = TransitionCameraDolly.get()) transitionDolly->Target = player;
    SetInitializeState(24);

    // c. A teleport puts the dollies on the player at once.
    if (StartType() == Enums::LevelStartType::TeleportToTargetSite) {
        if (runningDolly != nullptr) runningDolly->transform()->position(player->position());
        if (SimpleTargetFollower* transitionDolly = TransitionCameraDolly.get()) transitionDolly->transform()->position(player->position());
        SetInitializeState(25);
    }

    // d. The shadow follows the player.
    ::MainCharacterController* hub = MainCharacterController.get();
    if (hub != nullptr && hub->Shadow) {
        // The shadow object can carry two components with a Target of their own, and each has to
        // be pointed at the player.
        if (auto* follower = hub->Shadow->GetComponent<SimpleTargetFollower>()) follower->Target = player;
        SetInitializeState(26);
        if (auto* shadow = hub->Shadow->GetComponent<ShadowController>()) shadow->Target = player;
        SetInitializeState(27);
    }

    // e. The character's look for the mission and accessory.
    SetInitializeState(48);
    const Mission* mission = GameUtil::GetCurrentMission();
    // Without a mission the goal is None, and without a data handler the accessory is value 0, so
    // the appearance is set in either case.
    const Enums::MissionGoal goal = mission != nullptr ? mission->MissionGoal : Enums::MissionGoal::None;
    SetInitializeState(49);
    if (hub != nullptr) {
        DataHandler* data = DataHandler::instance();
        const auto accessory = static_cast<Enums::AccessoryType>(
            data != nullptr ? data->GetCharactersEquippedAccessory(hub->currentCharacter) : 0);
        hub->HandleCharacterAppearance(goal, hub->currentCharacter, accessory, false);
    }
}

// Sets up what the later stages store into. The goEffects object doubles as the mark that this has
// been done, so a second call returns at once and leaves the pools and generators alone.
void LevelController::AwakeDelayed() {
    if (goEffects) return;

    // a. The effects object, the pools and the block lists.
    goEffects = engine::GameObject::Create("effects");
    EffectPools.clear();
    // The clear above matters: resize alone would keep old pools in the slots that remain.
    EffectPools.resize(kEffectPoolCount);
    DictObjectPools = std::make_unique<Brisko::Collections::Int16SmallDictionary<std::shared_ptr<Brisko::Base::ObjectPool>>>(10);
    ActiveBlocks.clear();
    ActiveBlocks.reserve(10);
    // Obstacles knocked away are listed while they fly: room for more than a road ever has in the air, so
    // a flight's start takes no allocation.
    laneObjectsFlyingOff.reserve(32);
    PowerupSpawnLimits = {};
    SiteBackgroundTextures = std::make_unique<Brisko::Collections::Int16SmallDictionary<engine::Ptr<engine::Texture>>>(5);

    // b. The run background's material, with its texture kept for the first site.
    if (CameraController* cameras = CameraController::instance()) {
        engine::GameObject* background = cameras->runBackground.get();
        engine::Transform* first = background != nullptr && background->transform()->childCount() > 0
                                       ? background->transform()->GetChild(0)
                                       : nullptr;
        auto* renderer = first != nullptr ? first->GetComponent<engine::Renderer>() : nullptr;
        // The renderer is looked for on the first child of runBackground. If any link is missing,
        // the background keeps its material and no texture is stored.
        if (renderer != nullptr && cameras->mainCamOriginalBgMat) {
            engine::Material* material = ResLoadBase::InstantiateMaterial(cameras->mainCamOriginalBgMat.get());
            renderer->sharedMaterial(material);
            if (!SiteBackgroundTextures->Contains(1) && material != nullptr && material->mainTexture() != nullptr) {
                SiteBackgroundTextures->Add(1, engine::Ptr<engine::Texture>(material->mainTexture()));
            }
        }
    }

    // c. to e. The random generators, the pooling job, the flash material and the animator lists.
    SeedGenerators();
    // One job object serves the whole level: PlayerMovedForward queues it again whenever its State
    // is back at 0.
    MyJobCheckActivesForPooling = std::make_shared<JobQueueJobs::LevelController_CheckActivesForPooling>(false, false);
    // The level works on its own copy, so changes made during the run don't reach the shared
    // material.
    if (FlashMaterial) FlashMaterial = ResLoadBase::InstantiateMaterial(FlashMaterial.get());
    AnimatorExtensions::ClearLists();
}

// 6. to 9. Start-up: the site and the play mode.
engine::Routine LevelController::InitializeSiteAndPlayMode() {
    // 6. The frame-time collector and the site's height, fog and lane count.
    SetInitializeState(300);
    if (RenderTimeCollector* fps = RenderTimeCollector::instance()) {
        // An infinite delay keeps the collector from starting, so the slow frames of loading don't
        // count. HandOver replaces it with 0.2.
        fps->startDelay = kInfinity;
        fps->reset(true, true);
        fps->snapshotsToCapture = 60;
    }
    averageFpsString.clear();
    averageFpsString.reserve(1000);
    RuntimeStatistics* stats = Stats();
    const Enums::Site startSite = stats != nullptr ? stats->levelStartingSite : Enums::Site::Zodirozo_Zoredev;
    ResLoad* loader = ResLoad::instance();
    const auto siteIndex = static_cast<size_t>(startSite);
    // The site's value is used directly as an index into SiteTemplates, so the list has to be in
    // the order of the enum. A value past the end gives no template, which is logged, and the
    // site-dependent steps are skipped.
    SiteTemplate* site = loader != nullptr && siteIndex < loader->SiteTemplates.size() ? loader->SiteTemplates[siteIndex].get() : nullptr;
    if (site == nullptr) Log::WriteError("Site template missing " + std::string(engine::EnumName(startSite)));
    const GeneralConfigsAsset* tuning = Tuning();
    const float layerHeight = tuning != nullptr ? tuning->LayerHeight : 0.0f;
    if (site != nullptr) {
        if (IsRace()) {
            if (stats != nullptr) stats->multiplayerSite = site->site;
            // The race keeps its fog but loads its backdrop, which the start waits for.
            CheckBackground(site);
        } else {
            ChangeFogSiteTemplate(site, false);
        }
        // The starting height is counted in layers: 2 layers of height 3 put the ground at 6, and
        // a cameraMaxHeight of 10 then puts the camera's limit at 16. The ground must be set
        // first, because the next line reads it back.
        CurrentGroundY(site->startingHeight * layerHeight);
        SetCameraMaxY(CurrentGroundY() + site->cameraMaxHeight);
        // Waited for here, because the race's CheckTerrainTexture in step 9 needs the extra assets
        // in place.
        if (site->loadExtraAssets) co_await site->LoadExtraAssets();
        if (const BlockTemplate* starting = site->GetSiteStartingBlock(0)) CurrentLaneCount(starting->LaneCount);
    }
    SetInitializeState(305);

    // 7. The sites that may come up in this play mode.
    ::MainCharacterController* hub = MainCharacterController.get();
    if (hub != nullptr) hub->ghostDataRecorder.reset();
    // The value is static and outlives a run, so it is set back to 5 here before a race raises it
    // to 42.
    MovingObject::MaxMovementPerFrame = 5.0f;
    const Enums::PLAYMODE mode = stats != nullptr ? stats->PlayMode : Enums::PLAYMODE::None;
    // Starts from the flags already set. The loops below only add bits, one for each site number:
    // site 3 adds 1 << 3, which is 8.
    int32_t unlocked = static_cast<int32_t>(unlockedSitesFlag);
    if (mode == Enums::PLAYMODE::free_run || mode == Enums::PLAYMODE::mission) {
        if (DataHandler* data = DataHandler::instance()) {
            for (int32_t s = 1; s <= 12; ++s) {
                if (data->IsSiteUnlocked(static_cast<Enums::Site>(s))) unlocked |= 1 << s;
            }
        }
    } else if (mode == Enums::PLAYMODE::multiplayer) {
        const ThemeInfoAsset* themes = loader != nullptr ? loader->themeInfoAsset.get() : nullptr;
        for (int32_t s = 1; s <= 12 && themes != nullptr; ++s) {
            const ThemeInfoAsset::SiteInfo* info = themes->GetSiteInfo(static_cast<Enums::Site>(s));
            // A race goes by the sites that offer multiplayer, regardless of what the player has
            // unlocked.
            if (info != nullptr && Gval::isGameModeAvailableOnSite(static_cast<int32_t>(info->SiteGameModes),
                                                                   static_cast<int32_t>(Enums::SiteGameModeFlags::Multiplayer))) {
                unlocked |= 1 << s;
            }
        }
        MovingObject::MaxMovementPerFrame = 42.0f;
        const int32_t opponents = tuning != nullptr ? tuning->multiplayerSettings.qualifierOpponentCount : 0;
        // Integer arithmetic: 30 opponents give 30 * 200 / 100 + 50 = 110.
        MinimumDistanceAvailable = static_cast<float>(opponents * 200 / 100 + 50);

        // 8. A race draws its arena.
        const int32_t q = stats != nullptr ? stats->multiplayerQualifierIndex : 0;
        // The draw is shifted by the number of opponents and then split into hundreds and rest.
        // With 30 opponents a draw of 85 gives 115, so cycle 1 and spot 15; a draw of 20 gives 50,
        // so cycle 0 and spot 50.
        const int32_t x = opponents + RandomInt(0, 99, kDefault);
        const int32_t cycle = x / 100;
        const int32_t spot = x % 100;
        const Multiplayer* race = loader != nullptr ? loader->multiplayer.get() : nullptr;
        // Arena ids count from 1, so index 4 becomes arena 5. An id of 0 means that there is no
        // entry for this qualifier.
        const int32_t arena = race != nullptr && race->Qualifiers.size() >= static_cast<size_t>(q + 1)
                                  ? race->GetRandomMultiplayerArenaIndex(q) + 1
                                  : 0;
        if (stats != nullptr) stats->multiplayerArenaId = static_cast<int16_t>(arena);
        Brisko::GhostData::MetaData meta;
        meta.multiplayerVersion = 0;
        meta.multiplayerArenaId = static_cast<int16_t>(arena);
        // Stored counting from 1 as well, like the q + 1 handed to the MultiplayerController
        // below.
        meta.qualifierId = static_cast<uint8_t>(q + 1);
        meta.spot = static_cast<int16_t>(spot);
        meta.characterId = hub != nullptr ? hub->currentCharacter : Enums::Character::None;
        meta.playerId = Brisko::Base::MainBase::account ? Brisko::Base::MainBase::account->accountId : 0;
        auto recorder = std::make_shared<Brisko::GhostData::GhostDataRecorder>(meta, cycle);
        if (const FeatureOnOff* features = Features(); features != nullptr && features->ghostLocalPlaybackTest) {
            recorder->timestampOffset = 0;
        }
        if (engine::Transform* player = Gval::PlayerTransform.get()) {
            recorder->transform = player;
            engine::Vector3 start = GhostPlaybackController::GetStartPos(cycle, spot);
            // GetStartPos supplies the place on the track; its height is replaced by the ground
            // height set in step 6.
            start.y = CurrentGroundY();
            player->position(start);
        }
        const CharacterRenderer* body = hub != nullptr ? hub->characterRenderer.get() : nullptr;
        FillCustomizationChoices(recorder.get(), body != nullptr ? body->rendererAsset.get() : nullptr);
        if (hub != nullptr) {
            // The controller and its runner share one recorder, so both write to the same
            // recording.
            hub->ghostDataRecorder = recorder;
            if (BasicRunnerController* runner = hub->BasicRunner.get()) {
                runner->ghostDataRecorder = recorder;
                // Spreads the spots over the lanes -2 to 2: spot 15 gives -2, spot 17 gives 0 and
                // spot 19 gives 2.
                runner->WarpToLane(spot % 5 - 2, 0.0f);
            }
        }
    } else {
        Log::WriteError("Unhandled game mode");
    }
    unlockedSitesFlag = static_cast<Enums::SiteFlags>(unlocked);

    // 9. A race spawns its opponents.
    SetInitializeState(310);
    if (mode == Enums::PLAYMODE::multiplayer) {
        // With an infinite distance, CheckEnablePathSliceBuilder can't find the road long enough,
        // so in a race it doesn't clear the builder's delay.
        if (PathSliceBuilder* builder = PathSliceBuilder::Instance()) builder->MaxDistanceAfterTarget = kInfinity;
        const int32_t q = stats != nullptr ? stats->multiplayerQualifierIndex : 0;
        // The arena id is drawn in step 8, so the controller can't be made any earlier. From here
        // on Update calls its UpdateManual instead of animating the coins, once the start-up is
        // done.
        multiplayerController = std::make_unique<MultiplayerController>(q + 1, stats != nullptr ? stats->multiplayerArenaId : 0);
        co_await multiplayerController->SpawnMultiplayerCharacters();
        if (site != nullptr && site->loadExtraAssets && site->siteExtraAssets != nullptr) {
            co_await multiplayerController->CheckTerrainTexture(site);
        }
    }
}

// 10. to 12. Start-up: the block template and the block decks.
engine::Routine LevelController::InitializeBlockPrefabAndDecks() {
    // 10. Load the block template.
    SetInitializeState(350);
    std::shared_ptr<AsyncLoad> load =
        ResLoadBase::LoadBundleAssetAsync(kBlockPrefabPath, AssetPaths::kPrefabExtension, AssetPaths::kGeneralAssetsIndex, 1);
    // The request itself may give no load at all. BlockPrefab is then null as well, and both cases
    // end in the error branch below.
    if (load) co_await load;
    BlockPrefab = load ? load->transform() : nullptr;
    if (!BlockPrefab) {
        // Without the block template object no road can be built: the run cannot start.
        Log::WriteError("Block template object not loaded " + std::string(kBlockPrefabPath) +
                        std::string(AssetPaths::kPrefabExtension));
        if (Main* main = Main::instance()) {
            Brisko::Base::ErrorBox::ShowError(*main, Brisko::Base::ErrorCause::InstallDamaged);
        }
        co_return;
    }
    // Shifts the first road by the set offset. A race replaces the result with a fixed position in
    // BuildFirstRoad.
    if (const Main* main = Main::instance()) zPosForNextBlock += main->StartingLevelGenZPos;
    SetInitializeState(400);
    BlockGenYPosition = CurrentGroundY();
    const RuntimeStatistics* stats = Stats();
    ResLoad* loader = ResLoad::instance();
    const auto siteIndex = static_cast<size_t>(stats != nullptr ? stats->levelStartingSite : Enums::Site::Zodirozo_Zoredev);
    SiteTemplate* site = loader != nullptr && siteIndex < loader->SiteTemplates.size() ? loader->SiteTemplates[siteIndex].get() : nullptr;
    // Both templates start out the same, so there is no earlier site for the fog to blend from.
    SiteTemplateForFog = site;
    NextSiteTemplateForFog = site;

    // 11. Reset the sites' block decks, or load a mission's predefined blocks.
    const Mission* mission = GameUtil::GetCurrentMission();
    // The predefined blocks count only in mission mode and while the mission's completion is 0;
    // after that the mission draws from the normal decks.
    const bool predefined = stats != nullptr && stats->PlayMode == Enums::PLAYMODE::mission && mission != nullptr &&
                            !mission->PredefinedBlocks.empty() && mission->completion == 0;
    const GeneralConfigsAsset* tuning = Tuning();
    const bool keepDecks =
        tuning != nullptr && tuning->CheckFlag(GeneralConfigsAsset::BOOLEANFLAGS::KeepBlockRandomizationListBetweenRuns);
    if (loader != nullptr) {
        for (const engine::Ptr<SiteTemplate>& entry : loader->SiteTemplates) {
            SiteTemplate* t = entry.get();
            if (t == nullptr) continue;
            // Cleared for each site, also when its deck is kept, so a mark from an earlier mission
            // doesn't carry over into this run.
            t->predefinedBlocksUsed = Enums::UsingPredefinedBlocks::No;
            // With the flag set, the sites go on dealing from the decks of the previous run.
            // Predefined blocks override that, because they need a fresh deck.
            if (keepDecks && !predefined) continue;
            t->ResetBlocksAvailable();
            if (!predefined) continue;
            t->predefinedBlocksUsed = Enums::UsingPredefinedBlocks::Yes;
            t->LoadBlocksToBeUsed(0, true, true);
            // A site for which no predefined block could be loaded is marked as through with them,
            // rather than as using an empty deck.
            if (t->BlocksAvailable.empty()) t->predefinedBlocksUsed = Enums::UsingPredefinedBlocks::StoppedUsing;
        }
    }
    if (IsRace()) UiCanvas_MultiplayerLobby::UpdateLoadingStatus(UiCanvas_MultiplayerLobby::LoadingStatus::SiteLoaded);

    // 12. The first site's template and fog.
    SetInitializeState(500);
    ChangeCurrentSiteTemplate(site);
    ChangeFogSiteTemplate(site, false);
    // An effect of 1 counts as finished, so Update doesn't blend into the first site. The fog
    // template is therefore set by hand on the next line.
    SiteCustomColorEffect = 1.0f;
    SiteTemplateForFog = NextSiteTemplateForFog;
}

// 13. and 14. Start-up: the power-up and mission spawn limits.
void LevelController::InitializeSpawnLimits() {
    SetInitializeState(600);
    const float z = PlayerZ();
    const GeneralConfigsAsset* tuning = Tuning();
    // Infinity is a position that no road reaches. Group 0 gets it here, and so do the groups
    // without settings in the loop.
    PowerupSpawnLimits[0].LimitWorldPosZ = kInfinity;
    PowerupSpawnLimits[0].LastSpawnWorldPosZ = kInfinity;
    for (int32_t group = 1; group < kPowerupSpawnGroupCount; ++group) {
        PowerupSpawnLimit& limit = PowerupSpawnLimits[static_cast<size_t>(group)];
        limit.LastSpawnWorldPosZ = -kInfinity;
        // Drawn before the settings are looked up, so a group without settings still uses one
        // number and the later groups get the same values either way.
        const float r = RandomFloat(kDefault);
        const GeneralConfigsAsset::PowerupSpawnGroupSettings* settings =
            tuning != nullptr ? tuning->GetPowerupSpawnGroupSettings(static_cast<Enums::POWERUPSPAWNGROUP>(group)) : nullptr;
        // For r from 0 to 1 the limit lies within the variance on either side of the distance:
        // from z 0 with distance 200 and variance 50, r = 0 gives 150, 0.5 gives 200 and 0.9 gives
        // 240.
        limit.LimitWorldPosZ = settings != nullptr ? z + settings->PowerupSpawnDistance +
                                                         (2.0f * r - 1.0f) * settings->PowerupSpawnDistanceVariance
                                                   : kInfinity;
    }

    SetInitializeState(700);
    const RuntimeStatistics* stats = Stats();
    const Mission* mission = GameUtil::GetCurrentMission();
    if (stats == nullptr || stats->MissionType() == Enums::MissionType::None || mission == nullptr) return;
    const float r = RandomFloat(kDefault);
    // Overwrites the limit that the loop above gave group 2, so this has to stay after it. The
    // spread works in the same way, with the mission's spacing for its current completion.
    PowerupSpawnLimits[2].LimitWorldPosZ = z + static_cast<float>(mission->GetTargetSpacing(mission->completion)) +
                                           (2.0f * r - 1.0f) * static_cast<float>(mission->TargetSpacingVariance);
    if (tuning != nullptr && tuning->CheckFlag(GeneralConfigsAsset::BOOLEANFLAGS::PerMissionMinMaxSpeed)) {
        int32_t speed = mission->GetMinSpeed(mission->completion);
        // A mission speed of 0 means that it sets none, and the general mission settings decide.
        if (speed == 0) speed = tuning->missionSettings.GetMinSpeed(mission->completion);
        BlockGenSpeedIncrease = static_cast<uint8_t>(speed);
        // The statistic counts the increases beyond the first speed: speed 3 is stored as 3 for
        // the blocks and as 2 here.
        Brisko::Base::RuntimeStatisticsBase::Set(Brisko::Base::RUNTIMESTAT::SpeedIncreaseCount, speed - 1);
    }
}

// 16. Start-up: the collectable pools.
void LevelController::QueueCollectablePools() {
    SetInitializeState(800);
    // A race gets no collectables, so there is also no coin pool for a coin material to come from.
    if (IsRace()) return;
    ResLoad* loader = ResLoad::instance();
    // All the loads are queued before the first pool, because a pool needs the prefabs that its
    // load brings in.
    for (const CollectableSetUp& kind : kCollectables) {
        // The folder name is the enum member's name, so renaming a member also changes the path
        // its prefabs are loaded from.
        const std::string folder = kCollectablesFolder + std::string(engine::EnumName(kind.type)) + "/";
        std::shared_ptr<std::vector<ResLoad::Template>> target =
            loader != nullptr ? loader->DictToCollectablePrefabArray.Get(static_cast<int32_t>(kind.type)) : nullptr;
        auto job = std::make_shared<JobQueueJobs::LoadIndexedPrefabs>(kind.loadsInFlight, folder, std::move(target));
        job->SetRandomIndex(kDefault);
        MyJobQueue->AddToQueue(std::move(job), false);
    }
    for (const CollectableSetUp& kind : kCollectables) {
        if (kind.poolItems == 0) continue;
        auto job = std::make_shared<JobQueueJobs::CreateCollectablePool>(kind.type, kind.poolItems, transform(), 0, 0);
        // The coins: a pool of 200 of which the first 100 are made now, the rest once the run is live.
        if (kind.type == LaneObjectType::Collectable_Coin) job->i = kCoinsBeforeTheRoad;
        job->SetRandomIndex(kDefault);
        MyJobQueue->AddToQueue(std::move(job), false);
    }
}

// 17. Start-up: the mission.
engine::Routine LevelController::InitializeMission() {
    SetInitializeState(900);
    const RuntimeStatistics* stats = Stats();
    const Mission* mission = GameUtil::GetCurrentMission();
    if (stats != nullptr && stats->MissionType() != Enums::MissionType::None) {
        SetInitializeState(901);
        // TODO(stub): the mission's target collectable type (its pool of 5 and its template series) comes with
        // the story missions.
    }
    SetInitializeState(910);
    // Emptied before the event is raised, so the loop below loads only the paths added from here
    // on.
    MissionPrefabPaths.clear();
    if (mission != nullptr && mission->MissionEvent != Brisko::Input::ID::None) {
        if (EventHandlerBase* hub = EventHandlerBase::instance()) {
            hub->DefaultBehaviour(mission->MissionEvent, "", transform());
        }
    }
    if (MissionPrefabPaths.empty()) co_return;
    SetInitializeState(920);
    const ResLoad* loader = ResLoad::instance();
    const std::string folder = loader != nullptr && loader->missionsAsset ? loader->missionsAsset->missionAssetsPath : std::string();
    for (const std::string& path : MissionPrefabPaths) {
        // The prefabs are loaded one after the other. One that fails is logged and passed over,
        // and the start-up goes on with the rest.
        std::shared_ptr<AsyncLoad> load =
            ResLoadBase::LoadBundleAssetAsync(folder + path, AssetPaths::kPrefabExtension, AssetPaths::kGeneralAssetsIndex, 1);
        if (load) co_await load;
        engine::Transform* prefab = load ? load->transform() : nullptr;
        if (prefab == nullptr) {
            Log::WriteError("Could not load mission prefab at " + path);
            continue;
        }
        // Each loaded prefab overwrites missionObject, so with several paths HandOver works with
        // the last one.
        if (engine::GameObject* copy = engine::Instantiate(prefab->gameObject())) missionObject = copy->GetComponent<MissionObject>();
    }
    MissionPrefabPaths.clear();
}

// 18. Start-up: the coin material.
void LevelController::QueueCoinMaterial() {
    // One callback for every run; the job is new each time.
    static const JobQueueJobs::MethodCall::Callback callback = [](JobQueue* /*queue*/) {
        // The level is looked up when the job runs instead of being captured, because the static
        // callback outlives any one level. If the level has gone, the job reports Done and the
        // queue can move on.
        LevelController* level = LevelController::instance();
        return level != nullptr ? level->CoinMaterialStep() : JobQueue::UPDATE_STATUS::Done;
    };
    // Must be reset before the job is queued: a flag left at true would end the wait in Initialize
    // before this job has run.
    coinMaterialStepRan_ = false;
    MyJobQueue->AddToQueue(std::make_shared<JobQueueJobs::MethodCall>(callback), false);
}

// Runs as a job in the queue and finds the coin's shared material on the first child of the pool's
// prefab. It reports Done whether or not it finds one, so a missing material doesn't hold up the
// queue.
JobQueue::UPDATE_STATUS LevelController::CoinMaterialStep() {
    // Set before anything can return, so that Initialize stops waiting also when no material is
    // made.
    coinMaterialStepRan_ = true;
    std::shared_ptr<Brisko::Base::ObjectPool> pool =
        DictObjectPools ? DictObjectPools->Get(static_cast<int16_t>(LaneObjectType::Collectable_Coin)) : nullptr;
    engine::Transform* prefab = pool ? pool->Prefab.get() : nullptr;
    engine::Transform* first = prefab != nullptr && prefab->childCount() > 0 ? prefab->GetChild(0) : nullptr;
    auto* renderer = first != nullptr ? first->GetComponent<engine::Renderer>() : nullptr;
    engine::Material* shared = renderer != nullptr ? renderer->sharedMaterial() : nullptr;
    if (shared == nullptr) {
        // Without the coin pool's material the coins keep their own; the start-up goes on.
        Log::WriteError(std::string("No coin material: no ") + (pool ? "renderer material on the " : "") +
                        "Collectable_Coin pool");
        return JobQueue::UPDATE_STATUS::Done;
    }
    // The flip-book time is written into these materials frame by frame, so they are copies and
    // the shared one stays as it is. The second is copied from the first and differs from it in
    // its texture.
    CoinMaterial = ResLoadBase::InstantiateMaterial(shared);
    DefaultCoinTex = CoinMaterial->mainTexture();
    CoinMaterial10x = ResLoadBase::InstantiateMaterial(CoinMaterial.get());
    CoinMaterial10x->mainTexture(FirstPersonCoinTexture.get());
    return JobQueue::UPDATE_STATUS::Done;
}

// 19. Start-up: the first road.
void LevelController::BuildFirstRoad() {
    JobQueue* queue = MyJobQueue.get();
    SiteTemplate* site = CurrentSiteTemplate.get();
    if (IsRace()) zPosForNextBlock = -400.0f;
    // Starting blocks up to z 0 (a race starts 400 units back); a site without one gives none.
    for (;;) {
        const std::shared_ptr<BlockPromise> promise = JobQueueJobs::LoadAndActivateStartingBlock::Update(
            queue, kDefault, false, site, 0, Enums::MovementDirection::Forward, nullptr, 0);
        // No promise means that the site has no starting block, and the road then begins with
        // normal blocks.
        if (!promise) break;
        if (promise->Template != nullptr) CurrentLaneCount(promise->Template->LaneCount);
        // Tested after the block is placed, so at least one is tried. If each block moves
        // zPosForNextBlock by its length, blocks of 150 take a race from -400 over -250 and -100
        // to 50, and three are enough.
        if (zPosForNextBlock >= 0.0f) break;
    }
    float d = zPosForNextBlock;
    // Counts the attempts, including those that give no block, so a site without usable blocks
    // ends at kFirstRoadMaxBlocks instead of looping forever.
    for (int32_t calls = 1;; ++calls) {
        const std::shared_ptr<BlockPromise> promise = JobQueueJobs::LevelController_ActivateNextBlock::Update(
            queue, kDefault, true, site, Enums::MovementDirection::Forward, nullptr, true);
        if (promise) {
            // d is still the start of this block, since its length is added on the next line. Only
            // blocks that begin at or before z 0, where the player starts, set the lane count.
            if (d <= 0.0f && promise->Template != nullptr) CurrentLaneCount(promise->Template->LaneCount);
            d += promise->Distance();
        }
        if (calls >= kFirstRoadMaxBlocks) {
            Log::WriteError("activating too many blocks");
            break;
        }
        if (d >= kFirstRoadLength) break;
    }
    // The same sum as in ResetCheckPosDistanceCounter: road beyond the planned length makes the
    // counter negative and puts off the next block by that distance.
    checkPlayerPosDistanceCounter = static_cast<int32_t>(kFirstRoadLength - d);
    checkSiteChangeDistanceCounter = 0;
    SetSiteDistanceTimer(CurrentSite(), d);
    if (StartType() == Enums::LevelStartType::TeleportToTargetSite) {
        // Started now so that it loads while the queue builds the road. TeleportStart waits for it
        // before letting time run.
        landingEffectLoad_ =
            ResLoadBase::LoadBundleAssetAsync(kLandingEffectPath, AssetPaths::kPrefabExtension, AssetPaths::kGeneralAssetsIndex, 1);
    }
    if (PathSliceBuilder* builder = PathSliceBuilder::Instance()) builder->ResetToNewYHeight(CurrentGroundY());
}

// 21. Start-up: the effect pools.
void LevelController::CreateEffectPools() {
    if (IsRace()) {
        UiCanvas_MultiplayerLobby::UpdateLoadingStatus(UiCanvas_MultiplayerLobby::LoadingStatus::BlocksLoaded);
        // This also skips the second coin job, so secondCoinJob_ stays empty and the waits for it
        // in HandOver pass at once.
        return;
    }
    engine::Transform* parent = goEffects ? goEffects->transform() : nullptr;
    for (const EffectSetUp& effect : kEffects) {
        CreateEffectPool(static_cast<int8_t>(effect.effect), effect.capacity, parent, effect.available);
    }
    // Kept in a member as well as in the queue, because HandOver watches its State to learn when
    // the remaining coins are made.
    secondCoinJob_ = std::make_shared<JobQueueJobs::CreateCollectablePool>(LaneObjectType::Collectable_Coin,
                                                                           kCoinsBeforeTheRoad, transform(), 0, 0);
    secondCoinJob_->SetRandomIndex(kDefault);
    MyJobQueue->AddToQueue(secondCoinJob_, false);
}

// 22, teleport start.
engine::Routine LevelController::TeleportStart() {
    Main* main = Main::instance();
    const bool race = IsRace();
    engine::Transform* player = Gval::PlayerTransform.get();
    ::MainCharacterController* hub = MainCharacterController.get();

    // a. The loading screen's objects go; the player stands at the start.
    if (main != nullptr) main->DestroyLoadingScreenObjects();
    if (player != nullptr) {
        // In a race only the scale is set: the position and lane were chosen together with the
        // starting spot in step 8 and must be kept.
        player->localScale(engine::Vector3(1.0f, 1.0f, 1.0f));
        if (!race) player->position(engine::Vector3(0.0f, CurrentGroundY(), 0.0f));
    }

    // b. The cameras cut to the running camera on the player's lane.
    CameraController* cameras = CameraController::instance();
    if (hub != nullptr && hub->AllowCameraControl() && cameras != nullptr && cameras->RunningCameraDolly) {
        cameras->RunningCameraDolly->TriggerAll(true);
    }
    if (cameras != nullptr) {
        // The cutting blends have to be in place before the camera changes lane, or the move would
        // be a visible glide. The two frames below let the cut take effect before the default
        // blends return.
        if (engine::CameraBrain* brain = cameras->cameraBrain.get()) brain->customBlends(cameras->cutAllBlends.get());
        const int32_t lane = race && hub != nullptr && hub->BasicRunner ? hub->BasicRunner->CurrentLane : 0;
        cameras->MoveCameraToLane(lane, hub);
    }
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    // Fetched again, since the controller may have gone during the two frames.
    if ((cameras = CameraController::instance()) != nullptr) {
        if (engine::CameraBrain* brain = cameras->cameraBrain.get()) brain->customBlends(cameras->defaultCustomBlends.get());
    }

    // c. and d. Wait for the landing effect and the background, then let time run.
    const Enums::Character character = hub != nullptr ? hub->currentCharacter : Enums::Character::None;
    // The lengths time the landing in g. If neither clip is found, both are 0 and that loop
    // doesn't run.
    const float phase1 = CharacterClipLength(character, Enums::AnimationClipType::SHL_Part_3_Phase_1_Landing);
    const float phase2 = CharacterClipLength(character, Enums::AnimationClipType::SHL_Part_3_Phase_2_Landing);
    // Time is still stopped here, so the player doesn't move on while the effect and the backdrop
    // load. A missing load or background isn't waited for.
    while ((landingEffectLoad_ && !landingEffectLoad_->isDone()) || (levelBackground && !levelBackground->backgroundLoaded)) {
        co_await engine::NextFrame{};
    }
    TimeScaleOneUnlessPaused();
    hub = MainCharacterController.get();
    engine::Animator* animator = hub != nullptr ? hub->MyAnimator.get() : nullptr;
    // Remembered because the landing needs scaled time; the mode is put back in h.
    const engine::AnimatorUpdateMode updateMode = animator != nullptr ? animator->updateMode() : engine::AnimatorUpdateMode::Normal;

    if (!race) {
        // e. The character appears in the superhero mode.
        if (animator != nullptr) animator->updateMode(engine::AnimatorUpdateMode::Normal);
        co_await engine::NextFrame{};
        hub = MainCharacterController.get();
        animator = hub != nullptr ? hub->MyAnimator.get() : nullptr;
        if (hub != nullptr) hub->EnableCharacter();
        ChangeGameMode(Enums::GameMode::SuperHero, 0.0f, true);
        AnimatorExtensions::ResetAllTriggers(animator);
        // Keeps control with the animation until h. gives it to the player.
        if (hub != nullptr && hub->SuperHeroRunner) hub->SuperHeroRunner->ControlState = Enums::CONTROLSTATE::AnimationControl;
        if (animator != nullptr) animator->SetTrigger(MovementController::SuperHeroLandId);
        if (hub != nullptr) hub->SetCapeTrigger(MovementController::SuperHeroLandId);
        engine::Ptr<engine::GameObject> landingEffect;
        if (engine::Transform* effect = landingEffectLoad_ ? landingEffectLoad_->transform() : nullptr) {
            // Made in advance and kept inactive, so the moment of touching down costs only a move
            // and an activation.
            landingEffect = engine::Instantiate(effect->gameObject());
            if (landingEffect) landingEffect->SetActive(false);
        }

        // f. Wait for the landing's first phase.
        float waited = 0.0f;
        // A missing animator counts as not there yet, so it is waited for too. The timeout adds up
        // scaled time, which stands still during a pause, so pausing doesn't use it up.
        while (animator == nullptr || !animator->GetCurrentAnimatorStateInfo(0).IsName("Super Hero Land Phase 1")) {
            if (waited >= kLandingPhaseTimeout) {
                Log::WriteError("timeout while waiting to enter SHL1");
                break;
            }
            co_await engine::NextFrame{};
            waited += engine::Time::deltaTime();
            hub = MainCharacterController.get();
            animator = hub != nullptr ? hub->MyAnimator.get() : nullptr;
        }

        // g. The shadow appears and grows.
        if (hub != nullptr) {
            const engine::Vector3 p = hub->transform()->position();
            hub->EnableShadow(p.x, p.y, p.z);
        }
        ShadowController* shadow = hub != nullptr && hub->Shadow ? hub->Shadow->GetComponent<ShadowController>() : nullptr;
        bool growing = true;
        bool landed = false;
        float flashAlpha = 1.0f;
        // Runs through both phases on scaled time. The shadow's growth and the impact follow the
        // length of phase 1, while the black panel fades by a clock of its own.
        for (float t = 0.0f; t < phase1 + phase2; t += engine::Time::deltaTime()) {
            if (growing && shadow != nullptr) {
                // With a first phase of 0.5 s, the scale at t = 0.25 is 0.51. The added 0.01 keeps
                // it above 0 in the first frame. Once the phase is over, customScale goes back to
                // its default vector.
                shadow->customScale = engine::Vector3(1.0f, 1.0f, 1.0f) * (t / phase1 + 0.01f);
                if (t / phase1 >= 1.0f) {
                    shadow->customScale = engine::Vector3();
                    growing = false;
                }
            }
            if (flashAlpha > 0.0f) {
                // The panel clears in one second, whatever the clips' lengths.
                flashAlpha = 1.0f - std::min(1.0f, t);
                if (energyController && energyController->gameplayCanvas) {
                    energyController->gameplayCanvas->SetFlashColor(engine::Color(0.0f, 0.0f, 0.0f, flashAlpha));
                }
            }
            // The flag makes the shake, the sound and the effect happen once, in the first frame
            // at or past the end of phase 1.
            if (!landed && t >= phase1) {
                landed = true;
                if ((cameras = CameraController::instance()) != nullptr) {
                    cameras->ShakeCamera(Enums::CameraShakeType::Superhero_Landing_Shake, 1.0f, 1.0f, true);
                }
                if (AudioSystem* audio = AudioSystem::instance()) audio->playEffectClip(AudioEffectClips::SFX_Super_Hero_Landing, false);
                if (landingEffect && hub != nullptr) {
                    landingEffect->transform()->SetPositionAndRotation(hub->transform()->position(), Gval::quatIdentity);
                    landingEffect->SetActive(true);
                    engine::Object::Destroy(landingEffect.get(), 2.0f);
                }
            }
            co_await engine::NextFrame{};
        }
        if (energyController && energyController->gameplayCanvas) {
            // Needed when both phases together last less than a second: the loop then ends with
            // the panel still partly black.
            energyController->gameplayCanvas->SetFlashColor(engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
        }
        hub = MainCharacterController.get();
        animator = hub != nullptr ? hub->MyAnimator.get() : nullptr;
        if (animator != nullptr) {
            animator->SetBool(MovementController::SuperHeroID, false);
            animator->SetBool(MovementController::OnGroundId, true);
        }
        if (hub != nullptr) {
            hub->SetCapeBool(MovementController::SuperHeroID, false);
            hub->SetCapeBool(MovementController::OnGroundId, true);
        }
        // Assigned directly instead of through ChangeGameMode; the flags above are cleared by
        // hand, and CheckGameMode in h. then runs with the new mode.
        CurrentGameMode = Enums::GameMode::Default;
    }

    // h. The player takes control.
    if (race) engine::StartCoroutine(*this, MultiplayerStartupSpeedUp());
    hub = MainCharacterController.get();
    if (hub != nullptr) {
        if (hub->SuperHeroRunner) hub->SuperHeroRunner->ControlState = Enums::CONTROLSTATE::FullControl;
        hub->CheckGameMode(0.0f);
        // Back to the mode the animator had before the landing.
        if (engine::Animator* a = hub->MyAnimator.get()) a->updateMode(updateMode);
    }
}

// 22, run from the menu scene.
engine::Routine LevelController::MenuStart() {
    // a. Wait for the running camera.
    int32_t frames = 0;
    float seconds = 0.0f;
    for (;;) {
        const CameraController* cameras = CameraController::instance();
        if (cameras == nullptr || (cameras->IsRunningCameraActive() && !cameras->IsTransitioning())) break;
        // Both limits have to be passed. At 60 frames a second the 5 seconds decide, as they take
        // 300 frames; at 10 frames a second it is the frames, as 150 of them take 15 seconds.
        if (frames > kMenuStartMaxFrames && seconds > kMenuStartMaxSeconds) {
            Log::WriteError(std::string("Stuck in start: IsRunningCameraActive: ") + TrueFalse(cameras->IsRunningCameraActive()) +
                            " IsBlending: " + TrueFalse(cameras->IsTransitioning()));
            break;
        }
        co_await engine::NextFrame{};
        ++frames;
        // The cap keeps one long hitch from eating the wait: a frame of 4 seconds counts as 0.33.
        seconds += std::min(Brisko::Base::MainBase::unscaledDeltaTime, kMenuStartFrameCap);
    }

    // b. Play the loading screen's objects to their end.
    for (;;) {
        Main* main = Main::instance();
        if (main == nullptr) break;
        bool enabledNow = false;
        bool running = false;
        float progress = 0.0f;
        for (const engine::Ptr<engine::Transform>& carried : main->LoadingScreenObjects) {
            engine::Transform* object = carried.get();
            auto* animator = object != nullptr ? object->GetComponent<engine::Animator>() : nullptr;
            if (animator == nullptr) continue;
            if (!animator->enabled()) {
                animator->enabled(true);
                // An animator that was only just enabled may not show its real state yet, so the
                // loop is kept going for at least one more frame.
                enabledNow = true;
                if (object->name() == "PibBase") {
                    if (AudioSystem* audio = AudioSystem::instance()) audio->playEffectClip(AudioEffectClips::SFX_Base_Doors_Open, false);
                }
            }
            const engine::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
            // The object that is furthest along sets the pace for the light and the shadow,
            // whereas the wait lasts until the slowest has finished.
            progress = std::max(progress, state.normalizedTime);
            if (state.normalizedTime < 1.0f || animator->IsInTransition(0)) running = true;
        }
        if (LightValueLerpBase* lighting = LightValueLerpBase::instance()) lighting->SetValuesLerpProgress(progress);
        if (::MainCharacterController* hub = MainCharacterController.get()) hub->LerpShadowFromMenu(progress);
        // With no animated objects the loop ends on its first pass, with a progress of 0.
        // SetLerpDone below completes the lighting in either case.
        if (!running && !enabledNow) break;
        co_await engine::NextFrame{};
    }
    if (LightValueLerpBase* lighting = LightValueLerpBase::instance()) {
        lighting->SetLerpDone();
        lighting->enabled(true);
    }
}

// 23. to 29. Start-up: hand the run over to the player.
engine::Routine LevelController::HandOver() {
    // 23. The run's clock, the view point and the time.
    runDurationDeltaTimeMultiplier = 1.0f;
    if (engine::Transform* player = Gval::PlayerTransform.get()) {
        if (ViewPoint* view = player->GetComponent<ViewPoint>()) view->enabled(true);
    }
    SetInitializeState(9000);
    // After a start from the menu this is where time begins to run; a teleport start has done so
    // already. The wait below is in scaled time and would not end at a scale of 0.
    TimeScaleOneUnlessPaused();
    if (MissionObject* mission = missionObject.get(); mission != nullptr && mission->startAnimDuration > 0.0f) {
        co_await engine::Seconds{mission->startAnimDuration};
        // The mission object may have been destroyed during the wait, so it is read again before
        // its props are touched.
        if ((mission = missionObject.get()) != nullptr) {
            for (const engine::Ptr<engine::Transform>& prop : mission->startProps) {
                if (prop) engine::Object::Destroy(prop->gameObject());
            }
            if (mission->prop) mission->prop->localPosition(engine::Vector3(-2.36f, 0.046f, -0.175f));
            if (mission->autopilot) mission->autopilot->enabled(true);
        }
    }

    // 24. The character runs.
    ::MainCharacterController* hub = MainCharacterController.get();
    if (hub != nullptr) {
        hub->trackStuntLaneMisses = false;
        hub->EnableCharacter();
    }
    // From the next frame on Update takes its full path, with the block, position and site checks.
    // The rest of this routine runs beside the live game.
    InitializeDone(true);
    if (CameraController* cameras = CameraController::instance()) {
        // Blends follow the game's time again, so they stop when it is paused.
        if (engine::CameraBrain* brain = cameras->cameraBrain.get()) brain->ignoreTimeScale = false;
    }
    if ((hub = MainCharacterController.get()) != nullptr) {
        if (engine::Animator* animator = hub->MyAnimator.get()) {
            // The menu start left this animator on unscaled time, which would let the character
            // run on through a pause.
            animator->updateMode(engine::AnimatorUpdateMode::Normal);
            animator->SetTrigger(MovementController::RunId);
        }
        hub->SetCapeTrigger(MovementController::RunId);
    }

    // 25. Ten frames for the second coin job, then the signal sources load.
    if (!secondCoinJob_) SetInitializeState(10005);
    // The job is polled in these frames too, so state 10005 follows soon after it finishes.
    // Without a second coin job, as in a race, that state has been set just above.
    for (int32_t i = 0; i < 10; ++i) {
        co_await engine::NextFrame{};
        CheckSecondCoinJob();
    }
    if (CameraController* cameras = CameraController::instance()) engine::StartCoroutine(*this, cameras->LoadSignalSources());

    // 26. Wait until the player has run past the base.
    const float startZ = MainMenuCamera::PibBaseWorldPosFarZ + (IsRace() ? -20.0f : 10.0f);
    // With the base ending at 30, a normal run waits for z 40 and a race for z 10. The coin job is
    // still polled, as the wait can take many frames.
    while (PlayerZ() < startZ) {
        CheckSecondCoinJob();
        co_await engine::NextFrame{};
    }
    // Asked for directly, because Update makes this check only when its distance counter has
    // filled up.
    CheckChangeSiteTimer();

    // 27. Wait for the second coin job.
    while (secondCoinJob_) {
        co_await engine::NextFrame{};
        CheckSecondCoinJob();
    }
    SetInitializeState(10010);

    // 28. Destroy the loading screen's objects, one a frame.
    if (Main* main = Main::instance()) {
        while (!main->LoadingScreenObjects.empty()) {
            engine::Ptr<engine::Transform> carried = main->LoadingScreenObjects.back();
            // Taken off the list before the object is destroyed and before the frame is given up,
            // so the list holds no destroyed entry while other code runs.
            main->LoadingScreenObjects.pop_back();
            if (carried) engine::Object::Destroy(carried->gameObject());
            co_await engine::NextFrame{};
            // Main is fetched again after each frame, and the loop stops if it has gone.
            if ((main = Main::instance()) == nullptr) break;
        }
    }

    // 29. Back to the usual priorities; the shadow and the menu cameras.
    engine::Application::backgroundLoadingPriority(Gval::defaultbgLoadingPrio);
    engine::Application::mainThreadPriority(Gval::defaultRoutinePrio);
    if (Main* main = Main::instance()) main->LoadingScreenObjects.clear();
    // Replaces the infinite delay from step 6, so frame times are measured from here on, with the
    // loading behind.
    if (RenderTimeCollector* fps = RenderTimeCollector::instance()) fps->startDelay = 0.2f;
    if ((hub = MainCharacterController.get()) != nullptr) {
        const engine::Vector3 p = hub->transform()->position();
        hub->EnableShadow(p.x, p.y, p.z);
    }
    if (CameraController* cameras = CameraController::instance()) cameras->DisableMenuCameras();
    // The handle is dropped before the last state is set, so code that reacts to 10020 no longer
    // finds a start-up in progress.
    InitializeCoroutine.Clear();
    SetInitializeState(10020);
}

// State 255 marks the job as finished. Dropping the pointer is what ends the wait in HandOver, and
// it also makes sure that state 10005 isn't set again by a later call.
void LevelController::CheckSecondCoinJob() {
    if (!secondCoinJob_ || secondCoinJob_->State != 255) return;
    SetInitializeState(10005);
    secondCoinJob_.reset();
}

engine::Routine LevelController::ActivateMiddleCameraDelayed(float delay) {
    // Real seconds, because the time scale is 0 when this starts and a scaled wait would not end
    // until time runs again.
    co_await engine::RealSeconds{delay};
    if (CameraController* cameras = CameraController::instance()) cameras->MoveCameraToLane(0, MainCharacterController.get());
}
