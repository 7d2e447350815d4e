#pragma once
// The six timed power-ups. Their static flags are the rest of the game's interface to them.
#include <cstdint>

#include "characters/skills/GameSkill.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"
#include "engine/ui/Image.h"

namespace Brisko::Skills {

// Coins ahead of the runner are split one at a time into two coins that slide apart.
class DoubleCoinsSkill : public GameSkill {
public:
    static inline bool DoubleCoinsActive = false;
    // Start the next walk from the first coin of the pool's list.
    static inline bool ResetFirstItemRef = false;
    float Duration = 0.0f;
    engine::Ptr<engine::Transform> Prefab;
    engine::Ptr<engine::Transform> UIIndicator;
    engine::Ptr<engine::Image> FillIcon;

    UPDATE_STATUS DoExecution(SkillGroupActivation& group, uint8_t skillIndex) override;
    void SkillExecutionEnded(SkillGroupActivationBase& group, uint8_t skillIndex) override;

protected:
    engine::Routine Run(SkillActivation& record) override;
    bool IsActive() const override { return DoubleCoinsActive; }
};

// Pulls coins within range to the runner, at most one new coin per frame.
class MagnetSkill : public GameSkill {
public:
    static inline bool MagnetActive = false;
    float Duration = 0.0f;
    engine::Ptr<engine::Transform> UIIndicator;
    engine::Ptr<engine::Image> FillIcon;

    UPDATE_STATUS DoExecution(SkillGroupActivation& group, uint8_t skillIndex) override;
    void SkillExecutionEnded(SkillGroupActivationBase& group, uint8_t skillIndex) override;

protected:
    engine::Routine Run(SkillActivation& record) override;
    bool IsActive() const override { return MagnetActive; }
};

// High jumps; the level shows its tricky-jump collectables while it runs.
class PogostickSkill : public GameSkill {
public:
    static inline bool PogostickActive = false;
    float Duration = 0.0f;
    engine::Ptr<engine::Transform> UIIndicator;
    engine::Ptr<engine::Image> FillIcon;

    UPDATE_STATUS DoExecution(SkillGroupActivation& group, uint8_t skillIndex) override;
    void SkillExecutionEnded(SkillGroupActivationBase& group, uint8_t skillIndex) override;

protected:
    engine::Routine Run(SkillActivation& record) override;
    bool IsActive() const override { return PogostickActive; }
};

// The goggles: first-person cameras, coins count tenfold.
class FirstPersonSkill : public GameSkill {
public:
    static inline bool FirstPersonActive = false;
    float Duration = 0.0f;
    engine::Ptr<engine::Transform> UIIndicator;
    engine::Ptr<engine::Image> FillIcon;

    UPDATE_STATUS DoExecution(SkillGroupActivation& group, uint8_t skillIndex) override;
    void SkillExecutionEnded(SkillGroupActivationBase& group, uint8_t skillIndex) override;

protected:
    engine::Routine Run(SkillActivation& record) override;
    bool IsActive() const override { return FirstPersonActive; }
};

// No duration: it yields once and ends in the following frame (the flight is the runner's mode).
class SuperHeroSkill : public GameSkill {
public:
    static inline bool SuperHeroActive = false;

    UPDATE_STATUS DoExecution(SkillGroupActivation& group, uint8_t skillIndex) override;
    void SkillExecutionEnded(SkillGroupActivationBase& group, uint8_t skillIndex) override;

protected:
    engine::Routine Run(SkillActivation& record) override;
    bool IsActive() const override { return SuperHeroActive; }
};

// Head-on collisions cost nothing, obstacles can be punched without charges.
class SuperPowersSkill : public GameSkill {
public:
    static inline bool SuperPowersActive = false;
    // Not read.
    static inline bool ResetFirstItemRef = false;
    float Duration = 0.0f;
    // Not read.
    engine::Ptr<engine::Transform> Prefab;
    engine::Ptr<engine::Transform> UIIndicator;
    engine::Ptr<engine::Image> FillIcon;

    UPDATE_STATUS DoExecution(SkillGroupActivation& group, uint8_t skillIndex) override;
    void SkillExecutionEnded(SkillGroupActivationBase& group, uint8_t skillIndex) override;

protected:
    engine::Routine Run(SkillActivation& record) override;
    bool IsActive() const override { return SuperPowersActive; }
};

// Registers the skill classes as configuration asset types.
void RegisterSkillAssets();

}  // namespace Brisko::Skills
