// The skill executer over recording test skills: start-frame activation, frame guard, blocking, chains,
// disabled skills, deferred cleanup, early ends, kills, and the loops' bounds.
#include <optional>

#include "characters/skills/SkillTestFixture.h"

namespace skills_test {
namespace {

using Brisko::Skills::ItemAssetActivations;
using Brisko::Skills::SkillData;

// With `frames` 0 a skill's first step already returns `Done`, so both skills step and end within
// `Start`. The group then needs two more frames: the first leaves it at `AtEnd` but still listed,
// the second removes it.
TEST_F(SkillTest, AnAllInstantGroupRunsInsideItsStartAndLeavesTheListOneFrameAfterItsEnd) {
    ItemAsset* item = Item({Skill("a"), Skill("b")});
    ItemAssetActivations* running = Start(item);
    EXPECT_EQ(Take(), (Log{"a step", "a end", "b step", "b end"}));
    ASSERT_EQ(running->skillGroupActivations.size(), 1u);
    Frames(1);
    EXPECT_EQ(running->skillGroupActivations[0]->status, Status::AtEnd);
    EXPECT_EQ(executer_->itemAssetActivations.size(), 1u) << "still listed in the frame its group ended";
    Frames(1);
    EXPECT_TRUE(executer_->itemAssetActivations.empty());
    EXPECT_TRUE(Take().empty()) << "no end handler runs twice";
}

// Four steps are needed to finish, because `frames` counts the steps after the first: one in
// `Start`, two in the loop, and the last one, with its end handler, after it.
TEST_F(SkillTest, AGroupStartedInThisFrameIsNotProcessedAgainInIt) {
    ItemAsset* item = Item({Skill("a", 3)});
    Frames(1);
    Start(item);
    // `Update` is called directly, without `Frames`, so the frame counter stays where it was at
    // the start and both calls must leave the skill alone.
    executer_->Update();
    executer_->Update();
    EXPECT_EQ(Take(), (Log{"a step"}));
    for (int frame = 1; frame <= 2; ++frame) {
        Frames(1);
        EXPECT_EQ(Take(), (Log{"a step"})) << "one step per frame, frame " << frame;
    }
    Frames(1);
    EXPECT_EQ(Take(), (Log{"a step", "a end"}));
}

TEST_F(SkillTest, BlockingHoldsBackLaterSkillsWhileANonBlockingOneLetsThemStart) {
    struct Case {
        Mode first;
        std::vector<Log> frames;
    };
    // Each row holds the log for the start frame and the two frames after it. The blocked "b"
    // starts in the same frame in which "a" ends, not one frame later.
    const Case cases[] = {
        {Mode::None, {{"a step", "b step", "b end"}, {"a step"}, {"a step", "a end"}}},
        {Mode::BlockExecution, {{"a step"}, {"a step"}, {"a step", "a end", "b step", "b end"}}},
    };
    for (const Case& c : cases) {
        Start(Item({Skill("a", 2, c.first), Skill("b")}));
        for (size_t f = 0; f < c.frames.size(); ++f) {
            // Entry 0 is what `Start` itself logged, so the clock moves only from entry 1 on.
            if (f > 0) Frames(1);
            EXPECT_EQ(Take(), c.frames[f]) << "mode " << static_cast<int>(c.first) << " frame " << f;
        }
        // Empties the executer and drops what the kill logged, so that the next case begins with
        // no running skills and an empty log.
        executer_->KillAllSkills();
        Take();
    }
}

TEST_F(SkillTest, ARunningBlockingChainMemberHoldsBackItsChainOrTheWholeGroup) {
    // h and m are chained to t; x follows the chain. m blocks for two frames after its start.
    struct Case {
        Mode head;
        Log start;
        Log next;
    };
    // In both rows "m" steps in the start frame and holds back "t". In the next frame the first
    // row lets "x" pass the waiting chain, while `BlockUntilAllChainedActivated` on the head keeps
    // "x" waiting as well.
    const Case cases[] = {
        {Mode::NextSkillChained, {"h step", "h end", "m step"}, {"m step", "x step", "x end"}},
        {Mode::NextSkillChained | Mode::BlockUntilAllChainedActivated, {"h step", "h end", "m step"}, {"m step"}},
    };
    for (const Case& c : cases) {
        // Made anew for each case so that its `ends` count starts at zero.
        RecordingSkill* t = Skill("t");
        Start(Item({Skill("h", 0, c.head), Skill("m", 2, Mode::NextSkillChained | Mode::BlockExecution), t, Skill("x")}));
        EXPECT_EQ(Take(), c.start);
        Frames(1);
        EXPECT_EQ(Take(), c.next);
        Frames(2);
        Take();
        EXPECT_EQ(t->ends, 1) << "the chain's tail runs once its blocking member is done";
        executer_->KillAllSkills();
        Take();
    }
    // Without a blocking member every member starts in the start frame.
    Start(Item({Skill("p", 1, Mode::NextSkillChained), Skill("q", 0, Mode::NextSkillChained), Skill("r")}));
    // "p" yields after its first step and is still running when "q" and "r" start: being chained
    // alone does not make a skill wait for the one before it.
    EXPECT_EQ(Take(), (Log{"p step", "q step", "q end", "r step", "r end"}));
}

TEST_F(SkillTest, DisabledAndNotEnabledSkillsNeverRunNorGetAnEndHandler) {
    RecordingSkill* off = Skill("off");
    off->Enabled = 0;
    RecordingSkill* other = Skill("other");
    other->skillType = Brisko::Base::SKILLTYPE::DoubleCoins;
    RecordingSkill* on = Skill("on");
    on->skillType = Brisko::Base::SKILLTYPE::Magnet;
    // The set is indexed by the numeric value of `SKILLTYPE`. Only Magnet is set, so "other" is
    // filtered out by its type, while "off" is excluded by its own `Enabled` field.
    Brisko::Skills::SkillTypeSet enabled;
    enabled.set(static_cast<size_t>(Brisko::Base::SKILLTYPE::Magnet));
    // Called directly because the fixture's `Start` passes `std::nullopt` in place of a set of
    // enabled types.
    executer_->ActivateNewItemAssetSkills(Item({off, other, on}), Brisko::Base::ITEMACTION::OnActivate, nullptr, enabled,
                                          SkillData::None);
    Frames(3);
    EXPECT_EQ(Take(), (Log{"on step", "on end"}));
    EXPECT_TRUE(executer_->itemAssetActivations.empty());
}

TEST_F(SkillTest, ADataProviderKeepsItsRecordForLaterSkillsAndIsCleanedUpOnceAtTheGroupsEnd) {
    RecordingSkill* provider = Skill("provider");
    provider->provides = SkillData::Instance | SkillData::ActivationPosition;
    ItemAssetActivations* running = Start(Item({provider, Skill("reader", 1)}));
    EXPECT_EQ(Take(), (Log{"provider step", "reader step"}));
    SkillGroupActivation& group = *running->skillGroupActivations[0];
    // The provider is done after one step, yet its end handler has not run, so the byte shows
    // activated and done and no other bit.
    EXPECT_EQ(group.StateByte(0), SkillGroupActivationBase::BitActivated | SkillGroupActivationBase::BitDone);
    // The search for `Instance` must return the provider's own record. `Parent` is not among the
    // data it provides, so that search gives null.
    EXPECT_EQ(group.FindSkillActivation(SkillData::Instance, 1, true, 1), group.skillExecutionDatas[0].skillActivation.get());
    EXPECT_EQ(group.FindSkillActivation(SkillData::Parent, 1, false, 1), nullptr);
    Frames(1);
    EXPECT_EQ(Take(), (Log{"reader step", "reader end", "provider end"})) << "the provider's cleanup waits for the group's end";
    // Runs on past the group's end to show that the deferred cleanup is not repeated.
    Frames(2);
    EXPECT_EQ(provider->ends, 1);
}

TEST_F(SkillTest, TerminateEndsEarlierSkillsOnceAndEndsTheGroupAsDoneOrTerminate) {
    // Terminating while the activated skills are re-run: Done.
    RecordingSkill* runner = Skill("runner", 3);
    RecordingSkill* stop = Skill("stop", 1);
    stop->finish = Status::Terminate;
    RecordingSkill* never = Skill("never", 0, Mode::BlockExecution);
    ItemAssetActivations* first = Start(Item({runner, stop}));
    Frames(1);
    // An empty list is mapped to `CallAgain`, so the check fails with a message instead of
    // indexing an empty vector.
    EXPECT_EQ(first->skillGroupActivations.empty() ? Status::CallAgain : first->skillGroupActivations[0]->status,
              Status::Done);
    EXPECT_EQ(runner->ends, 1);
    EXPECT_EQ(stop->ends, 1);
    Take();

    // Terminating while new skills are activated: Terminate; a later skill that never started gets no handler.
    RecordingSkill* blocker = Skill("blocker", 1, Mode::BlockExecution);
    RecordingSkill* stopNow = Skill("stopNow");
    stopNow->finish = Status::Terminate;
    // "blocker" takes its second and last step in the next frame. That lets "stopNow" start and
    // terminate at once, before "never" gets its turn.
    ItemAssetActivations* second = Start(Item({blocker, stopNow, never}));
    Frames(1);
    ASSERT_FALSE(second->skillGroupActivations.empty());
    EXPECT_EQ(second->skillGroupActivations[0]->status, Status::Terminate);
    EXPECT_EQ(Take(), (Log{"blocker step", "blocker step", "blocker end", "stopNow step", "stopNow end"}));
    EXPECT_EQ(never->steps + never->ends, 0);
}

// Covers three unfinished states: "provider" is done but awaits its deferred cleanup, "longer" and
// "blocker" are still running, and "blocked" has not started. Unlike a terminate, the kill also
// calls the end handler of the skill that never started.
TEST_F(SkillTest, KillAllSkillsEndsEveryUnfinishedSkillOnceAndEmptiesTheExecuter) {
    RecordingSkill* provider = Skill("provider");
    provider->provides = SkillData::Instance;
    RecordingSkill* longer = Skill("longer", 100);
    RecordingSkill* blocked = Skill("blocked");
    RecordingSkill* blocker = Skill("blocker", 100, Mode::BlockExecution);
    Start(Item({provider, longer}));
    Start(Item({blocker, blocked}));
    Frames(2);
    // Drops the steps logged so far, so the later comparison sees only the end handlers, in item
    // order and then skill order.
    Take();
    executer_->KillAllSkills();
    EXPECT_TRUE(executer_->itemAssetActivations.empty());
    EXPECT_EQ(provider->ends, 1);
    EXPECT_EQ(longer->ends, 1);
    EXPECT_EQ(blocker->ends, 1);
    EXPECT_EQ(blocked->ends, 1) << "a skill that never started is marked ended by the kill with its handler";
    EXPECT_EQ(Take(), (Log{"provider end", "longer end", "blocker end", "blocked end"}));
    Frames(2);
    EXPECT_EQ(Take(), (Log{}));
}

TEST_F(SkillTest, TheFrameGuardHoldsAcrossTheCounterWrappingFrom127To1) {
    MainBase::byteFrameCounter = 126;
    Frames(1);
    ASSERT_EQ(MainBase::byteFrameCounter, 127);
    // Seven steps are needed to finish, and the test takes five, so the skill keeps running across
    // the wrap.
    RecordingSkill* skill = Skill("a", 6);
    Start(Item({skill}));
    for (int frame = 1; frame <= 4; ++frame) {
        Frames(1);
        EXPECT_EQ(skill->steps, frame + 1) << "counter " << static_cast<int>(MainBase::byteFrameCounter);
    }
    // Four frames from 127 give 1, 2, 3, 4: the counter skips 0.
    EXPECT_EQ(MainBase::byteFrameCounter, 4);
}

TEST_F(SkillTest, ThreeHundredGroupActivationsOfOneItemAllFinish) {
    RecordingSkill* skill = Skill("a", 1);
    ItemAssetActivations* running = Start(Item({skill}));
    // `Start` made the first activation, so the loop adds 299. The total and the last id lie
    // beyond what 8 bits can hold.
    for (int i = 1; i < 300; ++i) running->AddSkillGroupExecution(0, 0, nullptr);
    ASSERT_EQ(running->skillGroupActivations.size(), 300u);
    EXPECT_EQ(running->skillGroupActivations.back()->groupActivationId, 300);
    Frames(3);
    EXPECT_TRUE(executer_->itemAssetActivations.empty());
    // All activations share one skill object and its `steps` counter, so only the very first step
    // yields and every later one returns `Done`. The end handler must still run once per
    // activation.
    EXPECT_EQ(skill->ends, 300);
}

TEST_F(SkillTest, AKeptGroupIsRestartedWithItsRecordsInsteadOfMadeAgain) {
    RecordingSkill* skill = Skill("a", 5);
    ItemAsset* item = Item({skill});
    item->SkillGroups[0].skillGroupFlags = Brisko::Skills::SkillGroup::SkillGroupFlags::KeepEarlierSkillGroupActivation;
    ItemAssetActivations* running = Start(item);
    SkillGroupActivation& group = *running->skillGroupActivations[0];
    const Brisko::Skills::SkillActivationBase* record = group.skillExecutionDatas[0].skillActivation.get();
    // Puts a recognisable value in the skill's own bits, to be found again after the restart.
    group.SetState(0, 9);
    Frames(1);
    // Comparing addresses shows that the same activation is returned, not an equal new one.
    EXPECT_EQ(running->AddSkillGroupExecution(0, 0, nullptr), &group);
    EXPECT_EQ(running->skillGroupActivations.size(), 1u);
    EXPECT_EQ(group.skillExecutionDatas[0].skillActivation.get(), record);
    EXPECT_EQ(group.GetState(0), 9) << "the skill's own bits survive a restart";
    // The mask leaves the skill's own bits out of the comparison. With `frames` 5 the skill is
    // still running, so activated is the only internal bit expected.
    EXPECT_EQ(group.StateByte(0) & SkillGroupActivationBase::MaskInternalAll, SkillGroupActivationBase::BitActivated);
}

}  // namespace
}  // namespace skills_test
