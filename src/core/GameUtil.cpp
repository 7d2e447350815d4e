#include "core/GameUtil.h"

#include "assets/ResLoad.h"
#include "core/Log.h"
#include "core/Main.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/tween/Tweens.h"
#include "level/LaneObject.h"

Mission* GameUtil::GetCurrentMission() {
    Main* main = Main::instance();
    if (main == nullptr) return nullptr;
    const RuntimeStatistics& stats = *main->RuntimeStatisticsValues;
    if (stats.MissionType() == Enums::MissionType::None) return nullptr;
    ResLoad* loader = ResLoad::instance();
    MissionsAsset* missions = loader != nullptr ? loader->missionsAsset.get() : nullptr;
    int32_t index = stats.CurrentMissionIndex();
    if (missions == nullptr || index < 0 || index >= static_cast<int32_t>(missions->Missions.size())) return nullptr;
    return &missions->Missions[static_cast<size_t>(index)];
}

float GameUtil::GetBoxColliderHeight(const engine::Collider* collider) {
    const auto* box = dynamic_cast<const engine::BoxCollider*>(collider);
    if (box == nullptr) {
        Log::WriteError("Collider is null or not a BoxCollider");
        return -1.0f;
    }
    return box->bounds().max().y;
}

LaneObject* GameUtil::GetLaneObjectFromCollider(const engine::Collider* collider) {
    if (collider == nullptr) return nullptr;
    return collider->GetComponentInParent<LaneObject>(true);
}

void GameUtil::TransitionToPosition(engine::Transform* transform, const engine::Vector3& targetPos, float duration,
                                    bool useUnscaledDeltaTime) {
    if (transform == nullptr) return;
    const engine::Vector3 position = transform->position();
    if (!(duration > 0.01f) || engine::Vector3::Distance(position, targetPos) <= 0.1f) {
        transform->position(targetPos);
        return;
    }
    using engine::Mathf::Approximately;
    const bool sameX = Approximately(position.x, targetPos.x);
    const bool sameY = Approximately(position.y, targetPos.y);
    const bool sameZ = Approximately(position.z, targetPos.z);
    engine::Tween tween;
    if (sameY && sameZ) {
        tween = engine::Tweens::MoveX(transform, targetPos.x, duration);
    } else if (sameX && sameZ) {
        tween = engine::Tweens::MoveY(transform, targetPos.y, duration);
    } else if (sameX && sameY) {
        tween = engine::Tweens::MoveZ(transform, targetPos.z, duration);
    } else {
        tween = engine::Tweens::Move(transform, targetPos, duration);
    }
    if (!tween.IsActive()) {
        transform->position(targetPos);
        return;
    }
    tween.SetUpdate(useUnscaledDeltaTime);
}

void GameUtil::FlyToPositionInParabola(engine::Transform* transform, const engine::Vector3& targetPos, float duration,
                                       float arcHeight, float bounceReduction, int32_t maxBounces,
                                       bool checkLandingPos, bool useUnscaledDeltaTime) {
    (void)duration;
    (void)arcHeight;
    (void)bounceReduction;
    (void)maxBounces;
    (void)checkLandingPos;
    (void)useUnscaledDeltaTime;
    if (transform != nullptr) transform->position(targetPos);
}

void GameUtil::PlaySlowMotion(float duration, float startingTimeScale, float finalTimeScale) {
    (void)duration;
    (void)startingTimeScale;
    Main::SetTimescale(finalTimeScale, true);
}

engine::Vector3 GameUtil::Parabola(const engine::Vector3& start, const engine::Vector3& end, float height, float t) {
    engine::Vector3 p = engine::Vector3::LerpUnclamped(start, end, t);
    p.y += 4.0f * height * t * (1.0f - t);
    return p;
}
