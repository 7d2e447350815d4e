// The level controller's services to the run apart from block generation: effect pools and playing
// effects, throwing knocked-out characters and objects along arcs, the coin burst out of a destroyed
// obstacle, the switches between the flight's space background and the running background, the player's
// bounds, the race start-up, and a few small services.
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "assets/AssetPaths.h"
#include "assets/ResLoad.h"
#include "assets/ResLoadBase.h"
#include "assets/ResLoadJobs.h"
#include "core/Countdown.h"
#include "core/Debuger.h"
#include "core/EffectPlayer.h"
#include "core/GameUtil.h"
#include "core/TransformLerp.h"
#include "core/Gval.h"
#include "core/LoadingScreen.h"
#include "core/Log.h"
#include "core/Main.h"
#include "core/Tools.h"
#include "data/FeatureOnOff.h"
#include "data/GeneralConfigsAsset.h"
#include "data/Settings.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Object.h"
#include "engine/physics/Physics.h"
#include "engine/random/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/BehaviourRoutines.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Instantiate.h"
#include "engine/serialize/EnumNames.h"
#include "engine/time/Time.h"
#include "ghosts/record/GhostDataRecorder.h"
#include "level/Collectable.h"
#include "level/SiteChangeJobs.h"
#include "level/LaneObject.h"
#include "level/LevelController.h"

#include "characters/CharacterRendererAsset.h"
#include "runner/AutopilotController.h"
#include "runner/cameras/CameraController.h"
#include "runner/MoveTowardsTarget.h"
#include "runner/SuperHeroController.h"
#include "runner/WallRunController.h"
#include "screens/meta/UiCanvas_MultiplayerLobby.h"
#include "ui/GUIPanels.h"

namespace {

using Brisko::Base::GUIPANEL;
using Brisko::Base::GUIPanel_CloseAction;
using Brisko::Base::GUIPanelBase;
using Effect = ResLoad::EffectPrefabs;
using CollisionAnimType = Enums::CollisionAnimType;

// Below this InitializeState a missing pool makes PlayEffect return null without a log line,
// because during start-up the pools may simply not have been made yet.
constexpr int32_t kNoPoolLogState = 10005;
// This threshold is higher than the one for a missing pool: CreateEffectPool makes the pool at
// once, but its prefab arrives later through a queued job, so a pool without a prefab is normal
// for longer.
constexpr int32_t kNoPrefabLogState = 10010;
// Below this the fast-forward of a race runs the runners to the start line.
constexpr float kRaceStartLineZ = -60.0f;
constexpr const char* kCountdownPath = "Prefabs/GUI/Countdown";

// Null until Main and its statistics exist, so callers test the result before they read from it.
RuntimeStatistics* Stats() {
    Main* main = Main::instance();
    return main != nullptr ? main->RuntimeStatisticsValues : nullptr;
}

// Without statistics the answer is false, so code that asks before Main is ready takes the path of
// an ordinary run.
bool IsRace() {
    const RuntimeStatistics* stats = Stats();
    return stats != nullptr && stats->PlayMode == Enums::PLAYMODE::multiplayer;
}

const FeatureOnOff* Features() {
    const Settings* settings = Settings::instance();
    return settings != nullptr ? settings->featuresAsset.get() : nullptr;
}

// Null while there is no loader or no configuration asset. Callers then fall back to
// default-constructed settings, so throws and coin bursts still work without the asset.
const GeneralConfigsAsset* Tuning() {
    const ResLoad* loader = ResLoad::instance();
    return loader != nullptr ? loader->generalConfigsAsset() : nullptr;
}

// The runner settings of the general configuration, or the built-in values without one.
const RunnerSettings::BasicRunnerSettings& ThrowSettings() {
    // Static because the function returns a reference: a plain local would be gone by the time the
    // caller reads it.
    static const RunnerSettings::BasicRunnerSettings kDefaults;
    const GeneralConfigsAsset* tuning = Tuning();
    return tuning != nullptr ? tuning->BasicRunnerSettings : kDefaults;
}

bool PanelActive(GUIPANEL panel) {
    const GUIPanels* panels = GUIPanels::instance();
    return panels != nullptr && panels->isPanelActive(panel);
}

// Random in [min, max], both ends included, from the engine's generator.
float RandomRange(float min, float max) { return engine::Random::Range(min, max); }

// The engine's float comparison: equal within a few ulps of the larger magnitude.
bool Approximately(float a, float b) { return engine::Mathf::Approximately(a, b); }

// The %g format keeps six significant digits and drops trailing zeros, so 12.5 gives "12.5" and
// 1234567 gives "1.23457e+06". An infinite limit prints as "inf".
std::string Text(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    return buffer;
}

// A position as the log lines show it: "(x, y, z)" with two decimals.
std::string Text(const engine::Vector3& v) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "(%.2f, %.2f, %.2f)", static_cast<double>(v.x), static_cast<double>(v.y),
                  static_cast<double>(v.z));
    return buffer;
}

// Looks the site up by its enum value as an index. A negative value turns into a huge size_t in
// the cast, so the single upper-bound test rejects both ends of the range. The result is null for
// an unknown site or an empty slot.
SiteTemplate* SiteTemplateOf(Enums::Site site) {
    const ResLoad* loader = ResLoad::instance();
    const auto index = static_cast<size_t>(site);
    return loader != nullptr && index < loader->SiteTemplates.size() ? loader->SiteTemplates[index].get() : nullptr;
}

}  // namespace

// ---- effect pools ----

std::shared_ptr<JobQueue::JobBase> LevelController::CreateEffectPool(int8_t effectType, int32_t capacity,
                                                                     engine::Transform* parent,
                                                                     int32_t ensureCountAvailable) {
    // The sign is tested before the cast, because the kind arrives as a signed byte. The array
    // index further down relies on this test.
    if (effectType < 0 || static_cast<size_t>(effectType) >= EffectPools.size()) {
        // A template may name a kind the pools do not have: nothing is made for it.
        Log::WriteError("Effect type out of range for the effect pools " + std::to_string(effectType));
        return nullptr;
    }
    const auto effect = static_cast<Effect>(effectType);
    std::unique_ptr<Brisko::Base::ObjectPool>& pool = EffectPools[static_cast<size_t>(effectType)];
    // The pool is made only on the first call for a kind. A later call keeps the existing pool
    // with its first capacity and merely queues another job to fill it.
    if (!pool) pool = std::make_unique<Brisko::Base::ObjectPool>(engine::EnumName(effect), capacity);
    const std::string path = ResLoad::GetEffectPrefabPath(effect);
    // Loading starts here, before the job is queued, so the asset may already be on its way when
    // the job gets its turn.
    std::shared_ptr<AsyncLoad> load =
        ResLoadBase::LoadBundleAssetAsync(path, AssetPaths::kPrefabExtension, AssetPaths::kGeneralAssetsIndex, 1);
    // The job receives a bare pointer to the pool, while EffectPools stays the owner. The pool
    // must therefore not be replaced or released while a populate job for it is still waiting. The
    // wanted count is narrowed to 16 bits on the way.
    auto job = std::make_shared<ResLoadJobs::PopulateObjectPool>(path, std::move(load), pool.get(), parent,
                                                                 static_cast<int16_t>(ensureCountAvailable), 0,
                                                                 static_cast<uint8_t>(AssetPaths::kGeneralAssetsIndex));
    // Without a job queue the job is still returned, but nothing here runs it. A caller that waits
    // for the pool to fill can hold on to the returned job.
    if (MyJobQueue) MyJobQueue->AddToQueue(job, false);
    return job;
}

// Takes an item from the kind's pool, hands the pool reference to its EffectPlayer and lets
// PositionAndPlayEffect place and start it. The result is null whenever nothing was played, so
// callers must test it before they keep or stop the effect.
EffectPlayer* LevelController::PlayEffect(ResLoad::EffectPrefabs effectType, const engine::Vector3& pos,
                                          engine::Transform* followTarget, LaneObject* laneObject, float duration,
                                          bool fixedPos, bool unscaledDeltaTime, bool usePoolOnly) {
    // A kind outside the array gets a null pool and so follows the same path as a pool that was
    // never made.
    const auto index = static_cast<size_t>(effectType);
    Brisko::Base::ObjectPool* pool = index < EffectPools.size() ? EffectPools[index].get() : nullptr;
    if (pool == nullptr) {
        if (InitializeState >= kNoPoolLogState) {
            Log::WriteError("No object pool for effect " + std::string(engine::EnumName(effectType)));
        }
        return nullptr;
    }
    if (!pool->PrefabSet) {
        if (InitializeState >= kNoPrefabLogState) Log::WriteError("prefab not set " + std::string(engine::EnumName(effectType)));
        return nullptr;
    }
    // With usePoolOnly an effect is dropped when no item is free. This test has to come before the
    // item is taken, since afterwards there would be an item to give back.
    if (usePoolOnly && pool->CountAvailable() == 0) return nullptr;
    Brisko::Base::ObjectPool::ItemReference reference = pool->TakeItemReference(false);
    Brisko::Base::ObjectPool::ObjectPoolItem* item = reference.Item();
    engine::Transform* instance = item != nullptr ? item->GetTransform() : nullptr;
    EffectPlayer* player = instance != nullptr ? instance->GetComponent<EffectPlayer>() : nullptr;
    if (player == nullptr) {
        // A template without an effect player cannot be played; the item goes straight back.
        Log::WriteError("No EffectPlayer on effect " + std::string(engine::EnumName(effectType)));
        if (item != nullptr) item->ReturnToPool(true, false);
        return nullptr;
    }
    // The reference is stored before playback starts, so the player already knows its pool item
    // when Play runs. Effects from PlayEffectUnpooled get no such reference.
    player->MyPoolItem = reference;
    player->enabled(true);
    PositionAndPlayEffect(player, pos, followTarget, laneObject, duration, fixedPos, unscaledDeltaTime);
    return player;
}

// The common last step of pooled and unpooled effects. It places the object, activates it, adjusts
// its temporary offset to the way the character is moving, and only then calls Play, so Play finds
// the offset already set.
void LevelController::PositionAndPlayEffect(EffectPlayer* effectPlayer, const engine::Vector3& pos,
                                            engine::Transform* followTarget, LaneObject* laneObject, float duration,
                                            bool fixedPos, bool unscaledDeltaTime) {
    if (effectPlayer == nullptr) return;
    // The cached transform may not be filled in yet, for instance on a fresh copy, so the
    // component's own transform serves as the fallback.
    engine::Transform* own = effectPlayer->MyTransform ? effectPlayer->MyTransform.get() : effectPlayer->transform();
    // The object is moved before it is activated. In the other order a reused effect could show
    // for a moment at the place of its previous use.
    own->position(pos + effectPlayer->PositionOffset);
    own->gameObject()->SetActive(true);
    const ::MainCharacterController* hub = MainCharacterController.get();
    const MovementController* active = hub != nullptr ? hub->ActiveController.get() : nullptr;
    // With fixedPos the effect stays exactly at the given position plus its own offset, and no
    // adjustment for wall running or flying is made.
    if (!fixedPos && active != nullptr) {
        if (dynamic_cast<const WallRunController*>(active) != nullptr) {
            // The effect moves onto the wall the runner is on.
            const float x = hub->transform()->position().x;
            // The offset points back towards the middle from the outer sides: x = -2 gives +1.05
            // and x = 2 gives -1.05. The two inner values work the other way round, so 0.8 gives
            // +1.05 and -0.8 gives -1.05. The comparison with 0.8 is nearly exact: 0.7 matches
            // neither branch and sets nothing.
            if (x < -1.0f || Approximately(x, 0.8f)) {
                effectPlayer->tempOffset = engine::Vector3(1.05f, 0.5f, 0.0f);
            } else if (x > 1.0f || Approximately(x, -0.8f)) {
                effectPlayer->tempOffset = engine::Vector3(-1.05f, 0.5f, 0.0f);
            }
        }
        if (dynamic_cast<const SuperHeroController*>(active) != nullptr) {
            // Only z is replaced here, while x and y of the temporary offset stay. A
            // PositionOffset.z of 2 gives -6, which moves the effect to the opposite side along
            // the flight direction.
            effectPlayer->tempOffset.z = effectPlayer->PositionOffset.z * -3.0f;
        }
    }
    effectPlayer->Play(followTarget, laneObject, duration, unscaledDeltaTime);
}

// Makes a fresh copy instead of drawing on a pool, so it works for kinds without a pool. It always
// passes false for fixedPos, so the wall and flight adjustments apply to these effects.
EffectPlayer* LevelController::PlayEffectUnpooled(ResLoad::EffectPrefabs effectType, const engine::Vector3& pos,
                                                  engine::Transform* followTarget, LaneObject* laneObject,
                                                  float duration, bool unscaledDeltaTime) {
    ResLoad* loader = ResLoad::instance();
    engine::GameObject* source = loader != nullptr ? loader->LoadEffect(effectType) : nullptr;
    engine::GameObject* copy = source != nullptr ? engine::Instantiate(source) : nullptr;
    EffectPlayer* player = copy != nullptr ? copy->GetComponent<EffectPlayer>() : nullptr;
    if (player == nullptr) {
        // A copy without an EffectPlayer would stay in the scene with no owner, so it is destroyed
        // before the failure is reported. The same log line also covers an effect that could not
        // be loaded.
        if (copy != nullptr) engine::Object::Destroy(copy);
        Log::WriteError("No effect to play for " + std::string(engine::EnumName(effectType)));
        return nullptr;
    }
    PositionAndPlayEffect(player, pos, followTarget, laneObject, duration, false, unscaledDeltaTime);
    return player;
}

// ---- flying objects ----

void LevelController::FlyCharacter(engine::Transform* obj, bool isPlayer, CollisionAnimType collisionAnimType,
                                   bool useUnscaledDeltaTime) {
    // Picks the movement for a knocked-out character by collision kind: the back and side kinds
    // fly along an arc with bounces, the front kinds slide straight to a point on the ground.
    if (obj == nullptr) return;
    const RunnerSettings::BasicRunnerSettings& s = ThrowSettings();
    const engine::Vector3 p = obj->position();
    const float ground = CurrentGroundY();
    auto slide = [&](float minX, float maxX, float distanceZ, float duration) {
        // The target is worked out from the position at the moment of the hit. With p.z = 100 and
        // a distance of 6 the slide ends at z = 94, with x shifted by a random amount from the
        // given range.
        const engine::Vector3 target(p.x + RandomRange(minX, maxX), ground, p.z - distanceZ);
        GameUtil::TransitionToPosition(obj, target, duration, useUnscaledDeltaTime);
    };
    switch (collisionAnimType) {
        // isPlayer goes on as checkLandingPos, so only the player's throw probes for the real
        // ground under the landing point. Other characters land at the general ground height.
        case CollisionAnimType::Fly_Back: FlyCharacterBack(obj, isPlayer, useUnscaledDeltaTime); break;
        case CollisionAnimType::Side_Spin_L: FlyCharacterSide(obj, false, isPlayer, useUnscaledDeltaTime); break;
        case CollisionAnimType::Side_Spin_R: FlyCharacterSide(obj, true, isPlayer, useUnscaledDeltaTime); break;
        case CollisionAnimType::Col_Front1:
            slide(s.colFront1MinXOffset, s.colFront1MaxXOffset, s.colFront1DistanceZ, s.colFront1Duration);
            break;
        case CollisionAnimType::Col_Front2:
            slide(s.colFront2MinXOffset, s.colFront2MaxXOffset, s.colFront2DistanceZ, s.colFront2Duration);
            break;
        default:
            // The player stays where the other kinds knock him out; any other character slides back.
            if (!isPlayer) slide(s.colFront2MinXOffset, s.colFront2MaxXOffset, s.colFront2DistanceZ, s.colFront2Duration);
            break;
    }
}

namespace {

// The camera-driving character leaves the running dolly following it on x (and y when asked) and stops
// checking overlaps while it flies.
void ReleaseCameraForThrow(engine::Transform* obj, bool followY) {
    auto* hub = obj->GetComponent<MainCharacterController>();
    // Characters that do not drive the camera, and objects without a character hub, are left
    // alone, so knocking out an opponent never changes the player's camera.
    if (hub == nullptr || !hub->AllowCameraControl()) return;
    if (CameraController* cameras = CameraController::instance()) {
        if (TargetFollower* dolly = cameras->RunningCameraDolly.get()) {
            // All following is switched off first and the wanted axes are switched on afterwards.
            // In the reverse order this call would cancel them again.
            dolly->TriggerAll(false);
            if (followY) dolly->FollowY(0.0f);
            dolly->FollowX();
        }
    }
    // This stands outside the camera test, so overlap checks stop even when there is no camera
    // controller.
    if (MovementController* active = hub->ActiveController.get()) active->CheckOverlaps = false;
}

}  // namespace

// Throws the character backwards along z with a random shift in x. For example, p.z = 50 and a
// distance of 8 aim at z = 42. The ground height in the target is not final: FlyObjectToPos keeps
// only x and z and works out its own landing height.
void LevelController::FlyCharacterBack(engine::Transform* obj, bool checkLandingPos, bool unscaledDeltaTime) {
    if (obj == nullptr) return;
    const RunnerSettings::BasicRunnerSettings& s = ThrowSettings();
    const engine::Vector3 p = obj->position();
    const engine::Vector3 target(p.x + RandomRange(s.colFlyBackMinXOffset, s.colFlyBackMaxXOffset), CurrentGroundY(),
                                 p.z - s.colFlyBackDistance);
    // A throw backwards lets the camera follow on y as well, unlike the sideways throw. The camera
    // is released before the flight starts, so it is set up from the first frame of the arc.
    ReleaseCameraForThrow(obj, true);
    FlyObjectToPos(obj, target, s.colFlyBackDuration, s.colFlyBackHeight, checkLandingPos, s.colFlyBackBounceReduction,
                   s.colFlyBackMaxBounces, false, unscaledDeltaTime);
}

// Throws the character to one side by a fixed distance, with the random part in z instead of x.
// From x = 1 with a distance of 3 it aims at 4 to the right or -2 to the left. As with the
// backward throw, FlyObjectToPos replaces the target's y.
void LevelController::FlyCharacterSide(engine::Transform* obj, bool right, bool checkLandingPos, bool unscaledDeltaTime) {
    if (obj == nullptr) return;
    const RunnerSettings::BasicRunnerSettings& s = ThrowSettings();
    const engine::Vector3 p = obj->position();
    const engine::Vector3 target(right ? p.x + s.colFlySideDistance : p.x - s.colFlySideDistance, CurrentGroundY(),
                                 p.z + RandomRange(s.colFlySideMinZOffset, s.colFlySideMaxZOffset));
    ReleaseCameraForThrow(obj, false);
    FlyObjectToPos(obj, target, s.colFlySideDuration, s.colFlySideHeight, checkLandingPos, s.colFlySideBounceReduction,
                   s.colFlySideMaxBounces, false, unscaledDeltaTime);
}

// The common arc for thrown characters and objects. The y of targetPos is ignored: the landing
// height is the general ground height, or the height of the ground hit under the target when
// checkLandingPos is set.
void LevelController::FlyObjectToPos(engine::Transform* obj, const engine::Vector3& targetPos, float duration,
                                     float arcHeight, bool checkLandingPos, float bounceReduction, int32_t maxBounces,
                                     bool disableObjects, bool unscaledDeltaTime) {
    if (obj == nullptr) return;
    // The clearing starts half a unit behind the object, so it is measured from where the object
    // is now and not from where it will land.
    if (disableObjects) DisableLaneObjectsInCurrentBlock(obj->position().z - 0.5f, false, true, true);
    float landing = GetGroundYPos();
    if (checkLandingPos) {
        engine::RaycastHit hit;
        // The probe is a vertical line from five layer heights down to y = 0. With a layer height
        // of 3 it starts at y = 15 and so passes raised lanes on its way down. When it hits
        // nothing, for example over a gap or ground below zero, the landing keeps the general
        // ground height.
        const engine::Vector3 from(targetPos.x, LayerHeight() * 5.0f, targetPos.z);
        const engine::Vector3 to(targetPos.x, 0.0f, targetPos.z);
        if (engine::Physics::Linecast(from, to, hit, Gval::LayerMask_Ground())) landing = hit.point().y;
    }
    GameUtil::FlyToPositionInParabola(obj, engine::Vector3(targetPos.x, landing, targetPos.z), duration, arcHeight,
                                      bounceReduction, maxBounces, checkLandingPos, unscaledDeltaTime);
}

// ---- the coin burst ----

void LevelController::SpawnCoinsFromObject(int32_t amount, engine::Transform* sourceTr) {
    if (sourceTr == nullptr || amount <= 0) return;
    // The burst runs over several frames on the shared scheduler. The source is passed as an
    // engine pointer rather than a bare one, so the routine can tell when the object has been
    // destroyed before it starts.
    engine::RoutineScheduler::Shared().Run(PerformSpawnCoinsFromObject(amount, engine::Ptr<engine::Transform>(sourceTr)));
}

MoveTowardsTarget* LevelController::FlyCoinToPosition(LaneObject* coinLaneObj, const engine::Vector3& targetPos,
                                                      float movementSpeed, bool checkLandingPos) {
    if (coinLaneObj == nullptr) return nullptr;
    // The mover is made on the coin's first flight and kept on the coin, so a coin that flies
    // again reuses it.
    if (!coinLaneObj->moveTowardsTarget) coinLaneObj->moveTowardsTarget = std::make_shared<MoveTowardsTarget>(coinLaneObj->transform());
    std::shared_ptr<MoveTowardsTarget> mover = coinLaneObj->moveTowardsTarget;
    const GeneralConfigsAsset* tuning = Tuning();
    const GeneralConfigsAsset::DestructionCoinSettings settings =
        tuning != nullptr ? tuning->destructionCoinSettings : GeneralConfigsAsset::DestructionCoinSettings{};
    // Each coin draws its own arc height between 1 and 1.5 times the modifier, so the coins of one
    // burst do not all trace the same curve. A modifier of 2 gives heights from 2 to 3.
    const float arcHeight = settings.CoinHeightModifier * engine::Random::Range(1.0f, 1.5f);
    const engine::Vector3 target = checkLandingPos ? CheckLandingPosition(coinLaneObj->transform(), targetPos) : targetPos;
    // A speed of practically zero asks for a default tied to the player's pace. With Movement.z =
    // 0.5, a maximum frame time of 0.1 and a modifier of 2 the speed is (0.5 + 0.1) * 2 = 1.2. The
    // frame time keeps the result above zero when the player stands still.
    if (movementSpeed <= 0.01f) {
        const ::MainCharacterController* hub = MainCharacterController.get();
        const MovementController* active = hub != nullptr ? hub->ActiveController.get() : nullptr;
        movementSpeed = ((active != nullptr ? active->Movement.z : 0.0f) + engine::Time::maximumDeltaTime()) * settings.CoinSpeedModifier;
    }
    mover->PerformMoveTowardsInParabola(target, movementSpeed, arcHeight, coinLaneObj);
    // The coin owns the mover through its shared pointer, so the returned pointer is good only
    // while the coin keeps it.
    return mover.get();
}

// Sends out the coins of one burst, one per turn with a short wait between them. Everything that
// can change during a wait, such as the controller, player, game mode and block, is looked up
// again each turn.
engine::Routine LevelController::PerformSpawnCoinsFromObject(int32_t amount, engine::Ptr<engine::Transform> sourceTr) {
    // The routine can outlive the controller, since it runs on the shared scheduler. This pointer
    // is tested after each wait before any member is touched.
    engine::Ptr<LevelController> self(this);
    std::shared_ptr<Brisko::Base::ObjectPool> pool;
    if (DictObjectPools && DictObjectPools->Contains(static_cast<int16_t>(Enums::LaneObjectType::Collectable_Coin))) {
        pool = DictObjectPools->Get(static_cast<int16_t>(Enums::LaneObjectType::Collectable_Coin));
    }
    if (!pool || !sourceTr) co_return;
    // The position is copied before the first wait, so the destroyed obstacle may disappear while
    // its coins are still coming out.
    const engine::Vector3 origin = sourceTr->position();
    const float increment = LaneWidth() * 0.4f;
    float spread = increment;
    const GeneralConfigsAsset* tuning = Tuning();
    const GeneralConfigsAsset::DestructionCoinSettings settings =
        tuning != nullptr ? tuning->destructionCoinSettings : GeneralConfigsAsset::DestructionCoinSettings{};
    for (int32_t i = 0; i < amount; ++i) {
        // The lifetime test has to stand first, because reading CurrentGameMode needs a living
        // controller. Switching to flight ends the rest of the burst.
        if (!self || CurrentGameMode == Enums::GameMode::SuperHero) co_return;
        const engine::Transform* player = Gval::PlayerTransform.get();
        const ::MainCharacterController* hub = MainCharacterController.get();
        const MovementController* active = hub != nullptr ? hub->ActiveController.get() : nullptr;
        if (player == nullptr) co_return;
        const float m = active != nullptr ? active->Movement.z : 0.0f;
        // Coins start around the player and not at the obstacle. They appear ahead of him by twice
        // his z movement plus 2 to 3 units, so with m = 0.5 a coin starts 3 to 4 units in front.
        const engine::Vector3 start = player->position() + engine::Vector3(RandomRange(-1.0f, 1.0f), RandomRange(-0.5f, 0.5f),
                                                                          2.0f * m + RandomRange(2.0f, 3.0f));
        // The random x is snapped to the nearest lane, so a coin comes down on a lane rather than
        // between two.
        const float x = GetLaneXPos(GetClosestLane(origin.x + RandomRange(-spread, spread)), 1);
        // The spread changes after it has been used, so it widens up to just past the middle and
        // then narrows. With six coins and an increment of 0.8 the half-widths are 0.8, 1.6, 2.4,
        // 3.2, 4.0 and 3.2.
        if (i > amount / 2) {
            spread -= increment;
        } else {
            spread += increment;
        }
        // Each coin lands 3 units beyond the one before. With origin.z = 100 and a spawn distance
        // of 20 the targets are z = 120, 123, 126 and so on.
        engine::Vector3 target(x, CurrentGroundY(), origin.z + settings.CoinSpawnDistance + 3.0f * static_cast<float>(i));
        // The limit is a squared distance, so 6400 means 80 units. A target farther away ends the
        // whole burst, and since no item has been taken from the pool yet, nothing needs
        // returning.
        if ((target - start).sqrMagnitude() > 6400.0f) co_return;

        Brisko::Base::ObjectPool::ItemReference reference = pool->TakeItemReference(true);
        Brisko::Base::ObjectPool::ObjectPoolItem* item = reference.Item();
        engine::Transform* coin = item != nullptr ? item->GetTransform() : nullptr;
        LaneObject* lane = coin != nullptr ? coin->GetComponent<LaneObject>() : nullptr;
        if (lane == nullptr) {
            // An item that turns out to have no LaneObject goes back to the pool before the
            // routine ends, otherwise the pool would lose it.
            if (item != nullptr) item->ReturnToPool(true, false);
            co_return;
        }
        coin->position(start);
        lane->MyTransform = coin;
        lane->MyPoolItem = item;
        lane->enabled(false);
        auto* collectable = coin->GetComponent<Collectable>();
        if (collectable != nullptr) collectable->SetMaterial(CoinMaterial.get());
        lane->isExtraCollectable = 2;

        // The corrected landing point replaces the first target before the block is looked up, so
        // the coin is registered with the block it really lands on.
        target = CheckLandingPosition(coin, target);
        Block* block = GetBlockFromPositionZ(target.z, false);
        const Enums::BlockType type =
            block != nullptr && block->MyBlockTemplate != nullptr ? block->MyBlockTemplate->BlockType : Enums::BlockType::Default;
        // A coin is given up when there is no block under its target, when that block is an
        // entrance to the low or high lane, or when the block lies more than 0.1 away from the
        // current ground height. Only this coin is dropped: the loop goes straight on to the next
        // one without the wait.
        if (block == nullptr || type == Enums::BlockType::LowLaneEntrance || type == Enums::BlockType::HighLaneEntrance ||
            std::fabs(block->transform()->position().y - CurrentGroundY()) > 0.1f) {
            if (collectable != nullptr) {
                collectable->TryReturningToPool(false);
            } else {
                item->ReturnToPool(true, false);
            }
            continue;
        }
        if (collectable != nullptr) collectable->Doubled = true;
        // A coin from the pool may still point to the block of its previous use. It is taken off
        // that block's list before it joins the new one, so that two blocks do not hold the same
        // item.
        Block* previous = lane->MyBlock.get();
        if (previous != nullptr && previous != block) {
            bool removed = false;
            if (previous->ExtraCollectables) {
                auto& list = *previous->ExtraCollectables;
                for (auto it = list.begin(); it != list.end(); ++it) {
                    // Items are compared by address, and the search stops at the first match
                    // because erasing invalidates the iterator.
                    if (it->MyItem.get() == item) {
                        list.erase(it);
                        removed = true;
                        break;
                    }
                }
            }
            Log::WriteError("collectable MyBlock already set to " + Tools::getFullPath(previous->gameObject()) + " id " +
                            std::to_string(item->Id) + " instanceId " + std::to_string(item->InstanceId) +
                            " removed from block " + (removed ? "True" : "False"));
        } else if (previous == block) {
            Log::WriteError("collectable MyBlock already correct " + Tools::getFullPath(block->gameObject()) + " id " +
                            std::to_string(item->Id) + " instanceId " + std::to_string(item->InstanceId));
        }
        lane->MyBlock = block;
        // The list exists only on blocks that received extra coins, so other code has to test it
        // for null. It is reserved for the full burst, although the coins may spread over several
        // blocks.
        if (!block->ExtraCollectables) {
            block->ExtraCollectables = std::make_unique<std::vector<Brisko::Base::ObjectPool::ItemReference>>();
            block->ExtraCollectables->reserve(static_cast<size_t>(amount));
        }
        block->ExtraCollectables->push_back(reference);
        // The pool is told the landing position, while the coin itself is still at its start point
        // near the player.
        pool->FixItemPositiondInList(item, target);
        coin->localScale(engine::Vector3(0.2f, 0.2f, 0.2f));
        if (!block->ExtraCollectables->back().IsAlive()) {
            Log::WriteError("ItemReference not valid!? " + Tools::getFullPath(coin->gameObject()));
        }
        // Later coins fly faster because they have farther to go. With m = 0.5, a maximum frame
        // time of 0.1 and a modifier of 2 the first coin gets 0.6 * 2 = 1.2 and the sixth 0.6 * 7
        // = 4.2.
        const float speed = (m + engine::Time::maximumDeltaTime()) * (settings.CoinSpeedModifier + static_cast<float>(i));
        // The landing check is off here because the target already went through
        // CheckLandingPosition above.
        FlyCoinToPosition(lane, target, speed, false);
        co_await engine::Seconds{0.03f};
    }
}

// ---- backgrounds ----

void LevelController::ChangeToSpaceBackground() {
    // Each part is switched only if it exists, so a scene without cameras or without one of the
    // backgrounds still gets the rest of the change.
    CameraController* cameras = CameraController::instance();
    if (cameras != nullptr) {
        if (engine::GameObject* run = cameras->runBackground.get()) run->SetActive(false);
        if (engine::GameObject* space = cameras->spaceBackground.get()) {
            space->SetActive(true);
            // The space sprite (the second child) covers the camera's view, and its scale tween keeps that size.
            engine::Transform* sprite = space->transform()->childCount() > 1 ? space->transform()->GetChild(1) : nullptr;
            if (engine::SpriteRenderer* renderer = sprite != nullptr ? sprite->GetComponent<engine::SpriteRenderer>() : nullptr) {
                const engine::Vector3 size = GameUtil::ResizeSpriteToCameraView(renderer, false);
                if (TransformLerp* lerp = sprite->GetComponent<TransformLerp>()) {
                    // With equal start and end values the tween runs without changing the size.
                    // Left alone, it would pull the sprite back to its old scale and could uncover
                    // the edges of the view.
                    lerp->StartScale = size;
                    lerp->EndScale = size;
                }
            }
        }
    }
    if (Background* background = levelBackground.get()) background->gameObject()->SetActive(false);
    ::MainCharacterController* hub = MainCharacterController.get();
    if (hub == nullptr) return;
    if (MovementController* active = hub->ActiveController.get()) active->CheckStartingBlockSpeedup();
    // The flight's start height becomes the current ground, and other code here that uses
    // CurrentGroundY follows it. ChangeToRunBackground sets the height again from the site.
    if (const SuperHeroController* flight = hub->SuperHeroRunner.get()) CurrentGroundY(flight->FlyStartPosition.y);
}

void LevelController::ChangeToRunBackground() {
    if (CameraController* cameras = CameraController::instance()) {
        // Both camera backgrounds are switched off for the run, and the level's own background
        // object is shown instead.
        if (engine::GameObject* run = cameras->runBackground.get()) run->SetActive(false);
        if (engine::GameObject* space = cameras->spaceBackground.get()) space->SetActive(false);
    }
    if (Background* background = levelBackground.get()) background->gameObject()->SetActive(true);
    SiteTemplate* site = CurrentSiteTemplate.get();
    CheckBackground(site);
    if (site == nullptr) return;
    // The starting height is counted in layers: 2 layers of height 3 put the ground at y = 6. The
    // camera limit is relative to that, so it must be set afterwards; a maximum height of 10 then
    // gives 16.
    CurrentGroundY(site->startingHeight * LayerHeight());
    SetCameraMaxY(CurrentGroundY() + site->cameraMaxHeight);
}

// ---- bounds ----

void LevelController::CheckPlayerOutOfBounds(int32_t moved) {
    // Adds up how far the player has moved while out of bounds and asks for a warp when a limit is
    // passed. Minus infinity in the counter means that a warp has been requested: adding to it
    // changes nothing, so no limit can be reached again until MovePlayerBackToBounds sets the
    // counter to zero.
    if (CurrentGameMode == Enums::GameMode::SuperHero) return;
    const engine::Transform* player = Gval::PlayerTransform.get();
    const ::MainCharacterController* hub = MainCharacterController.get();
    if (player == nullptr || hub == nullptr) return;
    // During a lane height change the player may rightly be far from the block's height, and a
    // character who is not alive must not be warped.
    if (hub->IsLaneHeightChangeOngoing() || hub->State() != ::MainCharacterController::CharacterState::Alive) return;
    const engine::Vector3 p = player->position();
    Block* block = GetBlockFromPositionZ(p.z, RotatingWithJunction);
    const float h = block != nullptr ? block->transform()->position().y : 0.0f;
    SiteTemplate* blockSite = nullptr;
    if (block != nullptr && block->MyBlockTemplate != nullptr) {
        blockSite = SiteTemplateOf(block->MyBlockTemplate->Site);
    }
    const float minusInfinity = -kInfinity;

    if (p.z >= forcedTransitionBlockFarZ) {
        PlayerOutsideOfBoundsDistance += static_cast<float>(moved);
        // Past the forced transition a single unit of movement is enough: from 0, a call with
        // moved = 1 reaches the limit at once. The site is not changed here, since the player only
        // has to go back a little.
        if (PlayerOutsideOfBoundsDistance >= 1.0f) {
            PlayerOutsideOfBoundsDistance = minusInfinity;
            Debuger::Log("Player past forcedTransitionBlockFarZ " + Text(forcedTransitionBlockFarZ) + " playerPos " +
                         Text(p) + " Warping backward to before " + Text(forcedTransitionBlockNearZ));
            PlayerOutsideOfBounds(blockSite, false, false);
        }
        return;
    }
    // Every junction template is a transition block too: whether a block counts as a junction is told by
    // its promise's junction data alone.
    const BlockPromise* promise = block != nullptr ? block->MyBlockPromise.get() : nullptr;
    if (promise == nullptr || !promise->MyJunction) {
        // This case has no distance to add up, so the test for minus infinity alone keeps it from
        // requesting a new warp on each call while the first one waits in the queue.
        if (ActiveBlocks.empty() && PlayerOutsideOfBoundsDistance != minusInfinity) {
            PlayerOutsideOfBoundsDistance = minusInfinity;
            Debuger::Log("No active blocks");
            PlayerOutsideOfBounds(CurrentSiteTemplate.get(), true, true);
        }
        return;
    }
    // Out of bounds means that the block lies more than 0.1 above the player or more than 10
    // below. For a player at y = 2, block heights of 2.2 and -8.5 count, while 1 is in bounds.
    if (h > p.y + 0.1f || h < p.y - 10.0f) {
        PlayerOutsideOfBoundsDistance += static_cast<float>(moved);
    } else if (PlayerOutsideOfBoundsDistance != minusInfinity) {
        PlayerOutsideOfBoundsDistance = 0.0f;
    }
    // The distance has to pass 20 before the warp, so a short dip is forgiven. With one unit per
    // call that takes 21 calls in a row out of bounds.
    if (PlayerOutsideOfBoundsDistance > 20.0f) {
        PlayerOutsideOfBoundsDistance = minusInfinity;
        Debuger::Log("Player out of bounds " + Text(p) + " Warping to ground");
        PlayerOutsideOfBounds(blockSite, false, true);
    }
}

void LevelController::PlayerOutsideOfBounds(SiteTemplate* site, bool resetBlockGenerationLimit, bool changeSite) {
    // The site change comes before the move is queued, so by the time the job runs the change has
    // already been requested.
    if (changeSite && site != nullptr) ChangeSite(site->site, resetBlockGenerationLimit, false, 0.0f, nullptr, true);
    if (MyJobQueue) MyJobQueue->AddToQueue(std::make_shared<MovePlayerBackToBounds>(), false);
}

// Runs from the job queue rather than inside the bounds check. Setting the counter to zero lifts
// the block on new warp requests, so it belongs together with the move. The job finishes in one
// step, even when the level is already gone.
JobQueue::UPDATE_STATUS LevelController::MovePlayerBackToBounds::Update(JobQueue* /*queue*/) {
    if (LevelController* level = LevelController::instance()) {
        level->PlayerOutsideOfBoundsDistance = 0.0f;
        if (::MainCharacterController* hub = level->MainCharacterController.get()) hub->MoveToSafeContinueSpot(20);
    }
    return UPDATE_STATUS::Done;
}

// ---- race start-up ----

engine::Routine LevelController::MultiplayerStartupSpeedUp() {
    // Takes a race from loading to the end of the countdown: fast-forward to the start line,
    // obstacle sync, change from lobby to gameplay panel, countdown, normal speed. The routine
    // spans many frames, so this pointer is tested after waits and the rest is skipped once the
    // controller is gone.
    engine::Ptr<LevelController> self(this);
    // The lobby panel is open while the race loads.
    // TODO(stub): the lobby's own panel object (its closing animation) comes with the race lobby; it is
    // reached through its panel type and its static loading status.
    bool lobby = PanelActive(GUIPANEL::UiCanvas_MultiplayerLobby);
    if (lobby) UiCanvas_MultiplayerLobby::UpdateLoadingStatus(UiCanvas_MultiplayerLobby::LoadingStatus::SpeedUpStarted);

    const FeatureOnOff* features = Features();
    if (features != nullptr && features->spawnOnlyBotsInMultiplayer) {
        // TODO(stub): every character of the race, once the race controller spawns its opponents; the
        // player's own autopilot is started.
        if (::MainCharacterController* hub = MainCharacterController.get()) {
            hub->StartAutopilot();
            if (MovementController* active = hub->ActiveController.get()) active->ControlState = Enums::CONTROLSTATE::FullControl;
        }
    }

    // The fast-forward is left out while ghost data of bots is being saved. Without a features
    // asset it runs as usual.
    if (features == nullptr || !features->saveBotGhostDatas) {
        bool first = true;
        while (self) {
            const engine::Transform* player = Gval::PlayerTransform.get();
            if (player == nullptr || player->position().z >= kRaceStartLineZ) break;
            // The scale is set again on each frame and not once before the loop, so the
            // fast-forward resumes after a pause. While the pause menu is open it is left alone,
            // otherwise the game would run on behind the menu.
            if (!PanelActive(GUIPANEL::UiCanvas_PauseMenu)) Main::SetTimescale(10.0f, false);
            if (first) {
                first = false;
                UiCanvas_MultiplayerLobby::UpdateLoadingStatus(UiCanvas_MultiplayerLobby::LoadingStatus::Done);
            }
            co_await engine::NextFrame{};
        }
    }
    if (!self) co_return;
    // The lobby may have opened during the fast-forward, so it is looked for again. A lobby seen
    // at the start still counts.
    if (!lobby) lobby = PanelActive(GUIPANEL::UiCanvas_MultiplayerLobby);
    Main::SetTimescale(1.0f, false);
    co_await engine::NextFrame{};
    if (!self) co_return;

    // The sync waits until the fast-forward is over. Passing false makes it do nothing if the
    // obstacles were already synced.
    if (IsRace()) SyncLaneObjects(false);
    if (CameraController* cameras = CameraController::instance()) {
        ::MainCharacterController* hub = MainCharacterController.get();
        const engine::Transform* player = Gval::PlayerTransform.get();
        const int32_t lane = player != nullptr ? GetClosestLane(player->position().x) : 0;
        cameras->MoveCameraToLane(lane, hub);
        cameras->ActivateMultiplayerStartingSequence();
    }

    std::shared_ptr<AsyncLoad> countdownLoad;
    GUIPanels* panels = GUIPanels::instance();
    if (lobby && panels != nullptr) {
        // TODO(stub): the lobby's closing animation; it counts as finished at once.
        if (GUIPanelBase* lobbyPanel = panels->GetInstance(GUIPANEL::UiCanvas_MultiplayerLobby)) {
            // The close action is set before CloseGUIPanel, so that it is in place when the panel
            // closes.
            lobbyPanel->SetCloseAction(GUIPanel_CloseAction::Close);
        }
        panels->CloseGUIPanel(GUIPANEL::UiCanvas_MultiplayerLobby, true);
        panels->ShowGuiPanelAsync(GUIPANEL::UiCanvas_GamePlay);
        // The countdown loads while the gameplay panel opens, so the two waits below overlap.
        // Without a lobby this load never starts, and the countdown is skipped.
        countdownLoad = ResLoadBase::LoadBundleAssetAsync(kCountdownPath, AssetPaths::kPrefabExtension,
                                                          AssetPaths::kGeneralAssetsIndex, 1);
    }

    CheckPlayerTooFarBeforeMultiplayerAnimationsFinished();
    // The panels are fetched again on each turn, because the instance may disappear during a wait.
    // Without a lobby no gameplay panel was requested here, so the loop ends at once instead of
    // waiting for one.
    while (self && (panels = GUIPanels::instance()) != nullptr && !panels->isPanelActive(GUIPANEL::UiCanvas_GamePlay) && lobby) {
        co_await engine::NextFrame{};
        if (self) CheckPlayerTooFarBeforeMultiplayerAnimationsFinished();
    }
    while (self && countdownLoad && !countdownLoad->isDone()) {
        co_await engine::NextFrame{};
        if (self) CheckPlayerTooFarBeforeMultiplayerAnimationsFinished();
    }
    if (!self) co_return;
    if (Brisko::Base::LoadingScreenBase* screen = Brisko::Base::LoadingScreenBase::instance()) {
        // Hides the screen under the same reason that
        // CheckPlayerTooFarBeforeMultiplayerAnimationsFinished used to show it.
        screen->SetTransparentLoadingScreenVisible(false, Brisko::Base::LoadingScreenReason::MultiplayerWaitForStartAnimations);
    }

    engine::Transform* countdownTemplate = countdownLoad ? countdownLoad->transform() : nullptr;
    panels = GUIPanels::instance();
    GUIPanelBase* gameplay = panels != nullptr ? panels->GetInstance(GUIPANEL::UiCanvas_GamePlay) : nullptr;
    if (countdownTemplate != nullptr) {
        engine::Transform* parent = gameplay != nullptr && gameplay->ResizableContent ? gameplay->ResizableContent.get() : nullptr;
        engine::Ptr<engine::GameObject> copy(engine::Instantiate(countdownTemplate->gameObject(), countdownTemplate->position(),
                                                                 Gval::quatIdentity, parent));
        if (copy) {
            // The copy was made with the template's own position, so its local placement is reset
            // to sit exactly at the origin of its parent.
            copy->transform()->localPosition(engine::Vector3());
            copy->transform()->localRotation(Gval::quatIdentity);
            copy->transform()->localScale(engine::Vector3(1.0f, 1.0f, 1.0f));
            engine::Ptr<Countdown> countdown(copy->GetComponent<Countdown>());
            if (countdown) {
                // The wait below also ends when the countdown object is destroyed, for instance
                // together with its panel. For the same reason the copy is tested once more before
                // it is destroyed.
                countdown->BeginCountdownAnimation();
                while (countdown && !countdown->AnimationFinished) co_await engine::NextFrame{};
            }
            if (copy) engine::Object::Destroy(copy.get());
        }
    }
    if (!self) co_return;
    // The pause menu may have been opened during the countdown, and the game must then stay
    // frozen.
    Main::SetTimescale(PanelActive(GUIPANEL::UiCanvas_PauseMenu) ? 0.0f : 1.0f, false);
    timeForJobsMultiplier = timeForJobsMultiplierDefault;
    maxTimeForJobs = maxTimeForJobsDefault;
}

// Covers the wait for the start animations with the transparent loading screen, but only when the
// race has a lap ID other than zero. It is called on each frame of the waits, so the visibility
// test keeps it from showing the screen again and again.
void LevelController::CheckPlayerTooFarBeforeMultiplayerAnimationsFinished() {
    const RuntimeStatistics* stats = Stats();
    Brisko::Base::LoadingScreenBase* screen = Brisko::Base::LoadingScreenBase::instance();
    if (stats == nullptr || screen == nullptr || stats->multiplayerLapID == 0) return;
    if (!screen->transparentLoadingScreenVisible) {
        screen->SetTransparentLoadingScreenVisible(true, Brisko::Base::LoadingScreenReason::MultiplayerWaitForStartAnimations);
    }
}

void LevelController::SyncLaneObjects(bool force) {
    // The sync happens once unless it is forced. The flag is set before the loop, so blocks that
    // become active later are not reached by another unforced call.
    if (multiplayerObstaclesSynced && !force) return;
    multiplayerObstaclesSynced = true;
    for (const std::shared_ptr<BlockPromise>& promise : ActiveBlocks) {
        // A promise may not have its block yet, and a lane object may have been destroyed since it
        // was listed, so both are tested on the way.
        Block* block = promise ? promise->Block.get() : nullptr;
        if (block == nullptr) continue;
        for (const engine::Ptr<LaneObject>& lane : block->MyLaneObjects) {
            if (LaneObject* object = lane.get()) object->SyncObstacleWithTimestamp();
        }
    }
}

void LevelController::FillCustomizationChoices(Brisko::GhostData::GhostDataRecorder* ghostDataRecorder,
                                               const CharacterRendererAsset* rendererAsset) {
    if (ghostDataRecorder == nullptr || rendererAsset == nullptr) return;
    Brisko::GhostData::MetaData& meta = ghostDataRecorder->metaData;
    constexpr int32_t kSlots = static_cast<int32_t>(sizeof(meta.customizationSlotChoices));
    // The slot count comes from a sizeof, which equals the number of entries only while each entry
    // is one byte. The assertion stops the build if either array changes its size, before the
    // casts below could write past the end.
    static_assert(sizeof(meta.customizationSlotChoices) == 9 && sizeof(meta.customizationSlotColors) == 9);
    // The record keeps each slot's low byte; signed or unsigned, the bytes are the same.
    rendererAsset->FillCustomizationChoicesToBytes(reinterpret_cast<int8_t*>(meta.customizationSlotChoices.data()),
                                                   reinterpret_cast<int8_t*>(meta.customizationSlotColors.data()),
                                                   kSlots, 1);
}

// ---- small services ----

std::shared_ptr<JobQueue::JobBase> LevelController::StartSuperHeroLanding() {
    // The flag is raised before the job is queued, so it is already set whenever the job first
    // runs.
    LevelGenerationPausedState1 = true;
    auto job = std::make_shared<JobQueueJobs::SuperHeroLanding>();
    job->SetRandomIndex(static_cast<uint8_t>(RANDOMGENS::BasicRunnerController));
    if (MyJobQueue) MyJobQueue->AddToQueue(job, false);
    return job;
}

void LevelController::RotateAllCollectables() {
    const engine::Transform* player = Gval::PlayerTransform.get();
    if (player == nullptr) return;
    const float z = player->position().z;
    for (const std::shared_ptr<BlockPromise>& promise : ActiveBlocks) {
        Block* block = promise ? promise->Block.get() : nullptr;
        // Blocks whose origin lies more than 10 units behind the player are skipped to save work.
        // With the player at z = 100 a block at 90 still turns its collectables and one at 89 does
        // not.
        if (block != nullptr && block->transform()->position().z + 10.0f >= z) block->RotateCollectables();
    }
}

void LevelController::ClearBonusLevel() {
    engine::Transform* holder = BonusLevel.get();
    if (holder == nullptr) return;
    holder->gameObject()->SetActive(false);
    // The loop counts down so that the remaining indices stay right even if a child leaves the
    // holder as it is destroyed.
    for (int32_t i = holder->childCount() - 1; i >= 0; --i) {
        engine::Transform* child = holder->GetChild(i);
        // Collectables belong to their pools, so they go back before the block is destroyed and
        // cannot be lost with it.
        if (Block* block = child->GetComponent<Block>()) block->ReturnCollectablesToPool(false);
        engine::Object::Destroy(child->gameObject());
    }
    // The holder itself is kept, inactive and empty, and its local placement is reset so that the
    // next bonus level starts from a known origin.
    holder->localPosition(engine::Vector3());
    holder->localRotation(Gval::quatIdentity);
}
