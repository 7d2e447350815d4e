// A lane object's answer to the runner's hits: the head-on or side classification, the runner's reaction
// through its controller, the smashing of the object (coins, destroy effect) and its fly-off.
#include <cmath>
#include <string>

#include "characters/CharacterInfoAsset.h"
#include "characters/CharacterModelAsset.h"
#include "characters/skills/PowerUps.h"
#include "core/GameUtil.h"
#include "core/Gval.h"
#include "core/Log.h"
#include "core/Main.h"
#include "core/MainBase.h"
#include "core/RuntimeStatistics.h"
#include "core/Tools.h"
#include "data/DataHandler.h"
#include "data/FeatureOnOff.h"
#include "data/GeneralConfigsAsset.h"
#include "data/Settings.h"
#include "engine/math/Mathf.h"
#include "engine/physics/SphereCollider.h"
#include "engine/random/Random.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/time/Time.h"
#include "level/Block.h"
#include "level/LaneObject.h"
#include "level/LevelController.h"
#include "runner/EnergyController.h"
#include "runner/MainCharacterController.h"
#include "runner/MovementController.h"

using Enums::CollisionAnimType;
using Enums::LaneObjectDestroyType;

namespace {

LevelController* Level() { return LevelController::instance(); }

// Without the main object or its statistics the game counts as no race, so step 9 of ProcessHit
// grants no immunity and the smashing in step 11 stays open to the player.
bool IsRace() {
    const Main* main = Main::instance();
    const RuntimeStatistics* stats = main != nullptr ? main->RuntimeStatisticsValues : nullptr;
    return stats != nullptr && stats->PlayMode == Enums::PLAYMODE::multiplayer;
}

bool ImmortalSwitch() {
    const Settings* settings = Settings::instance();
    const FeatureOnOff* features = settings != nullptr ? settings->featuresAsset.get() : nullptr;
    return features != nullptr && features->Immortal;
}

// A ratio within 0.0001 of 0 counts as 0.
float Snap(float ratio) { return ratio > -0.0001f && ratio < 0.0001f ? 0.0f : ratio; }

// The forward factor of objects that the selected character smashes away; 1 without its model asset.
float HitZModifier() {
    // Each missing link on the way to the model asset ends in factor 1, which leaves the forward
    // throw in FlyOffHandler unscaled.
    const ResLoad* loader = ResLoad::instance();
    const CharacterInfoAsset* characters = loader != nullptr ? loader->characterInfoAsset.get() : nullptr;
    DataHandler* data = DataHandler::instance();
    if (characters == nullptr || data == nullptr) return 1.0f;
    const Enums::Character selected = data->SelectedCharacter();
    if (selected == Enums::Character::None) return 1.0f;
    const CharacterModelAsset* model = characters->Record(selected).characterModelAsset.get();
    return model != nullptr ? model->hitZModifier : 1.0f;
}

bool IsPlayer(const MainCharacterController* hub) {
    return hub != nullptr && hub->characterType == Enums::CharacterType::Player;
}

}  // namespace

// The choice is stored with SetCollisionAnim, which replaces the whole list by one entry.
// ProcessHit reads that list again in step 12, where Default adds the push back.
void LaneObject::ChooseMovingSideCollisionAnim(const MovementController& charController, const engine::Vector3& center,
                                               const engine::Vector3& hitPoint) {
    // With a single hit the side follows from the hit point: a centre at x 1.0 and a hit at x 0.6
    // give Side_Spin_R, while equal values give Side_Spin_L.
    if (charController.HitCount <= 1) {
        SetCollisionAnim(center.x > hitPoint.x ? CollisionAnimType::Side_Spin_R : CollisionAnimType::Side_Spin_L);
        return;
    }
    const engine::Vector3 runnerCenter = charController.GetCenterInWorld();
    bool left = false;
    bool right = false;
    // HitCount and the size of HitsUnsorted are separate values; the smaller one bounds the loop,
    // so it cannot index past the end.
    const int32_t count = std::min<int32_t>(charController.HitCount, static_cast<int32_t>(charController.HitsUnsorted.size()));
    for (int32_t i = 0; i < count; ++i) {
        const engine::Collider* collider = charController.HitsUnsorted[static_cast<size_t>(i)].collider();
        if (collider == nullptr) continue;
        const LaneObject* other = collider->GetComponent<LaneObject>();
        if (other == nullptr) other = collider->GetComponentInParent<LaneObject>(true);
        if (other == nullptr || other->gameObject()->layer() != Gval::layer_Obstacle() ||
            other->ObjectType == Enums::LaneObjectType::Obstacle_T)
            continue;
        const engine::Vector3 top = other->GetTopPosition();
        // An object whose top lies below the runner's centre is too low to squeeze the runner and
        // counts for neither side.
        if (top.y < runnerCenter.y) continue;
        if (top.x < runnerCenter.x)
            left = true;
        else
            right = true;
    }
    // Squish_Side needs at least one tall object on both sides of the runner. Objects on one side
    // only, or none that qualify, give Default.
    SetCollisionAnim(left && right ? CollisionAnimType::Squish_Side : CollisionAnimType::Default);
}

void LaneObject::ProcessHit(MovementController* charController, const engine::RaycastHit& hit) {
    // Counted before every early return, so hits that are ignored further down are included.
    ++ProcessHitCalls;
    // 1. A reaction played by the collision itself.
    if (EffectTriggeredByCol) TriggerEffect(ObstacleEffectType, false);
    // The collision reaction above needs no controller and has already been started at this point.
    if (charController == nullptr) return;

    // 2. A face turned away from the runner.
    const engine::Vector3 center = charController->GetCenterInWorld(hit.distance());
    // The runner advances towards larger z, so a face it can run into has a negative normal z. A
    // normal z of exactly 0, as on a side wall, passes and is classified below.
    if (hit.normal().z > 0.0f) return;

    // 3. Zero coordinates of the hit point come from the collider's point closest to the runner.
    engine::Vector3 point = hit.point();
    // Coordinates are replaced one by one: a point (0, 1.2, 30) keeps its y and z and takes only x
    // from the closest point.
    if (engine::Mathf::Approximately(point.x, 0.0f) || engine::Mathf::Approximately(point.y, 0.0f) ||
        engine::Mathf::Approximately(point.z, 0.0f)) {
        const engine::Collider* collider = MyCollider.get();
        const engine::Vector3 closest =
            collider != nullptr ? collider->ClosestPoint(charController->GetCenterInWorld()) : engine::Vector3();
        if (engine::Mathf::Approximately(point.x, 0.0f)) point.x = closest.x;
        if (engine::Mathf::Approximately(point.y, 0.0f)) point.y = closest.y;
        if (engine::Mathf::Approximately(point.z, 0.0f)) point.z = closest.z;
    }

    // 4. How full the hit is, as fractions of the runner's size.
    const float dy = center.y - point.y;
    // The ratio drops the sign, so the tests below also look at dy, which is negative when the hit
    // point lies above the runner's centre. With a height of 2 and dy of -0.5, rv is 0.25.
    const float rv = Snap(std::fabs(dy) / charController->CharacterHeight());
    const float rh = Snap(std::fabs(center.x - point.x) / charController->CharacterWidth());
    const GeneralConfigsAsset* tuning = General();
    // Without the tuning asset the threshold is 0 and no ratio is below it. Neither direction is
    // then full, and only an object with CheckMovingSideCollision can still be hit head-on.
    const float threshold = tuning != nullptr ? tuning->FullHitThreshold : 0.0f;
    bool fullHeight = rv < threshold;
    // Not full height with the hit point below the runner's centre: it passes over the object.
    if (!fullHeight && dy > 0.0f) return;
    // A hit point about a whole character height or more above the centre never counts as full
    // width. With height 2, centre y 1 and point y 3, rv is 1 and the hit goes to the side branch.
    bool fullWidth = rh < threshold && !(rv >= 0.999f && dy < 0.0f);

    // 5. A moving object picks the runner's knock-out animation and always hits in full.
    if (CheckFlag(Enums::LaneObjectFlags::CheckMovingSideCollision)) {
        // This runs after the return for objects that are passed over, so those keep their
        // animation list. Forcing both values to true keeps step 6 from turning the hit into a
        // side hit.
        ChooseMovingSideCollisionAnim(*charController, center, point);
        fullHeight = true;
        fullWidth = true;
    }

    // 6. A side hit.
    if (!(fullHeight && fullWidth) && !(dy < 0.0f && fullWidth && engine::Mathf::Approximately(rh, 0.0f))) {
        // One hit without full height still goes on as head-on: a point above the centre whose
        // sideways ratio was snapped to 0. With a threshold of 0.3 and rv 0.6, rh 0 is head-on,
        // while rh 0.2 ends here.
        charController->SideCollision(this);
        return;
    }

    // 7. On a ramp the object just ahead of its entry is not met yet.
    if (charController->IsOnRamp) {
        const float z = charController->transform()->position().z;
        // With a ramp entered at z 100, a hit at runner z 108 is ignored. At z 112 the runner
        // leaves the ramp first and the hit counts.
        if (z - charController->rampEnterPosZ <= 10.0f) return;
        charController->ExitRamp(false);
    }

    // 8. A switched-off collider.
    const engine::Collider* collider = MyCollider.get();
    // Side hits have returned before this test, so it holds back full hits only.
    if (collider == nullptr || !collider->gameObject()->activeInHierarchy() || !collider->enabled()) return;

    // 9. Race immunity.
    MainCharacterController* hub = charController->MainController.get();
    // Invulnerability covers every racer, the immortal switch only the player. Outside a race
    // neither is looked at here.
    if (IsRace() && hub != nullptr && (hub->isInvulnerable || (IsPlayer(hub) && ImmortalSwitch()))) return;

    // 10. The runner's own reaction to a full hit.
    charController->HeadOnCollision(this);

    // 11. Power left: the object is smashed where it can be.
    LevelController* level = Level();
    const EnergyController* energy = level != nullptr ? level->energyController.get() : nullptr;
    // Without a level or an energy controller there is no power, and the hit is treated as fatal
    // in step 12.
    if (energy != nullptr && energy->HasEnergyLeft(Enums::EnergyType::Power)) {
        if (const Block* block = MyBlock.get(); block != nullptr && block->MyStatus != Enums::ObjectStatus::Active) {
            Log::WriteError("Full hit to object in not active block " + engine::EnumToString(block->MyStatus) + " " +
                            Tools::getFullPath(transform()));
            if (hub != nullptr) hub->MoveToSafeLane(false, false);
            return;
        }
        // This overwrites the object's own field, so the object stays Indestructible after this
        // hit as well.
        if (!CanBeDestroyed()) destroyType = LaneObjectDestroyType::Indestructible;
        // IsPlayer is false for a null hub, so hub is set from here on and MoveToSafeLane below
        // needs no check. Other runners, and everyone in a race, leave the object whole.
        if (!IsPlayer(hub) || IsRace()) return;
        if (destroyType != LaneObjectDestroyType::Indestructible && tuning != nullptr &&
            tuning->CheckFlag(static_cast<int32_t>(GeneralConfigsAsset::BOOLEANFLAGS::EnableDestructionRange)))
            SpawnCoinsFromThisObject();
        // Disappear and Fall match neither branch and get only the coins. FlyOff is called without
        // its own effect, as PlayDestroyEffect has just played one, and with true so that a
        // repeated hit is not logged.
        if (destroyType == LaneObjectDestroyType::Default || destroyType == LaneObjectDestroyType::FlyOff) {
            PlayDestroyEffect();
            FlyOff(false, true);
        } else if (destroyType == LaneObjectDestroyType::Indestructible) {
            hub->MoveToSafeLane(false, false);
        }
        return;
    }

    // 12. A fatal hit: the runner stops in front of the object and, for the standard knock-out, is pushed
    // back.
    if (charController->MovementState == Enums::MOVEMENTSTATE::Dead) return;
    engine::Transform* runner = charController->transform();
    engine::Vector3 position = runner->position();
    const engine::SphereCollider* stand = charController->StandCollider.get();
    // With a hit at z 50 and a radius of 0.4 the runner is put at z 49.1. The standard knock-out
    // then moves it on to 47.6.
    position.z = point.z - (stand != nullptr ? stand->radius() : 0.0f) - 0.5f;
    runner->position(position);
    // An empty list counts as the standard knock-out; a list without Default leaves the runner
    // where it was just put.
    if (collisionAnimTypes.empty() || HasCollisionAnim(CollisionAnimType::Default)) {
        position.z -= 1.5f;
        GameUtil::TransitionToPosition(runner, position, 0.25f, false);
    }
}

void LaneObject::SpawnCoinsFromThisObject() {
    const GeneralConfigsAsset* tuning = General();
    // The doubling covers the extra coins too: 5 from the tuning and 3 extra give 8, or 16 with
    // double coins. Without the tuning asset only the extra coins remain.
    int32_t amount = (tuning != nullptr ? tuning->destructionCoinSettings.CoinsFromDestroyedObstacles : 0) + ExtraCoinsOnDestroy;
    if (Brisko::Skills::DoubleCoinsSkill::DoubleCoinsActive) amount *= 2;
    if (LevelController* level = Level()) level->SpawnCoinsFromObject(amount, MyTransform.get());
}

void LaneObject::PlayDestroyEffect() {
    LevelController* level = Level();
    if (level == nullptr) return;
    const MainCharacterController* hub = level->MainCharacterController.get();
    engine::Transform* follow = nullptr;
    if (hub != nullptr) follow = hub->CharacterWeapon ? hub->CharacterWeapon.get() : hub->RightHand.get();
    level->PlayEffect(ResLoad::EffectPrefabs::Effect_Character_Obstacle_Collision_01, transform()->position(), follow, nullptr,
                      0.0f, false, false, false);
}

void LaneObject::FlyOff(bool playDestroyEffect, bool warnIfDouble) {
    // The handle stays valid for the whole flight, so two routines never move the same object at
    // once.
    if (flyOffCoroutineHandle.IsValid()) {
        if (!warnIfDouble) Log::WriteError("already flying off " + Tools::getFullPath(transform()));
        return;
    }
    if (playDestroyEffect) {
        if (LevelController* level = Level())
            level->PlayEffect(ResLoad::EffectPrefabs::Effect_Character_Power_Boom, GetFrontPosition(), nullptr, nullptr, 0.0f,
                              false, false, false);
    }
    if (engine::Transform* shadow = Shadow.get()) shadow->gameObject()->SetActive(false);
    flyOffCoroutineHandle = engine::RoutineScheduler::Shared().Run(FlyOffHandler(engine::Ptr<LaneObject>(this)));
}

// The pointer is taken by value, so the coroutine frame keeps its own copy across suspensions. Raw
// pointers are fetched from it anew after each wait, because the object can be destroyed between
// frames.
engine::Routine LaneObject::FlyOffHandler(engine::Ptr<LaneObject> laneObject) {
    float destroyAnimDuration = 2.0f;
    engine::Vector3 movement;
    engine::Vector3 rotation;
    {
        LaneObject* self = laneObject.get();
        if (self == nullptr) co_return;
        const LevelController* level = Level();
        const MainCharacterController* hub = level != nullptr ? level->MainCharacterController.get() : nullptr;
        const MovementController* active = hub != nullptr ? hub->ActiveController.get() : nullptr;
        // A faster runner throws harder: with a maximum delta time of 0.1, a is 20.1 at Movement.z
        // 0 and 40.1 at 2.
        const float a = engine::Time::maximumDeltaTime() + 20.0f + 10.0f * (active != nullptr ? active->Movement.z : 0.0f);
        // Cosmetic: the engine's own generator, not the level's seeded ones; drawn in this order.
        movement.x = engine::Random::Range(-a / 2.0f, a / 2.0f);
        // For a = 40 the upward speed lies between 60 and 80 and the forward speed between 30 and
        // 40 before the modifier.
        movement.y = engine::Random::Range(1.5f * a, 2.0f * a);
        movement.z = HitZModifier() * engine::Random::Range(0.75f * a, a);
        rotation.x = engine::Random::Range(-a, a) * 0.5f;
        rotation.y = engine::Random::Range(-a, a);
        rotation.z = engine::Random::Range(-a, a);
        // One common factor changes the speed of the spin but not its axis.
        rotation = rotation * engine::Random::Range(2.0f, 10.0f);
        // The block must be saved before MyBlock is cleared, or the end of the flight would have
        // no block to give back.
        self->originalBlock = self->MyBlock;
        self->MyBlock = nullptr;
        self->EnableColliders(false);
        if (LevelController* owner = Level()) {
            auto& flying = owner->laneObjectsFlyingOff;
            bool listed = false;
            // The scan keeps the object from being listed twice when it flies off again while its
            // entry is still there.
            for (const auto& entry : flying) listed |= entry.get() == self;
            if (!listed) flying.emplace_back(self);
        }
    }
    for (;;) {
        LaneObject* self = laneObject.get();
        // Destroyed with its block mid-flight: nothing is left to end.
        if (self == nullptr) co_return;
        engine::Transform* own = self->transform();
        // Running out of time, losing the transform or being switched off all leave the loop
        // towards FlyOffEnd; only a destroyed object skips it.
        if (!(destroyAnimDuration > 0.0f) || own == nullptr || !own->gameObject()->activeInHierarchy()) break;
        const float dt = Brisko::Base::MainBase::deltaTime;
        // The spin is applied in the object's own space and the throw to its world position, so
        // turning does not bend the path.
        own->Rotate(rotation * dt, engine::Space::Self);
        own->position(own->position() + movement * dt);
        destroyAnimDuration -= dt;
        co_await engine::NextFrame{};
    }
    LaneObject* self = laneObject.get();
    if (self == nullptr) co_return;
    // The routine ends by itself: its handle is cleared before the end of the flight.
    self->flyOffCoroutineHandle.Clear();
    self->FlyOffEnd();
}
