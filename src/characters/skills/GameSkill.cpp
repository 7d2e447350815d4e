/*
 * Gives timed power-ups their shared life cycle: one activation at a time, a clock, a HUD ring and
 * a common ending. CreateActivation makes the record, Execute stores the routine from Run in it on
 * the first step and reports the record's status on every step, and SkillExecutionEnded undoes the
 * shared part. A record without a routine marks an activation that never started, and the ending
 * code leaves the running power-up alone for it. Elapsed sits in the skill object rather than in
 * the record, so all activations of one skill share one clock.
 */
#include "characters/skills/GameSkill.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "characters/PowerUpIndicator.h"
#include "characters/skills/SkillExecuter.h"
#include "core/AudioSystem.h"
#include "core/Debuger.h"
#include "core/Log.h"
#include "core/Main.h"
#include "core/RuntimeStatistics.h"
#include "data/DataHandler.h"
#include "engine/render/Shader.h"
#include "engine/time/Time.h"
#include "level/LevelController.h"
#include "screens/run/UiCanvas_GamePlay.h"
#include "ui/GUIPanels.h"

namespace Brisko::Skills {

std::unique_ptr<SkillActivationBase> GameSkill::CreateActivation(SkillGroupActivation& group, uint8_t skillIndex) {
    (void)group;
    (void)skillIndex;
    // Resetting Elapsed while the power-up runs would hand the running activation a full duration
    // again, because both use this one field.
    if (!IsActive()) Elapsed = 0.0f;
    return std::make_unique<SkillActivation>();
}

SkillActivation* GameSkill::Record(SkillGroupActivationBase& group, uint8_t skillIndex) {
    if (skillIndex >= group.skillExecutionDatas.size()) return nullptr;
    // An empty record or one of another activation class also gives null here, so callers need
    // only one test.
    return dynamic_cast<SkillActivation*>(group.skillExecutionDatas[skillIndex].skillActivation.get());
}

bool GameSkill::Started(SkillGroupActivationBase& group, uint8_t skillIndex) {
    const SkillActivation* record = Record(group, skillIndex);
    return record != nullptr && record->routine.valid();
}

void GameSkill::SkillExecutionEnded(SkillGroupActivationBase& group, uint8_t skillIndex) {
    SkillActivation* record = Record(group, skillIndex);
    // A missing record (the skill never ran) and a refused second activation leave everything alone.
    if (record == nullptr || !record->routine.valid()) return;
    Elapsed = 0.0f;
    IsSkillActive = false;
    // Instance is set only by routines that put an object into the scene, such as the magnet's
    // model; for the others there is nothing to destroy.
    if (engine::Transform* instance = record->Instance.get()) engine::Object::Destroy(instance->gameObject());
    record->Instance.reset();
    Debuger::Log("power-up " + std::string(engine::EnumName(skillType)) + " off");
    const LevelController* level = LevelController::instance();
    if (level != nullptr && !level->RunEnding) {
        if (AudioSystem* audio = AudioSystem::instance()) audio->playEffectClip(AudioEffectClips::SFX_PowerUp_Off, false);
    }
}

void GameSkill::SetIconFillAmount(engine::Image* image, float elapsed, float duration) {
    if (image == nullptr) return;
    // The property id is looked up once and kept, since this runs every frame of a power-up. With
    // elapsed 2.5 and duration 10 the fill is 1 - 0.25 = 0.75.
    static const int32_t kFillAmount = engine::Shader::PropertyToID("_fillAmount");
    if (engine::Material* material = image->material()) material->SetFloat(kFillAmount, 1.0f - elapsed / duration);
}

BaseSkill::UPDATE_STATUS GameSkill::Execute(SkillGroupActivation& group, uint8_t skillIndex, bool& activeFlag,
                                            std::string_view message) {
    SkillActivation* record = Record(group, skillIndex);
    if (record == nullptr) return UPDATE_STATUS::Done;
    if (!record->routine.valid()) {
        // A flag already set belongs to another activation. This record then stays without a
        // routine, which is what Started tests when it ends.
        if (activeFlag) {
            Log::WriteError(message);
            return UPDATE_STATUS::Done;
        }
        // Set before Run, so whatever the routine calls already sees the power-up as on. The
        // class's SkillExecutionEnded must clear it, or every later activation is refused.
        activeFlag = true;
        record->routine = Run(*record);
    }
    return record->GetStatus();
}

float GameSkill::CommonDuration(const SkillActivation& record, Enums::RunBonusType bonus) const {
    const ItemAsset* item = record.MyItemAsset();
    DataHandler* data = DataHandler::instance();
    // Stays 0 when the item or the data handler is missing; the first KeepTime call then returns
    // false and the power-up ends.
    float duration = 0.0f;
    if (item != nullptr && data != nullptr) {
        duration = data->GetCharacterPowerUpCurrentDuration(data->SelectedCharacter(), item->globalType);
    }
    const Main* main = Main::instance();
    const RuntimeStatistics* stats = main != nullptr ? main->RuntimeStatisticsValues : nullptr;
    // The bonus multiplies the duration: 10 seconds with a RunBonusValue of 1.5 become 15. Passing
    // None skips this even when the run has no bonus either.
    if (stats != nullptr && bonus != Enums::RunBonusType::None && stats->CurrentRunBonus.RunBounusType == bonus) {
        duration *= stats->CurrentRunBonus.RunBonusValue;
    }
    char seconds[32];
    // "%g" drops trailing zeros, so 15 is logged as "15" and not as "15.000000".
    std::snprintf(seconds, sizeof(seconds), "%g", static_cast<double>(duration));
    Debuger::Log("power-up " + std::string(engine::EnumName(skillType)) + " on " + seconds);
    return duration;
}

void GameSkill::AddIndicator(engine::Ptr<engine::Transform>& indicator, engine::Ptr<engine::Image>& fill) const {
    const Brisko::Base::GUIPanelsBase* panels = Brisko::Base::GUIPanelsBase::instance();
    // On an early return both pointers stay as they were and the power-up runs on;
    // SetIconFillAmount accepts a null image.
    if (panels == nullptr || !panels->isPanelActive(Brisko::Base::GUIPANEL::UiCanvas_GamePlay)) return;
    auto* hud = dynamic_cast<UiCanvas_GamePlay*>(panels->GetInstance(Brisko::Base::GUIPANEL::UiCanvas_GamePlay));
    engine::Transform* made = hud != nullptr ? hud->AddPowerUpIndicator(SkillIcon) : nullptr;
    if (made == nullptr) return;
    indicator = made;
    if (const PowerUpIndicator* shown = made->GetComponent<PowerUpIndicator>()) fill = shown->FillImage;
}

void GameSkill::DestroyIndicator(engine::Ptr<engine::Transform>& indicator, bool clear) {
    if (engine::Transform* t = indicator.get()) engine::Object::Destroy(t->gameObject());
    if (clear) indicator.reset();
}

bool GameSkill::KeepTime(float duration, engine::Image* fill) {
    // Time is added before the test: with a duration of 1 and frames of 0.25 the first three calls
    // return true and the fourth returns false. The infinity from StopExecution stays infinity
    // when time is added, so the next call ends the power-up.
    Elapsed += engine::Time::deltaTime();
    SetIconFillAmount(fill, Elapsed, duration);
    return Elapsed < duration;
}

void GameSkill::PlayStartSound(AudioEffectClips clip) {
    if (AudioSystem* audio = AudioSystem::instance()) audio->playEffectClip(clip, true);
}

}  // namespace Brisko::Skills
