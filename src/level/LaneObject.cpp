#include "level/LaneObject.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "assets/ResLoad.h"
#include "core/AudioSystem.h"
#include "core/EffectPlayer.h"
#include "core/Gval.h"
#include "core/Log.h"
#include "core/Main.h"
#include "core/RuntimeStatistics.h"
#include "core/Tools.h"
#include "data/FeatureOnOff.h"
#include "data/GeneralConfigsAsset.h"
#include "data/Settings.h"
#include "engine/core/Application.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/random/Random.h"
#include "engine/render/Material.h"
#include "engine/routine/BehaviourRoutines.h"
#include "engine/routine/RoutineScheduler.h"
#include "level/Block.h"
#include "level/CurveController.h"
#include "level/LevelController.h"
#include "runner/BasicRunnerController.h"
#include "runner/MainCharacterController.h"
#include "runner/MoveTowardsTarget.h"

using Enums::EffectType;
using Enums::LaneObjectType;
using Enums::MovementDirection;

const int32_t LaneObject::ResetId = engine::Animator::StringToHash("Reset");
const int32_t LaneObject::MovingId = engine::Animator::StringToHash("Moving");
const int32_t LaneObject::LoopId = engine::Animator::StringToHash("Loop");
const int32_t LaneObject::BlendId = engine::Animator::StringToHash("Blend");

namespace {

const int32_t kPlayId = engine::Animator::StringToHash("Play");
const int32_t kPlay_2Id = engine::Animator::StringToHash("Play_2");
const int32_t kPlay2Id = engine::Animator::StringToHash("Play2");
const int32_t kOffsetId = engine::Animator::StringToHash("Offset");
const int32_t kAnimStateTimeId = engine::Animator::StringToHash("AnimStateTime");

std::string TypeName(LaneObjectType type) { return engine::EnumToString(type); }

LevelController* Level() { return LevelController::instance(); }

MainCharacterController* Runner() {
    LevelController* level = Level();
    return level != nullptr ? level->MainCharacterController.get() : nullptr;
}

bool IsSuperHeroMode() {
    const LevelController* level = Level();
    return level != nullptr && level->CurrentGameMode == Enums::GameMode::SuperHero;
}

const FeatureOnOff* Features() {
    const Settings* settings = Settings::instance();
    return settings != nullptr ? settings->featuresAsset.get() : nullptr;
}

bool IsRace() {
    const Main* main = Main::instance();
    const RuntimeStatistics* stats = main != nullptr ? main->RuntimeStatisticsValues : nullptr;
    return stats != nullptr && stats->PlayMode == Enums::PLAYMODE::multiplayer;
}

// The reactions that Init plays at once when the runner is already close.
bool IsAnimationReaction(EffectType type) {
    return type == EffectType::Animation || type == EffectType::AnimationAndInteractAnimation ||
           type == EffectType::InteractAnimation;
}

float Sign(float value) { return value < 0.0f ? -1.0f : 1.0f; }

constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.29578f;

}  // namespace

// ---- engine hooks ----

void LaneObject::Awake() {
    MyTransform = transform();
    m_ReactionSpeed = ReactionSpeed;
}

void LaneObject::Start() {
    if (!CustomShape) CalculateAndSetColliderSize(MyCollider.get(), LaneObjectWidth, LaneObjectHeight, HoleSize);
    if (MySiblingIndex < 0 && ObjectType != LaneObjectType::Obstacle_Trigger)
        Log::WriteError("MySiblingIndex not set " + TypeName(ObjectType) + " " + Tools::getFullPath(transform()));
    CheckIfNeedToUpdate();
}

void LaneObject::CheckIfNeedToUpdate() {
    if (!enabled()) return;
    const bool ownMovement = MovementDirection != MovementDirection::None && MovementSpeed >= 0.001f;
    if (ObstacleEffectType != EffectType::None || ownMovement) {
        if (Block* block = MyBlock.get()) block->updateLaneObjects.push_back(this);
        return;
    }
    enabled(false);
}

void LaneObject::OnDestroy() {
    ClearMoveTowards();
    const PoolItemLink::Item* item = MyPoolItem.get();
    if (item == nullptr || item->correctlyDestroyed != 0) return;
    const Brisko::Base::MainBase* main = Brisko::Base::MainBase::instance();
    if (Brisko::Base::MainBase::quitting || (main != nullptr && main->menuIsLoading)) return;
    const Block* block = MyBlock.get();
    Log::WriteError("pooled LaneObject destroyed Id " + std::to_string(item->Id) + " InstanceId " +
                    std::to_string(item->InstanceId) + " instanceIdOld " + std::to_string(item->InstanceIdOld) +
                    " objectType " + TypeName(ObjectType) + " type " + std::to_string(item->MyType) + " " +
                    Tools::getFullPath(transform()) + " block " +
                    (block != nullptr ? Tools::getFullPath(block->transform()) : std::string("null")));
}

// ---- set-up ----

void LaneObject::Setup(Block* block, int32_t index, const BlockInfo::LaneObject& laneObject, bool child,
                       LaneObject* objectParent) {
    MyTransform = transform();
    MyBlock = block;
    MySiblingIndex = index;
    isChild = child;
    MyParentObject = objectParent;

    if (laneObject.MovementDirection != MovementDirection::ConvertSpeedToLanes) {
        MovementDirection = laneObject.MovementDirection;
        MovementSpeed = laneObject.MovementSpeed;
    }
    propertyFlags = laneObject.flags;
    StoppingDistance = laneObject.StoppingDistance;
    ReactToPlayerDist = laneObject.ReactToPlayedDist;
    groupCurve = laneObject.GroupCurve;

    if (laneObject.CannotCollide && MyColliderHolder) MyColliderHolder->gameObject()->SetActive(false);
    if (laneObject.DisableShadow) {
        ShadowDisabled = true;
        if (Shadow) Shadow->gameObject()->SetActive(false);
    }

    if (engine::Animator* animator = EffectAnimator.get()) {
        animator->speed(static_cast<float>(laneObject.AnimSpeed));
        if (animator->HasParameter(kOffsetId)) animator->SetFloat(kOffsetId, laneObject.AnimOffset);
        if (laneObject.MovementDirection == MovementDirection::ConvertSpeedToLanes)
            animator->SetFloat(BlendId, laneObject.MovementSpeed);
        if (engine::Application::isPlaying()) {
            const FeatureOnOff* features = Features();
            if (features != nullptr && features->manualUpdateLaneObjectAnimators && block != nullptr) {
                animator->keepAnimatorControllerStateOnDisable(true);
                animator->enabled(false);
                block->updateAnimators.push_back(animator);
            }
            if (IsRace() && !CheckFlag(Enums::LaneObjectFlags::MultiplayerAnimationNotCycleBased)) {
                animator->cullingMode(engine::AnimatorCullingMode::AlwaysAnimate);
                SyncObstacleWithTimestamp();
            }
        }
    }

    if (!child) {
        GroupParent = true;
        MyChildObjects.assign(static_cast<size_t>(std::max(laneObject.ChildObjectCount, 0)), nullptr);
    }
    if (RandomizeColorRenderer) RandomizeColor(RandomizeColorRenderer.get());

    if (const ShaderValuesSetter* setter = MyShaderValueSetter.get()) {
        if (auto* renderer = setter->GetComponent<engine::Renderer>()) {
            if (engine::Material* shared = renderer->sharedMaterial()) {
                engine::Material* copy = engine::Instantiate(shared);
                copy->EnableKeyword("ANIMATED_OBJECT");
                copy->SetVector("_ShakeStrength", setter->ShakeStrength);
                copy->SetVector("_ShakeFrequency", setter->ShakeFrequency);
                copy->SetVector("_AnimatedLights", setter->AnimatedLights);
                renderer->sharedMaterial(copy);
            }
        }
    }
}

float LaneObject::GetAdjustedReactToPlayerDist(float distance) {
    const MainCharacterController* runner = Runner();
    const MovementController* active = runner != nullptr ? runner->ActiveController.get() : nullptr;
    if (active == nullptr) return distance;
    const float base = active->BaseMovementSpeed();
    const float withoutSteps = base - active->SpeedIncreased();
    // Without a positive speed below the steps the distance is used as it is.
    if (!(withoutSteps > 0.0f)) return distance;
    return distance * base / withoutSteps;
}

float LaneObject::DistanceToRunner() const {
    const MainCharacterController* runner = Runner();
    if (runner == nullptr) return std::numeric_limits<float>::max();
    const float holderZ = MyColliderHolder ? MyColliderHolder->position().z : transform()->position().z;
    return (TargetWorldPosition.z - runner->transform()->position().z) - (holderZ - transform()->position().z);
}

void LaneObject::Init(bool canMove) {
    Block* block = MyBlock.get();
    if (block == nullptr) return;
    ReactToPlayerDist = std::max(ReactToPlayerDist, MinimumReactDist);
    m_triggered = false;

    const bool hasDirection = MovementDirection != MovementDirection::None;
    if (engine::Animator* animator = EffectAnimator.get()) {
        animator->SetTrigger(ResetId);
        if (hasDirection) {
            if (ObstacleEffectType == EffectType::AnimationIdleAndParticleEffect) {
                animator->SetTrigger(MovingId);
                TriggerEffect(EffectType::ParticleEffect, false);
            } else if (ObstacleEffectType == EffectType::AnimationIdle) {
                animator->SetBool(MovingId, true);
            }
        } else if (ObstacleEffectType == EffectType::None) {
            animator->enabled(false);
        }
    }

    engine::Transform* own = transform();
    if (IsFirstInit) {
        InitialLocalPosition = own->localPosition();
        IsFirstInit = false;
    } else if (canMove) {
        own->localPosition(InitialLocalPosition);
    }
    if (!canMove && ObstacleEffectType == EffectType::None) return;

    if (!block->AlternativeRoute) {
        TargetWorldPosition = own->position();
        if (!IsSuperHeroMode() && IsAnimationReaction(ObstacleEffectType)) {
            if (DistanceToRunner() <= GetAdjustedReactToPlayerDist(ReactToPlayerDist)) {
                m_triggered = true;
                TriggerEffect(ObstacleEffectType, true);
            }
            m_ReactionSpeed = ReactionSpeed;
        }
    }

    const MainCharacterController* runner = Runner();
    const float s = runner != nullptr ? runner->GetDefaultModeBaseMovementSpeed() : 0.0f;
    if (hasDirection && s > 0.01f && MovementSpeed >= 0.001f && StoppingDistance < 0.0f) {
        float scale = s / (s + MovementSpeed);
        if (!std::isfinite(scale)) scale = 1.0f;
        RotateRampToScale(scale);
        if (MovementDirection == MovementDirection::Towards && MyColliderHolder) {
            const engine::Vector3 current = MyColliderHolder->localScale();
            MyColliderHolder->localScale(engine::Vector3(Sign(current.x), Sign(current.y), scale * Sign(current.z)));
        }
    }
}

void LaneObject::RotateRampToScale(float scale) {
    engine::Transform* ramp = RampCollider.get();
    if (ramp == nullptr) return;
    auto* box = ramp->GetComponent<engine::BoxCollider>();
    engine::Vector3 position = ramp->position();
    engine::Vector3 euler = ramp->localEulerAngles();
    engine::Vector3 size = box != nullptr ? box->size() : engine::Vector3(1.0f, 1.0f, 1.0f);
    const engine::Vector3 front = MyColliderHolder ? MyColliderHolder->position() : transform()->position();
    GetScaledRampRotation(scale, position, front, euler, size);
    // The ramp comes closer with the collider holder's scale; only its slope and length are applied.
    ramp->localEulerAngles(euler);
    if (box != nullptr) box->size(size);
}

void LaneObject::GetScaledRampRotation(float scale, engine::Vector3& rampPosition, const engine::Vector3& frontPosition,
                                       engine::Vector3& rampLocalEulerAngles, engine::Vector3& rampColliderSize) {
    // Euler x comes back in [0, 360); a ramp tilted forward reads as a small angle.
    float ex = rampLocalEulerAngles.x;
    if (ex > 180.0f) ex -= 360.0f;
    const float theta = (90.0f - ex) * kDegToRad;
    const float rise = rampColliderSize.y * std::sin(theta);
    const float run = rampColliderSize.y * std::cos(theta) * scale;
    const float phi = std::atan(rise / run) * kRadToDeg;
    rampPosition.z = frontPosition.z + std::fabs(frontPosition.z - rampPosition.z) * scale;
    rampLocalEulerAngles.x = 90.0f - phi;
    rampColliderSize.y = rise / std::sin(phi * kDegToRad);
}

// ---- frame ----

void LaneObject::UpdateManual(float deltaTime) {
    if (gameObject()->layer() == Gval::layer_Collectable() && ObjectType != LaneObjectType::Collectable_SuperHero)
        enabled(false);
    Block* block = MyBlock.get();
    if (block == nullptr || block->MyStatus != Enums::ObjectStatus::Active) return;
    if (updatePaused) {
        if (block->AlternativeRoute) return;
        updatePaused = false;
    }
    const LevelController* level = Level();
    if (isChild || block->AlternativeRoute || (level != nullptr && level->RunEnding)) return;

    MainCharacterController* runner = Runner();
    if (runner == nullptr) {
        if (ObjectType == LaneObjectType::None || Gval::IsCollectable(static_cast<int32_t>(ObjectType))) return;
        Log::WriteWarning(typeid(LaneObject), "LevelController.instance.MainCharacterController null " +
                                                  Tools::getFullPath(transform()) + " MovementDirection " +
                                                  engine::EnumToString(MovementDirection) + " ObjectType " +
                                                  TypeName(ObjectType));
        return;
    }

    const float v = runner->GetMovementSpeed();
    if (MovementDirection != MovementDirection::None && MovementSpeed >= 0.001f && v > 0.01f && LaneObjectGraphics) {
        const auto state = runner->MyState;
        const bool rotating = level != nullptr && level->RotatingWithJunction;
        engine::Vector3 position = LaneObjectGraphics->position();
        if (state == MainCharacterController::CharacterState::Alive && !rotating) {
            const MovementController* active = runner->ActiveController.get();
            const float runnerZ = runner->transform()->position().z + (active != nullptr ? active->Movement.z : 0.0f) + 0.52f;
            const float holderZ = MyColliderHolder ? MyColliderHolder->position().z : transform()->position().z;
            float d = holderZ - runnerZ;
            if (MovementDirection == MovementDirection::Right || MovementDirection == MovementDirection::Left)
                d = d - 0.4f * LevelController::LaneWidth() - StoppingDistance;
            float e = d / v * MovementSpeed;
            if (!(StoppingDistance < 0.0f)) e = std::max(0.0f, e);
            switch (MovementDirection) {
                case MovementDirection::Towards: position.z = TargetWorldPosition.z + e; break;
                case MovementDirection::Right: position.x = TargetWorldPosition.x - e; break;
                case MovementDirection::Left: position.x = TargetWorldPosition.x + e; break;
                case MovementDirection::Up: position.y = TargetWorldPosition.y - e; break;
                case MovementDirection::Down: position.y = TargetWorldPosition.y + e; break;
                default: break;
            }
            LaneObjectGraphics->position(position);
        } else if (state == MainCharacterController::CharacterState::Dead) {
            const float step = MovementSpeed * deltaTime;
            switch (MovementDirection) {
                case MovementDirection::Towards: position.z -= step; break;
                case MovementDirection::Right: position.x += step; break;
                case MovementDirection::Left: position.x -= step; break;
                case MovementDirection::Up: position.y += step; break;
                case MovementDirection::Down: position.y -= step; break;
                default: break;
            }
            LaneObjectGraphics->position(position);
        }
    }

    if (ObstacleEffectType != EffectType::None && ObstacleEffectType != EffectType::AnimationIdle && !EffectTriggeredByCol &&
        !IsSuperHeroMode()) {
        m_ReactionSpeed -= deltaTime;
        if (m_ReactionSpeed <= 0.0f) {
            if (m_nextEffectType != EffectType::None) {
                if (DistanceToRunner() <= GetAdjustedReactToPlayerDist(ReactToPlayerDist) -
                                              GetAdjustedReactToPlayerDist(DistanceBetweenEffects))
                    TriggerEffect(m_nextEffectType, false);
            } else if (!m_triggered) {
                if (DistanceToRunner() <= GetAdjustedReactToPlayerDist(ReactToPlayerDist)) {
                    m_triggered = true;
                    TriggerEffect(ObstacleEffectType, false);
                }
                m_ReactionSpeed = ReactionSpeed;
            }
        }
    }
    if (block->AlternativeRoute) updatePaused = true;
}

float LaneObject::CurrentStateLength() const {
    const engine::Animator* animator = EffectAnimator.get();
    return animator != nullptr ? animator->GetCurrentAnimatorStateInfo(0).length : 0.0f;
}

void LaneObject::FastForward() {
    engine::Animator* animator = EffectAnimator.get();
    if (animator == nullptr) return;
    animator->SetFloat(kAnimStateTimeId, 1.0f);
    for (int i = 0; i < 3; ++i) animator->Update(CurrentStateLength());
}

float LaneObject::PlayParticleReaction(bool followGraphics, bool useLocalRotation) {
    LevelController* level = Level();
    if (level == nullptr) return 0.0f;
    engine::Transform* own = transform();
    EffectPlayer* effect = level->PlayEffect(ParticleEffect, own->position(), followGraphics ? LaneObjectGraphics.get() : nullptr,
                                             this, 0.0f, true, false, false);
    if (effect == nullptr) return 0.0f;
    if (useLocalRotation)
        effect->transform()->localRotation(own->localRotation());
    else
        effect->transform()->rotation(own->localRotation());
    effect->transform()->position(own->position());
    return effect->GetDuration();
}

void LaneObject::TriggerEffect(EffectType effectType, bool fastforwrdEffect) {
    engine::Animator* animator = EffectAnimator.get();
    float duration = 0.0f;
    switch (effectType) {
        case EffectType::ParticleEffect:
            duration = PlayParticleReaction(true, false);
            if (!TriggeredOnce) m_triggered = false;
            m_nextEffectType = EffectType::None;
            break;
        case EffectType::Animation:
            if (animator == nullptr) break;
            if (m_nextEffectType != EffectType::None) {
                animator->SetTrigger(kPlay_2Id);
            } else {
                animator->SetTrigger(kPlayId);
                if (!fastforwrdEffect && SoundEffectOnReact != AudioEffectClips::None) {
                    if (AudioSystem* audio = AudioSystem::instance()) audio->playEffectClip(SoundEffectOnReact, true);
                }
            }
            if (fastforwrdEffect) FastForward();
            if (!TriggeredOnce) m_triggered = false;
            m_nextEffectType = EffectType::None;
            duration = CurrentStateLength();
            break;
        case EffectType::ParticleEffectAndAnimation:
            duration = PlayParticleReaction(false, true);
            m_nextEffectType = EffectType::Animation;
            break;
        case EffectType::AnimationAndParticleEffect:
            if (animator == nullptr) break;
            duration = CurrentStateLength();
            animator->SetTrigger(kPlayId);
            m_nextEffectType = EffectType::ParticleEffect;
            break;
        case EffectType::AnimationParticleAnimation:
            if (animator == nullptr) break;
            animator->SetTrigger(kPlayId);
            m_nextEffectType = EffectType::ParticleEffectAndAnimation;
            duration = CurrentStateLength();
            break;
        case EffectType::AnimationAndInteractAnimation:
            if (animator == nullptr) break;
            animator->SetTrigger(kPlayId);
            if (fastforwrdEffect) FastForward();
            ReactToPlayerDist = std::fabs(MyColliderHolder ? MyColliderHolder->localPosition().z : 0.0f) + InteractDistance;
            m_nextEffectType = EffectType::InteractAnimation;
            duration = CurrentStateLength();
            break;
        case EffectType::InteractAnimation:
            if (animator == nullptr) break;
            animator->SetTrigger(kPlay2Id);
            if (fastforwrdEffect) FastForward();
            m_nextEffectType = EffectType::None;
            duration = CurrentStateLength();
            break;
        default:
            break;
    }
    m_ReactionSpeed += duration;
}

// ---- fly-off, colliders, pools ----

void LaneObject::FlyOffEnd() {
    if (flyOffCoroutineHandle.IsValid()) {
        // The flight runs on the shared scheduler; a routine bound to the object is stopped as well.
        if (flyOffCoroutineHandle.IsRunning() && !engine::StopCoroutine(*this, flyOffCoroutineHandle))
            engine::RoutineScheduler::Shared().Kill(flyOffCoroutineHandle);
        flyOffCoroutineHandle.Clear();
    }
    if (engine::Transform* own = transform()) {
        const MainCharacterController* runner = Runner();
        if (runner != nullptr) {
            engine::Vector3 position = own->position();
            position.z = runner->transform()->position().z - 100.0f;
            own->position(position);
        }
    }
    EnableColliders(true);
    if (LevelController* level = Level()) {
        auto& flying = level->laneObjectsFlyingOff;
        flying.erase(std::remove_if(flying.begin(), flying.end(),
                                    [this](const engine::Ptr<engine::Behaviour>& entry) { return entry.get() == this; }),
                     flying.end());
    }
    MyBlock = originalBlock;
    originalBlock = nullptr;
}

void LaneObject::EnableColliders(bool enable) {
    if (engine::Transform* holder = MyColliderHolder.get(); holder != nullptr && holder != transform())
        holder->gameObject()->SetActive(enable);
    if (engine::Transform* ramp = RampCollider.get()) ramp->gameObject()->SetActive(enable);
    if (engine::Collider* collider = MyCollider.get()) collider->enabled(enable);
}

void LaneObject::ClearMoveTowards() {
    // A running flight ends and the mover is cleaned up; the object keeps it for its next flight.
    if (std::shared_ptr<MoveTowardsTarget> mover = moveTowardsTarget) mover->HandleDestroyComponent();
}

void LaneObject::AboutToReturnToPool(Block* /*originalBlock*/) {
    ClearMoveTowards();
    if (flyOffCoroutineHandle.IsValid()) FlyOffEnd();
    if (isExtraCollectable != 0) {
        isExtraCollectable = 0;
        MyBlock = nullptr;
        return;
    }
    Block* block = MyBlock.get();
    if (IsFirstInit || block == nullptr) {
        Log::WriteError("AboutToReturnToPool called for object twice");
        return;
    }
    if (isChild) {
        if (LaneObject* parent = MyParentObject.get()) {
            parent->SetChild(MySiblingIndex, nullptr);
            MyParentObject = nullptr;
        } else {
            Log::WriteError("MyParentObject is null on object " + TypeName(ObjectType) + " " + Tools::getFullPath(transform()));
        }
    } else if (MySiblingIndex >= 0 && static_cast<size_t>(MySiblingIndex) < block->MyLaneObjects.size()) {
        block->MyLaneObjects[static_cast<size_t>(MySiblingIndex)] = nullptr;
    } else {
        Log::WriteError("MySiblingIndex oob " + std::to_string(MySiblingIndex) + " objectType " + TypeName(ObjectType) + " " +
                        Tools::getFullPath(transform()));
    }
    IsFirstInit = true;
    MyBlock = nullptr;
}

void LaneObject::SyncObstacleWithTimestamp() {
    engine::Animator* animator = EffectAnimator.get();
    if (animator == nullptr || CheckFlag(Enums::LaneObjectFlags::MultiplayerAnimationNotCycleBased)) return;
    const LevelController* level = Level();
    const double runMillis = level != nullptr ? static_cast<double>(level->runDurationMicros) / 1000.0 : 0.0;
    const double phase = std::fmod(static_cast<double>(animator->speed()) * runMillis, 10000.0) / 10000.0;
    animator->Play(LoopId, 0, static_cast<float>(phase));
}

// ---- groups ----

void LaneObject::SetChild(int32_t index, LaneObject* child) {
    if (!GroupParent) {
        Log::WriteError("Tried to set child, even when object was marked as child.");
        return;
    }
    if (index >= 0 && static_cast<size_t>(index) < MyChildObjects.size()) MyChildObjects[static_cast<size_t>(index)] = child;
    if (ShadowDisabled && child != nullptr && child->Shadow) child->Shadow->gameObject()->SetActive(false);
}

void LaneObject::SetMyBlock(Block* block) { MyBlock = block; }

bool LaneObject::HasCollisionAnim(Enums::CollisionAnimType type) const {
    if (collisionAnimTypes.empty()) return type == Enums::CollisionAnimType::Default;
    return std::find(collisionAnimTypes.begin(), collisionAnimTypes.end(), type) != collisionAnimTypes.end();
}

Enums::CollisionAnimType LaneObject::GetRandomCollisionAnim() const {
    if (collisionAnimTypes.empty()) return Enums::CollisionAnimType::Default;
    return collisionAnimTypes[static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(collisionAnimTypes.size())))];
}

engine::Vector3 LaneObject::GetCurvedChildOffset(int32_t childIndex, uint8_t speed) const {
    const CurveController* curves = CurveController::Instance();
    const auto curveIndex = static_cast<size_t>(groupCurve);
    if (groupCurve == Enums::GroupCurve::None || curves == nullptr || curveIndex >= curves->GroupCurves2.size())
        return engine::Vector3();
    const CurveController::GroupCurveSettings& entry = curves->GroupCurves2[curveIndex];
    engine::Vector3 offset(0.0f, 0.0f, entry.ChildSpacing * static_cast<float>(childIndex));
    const MainCharacterController* runner = Runner();
    const BasicRunnerController* basic = runner != nullptr ? runner->BasicRunner.get() : nullptr;
    const RunnerSettings::BasicRunnerSettings* settings = basic != nullptr ? basic->Settings : nullptr;
    const GeneralConfigsAsset* tuning = General();
    if (tuning != nullptr && settings != nullptr &&
        tuning->CheckFlag(GeneralConfigsAsset::BOOLEANFLAGS::CollectableCurvesScaleWithSpeed) && settings->MovementSpeed > 0.0f &&
        tuning->SpeedIncreaseSteps != 0) {
        offset.z *= (settings->MaxMovementSpeed / settings->MovementSpeed - 1.0f) / static_cast<float>(tuning->SpeedIncreaseSteps) *
                        static_cast<float>(speed) +
                    1.0f;
    }
    const float c = entry.curve.Evaluate(static_cast<float>(childIndex));
    switch (groupCurve) {
        case Enums::GroupCurve::LeftOneLane:
        case Enums::GroupCurve::LeftTwoLanes: offset.x -= c * LevelController::LaneWidth(); break;
        case Enums::GroupCurve::RightOneLane:
        case Enums::GroupCurve::RightTwoLanes: offset.x += c * LevelController::LaneWidth(); break;
        case Enums::GroupCurve::FullJump:
        case Enums::GroupCurve::JumpFirstHalf:
        case Enums::GroupCurve::JumpLastHalf:
        case Enums::GroupCurve::JumpDownFromH2: offset.y += c * (settings != nullptr ? settings->JumpHeight : 0.0f); break;
        default: return engine::Vector3();
    }
    return offset;
}

// ---- queries ----

engine::Vector3 LaneObject::ObstacleCenter() const {
    const auto* box = dynamic_cast<const engine::BoxCollider*>(MyCollider.get());
    if (box == nullptr) {
        Log::WriteError("Attempted to get obstacle center from a LaneObject which does not have a BoxCollider. Might not be a "
                        "mistake but this situation is not yet handled.");
        return engine::Vector3();
    }
    return box->transform()->position() + box->center();
}

engine::Vector3 LaneObject::ObstacleSize() const {
    const auto* box = dynamic_cast<const engine::BoxCollider*>(MyCollider.get());
    if (box == nullptr) {
        Log::WriteError("Attempted to get obstacle size from a LaneObject which does not have a BoxCollider. Might not be a "
                        "mistake but this situation is not yet handled.");
        return engine::Vector3();
    }
    return box->size();
}

engine::Vector3 LaneObject::GetCenterPosition() const {
    const engine::Collider* collider = MyCollider.get();
    const engine::Transform* own = transform();
    if (collider == nullptr) return own->position();
    if (const auto* box = dynamic_cast<const engine::BoxCollider*>(collider)) return own->TransformPoint(box->center());
    if (const auto* sphere = dynamic_cast<const engine::SphereCollider*>(collider)) return own->TransformPoint(sphere->center());
    return own->TransformPoint(collider->transform()->localPosition());
}

engine::Vector3 LaneObject::GetFrontPosition() const {
    const engine::Collider* collider = MyCollider.get();
    if (collider == nullptr) return transform()->position();
    float extent = collider->bounds().extents.z;
    if (const engine::Transform* ramp = RampCollider.get()) {
        if (const auto* box = ramp->GetComponent<engine::BoxCollider>()) extent += box->size().z;
    }
    return GetCenterPosition() - engine::Vector3(0.0f, 0.0f, extent);
}

engine::Vector3 LaneObject::GetBackPosition() const {
    const engine::Collider* collider = MyCollider.get();
    if (collider == nullptr) return transform()->position();
    float extent = collider->bounds().extents.z;
    if (const engine::Transform* ramp = RampCollider.get()) {
        if (const auto* box = ramp->GetComponent<engine::BoxCollider>()) extent += box->size().z;
    }
    return GetCenterPosition() + engine::Vector3(0.0f, 0.0f, extent);
}

engine::Vector3 LaneObject::GetBottomPosition() const {
    const engine::Collider* collider = MyCollider.get();
    if (collider == nullptr) return transform()->position();
    return GetCenterPosition() - engine::Vector3(0.0f, collider->bounds().extents.y, 0.0f);
}

engine::Vector3 LaneObject::GetTopPosition() const {
    if (const engine::Collider* collider = MyCollider.get()) {
        const engine::Bounds bounds = collider->bounds();
        return {bounds.center.x, bounds.max().y, bounds.center.z};
    }
    return transform()->position() + engine::Vector3(0.0f, GetHeight(LaneObjectHeight), 0.0f);
}

int32_t LaneObject::GetOccupiedLane() const { return LevelController::GetClosestLane(ObstacleCenter().x); }

void LaneObject::GetOccupiedLanes(std::vector<int32_t>& lanes) const {
    const engine::Collider* collider = MyCollider.get();
    const float extentX = collider != nullptr ? collider->bounds().extents.x : 0.0f;
    const float centerX = ObstacleCenter().x;
    const float width = LevelController::LaneWidth();
    for (int32_t i = 0; i < LaneObjectWidth; ++i) {
        const int32_t lane = LevelController::GetClosestLane(centerX - extentX + (static_cast<float>(i) + 0.5f) * width);
        if (std::find(lanes.begin(), lanes.end(), lane) == lanes.end()) lanes.push_back(lane);
    }
}

Enums::LAYER LaneObject::GetTopLayer() const {
    switch (LaneObjectHeight) {
        case Enums::LaneObjectHeight::OneLayer: return Enums::LAYER::Middle;
        case Enums::LaneObjectHeight::TwoLayers: return Enums::LAYER::Top;
        default: return Enums::LAYER::Bottom;
    }
}

bool LaneObject::CanBeDestroyed() const {
    return (destroyType == Enums::LaneObjectDestroyType::Default || destroyType == Enums::LaneObjectDestroyType::FlyOff) &&
           !RampCollider && ObjectType != LaneObjectType::Collectable_SuperHero && ObjectType != LaneObjectType::Obstacle_Trigger;
}

bool LaneObject::IsCollectable() const {
    return gameObject()->layer() == Gval::layer_Collectable() || Gval::IsCollectable(static_cast<int32_t>(ObjectType));
}

bool LaneObject::IsSunken() const {
    if (!CanSink() || !LaneObjectGraphics) return false;
    const LevelController* level = Level();
    const float ground = level != nullptr ? level->CurrentGroundY() : 0.0f;
    return LaneObjectGraphics->position().y < ground - 0.8f;
}

std::string LaneObject::GetBlockDebugString() const {
    const Block* block = MyBlock.get();
    return block != nullptr ? block->gameObject()->name() : std::string("null");
}

// ---- statics ----

const GeneralConfigsAsset* LaneObject::General() {
    const ResLoad* loader = ResLoad::instance();
    return loader != nullptr ? loader->GeneralConfigs.get() : nullptr;
}

float LaneObject::GetHeight(Enums::LaneObjectHeight obstacleHeight) {
    const float layer = LevelController::LayerHeight();
    switch (obstacleHeight) {
        case Enums::LaneObjectHeight::OneLayer: return layer;
        case Enums::LaneObjectHeight::TwoLayers: return 2.0f * layer;
        default: return 0.0f;
    }
}

void LaneObject::CalculateColliderSize(const engine::Vector3& colSize, const engine::Vector3& colCenter, uint8_t obstacleWidth,
                                       Enums::LaneObjectHeight obstacleHeight, Enums::HOLESIZE holeSize,
                                       engine::Vector3& outSize, engine::Vector3& outCenter) {
    const float layer = LevelController::LayerHeight();
    const float h = GetHeight(obstacleHeight);
    const float g = holeSize == Enums::HOLESIZE::OneLayer ? layer : holeSize == Enums::HOLESIZE::HalfLayer ? 0.5f * layer : 0.0f;
    outCenter = engine::Vector3(0.0f, (h + g) / 2.0f, colCenter.z);
    outSize = engine::Vector3(LevelController::LaneWidth() * static_cast<float>(obstacleWidth) * 0.9f, h - g, colSize.z);
}

bool LaneObject::CalculateColliderSize(const engine::Collider* collider, uint8_t obstacleWidth,
                                       Enums::LaneObjectHeight obstacleHeight, Enums::HOLESIZE holeSize,
                                       engine::Vector3& outSize, engine::Vector3& outCenter) {
    const auto* box = dynamic_cast<const engine::BoxCollider*>(collider);
    if (box == nullptr) return false;
    CalculateColliderSize(box->size(), box->center(), obstacleWidth, obstacleHeight, holeSize, outSize, outCenter);
    if (outSize.y < 0.001f) {
        Log::WriteError("Collider has no size. obstacleHeight " + engine::EnumToString(obstacleHeight) + " holeSize " +
                        engine::EnumToString(holeSize) + " " + Tools::getFullPath(collider->transform()));
    }
    return true;
}

void LaneObject::CalculateAndSetColliderSize(engine::Collider* collider, uint8_t obstacleWidth,
                                             Enums::LaneObjectHeight obstacleHeight, Enums::HOLESIZE holeSize) {
    auto* box = dynamic_cast<engine::BoxCollider*>(collider);
    engine::Vector3 size;
    engine::Vector3 center;
    if (box == nullptr || !CalculateColliderSize(box, obstacleWidth, obstacleHeight, holeSize, size, center)) return;
    box->center(center);
    box->size(size);
}

void LaneObject::RandomizeColor(engine::Renderer* renderer) {
    const GeneralConfigsAsset* tuning = General();
    if (renderer == nullptr || tuning == nullptr || tuning->ObjectRandomizeColorPalette.empty()) return;
    const auto& palette = tuning->ObjectRandomizeColorPalette;
    if (engine::Material* material = renderer->material())
        material->color(palette[static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(palette.size())))]);
}

// ---- props, ramps, temporary objects ----

void Prop::Init(const BlockInfo::Prop& propData) {
    if (propData.DisableShadow && Shadow) Shadow->gameObject()->SetActive(false);
    if (RandomizeColorRenderer) LaneObject::RandomizeColor(RandomizeColorRenderer.get());
}

void Ramp::Awake() {
    MyCollider = GetComponent<engine::Collider>();
    MyLaneObject = GetComponentInParent<LaneObject>(true);
}

void TempObject::Update() {
    if (!destroyAfterPlayerPasses) return;
    const MainCharacterController* runner = Runner();
    const MovementController* active = runner != nullptr ? runner->ActiveController.get() : nullptr;
    if (active != nullptr && active->transform()->position().z > transform()->position().z)
        engine::Object::Destroy(gameObject());
}
