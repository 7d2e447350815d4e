/*
 * Runs the skills of an item over several frames. Starting an item appends an activation to the
 * executer's list and takes the first steps of its matching groups at once; from the next frame
 * on, Update hands each listed item's running groups to Process, which re-runs started skills and
 * then starts new ones. A skill's answer decides whether the pass goes on, waits for the next
 * frame or ends the group. The state byte of each skill is shared by all these paths: it is marked
 * before an end handler is called, so that ending a skill from several places runs its handler
 * once. An item leaves the list in a frame in which none of its groups was still running.
 */
#include "characters/skills/SkillExecuter.h"

#include <algorithm>
#include <string>

#include "characters/skills/GameSkill.h"
#include "core/Log.h"
#include "core/MainBase.h"

namespace Brisko::Skills {

using UPDATE_STATUS = BaseSkill::UPDATE_STATUS;
using Brisko::Base::MainBase;

namespace {

// The value is 64 + 128, so a byte reaches it only with both bits set. 144 (128 + 16) is finished
// with its cleanup pending, and 127 (the cleanup bit with all lower bits) is still below the
// limit.
constexpr uint8_t kEnded = SkillGroupActivationBase::MaskInternal;

bool IsEnded(UPDATE_STATUS status) { return !IsRunning(status); }

}  // namespace

// ---- activation records ----

ItemAsset* SkillActivationBase::MyItemAsset() const {
    // A record gets its group and index from ActivateNextSkillInGroup after CreateActivation has
    // returned. The accessors of a record without a group answer null, 0 or false.
    return skillGroupActivation != nullptr && skillGroupActivation->itemAssetActivations != nullptr
               ? skillGroupActivation->itemAssetActivations->itemAsset
               : nullptr;
}

BaseSkill* SkillActivationBase::MySkill() const {
    return skillGroupActivation != nullptr ? skillGroupActivation->GetSkill(skillIndex) : nullptr;
}

uint8_t SkillActivationBase::State() const {
    return skillGroupActivation != nullptr ? skillGroupActivation->GetState(skillIndex) : 0;
}

// Only the low four bits of the value are stored and the executer's bits stay: writing 18 into a
// byte of 144 gives 146. Without a group the write is dropped.
void SkillActivationBase::State(uint8_t value) {
    if (skillGroupActivation != nullptr) skillGroupActivation->SetState(skillIndex, value);
}

// Also true for a data provider whose end handler is still to come (byte 144); CleanupDone tells
// the two stages apart.
bool SkillActivationBase::ExecutionEnded() const {
    return skillGroupActivation != nullptr &&
           (skillGroupActivation->StateByte(skillIndex) & SkillGroupActivationBase::BitDone) != 0;
}

bool SkillActivationBase::CleanupDone() const {
    return skillGroupActivation != nullptr &&
           (skillGroupActivation->StateByte(skillIndex) & SkillGroupActivationBase::BitCleanup) != 0;
}

// Default for skills that need no record. The null is kept, and the activated bit stops a second
// request in the same pass; after a restart of the group the skill is asked again.
std::unique_ptr<SkillActivationBase> BaseSkill::CreateActivation(SkillGroupActivation& group, uint8_t skillIndex) {
    (void)group;
    (void)skillIndex;
    return nullptr;
}

// Compares the condition bits of earlier skills, read as one number, with value. If skills 0 and 2
// have their bit set and both are in range, c is 5, so Equal with 5 passes and Less with 5 fails.
bool BaseSkill::ConditionalCheck::Check(const SkillGroupActivationBase& group, uint8_t skillIndex) const {
    const int32_t c = group.GetConditionals(skillIndex, maxDepth);
    switch (compareFunction) {
        case CompareFunction::Disabled:
        case CompareFunction::Never: return false;
        case CompareFunction::Less: return c < value;
        case CompareFunction::Equal: return c == value;
        case CompareFunction::LessEqual: return c <= value;
        case CompareFunction::Greater: return c > value;
        case CompareFunction::NotEqual: return c != value;
        case CompareFunction::GreaterEqual: return c >= value;
        case CompareFunction::Always: return true;
    }
    // Reached only by a value that matches none of the cases above; the check then fails.
    Log::WriteError("Unhandled case " + std::to_string(static_cast<int32_t>(compareFunction)) + " " +
                    engine::EnumToString(compareFunction));
    return false;
}

// ---- group activations ----

SkillGroupActivationBase::SkillGroupActivationBase(ItemAssetActivations* owner, uint8_t skillGroupIndex)
    : groupIndex(skillGroupIndex), itemAssetActivations(owner) {
    const SkillGroup* group = GetSkillGroup();
    // Skill indices and SkillCount are bytes, so the count is capped: a group of 300 skills gets
    // 255 records and the rest do not run. A group that cannot be found gets none.
    const size_t count = group != nullptr ? std::min<size_t>(group->Skills.size(), 255) : 0;
    skillExecutionDatas.resize(count);
}

const SkillGroup* SkillGroupActivationBase::GetSkillGroup() const {
    const ItemAsset* item = itemAssetActivations != nullptr ? itemAssetActivations->itemAsset : nullptr;
    if (item == nullptr || groupIndex >= item->SkillGroups.size()) return nullptr;
    return &item->SkillGroups[groupIndex];
}

BaseSkill* SkillGroupActivationBase::GetSkill(uint8_t index) const {
    const SkillGroup* group = GetSkillGroup();
    // The bound is the number of records, fixed at construction, and not the asset's current list.
    // The asset's skill list must therefore not shrink while a group activation uses it.
    if (group == nullptr || index >= skillExecutionDatas.size()) return nullptr;
    return group->Skills[index].get();
}

SkillGroupActivation* SkillGroupActivationBase::CallerSkillGroup() const {
    if (callerGroupActivationId == 0 || itemAssetActivations == nullptr) return nullptr;
    // Ids start at 1 so that 0 can mean no caller; id 3 is read from position 2.
    const size_t position = static_cast<size_t>(callerGroupActivationId) - 1;
    const auto& list = itemAssetActivations->skillGroupActivations;
    return position < list.size() ? list[position].get() : nullptr;
}

int32_t SkillGroupActivationBase::GetConditionals(uint8_t index, uint8_t maxDepth) const {
    int32_t bits = 0;
    // Depth counts from the start of the group, not back from index: with index 5 and maxDepth 3
    // it reads skills 0 to 2. Stopping at bit 30 keeps the result from becoming negative.
    for (uint32_t k = 0; k < maxDepth && k < index && k < 31 && k < skillExecutionDatas.size(); ++k)
        if ((skillExecutionDatas[k].skillActivationEnded & BitConditional) != 0) bits |= 1 << k;
    return bits;
}

SkillActivationBase* SkillGroupActivationBase::FindSkillActivation(SkillData flags, uint8_t index, bool printError,
                                                                   uint8_t maxDepth) const {
    if (maxDepth != 0) {
        int32_t looked = 0;
        // Walks backwards, so the nearest provider wins. Skills that do not match still use up
        // depth: with index 4 and maxDepth 2 only skills 3 and 2 are looked at. A maxDepth of 0
        // goes straight to the shared record.
        for (int32_t k = static_cast<int32_t>(index) - 1; k >= 0 && looked < maxDepth; --k, ++looked) {
            if (static_cast<size_t>(k) >= skillExecutionDatas.size()) continue;
            SkillActivationBase* record = skillExecutionDatas[static_cast<size_t>(k)].skillActivation.get();
            const BaseSkill* skill = GetSkill(static_cast<uint8_t>(k));
            if (record != nullptr && skill != nullptr && HasAll(skill->SkillDataProvided(), flags)) return record;
        }
    }
    if (itemAssetActivations != nullptr && HasAll(itemAssetActivations->skillDataProvided, flags)) {
        // The shared record is returned as it was handed in, so it can be null here without an
        // error being logged.
        return itemAssetActivations->sharedSkillData;
    }
    if (printError && itemAssetActivations != nullptr) {
        Log::WriteError(itemAssetActivations->GetDebugString(*this, index) + " no data found for " +
                        engine::EnumToString(flags));
    }
    return nullptr;
}

void SkillGroupActivationBase::ExecutionEnded() {
    for (size_t k = 0; k < skillExecutionDatas.size(); ++k) {
        uint8_t& state = skillExecutionDatas[k].skillActivationEnded;
        if ((state & BitCleanup) != 0) continue;
        // Set before the handler runs, so a handler that gets back here does not end the skill
        // again. A data provider left at 144 by FinishSkill becomes 208.
        state |= BitCleanup;
        if (BaseSkill* skill = GetSkill(static_cast<uint8_t>(k))) skill->SkillExecutionEnded(*this, static_cast<uint8_t>(k));
    }
}

// ---- item activations ----

ItemAssetActivations::ItemAssetActivations(ItemAsset* item, SkillExecuter* executer)
    : itemAsset(item), skillExecuter(executer) {
    skillGroupActivations.reserve(1);
}

std::string ItemAssetActivations::GetDebugString(const SkillGroupActivationBase& group, uint8_t index) const {
    const BaseSkill* skill = index < group.SkillCount() ? group.GetSkill(index) : nullptr;
    std::string name = index < group.SkillCount() ? (skill != nullptr ? skill->name() : std::string()) : "oob";
    return GetDebugString(group) + "[" + std::to_string(index) + "]_" + name;
}

std::string ItemAssetActivations::GetDebugString(const SkillGroupActivationBase& group) const {
    return (itemAsset != nullptr ? itemAsset->name() : std::string()) + "[" + std::to_string(group.groupIndex) + "]";
}

void ItemAssetActivations::FinishSkill(SkillGroupActivation& group, uint8_t index, BaseSkill* skill) {
    uint8_t& state = group.StateByte(index);
    // Already ended while its own step ran (the executer was emptied meanwhile): cleaned up once only.
    if (state >= kEnded) return;
    // Later skills may still look up a provider's record, so its end handler is put off until the
    // group ends. A provider's byte goes from 16 to 144, that of another skill from 16 to 208.
    if (skill != nullptr && skill->SkillDataProvided() != SkillData::None) {
        state |= SkillGroupActivationBase::BitDone;
        return;
    }
    state |= kEnded;
    if (skill != nullptr) skill->SkillExecutionEnded(group, index);
}

// End handlers run in a fixed order: first the skill that ended the group, then the earlier ones
// from first to last, then the later ones that had been started.
void ItemAssetActivations::EarlyEndGroupActivation(SkillGroupActivationBase& group, uint8_t currentIndex) {
    const uint8_t count = group.SkillCount();
    if (currentIndex < count) {
        group.StateByte(currentIndex) |= kEnded;
        if (BaseSkill* skill = group.GetSkill(currentIndex)) skill->SkillExecutionEnded(group, currentIndex);
    }
    for (uint8_t k = 0; k < currentIndex && k < count; ++k) {
        // A finished data provider is at 144, below the limit, so its postponed end handler runs
        // here.
        if (group.StateByte(k) >= kEnded) continue;
        group.StateByte(k) |= kEnded;
        if (BaseSkill* skill = group.GetSkill(k)) skill->SkillExecutionEnded(group, k);
    }
    // Later skills will not run. One that was started (still running, or finished with its cleanup
    // deferred) is cleaned up here, once; one that never started gets no end handler.
    for (uint32_t k = static_cast<uint32_t>(currentIndex) + 1; k < count; ++k) {
        const auto index = static_cast<uint8_t>(k);
        // The old byte is kept because the next line sets the very bits that are tested after it.
        // A byte of 16 becomes 208 and its handler runs; a byte of 5 holds only the skill's own
        // state, becomes 197 and gets no handler.
        const uint8_t before = group.StateByte(index);
        group.StateByte(index) |= kEnded;
        const bool started = (before & (SkillGroupActivationBase::BitActivated | SkillGroupActivationBase::BitDone)) != 0;
        if (started && (before & SkillGroupActivationBase::BitCleanup) == 0) {
            if (BaseSkill* skill = group.GetSkill(index)) skill->SkillExecutionEnded(group, index);
        }
    }
}

// The return value tells the caller's loop what to do: Done means take the next step, anything
// else stops it. rawStatus carries the skill's own answer, which the chain walk in Process needs
// because a running skill that does not block is reported as Done.
UPDATE_STATUS ItemAssetActivations::ActivateNextSkillInGroup(SkillGroupActivation& group, int32_t& executionStatus,
                                                             uint8_t& index, UPDATE_STATUS& rawStatus) {
    const uint8_t count = group.SkillCount();
    // index is often group.skillIndex itself. Working on a copy and writing index last keeps
    // group.skillIndex on the current skill while it runs.
    const uint8_t i = index;
    if (i >= count) {
        rawStatus = UPDATE_STATUS::AtEnd;
        return UPDATE_STATUS::AtEnd;
    }
    BaseSkill* skill = group.GetSkill(i);
    // A missing or disabled skill is marked ended without an end handler. Past the ended branch
    // below, skill is therefore not null.
    if (skill == nullptr || skill->Enabled == 0) group.StateByte(i) |= kEnded;

    if (group.StateByte(i) >= kEnded) {
        uint8_t last = i;
        // An ended chain head takes its whole chain with it. IsChained links a skill to the next
        // one, so the first unchained skill is still a member: with 2 and 3 chained and 4 not,
        // skills 3 and 4 are marked and index becomes 5.
        if ((executionStatus & InSkillChain) == 0 && skill != nullptr && skill->IsChained() && i + 1 < count) {
            uint32_t j = i + 1u;
            while (true) {
                group.StateByte(static_cast<uint8_t>(j)) |= kEnded;
                last = static_cast<uint8_t>(j);
                const BaseSkill* marked = group.GetSkill(static_cast<uint8_t>(j));
                if (marked == nullptr || !marked->IsChained() || j + 1 >= count) break;
                ++j;
            }
        }
        index = static_cast<uint8_t>(last + 1);
        rawStatus = UPDATE_STATUS::Done;
        return UPDATE_STATUS::Done;
    }

    if (skill->IsChained()) executionStatus |= InSkillChain;
    SkillGroupActivationBase::SkillExecutionData& data = group.skillExecutionDatas[i];
    // A restarted group keeps its records, so a skill that already has one goes on with the same
    // object instead of getting a new one.
    if (!data.skillActivation && (data.skillActivationEnded & SkillGroupActivationBase::BitActivated) == 0) {
        data.skillActivation = skill->CreateActivation(group, i);
        if (data.skillActivation) {
            data.skillActivation->skillIndex = i;
            data.skillActivation->skillGroupActivation = &group;
        }
    }
    // Set before the first step, so that a skill ended during that step counts as started and gets
    // its end handler.
    data.skillActivationEnded |= SkillGroupActivationBase::BitActivated;
    rawStatus = skill->DoExecution(group, i);

    UPDATE_STATUS result = rawStatus;
    switch (rawStatus) {
        case UPDATE_STATUS::CallAgain:
        case UPDATE_STATUS::YieldFrame:
            // A blocking skill stops the pass. One that does not block is noted as ongoing and
            // lets the next skill start in the same frame, unless it is in a chain and asks to
            // wait until all members are activated.
            if (skill->IsBlocking()) {
                result = UPDATE_STATUS::YieldFrame;
            } else {
                const bool inChain = (executionStatus & InSkillChain) != 0;
                executionStatus |= SkillsOngoing;
                result = skill->BlocksUntilAllChainedActivated() && inChain ? UPDATE_STATUS::YieldFrame
                                                                             : UPDATE_STATUS::Done;
            }
            break;
        case UPDATE_STATUS::Terminate:
            EarlyEndGroupActivation(group, i);
            // Clearing the flags drops SkillsOngoing as well; otherwise Process would turn the
            // Terminate into YieldFrame and keep the group running.
            executionStatus = None;
            result = UPDATE_STATUS::Terminate;
            break;
        case UPDATE_STATUS::Done:
        // AtEnd finishes the skill just as Done does, but is also passed on, so it stops the
        // caller's loop and no later skill starts in this pass.
        case UPDATE_STATUS::AtEnd:
            FinishSkill(group, i, skill);
            break;
    }
    // Moves on even when the skill blocks: in the next frame Process re-runs everything below
    // group.skillIndex and returns early while the blocking skill is still running.
    index = static_cast<uint8_t>(i + 1);
    return result;
}

UPDATE_STATUS ItemAssetActivations::Process(SkillGroupActivation& group) {
    const uint8_t frame = MainBase::byteFrameCounter;
    // One pass per frame. This holds back a group that took its first steps in this frame, and a
    // restarted group that is in the list twice.
    if (group.frameProcessed == frame) return UPDATE_STATUS::YieldFrame;
    const uint8_t started = group.skillIndex;
    const uint8_t count = group.SkillCount();
    group.frameProcessed = frame;
    int32_t executionStatus = None;

    // Re-run the skills already activated.
    for (uint32_t i = 0; i < started && i < count; ++i) {
        const auto index = static_cast<uint8_t>(i);
        BaseSkill* skill = group.GetSkill(index);
        if (skill == nullptr || !skill->IsChained()) {
            // The done bit alone is enough to skip a skill, so a data provider waiting for its end
            // handler is not stepped again.
            if ((group.StateByte(index) & SkillGroupActivationBase::BitDone) != 0 || skill == nullptr) continue;
            const UPDATE_STATUS r = skill->DoExecution(group, index);
            if (IsRunning(r)) {
                executionStatus |= SkillsOngoing;
                // While a blocking skill runs, nothing after it is stepped or started in this
                // frame.
                if (skill->IsBlocking()) return UPDATE_STATUS::YieldFrame;
            } else if (r == UPDATE_STATUS::Terminate) {
                EarlyEndGroupActivation(group, index);
                // The skills have been ended already; Done lets ProcessItemActivations close the
                // group.
                return UPDATE_STATUS::Done;
            } else {
                FinishSkill(group, index, skill);
            }
            continue;
        }

        // The head of a chain: walk its members.
        if (skill->BlocksUntilAllChainedActivated()) executionStatus |= SkillChainBlockingUntilAllActivated;
        executionStatus |= InSkillChain;
        uint32_t j = i;
        while (j < count) {
            const auto member = static_cast<uint8_t>(j);
            BaseSkill* m = group.GetSkill(member);
            const uint8_t state = group.StateByte(member);
            if ((state & SkillGroupActivationBase::BitDone) == 0 && m != nullptr) {
                UPDATE_STATUS raw = UPDATE_STATUS::Done;
                bool activatedNow = false;
                if ((state & SkillGroupActivationBase::BitActivated) != 0) {
                    raw = m->DoExecution(group, member);
                } else {
                    // A member not started yet is activated through a temporary index, so
                    // group.skillIndex moves only once the walk is over. That call also finishes
                    // or terminates the skill, which is why activatedNow keeps the branches below
                    // from doing it again.
                    uint8_t temporary = member;
                    ActivateNextSkillInGroup(group, executionStatus, temporary, raw);
                    activatedNow = true;
                }
                if (IsRunning(raw)) {
                    executionStatus |= SkillsOngoing | SkillChainOngoing;
                    if (m->IsBlocking()) {
                        // A blocking head, or a chain that must be fully activated first, holds up
                        // the whole group.
                        if (j == i || (executionStatus & SkillChainBlockingUntilAllActivated) != 0) {
                            return UPDATE_STATUS::YieldFrame;
                        }
                        // The rest of this chain waits; later skills of the group go on.
                        uint32_t last = m->IsChained() ? j + 1 : j;
                        // Finds the chain's last member so that the outer loop can go on behind
                        // it. With 2 and 3 chained, 4 the last member and 3 blocking, i becomes 4
                        // and the pass continues at 5; skill 4 gets its turn when a later frame
                        // walks the chain again.
                        while (last + 1 < count) {
                            const BaseSkill* s = group.GetSkill(static_cast<uint8_t>(last));
                            if (s == nullptr || !s->IsChained()) break;
                            ++last;
                        }
                        i = std::min<uint32_t>(last, count - 1u);
                        executionStatus = SkillsOngoing;
                        break;
                    }
                } else if (raw == UPDATE_STATUS::Terminate) {
                    if (!activatedNow) EarlyEndGroupActivation(group, member);
                    return UPDATE_STATUS::Done;
                } else if (!activatedNow) {
                    FinishSkill(group, member, m);
                }
            }
            if (m != nullptr && m->IsChained() && j + 1 < count) {
                ++j;
                continue;
            }
            i = j;
            break;
        }
        // Keeps only the ongoing flag, so the skills after the chain are not treated as members of
        // it.
        executionStatus &= SkillsOngoing;
        const auto next = static_cast<uint8_t>(std::min<uint32_t>(i + 1, count));
        // Only ever moves forward. Members started by the walk, or still waiting in it, are left
        // to the walk, and activation below begins behind the chain.
        if (next > group.skillIndex) group.skillIndex = next;
    }

    // Activate new skills.
    UPDATE_STATUS raw = UPDATE_STATUS::Done;
    UPDATE_STATUS r = ActivateNextSkillInGroup(group, executionStatus, group.skillIndex, raw);
    int32_t calls = 1;
    while (r == UPDATE_STATUS::Done) {
        // At most 101 steps are taken here. A group of 100 skills that finish at once passes,
        // because step 101 answers AtEnd; with 101 such skills the error is logged, and the group
        // ends unless a skill is ongoing.
        if (calls >= 101) {
            Log::WriteError("endless loop " + GetDebugString(group, group.skillIndex));
            return (executionStatus & SkillsOngoing) != 0 ? UPDATE_STATUS::YieldFrame : UPDATE_STATUS::Done;
        }
        r = ActivateNextSkillInGroup(group, executionStatus, group.skillIndex, raw);
        ++calls;
    }
    // All skills have been started but some still run, so the group must stay alive. In later
    // frames group.skillIndex is past the end and gives AtEnd again, until no skill is ongoing.
    if ((r == UPDATE_STATUS::Terminate || r == UPDATE_STATUS::AtEnd) && (executionStatus & SkillsOngoing) != 0) {
        return UPDATE_STATUS::YieldFrame;
    }
    return r;
}

SkillGroupActivation* ItemAssetActivations::AddSkillGroupExecution(uint8_t skillGroupIndex, uint16_t callerId,
                                                                   std::shared_ptr<SkillGroupActivation> groupActivation) {
    if (itemAsset == nullptr || skillGroupIndex >= itemAsset->SkillGroups.size()) {
        Log::WriteError("Skill group index oob " + std::to_string(skillGroupIndex));
        return nullptr;
    }
    // This local reference keeps the group alive during the first steps below, even if a skill
    // clears the item's list.
    std::shared_ptr<SkillGroupActivation> group = groupActivation;
    const bool handedIn = group != nullptr;
    if (!group && itemAsset->SkillGroups[skillGroupIndex].HasFlag(SkillGroup::SkillGroupFlags::KeepEarlierSkillGroupActivation)) {
        // Takes the first activation of this group in the list. It is already listed, so unlike a
        // handed-in one it is not appended again.
        for (const std::shared_ptr<SkillGroupActivation>& earlier : skillGroupActivations) {
            if (earlier->groupIndex == skillGroupIndex) {
                group = earlier;
                break;
            }
        }
    }
    if (group) {
        group->skillIndex = 0;
        group->frameProcessed = 0;
        group->status = UPDATE_STATUS::YieldFrame;
        // Keeps the low four bits and the records, so a skill's own state survives a restart: a
        // byte of 211 (192 + 16 + 3) becomes 3 and the skill can run again.
        for (SkillGroupActivationBase::SkillExecutionData& data : group->skillExecutionDatas)
            data.skillActivationEnded &= SkillGroupActivationBase::MaskProjectSpecific;
        group->callerGroupActivationId = callerId;
        if (handedIn) skillGroupActivations.push_back(group);
    } else {
        group = std::make_shared<SkillGroupActivation>(this, skillGroupIndex);
        group->callerGroupActivationId = callerId;
        skillGroupActivations.push_back(group);
        // Taken after the append, so the size is the 1-based position that CallerSkillGroup
        // expects.
        group->groupActivationId = static_cast<uint16_t>(skillGroupActivations.size());
    }

    // Has to follow the reset above, which would wipe these marks. Skills that are not enabled
    // count as ended before they start and get no end handler; if one is the head of a chain, its
    // members are skipped too.
    if (skillsEnabled) {
        for (uint8_t k = 0; k < group->SkillCount(); ++k) {
            const BaseSkill* skill = group->GetSkill(k);
            const auto type = skill != nullptr ? static_cast<size_t>(skill->skillType) : 0u;
            if (skill == nullptr || type >= skillsEnabled->size() || !skillsEnabled->test(type)) group->StateByte(k) |= kEnded;
        }
    }

    int32_t executionStatus = None;
    UPDATE_STATUS raw = UPDATE_STATUS::Done;
    // The first steps run inside this call, and their result is not stored. Even a group that
    // finishes here still reads as running, and is closed by its next Process pass, which also
    // runs the postponed end handlers.
    for (int32_t calls = 1;; ++calls) {
        if (ActivateNextSkillInGroup(*group, executionStatus, group->skillIndex, raw) != UPDATE_STATUS::Done) break;
        if (calls >= 201) {
            Log::WriteError("endless loop " + GetDebugString(*group, group->skillIndex));
            break;
        }
    }
    group->callerGroupActivationId = 0;
    // Marks the group as already run, so Process does not step it a second time in this frame.
    group->frameProcessed = MainBase::byteFrameCounter;
    return group.get();
}

// ---- the executer ----

void SkillExecuterBase::Awake() {
    if (itemAssetActivations.capacity() == 0) itemAssetActivations.reserve(2);
}

void SkillExecuterBase::Update() {
    // Going backwards, removing an item shifts only those already handled, and items added
    // meanwhile wait for the next frame. The bound is checked again because a skill may have
    // emptied the list.
    for (int32_t i = static_cast<int32_t>(itemAssetActivations.size()) - 1; i >= 0; --i) {
        if (static_cast<size_t>(i) < itemAssetActivations.size()) ProcessItemActivations(i);
    }
}

bool SkillExecuterBase::ProcessItemActivations(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= itemAssetActivations.size()) return false;
    // Held while its groups run: a skill may empty the executer meanwhile.
    std::shared_ptr<ItemAssetActivations> item = itemAssetActivations[static_cast<size_t>(index)];
    // Groups added while processing wait for the next frame. An int index: an item may hold more than 255
    // group activations.
    const size_t count = item->skillGroupActivations.size();
    bool ran = false;
    for (size_t g = 0; g < count && g < item->skillGroupActivations.size(); ++g) {
        std::shared_ptr<SkillGroupActivation> group = item->skillGroupActivations[g];
        // Ended groups stay in the list, which keeps the positions behind the group activation ids
        // valid.
        if (!IsRunning(group->status)) continue;
        ran = true;
        const UPDATE_STATUS r = item->Process(*group);
        if (IsEnded(r)) group->ExecutionEnded();
        group->status = r;
    }
    // The item is removed one pass after its last group ended: if that group ends in frame 10, the
    // item goes in frame 11, unless another group was started in between.
    if (ran) return false;
    auto it = std::find(itemAssetActivations.begin(), itemAssetActivations.end(), item);
    if (it != itemAssetActivations.end()) itemAssetActivations.erase(it);
    Cleanup(*item);
    return true;
}

ItemAssetActivations* SkillExecuterBase::ActivateNewItemAssetSkills(ItemAsset* itemAsset, Brisko::Base::ITEMACTION action,
                                                                    SkillActivationBase* sharedSkillActivationData,
                                                                    std::optional<SkillTypeSet> skillsEnabled,
                                                                    SkillData skillDataProvided) {
    if (itemAsset == nullptr) return nullptr;
    // The cast requires this object to really be a SkillExecuter.
    auto item = std::make_shared<ItemAssetActivations>(itemAsset, static_cast<SkillExecuter*>(this));
    item->skillsEnabled = skillsEnabled;
    // Listed before its groups start, so a skill can already find the item during its first step.
    // If no group matches the action, the next Update removes the item again.
    itemAssetActivations.push_back(item);
    item->sharedSkillData = sharedSkillActivationData;
    item->skillDataProvided = skillDataProvided;
    for (size_t g = 0; g < itemAsset->SkillGroups.size() && g < 256; ++g) {
        if (itemAsset->SkillGroups[g].Action == action) item->AddSkillGroupExecution(static_cast<uint8_t>(g), 0, nullptr);
    }
    return item.get();
}

// The list still owns the items, so these pointers hold only until an item is removed. An item
// whose groups have all ended can still be among them.
std::vector<ItemAssetActivations*> SkillExecuterBase::FindItemAssetActivations(Brisko::Base::GLOBALTYPE globalType) const {
    std::vector<ItemAssetActivations*> found;
    for (const std::shared_ptr<ItemAssetActivations>& item : itemAssetActivations)
        if (item->itemAsset != nullptr && item->itemAsset->globalType == globalType) found.push_back(item.get());
    return found;
}

void SkillExecuterBase::Cleanup(ItemAssetActivations& activations) {
    // Works on a copy, so an end handler that changes the item's list does not disturb the loop,
    // and the groups outlive the clear below.
    const std::vector<std::shared_ptr<SkillGroupActivation>> groups = activations.skillGroupActivations;
    for (const std::shared_ptr<SkillGroupActivation>& group : groups) {
        for (uint8_t k = 0; k < group->SkillCount(); ++k) {
            if (group->StateByte(k) >= kEnded) continue;
            group->StateByte(k) |= kEnded;
            if (BaseSkill* skill = group->GetSkill(k)) skill->SkillExecutionEnded(*group, k);
            // Kill marks the skills of running groups before it calls this, so those are not
            // logged. OnDestroy comes here directly, and its unfinished skills are.
            if (!MainBase::quitting) Log::WriteError("Cleanup not done " + activations.GetDebugString(*group, k));
        }
    }
    activations.skillGroupActivations.clear();
    activations.status = UPDATE_STATUS::Done;
}

void SkillExecuterBase::Kill(ItemAssetActivations& activations) {
    const std::vector<std::shared_ptr<SkillGroupActivation>> groups = activations.skillGroupActivations;
    for (const std::shared_ptr<SkillGroupActivation>& group : groups) {
        if (!IsRunning(group->status)) continue;
        for (uint8_t k = 0; k < group->SkillCount(); ++k) {
            if (group->StateByte(k) >= kEnded) continue;
            // Marked first, so that an end handler reaching the executer cannot end the skill twice.
            group->StateByte(k) |= kEnded;
            if (BaseSkill* skill = group->GetSkill(k)) skill->SkillExecutionEnded(*group, k);
        }
        // All skills carry the cleanup bit by now, so the base version calls no further handler.
        group->ExecutionEnded();
    }
    Cleanup(activations);
}

void SkillExecuterBase::KillAllSkills() {
    std::vector<std::shared_ptr<ItemAssetActivations>> items;
    // The list is emptied before the first handler runs. Handlers see no running items, and an
    // item started by one goes into the new list and is not killed here.
    items.swap(itemAssetActivations);
    for (const std::shared_ptr<ItemAssetActivations>& item : items) Kill(*item);
    // Keep the list's storage for the next run.
    items.clear();
    // If a handler has started an item, the list in use is kept and the old storage is dropped.
    if (itemAssetActivations.empty()) itemAssetActivations.swap(items);
}

void SkillExecuterBase::KillItemAssetActivation(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= itemAssetActivations.size()) return;
    std::shared_ptr<ItemAssetActivations> item = itemAssetActivations[static_cast<size_t>(index)];
    // Removed before its handlers run, so they do not find the item in the list; the local pointer
    // keeps it alive. The items behind it move down by one index.
    itemAssetActivations.erase(itemAssetActivations.begin() + index);
    Kill(*item);
}

void SkillExecuterBase::OnDestroy() {
    // When the program is quitting, remaining items are left as they are and no end handlers run.
    if (MainBase::quitting || itemAssetActivations.empty()) return;
    Log::WriteError("Ongoing ItemAssetActivations " + std::to_string(itemAssetActivations.size()));
    std::vector<std::shared_ptr<ItemAssetActivations>> items;
    items.swap(itemAssetActivations);
    // Newest item first, whereas KillAllSkills starts with the oldest.
    for (auto it = items.rbegin(); it != items.rend(); ++it) Cleanup(**it);
}

// ---- the collect entry ----

void ExecuteItemAssetSkills(ItemAsset* itemAsset) {
    if (itemAsset == nullptr) return;
    MainBase* main = MainBase::instance();
    SkillExecuter* executer = main != nullptr ? main->skillExecuter.get() : nullptr;
    if (executer == nullptr) {
        Log::WriteError("No skill executer for " + itemAsset->name());
        return;
    }
    // Matches by global type, so a different asset of the same type also counts as already
    // running.
    for (ItemAssetActivations* running : executer->FindItemAssetActivations(itemAsset->globalType)) {
        // Only the first group decides. An item whose first group has ended does not stop a new
        // start, even if others still run.
        if (running->skillGroupActivations.empty() || !IsRunning(running->skillGroupActivations.front()->status)) continue;
        // Collected again while it runs: its full time starts over.
        const SkillGroup* first = itemAsset->SkillGroups.empty() ? nullptr : &itemAsset->SkillGroups.front();
        auto* skill = first != nullptr && !first->Skills.empty() ? dynamic_cast<GameSkill*>(first->Skills.front().get()) : nullptr;
        // Applies only if the first skill of the first group is a GameSkill, and a negative
        // Elapsed is left alone. Either way the function returns, so no second activation is
        // started.
        if (skill != nullptr && skill->Elapsed >= 0.0f) skill->Elapsed = 0.0f;
        return;
    }
    // Starts with no shared record and no skill type filter, so only the skills' own Enabled
    // setting can leave one out.
    executer->ActivateNewItemAssetSkills(itemAsset, Brisko::Base::ITEMACTION::OnActivate, nullptr, std::nullopt,
                                         SkillData::None);
}

}  // namespace Brisko::Skills
