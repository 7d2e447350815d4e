#pragma once
// The contract of every skill. A skill is a configuration asset of its own ("XFiles/Skills/..."), shared by
// every activation that runs it; what one activation needs per run lives in its activation record
// (SkillActivations.h), which the executer keeps in the group activation.
#include <cstdint>
#include <memory>
#include <string_view>

#include "characters/skills/SkillEnums.h"
#include "engine/assets/ScriptableObject.h"

namespace Brisko::Skills {

class SkillActivationBase;
class SkillGroupActivation;
class SkillGroupActivationBase;

class BaseSkill : public engine::ScriptableObject {
public:
    // The result of one execution step (the skill system's own; not the job queue's).
    enum class UPDATE_STATUS : uint8_t { CallAgain = 0, YieldFrame = 1, Done = 2, Terminate = 3, AtEnd = 4 };

    // Blocking and chaining flags read by the executer.
    enum class ExecutionModeType : uint8_t {
        None = 0,
        BlockExecution = 1,
        NextSkillChained = 2,
        BlockUntilAllChainedActivated = 4,
        // Declared; not acted on.
        NoSkillActivation = 8,
    };

    // A comparison of the condition bits of earlier skills with a value (the flow-control skills').
    struct ConditionalCheck {
        enum class CompareFunction : uint8_t {
            Disabled = 0,
            Never = 1,
            Less = 2,
            Equal = 3,
            LessEqual = 4,
            Greater = 5,
            NotEqual = 6,
            GreaterEqual = 7,
            Always = 8,
        };
        CompareFunction compareFunction = CompareFunction::Disabled;
        uint8_t maxDepth = 0;
        int32_t value = 0;

        // c = the group's condition bits of the first min(maxDepth, skillIndex) skills, compared with value;
        // Disabled and Never are false, Always true; another number logs "Unhandled case <n> <name>", false.
        bool Check(const SkillGroupActivationBase& group, uint8_t skillIndex) const;

        template <class F>
        static void Fields(F& f) {
            f("compareFunction", &ConditionalCheck::compareFunction)("maxDepth", &ConditionalCheck::maxDepth)(
                "value", &ConditionalCheck::value);
        }
    };

    // A disabled skill is skipped.
    uint8_t Enabled = 1;
    uint8_t _BlockExecution = 0;
    ExecutionModeType executionMode = ExecutionModeType::None;
    Brisko::Base::SKILLTYPE skillType = Brisko::Base::SKILLTYPE::None;

    template <class F>
    static void Fields(F& f) {
        f("Enabled", &BaseSkill::Enabled)("_BlockExecution", &BaseSkill::_BlockExecution)(
            "executionMode", &BaseSkill::executionMode)("skillType", &BaseSkill::skillType);
    }

    // A query; the executer reads executionMode instead.
    virtual bool BlockExecution() const { return _BlockExecution != 0; }
    // What this skill's activation record offers to later skills; a skill that offers data keeps its
    // record (and has its end handler deferred) until its group ends.
    virtual SkillData SkillDataProvided() const { return SkillData::None; }
    // What this skill looks up with FindSkillActivation.
    virtual SkillData SkillDataRequired() const { return SkillData::None; }
    // The skill's activation record; called once per group activation, before the first step. May be none.
    virtual std::unique_ptr<SkillActivationBase> CreateActivation(SkillGroupActivation& group, uint8_t skillIndex);
    // One execution step: in the start frame, then once per frame while the skill runs. The skill finds its
    // record at group.skillExecutionDatas[skillIndex].skillActivation.
    virtual UPDATE_STATUS DoExecution(SkillGroupActivation& group, uint8_t skillIndex) = 0;
    // The end handler: once per pass when the skill has ended and is cleaned up, also for a skill that
    // never ran (its record is then missing and is left alone).
    virtual void SkillExecutionEnded(SkillGroupActivationBase& group, uint8_t skillIndex) {
        (void)group;
        (void)skillIndex;
    }

    // Every flag of `type` is set in executionMode.
    bool CheckExecutionMode(ExecutionModeType type) const {
        const auto bits = static_cast<uint8_t>(type);
        return (static_cast<uint8_t>(executionMode) & bits) == bits;
    }
    bool IsBlocking() const { return CheckExecutionMode(ExecutionModeType::BlockExecution); }
    bool IsChained() const { return CheckExecutionMode(ExecutionModeType::NextSkillChained); }
    bool BlocksUntilAllChainedActivated() const {
        return CheckExecutionMode(ExecutionModeType::BlockUntilAllChainedActivated);
    }

protected:
    BaseSkill() = default;
};

inline engine::EnumTable<BaseSkill::ExecutionModeType> EnumNames(BaseSkill::ExecutionModeType) {
    using M = BaseSkill::ExecutionModeType;
    static constexpr engine::EnumEntry<M> kNames[] = {
        {"None", M::None},
        {"BlockExecution", M::BlockExecution},
        {"NextSkillChained", M::NextSkillChained},
        {"BlockUntilAllChainedActivated", M::BlockUntilAllChainedActivated},
        {"NoSkillActivation", M::NoSkillActivation},
    };
    return kNames;
}

inline engine::EnumTable<BaseSkill::UPDATE_STATUS> EnumNames(BaseSkill::UPDATE_STATUS) {
    using S = BaseSkill::UPDATE_STATUS;
    static constexpr engine::EnumEntry<S> kNames[] = {
        {"CallAgain", S::CallAgain}, {"YieldFrame", S::YieldFrame}, {"Done", S::Done},
        {"Terminate", S::Terminate}, {"AtEnd", S::AtEnd},
    };
    return kNames;
}

inline engine::EnumTable<BaseSkill::ConditionalCheck::CompareFunction> EnumNames(
    BaseSkill::ConditionalCheck::CompareFunction) {
    using C = BaseSkill::ConditionalCheck::CompareFunction;
    static constexpr engine::EnumEntry<C> kNames[] = {
        {"Disabled", C::Disabled}, {"Never", C::Never},         {"Less", C::Less},
        {"Equal", C::Equal},       {"LessEqual", C::LessEqual}, {"Greater", C::Greater},
        {"NotEqual", C::NotEqual}, {"GreaterEqual", C::GreaterEqual}, {"Always", C::Always},
    };
    return kNames;
}

// Still running: CallAgain or YieldFrame.
constexpr bool IsRunning(BaseSkill::UPDATE_STATUS status) {
    return status == BaseSkill::UPDATE_STATUS::CallAgain || status == BaseSkill::UPDATE_STATUS::YieldFrame;
}

// The asset editor's description of a skill class: the window group and name it is filed under, its type
// and its asset-creation menu entry. No run-time effect.
struct SkillMetaAttribute {
    std::string_view className;
    Brisko::Base::SKILLGROUP SkillGroup;
    std::string_view SkillName;
    Brisko::Base::SKILLTYPE SkillType;
    std::string_view creationMenu;
};

// One entry per attribute (a class filed under two groups has two entries).
inline constexpr SkillMetaAttribute kSkillMetaAttributes[] = {
    {"AutomationClickUiElementSkill", Base::SKILLGROUP::Automation, "ClickUiElement", Base::SKILLTYPE::AlwaysActive,
     "XFiles/Skills/AutomationClickUiElement"},
    {"AutomationWaitMenuPanelActiveSkill", Base::SKILLGROUP::Automation, "WaitMenuPanelActive",
     Base::SKILLTYPE::AlwaysActive, "XFiles/Skills/AutomationWaitMenuPanelActive"},
    {"AutomationCloseMenuPanel", Base::SKILLGROUP::Automation, "CloseMenuPanel", Base::SKILLTYPE::AlwaysActive,
     "XFiles/Skills/AutomationCloseMenuPanel"},
    {"AutomationCustomCheck", Base::SKILLGROUP::Automation, "CustomCheck", Base::SKILLTYPE::AlwaysActive,
     "XFiles/Skills/AutomationCustomCheck"},
    {"AutomationMeasureFramerate", Base::SKILLGROUP::Automation, "MeasureFramerate", Base::SKILLTYPE::AlwaysActive,
     "XFiles/Skills/AutomationMeasureFramerate"},
    {"AutomationReportDone", Base::SKILLGROUP::Automation, "ReportDone", Base::SKILLTYPE::AlwaysActive,
     "XFiles/Skills/AutomationReportDone"},
    {"ActivateItem", Base::SKILLGROUP::Automation, "ActivateItem", Base::SKILLTYPE::AlwaysActive,
     "XFiles/Skills/ActivateItem"},
    {"ActivateSkillGroupSkill", Base::SKILLGROUP::FlowControl, "ActivateGroup", Base::SKILLTYPE::AlwaysActive,
     "XFiles/Skills/ActivateSkillGroup"},
    {"EndSkillExecutionSkill", Base::SKILLGROUP::FlowControl, "End skill", Base::SKILLTYPE::AlwaysActive,
     "XFiles/Skills/EndSkill"},
    {"SkipNextSkillsSkill", Base::SKILLGROUP::FlowControl, "SkipNextSkills", Base::SKILLTYPE::AlwaysActive,
     "XFiles/Skills/SkipNextSkill"},
    {"TerminateSkillGroupSkill", Base::SKILLGROUP::FlowControl, "TerminateGroup", Base::SKILLTYPE::AlwaysActive,
     "XFiles/Skills/TerminateGroup"},
    {"CopyActivationPositionSkill", Base::SKILLGROUP::SkillData, "Copy activation position",
     Base::SKILLTYPE::AlwaysActive, "XFiles/Skills/CopyActivationPosition"},
    {"CreateInstanceSkill", Base::SKILLGROUP::Visuals, "CreateInstance", Base::SKILLTYPE::AlwaysActive,
     "XFiles/Skills/CreateInstance"},
    {"ParticleEffectSkill", Base::SKILLGROUP::Visuals, "Visual Effect", Base::SKILLTYPE::AlwaysActive,
     "XFiles/Skills/VisualEffect"},
    {"MoveInstanceSkill", Base::SKILLGROUP::Instance, "Move", Base::SKILLTYPE::AlwaysActive,
     "XFiles/Skills/MoveInstance"},
    {"RotateInstanceSkill", Base::SKILLGROUP::Instance, "Rotate", Base::SKILLTYPE::AlwaysActive,
     "XFiles/Skills/RotateInstance"},
    {"RotateInstanceSkill", Base::SKILLGROUP::SkillData, "Rotate", Base::SKILLTYPE::AlwaysActive,
     "XFiles/Skills/RotateInstance"},
    {"ModifyStatSkill", Base::SKILLGROUP::Stats, "ModifyStat", Base::SKILLTYPE::AlwaysActive,
     "XFiles/Skills/ModifyStat"},
    {"WaitSkill", Base::SKILLGROUP::Timing, "Wait", Base::SKILLTYPE::AlwaysActive, "XFiles/Skills/Wait"},
    // The second form of the attribute: the name is the type's member name.
    {"DocumentationSkill", Base::SKILLGROUP::Misc, "DocumentationSkill", Base::SKILLTYPE::AlwaysActive,
     "XFiles/Skills/Documentation"},
    {"DoubleCoinsSkill", Base::SKILLGROUP::Gameplay, "Double Coins", Base::SKILLTYPE::AlwaysActive,
     "XFiles/Skills/DoubleCoins"},
    {"FirstPersonSkill", Base::SKILLGROUP::Gameplay, "FirstPerson", Base::SKILLTYPE::AlwaysActive,
     "XFiles/Skills/FirstPerson"},
    {"MagnetSkill", Base::SKILLGROUP::Gameplay, "Magnet", Base::SKILLTYPE::AlwaysActive, "XFiles/Skills/Magnet"},
    {"PogostickSkill", Base::SKILLGROUP::Gameplay, "Pogostick", Base::SKILLTYPE::AlwaysActive,
     "XFiles/Skills/Pogostick"},
    {"SuperHeroSkill", Base::SKILLGROUP::Gameplay, "SuperHero", Base::SKILLTYPE::AlwaysActive,
     "XFiles/Skills/SuperHero"},
    {"SuperPowersSkill", Base::SKILLGROUP::Gameplay, "Super Powers", Base::SKILLTYPE::AlwaysActive,
     "XFiles/Skills/SuperPowers"},
};

// Marks a member that the skill window does not show (no members, no run-time effect).
struct HideInSkillWindowAttribute {};

}  // namespace Brisko::Skills
