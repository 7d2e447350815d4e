#pragma once
// Fixture for the skill system: a headless engine on a fixed 60 Hz clock with the main object (frame counter,
// run statistics) and its executer, and recording test skills whose steps and end handlers are logged.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "characters/skills/ItemAsset.h"
#include "characters/skills/SkillExecuter.h"
#include "core/CoreTestFixture.h"
#include "core/Main.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

namespace skills_test {

using Brisko::Base::MainBase;
using Brisko::Skills::BaseSkill;
using Brisko::Skills::SkillGroupActivation;
using Brisko::Skills::SkillGroupActivationBase;
using Status = BaseSkill::UPDATE_STATUS;
using Mode = BaseSkill::ExecutionModeType;

inline Mode operator|(Mode a, Mode b) { return static_cast<Mode>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b)); }

// A skill that runs `frames` more steps after its first (0: done at once) and then answers `finish`; each
// step and each end handler is written to the shared log as "<name> step" / "<name> end".
class RecordingSkill : public BaseSkill {
public:
    std::string label;
    int32_t frames = 0;
    Status finish = Status::Done;
    Brisko::Skills::SkillData provides = Brisko::Skills::SkillData::None;
    std::vector<std::string>* log = nullptr;
    int32_t steps = 0;
    int32_t ends = 0;

    Brisko::Skills::SkillData SkillDataProvided() const override { return provides; }
    std::unique_ptr<Brisko::Skills::SkillActivationBase> CreateActivation(SkillGroupActivation&, uint8_t) override {
        return std::make_unique<Brisko::Skills::SkillActivationInstancePosition>();
    }
    Status DoExecution(SkillGroupActivation& group, uint8_t index) override {
        (void)group;
        (void)index;
        if (log != nullptr) log->push_back(label + " step");
        return ++steps > frames ? finish : Status::YieldFrame;
    }
    void SkillExecutionEnded(SkillGroupActivationBase&, uint8_t) override {
        ++ends;
        if (log != nullptr) log->push_back(label + " end");
    }
};

class SkillTest : public core_test::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        engine::Time::SetClock(std::make_unique<engine::FixedStepClock>(1.0 / 60.0));
        MainBase::mainThread = std::this_thread::get_id();
        main_ = CreateMain();
        engine::GameObject* object = engine::GameObject::Create("SkillExecuter");
        executer_ = object->AddComponent<SkillExecuter>();
        main_->skillExecuter = executer_;
    }

    void TearDown() override {
        executer_->KillAllSkills();
        engine::Engine::Reset();
        CoreTest::TearDown();
    }

    RecordingSkill* Skill(const std::string& label, int32_t frames = 0, Mode mode = Mode::None) {
        auto skill = engine::ScriptableObject::CreateInstance<RecordingSkill>();
        skill->label = label;
        skill->frames = frames;
        skill->executionMode = mode;
        skill->log = &log_;
        skill->name(label);
        skills_.push_back(skill);
        return skill.get();
    }

    // An item with one OnActivate group of the given skills.
    ItemAsset* Item(std::vector<RecordingSkill*> skills, Brisko::Base::GLOBALTYPE type = Brisko::Base::GLOBALTYPE::Skill_Magnet) {
        auto item = engine::ScriptableObject::CreateInstance<ItemAsset>();
        item->name("Item");
        item->globalType = type;
        Brisko::Skills::SkillGroup& group = item->SkillGroups.emplace_back();
        group.Action = Brisko::Base::ITEMACTION::OnActivate;
        for (RecordingSkill* s : skills) group.Skills.push_back(s);
        items_.push_back(item);
        return item.get();
    }

    Brisko::Skills::ItemAssetActivations* Start(ItemAsset* item) {
        return executer_->ActivateNewItemAssetSkills(item, Brisko::Base::ITEMACTION::OnActivate, nullptr, std::nullopt,
                                                     Brisko::Skills::SkillData::None);
    }

    // The log since the last call.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(log_);
        return out;
    }

    Main* main_ = nullptr;
    SkillExecuter* executer_ = nullptr;
    std::vector<std::string> log_;
    std::vector<std::shared_ptr<RecordingSkill>> skills_;
    std::vector<std::shared_ptr<ItemAsset>> items_;
};

using Log = std::vector<std::string>;

}  // namespace skills_test
