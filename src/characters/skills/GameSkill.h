#pragma once
// The timed power-ups' base. A power-up's execution step runs a resumable routine, one step per frame, until
// its elapsed time reaches its duration; while it runs, a static flag of its class is set, which the
// runner, the level and the cameras read. Elapsed time, duration and HUD indicator live in the skill asset,
// so at most one activation of each power-up runs at a time (the static flag enforces it).
#include <cstdint>
#include <memory>
#include <string_view>

#include "assets/GlobalType.h"
#include "assets/ResLoadImages.h"
#include "characters/skills/BaseSkill.h"
#include "characters/skills/SkillActivations.h"
#include "core/AudioEffectClips.h"
#include "core/Enums.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Image.h"

namespace Brisko::Skills {

class GameSkill : public BaseSkill {
public:
    // Not read.
    float DurationIncreasePerLevel = 1.0f;
    ResLoadImages::Images SkillIcon = ResLoadImages::Images::None;
    // Seconds the power-up has run, shared by every activation of this asset; +infinity ends it at its
    // next step.
    float Elapsed = 0.0f;
    // Cleared when the skill ends or is stopped; nothing sets it.
    bool IsSkillActive = false;

    template <class F>
    static void Fields(F& f) {
        BaseSkill::Fields(f);
        f("DurationIncreasePerLevel", &GameSkill::DurationIncreasePerLevel)("SkillIcon", &GameSkill::SkillIcon);
    }

    // A new SkillActivation; Elapsed starts at 0 (unless the power-up already runs: that activation will be
    // refused and the running one keeps its time).
    std::unique_ptr<SkillActivationBase> CreateActivation(SkillGroupActivation& group, uint8_t skillIndex) override;
    // Elapsed 0, IsSkillActive false, the record's Instance destroyed, and the power-off sound unless the
    // run is ending or there is no level. An activation that was refused (its power-up was already
    // running) ends without touching the running one's shared state.
    void SkillExecutionEnded(SkillGroupActivationBase& group, uint8_t skillIndex) override;

    // Sets "_fillAmount" of the image's material to 1 - elapsed / duration (a full ring at the start).
    static void SetIconFillAmount(engine::Image* image, float elapsed, float duration);
    // Ends the power-up at its next step.
    void StopExecution() {
        Elapsed = std::numeric_limits<float>::infinity();
        IsSkillActive = false;
    }

protected:
    // The common start: the first step makes the routine unless the power-up already runs (then its
    // message is logged and the new activation ends at once); every step advances the routine by one.
    UPDATE_STATUS Execute(SkillGroupActivation& group, uint8_t skillIndex, bool& activeFlag, std::string_view message);
    // This power-up's routine, made by the first step.
    virtual engine::Routine Run(SkillActivation& record) = 0;
    // The class-wide flag set while this power-up runs.
    virtual bool IsActive() const = 0;

    // The record at skillIndex as a SkillActivation (none when missing).
    static SkillActivation* Record(SkillGroupActivationBase& group, uint8_t skillIndex);
    // True when the record at skillIndex started this power-up (it has a routine): only such an activation
    // undoes the power-up's effects when it ends.
    static bool Started(SkillGroupActivationBase& group, uint8_t skillIndex);

    // The duration: the selected character's duration at its saved level of the item's power-up, times the
    // run bonus when the run's bonus is `bonus`; logs "power-up <type> on <seconds>".
    float CommonDuration(const SkillActivation& record, Enums::RunBonusType bonus) const;
    // Adds the HUD indicator while the gameplay panel is active.
    void AddIndicator(engine::Ptr<engine::Transform>& indicator, engine::Ptr<engine::Image>& fill) const;
    static void DestroyIndicator(engine::Ptr<engine::Transform>& indicator, bool clear);
    // One step of the time keeping: adds the frame's scaled time and refills the ring; false once the time
    // is up.
    bool KeepTime(float duration, engine::Image* fill);
    static void PlayStartSound(AudioEffectClips clip);
};

}  // namespace Brisko::Skills
