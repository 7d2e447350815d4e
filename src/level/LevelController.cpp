/*
 * Sets up and tears down the level's controller, seeds its random generators and answers how far
 * the road reaches. Awake registers the live instance, gathers the cameras and creates the job
 * queue before it starts the initialization routine, whose progress goes out through static
 * events. The road queries read ActiveBlocks, ordered from oldest to newest. The static random
 * functions draw through the live instance, so they need a registered controller with seeded
 * generators.
 */
#include "level/LevelController.h"

#include <cmath>
#include <string>
#include <string_view>

#include "characters/ShadowController.h"
#include "data/DataHandler.h"
#include "characters/MainMenuCamera.h"
#include "assets/ResLoad.h"
#include "core/Gval.h"
#include "core/Log.h"
#include "core/Main.h"
#include "core/RuntimeStatistics.h"
#include "engine/serialize/EnumNames.h"
#include "core/Tools.h"
#include "data/Settings.h"
#include "engine/object/Object.h"
#include "engine/random/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/routine/BehaviourRoutines.h"
#include "runner/cameras/CameraController.h"
#include "services/GameTool.h"
#include "services/SDKManager.h"
#include "ui/InputHandler.h"

// The event is a function-local static: it is built on first use and outlives any one controller,
// so subscribers stay registered across level loads until they remove themselves.
engine::Event<LevelController&>& LevelController::initialized() {
    static engine::Event<LevelController&> event;
    return event;
}

engine::Event<int32_t>& LevelController::initializeStateChanged() {
    static engine::Event<int32_t> event;
    return event;
}

engine::Event<BlockPromise&>& LevelController::blockActivated() {
    static engine::Event<BlockPromise&> event;
    return event;
}

// ---- creation and destruction ----

void LevelController::Awake() {
    // 1. The publisher's transparent native ad, on every run after the first on this device.
    if (const int32_t games = GameTool::GetGameCount(); games != 0) {
        if (games % 2 != 0) {
            SDKManager::Instance().ShowNativeLucency(0.5f, 0.5f);
        } else {
            SDKManager::Instance().ShowNativeLucency(0.1f, 0.4f);
        }
    }
    GameTool::SetGameCount();

    // 2. and 3. The ground and camera heights start at their defaults; one controller at a time.
    CurrentGroundY(0.0f);
    CurrentMaxCameraY(12.0f);
    // A second controller is only logged; the newer one still takes over as the live instance.
    if (instance_ != nullptr) Log::WriteError("multiple instances of LevelController");
    instance_ = this;

    // 4. to 6. The game mode, the cameras and the job queue, then the start-up routine.
    if (const Main* main = Main::instance()) CurrentGameMode = main->StartingGameMode;
    GetCameraReferences();
    MyJobQueue = std::make_unique<JobQueue>();
    if (engine::GameObject* camera = MainCamera.get()) {
        if (auto* component = camera->GetComponent<engine::Camera>()) Brisko::Base::MainBase::SetActiveCamera(component, this);
    }
    // Started last, so the routine finds the instance, game mode, camera references and job queue
    // already set.
    InitializeCoroutine = engine::StartCoroutine(*this, Initialize());
}

void LevelController::Start() {
    if (!energyController) Log::WriteError("Energy component wasn't found!");
}

void LevelController::OnDestroy() {
    // A level destroyed before its start-up made the pool map skips the pools, the race materials
    // and the camera dolly alike.
    if (DictObjectPools) {
        for (int32_t i = 0; i < DictObjectPools->Count(); ++i) CheckAndClearObjectPool(DictObjectPools->GetFromIndex(i).get());
        // After a race the race site's materials get their own textures back.
        SiteTemplate* site = CurrentSiteTemplate.get();
        if (multiplayerController && site != nullptr && site->siteExtraAssets != nullptr) {
            if (engine::Material* terrain = site->siteExtraAssets->terrainMaterial.get())
                terrain->mainTexture(multiplayerController->defaultTerrainTexture.get());
            if (engine::Material* obstacle = site->siteExtraAssets->obstacleMaterial.get())
                obstacle->mainTexture(multiplayerController->defaultObstacleTexture.get());
        }
        if (CameraController* cameras = CameraController::instance(); cameras != nullptr && cameras->RunningCameraDolly) {
            cameras->RunningCameraDolly->ClearRotations();
        }
    }
    // Promises of junctions refer to themselves: the links go with the level.
    for (const std::shared_ptr<BlockPromise>& promise : ActiveBlocks) {
        if (!promise) continue;
        // A shared_ptr cycle never reaches a count of zero, so clearing the list alone would leak
        // these promises.
        promise->MyJunctionRoot.reset();
        promise->MyJunction.reset();
    }
    ActiveBlocks.clear();
    lastBlockPromise.reset();
    // The check keeps a late destruction of an older controller from unregistering a newer one.
    if (instance_ == this) instance_ = nullptr;
}

void LevelController::CheckAndClearObjectPool(Brisko::Base::ObjectPool* pool) {
    if (pool != nullptr) pool->Clear();
}

// ---- properties ----

void LevelController::InitializeDone(bool /*value*/) {
    // The state is written before either event fires, so listeners already see InitializeDone() as
    // true. Stage listeners run before those of initialized().
    InitializeState = 10000;
    initializeStateChanged().Invoke(InitializeState);
    initialized().Invoke(*this);
}

void LevelController::SetInitializeState(int32_t value) {
    // A start-up that still advances under a blocked UI is not stuck input.
    if (value > InitializeState) {
        if (Brisko::Input::InputHandlerBase* input = Brisko::Input::InputHandlerBase::instance()) input->inputUsedForFrameStuck = 0;
    }
    InitializeState = value;
    initializeStateChanged().Invoke(value);
}

void LevelController::GetCameraReferences() {
    CameraController* cameras = CameraController::instance();
    // Without a camera controller the earlier references stay; with one that has no main camera,
    // MainCamera becomes null.
    if (cameras == nullptr) return;
    TransitionCameraDolly = cameras->TransitionCameraDolly;
    engine::Camera* camera = cameras->mainCamera.get();
    MainCamera = camera != nullptr ? camera->gameObject() : nullptr;
}

// ---- seeded generators ----

void LevelController::SeedGenerators() {
    Main* main = Main::instance();
    uint32_t seed = main != nullptr ? main->LevelGenerationSeed : 0u;
    // Zero means no seed was chosen. One is then taken from the clock and written back to Main,
    // where the run's seed can be read. With the fallback limit of 10000, second 1700000123 gives
    // seed 123.
    if (seed == 0) {
        const Settings* settings = Settings::instance();
        const FeatureOnOff* features = settings != nullptr ? settings->featuresAsset.get() : nullptr;
        const uint32_t max = features != nullptr ? features->LevelGenerationSeedMax : 10000u;
        const auto now = static_cast<uint32_t>(Tools::getSecondsSinceEpoch());
        // A limit of 0 would divide by zero, so it means no limit.
        seed = max != 0 ? now % max : now;
        if (main != nullptr) main->LevelGenerationSeed = seed;
    }
    // Neighbouring seeds give each generator its own sequence: seed 123 yields 123 to 127. Drawing
    // from one leaves the others' sequences untouched, so callers should keep to their own index.
    for (size_t i = 0; i < randGens.size(); ++i) randGens[i] = std::make_unique<engine::MT19937>(seed + static_cast<uint32_t>(i));
}

namespace {

engine::MT19937* Generator(uint8_t randomGenIndex) {
    LevelController* level = LevelController::instance();
    if (level == nullptr || randomGenIndex >= level->randGens.size() || !level->randGens[randomGenIndex]) {
        Log::WriteError("random generator missing " + std::to_string(randomGenIndex));
        return nullptr;
    }
    return level->randGens[randomGenIndex].get();
}

}  // namespace

int32_t LevelController::RandomInt(int32_t minInclusive, int32_t maxInclusive, uint8_t randomGenIndex) {
    engine::MT19937* generator = Generator(randomGenIndex);
    // A missing generator yields the lower bound, so callers get a valid value but no randomness.
    return generator != nullptr ? generator->genrand_intRange(minInclusive, maxInclusive) : minInclusive;
}

float LevelController::RandomFloat(uint8_t randomGenIndex) {
    engine::MT19937* generator = Generator(randomGenIndex);
    return generator != nullptr ? static_cast<float>(generator->genrand_real1()) : 0.0f;
}

Enums::LANE LevelController::GetRandomLane(uint8_t randomGenIndex) {
    // Draws 0, 1 or 2 and shifts it to -1, 0 or 1. Without a generator the result is therefore -1.
    return static_cast<Enums::LANE>(RandomInt(0, 2, randomGenIndex) - 1);
}

// The integer range excludes its upper bound, so 2 is needed to include lane 1. This draw does not
// advance the seeded generators.
Enums::LANE LevelController::GetRandomLane() { return static_cast<Enums::LANE>(engine::Random::Range(-1, 2)); }

// ---- road queries ----

namespace {

// Template lengths count lane pieces, hence the scaling to world units. A promise without a
// template counts as length 0 and ends where it starts.
float FarEnd(const BlockPromise& promise) {
    const int32_t length = promise.Template != nullptr ? promise.Template->BlockLength : 0;
    return promise.Position.z + static_cast<float>(length) * Gval::LanePieceLength;
}

}  // namespace

float LevelController::LastActiveBlockPosZ() const {
    for (auto it = ActiveBlocks.rbegin(); it != ActiveBlocks.rend(); ++it) {
        const BlockPromise* promise = it->get();
        // Activated() must be tested first, because the next lines dereference the promise's
        // block.
        if (promise == nullptr || !promise->Activated()) continue;
        const Block* block = promise->Block.get();
        // Side-route blocks and blocks that are not Active are passed over, so the search goes on
        // to older ones.
        if (block->AlternativeRoute || block->MyStatus != Enums::ObjectStatus::Active) continue;
        return FarEnd(*promise);
    }
    return 0.0f;
}

float LevelController::LastBlockPosZ() const {
    for (auto it = ActiveBlocks.rbegin(); it != ActiveBlocks.rend(); ++it) {
        const BlockPromise* promise = it->get();
        // Unlike LastActiveBlockPosZ, this accepts promises that are still queued, so it can
        // report road further ahead. Promises hanging from a junction root are left out.
        if (promise == nullptr || promise->MyJunctionRoot) continue;
        return FarEnd(*promise);
    }
    return 0.0f;
}

bool LevelController::AllBlocksActivated() const {
    // An empty list counts as fully activated. One null entry is enough to answer false.
    for (const std::shared_ptr<BlockPromise>& promise : ActiveBlocks) {
        if (!promise || !promise->Activated()) return false;
        const Block* block = promise->Block.get();
        // A block whose combining is still running is not ready, even though its promise is
        // activated.
        if (block->Combined && block->CombineOngoing) return false;
    }
    return true;
}

bool LevelController::WaitingToEnterJunction() const {
    // The cheap hold test comes first and spares the walk over the blocks. The walk uses the live
    // instance, not necessarily this object, and without one the answer is false.
    if (!WaitingToEnterJunctionNoActiveCheck()) return false;
    const LevelController* level = instance();
    return level != nullptr && level->AllBlocksActivated();
}

// Negative infinity marks that generation is not on hold; any other value, positive infinity
// included, counts as waiting.
bool LevelController::WaitingToEnterJunctionNoActiveCheck() const { return BlockGenerationOnHoldUntil != -kInfinity; }

// ---- site distance timer ----

void LevelController::SetSiteDistanceTimer(Enums::Site site, float distanceUsed) {
    const ResLoad* loader = ResLoad::instance();
    const GeneralConfigsAsset* tuning = loader != nullptr ? loader->generalConfigsAsset() : nullptr;
    // Site values start at 1 while the table starts at 0, so a site of value 0 gives -1 and is
    // refused below.
    const int32_t index = static_cast<int32_t>(site) - 1;
    if (tuning == nullptr || index < 0 || static_cast<size_t>(index) >= tuning->siteValues.sites.size()) {
        // The site values can be replaced by the server: a short table keeps the running timer.
        Log::WriteError("site value oob " + std::to_string(static_cast<int32_t>(site)) + " " +
                        std::string(engine::EnumName(site)));
        return;
    }
    const GeneralConfigsAsset::SiteValue& value = tuning->siteValues.sites[static_cast<size_t>(index)];
    float distance = static_cast<float>(value.distance);
    if (value.tryQuickOptionalSiteChangeFirst) {
        // The distance is split: the quick part runs first and the rest is parked. With distance
        // 1000, quick change 300 and 50 already used, 700 goes on hold and the timer starts at
        // 250.
        siteDistanceTimerOnHold = static_cast<float>(value.distance - value.quickChangeDistance);
        distance = static_cast<float>(value.quickChangeDistance);
    }
    siteDistanceTimer = distance - distanceUsed;
}
