#pragma once
// Activation records: what one started skill keeps while its group activation lives, and the interfaces
// through which later skills read an earlier skill's data.
#include <cstdint>
#include <vector>

#include "characters/skills/BaseSkill.h"
#include "engine/math/Vector3.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"
#include "engine/routine/Routine.h"

class ItemAsset;

namespace Brisko::Skills {

class SkillGroupActivation;

// Skill data interfaces: a get and a set of one value each.
class ISkillData_Source {
public:
    virtual ~ISkillData_Source() = default;
    virtual engine::Transform* GetSource() const = 0;
    virtual void SetSource(engine::Transform* source) = 0;
};
class ISkillData_ActivationPosition {
public:
    virtual ~ISkillData_ActivationPosition() = default;
    virtual engine::Vector3 GetPosition() const = 0;
    virtual engine::Vector3 GetForward() const = 0;
    virtual void SetPosition(const engine::Vector3& position) = 0;
    virtual void SetForward(const engine::Vector3& forward) = 0;
};
class ISkillData_Instance {
public:
    virtual ~ISkillData_Instance() = default;
    virtual engine::Transform* Get() const = 0;
    virtual void Set(engine::Transform* instance) = 0;
};
class ISkillData_Parent {
public:
    virtual ~ISkillData_Parent() = default;
    virtual engine::Transform* GetParent() const = 0;
    virtual void SetParent(engine::Transform* parent) = 0;
};
class ISkillData_TargetInstanceList {
public:
    virtual ~ISkillData_TargetInstanceList() = default;
    virtual const std::vector<engine::Ptr<engine::Transform>>& GetTargets() const = 0;
    virtual void SetTargets(std::vector<engine::Ptr<engine::Transform>> targets) = 0;
};

class SkillActivationBase {
public:
    virtual ~SkillActivationBase() = default;

    uint8_t skillIndex = 0;
    // Nothing reads it.
    uint8_t VisualOnly = 0;
    SkillGroupActivation* skillGroupActivation = nullptr;

    ItemAsset* MyItemAsset() const;
    BaseSkill* MySkill() const;
    // The low four bits of the skill's state byte; setting them keeps the high four.
    uint8_t State() const;
    void State(uint8_t value);
    bool ExecutionEnded() const;
    bool CleanupDone() const;
};

// A record with a resumable routine that the skill's steps advance by hand.
class SkillActivationRoutine : public SkillActivationBase {
public:
    engine::Routine routine;

    // YieldFrame when the routine exists and goes on after one more step; Done otherwise.
    BaseSkill::UPDATE_STATUS GetStatus() {
        if (!routine.isDone() && routine.MoveNext()) return BaseSkill::UPDATE_STATUS::YieldFrame;
        return BaseSkill::UPDATE_STATUS::Done;
    }
};

class SkillActivation : public SkillActivationRoutine, public ISkillData_Instance {
public:
    // The skill's object in the world.
    engine::Ptr<engine::Transform> Instance;
    // Nothing sets it.
    int32_t Level = 0;

    engine::Transform* Get() const override { return Instance.get(); }
    void Set(engine::Transform* instance) override { Instance = instance; }
};

class SkillActivationInstancePosition : public SkillActivationBase,
                                        public ISkillData_Instance,
                                        public ISkillData_ActivationPosition {
public:
    engine::Ptr<engine::Transform> Instance;
    engine::Vector3 activationPos;
    engine::Vector3 activationForward;

    engine::Transform* Get() const override { return Instance.get(); }
    void Set(engine::Transform* instance) override { Instance = instance; }
    engine::Vector3 GetPosition() const override { return activationPos; }
    engine::Vector3 GetForward() const override { return activationForward; }
    void SetPosition(const engine::Vector3& position) override { activationPos = position; }
    void SetForward(const engine::Vector3& forward) override { activationForward = forward; }
};

}  // namespace Brisko::Skills
