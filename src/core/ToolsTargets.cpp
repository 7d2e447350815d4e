// Tools: target searches over lists of pooled objects, aiming and ragdoll pushes.
#include <algorithm>
#include <cmath>
#include <limits>

#include "assets/ObjectGlobalInfo.h"
#include "assets/ResLoadBase.h"
#include "characters/CharacterBase.h"
#include "core/Tools.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/random/Random.h"
#include "engine/render/Camera.h"

using Brisko::Base::GLOBALTYPE_FLAG;
using engine::Vector3;

namespace {

// The entry must not be null. Nothing accepts every entry without touching the table; with another
// flag, a missing loader or table rejects the entry.
bool PassesFlag(const ObjectGlobalInfo* entry, GLOBALTYPE_FLAG flag) {
    if (flag == GLOBALTYPE_FLAG::Nothing) return true;
    const ResLoadBase* loader = ResLoadBase::instance();
    const GlobalTypeInfoAsset* table = loader != nullptr ? loader->globalTypeInfoAsset.get() : nullptr;
    return table != nullptr && table->checkFlag(entry->globalType, flag);
}

// The entry's transform (its own when it kept none).
const engine::Transform* TransformOf(const ObjectGlobalInfo* entry) {
    const engine::Transform* t = entry->myTransform.get();
    return t != nullptr ? t : entry->transform();
}

// A negative caller team means no team, so nobody is filtered out. An entry without a
// CharacterBase belongs to no team and stays eligible.
bool OfTeam(const ObjectGlobalInfo* entry, int8_t callerTeamId) {
    if (callerTeamId < 0) return false;
    const CharacterBase* character = entry->GetComponent<CharacterBase>();
    return character != nullptr && character->myPlayerData.teamId == callerTeamId;
}

// The filters of the nearest-target searches; `visible` adds the killed, on-screen and line-of-sight ones.
bool Candidate(const ObjectGlobalInfo* entry, const engine::Transform* origin, GLOBALTYPE_FLAG flag,
               int8_t callerTeamId) {
    // The null test has to come first because the later tests dereference the entry. Comparing
    // transforms keeps a searcher that is itself in the list from finding itself.
    return entry != nullptr && TransformOf(entry) != origin && PassesFlag(entry, flag) && !OfTeam(entry, callerTeamId);
}

// Runs the plain filters first and leaves the raycast for last, so rays are cast only for entries
// that passed everything else.
bool VisibleCandidate(const ObjectGlobalInfo* entry, const engine::Transform* caller, GLOBALTYPE_FLAG flag,
                      const engine::Camera* camera, int8_t callerTeamId, float yHeight, int32_t layerMask) {
    if (!Candidate(entry, caller, flag, callerTeamId) || entry->killed) return false;
    const Vector3 target = TransformOf(entry)->position();
    if (camera != nullptr) {
        // Viewport x and y run from 0 to 1 across the screen and z is the distance in front of the
        // camera. The z test is needed because a point behind the camera can still have x and y
        // within range. Without a camera this step is skipped.
        const Vector3 v = camera->WorldToViewportPoint(target);
        if (!(v.x > 0.0f && v.x < 1.0f && v.y > 0.0f && v.y < 1.0f && v.z > 0.0f)) return false;
    }
    // A mask of zero or below, or a missing caller, turns the line-of-sight test off.
    if (layerMask > 0 && caller != nullptr) {
        // Only the ray's start is raised by yHeight; it still ends at the target's own position.
        const Vector3 from = caller->position() + Vector3(0.0f, yHeight, 0.0f);
        const Vector3 toTarget = target - from;
        const float distance = toTarget.magnitude();
        // Dividing by the distance gives a unit direction, and the check above zero avoids a
        // division by zero when both points coincide. What was hit is not examined, so any hit on
        // the masked layers within the distance rejects the entry.
        if (distance > 0.0f && engine::Physics::Raycast(from, toTarget / distance, distance, layerMask)) return false;
    }
    return true;
}

// Drops the height so that lengths and angles are measured on the ground plane.
Vector3 Flat(const Vector3& v) { return {v.x, 0.0f, v.z}; }

}  // namespace

// Compares squared distances, which order the same as real ones without a square root. A null
// origin measures from the world's zero point. When nothing qualifies the result is null and index
// is -1; otherwise index is the position of the returned entry in the list.
ObjectGlobalInfo* Tools::ReturnNearestTarget(const TargetList& list, const engine::Transform* origin,
                                             GLOBALTYPE_FLAG flag, int32_t& index, int8_t callerTeamId) {
    index = -1;
    ObjectGlobalInfo* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    const Vector3 from = origin != nullptr ? origin->position() : Vector3::zero();
    // The test happens before the decrement, so the unsigned index ends cleanly at 0 and an empty
    // list is skipped. Walking from the back with a strict comparison lets the highest index win a
    // tie.
    for (size_t i = list.size(); i-- > 0;) {
        ObjectGlobalInfo* entry = list[i];
        if (!Candidate(entry, origin, flag, callerTeamId)) continue;
        const float d = (TransformOf(entry)->position() - from).sqrMagnitude();
        if (d < bestDistance) {
            bestDistance = d;
            best = entry;
            index = static_cast<int32_t>(i);
        }
    }
    return best;
}

ObjectGlobalInfo* Tools::ReturnNearestTarget(const TargetList& list, const engine::Transform* origin,
                                             GLOBALTYPE_FLAG flag) {
    int32_t index = -1;
    // Team -1 switches the team filter off.
    return ReturnNearestTarget(list, origin, flag, index, -1);
}

ObjectGlobalInfo* Tools::ReturnNearestTarget(const TargetList& list, const engine::Transform* origin,
                                             GLOBALTYPE_FLAG flag, int8_t callerTeamId) {
    int32_t index = -1;
    return ReturnNearestTarget(list, origin, flag, index, callerTeamId);
}

// Searches around a bare point, so there is no searcher to exclude and no team filter: an object
// standing exactly at the position can be returned, with distance 0.
ObjectGlobalInfo* Tools::ReturnNearestTarget(const TargetList& list, const Vector3& position, GLOBALTYPE_FLAG flag,
                                             int32_t& index) {
    index = -1;
    ObjectGlobalInfo* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (size_t i = list.size(); i-- > 0;) {
        ObjectGlobalInfo* entry = list[i];
        if (entry == nullptr || !PassesFlag(entry, flag)) continue;
        const float d = (TransformOf(entry)->position() - position).sqrMagnitude();
        if (d < bestDistance) {
            bestDistance = d;
            best = entry;
            index = static_cast<int32_t>(i);
        }
    }
    return best;
}

// The same nearest search, narrowed to entries that are alive, on screen and in line of sight. The
// distance is taken from the caller's position, without the yHeight used for the ray.
ObjectGlobalInfo* Tools::ReturnNearestVisibleOnScreenTarget(const TargetList& list, const engine::Transform* caller,
                                                            GLOBALTYPE_FLAG flag, const engine::Camera* camera,
                                                            int8_t callerTeamId, float yHeight,
                                                            int32_t layerMaskToCheckLOS) {
    ObjectGlobalInfo* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    const Vector3 from = caller != nullptr ? caller->position() : Vector3::zero();
    for (size_t i = list.size(); i-- > 0;) {
        ObjectGlobalInfo* entry = list[i];
        if (!VisibleCandidate(entry, caller, flag, camera, callerTeamId, yHeight, layerMaskToCheckLOS)) continue;
        const float d = (TransformOf(entry)->position() - from).sqrMagnitude();
        if (d < bestDistance) {
            bestDistance = d;
            best = entry;
        }
    }
    return best;
}

// Ranks visible entries by their angle to forwardDirection; distance plays no part. A target 5
// degrees off at 40 units beats one 10 degrees off at 3 units. No upper angle applies here, so the
// camera and the other filters alone decide who is eligible.
ObjectGlobalInfo* Tools::ReturnNearestVisibleOnScreenTargetAtClosestAngle(
    const TargetList& list, const engine::Transform* caller, GLOBALTYPE_FLAG flag, const engine::Camera* camera,
    int8_t callerTeamId, float yHeight, const Vector3& forwardDirection, int32_t layerMaskToCheckLOS) {
    ObjectGlobalInfo* best = nullptr;
    float bestAngle = std::numeric_limits<float>::infinity();
    const Vector3 from = caller != nullptr ? caller->position() : Vector3::zero();
    for (size_t i = list.size(); i-- > 0;) {
        ObjectGlobalInfo* entry = list[i];
        if (!VisibleCandidate(entry, caller, flag, camera, callerTeamId, yHeight, layerMaskToCheckLOS)) continue;
        const float angle = Vector3::Angle(forwardDirection, TransformOf(entry)->position() - from);
        if (angle < bestAngle) {
            bestAngle = angle;
            best = entry;
        }
    }
    return best;
}

// Appends to targets without clearing it, highest list index first. An entry exactly at
// maxDistance is left out.
void Tools::ReturnTargetsBasedOnDistance(TargetList& targets, const TargetList& list, const engine::Transform* center,
                                         float maxDistance, GLOBALTYPE_FLAG flag) {
    const Vector3 from = center != nullptr ? center->position() : Vector3::zero();
    for (size_t i = list.size(); i-- > 0;) {
        ObjectGlobalInfo* entry = list[i];
        if (entry == nullptr || TransformOf(entry) == center || !PassesFlag(entry, flag)) continue;
        if (Vector3::Distance(TransformOf(entry)->position(), from) < maxDistance) targets.push_back(entry);
    }
}

// Draws indexes at random and keeps the new ones that pass the flag. Indexes already in the vector
// on entry count as taken, and the return value counts only those added now.
int32_t Tools::ReturnRandomEnemyTargets(const TargetList& list, std::vector<int32_t>& indexes, GLOBALTYPE_FLAG flag,
                                        int32_t maxToReturn, int32_t safetyCounter) {
    if (list.empty()) return 0;
    int32_t added = 0;
    // Failed draws also use up safetyCounter, which is what ends the loop when too few entries
    // match. With 3 matching entries and maxToReturn 5, every draw after the third success is a
    // duplicate until the counter runs out. The result may therefore be below maxToReturn.
    for (int32_t draw = 0; draw < safetyCounter && added < maxToReturn; ++draw) {
        const int32_t i = engine::Random::Range(0, static_cast<int32_t>(list.size()));
        if (std::find(indexes.begin(), indexes.end(), i) != indexes.end()) continue;
        const ObjectGlobalInfo* entry = list[static_cast<size_t>(i)];
        if (entry == nullptr || !PassesFlag(entry, flag)) continue;
        indexes.push_back(i);
        ++added;
    }
    return added;
}

// coneAngle is the full opening, so 90 admits entries up to 45 degrees to either side, that edge
// included. Height is ignored for both angle and distance, and matches are appended to whatever
// result already holds.
void Tools::GetEnemiesInCone(const TargetList& list, const Vector3& start, const Vector3& dir, float coneAngle,
                             float maxDist, TargetList& result) {
    const Vector3 flatDir = Flat(dir);
    for (ObjectGlobalInfo* entry : list) {
        if (entry == nullptr) continue;
        const Vector3 offset = Flat(TransformOf(entry)->position() - start);
        if (offset.magnitude() < maxDist && Vector3::Angle(flatDir, offset) <= coneAngle * 0.5f) result.push_back(entry);
    }
}

// Makes a single draw, so a null slot gives null even when other slots are filled.
engine::Transform* Tools::ReturnRandomTarget(const TargetList& list, const engine::Transform* /*origin*/,
                                             GLOBALTYPE_FLAG /*flag*/) {
    if (list.empty()) return nullptr;
    ObjectGlobalInfo* entry = list[static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(list.size())))];
    return entry != nullptr ? const_cast<engine::Transform*>(TransformOf(entry)) : nullptr;
}

// Returns a new velocity for the object: towards the entry under 30 units away that lies closest
// to its current heading, or twice the current velocity when no entry is within maxAngle. A null
// object gives zero.
Vector3 Tools::AutoAimToTarget(const TargetList& list, const Vector3& /*targetVelocity*/, std::string_view /*targetTag*/,
                               float maxAngle, const engine::Transform* me) {
    if (me == nullptr) return Vector3::zero();
    const engine::Rigidbody* body = me->gameObject()->GetComponent<engine::Rigidbody>();
    const Vector3 velocity = body != nullptr ? body->velocity() : Vector3::zero();
    const Vector3 from = me->position();
    const ObjectGlobalInfo* best = nullptr;
    // An angle between two vectors is at most 180 degrees, so this start value lets the first
    // entry within maxAngle win.
    float bestAngle = 555.0f;
    for (size_t i = list.size(); i-- > 0;) {
        const ObjectGlobalInfo* entry = list[i];
        if (entry == nullptr) continue;
        const Vector3 toTarget = TransformOf(entry)->position() - from;
        if (toTarget.magnitude() >= 30.0f) continue;
        const float angle = Vector3::Angle(toTarget, velocity);
        if (angle <= maxAngle && angle < bestAngle) {
            bestAngle = angle;
            best = entry;
        }
    }
    if (best == nullptr) return velocity * 2.0f;
    // Flattening before normalising keeps the full speed horizontal. A velocity of (3, 0, 4) has
    // length 5, so the aim is 15 long on the ground plane, and y is then set to a slight lift.
    Vector3 aim = Vector3::Normalize(Flat(TransformOf(best)->position() - from)) * (3.0f * velocity.magnitude());
    aim.y = 0.1f;
    return aim;
}

// Applies the whole impact to the spine, then usually a smaller push to one of its first two
// children so that falls vary.
void Tools::randomRagdollForce(engine::Transform* spine, const engine::Transform* t, const Vector3& impact) {
    if (spine == nullptr) return;
    if (auto* body = spine->gameObject()->GetComponent<engine::Rigidbody>()) body->AddForce(impact);
    // Either child 0 or child 1 may be picked below, so both must exist.
    if (spine->childCount() < 2 || t == nullptr) return;
    // Values 0 to 3 choose a direction, and 4 ends without a second push, one time in five on
    // average.
    const int32_t which = engine::Random::Range(0, 5);
    const float strength = static_cast<float>(engine::Random::Range(10, 31));
    Vector3 d;
    switch (which) {
        case 0: d = -t->forward(); break;
        case 1: d = t->forward(); break;
        case 2: d = -t->right(); break;
        case 3: d = t->right(); break;
        default: return;
    }
    // Backward and left pushes go to child 0, forward and right ones to child 1.
    engine::Transform* child = spine->GetChild(which == 0 || which == 2 ? 0 : 1);
    // The cross product is perpendicular to both the direction and the impact, and vanishes when
    // they are parallel. A strength of 10 to 30 divided by 100 scales it to between 0.1 and 0.3.
    if (auto* body = child->gameObject()->GetComponent<engine::Rigidbody>())
        body->AddForce(Vector3::Cross(d, impact) * strength / 100.0f);
}

// Compares relative speed times mass with the limit: speed 12 and mass 2 give 24, which passes a
// limit of 20 but not one of 24. A collision without a rigidbody is not damaging.
bool Tools::IsCollisionDamagingBasedOnSpeedAndMass(const engine::Collision& collision, float limit) {
    const engine::Rigidbody* body = collision.rigidbody.get();
    if (body == nullptr) return false;
    return collision.relativeVelocity.magnitude() * body->mass() > limit;
}
