#pragma once
// The skill executer: runs item assets' skill groups over frames. An item activation is one running use of
// an item; it holds one group activation per started group, and each group activation one state byte and
// one activation record per skill. Each frame the executer steps every running skill once (a skill that
// spans frames advances its own routine by one step per call); skills never run on their own.
//
// Per-skill state byte (low four bits: the skill's own state, never read by the executer):
//   16 activated in this pass, 32 condition bit, 64 end handler has run, 128 execution finished;
//   a byte of 192 or more means ended and cleaned up.
// Main thread only.
#include <bitset>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "characters/skills/BaseSkill.h"
#include "characters/skills/ItemAsset.h"
#include "characters/skills/SkillActivations.h"
#include "characters/skills/SkillEnums.h"
#include "engine/object/Behaviour.h"
#include "engine/routine/RoutineScheduler.h"

class SkillExecuter;

namespace Brisko::Skills {

class ItemAssetActivations;
class SkillGroupActivation;

// Bits set per skill type; when an item activation has one, skills whose type bit is clear are skipped.
using SkillTypeSet = std::bitset<static_cast<size_t>(Brisko::Base::SKILLTYPE::MAX)>;

class SkillGroupActivationBase {
public:
    static constexpr uint8_t MaskProjectSpecific = 15;
    static constexpr uint8_t BitActivated = 16;
    static constexpr uint8_t BitConditional = 32;
    static constexpr uint8_t BitCleanup = 64;
    static constexpr uint8_t BitDone = 128;
    static constexpr uint8_t MaskInternal = 192;
    static constexpr uint8_t MaskInternalAll = 240;

    struct SkillExecutionData {
        uint8_t skillActivationEnded = 0;
        // Made once by the skill's CreateActivation; kept for the life of the group activation.
        std::unique_ptr<SkillActivationBase> skillActivation;
    };

    SkillGroupActivationBase(ItemAssetActivations* owner, uint8_t skillGroupIndex);
    virtual ~SkillGroupActivationBase() = default;
    SkillGroupActivationBase(const SkillGroupActivationBase&) = delete;
    SkillGroupActivationBase& operator=(const SkillGroupActivationBase&) = delete;

    BaseSkill::UPDATE_STATUS status = BaseSkill::UPDATE_STATUS::CallAgain;
    uint8_t groupIndex = 0;
    // The next skill to activate.
    uint8_t skillIndex = 0;
    // The frame counter value of the last pass.
    uint8_t frameProcessed = 0;
    // The group activation that started this one, only while its first activation steps run.
    uint16_t callerGroupActivationId = 0;
    // 1-based position in the owner's list at creation.
    uint16_t groupActivationId = 0;
    std::vector<SkillExecutionData> skillExecutionDatas;
    ItemAssetActivations* itemAssetActivations = nullptr;

    // The group's end: every skill without its cleanup bit gets it and its end handler, first to last.
    virtual void ExecutionEnded();

    // The owner's group activation at callerGroupActivationId - 1; none for id 0.
    SkillGroupActivation* CallerSkillGroup() const;
    const SkillGroup* GetSkillGroup() const;
    BaseSkill* GetSkill(uint8_t index) const;
    uint8_t SkillCount() const { return static_cast<uint8_t>(skillExecutionDatas.size()); }
    uint8_t& StateByte(uint8_t index) { return skillExecutionDatas[index].skillActivationEnded; }
    uint8_t StateByte(uint8_t index) const { return skillExecutionDatas[index].skillActivationEnded; }
    uint8_t GetState(uint8_t index) const { return StateByte(index) & MaskProjectSpecific; }
    void SetState(uint8_t index, uint8_t value) {
        StateByte(index) = static_cast<uint8_t>((StateByte(index) & MaskInternalAll) | (value & MaskProjectSpecific));
    }
    // Bit k: the condition bit of skill k, for k below both maxDepth and skillIndex.
    int32_t GetConditionals(uint8_t index, uint8_t maxDepth) const;
    // The record of the nearest earlier skill (at most maxDepth back) that provides every flag asked for;
    // else the item activation's shared record when it provides them; else none (logged with printError).
    SkillActivationBase* FindSkillActivation(SkillData flags, uint8_t index, bool printError, uint8_t maxDepth) const;

    void Debug(const std::string& text, uint8_t index, int32_t flags) const {
        (void)text;
        (void)index;
        (void)flags;
    }
    void Debug(const std::string& text, int32_t flags) const {
        (void)text;
        (void)flags;
    }
};

class SkillGroupActivation : public SkillGroupActivationBase {
public:
    using SkillGroupActivationBase::SkillGroupActivationBase;
};

class ItemAssetActivations {
public:
    // The running status of one processing pass (bit flags).
    enum ExecutionStatusType : int32_t {
        None = 0,
        SkillsOngoing = 1,
        InSkillChain = 2,
        SkillChainBlockingUntilAllActivated = 4,
        SkillChainOngoing = 8,
    };
    using UPDATE_STATUS = BaseSkill::UPDATE_STATUS;

    ItemAssetActivations(ItemAsset* itemAsset, SkillExecuter* skillExecuter);

    ItemAsset* itemAsset = nullptr;
    SkillExecuter* skillExecuter = nullptr;
    // Running and ended group activations in start order. A group activation handed back for a restart is
    // appended again, so one activation may appear more than once.
    std::vector<std::shared_ptr<SkillGroupActivation>> skillGroupActivations;
    SkillData skillDataProvided = SkillData::None;
    // Handed in by the starter (not owned); searched last by FindSkillActivation.
    SkillActivationBase* sharedSkillData = nullptr;
    std::optional<SkillTypeSet> skillsEnabled;
    UPDATE_STATUS status = UPDATE_STATUS::CallAgain;

    bool IsDone() const { return status > UPDATE_STATUS::YieldFrame; }
    void EnableSkill(Brisko::Base::SKILLTYPE type) { (void)type; }

    // Starts one group, or restarts `groupActivation` (handed back by a caller) or a kept earlier one.
    SkillGroupActivation* AddSkillGroupExecution(uint8_t skillGroupIndex, uint16_t callerId,
                                                 std::shared_ptr<SkillGroupActivation> groupActivation);
    // One frame of one group.
    UPDATE_STATUS Process(SkillGroupActivation& group);
    // One activation step.
    UPDATE_STATUS ActivateNextSkillInGroup(SkillGroupActivation& group, int32_t& executionStatus, uint8_t& index,
                                           UPDATE_STATUS& rawStatus);
    void EarlyEndGroupActivation(SkillGroupActivationBase& group, uint8_t currentIndex);

    // "<item>[<group>][<skill>]_<skill name>" ("oob" past the group's skills) and "<item>[<group>]".
    std::string GetDebugString(const SkillGroupActivationBase& group, uint8_t index) const;
    std::string GetDebugString(const SkillGroupActivationBase& group) const;

    // Finishes a skill whose step answered Done or AtEnd: a data provider only gets its done bit (its end
    // handler waits for the group's end); any other skill is marked ended and its end handler runs.
    static void FinishSkill(SkillGroupActivation& group, uint8_t index, BaseSkill* skill);
};

class SkillExecuterBase : public engine::Behaviour {
public:
    using UPDATE_STATUS = BaseSkill::UPDATE_STATUS;

    enum DebugFlags : int32_t {
        Unsorted = 1,
        GroupActivation = 2,
        SkillStarted = 4,
        SkillEnd = 8,
        GroupTerminate = 16,
        SkillDataEmpty = 32,
        EveryExecution = 64,
        Everything = -1,
    };

    // The routine scheduler the main object gives the executer (stored for its skills; none reads it).
    engine::RoutineScheduler* mec = nullptr;
    // Running item uses, in start order.
    std::vector<std::shared_ptr<ItemAssetActivations>> itemAssetActivations;

    engine::RoutineScheduler& scheduler() const { return mec != nullptr ? *mec : engine::RoutineScheduler::Shared(); }
    void SetScheduler(engine::RoutineScheduler* scheduler) { mec = scheduler; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // One frame of one item activation; true when it was removed.
    bool ProcessItemActivations(int32_t index);
    ItemAssetActivations* ActivateNewItemAssetSkills(ItemAsset* itemAsset, Brisko::Base::ITEMACTION action,
                                                     SkillActivationBase* sharedSkillActivationData,
                                                     std::optional<SkillTypeSet> skillsEnabled,
                                                     SkillData skillDataProvided);
    // The running item activations whose item has that global type, in list order.
    virtual std::vector<ItemAssetActivations*> FindItemAssetActivations(Brisko::Base::GLOBALTYPE globalType) const;
    // End running items at once, with their end handlers.
    virtual void KillAllSkills();
    virtual void KillItemAssetActivation(int32_t index);
    void Cleanup(ItemAssetActivations& activations);
    void Debug(const std::string& text, int32_t flags) const {
        (void)text;
        (void)flags;
    }

private:
    void Kill(ItemAssetActivations& activations);
};

// A collected item: extends the running power-up of the item's global type (its first group still running)
// by restarting its time, or starts the item on the main object's executer.
void ExecuteItemAssetSkills(ItemAsset* itemAsset);

}  // namespace Brisko::Skills

class SkillExecuter : public Brisko::Skills::SkillExecuterBase {
public:
    void Awake() override { SkillExecuterBase::Awake(); }
    void KillAllSkills() override { SkillExecuterBase::KillAllSkills(); }
};
